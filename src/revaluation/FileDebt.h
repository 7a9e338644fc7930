#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/Recordset.h"
#include "schema/builders/PrincipalTables.h"

// What a file owes, read once for everyone who counts, prints, sends or carries it: the internal
// file card and every figure taken from a file's debt. The principal comes from the table the
// file's type keeps it in (a bills file's cheques, a mortgage file's deed), each row revalued by
// its own method; the actions count by the account class of their code.

namespace gvia {

// A total kept as the card keeps it: the stored amounts, the amounts revalued to the working
// date (zero after a plain load) and their difference (set by close() after a revaluing load).
struct CardTotal {
  double Nominal = 0.0;
  double Today = 0.0;
  double Hefresh = 0.0;
  void add(double nominal, double today) {
    Nominal += nominal;
    Today += today;
  }
  void close() { Hefresh = Today - Nominal; }
  // The figure a reader wants: revalued after a revaluing read, the stored amounts otherwise.
  double value(bool revalued) const { return revalued ? Today : Nominal; }
};

// The revaluation method of a principal row as stored: a row without one (Null or blank) is
// revalued by court interest, method 0. Every reader that revalues or sends a row reads it so.
int PrincipalMethodOf(const QVariant& stored);

// The factor a principal row's stored sum is counted at: an ordinary file's (KRANOT) kind "03",
// the attorney fee, carries VAT at the office's rate; every other row counts at its sum.
double PrincipalVatFactor(const QString& table, const QString& kind);
// Whether an ordinary file's principal of the kind is the attorney fee, kind "03", that the
// office enters without VAT and PrincipalVatFactor counts with it. The kind is known by its
// code, wherever the office's list of kinds places it.
bool KindWithoutVat(const QString& kind);
// Whether a row of the table counts as the file's principal: every row but an ordinary file's
// costs (kind 02) and attorney fee (kind 03), which the debt counts apart.
bool CountsAsPrincipal(const QString& table, const QString& kind);

// The principal rows of a file in `table` (DebtTableOf its type), bound to the file number, in
// NUMINTIK order (rows of one number in the order stored) under one set of names, whatever the
// table calls them: NUMINTIK, SCHOM, KIND, TAR (the row's date), METHOD, TBL (the bank interest
// table), MONTHS, RATE, and for KRANOT and KRANOT_KATZOV AD_TAR (grown until) and CUR_TBL (the
// currency table); a column the table lacks, and these two elsewhere, is Null; last FILE_NUM, the
// file's number. A mortgage file's principal is its first deed, one row "01" of kind "01".
QString PrincipalRowsSql(const QString& table);

// One principal row revalued by its method (0 court interest, with the judgment split at
// judgmentDate when `judgment` is on; 1 delayed wage; 2 bank table, needing the table and the
// months; 3 and 4 compound interest) from its date to `to` (the working date when null);
// nullopt when the method selects no routine or lacks what it needs.
std::optional<double> RevaluePrincipalRow(double amount, const QDate& start, int method, const QString& table,
                                          const QString& months, double rate, bool judgment,
                                          const QDate& judgmentDate, const QDate& to = {});

// One principal row of a file as the debt counts it.
struct DebtRow {
  QString numInTik;
  QString kind;            // SOGKRN or SOGHOV; a cheque's and a deed's are "01"
  QDate date;              // invalid when the row has none
  int method = 0;          // the revaluation method (a bank file's: its bank's calculation kind)
  double nominal = 0.0;    // the stored sum, with VAT on an ordinary file's kind "03"
  double vat = 1.0;        // the VAT factor taken into nominal and today (1 for no VAT)
  double today = 0.0;      // revalued to the working date; the nominal when it is not revalued
  bool faceValue = false;  // dated, but held at its nominal (a bank's calculation kind, a method
                           // that lacks its parameters)
  // The terms of its method as stored, to revalue it to another date (a payment's).
  QString bankTable;
  QString months;
  double rate = 0.0;
};

// The principal of a file. Kinds "02" (legal costs) and "03" (attorney fee, with VAT) are told
// apart only in an ordinary file (types 02 to 06); every other kind, the office's own among them,
// and every row of the other tables is debt.
struct PrincipalDebt {
  QString table;
  QList<DebtRow> rows;
  CardTotal All, Debt, Kind01, Kind02, Kind03;
  // Dated rows held at their nominal on a revaluing read. A bank file's debts always are: the
  // bank's calculation kind is not a revaluation method.
  int faceValueRows = 0;
  // The judgment date an ordinary file's method 0 was split at (null for none).
  QDate judgmentDate;
  bool revalued = false;
};

// A principal row of `debt` revalued to a date on or after its own, as the read revalued it to
// the working date: by its method, a cheque by court interest; an undated row, a row held at
// its nominal and a bank file's debt at its nominal.
double DebtRowValueAt(const PrincipalDebt& debt, const DebtRow& row, const QDate& date);

// The principal rows of a file in NUMINTIK order. With `revalue` each dated row is revalued by
// its own method (an ordinary file's method 0 split at judgmentDate), an undated one or one its
// method cannot revalue counts at its nominal; without it Today stays zero.
PrincipalDebt ReadPrincipalDebt(const QString& path, const QString& tikNum, const QString& sogTik,
                                bool revalue, const QDate& judgmentDate);

// The date of the file's judgment (PSKDIN.TARPSK), invalid when it has none.
QDate JudgmentDateOf(const QString& path, const QString& tikNum);

// What SQL's `value <> 0` keeps: a number other than zero, or any text or blob; not Null.
bool SqlNotZero(const QVariant& value);

// The file's actions with their code's account class, in the card's order (date, then number,
// then as stored): columns NUMINTIK, Scom, TARPEOLA, HATAKH, FILE_NUM and LIST_TYPE (the code
// list's file type); codes of the type's list (types 01 to 07 share "01").
Recordset DebtActions(const QString& path, const QString& tikNum, const QString& sogTik);

// The totals of several account classes (ts, ag, s1, s2, hz; tl, tap, tas, tah, tal), one for each
// of `classes` in its order, from a list of actions holding NUMINTIK, Scom, TARPEOLA and HATAKH
// (DebtActions, or the card's actions list): actions with a non-zero amount, each class summed
// from the highest number down; with `revalue` each by court interest from its date, one without
// a date at its amount. Revalued payments (ts) so summed are each grown from its date, not as it
// paid the debt: a balance takes them from SettledPaymentsToday (ReadFileDebt does).
QList<CardTotal> ClassTotalsOf(const Recordset& actions, const QStringList& classes, bool revalue);

// The payments (class ts) of `actions` (NUMINTIK, Scom, TARPEOLA, HATAKH, as ClassTotalsOf
// reads them) grown to the working date by the rule of the debt each pays, from a revaluing
// read of the file's principal. Each payment is set against the debt at its own date: every
// debt then owed (the principal rows and the actions of classes ag, hz, s1 and s2) revalued to
// that date by its own rule, paid in the order expenses (ag, hz, an ordinary file's kind 02),
// attorney fees (s1, s2, kind 03), principal, the oldest first within each and an undated one
// (held at its sum) after the dated ones; a debt is paid with
// its linkage and interest, and what is left of it keeps growing by its rule from its own date.
// A debt paid to within half an agora is paid in full. What a payment leaves over is a credit
// held at its sum, set against each later charge at the charge's date. A payment without a date,
// or dated after the working date, is set at the working date; a negative one (a reversal) owes
// again what it takes back, from its date by court interest, a debt the later payments pay; a
// charge corrected down (a negative charge) lowers, from its date, the charges of its kind then
// owed (expenses, attorney fees) as a payment would, counted in no payment. So the balance, the debts grown less this figure, is
// 0.00 on every later date for a debt paid in full, and an overpaid file shows its credit.
// For debts that all grow by court interest without a judgment and a file never overpaid, it
// is each payment grown by court interest from its date.
double SettledPaymentsToday(const PrincipalDebt& principal, const Recordset& actions);

// The same reckoning with what each payment paid: `today` is SettledPaymentsToday's figure and
// `parts` holds, for each row of `actions` in its order, the part of it that payment paid at
// today's value (what it paid of each debt, grown by that debt's rule, and what it left over at
// its sum; a reversal as it counts there; 0 for a row that is no payment). The parts add up to
// `today`, so that a page listing the payments adds up to the total under it.
// `overpaid` tells that some payment left over half an agora or more: without it, debts that all
// grow by court interest without a judgment give each payment grown by court interest from its
// date (to the agora). `to` is the working date the debts' Today were revalued to (null: the
// login's working date).
struct SettledPayments {
  double today = 0.0;
  QList<double> parts;
  bool overpaid = false;
};
SettledPayments SettlePayments(const PrincipalDebt& principal, const Recordset& actions, const QDate& to = {});

// A file's whole debt: its principal and the classes of its actions, those of the file account
// (ts payments, hz expenses, ag fees, s1 and s2 attorney fees) and those between the office and its
// client (tas moved to the attorney fee, tah to expenses, tap to the deposit, tl received from
// the client, tal handed over to it).
struct FileDebt {
  PrincipalDebt principal;
  CardTotal Tshlom, Hozaot, Agra, Sct1, Sct2;
  CardTotal HoavarSct, HoavarHozaot, HoavarPikadon, Hitkabil, Hohzar;
  // Each payment's part of Tshlom.Today by the action's NUMINTIK (SettlePayments), after a
  // revaluing read; empty otherwise.
  QHash<QString, double> PaymentsToday;
  // Principal, fees, expenses and attorney fees, less the payments; revalued, the payments are
  // those set against the debt they pay (SettledPaymentsToday).
  double YetraNominal() const;
  double YetraToday() const;
  double Yetra(bool revalued) const { return revalued ? YetraToday() : YetraNominal(); }
  // The expenses: fees (ag) and expenses (hz) of the actions and an ordinary file's kind "02".
  double Expenses(bool revalued) const;
  // The attorney fees: s1, s2 and an ordinary file's kind "03".
  double Fees(bool revalued) const;
};

// The debt of a file as the internal card reads it, its judgment date read from PSKDIN. The
// revalued figures use the active RevaluationRun (or a run of their own).
FileDebt ReadFileDebt(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue);
// The same with the judgment date given (a report that lists a file's judgments one by one).
FileDebt ReadFileDebt(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue,
                      const QDate& judgmentDate);

// The debts of the files numbered from `first` to `last`, read together: each table's rows of
// those files in one reading, held until the debts are taken. Each debt is ReadFileDebt's for
// the file (the same rows in the same order, the judgment date read from PSKDIN), so a run over
// many files reads each table once a range instead of once a file.
class FileDebtRange {
 public:
  FileDebtRange(const QString& path, const QString& first, const QString& last);
  QDate judgmentDate(const QString& tikNum) const;
  FileDebt debtOf(const QString& tikNum, const QString& sogTik, bool revalue) const;

 private:
  QHash<QString, QDate> judgments_;
  QHash<QString, QHash<QString, QList<QVariantList>>> principal_;  // table -> file -> rows
  QHash<QString, QList<QVariantList>> actions_;                    // file -> rows
  QStringList actionNames_;
};

}  // namespace gvia
