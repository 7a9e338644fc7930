#pragma once

#include <QString>
#include <stdexcept>

namespace gvia {

// Error numbers that the common reporter sorts into its roads. They keep the numbers the
// office's staff know from the messages, so callers and support talk about the same thing.
namespace err {
constexpr int None = 0;
constexpr int Cancelled = 32755;      // the user cancelled a file or print dialog
constexpr int FileNotFound = 53;      // a file is missing
constexpr int DbNotFound = 3024;      // the database file cannot be found
constexpr int DiskOrNetwork = 3043;   // disk or network failure
constexpr int InvalidPath = 3044;     // the path is not valid
constexpr int ObjectNotSet = 91;      // an object was used before it was opened
constexpr int RecordLocked = 3260;    // record locked by another workstation
constexpr int TableLocked = 3261;     // table locked by another workstation
constexpr int DbLockedByUser = 3262;  // database locked by another workstation
constexpr int ObjectRequired = 424;   // a named table or index was not found as spelled
constexpr int RecordDeleted = 3167;   // the record a window holds is no longer there
constexpr int General = 3000;         // a refusal or failure of our own: shown as its sentence alone
}  // namespace err

// A failure that carries the number and the description the reporter shows. The engine
// throws it; a window's handler passes it to ReportError.
class GviaError : public std::runtime_error {
 public:
  GviaError(int number, const QString& description);

  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

enum class ErrorClass { Silent, LostFile, Locked, General };

// Sorts an error number into the reporter's roads.
ErrorClass classifyError(int number);

// Whether an error is a refusal the program decides itself (err::General, err::RecordDeleted):
// it is shown as its Hebrew sentence alone, without a number.
bool isOwnRefusal(int number);

// "שגיאה מספר: (n) - תאור: description"; the program's own refusal: the sentence alone.
QString generalErrorText(int number, const QString& description);

// The lines of the lost-file box (retry, relocate or cancel), the general text first.
QStringList lostFileLines(int number, const QString& description);

// The lines of the locked-database box, the general text first.
QStringList lockedLines(int number, const QString& description);

// The prompt of the box for a run-time error object; for the program's own refusal its description alone.
QString errObjectPrompt(int number, const QString& description);

}  // namespace gvia
