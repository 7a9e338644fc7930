#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace gvia {

struct RevaluationWarning;

// What the execution-office request forms read besides the header block of a file
// (BuildFormFieldData): the debt printed on them, the batch list, and what the
// communication database says of a file and its debtor.

// The debt of an internal file as of the working date, as the forms print it: the money format
// of the card ("1,500.50", "0.00"). Computed for the file each time it is asked for, so one
// file's debt never stands on another file's document. A file number of value 0 has no debt.
QString RequestDebtToday(const QString& tikNum);
// What revaluing the debts of these files to the working date has to tell the user (days the
// court-interest table does not cover yet, a price index of 0), gathered in one run, each span
// once: told before a list's forms are produced.
QList<RevaluationWarning> RequestDebtWarnings(const QStringList& tikNums);

// One row of the batch list TOFIS_TO_MANY: an internal file and one of its debtors. A row
// whose file or debtor is missing (Null) is kept, empty, so that its place counts.
struct BatchRow {
  QString tik;
  QString hiav;
  bool complete = false;  // neither the file nor the debtor is Null
};
// The batch list of this workstation in file and debtor order.
QList<BatchRow> ReadTofisToMany();
// A pair of the list whose file or debtor was deleted since the list was made, or whose debtor
// has no name: GviaError with a Hebrew message saying which, so that no document is made for it.
void RequireListPair(const QString& tikNum, const QString& hiavNum);
// Every request form names the file's main creditor ("זוכה עיקרי :", the lowest-numbered one, as
// the header block reads it): a file without a creditor, or whose main creditor is stored without
// a name, is refused with the parties' refusal (PartyRefusal) naming the file and its creditors
// tab, alone and in a list alike. A form of no file (number 0) is an empty page and passes.
void RequireRequestCreditor(const QString& tikNum);
// A form that prints the lawyer's bar licence ("(מ.ר. ...)", the affidavit's "מספר רישיון") names
// who asks: a file whose lawyer the lawyers list lacks or keeps no licence is refused
// (RequireFileLawyerLicence: the lawyer and the lawyers window named), alone and in a list alike.
// A form of no file (number 0) passes.
void RequireRequestLawyerLicence(const QString& tikNum);
// A form signed in the lawyer's name ("... עו\"ד" under the request) is refused for a file whose
// lawyer the lawyers list lacks (RequireFileLawyer), alone and in a list alike.
void RequireRequestLawyer(const QString& tikNum);

// The filters of a list of files. An empty optional means the group or choice is not used.
// The file and debtor ranges are compared as numbers ("12" and "000012" alike); the other values
// exactly, as typed (bound, never spliced into the SQL).
struct TofisFilter {
  QString fromTik = QStringLiteral("000001");
  QString toTik = QStringLiteral("999999");
  std::optional<QString> lakohNum;
  enum class By { All, Id, Name, Marked, Number };
  By zocim = By::All;
  QString zociId, zociLName, zociFName;
  By hiavim = By::All;
  QString fromHiav = QStringLiteral("01"), toHiav = QStringLiteral("99");
  QString hiavId, hiavLName, hiavFName;
};
// Rebuilds TOFIS_TO_MANY from the files that pass the filters: one row per (file, debtor)
// pair of a file that has at least one creditor passing the creditor filter, however many
// creditors pass it. All in one transaction: a failure leaves the list as it was. Returns the
// number of rows.
int FillTofisToMany(const TofisFilter& filter);
// One row of the list by its row id, and the whole list.
void DeleteTofisToManyRow(qint64 rowId);
void ClearTofisToMany();
// The rows with their row ids, in file and debtor order.
struct TofisListRow {
  qint64 rowId = 0;
  QString tik;
  QString hiav;
};
QList<TofisListRow> TofisToManyRows();

// The bodies of one group of the Execution Office's list of information bodies.
struct GormimRow {
  qint64 numInGroup = 0;
  bool hasNum = false;  // NumInGroup is not Null
  QString name;
};
QList<GormimRow> ReadGormim(int groupCode, bool byName);

// The debtor a file's forms are first made for: its main debtor "01", or, where that one was
// deleted, its lowest-numbered debtor; "01" for a file without debtors.
QString FirstHiavNum(const QString& tikNum);
// The execution-office number of an internal file (ten digits), when it has one.
std::optional<QString> TikHozlpOfTik(const QString& tikNum);
// The text of the execution-office status of the file (code table 0002; status 0 when the
// communication database has no row for it).
QString TikStatusText(const QString& tikHozlp);
// Whether the debtor of that number is active in the execution-office file: "כן" for 1,
// "לא" for 0 (also when there is no row), empty for any other value.
QString HiavActiveText(const QString& tikHozlp, const QString& hiavNum);

}  // namespace gvia
