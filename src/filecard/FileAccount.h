#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/data/Recordset.h"

// The internal file card's account figures: the principal sums (or a bills file's cheques)
// and the account classes of the file's actions, each nominal and revalued to the working
// date. Sums are plain additions in row order; nothing is rounded before display.

namespace gvia {

// A total kept as the card keeps it: the stored amounts, the amounts revalued to the working
// date (zero after a plain load) and their difference.
struct CardTotal {
  double Nominal = 0.0;
  double Today = 0.0;
  double Hefresh = 0.0;
  void add(double nominal, double today) {
    Nominal += nominal;
    Today += today;
  }
  void close() { Hefresh = Today - Nominal; }
};

// The cheques of a bills file: SCHOM summed, and with `revalue` each cheque by court interest
// from its due date (a cheque without one at its amount).
CardTotal ChecksTotal(const QString& path, const QString& tikNum, bool revalue);

// The principal sums of a file by its type (2 to 6 KRANOT with VAT on kind "03", 7
// KRANOT_KATZOV, 77 KRANOT_TVEA, any other KRANOT_KLALI of the type's own kinds), each row
// revalued by its own method when `revalue` is on. Bank and general files total only when
// revaluing, as the card has always shown them.
// Files of types 2 to 6 also total by kind ("01" debt, "02" legal costs, "03" attorney fee).
struct PrincipalTotals {
  CardTotal All, Kind01, Kind02, Kind03;
};
PrincipalTotals PrincipalTotal(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, const QDate& judgmentDate);

// One principal row revalued by its method (0 court interest, with the judgment split at
// judgmentDate when `judgment` is on; 1 delayed wage; 2 bank table, needing the table and the
// months; 3 and 4 compound interest) from its date to the working date; nullopt when the method
// selects no routine.
std::optional<double> RevaluePrincipalRow(double amount, const QDate& start, int method, const QString& table,
                                          const QString& months, double rate, bool judgment,
                                          const QDate& judgmentDate);

// The nominal principal of the account: a bills file's cheques, files of types 2 to 6 with
// VAT on kind "03", any other type at the stored amounts.
double AccountNominalPrincipal(const QString& path, const QString& tikNum, const QString& sogTik);

// The file account's actions: every action whose code (in the type's group) has a debit or
// credit mark and whose amount is not zero, by date and number.
Recordset AccountActions(const QString& path, const QString& tikNum, const QString& sogTik);

// The total of one account class (ts, ag, s1, s2, hz; tl, tap, tas, tah, tal) of the file's
// actions with a non-zero amount, summed from the highest action number down; with `revalue`
// each action by court interest from its date (an action without a date counts only in the
// nominal total).
CardTotal ClassTotal(const QString& path, const QString& tikNum, const QString& sogTik, const QString& hatakh,
                     bool revalue);
// The totals of several classes, one for each of `classes` in its order, from one reading of
// the file's actions: each as ClassTotal gives it, the classes revalued one after the other in
// the order given. ClassTotalsOf takes them from the card's actions list (CardActions of the
// file and type) already read.
QList<CardTotal> ClassTotals(const QString& path, const QString& tikNum, const QString& sogTik,
                             const QStringList& classes, bool revalue);
QList<CardTotal> ClassTotalsOf(const Recordset& cardActions, const QStringList& classes, bool revalue);

struct FileAccountFigures {
  CardTotal Keren, Tshlom, Agra, Sct1, Sct2, Hozaot;
  double YetraNominal = 0.0;
  double YetraToday = 0.0;
};

// The file account: kerenToday is the revalued principal the principal loader left (the
// cheques' for a bills file), zero after a plain load.
FileAccountFigures FileAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, double kerenToday);

// Every lawyer-client action of the file (classes tl, tap, tas, tah, tal; zero amounts too) by
// date and number.
Recordset LawyerClientActions(const QString& path, const QString& tikNum, const QString& sogTik);

// The lists of AccountActions and LawyerClientActions taken from the card's actions list
// (CardActions of the same file and type) instead of reading the actions again: the same rows
// in the same order, with the same columns.
Recordset AccountActionsOf(const Recordset& cardActions);
Recordset LawyerClientActionsOf(const Recordset& cardActions);
// Both in one pass; a row that both lists hold is one row they share.
struct CardAccountLists {
  Recordset account;
  Recordset client;
};
CardAccountLists AccountListsOf(const Recordset& cardActions);

// The account between the office and its client: moved to the attorney fee (tas), to expenses
// (tah), to the deposit (tap), received from the client (tl) and handed over to it (tal).
struct LawyerClientFigures {
  CardTotal HoavarSct, HoavarHozaot, HoavarPikadon, Hitkabil, Hohzar;
  double PikadonNominal = 0.0;
  double PikadonToday = 0.0;
  // What is left in the deposit: what came in less what was handed over.
  double PikadonYetra() const { return PikadonNominal - Hohzar.Nominal; }
};
LawyerClientFigures LawyerClientAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                                        bool revalue);

// Both accounts as the card loads them: their ten classes from the card's actions list
// (CardActions of the file and type) already read, revalued in the order FileAccount and then
// LawyerClientAccount revalue them; the principal from the cheques and principal totals of the
// same load (ChecksTotal, PrincipalTotal), revalued the cheques' for type "01" and the
// principal's for any other. Its nominal is AccountNominalPrincipal's: the cheques' of a bills
// file and the principal's of types 2 to 7, which read the same rows in the same order, and
// read for the other types, whose principal total keeps only rows of the type's own kinds.
struct CardAccounts {
  FileAccountFigures account;
  LawyerClientFigures client;
};
CardAccounts CardAccountFigures(const QString& path, const QString& tikNum, const QString& sogTik,
                                const Recordset& cardActions, bool revalue, const CardTotal& checks,
                                const PrincipalTotals& principal);

// The payments of a file divided among its debts by law: expenses (fee and expenses) first,
// then attorney fees, then the principal; each gets at most what it is owed, and what is left
// after the principal goes nowhere.
struct PaymentDivision {
  double expenses = 0.0, fees = 0.0, principal = 0.0;
};
PaymentDivision DividePayments(double payments, double expensesOwed, double feesOwed, double principalOwed);

// The forty cells of the combined summary (index = 5 x column + row for the upper table, then
// the client lines), from the figures of a revaluing load.
std::array<double, 40> CombinedSummary(const QString& sogTik, const CardTotal& checks,
                                       const PrincipalTotals& principal, const FileAccountFigures& account,
                                       const LawyerClientFigures& client);

}  // namespace gvia
