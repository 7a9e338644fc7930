#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace gvia {

// A workstation as the login lists it: "code-name".
struct WorkstationEntry {
  QString code;
  QString name;
  QString text() const { return code + QLatin1Char('-') + name; }
};

// The named workstations of the office, in code order. A row with an empty name is not listed.
QList<WorkstationEntry> FillAimdot(const QString& mainPath);

// What the login reads of the office row: its password (as stored) and its company name.
struct OfficeLoginInfo {
  bool hasRow = false;
  QString password;
  QString companyName;
};
OfficeLoginInfo LoadOfficeLoginInfo(const QString& mainPath);

// The outcome of a login attempt.
struct LoginCheck {
  bool accepted = false;
  QString aimdaCode;  // the workstation code, "01" for an office without workstations
  bool isAdmin = false;
  // The office has no administrator code of its own yet: once logged in, the user is asked
  // to choose one, with the office password unless the login was made with it.
  bool mustChooseAdminCode = false;
  bool byOfficePassword = false;  // the typed password was the office password
  // The office password as now stored, when this login replaced a clear-text one by its hash.
  QString rehashedProgPassword;
};

// Checks the typed password: the chosen workstation's password, or the office password when
// the office has no workstations, or the office's own administrator code (read as a number).
// The administrator code opens any workstation but gives administrator rights only to a
// workstation marked as one. A password still stored in the clear (an older edition, a data
// conversion) is replaced by its hash when it is accepted.
LoginCheck CheckLoginPassword(const QString& mainPath, bool workstationsListed, const QString& workstationText,
                              const QString& typed, const QString& progPassword);

// The workstation a login try is made at: the chosen one's code, "01" in an office without
// workstations.
QString loginAimdaCode(bool workstationsListed, const QString& workstationText);

// Wrong passwords and codes make the next try wait, longer after each: none after the first,
// then 1, 2, 4 ... seconds, at most a minute. The counts are kept in the office's data
// (LOGIN_TRIES): one for the workstation the try is made at and one for the office as a
// whole, so that neither a new run of the program nor a move to another workstation starts
// them again. A try waits as long as the longer of the two asks. A right password or code
// ends the workstation's count and the office's. The login, the administrator gates and the
// administrator prompts share the counts.
qint64 failedTryDelayMs(int failures);
void recordFailedTry(const QString& mainPath, const QString& aimda, const QDateTime& now);
void recordGoodTry(const QString& mainPath, const QString& aimda);
// Milliseconds still to wait at the moment given before a try at the workstation; 0 when a try
// may be made. A wait is never longer than the count asks, even when the clock of the
// workstation that counted the last try ran ahead.
qint64 tryWaitMs(const QString& mainPath, const QString& aimda, const QDateTime& now);

}  // namespace gvia
