#pragma once

#include <QString>

namespace gvia {

// The number proposed for a new internal file: the highest file number of TIKIM plus one,
// written with six digits ("000001" for an empty register). The number is not reserved; the
// entry window checks it again when it saves. No six-digit number left is a GviaError.
QString NextTikNum(const QString& mainPath);

// The number proposed for a new lawyer: for the office's first lawyer the office's licence
// (INFORM.Lisence) as six digits, so that the settings name him; otherwise one above the highest
// lawyer number that ADVOCATE holds or that files (AodNum), debtors (AODHIAV) or diary entries
// (AdvNum) still name, six digits.
QString NextAdvNum(const QString& mainPath);

// The file the update and card commands open: the current file when it has a number, else
// the file with the highest number, which becomes current.
struct FileToOpen {
  bool anyFile = false;  // false: the register is empty and nothing opens
  QString tikNum;        // six digits
  QString sogTik;        // two digits, "00" when the file has no type
  bool currentMissing = false;  // the current file is no longer in the register
};
FileToOpen ChooseFileToOpen(const QString& mainPath, const QString& curTikNum, const QString& curSogTik);

}  // namespace gvia
