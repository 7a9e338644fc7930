#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The principal sums of an ordinary file (types 02 to 06): rows of KRANOT numbered within
// their file "01" to "99" in NUMINTIK. The pair (TIKNUM, NUMINTIK) names one principal. Every
// value reaches SQL bound.

namespace gvia {

// A table of rows numbered within their file by a two-digit NUMINTIK, "01" to "99", and the
// index over (TIKNUM, NUMINTIK) a row is found by (none: a row is found by a query).
struct NumberedRows {
  QString table;
  QString index;

  // The next number of the file ("01" for a file without rows), by the highest NUMINTIK;
  // nullopt when "99" is taken and no number is left above it.
  std::optional<QString> nextNumber(const QString& tikNum) const;
  // The row (TIKNUM, NUMINTIK), or nullopt when the number is free.
  std::optional<Recordset> find(const QString& tikNum, const QString& numInTik) const;
  // Adds a row with the columns given (TIKNUM and NUMINTIK among them) in one transaction. A
  // number already taken in the file (saved meanwhile by another workstation) is refused:
  // false, and nothing is written. A principal row of a table other than the one of the file's
  // stored type is refused too (RequirePrincipalTableOfTik), unless `anyFileType`: the bills an
  // execution-office file brings are kept with any file it becomes.
  bool add(const QVariantMap& values, bool anyFileType = false) const;
  // A row a window shows, held for its later write: its id and this table's own columns as the
  // row holds them (a row read through a join keeps only this table's columns; one read without
  // its id is found by its file and number, the values as read telling whether it is still
  // that record).
  HeldRow held(const Recordset& row) const;
  // Rewrites the columns given on the row held, or deletes it, only while it still holds what
  // was read: a row changed or deleted meanwhile at another workstation is refused with
  // err::RecordDeleted, and nothing is written. No other table is touched.
  void update(const HeldRow& row, const QVariantMap& values) const;
  void remove(const HeldRow& row) const;
  // The delete the office asks for on a row a window shows: as remove(), but a row already
  // deleted meanwhile (or whose id another record took) counts as deleted; only a row changed
  // meanwhile is refused with err::RecordDeleted.
  void removeShown(const HeldRow& row) const;
  // The row held as it stands now; nullopt when it was deleted, or when the row of its id is
  // another record (another file or number) that took the id over.
  std::optional<Recordset> now(const HeldRow& row) const;
};

// Refuses a principal written into `table` for a file whose type, as its TIKIM row now holds
// it, keeps its principal in another table (DebtTableOf): a window opened before the file's type
// was changed would add a sum that no figure of the file reads. GviaError with a Hebrew message
// naming the file and its type. Run it inside the writer's transaction, after RequireTikOnRecord.
void RequirePrincipalTableOfTik(const Database& db, const QString& tikNum, const QString& table);

// The principal sums and the bills and cheques of the files.
const NumberedRows& kranotRows();
const NumberedRows& checksRows();
// The principal sums of the fixed-sum files (type 07).
const NumberedRows& kranotKatzovRows();
// The principal sums of the general files (the types without a table of their own).
const NumberedRows& kranotKlaliRows();
// The principal sums of the bank files (type 77).
const NumberedRows& kranotTveaRows();

// The bank's own calculation kinds of a bank file's debt, in their order: KRANOT_TVEA keeps
// kind n (1 to 7) in SHITATHISHOV, where the other tables keep a revaluation method.
const QStringList& BankCalculationKinds();

// The query of a general file's principals, bound to the file number and then the file type:
// every KRANOT_KLALI row of the file in serial order, with the name of its kind among the file
// type's kinds as NAME (Null for a kind the type does not list, so that no principal is hidden).
QString KranotKlaliOfTikSql();

// The entry of the principal screen as the columns it writes, its typed numbers and date read
// by the one rule of typed input (the window checks them first: CheckTypedBoxes, and it refuses
// a sum not above 0: CheckSumAboveZero). A column whose value is not valid is left out, so
// that it keeps its value: the date when the date text is no date of the office's years, the
// sum when it is not above 0.
struct KerenEntry {
  QString tikNum;
  QString numInTik;
  QString sogKrn;
  QString date;  // dd/MM/yyyy as the box shows it
  QString sum;
  int method = 0;
  QString ahozRibit;
  QString joinMonths;
  QString tavlaRib;
  QString rem;
  QString hatakh;
};
QVariantMap KerenColumns(const KerenEntry& entry);

// The code of an item of a list of codes as a principal's window shows it, "code-name" or
// "code - name": what stands before the first "-", trimmed, whatever its length ("01-לאומי" is
// "01", "1-(טבלה שאינה קיימת)" is "1", "00127" is "00127").
QString CodeOfListItem(const QString& item);

// Methods 2 to 4 compound every so many months: a principal of theirs needs 1 month or more.
// The Hebrew refusal of the months typed for a method, empty when they do.
QString JoinMonthsRefusal(int method, const QString& months);

// Method 2 takes its interest from a bank's interest table: a principal of it needs the table.
// The Hebrew refusal of the table chosen for a method, empty when it may be saved.
QString BankTableRefusal(int method, const QString& table);

// A sum of the third kind without its VAT at the percent given, rounded to two decimals.
double SumWithoutVat(double sum, double vatPercent);

}  // namespace gvia
