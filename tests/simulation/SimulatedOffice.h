#pragma once

// A simulated office: a model of what the office did, kept from its operations alone, and the
// office's own data (a fresh office in a folder of its own) that the same operations are done
// on through the engine functions the windows call. After every step the stored data keeps
// its rules and every figure of every file equals the model's.
//
// A step's preconditions and checks of several parts are written RC_PRE((a && b)): rapidcheck
// takes the expression of RC_PRE and RC_ASSERT apart to print it, and a `&&` taken apart reads
// its right side even when its left is false (a file the shrinking took away read all the same).

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "BankModel.h"
#include "ExecutionOfficeModel.h"
#include "core/context/AppContext.h"

namespace gvia::sim {

// The kinds of action the ledger records with a fixed effect on the figures.
enum class ActionKind { Opening, Payment, Expense, Fee, Closing, FromClient, ToClient };

struct SimAction {
  ActionKind kind = ActionKind::Payment;
  QString code;    // as the window passed it
  QString debtor;  // "00" for none
  QString sipor;   // its remarks
  QDate date;
  qint64 cents = 0;  // the action's own sum (an opening's total to pay counts in no figure)
  // What the action brought: a payment's parts, an opening's fees (agorot).
  qint64 deposit = 0, expenses = 0, fee = 0, attorneyFee = 0, hozlpFee = 0;
  QStringList broughtNumbers;  // the numbers of the rows it brought, in order
  // An opening without its execution-office or attorney fee row: an older edition brought it
  // so, or the repair of files never opened at the Execution Office took the first out.
  bool withoutHozlpFee = false, withoutAttorneyFee = false;
  // An opening's rows: its execution-office fee (083) first, then its attorney fee (028); empty
  // for a row it lacks.
  QString hozlpFeeRow() const { return withoutHozlpFee || broughtNumbers.isEmpty() ? QString() : broughtNumbers.first(); }
  QString attorneyFeeRow() const {
    return withoutAttorneyFee || broughtNumbers.isEmpty() ? QString() : broughtNumbers.last();
  }
};

struct SimPrincipal {
  QString kind;  // "01" debt, "02" legal costs, "03" attorney fee with VAT (an ordinary file only)
  qint64 cents = 0;
  QDate date;
  int method = 0;  // its revaluation method (0 court interest)
  // A deed's details (type 08) as its window stored them; kind 0 where the deed was written
  // with the principal's own step (kind 1, no months).
  int deedKind = 0, months = 0;
  QString deedNumber;
  double percent = 0;
};

// A file's judgment as the judgment window stored it: its date, the court file's number and
// the month and year of that number (the year in four digits).
struct SimJudgment {
  QDate date;
  qint64 courtFile = 0;
  QString month, year;
};

struct SimFile {
  QString type;    // "01".."09", "77"
  QString client;  // six digits
  QMap<QString, QString> debtors;         // number -> "LNAME|FNAME"
  QMap<QString, QString> creditors;       // number -> "LNAME|FNAME"
  std::optional<SimJudgment> judgment;
  QMap<QString, SimPrincipal> principals;  // number -> row
  QMap<QString, SimAction> actions;        // number -> action
  int reminders = 0;
  int highestActionNumber = 0;  // the highest number taken by an action or a row it brought
  int highestDebtorNumber = 0;  // debtors' numbers are not given again
  QString tikHozlp;  // the execution file it was transferred from, if any
  SimBankFile bank;
  QDate received;    // the receipt date the repair of receipt dates gave it (none before)
  QString listRow;   // the list row it was imported from, if any (ImportOperations)
};

struct Model {
  QMap<QString, QString> clients;  // number -> "LNAME|FNAME"
  QMap<QString, SimFile> files;    // number -> file
  QStringList freedFileNumbers;    // numbers of files deleted, free to be given again
  QMap<int, QString> reminders;    // diary number -> its file
  QMap<int, QDate> reminderDates;  // diary number -> the day it reminds on
  int highestReminder = 0;
  // A copy of the office database taken to another computer: its files as taken, worked on
  // there, and the actions recorded there since, file by file in their order.
  bool laptop = false;
  QMap<QString, SimFile> laptopFiles;
  QMap<QString, QList<SimAction>> laptopNew;
  MailModel mail;  // what the Execution Office's mail brought
  BankModel bank;
  bool dosConverted = false;  // a DOS edition's office folder was converted: no other is
  int highestClient = 0;
  int highestFile = 0;
};

// The office the operations run on: its folder, its context and its databases.
class Office {
 public:
  Office();
  ~Office();
  Office(const Office&) = delete;
  Office& operator=(const Office&) = delete;
  QString mainPath() const;

 private:
  QTemporaryDir dir_;
  ScopedContext context_;
};

// Money as the office types it and as the model counts it.
QString moneyText(qint64 thousandths, int style);
qint64 typedCents(qint64 thousandths);
QString centsText(qint64 cents);

// A file's nominal figures as the model counts them (shekels).
struct Expected {
  double principal = 0, costs = 0, principalFees = 0, payments = 0, hozlpFees = 0, attorneyFees = 0, moreFees = 0, expenses = 0;
  double deposit = 0, toExpenses = 0, toFee = 0, fromClient = 0, toClient = 0;
  double balance() const { return principal + costs + principalFees + hozlpFees + attorneyFees + moreFees + expenses - payments; }
};
Expected expectedOf(const SimFile& f);

// The checks after a step: the office's data rules and every figure against the model. The
// first difference as one line of the office's words; empty when all agree.
QString officeDiffers(const Model& model);
// The execution files taken in, against the communication database and the file card.
QString executionOfficeDiffers(const Model& model);
// The whole of the office database as text, to tell that a refused operation wrote nothing.
QString officeSnapshot();

// The working date of the office, where its interest and index run.
QDate workDate();

// Counts of what a run went through, for the long runs' summary.
struct RunCounts {
  long sequences = 0;
  long steps = 0;
};
RunCounts& runCounts();

}  // namespace gvia::sim
