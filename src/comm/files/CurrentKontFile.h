#pragma once

#include <QString>

namespace gvia {

// The execution-office file the user is working on: its ten-digit number and its kind, always
// set together. The picker and the lists of execution-office files hand a chosen file over here.
struct CurrentKontFile {
  QString CurTikHozlp;
  QString CurTikHozlpK;
};

CurrentKontFile& currentKontFile();

}  // namespace gvia
