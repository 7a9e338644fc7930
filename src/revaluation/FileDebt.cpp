#include "revaluation/FileDebt.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/results/SettingsLoaders.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "reference/CodePickers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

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

int PrincipalMethodOf(const QVariant& stored) {
  return stored.isNull() ? 0 : stored.toString().trimmed().toInt();
}

double PrincipalVatFactor(const QString& table, const QString& kind) {
  return table == u"KRANOT"_s && KindWithoutVat(kind) ? 1.0 + StoredMaam() / 100.0 : 1.0;
}

bool KindWithoutVat(const QString& kind) { return kind.trimmed() == u"03"_s; }

bool CountsAsPrincipal(const QString& table, const QString& kind) {
  const QString k = kind.trimmed();
  return table != u"KRANOT"_s || (k != u"02"_s && k != u"03"_s);
}

QString PrincipalRowsSql(const QString& table) {
  if (table == u"CHECKS"_s)
    return u"SELECT NUMINTIK, SCHOM, '01' AS KIND, TARSHTAR AS TAR, 0 AS METHOD, NULL AS TBL, NULL AS MONTHS,"
           " NULL AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s;
  if (table == u"KRANOT"_s)
    return u"SELECT NUMINTIK, SCHOM, SOGKRN AS KIND, TARKEREN AS TAR, SHITATHISHOV AS METHOD, TAVLARIB AS TBL,"
           " JoinMonths AS MONTHS, AhozRibit AS RATE, AD_TAR, TAVLAMAT AS CUR_TBL FROM KRANOT WHERE TIKNUM = ?"
           " ORDER BY NUMINTIK ASC"_s;
  // A fixed-sum principal keeps its bank table in TAVLAMAT and has no currency table.
  if (table == u"KRANOT_KATZOV"_s)
    return u"SELECT NUMINTIK, SCHOM, SOGKRN AS KIND, KERENDATE AS TAR, SHITAHISH AS METHOD, TAVLAMAT AS TBL,"
           " JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, AD_TAR, NULL AS CUR_TBL FROM KRANOT_KATZOV WHERE TIKNUM = ?"
           " ORDER BY NUMINTIK ASC"_s;
  if (table == u"MESHKNT"_s)
    return u"SELECT '01' AS NUMINTIK, SHTAR_HOV AS SCHOM, '01' AS KIND, SHTAR_DT AS TAR, SHITATHISHOV AS METHOD,"
           " TAVLARIB AS TBL, JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL"
           " FROM MESHKNT WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s;
  // The general and bank tables are read for what the debt needs only: a table an office built
  // by other means may lack the further columns.
  return u"SELECT NUMINTIK, SCHOM, SOGHOV AS KIND, TARKEREN AS TAR, SHITATHISHOV AS METHOD, TAVLARIB AS TBL,"
         " JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL FROM %1 WHERE TIKNUM = ?"
         " ORDER BY NUMINTIK ASC"_s.arg(table);
}

namespace {

// An amount revalued by court interest from its date to the working date, in the active run.
double courtToday(double amount, const QDate& date) {
  return ActiveOrOwnRun()->CourtInterestTotals(amount, date, ctx().login.WorkDate).value;
}

// The text a value holds, without a copy: the value must be a text and outlive the view.
QStringView textOf(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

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

PrincipalDebt ReadPrincipalDebt(const QString& path, const QString& tikNum, const QString& sogTik,
                                bool revalue, const QDate& judgmentDate) {
  PrincipalDebt debt;
  debt.table = DebtTableOf(sogTik);
  if (!TableExists(path, debt.table)) return debt;
  const bool ordinary = debt.table == u"KRANOT"_s;
  const bool cheques = debt.table == u"CHECKS"_s;
  const bool bank = debt.table == u"KRANOT_TVEA"_s;
  const Recordset rs = OpenQuery(path, PrincipalRowsSql(debt.table), {tikNum});
  enum { numInTik, schom, kind, tar, method, tbl, months, rate };
  for (const QVariantList& r : rs.rows()) {
    if (r.at(schom).isNull()) continue;
    DebtRow row;
    row.numInTik = r.at(numInTik).toString();
    row.kind = r.at(kind).toString().trimmed();
    row.date = dateFromStorage(r.at(tar));
    row.method = PrincipalMethodOf(r.at(method));
    row.nominal = r.at(schom).toDouble();
    row.vat = PrincipalVatFactor(debt.table, row.kind);
    row.nominal *= row.vat;
    row.today = row.nominal;
    if (revalue && row.date.isValid()) {
      std::optional<double> today;
      if (cheques)
        today = courtToday(row.nominal, row.date);
      else if (!bank)
        today = RevaluePrincipalRow(row.nominal, row.date, row.method, r.at(tbl).toString(),
                                    r.at(months).toString(), r.at(rate).toDouble(), ordinary, judgmentDate);
      if (today) {
        row.today = *today;
      } else {
        row.faceValue = true;
        ++debt.faceValueRows;
        // A principal its method cannot revalue is named wherever the debt is shown; a bank
        // file's debts stand at their sums by the bank's own rule.
        if (!bank) {
          RevaluationWarning w{RevaluationWarning::Kind::NoMethodTerms, row.date, row.date};
          w.amount = row.nominal;
          w.file = tikNum;
          w.principal = row.numInTik;
          w.method = row.method;
          ActiveOrOwnRun()->note({w});
        }
      }
    }
    const double today = revalue ? row.today : 0.0;
    debt.All.add(row.nominal, today);
    if (ordinary && row.kind == u"02"_s)
      debt.Kind02.add(row.nominal, today);
    else if (ordinary && row.kind == u"03"_s)
      debt.Kind03.add(row.nominal, today);
    else
      debt.Debt.add(row.nominal, today);
    if (ordinary && row.kind == u"01"_s) debt.Kind01.add(row.nominal, today);
    debt.rows.append(row);
  }
  // The differences show only after a revaluing read.
  if (revalue)
    for (CardTotal* t : {&debt.All, &debt.Debt, &debt.Kind01, &debt.Kind02, &debt.Kind03}) t->close();
  return debt;
}

QDate JudgmentDateOf(const QString& path, const QString& tikNum) {
  if (!TableExists(path, u"PSKDIN"_s)) return {};
  return dateFromStorage(
      Database::open(path).scalar(u"SELECT TARPSK FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {tikNum}));
}

bool SqlNotZero(const QVariant& value) {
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

Recordset DebtActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  return OpenQuery(
      path,
      u"SELECT PEOLOT.NUMINTIK AS NUMINTIK, PEOLOT.Scom AS Scom, PEOLOT.TARPEOLA AS TARPEOLA,"
      " SOGPEOLA.Hatakh AS HATAKH FROM PEOLOT LEFT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
      " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ?"
      " ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC"_s,
      {tikNum, ActionListType(sogTik)});
}

QList<CardTotal> ClassTotalsOf(const Recordset& actions, const QStringList& classes, bool revalue) {
  QList<CardTotal> totals(classes.size());
  const int number = actions.fieldIndex(u"NUMINTIK"_s), scom = actions.fieldIndex(u"Scom"_s),
            date = actions.fieldIndex(u"TARPEOLA"_s), hatakh = actions.fieldIndex(u"HATAKH"_s);
  if (number < 0 || scom < 0 || date < 0 || hatakh < 0) return totals;
  // Each class adds its actions from the highest number down, as a query of that class by
  // NUMINTIK DESC gives them, so that its sums are those of such a reading to the last digit.
  using Entry = std::pair<SqlOrderKey, const QVariantList*>;
  QList<QList<Entry>> rowsOf(classes.size());
  std::list<QByteArray> keptBytes;
  for (const QVariantList& row : actions.rows()) {
    if (!SqlNotZero(row.at(scom))) continue;
    const QVariant& mark = row.at(hatakh);
    if (mark.typeId() != QMetaType::QString) continue;
    const qsizetype c = classes.indexOf(textOf(mark));
    if (c >= 0) rowsOf[c].append({SqlOrderKey(row.at(number), keptBytes), &row});
  }
  for (qsizetype c = 0; c < classes.size(); ++c) {
    QList<Entry>& rows = rowsOf[c];
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Entry& a, const Entry& b) { return a.first > b.first; });
    CardTotal& total = totals[c];
    for (const auto& [key, row] : rows) {
      const double amount = row->at(scom).toDouble();
      double today = 0.0;
      if (revalue) {
        // An action without a date has nothing to run from: it counts at its amount.
        const QDate day = dateFromStorage(row->at(date));
        today = day.isValid() ? courtToday(amount, day) : amount;
      }
      total.add(amount, today);
    }
    total.close();
  }
  return totals;
}

double FileDebt::YetraNominal() const {
  return principal.All.Nominal + Agra.Nominal + Sct1.Nominal + Sct2.Nominal + Hozaot.Nominal - Tshlom.Nominal;
}

double FileDebt::YetraToday() const {
  return principal.All.Today + Agra.Today + Sct1.Today + Sct2.Today + Hozaot.Today - Tshlom.Today;
}

double FileDebt::Expenses(bool revalued) const {
  return Agra.value(revalued) + Hozaot.value(revalued) + principal.Kind02.value(revalued);
}

double FileDebt::Fees(bool revalued) const {
  return Sct1.value(revalued) + Sct2.value(revalued) + principal.Kind03.value(revalued);
}

FileDebt ReadFileDebt(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue) {
  return ReadFileDebt(path, tikNum, sogTik, revalue, JudgmentDateOf(path, tikNum));
}

FileDebt ReadFileDebt(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue,
                      const QDate& judgmentDate) {
  FileDebt debt;
  debt.principal = ReadPrincipalDebt(path, tikNum, sogTik, revalue, judgmentDate);
  static const QStringList classes{u"ts"_s,  u"hz"_s,  u"ag"_s,  u"s1"_s, u"s2"_s,
                                   u"tas"_s, u"tah"_s, u"tap"_s, u"tl"_s, u"tal"_s};
  const QList<CardTotal> t = ClassTotalsOf(DebtActions(path, tikNum, sogTik), classes, revalue);
  debt.Tshlom = t.at(0);
  debt.Hozaot = t.at(1);
  debt.Agra = t.at(2);
  debt.Sct1 = t.at(3);
  debt.Sct2 = t.at(4);
  debt.HoavarSct = t.at(5);
  debt.HoavarHozaot = t.at(6);
  debt.HoavarPikadon = t.at(7);
  debt.Hitkabil = t.at(8);
  debt.Hohzar = t.at(9);
  return debt;
}

}  // namespace gvia
