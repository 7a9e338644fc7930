#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/data/Recordset.h"
#include "revaluation/FileDebt.h"

// The internal file card's account figures: the principal sums (or a bills file's cheques)
// and the account classes of the file's actions, each nominal and revalued to the working
// date. Sums are plain additions in row order; nothing is rounded before display.

namespace gvia {

// The cheques of a bills file: SCHOM summed, and with `revalue` each cheque by court interest
// from its due date (a cheque without one at its amount).
CardTotal ChecksTotal(const QString& path, const QString& tikNum, bool revalue);

// The principal of a file as the one reading of a file's debt gives it (ReadPrincipalDebt): the
// table its type keeps it in, each row revalued by its own method when `revalue` is on.
using PrincipalTotals = PrincipalDebt;
PrincipalTotals PrincipalTotal(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, const QDate& judgmentDate);

// The nominal principal of the account: the stored sums of the table the file's type keeps its
// principal in, with VAT on an ordinary file's kind "03".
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

struct FileAccountFigures {
  CardTotal Keren, Tshlom, Agra, Sct1, Sct2, Hozaot;
  double YetraNominal = 0.0;
  double YetraToday = 0.0;
};

// The file account: kerenToday is the revalued principal the principal loader left (the
// cheques' for a bills file), zero after a plain load. Revalued, the payments are those set
// against the debt they pay (SettledPaymentsToday), so that the balance is the file's debt.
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
// LawyerClientAccount revalue them; the principal from the principal of the same load
// (PrincipalTotal, which holds a bills file's cheques).
struct CardAccounts {
  FileAccountFigures account;
  LawyerClientFigures client;
};
CardAccounts CardAccountFigures(const Recordset& cardActions, bool revalue, const PrincipalTotals& principal);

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
