/*
 * Computes the card's two accounts, the file's own and the one between lawyer and client, with the
 * lists and the summary drawn from them. The principal comes from ReadPrincipalDebt and the other
 * figures from the file's actions, totalled by class code; fileAccountOf and lawyerClientOf then
 * place those totals by position. Some functions read the database by path, while
 * CardAccountFigures and AccountListsOf work on an actions list already read. In a revaluing load
 * the payments' Today figure is replaced by what they settled of the debt, so the principal must
 * be known before the account is put together.
 */
#include "filecard/FileAccount.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "filecard/CardLists.h"
#include "finance/Kranot.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Codes are compared as numbers, so "01" and " 1 " are both type 1. A text that is no number gives
// 0, which is neither a bills file nor an ordinary one.
int typeNumber(const QString& sogTik) { return sogTik.trimmed().toInt(); }

}  // namespace

// The type is fixed at "01" so that the debt is read from the cheques whatever the file's own
// type; no judgment date is passed.
CardTotal ChecksTotal(const QString& path, const QString& tikNum, bool revalue) {
  return ReadPrincipalDebt(path, tikNum, u"01"_s, revalue, {}).All;
}

PrincipalTotals PrincipalTotal(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, const QDate& judgmentDate) {
  return ReadPrincipalDebt(path, tikNum, sogTik, revalue, judgmentDate);
}

double AccountNominalPrincipal(const QString& path, const QString& tikNum, const QString& sogTik) {
  return ReadPrincipalDebt(path, tikNum, sogTik, false, {}).All.Nominal;
}

Recordset AccountActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  const ListQuery q = CardListQuery(CardList::AccountActions, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

CardTotal ClassTotal(const QString& path, const QString& tikNum, const QString& sogTik, const QString& hatakh,
                     bool revalue) {
  // One class asked for gives a list of one total, so constFirst has an element to return.
  return ClassTotals(path, tikNum, sogTik, {hatakh}, revalue).constFirst();
}

namespace {

// The text a value holds, without a copy: the value must be a text and outlive the view.
QStringView textOf(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

// What SQL's `value <> ''` keeps: anything but Null and the empty text.
bool sqlNotEmptyText(const QVariant& value) {
  // SQL drops Null because comparing it with '' is not true. A number passes without its text
  // being looked at, since textOf may be used only on a QString; the type test has to stay before
  // it.
  return !value.isNull() && !(value.typeId() == QMetaType::QString && textOf(value).isEmpty());
}

}  // namespace

QList<CardTotal> ClassTotals(const QString& path, const QString& tikNum, const QString& sogTik,
                             const QStringList& classes, bool revalue) {
  return ClassTotalsOf(CardActions(path, tikNum, sogTik), classes, revalue);
}

namespace {

// The order is a contract: fileAccountOf reads these totals by index, and the revaluing code
// overwrites index 0 as the payments. Reordering the codes would silently move sums into other
// fields.
const QStringList& fileAccountClasses() {
  static const QStringList classes{u"ts"_s, u"hz"_s, u"ag"_s, u"s1"_s, u"s2"_s};
  return classes;
}

const QStringList& lawyerClientClasses() {
  static const QStringList classes{u"tas"_s, u"tah"_s, u"tap"_s, u"tl"_s, u"tal"_s};
  return classes;
}

// The file account from its principal and its classes in fileAccountClasses' order.
FileAccountFigures fileAccountOf(double kerenNominal, double kerenToday, const QList<CardTotal>& classes) {
  FileAccountFigures f;
  f.Keren.Nominal = kerenNominal;
  f.Keren.Today = kerenToday;
  f.Keren.close();
  f.Tshlom = classes.at(0);
  f.Hozaot = classes.at(1);
  f.Agra = classes.at(2);
  f.Sct1 = classes.at(3);
  f.Sct2 = classes.at(4);
  // What is owed less what was paid. A principal of 1000, fee 50, attorney fees 100 and 0,
  // expenses 30 and payments of 400 leave 780.
  f.YetraToday = f.Keren.Today + f.Agra.Today + f.Sct1.Today + f.Sct2.Today + f.Hozaot.Today - f.Tshlom.Today;
  f.YetraNominal = f.Keren.Nominal + f.Agra.Nominal + f.Sct1.Nominal + f.Sct2.Nominal + f.Hozaot.Nominal -
                   f.Tshlom.Nominal;
  return f;
}

// The lawyer-client account from its classes in lawyerClientClasses' order.
LawyerClientFigures lawyerClientOf(const QList<CardTotal>& classes) {
  LawyerClientFigures f;
  f.HoavarSct = classes.at(0);
  f.HoavarHozaot = classes.at(1);
  f.HoavarPikadon = classes.at(2);
  f.Hitkabil = classes.at(3);
  f.Hohzar = classes.at(4);
  // What came into the deposit, before anything handed over is taken off: 300 moved and 200
  // received give 500. PikadonYetra subtracts Hohzar later, so subtracting it here would count it
  // twice.
  f.PikadonNominal = f.HoavarPikadon.Nominal + f.Hitkabil.Nominal;
  f.PikadonToday = f.HoavarPikadon.Today + f.Hitkabil.Today;
  return f;
}

}  // namespace

FileAccountFigures FileAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, double kerenToday) {
  const double nominal = AccountNominalPrincipal(path, tikNum, sogTik);
  const Recordset actions = CardActions(path, tikNum, sogTik);
  QList<CardTotal> classes = ClassTotalsOf(actions, fileAccountClasses(), revalue);
  // ClassTotalsOf has revalued the payments on their own; here that Today figure gives way to what
  // they settled of the debt, read with the judgment date. The nominal total stays, and close()
  // runs again because Today has changed.
  if (revalue) {
    classes[0].Today = SettledPaymentsToday(
        ReadPrincipalDebt(path, tikNum, sogTik, true, JudgmentDateOf(path, tikNum)), actions);
    classes[0].close();
  }
  return fileAccountOf(nominal, kerenToday, classes);
}

Recordset LawyerClientActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  const ListQuery q = CardListQuery(CardList::LawyerClient, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

LawyerClientFigures LawyerClientAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                                        bool revalue) {
  return lawyerClientOf(ClassTotals(path, tikNum, sogTik, lawyerClientClasses(), revalue));
}

CardAccounts CardAccountFigures(const Recordset& cardActions, bool revalue,
                                const PrincipalTotals& principal) {
  // The principal read for the file's type holds a bills file's cheques too.
  QList<CardTotal> classes = ClassTotalsOf(cardActions, fileAccountClasses() + lawyerClientClasses(), revalue);
  // The payments as they paid the debt, each at its own date.
  if (revalue) {
    classes[0].Today = SettledPaymentsToday(principal, cardActions);
    classes[0].close();
  }
  return {fileAccountOf(principal.All.Nominal, principal.All.Today, classes.mid(0, 5)),
          lawyerClientOf(classes.mid(5))};
}

// The card's actions list (CardList::Actions) holds the action's columns and then CODE, NAME,
// AUTOSCOM, HOVA_ZCOT, HATAKH and SOG_TIK, the row id (rowid) before them as the card loads it;
// the account lists hold the action's columns and then CODE, NAME, HOVA_ZCOT and HATAKH.
CardAccountLists AccountListsOf(const Recordset& cardActions) {
  const QStringList& names = cardActions.fieldNames();
  const qsizetype first = !names.isEmpty() && names.first().compare(u"rowid"_s, Qt::CaseInsensitive) == 0;
  // The index of CODE, counted from the end because the number of action columns is not fixed.
  // With 20 names, rowid first, first is 1 and own is 14: the lists keep 1 to 15 (through NAME),
  // then 17 and 18, skipping AUTOSCOM at 16 and SOG_TIK at 19. Too few names for this shape give
  // two empty lists.
  const qsizetype own = names.size() - 6;  // past the action's own columns
  if (own < first) return {};
  QStringList outNames = names.mid(first, own + 2 - first);
  outNames << names.at(own + 3) << names.at(own + 4);
  const int scom = cardActions.fieldIndex(u"Scom"_s);
  QList<QVariantList> account, client;
  for (const QVariantList& row : cardActions.rows()) {
    const QVariant& hatakh = row.at(own + 4);
    const bool counted = hatakh.typeId() == QMetaType::QString && fileAccountClasses().contains(textOf(hatakh));
    // The file account takes a row with a debit or credit mark or one of its own class codes,
    // provided the amount is not zero. Without a Scom column scom is -1 and no row enters it. The
    // client list goes by class alone and keeps zero amounts.
    const bool inAccount =
        (sqlNotEmptyText(row.at(own + 3)) || counted) && scom >= 0 && SqlNotZero(row.at(scom));
    const bool inClient = hatakh.typeId() == QMetaType::QString && lawyerClientClasses().contains(textOf(hatakh));
    if (!inAccount && !inClient) continue;
    // The action's columns, CODE and NAME, then HOVA_ZCOT and HATAKH.
    QVariantList kept;
    kept.reserve(own + 4 - first);
    kept.append(row.constBegin() + first, row.constBegin() + own + 2);
    kept.append(row.at(own + 3));
    kept.append(row.at(own + 4));
    // The copy has to come before the move below, which empties kept.
    if (inAccount && inClient) account.append(kept);  // both lists hold the one row
    (inClient ? client : account).append(std::move(kept));
  }
  return {Recordset(outNames, std::move(account)), Recordset(outNames, std::move(client))};
}

Recordset AccountActionsOf(const Recordset& cardActions) { return AccountListsOf(cardActions).account; }

Recordset LawyerClientActionsOf(const Recordset& cardActions) { return AccountListsOf(cardActions).client; }

std::array<double, 40> CombinedSummary(const QString& sogTik, const CardTotal& checks,
                                       const PrincipalTotals& principal, const FileAccountFigures& account,
                                       const LawyerClientFigures& client) {
  std::array<double, 40> c{};
  const int type = typeNumber(sogTik);
  const bool ordinary = type >= 2 && type <= 6;
  // A bills file's debt is its cheques; another type takes principal.Debt. Types 2 to 6 also add
  // kind 02 to the expenses column and kind 03 to the fees column.
  const CardTotal& debt = type == 1 ? checks : principal.Debt;
  c[0] = debt.Nominal;
  c[1] = debt.Hefresh;
  c[2] = -client.HoavarPikadon.Nominal;
  c[3] = -client.HoavarPikadon.Hefresh;
  c[4] = c[0] + c[1] + c[2] + c[3];
  c[5] = account.Agra.Nominal + account.Hozaot.Nominal + (ordinary ? principal.Kind02.Nominal : 0.0);
  c[6] = account.Agra.Hefresh + account.Hozaot.Hefresh + (ordinary ? principal.Kind02.Hefresh : 0.0);
  c[7] = -client.HoavarHozaot.Nominal;
  c[8] = -client.HoavarHozaot.Hefresh;
  c[9] = c[5] + c[6] + c[7] + c[8];
  c[10] = account.Sct1.Nominal + account.Sct2.Nominal + (ordinary ? principal.Kind03.Nominal : 0.0);
  c[11] = account.Sct1.Hefresh + account.Sct2.Hefresh + (ordinary ? principal.Kind03.Hefresh : 0.0);
  c[12] = -client.HoavarSct.Nominal;
  c[13] = -client.HoavarSct.Hefresh;
  c[14] = c[10] + c[11] + c[12] + c[13];
  // The fourth column sums the first three row by row, so it must follow them. Row 2 holds the
  // nominal amounts moved, negated: 200, 50 and 100 make c[17] = -350.
  for (int r = 0; r < 5; ++r) c[15 + r] = c[r] + c[5 + r] + c[10 + r];
  c[20] = account.Tshlom.Nominal;
  c[21] = account.Tshlom.Today;
  c[22] = c[0];
  c[23] = c[0] + c[1];
  c[24] = client.Hitkabil.Nominal;
  c[25] = client.Hitkabil.Today;
  c[26] = client.HoavarPikadon.Nominal;
  c[27] = client.HoavarPikadon.Today;
  c[30] = c[17];
  c[31] = c[17] + c[18];
  c[32] = c[20] + c[30];
  // Adding works as subtracting because c[30] and c[31] are negative or zero for positive
  // transfers: payments of 900 with 350 moved leave 550.
  c[33] = c[21] + c[31];
  c[34] = client.PikadonNominal;
  c[35] = client.PikadonToday;
  c[36] = client.Hohzar.Nominal;
  c[37] = client.Hohzar.Today;
  c[28] = client.PikadonNominal - client.Hohzar.Nominal;
  c[29] = client.PikadonToday - client.Hohzar.Today;
  c[38] = c[22] - c[26];
  c[39] = c[23] - c[27];
  return c;
}

// Each step takes the smaller of what remains and what is owed. Payments of 1000 against 300, 500
// and 900 give 300, 500 and 200; the principal is short by 700. The amounts are expected to be
// zero or more.
PaymentDivision DividePayments(double payments, double expensesOwed, double feesOwed, double principalOwed) {
  PaymentDivision d;
  double remaining = payments;
  d.expenses = std::min(remaining, expensesOwed);
  remaining -= d.expenses;
  d.fees = std::min(remaining, feesOwed);
  remaining -= d.fees;
  d.principal = std::min(remaining, principalOwed);
  return d;
}

}  // namespace gvia
