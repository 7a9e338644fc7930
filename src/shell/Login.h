#pragma once

#include <QDate>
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
};

// Checks the typed password: the chosen workstation's password, or the office password when
// the office has no workstations, or the administrator code (read as a number). The
// administrator code opens any workstation but gives administrator rights only to a
// workstation marked as one.
LoginCheck CheckLoginPassword(const QString& mainPath, bool workstationsListed, const QString& workstationText,
                              const QString& typed, const QString& progPassword);

}  // namespace gvia
