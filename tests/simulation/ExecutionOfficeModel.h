#pragma once

// What the simulated office took in of the Execution Office's mail and full dumps: the
// execution files with their parties and account movements, as the mail stated them last.

#include <QDate>
#include <QMap>
#include <QString>

namespace gvia::sim {

// One account movement of an execution file, as its mail line stated it.
struct SimMovement {
  QDate date;
  QString timex;  // eight digits; with the date, the movement's key
  QString code;   // four digits
  bool credit = false;
  qint64 cents = 0;
};

struct SimExecutionFile {
  QString kind;                           // K: "0", "2", "4"
  QMap<QString, QString> debtors;         // number -> "LNAME|FNAME"
  QMap<QString, QString> creditors;       // number -> "LNAME|FNAME|ID"
  QMap<QString, SimMovement> movements;   // "date|timex" -> movement
};

struct MailModel {
  QMap<QString, SimExecutionFile> files;  // ten digits -> file
  QMap<QString, int> lastMis;             // execution office -> its last mail file taken in
  QMap<QString, QString> idOfClient;      // a client made by a transfer or an import -> its identity number
  int lastTimex = 0;
  int lastFile = 0;
  int dumps = 0;
  bool lawyerSet = false;
};

}  // namespace gvia::sim
