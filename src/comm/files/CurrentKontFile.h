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

// Looks a ten-digit number up among the files in use (no mark) of the communication database:
// found, it becomes the current file with its kind as stored, and the answer is true; not
// found, the current file is left as it was.
bool SelectKontFileInUse(const QString& tikNum);

}  // namespace gvia
