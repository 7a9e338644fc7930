#pragma once

#include <QString>

namespace gvia {

// One column of an on-screen list over a recordset: the field it shows, its heading and, for numbers and
// dates, the pattern it is written with ("0.00", "dd/MM/yyyy"). Columns are listed from the
// grid's right edge, where a right-to-left grid starts.
struct ListColumn {
  QString field;
  QString heading;
  QString format;
};

}  // namespace gvia
