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

// The heading a grid shows over the column: its own, or, where the column is headed by its
// field's name ("SCHUM_HOV", "HAIAV.F_NAME") or not at all, the Hebrew caption of that field.
QString ListColumnHeading(const ListColumn& column);

// The Hebrew caption of a field that lists show, by its name in any case, with or without its
// table ("HAIAV.F_NAME" as "F_NAME"); the empty text for a field without one.
QString FieldCaption(const QString& field);

}  // namespace gvia
