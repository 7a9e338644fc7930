#include "filecard/FileAccount.h"

#include <algorithm>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "filecard/CardLists.h"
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
  const std::optional<Revaluation> r = ActiveOrOwnRun()->ByMethod(terms, amount, start, ctx().login.WorkDate);
  if (!r) return std::nullopt;
  return r->value;
}

namespace {

// An amount revalued by court interest from its date to the working date, in the active run.
double courtToday(double amount, const QDate& date) {
  return ActiveOrOwnRun()->CourtInterest(amount, date, ctx().login.WorkDate).value;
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
    Recordset rs =
        OpenQuery(path, u"SELECT * FROM KRANOT WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
    for (; !rs.eof(); rs.moveNext()) {
      if (rs.isNull(u"SCHOM"_s)) continue;
      double amount = rs.toDouble(u"SCHOM"_s);
      if (rs.text(u"SOGKRN"_s) == u"03"_s) amount *= vatFactor();
      double today = 0.0;
      if (revalue) {
        today = amount;
        const QDate start = rs.date(u"TARKEREN"_s);
        if (start.isValid()) {
          const int method = rs.isNull(u"SHITATHISHOV"_s) ? 0 : rs.toInt(u"SHITATHISHOV"_s);
          today = RevaluePrincipalRow(amount, start, method, rs.text(u"TAVLARIB"_s), rs.text(u"JoinMonths"_s),
                                      rs.toDouble(u"AhozRibit"_s), true, judgmentDate)
                      .value_or(amount);
        }
      }
      total.add(amount, today);
      const QString kind = rs.text(u"SOGKRN"_s);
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
            : OpenQuery(path,
                        u"SELECT KRANOT_KLALI.* FROM KRANOT_KLALI LEFT JOIN SOGKEREN_KLALI"
                        " ON KRANOT_KLALI.SOGHOV = SOGKEREN_KLALI.CODE"
                        " WHERE KRANOT_KLALI.TIKNUM = ? AND SOGKEREN_KLALI.SOG_TIK = ?"
                        " ORDER BY KRANOT_KLALI.NUMINTIK ASC"_s,
                        {tikNum, sogTik});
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
  CardTotal total;
  Recordset rs = OpenQuery(path,
                           u"SELECT PEOLOT.Scom AS Scom, PEOLOT.TARPEOLA AS TARPEOLA FROM PEOLOT"
                           " INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
                           " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ? AND PEOLOT.Scom <> 0"
                           " AND SOGPEOLA.Hatakh = ? ORDER BY PEOLOT.NUMINTIK DESC"_s,
                           {tikNum, ActionCodeGroup(sogTik), hatakh});
  for (; !rs.eof(); rs.moveNext()) {
    const double amount = rs.toDouble(u"Scom"_s);
    double today = 0.0;
    const QDate date = rs.date(u"TARPEOLA"_s);
    if (revalue && date.isValid()) today = courtToday(amount, date);
    total.add(amount, today);
  }
  total.close();
  return total;
}

FileAccountFigures FileAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                               bool revalue, double kerenToday) {
  FileAccountFigures f;
  f.Keren.Nominal = AccountNominalPrincipal(path, tikNum, sogTik);
  f.Keren.Today = kerenToday;
  f.Keren.close();
  f.Tshlom = ClassTotal(path, tikNum, sogTik, u"ts"_s, revalue);
  f.Hozaot = ClassTotal(path, tikNum, sogTik, u"hz"_s, revalue);
  f.Agra = ClassTotal(path, tikNum, sogTik, u"ag"_s, revalue);
  f.Sct1 = ClassTotal(path, tikNum, sogTik, u"s1"_s, revalue);
  f.Sct2 = ClassTotal(path, tikNum, sogTik, u"s2"_s, revalue);
  f.YetraToday = f.Keren.Today + f.Agra.Today + f.Sct1.Today + f.Sct2.Today + f.Hozaot.Today - f.Tshlom.Today;
  f.YetraNominal = f.Keren.Nominal + f.Agra.Nominal + f.Sct1.Nominal + f.Sct2.Nominal + f.Hozaot.Nominal -
                   f.Tshlom.Nominal;
  return f;
}

Recordset LawyerClientActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  const ListQuery q = CardListQuery(CardList::LawyerClient, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

LawyerClientFigures LawyerClientAccount(const QString& path, const QString& tikNum, const QString& sogTik,
                                        bool revalue) {
  LawyerClientFigures f;
  f.HoavarSct = ClassTotal(path, tikNum, sogTik, u"tas"_s, revalue);
  f.HoavarHozaot = ClassTotal(path, tikNum, sogTik, u"tah"_s, revalue);
  f.HoavarPikadon = ClassTotal(path, tikNum, sogTik, u"tap"_s, revalue);
  f.Hitkabil = ClassTotal(path, tikNum, sogTik, u"tl"_s, revalue);
  f.Hohzar = ClassTotal(path, tikNum, sogTik, u"tal"_s, revalue);
  f.PikadonNominal = f.HoavarPikadon.Nominal + f.Hitkabil.Nominal;
  f.PikadonToday = f.HoavarPikadon.Today + f.Hitkabil.Today;
  return f;
}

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
