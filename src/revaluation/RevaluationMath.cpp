/*
 * Computes index linkage, interest and late-wage supplements from plain values, and cuts a date
 * span into lines at rate periods; no call leaves anything behind for the next. Both walks give
 * ForEachPeriodLine a lambda that collects lines, and that template asks PeriodLineEnd where a
 * period's days stop. The percents put on lines are annual, so they must be divided by 100 before
 * they serve as the rate of an interest function. The month-based interest functions count through
 * CalendarMonths, so the lines of a cut span add up to the months of the whole.
 */
#include "revaluation/RevaluationMath.h"

#include <cmath>

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Negative when `to` comes before `from`; QDate gives 0 when either date is null.
qint64 days(const QDate& from, const QDate& to) { return from.daysTo(to); }

// Whole units of a span, truncated toward zero, plus one for a started unit.
qint64 startedUnits(qint64 span, qint64 unit) { return span / unit + (span % unit != 0 ? 1 : 0); }

[[noreturn]] void arithmeticError(const QString& what) { throw GviaError(err::General, what); }

const QString kMonthsError = u"מספר החודשים לצירוף הריבית חייב להיות 1 לפחות"_s;

}  // namespace

MadadMonth MadadMonthOf(const QDate& date) {
  // 14/01/2024 gives 11/2023 and 15/01/2024 gives 12/2023. addMonths may shorten the day in a
  // short month, which does no harm because just the year and month are read.
  const QDate month = date.addMonths(date.day() < 15 ? -2 : -1);
  return {QString::number(month.year()).rightJustified(4, u'0'),
          QString::number(month.month()).rightJustified(2, u'0')};
}

LinkResult LinkByIndex(double sum, double fromIndex, double toIndex, bool doHatsmada) {
  LinkResult r{sum, fromIndex == 0.0 || toIndex == 0.0};
  // The zero test also guards this division. 1000 linked from index 100 to 110 becomes 1100.
  if (!r.zeroIndex && doHatsmada) r.value = sum * toIndex / fromIndex;
  return r;
}

double CalcRibitPeriod(double sum, const QDate& from, const QDate& to, double rate, const QString& mark,
                       bool doRibit) {
  if (!doRibit) return sum;
  return sum * CourtInterestFactor(from, to, rate, mark);
}

double CourtInterestFactor(const QDate& from, const QDate& to, double rate, const QString& mark) {
  return CourtInterestFactor(days(from, to), rate, mark == u"k"_s);
}

double CourtInterestFactor(qint64 days, double rate, bool simple) {
  // The divisor is 366 in leap and ordinary years alike. 183 days give t = 0.5, so at 0.06 the
  // factor is 1.03 simple and about 1.0296 compound.
  const double t = double(days) / 366.0;
  return simple ? 1.0 + rate * t : std::pow(1.0 + rate, t);
}

double CalcRibitBankPeriod(double sum, const QDate& spanStart, const QDate& from, const QDate& to, double rate,
                           int months) {
  if (months == 0) arithmeticError(kMonthsError);
  // The line's share of the span's calendar months: those from the span's start to the line's
  // end less those to its beginning, so that the lines of a span together count its months once.
  const double periods = (CalendarMonths(spanStart, to) - CalendarMonths(spanStart, from)) / months;
  return sum * std::pow(CompoundBase(rate, months), periods);
}

double HalanaByWeeks(double sum, const QDate& start, const QDate& end) {
  const qint64 weeks = startedUnits(days(start, end), 7);
  if (weeks <= 0) return 0.0;
  if (weeks == 1) return sum * 1.05;
  // 15 days are 3 started weeks: 1.05 + 0.10 x 2 = 1.25 times the sum.
  return sum * (1.05 + 0.10 * double(weeks - 1));
}

double HalanaByMonths(double linkedSum, const QDate& start, const QDate& end) {
  // 31 days are 2 started units, a factor of 1.40. A span of no days returns the linked sum
  // itself, where HalanaByWeeks returns 0.
  return linkedSum * (1.0 + 0.20 * double(startedUnits(days(start, end), 30)));
}

double CalendarMonths(const QDate& start, const QDate& end) {
  if (end < start) return -CalendarMonths(end, start);
  // Whole calendar months from the start date, then the days left over.
  int whole = (end.year() - start.year()) * 12 + end.month() - start.month();
  // 15/01/2023-10/03/2023 differs by 2 in month numbers, but 15/03 is past the end, so 1 whole
  // month stays and 23 days from 15/02 are left: 1 + 23/30.
  if (start.addMonths(whole) > end) --whole;
  const qint64 rest = days(start.addMonths(whole), end);
  return double(whole) + double(rest) / 30.0;
}

double CompoundPeriods(const QDate& start, const QDate& end, int months) {
  // Tested by hand because the division below is in floating point, where a zero divisor gives
  // infinity or NaN instead of an error.
  if (months == 0) arithmeticError(kMonthsError);
  return CalendarMonths(start, end) / months;
}

double CompoundBase(double rate, int months) { return rate / 12.0 * months + 1.0; }

QDate PeriodLineEnd(const QList<RatePeriod>& periods, qsizetype i) {
  const RatePeriod& p = periods[i];
  if (!IsWalkedPeriod(p)) return {};
  QDate ends = p.to.isValid() ? p.to.addDays(1) : QDate();
  // Looks no further than the next walked period, so the list must be sorted by beginning;
  // otherwise a later entry that starts earlier would be missed.
  for (qsizetype j = i + 1; j < periods.size(); ++j) {
    const RatePeriod& next = periods[j];
    if (!IsWalkedPeriod(next)) continue;
    if (!ends.isValid() || next.from < ends) ends = next.from;
    break;
  }
  return ends;
}

bool IsJudgmentDate(const QDate& date) { return date.isValid() && date != QDate(1899, 12, 30); }

QList<PeriodLine> WalkCourtPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                                   bool judgment, const QDate& judgmentDate) {
  QList<PeriodLine> lines;
  lines.reserve(periods.size() + 1);  // a line a period, one more for a split
  // With one period covering the year, a span 01/03-01/09 and a judgment on 01/06 give two lines:
  // 01/03-01/06 at the linked percent and 01/06-01/09 at the arrears percent.
  ForEachPeriodLine(periods, start, end, CourtWalkSplit(judgment, judgmentDate),
                    [&](qsizetype period, const QDate& from, const QDate& to, bool beforeJudgment) {
                      const RatePeriod& p = periods[period];
                      lines.append({from, to, beforeJudgment ? p.linkedPercent : p.arrearsPercent, p.mark});
                    });
  return lines;
}

QList<PeriodLine> WalkBankPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end) {
  QList<PeriodLine> lines;
  lines.reserve(periods.size());
  // The null split makes the last lambda argument false on each line, so it is left unnamed.
  ForEachPeriodLine(periods, start, end, QDate(),
                    [&](qsizetype period, const QDate& from, const QDate& to, bool) {
                      lines.append({from, to, periods[period].arrearsPercent, {}});
                    });
  return lines;
}

}  // namespace gvia
