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

int typeNumber(const QString& sogTik) { return sogTik.trimmed().toInt(); }

double vatFactor() { return 1.0 + ctx().office.MaamAhoz / 100.0; }

}  // namespace

std::optional<double> RevaluePrincipalRow(double amount, const QDate& start, int method, const QString& table,
                                          const QString& months, double rate, bool judgment,
                                          const QDate& tarPskDin) {
  RevaluationTerms terms;
  terms.method = method;
  switch (method) {
    case 0:
      terms.judgmentDate = judgment ? tarPskDin : QDate();
      break;
    case 2:
      if (table.trimmed().isEmpty() || months.trimmed().isEmpty()) return std::nullopt;
      terms.bankTable = table.trimmed();
      terms.months = months.trimmed().toInt();
      break;
    case 3:
    case 4:
      terms.ratePercent = rate;
      terms.months = int(std::lround(months.trimmed().toDouble()));
      break;
    default:
      break;
  }
  const std::optional<Revaluation> r =
      ActiveOrOwnRun()->ByMethodTotals(terms, amount, start, ctx().login.WorkDate);
  if (!r) return std::nullopt;
  return r->value;
}

namespace {

// An amount revalued by court interest from its date to the working date, in the active run.
double courtToday(double amount, const QDate& date) {
  return ActiveOrOwnRun()->CourtInterestTotals(amount, date, ctx().login.WorkDate).value;
}

}  // namespace

CardTotal ChecksTotal(const QString& path, const QString& tikNum, bool revalue) {
  CardTotal total;
  Recordset rs =
      OpenQuery(path, u"SELECT SCHOM, TARSHTAR FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK"_s, {tikNum});
  for (; !rs.eof(); rs.moveNext()) {
    if (rs.isNull(u"SCHOM"_s)) continue;
    const double amount = rs.toDouble(u"SCHOM"_s);
    double today = 0.0;
    if (revalue) {
      const QDate due = rs.date(u"TARSHTAR"_s);
      today = due.isValid() ? courtToday(amount, due) : amount;
    }
    total.add(amount, today);
  }
  total.close();
  return total;
}

PrincipalTotals PrincipalTotal(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, const QDate& judgmentDate) {
  PrincipalTotals totals;
  CardTotal& total = totals.All;
  const int type = typeNumber(sogTik);
  if (type >= 2 && type <= 6) {
    const Recordset rs =
        OpenQuery(path,
                  u"SELECT SCHOM, SOGKRN, TARKEREN, SHITATHISHOV, TAVLARIB, JoinMonths, AhozRibit FROM KRANOT"
                  " WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s,
                  {tikNum});
    // The fields' places in the query above.
    enum { schom, sogKrn, tarKeren, shitat, tavlaRib, joinMonths, ahozRibit };
    for (const QVariantList& row : rs.rows()) {
      if (row.at(schom).isNull()) continue;
      double amount = row.at(schom).toDouble();
      const QString kind = row.at(sogKrn).toString();
      if (kind == u"03"_s) amount *= vatFactor();
      double today = 0.0;
      if (revalue) {
        today = amount;
        const QDate start = dateFromStorage(row.at(tarKeren));
        if (start.isValid()) {
          const int method = row.at(shitat).isNull() ? 0 : row.at(shitat).toInt();
          today = RevaluePrincipalRow(amount, start, method, row.at(tavlaRib).toString(),
                                      row.at(joinMonths).toString(), row.at(ahozRibit).toDouble(), true,
                                      judgmentDate)
                      .value_or(amount);
        }
      }
      total.add(amount, today);
      if (kind == u"01"_s) totals.Kind01.add(amount, today);
      if (kind == u"02"_s) totals.Kind02.add(amount, today);
      if (kind == u"03"_s) totals.Kind03.add(amount, today);
    }
    // Kinds and the whole show their differences only after a revaluing load.
    if (revalue) {
      totals.Kind01.close();
      totals.Kind02.close();
      totals.Kind03.close();
      total.close();
    }
    return totals;
  } else if (type == 7) {
    Recordset rs =
        OpenQuery(path, u"SELECT * FROM KRANOT_KATZOV WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
    for (; !rs.eof(); rs.moveNext()) {
      if (rs.isNull(u"SCHOM"_s)) continue;
      const double amount = rs.toDouble(u"SCHOM"_s);
      total.Nominal += amount;
      if (!revalue || rs.isNull(u"KERENDATE"_s) || rs.isNull(u"SHITAHISH"_s)) continue;
      const int method = rs.toInt(u"SHITAHISH"_s);
      if ((method == 3 || method == 4) && (rs.isNull(u"AhozRibit"_s) || rs.isNull(u"JoinMonths"_s))) continue;
      const std::optional<double> today =
          RevaluePrincipalRow(amount, rs.date(u"KERENDATE"_s), method, rs.text(u"TAVLAMAT"_s),
                              rs.text(u"JoinMonths"_s), rs.toDouble(u"AhozRibit"_s), false, QDate());
      if (today) total.Today += *today;
    }
  } else if (revalue) {
    const bool bank = type == 77;
    Recordset rs =
        bank
            ? OpenQuery(path, u"SELECT * FROM KRANOT_TVEA WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum})
            : OpenQuery(path, KranotKlaliOfTikSql(), {tikNum, sogTik});
    for (; !rs.eof(); rs.moveNext()) {
      if (rs.isNull(u"SCHOM"_s)) continue;
      const double amount = rs.toDouble(u"SCHOM"_s);
      total.Nominal += amount;
      if (rs.isNull(u"TARKEREN"_s) || rs.isNull(u"SHITATHISHOV"_s)) continue;
      const int method = rs.toInt(u"SHITATHISHOV"_s);
      // Method 2 runs here without the table and months test of the ordinary loader.
      std::optional<double> today;
      if (method == 2) {
        const RevaluationTerms bank{2, rs.text(u"TAVLARIB"_s).trimmed(),
                                    rs.text(u"JoinMonths"_s).trimmed().toInt()};
        const std::optional<Revaluation> r =
            ActiveOrOwnRun()->ByMethod(bank, amount, rs.date(u"TARKEREN"_s), ctx().login.WorkDate);
        if (r) today = r->value;
      } else {
        today = RevaluePrincipalRow(amount, rs.date(u"TARKEREN"_s), method, {}, rs.text(u"JoinMonths"_s),
                                    rs.toDouble(u"AhozRibit"_s), false, QDate());
      }
      if (today) total.Today += *today;
    }
  }
  total.close();
  return totals;
}

double AccountNominalPrincipal(const QString& path, const QString& tikNum, const QString& sogTik) {
  const int type = typeNumber(sogTik);
  QString table = u"KRANOT_KLALI"_s;
  if (type == 1)
    table = u"CHECKS"_s;
  else if (type >= 2 && type <= 6)
    table = u"KRANOT"_s;
  else if (type == 7)
    table = u"KRANOT_KATZOV"_s;
  else if (type == 77)
    table = u"KRANOT_TVEA"_s;
  const bool withKind = type >= 2 && type <= 6;
  Recordset rs = OpenQuery(path,
                           u"SELECT SCHOM"_s + (withKind ? u", SOGKRN"_s : QString()) + u" FROM "_s + table +
                               u" WHERE TIKNUM = ? ORDER BY NUMINTIK"_s,
                           {tikNum});
  double sum = 0.0;
  for (; !rs.eof(); rs.moveNext()) {
    if (rs.isNull(u"SCHOM"_s)) continue;
    const double amount = rs.toDouble(u"SCHOM"_s);
    sum += withKind && rs.text(u"SOGKRN"_s) == u"03"_s ? amount * vatFactor() : amount;
  }
  return sum;
}

Recordset AccountActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  const ListQuery q = CardListQuery(CardList::AccountActions, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

CardTotal ClassTotal(const QString& path, const QString& tikNum, const QString& sogTik, const QString& hatakh,
                     bool revalue) {
  return ClassTotals(path, tikNum, sogTik, {hatakh}, revalue).constFirst();
}

namespace {

// The text a value holds, without a copy: the value must be a text and outlive the view.
QStringView textOf(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

// What SQL's `value <> 0` keeps: a number other than zero, or any text or blob (never equal to
// a number); not Null.
bool sqlNotZero(const QVariant& value) {
  if (value.isNull()) return false;
  switch (value.typeId()) {
    case QMetaType::LongLong:
      return value.toLongLong() != 0;
    case QMetaType::Double:
      return value.toDouble() != 0.0;
    default:
      return true;
  }
}

// What SQL's `value <> ''` keeps: anything but Null and the empty text.
bool sqlNotEmptyText(const QVariant& value) {
  return !value.isNull() && !(value.typeId() == QMetaType::QString && textOf(value).isEmpty());
}

// Whether a comes after b in the order of their UTF-8 bytes, that is of their code points. UTF-16
// units keep that order but for the surrogates, which stand for code points above every unit
// from U+E000 up.
bool codePointsAfter(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x == y) continue;
    if (x >= 0xD800 && y >= 0xD800) {
      const auto place = [](char16_t c) { return c >= 0xE000 ? c - 0x800 : c + 0x2000; };
      return place(x) > place(y);
    }
    return x > y;
  }
  return a.size() > b.size();
}

// A stored value as SQL orders it: Null first, then numbers, texts (by their UTF-8 bytes) and
// blobs. A text or blob is seen in place: the value must outlive the key, and `kept` the bytes
// of any other kind of value.
struct SqlOrderKey {
  int rank = 0;
  double number = 0.0;
  QStringView text;
  QByteArrayView bytes;
  SqlOrderKey(const QVariant& v, std::list<QByteArray>& kept) {
    if (v.isNull()) return;
    switch (v.typeId()) {
      case QMetaType::LongLong:
      case QMetaType::Double:
        rank = 1;
        number = v.toDouble();
        return;
      case QMetaType::QString:
        rank = 2;
        text = textOf(v);
        return;
      case QMetaType::QByteArray:
        rank = 3;
        bytes = *static_cast<const QByteArray*>(v.constData());
        return;
      default:
        rank = 3;
        bytes = kept.emplace_back(v.toByteArray());
    }
  }
  bool operator>(const SqlOrderKey& o) const {
    if (rank != o.rank) return rank > o.rank;
    if (rank == 1) return number > o.number;
    return rank == 2 ? codePointsAfter(text, o.text) : bytes > o.bytes;
  }
};

}  // namespace

QList<CardTotal> ClassTotals(const QString& path, const QString& tikNum, const QString& sogTik,
                             const QStringList& classes, bool revalue) {
  return ClassTotalsOf(CardActions(path, tikNum, sogTik), classes, revalue);
}

QList<CardTotal> ClassTotalsOf(const Recordset& cardActions, const QStringList& classes, bool revalue) {
  QList<CardTotal> totals(classes.size());
  const int number = cardActions.fieldIndex(u"NUMINTIK"_s), scom = cardActions.fieldIndex(u"Scom"_s),
            date = cardActions.fieldIndex(u"TARPEOLA"_s), hatakh = cardActions.fieldIndex(u"HATAKH"_s);
  if (number < 0 || scom < 0 || date < 0 || hatakh < 0) return totals;
  // Each class adds its actions from the highest number down, as a query of that class by
  // NUMINTIK DESC gives them, so that its sums are those of such a reading to the last digit.
  using Entry = std::pair<SqlOrderKey, const QVariantList*>;
  QList<QList<Entry>> rowsOf(classes.size());
  std::list<QByteArray> keptBytes;
  for (const QVariantList& row : cardActions.rows()) {
    if (!sqlNotZero(row.at(scom))) continue;
    const QVariant& mark = row.at(hatakh);
    if (mark.typeId() != QMetaType::QString) continue;
    const qsizetype c = classes.indexOf(textOf(mark));
    if (c >= 0) rowsOf[c].append({SqlOrderKey(row.at(number), keptBytes), &row});
  }
  for (qsizetype c = 0; c < classes.size(); ++c) {
    QList<Entry>& rows = rowsOf[c];
    std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a.first > b.first; });
    CardTotal& total = totals[c];
    for (const auto& [key, row] : rows) {
      const double amount = row->at(scom).toDouble();
      double today = 0.0;
      if (revalue) {
        const QDate day = dateFromStorage(row->at(date));
        if (day.isValid()) today = courtToday(amount, day);
      }
      total.add(amount, today);
    }
    total.close();
  }
  return totals;
}

namespace {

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
  f.PikadonNominal = f.HoavarPikadon.Nominal + f.Hitkabil.Nominal;
  f.PikadonToday = f.HoavarPikadon.Today + f.Hitkabil.Today;
  return f;
}

}  // namespace

FileAccountFigures FileAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, double kerenToday) {
  const double nominal = AccountNominalPrincipal(path, tikNum, sogTik);
  return fileAccountOf(nominal, kerenToday, ClassTotals(path, tikNum, sogTik, fileAccountClasses(), revalue));
}

Recordset LawyerClientActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  const ListQuery q = CardListQuery(CardList::LawyerClient, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

LawyerClientFigures LawyerClientAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                                        bool revalue) {
  return lawyerClientOf(ClassTotals(path, tikNum, sogTik, lawyerClientClasses(), revalue));
}

CardAccounts CardAccountFigures(const QString& path, const QString& tikNum, const QString& sogTik,
                                const Recordset& cardActions, bool revalue, const CardTotal& checks,
                                const PrincipalTotals& principal) {
  const int type = typeNumber(sogTik);
  const double nominal = type == 1                ? checks.Nominal
                         : type >= 2 && type <= 7 ? principal.All.Nominal
                                                  : AccountNominalPrincipal(path, tikNum, sogTik);
  const double kerenToday = sogTik == u"01"_s ? checks.Today : principal.All.Today;
  const QList<CardTotal> classes =
      ClassTotalsOf(cardActions, fileAccountClasses() + lawyerClientClasses(), revalue);
  return {fileAccountOf(nominal, kerenToday, classes.mid(0, 5)), lawyerClientOf(classes.mid(5))};
}

// The card's actions list (CardList::Actions) holds the action's columns and then CODE, NAME,
// AUTOSCOM, HOVA_ZCOT, HATAKH and SOG_TIK, the row id (rowid) before them as the card loads it;
// the account lists hold the action's columns and then CODE, NAME, HOVA_ZCOT and HATAKH.
CardAccountLists AccountListsOf(const Recordset& cardActions) {
  const QStringList& names = cardActions.fieldNames();
  const qsizetype first = !names.isEmpty() && names.first().compare(u"rowid"_s, Qt::CaseInsensitive) == 0;
  const qsizetype own = names.size() - 6;  // past the action's own columns
  if (own < first) return {};
  QStringList outNames = names.mid(first, own + 2 - first);
  outNames << names.at(own + 3) << names.at(own + 4);
  const int scom = cardActions.fieldIndex(u"Scom"_s);
  QList<QVariantList> account, client;
  for (const QVariantList& row : cardActions.rows()) {
    const bool inAccount = sqlNotEmptyText(row.at(own + 3)) && scom >= 0 && sqlNotZero(row.at(scom));
    const QVariant& hatakh = row.at(own + 4);
    const bool inClient = hatakh.typeId() == QMetaType::QString && lawyerClientClasses().contains(textOf(hatakh));
    if (!inAccount && !inClient) continue;
    // The action's columns, CODE and NAME, then HOVA_ZCOT and HATAKH.
    QVariantList kept;
    kept.reserve(own + 4 - first);
    kept.append(row.constBegin() + first, row.constBegin() + own + 2);
    kept.append(row.at(own + 3));
    kept.append(row.at(own + 4));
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
  const CardTotal& debt = type == 1 ? checks : ordinary ? principal.Kind01 : principal.All;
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
