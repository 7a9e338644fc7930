#include "comm/card/TikCardAccount.h"

#include <algorithm>

#include "core/data/RecordHelpers.h"
#include "core/report/Report.h"
#include "core/results/Rounding.h"
#include "revaluation/ExecutionBalance.h"
#include "revaluation/Operations.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kHiov = u"חיוב"_s;
const QString kZecoi = u"זיכוי"_s;

void add(std::optional<double>& group, const AccountLine& line) {
  if (!line.schum) return;
  group = group.value_or(0.0) + *line.schum;
}

bool listed(const AccountLine& line) { return !line.sugTnua.trimmed().isEmpty(); }

bool lineOrder(const AccountLine& a, const AccountLine& b) {
  if (a.erechDt != b.erechDt) return a.erechDt < b.erechDt;
  return a.timex < b.timex;
}

// The same cents: two balances that differ by less are the same balance.
bool sameCents(double a, double b) { return RoundCents(a) == RoundCents(b); }

}  // namespace

Revalue courtInterestRevalue() {
  return [](double sum, const QDate& from, const QDate& to) {
    return SherokhPsikatRibit(sum, from, to, false, false, QDate());
  };
}

bool inRange(const AccountLine& line, const QDate& from, const QDate& to, const QDate& workDate) {
  if (!line.erechDt.isValid()) return IsWholeDateRange(from, to, workDate);
  return line.erechDt >= from && line.erechDt <= to;
}

AccountFigures ComputeAccountFigures(const QList<AccountLine>& lines, const QDate& from, const QDate& to,
                                     std::optional<double> schumHov, const QDate& idkunDt, const QDate& workDate,
                                     const Revalue& revalue) {
  AccountFigures f;
  const AccountLine* last = nullptr;
  const AccountLine* lastStated = nullptr;
  for (const AccountLine& line : lines) {
    if (!inRange(line, from, to, workDate)) continue;
    const bool credit = line.sugTnua == kZecoi;
    if (line.schum) {
      if (credit) f.totalZecoi += *line.schum;
      if (line.sugTnua == kHiov) f.totalHiov += *line.schum;
    }
    const QString& k = line.kodTnua;
    // A 0010 line is a fee when its reference says so and an expense otherwise, a line without
    // a reference among them: every such line stands in one of the two groups, as the transfer
    // into the internal register counts it.
    const bool fee = line.asmachta.startsWith(u"שכ"_s);
    if (k == u"0000"_s) add(f.groups.kranot, line);
    if ((k == u"0010"_s && fee) || k == u"0017"_s || k == u"0021"_s) add(f.groups.schar, line);
    if ((k == u"0010"_s && !fee) || k == u"0011"_s || k == u"0012"_s || k == u"0018"_s ||
        k == u"0022"_s)
      add(f.groups.hosaot, line);
    if (k == u"0006"_s || k == u"0007"_s || k == u"0008"_s || k == u"0009"_s || k == u"0161"_s)
      add(f.groups.hefresh, line);
    if (credit && !k.isEmpty() && k != u"0015"_s && k != u"0016"_s) add(f.groups.takbul, line);
    if (credit && k == u"0015"_s) add(f.groups.haktanot, line);
    if (credit && k == u"0016"_s) add(f.groups.aher, line);
    // Every line with a kind is listed, whatever its code; the last one listed is the latest of
    // those with a date (a balance is taken at its line's date).
    if (listed(line) && line.erechDt.isValid() && (!last || !lineOrder(line, *last))) last = &line;
    if (listed(line) && line.itraHov && line.erechDt.isValid() && (!lastStated || !lineOrder(line, *lastStated)))
      lastStated = &line;
  }
  f.yetraHiovZecoi = f.totalHiov - f.totalZecoi;

  // The balances to today by the rule every report of the file takes (ExecutionBalanceAsOf):
  // the account's latest stated balance (a last line that states none leaves the one before
  // it), and the file record's; an overpayment stands as it is.
  std::optional<DatedBalance> stated;
  if (lastStated) stated = DatedBalance{lastStated->erechDt, *lastStated->itraHov};
  if (last) {
    f.hasLastLine = true;
    f.lastDate = last->erechDt;
    f.lastItraHov = last->itraHov;
    if (const auto one = ExecutionBalanceAsOf(stated, std::nullopt, {}, workDate, revalue)) f.balance1 = one->toDate;
    // Nothing owed grows no interest: an overpayment, or an account that is square, stands as
    // it is, as balances (1) and (3) do.
    f.balance2 = f.yetraHiovZecoi > 0 ? revalue(f.yetraHiovZecoi, f.lastDate, workDate) : f.yetraHiovZecoi;
  }
  if (schumHov && idkunDt.isValid())
    if (const auto three = ExecutionBalanceAsOf(std::nullopt, schumHov, idkunDt, workDate, revalue))
      f.balance3 = three->toDate;

  // One current debt: the balance of the later date stands for both; on equal dates the file
  // record's.
  if (stated && f.balance3) {
    const auto both = ExecutionBalanceAsOf(stated, schumHov, idkunDt, workDate, revalue);
    if (both && (!sameCents(both->toDate, *f.balance1) || !sameCents(both->toDate, *f.balance3)))
      f.balance1 = f.balance3 = both->toDate;
  }
  return f;
}

std::optional<DatedBalance> LastStatedBalance(const QList<AccountLine>& lines, const QDate& date) {
  const AccountLine* last = nullptr;
  for (const AccountLine& line : lines)
    if (line.itraHov && line.erechDt.isValid() && line.erechDt <= date && (!last || !lineOrder(line, *last)))
      last = &line;
  if (!last) return std::nullopt;
  return DatedBalance{last->erechDt, *last->itraHov};
}

SumsToLine ComputeSumsToLine(const QList<AccountLine>& listed, int chosen, const QDate& workDate,
                             const Revalue& revalue) {
  SumsToLine s;
  if (chosen < 0 || chosen >= listed.size()) return s;
  const AccountLine& line = listed.at(chosen);
  s.date = line.erechDt;
  s.itraHov = line.itraHov;
  if (s.date.isValid() && s.itraHov && *s.itraHov > 0) s.itraRevalued = revalue(*s.itraHov, s.date, workDate);
  for (int i = 0; i <= chosen; ++i) {
    const AccountLine& l = listed.at(i);
    if (!l.schum) continue;
    if (l.sugTnua == kHiov) s.hiov += *l.schum;
    if (l.sugTnua == kZecoi) s.zecoi += *l.schum;
  }
  s.yetra = s.hiov - s.zecoi;
  if (s.date.isValid()) s.yetraRevalued = s.yetra > 0 ? revalue(s.yetra, s.date, workDate) : s.yetra;
  return s;
}

ReportFigures ComputeReportFigures(const QList<AccountLine>& lines, const QDate& from, const QDate& to,
                                   const QString& extraCode, std::optional<double> schumHov, const QDate& idkunDt,
                                   const QDate& workDate, const Revalue& revalue) {
  static const QStringList kGrouped{u"0000"_s, u"0010"_s, u"0011"_s, u"0017"_s,
                                    u"0018"_s, u"0021"_s, u"0022"_s};
  ReportFigures f;
  const AccountLine* lastCredit = nullptr;
  for (const AccountLine& line : lines) {
    if (!inRange(line, from, to, workDate)) continue;
    const QString& k = line.kodTnua;
    const bool coded = !k.isEmpty();
    const bool debit = line.sugTnua == kHiov;
    const bool credit = line.sugTnua == kZecoi;
    const bool fee = line.asmachta.startsWith(u"שכ"_s);  // as the card's groups: no reference, an expense
    if (k == u"0000"_s) add(f.kranot, line);
    if ((k == u"0010"_s && fee) || k == u"0017"_s || k == u"0021"_s) add(f.schar, line);
    if ((k == u"0010"_s && !fee) || k == u"0011"_s || k == u"0018"_s || k == u"0022"_s)
      add(f.hosaot, line);
    if (debit && coded && !kGrouped.contains(k)) add(f.aher, line);
    if (debit) add(f.hiov, line);
    if (credit) add(f.zecoi, line);
    if (credit && coded && k != u"0015"_s && k != u"0016"_s) add(f.takbul, line);
    if (credit && k == u"0015"_s) add(f.haktanot, line);
    if (!extraCode.isEmpty() && k == extraCode) add(f.motaam, line);
    if (credit && coded && k != u"0016"_s && (!lastCredit || !lineOrder(line, *lastCredit))) lastCredit = &line;
  }
  auto cents = [](std::optional<double>& v) {
    if (v) v = RoundCents(*v, RoundMode::HalfAwayFromZero);
  };
  for (std::optional<double>* v : {&f.kranot, &f.schar, &f.hosaot, &f.aher, &f.zecoi, &f.takbul, &f.haktanot,
                                   &f.motaam})
    cents(*v);
  if (lastCredit) {
    f.lastZecoi = lastCredit->schum;
    cents(f.lastZecoi);
    f.lastZecoiDt = lastCredit->erechDt;
  }
  f.yetra = f.hiov.value_or(0.0) - f.zecoi.value_or(0.0);
  // The balance to today is the file's, whatever range the sums are taken over (a range that
  // ends earlier would show a debt the file has paid since), as the card takes it.
  if (const auto b = ExecutionBalanceAsOf(LastStatedBalance(lines, workDate), schumHov, idkunDt, workDate, revalue))
    f.yetraMeshorakh = b->toDate;
  cents(f.yetraMeshorakh);
  return f;
}

QString moneyText(double value) { return report::formatValue(value, u"#,##0.00"_s); }
QString plainMoneyText(double value) { return report::formatValue(value, u"0.00"_s); }
QString shekelText(double value) { return moneyText(value) + u" ₪"_s; }

}  // namespace gvia
