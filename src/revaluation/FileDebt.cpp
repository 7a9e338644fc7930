#include "revaluation/FileDebt.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/context/AppContext.h"
#include "core/data/ActionMeanings.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/results/SettingsLoaders.h"
#include "reference/CodePickers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

std::optional<double> RevaluePrincipalRow(double amount, const QDate& start, int method, const QString& table,
                                          const QString& months, double rate, bool judgment,
                                          const QDate& tarPskDin, const QDate& to) {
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
      ActiveOrOwnRun()->ByMethodTotals(terms, amount, start, to.isValid() ? to : ctx().login.WorkDate);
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

namespace {

// The principal columns of `table` under the debt's names, from the table (no condition).
QString principalColumns(const QString& table) {
  if (table == u"CHECKS"_s)
    return u"SELECT NUMINTIK, SCHOM, '01' AS KIND, TARSHTAR AS TAR, 0 AS METHOD, NULL AS TBL, NULL AS MONTHS,"
           " NULL AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL, TIKNUM AS FILE_NUM FROM CHECKS"_s;
  if (table == u"KRANOT"_s)
    return u"SELECT NUMINTIK, SCHOM, SOGKRN AS KIND, TARKEREN AS TAR, SHITATHISHOV AS METHOD, TAVLARIB AS TBL,"
           " JoinMonths AS MONTHS, AhozRibit AS RATE, AD_TAR, TAVLAMAT AS CUR_TBL, TIKNUM AS FILE_NUM FROM KRANOT"_s;
  // A fixed-sum principal keeps its bank table in TAVLAMAT and has no currency table.
  if (table == u"KRANOT_KATZOV"_s)
    return u"SELECT NUMINTIK, SCHOM, SOGKRN AS KIND, KERENDATE AS TAR, SHITAHISH AS METHOD, TAVLAMAT AS TBL,"
           " JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, AD_TAR, NULL AS CUR_TBL, TIKNUM AS FILE_NUM"
           " FROM KRANOT_KATZOV"_s;
  if (table == u"MESHKNT"_s)
    return u"SELECT '01' AS NUMINTIK, SHTAR_HOV AS SCHOM, '01' AS KIND, SHTAR_DT AS TAR, SHITATHISHOV AS METHOD,"
           " TAVLARIB AS TBL, JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL,"
           " TIKNUM AS FILE_NUM FROM MESHKNT"_s;
  // The general and bank tables are read for what the debt needs only: a table an office built
  // by other means may lack the further columns.
  return u"SELECT NUMINTIK, SCHOM, SOGHOV AS KIND, TARKEREN AS TAR, SHITATHISHOV AS METHOD, TAVLARIB AS TBL,"
         " JOINMONTHS AS MONTHS, AHOZRIBIT AS RATE, NULL AS AD_TAR, NULL AS CUR_TBL, TIKNUM AS FILE_NUM FROM %1"_s.arg(
             table);
}

}  // namespace

QString PrincipalRowsSql(const QString& table) {
  // A mortgage file's principal is its first deed; rows of one number in the order stored.
  if (table == u"MESHKNT"_s) return principalColumns(table) + u" WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s;
  return principalColumns(table) + u" WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid ASC"_s;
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

namespace {

// The principal of a file of `sogTik` from its rows as PrincipalRowsSql reads them.
PrincipalDebt principalDebtOf(const QList<QVariantList>& rows, const QString& tikNum, const QString& sogTik,
                              bool revalue, const QDate& judgmentDate) {
  PrincipalDebt debt;
  debt.table = DebtTableOf(sogTik);
  debt.judgmentDate = judgmentDate;
  debt.revalued = revalue;
  const bool ordinary = debt.table == u"KRANOT"_s;
  const bool cheques = debt.table == u"CHECKS"_s;
  const bool bank = debt.table == u"KRANOT_TVEA"_s;
  enum { numInTik, schom, kind, tar, method, tbl, months, rate };
  for (const QVariantList& r : rows) {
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
    row.bankTable = r.at(tbl).toString();
    row.months = r.at(months).toString();
    row.rate = r.at(rate).toDouble();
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

}  // namespace

PrincipalDebt ReadPrincipalDebt(const QString& path, const QString& tikNum, const QString& sogTik,
                                bool revalue, const QDate& judgmentDate) {
  const QString table = DebtTableOf(sogTik);
  const QList<QVariantList> rows =
      TableExists(path, table) ? OpenQuery(path, PrincipalRowsSql(table), {tikNum}).rows() : QList<QVariantList>();
  return principalDebtOf(rows, tikNum, sogTik, revalue, judgmentDate);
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

namespace {

const QString kDebtActionSelect =
    u"SELECT PEOLOT.NUMINTIK AS NUMINTIK, PEOLOT.Scom AS Scom, PEOLOT.TARPEOLA AS TARPEOLA,"
    " SOGPEOLA.Hatakh AS HATAKH, PEOLOT.TIKNUM AS FILE_NUM, SOGPEOLA.SOG_TIK AS LIST_TYPE"_s;
const QString kDebtActionColumns =
    kDebtActionSelect + u" FROM PEOLOT INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"_s;

}  // namespace

Recordset DebtActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  return OpenQuery(path,
                   kDebtActionColumns +
                       u" WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ?"
                       " ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC, PEOLOT.rowid, SOGPEOLA.rowid"_s,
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

double DebtRowValueAt(const PrincipalDebt& debt, const DebtRow& row, const QDate& date) {
  if (!row.date.isValid() || row.faceValue || debt.table == u"KRANOT_TVEA"_s) return row.nominal;
  if (debt.table == u"CHECKS"_s)
    return ActiveOrOwnRun()->CourtInterestTotals(row.nominal, row.date, date).value;
  return RevaluePrincipalRow(row.nominal, row.date, row.method, row.bankTable, row.months, row.rate,
                             debt.table == u"KRANOT"_s, debt.judgmentDate, date)
      .value_or(row.nominal);
}

namespace {

// A debt a payment may pay: a principal row or an action that charges the file.
struct OwedDebt {
  QDate date;             // null: owed from the first
  double nominal = 0.0;
  double today = 0.0;     // at the working date, as the file's totals count it
  int rank = 0;           // the order payments pay: 0 expenses, 1 attorney fees, 2 principal
  const DebtRow* row = nullptr;  // a principal row, else an action revalued by court interest
  double unpaid = 1.0;    // the share of it not yet paid
  // What the payments paid of it, at its value today. Kept as amounts, each part grown by the
  // debt's own growth from the payment's date, so that without rates the payments count their
  // own sums to the last digit (a share times the sum would leave 1500.0000000000002).
  double paidToday = 0.0;
};

// A payment, or a credit set against a charge, at the date it is set.
struct Settling {
  QDate date;
  double amount = 0.0;
};

// Whether a debt is owed at a date (a debt dated later is not yet).
bool owedAt(const OwedDebt& d, const QDate& date) { return !d.date.isValid() || d.date <= date; }

// Half an agora, with room for the reckoning's own rounding: 5,006.88 less 5,006.875 is a little
// over 0.005 in binary.
constexpr double kHalfAgora = 0.005 + 1e-6;

}  // namespace

SettledPayments SettlePayments(const PrincipalDebt& principal, const Recordset& actions, const QDate& to) {
  SettledPayments out;
  out.parts = QList<double>(actions.recordCount(), 0.0);
  const QDate workDate = to.isValid() ? to : ctx().login.WorkDate;
  // An action revalued by court interest from its date to the working date.
  const auto grownToday = [&](double amount, const QDate& from) {
    return ActiveOrOwnRun()->CourtInterestTotals(amount, from, workDate).value;
  };
  const int number = actions.fieldIndex(u"NUMINTIK"_s), scom = actions.fieldIndex(u"Scom"_s),
            when = actions.fieldIndex(u"TARPEOLA"_s), hatakh = actions.fieldIndex(u"HATAKH"_s);
  if (number < 0 || scom < 0 || when < 0 || hatakh < 0) return out;
  // A date after the working date counts at the working date, as its revaluation counts it.
  const auto setAt = [&](const QDate& d) { return !d.isValid() || d > workDate ? workDate : d; };

  QList<OwedDebt> owed;
  const bool ordinary = principal.table == u"KRANOT"_s;
  for (const DebtRow& row : principal.rows) {
    OwedDebt d;
    d.date = row.date.isValid() ? setAt(row.date) : QDate();
    d.nominal = row.nominal;
    d.today = principal.revalued ? row.today : row.nominal;
    d.rank = ordinary && row.kind == u"02"_s ? 0 : ordinary && row.kind == u"03"_s ? 1 : 2;
    d.row = &row;
    owed.append(d);
  }
  double paidToday = 0.0;
  QList<std::pair<Settling, qsizetype>> payments;  // with their row in the list, for their parts
  // A charge corrected down lowers, from its date, the charges of its own kind then owed
  // (expenses, or attorney fees), as a payment would pay them; the file's totals count it already
  // (its class grown by court interest), so what it so lowers is no payment's: without it a later
  // payment of the whole debt paid the charge before its correction and left the correction's
  // growth over as a credit.
  QList<std::pair<Settling, int>> corrections;  // with the rank of the charges it corrects
  for (qsizetype at = 0; at < actions.rows().size(); ++at) {
    const QVariantList& r = actions.rows().at(at);
    if (!SqlNotZero(r.at(scom))) continue;
    const QVariant& mark = r.at(hatakh);
    if (mark.typeId() != QMetaType::QString) continue;
    const QStringView c = textOf(mark);
    const double amount = r.at(scom).toDouble();
    const QDate date = dateFromStorage(r.at(when));
    if (c == u"ts"_s) {
      if (amount < 0.0) {
        // A reversal owes again what it takes back, from its date, by court interest: a debt
        // that later payments (and a credit left before it) pay as they pay any other, so that
        // paying it off leaves nothing growing after it.
        out.parts[at] = date.isValid() ? grownToday(amount, date) : amount;
        paidToday += out.parts[at];
        OwedDebt d;
        d.date = date.isValid() ? setAt(date) : QDate();
        d.nominal = -amount;
        d.today = -out.parts[at];
        d.rank = 2;
        owed.append(d);
      } else {
        payments.append({{setAt(date), amount}, at});
      }
      continue;
    }
    const int rank = c == u"ag"_s || c == u"hz"_s ? 0 : c == u"s1"_s || c == u"s2"_s ? 1 : -1;
    if (rank < 0) continue;
    if (amount < 0.0) {  // a correction that takes back part of a charge (below)
      corrections.append({{setAt(date), -amount}, rank});
      continue;
    }
    OwedDebt d;
    d.date = date.isValid() ? setAt(date) : QDate();
    d.nominal = amount;
    d.today = date.isValid() ? grownToday(amount, date) : amount;
    d.rank = rank;
    owed.append(d);
  }
  if (payments.isEmpty()) {
    out.today = paidToday;
    return out;
  }
  // Payments by date, in the order the list holds those of one date; debts oldest first, those
  // without a date (held at their sums) last: the dated debts grow, and are paid before them.
  std::stable_sort(payments.begin(), payments.end(),
                   [](const auto& a, const auto& b) { return a.first.date < b.first.date; });
  std::stable_sort(owed.begin(), owed.end(), [](const OwedDebt& a, const OwedDebt& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
    return a.date < b.date;
  });

  // The values at a payment's date are steps of this reckoning, not figures of the file: their
  // warnings (the same spans as the working date's, cut shorter) are not told again.
  RevaluationRun steps;
  const auto valueAt = [&](const OwedDebt& d, const QDate& date) {
    if (!d.date.isValid() || date == d.date) return d.nominal;
    if (date >= workDate) return d.today;
    return d.row ? DebtRowValueAt(principal, *d.row, date)
                 : steps.CourtInterestTotals(d.nominal, d.date, date).value;
  };
  // The credit as the payments that left it over hold it, the oldest first: a charge it meets
  // is paid by them in that order.
  struct Piece {
    qsizetype row;
    double amount;
  };
  QList<Piece> pieces;
  // Gives what a payment (its row), or the credit (-1), paid of a debt (`paid` at the payment's
  // date, `today` at the debt's value today) to the payments that paid it; what a correction
  // (-2) lowered is kept apart.
  double corrected = 0.0;
  const auto giveTo = [&](qsizetype payer, double paid, double today) {
    if (payer == -2) {
      corrected += today;
      return;
    }
    if (payer >= 0) {
      out.parts[payer] += today;
      return;
    }
    while (!pieces.isEmpty()) {
      Piece& p = pieces.first();
      if (p.amount >= paid || pieces.size() == 1) {
        out.parts[p.row] += today;
        p.amount -= paid;
        if (p.amount <= 0.0) pieces.removeFirst();
        return;
      }
      const double share = today * (p.amount / paid);
      out.parts[p.row] += share;
      today -= share;
      paid -= p.amount;
      pieces.removeFirst();
    }
  };
  // Sets an amount against the debts owed at a date; gives back what it leaves over.
  const auto settle = [&](double amount, const QDate& date, qsizetype payer, int onlyRank = -1) {
    for (OwedDebt& d : owed) {
      if (amount <= 0.0) break;
      if (d.unpaid <= 0.0 || !owedAt(d, date) || (onlyRank >= 0 && d.rank != onlyRank)) continue;
      const double value = valueAt(d, date);
      const double open = d.unpaid * value;
      if (open <= 0.0) continue;
      // Paid in full, to the agora: the card shows a debt rounded to the agora, so paying what
      // it shows may fall short of the debt or go over it by up to half an agora, and either way
      // pays it and leaves nothing (over it, no credit of a fraction of an agora printed -0.01).
      if (amount + kHalfAgora > open) {
        giveTo(payer, std::min(amount, open), d.today - d.paidToday);
        amount = amount - open <= kHalfAgora ? 0.0 : amount - open;
        d.unpaid = 0.0;
        d.paidToday = d.today;
      } else {
        const double part = amount * (d.today / value);
        giveTo(payer, amount, part);
        d.unpaid -= amount / value;
        d.paidToday += part;
        amount = 0.0;
      }
    }
    return amount;
  };

  double credit = 0.0;
  // A credit meets each charge at the charge's own date.
  QList<QDate> chargeDates;
  for (const OwedDebt& d : owed)
    if (d.date.isValid()) chargeDates.append(d.date);
  std::sort(chargeDates.begin(), chargeDates.end());
  qsizetype nextCharge = 0;
  const auto creditUpTo = [&](const QDate& date, bool inclusive) {
    for (; nextCharge < chargeDates.size() &&
           (chargeDates[nextCharge] < date || (inclusive && chargeDates[nextCharge] == date));
         ++nextCharge)
      if (credit > 0.0) credit = settle(credit, chargeDates[nextCharge], -1);
  };
  std::stable_sort(corrections.begin(), corrections.end(),
                   [](const auto& a, const auto& b) { return a.first.date < b.first.date; });
  qsizetype nextCorrection = 0;
  const auto correctUpTo = [&](const QDate& date) {
    for (; nextCorrection < corrections.size() && corrections[nextCorrection].first.date <= date; ++nextCorrection) {
      const auto& [c, rank] = corrections[nextCorrection];
      settle(c.amount, c.date, -2, rank);
    }
  };
  for (const auto& [p, row] : payments) {
    correctUpTo(p.date);
    creditUpTo(p.date, true);
    const double left = settle(p.amount, p.date, row);
    if (left > 0.0) pieces.append({row, left});
    if (left > 0.0) out.overpaid = true;
    credit += left;
  }
  creditUpTo(workDate, true);
  // What is left of the credit stands at its sum, with the payments that left it.
  if (credit > 0.0)
    for (const Piece& p : pieces) out.parts[p.row] += p.amount;

  // What the payments paid of each debt, at that debt's value today, and the credit at its sum.
  for (const OwedDebt& d : owed) paidToday += d.paidToday;
  out.today = paidToday - corrected + credit;
  return out;
}

double SettledPaymentsToday(const PrincipalDebt& principal, const Recordset& actions) {
  return SettlePayments(principal, actions).today;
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

namespace {

// A file's debt from its principal and its actions as DebtActions reads them.
FileDebt fileDebtOf(PrincipalDebt principal, const Recordset& actions, bool revalue) {
  FileDebt debt;
  debt.principal = std::move(principal);
  static const QStringList classes{u"ts"_s,  u"hz"_s,  u"ag"_s,  u"s1"_s, u"s2"_s,
                                   u"tas"_s, u"tah"_s, u"tap"_s, u"tl"_s, u"tal"_s};
  const QList<CardTotal> t = ClassTotalsOf(actions, classes, revalue);
  debt.Tshlom = t.at(0);
  if (revalue) {
    const SettledPayments settled = SettlePayments(debt.principal, actions);
    debt.Tshlom.Today = settled.today;
    debt.Tshlom.close();
    const int number = actions.fieldIndex(u"NUMINTIK"_s);
    for (qsizetype at = 0; at < settled.parts.size(); ++at)
      if (settled.parts[at] != 0.0) debt.PaymentsToday[actions.rows().at(at).at(number).toString()] += settled.parts[at];
  }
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

}  // namespace

FileDebt ReadFileDebt(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue,
                      const QDate& judgmentDate) {
  return fileDebtOf(ReadPrincipalDebt(path, tikNum, sogTik, revalue, judgmentDate),
                    DebtActions(path, tikNum, sogTik), revalue);
}

FileDebtRange::FileDebtRange(const QString& path, const QString& first, const QString& last) {
  const Database db = Database::open(path);
  const QVariantList range{first, last};
  // Each file's rows of one table, in the order the table's reading of one file gives them; the
  // names of their columns.
  const auto byFile = [&](const QString& sql, QHash<QString, QList<QVariantList>>& into) {
    Recordset rs = db.query(sql, range);
    const QStringList names = rs.fieldNames();
    const int file = rs.fieldIndex(u"FILE_NUM"_s);
    for (QVariantList& r : std::move(rs).rows()) {
      const QString tik = r.at(file).toString();
      into[tik].append(std::move(r));
    }
    return names;
  };
  if (TableExistsIn(db, u"PSKDIN"_s)) {
    const Recordset judged = db.query(
        u"SELECT TikNum, TARPSK FROM PSKDIN WHERE TikNum BETWEEN ? AND ? ORDER BY TikNum, rowid"_s, range);
    for (const QVariantList& r : judged.rows())
      if (const QString tik = r.at(0).toString(); !judgments_.contains(tik)) judgments_.insert(tik, dateFromStorage(r.at(1)));
  }
  for (const QString& table : {u"CHECKS"_s, u"KRANOT"_s, u"KRANOT_KATZOV"_s, u"MESHKNT"_s, u"KRANOT_KLALI"_s,
                               u"KRANOT_TVEA"_s}) {
    if (!TableExistsIn(db, table)) continue;
    QHash<QString, QList<QVariantList>>& rows = principal_[table];
    byFile(principalColumns(table) + u" WHERE TIKNUM BETWEEN ? AND ? ORDER BY TIKNUM, "_s +
               (table == u"MESHKNT"_s ? u"rowid"_s : u"NUMINTIK ASC, rowid ASC"_s),
           rows);
    // A mortgage file's principal is its first deed.
    if (table == u"MESHKNT"_s)
      for (QList<QVariantList>& deeds : rows) deeds.resize(1);
  }
  // A code stands in the list of every type that has it: each action is read under the lists of
  // its file's types alone (debtOf keeps the one of the type asked), not once for every list.
  // The actions are read by their file number's index over the whole range (the joins in this
  // order), each then matched with its file's lists and its code's row: a seek of the actions'
  // index for every code of every file would grow with the office.
  actionNames_ = byFile(
      u"WITH LISTS AS (SELECT DISTINCT TikNum AS TIK, %1 AS LIST FROM TIKIM"
      " WHERE TikNum BETWEEN ?1 AND ?2) "_s.arg(ActionListTypeSql(u"Sog_Tik"_s)) +
          kDebtActionSelect +
          u" FROM PEOLOT CROSS JOIN LISTS CROSS JOIN SOGPEOLA WHERE PEOLOT.TIKNUM BETWEEN ?1 AND ?2"
          " AND LISTS.TIK = PEOLOT.TIKNUM AND SOGPEOLA.CODE = PEOLOT.CODEPEOLA"
          " AND SOGPEOLA.SOG_TIK = LISTS.LIST ORDER BY PEOLOT.TIKNUM,"
          " PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC, PEOLOT.rowid, SOGPEOLA.rowid"_s,
      actions_);
}

QDate FileDebtRange::judgmentDate(const QString& tikNum) const { return judgments_.value(tikNum); }

FileDebt FileDebtRange::debtOf(const QString& tikNum, const QString& sogTik, bool revalue) const {
  const QString table = DebtTableOf(sogTik);
  const auto tableRows = principal_.constFind(table);
  const QList<QVariantList> rows =
      tableRows == principal_.cend() ? QList<QVariantList>() : tableRows->value(tikNum);
  // The actions under codes of the type's own list, as DebtActions keeps them.
  const QString list = ActionListType(sogTik);
  const int listColumn = int(actionNames_.indexOf(u"LIST_TYPE"_s));
  QList<QVariantList> actions;
  for (const QVariantList& r : actions_.value(tikNum))
    if (!r.at(listColumn).isNull() && r.at(listColumn).toString() == list) actions.append(r);
  return fileDebtOf(principalDebtOf(rows, tikNum, sogTik, revalue, judgmentDate(tikNum)),
                    Recordset(actionNames_, std::move(actions)), revalue);
}

}  // namespace gvia
