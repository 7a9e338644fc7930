#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace gvia {

// The arithmetic of the five revaluation methods, apart from the tables they read and write.
// Dates are whole days; a span's length is end - start in days. Rates passed as "rate" are
// fractions (0.055), rates kept on lines are annual percents (5.5).

// The month whose price index applies to a date: before the 15th the month two months
// earlier, from the 15th the month before. Year four digits, month two.
struct MadadMonth {
  QString year;
  QString month;
  QString text() const { return month + QLatin1Char('/') + year; }  // "01/2014"
};
MadadMonth MadadMonthOf(const QDate& date);

// A sum linked by two index values: sum x to / from when both are non-zero, else the sum
// (zeroIndex tells the caller to warn). With linkage off the sum, the warning all the same.
struct LinkResult {
  double value = 0.0;
  bool zeroIndex = false;
};
LinkResult LinkByIndex(double sum, double fromIndex, double toIndex, bool doHatsmada);

// Court interest over one line: days / 366 years at the annual rate, simple when the mark is
// exactly "k", compound otherwise; the sum unchanged when interest is off. The sum grows by
// CourtInterestFactor of the line.
double CalcRibitPeriod(double sum, const QDate& from, const QDate& to, double rate, const QString& mark,
                       bool doRibit);
double CourtInterestFactor(const QDate& from, const QDate& to, double rate, const QString& mark);
// The same by what it depends on: the line's days, its rate and whether its interest is simple
// (the mark "k").
double CourtInterestFactor(qint64 days, double rate, bool simple);

// Bank-table interest over one line: compounded every `months` months of 30 days. months 0,
// or a months x 30 beyond the 16-bit range, is an arithmetic error (GviaError).
double CalcRibitBankPeriod(double sum, const QDate& from, const QDate& to, double rate, int months);

// Delayed wages: the sum with 5 % for the first started week and 10 % more for each further
// one (0 when no week has started), and the linked sum with 20 % for each started 30 days.
double HalanaByWeeks(double sum, const QDate& start, const QDate& end);
double HalanaByMonths(double linkedSum, const QDate& start, const QDate& end);

// The number of compounding periods of the compound methods: method 3 counts whole 30-day
// units divided by months plus a day-of-month correction; method 4 the exact days / 30 /
// months. months 0 is an arithmetic error (GviaError).
double CompoundPeriodsUnlinked(const QDate& start, const QDate& end, int months);
double CompoundPeriodsLinked(const QDate& start, const QDate& end, int months);
// 1 + rate / 12 x months.
double CompoundBase(double rate, int months);

// A rate period of a table: the court-interest periods (linked and arrears percents, mark)
// or a bank table's periods (one percent, kept as the arrears percent).
struct RatePeriod {
  QDate from;
  QDate to;
  double linkedPercent = 0.0;   // RIBIT_TSMODA
  double arrearsPercent = 0.0;  // AHOZ_RIBIT_PIGOR, or the bank table's AHOZ_RIBIT
  QString mark;                 // Simon1
};

// One line of a calculation, before its sums are computed.
struct PeriodLine {
  QDate from;
  QDate to;
  double percent = 0.0;
  QString mark;
  bool operator==(const PeriodLine&) const = default;
};

// Whether a judgment date is one: a null date and the zero date 30/12/1899 of older data are not.
bool IsJudgmentDate(const QDate& date);

// The lines of a court-interest calculation: the span from start to end cut at the periods
// (taken in their order, sorted by their beginning), linked interest up to the judgment date
// and arrears interest after it; arrears interest throughout without a judgment date (judgment
// off, or a date that is no judgment date). The walk begins at the period that holds the start
// (none: no lines); a period that reaches the end date is the last (an end date equal to its
// end included), and a period that begins after the end date is not reached (an end date in a
// gap). A judgment date before the start gives arrears interest throughout, one after the end
// linked interest throughout, one in a gap arrears interest from the next period on. A start
// after the end gives no lines. Days between periods that do not meet are in no line.
QList<PeriodLine> WalkCourtPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                                   bool judgment, const QDate& judgmentDate);

// The walk of both: the span cut at the periods, each line handed to `line(period, from, to,
// beforeSplit)` as it is cut (`period` the index in `periods` of the period it lies in). The walk
// starts at the period that holds the start and goes on through the periods that follow, each
// line from the period's beginning (the start for the first) to its end or to the end date,
// whichever comes first; it stops at the period that reaches the end date, or before a period
// that begins after it (an end date in a gap). With a split date (null for none), a line that
// holds it becomes two (before and after it), and a period wholly after it is after it. Once the
// span has been split it splits no more: a period that begins on the split date (periods sharing
// their boundary day) is wholly after it. The search for the period that holds the start may
// begin at `firstPeriod` when every period before it ends before the start or lacks a date.
template <typename Line>
void ForEachPeriodLine(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                       const QDate& split, Line line, qsizetype firstPeriod = 0) {
  // Comparisons with a missing date are false.
  const auto le = [](const QDate& a, const QDate& b) { return a.isValid() && b.isValid() && a <= b; };
  if (!start.isValid() || !end.isValid() || end < start) return;
  bool started = false;
  bool splitDone = false;
  for (qsizetype i = firstPeriod; i < periods.size(); ++i) {
    const RatePeriod& p = periods[i];
    if (!p.from.isValid() || !p.to.isValid()) continue;
    QDate from;
    if (!started) {
      if (!le(p.from, start) || !le(start, p.to)) continue;
      started = true;
      from = start;
    } else {
      if (end < p.from) break;  // the end date lies in a gap before this period
      from = p.from;
    }
    const bool last = end <= p.to;
    const QDate to = last ? end : p.to;
    if (!split.isValid() || splitDone || split < from)
      line(i, from, to, false);
    else if (split > to)
      line(i, from, to, true);
    else {
      line(i, from, split, true);
      line(i, split, to, false);
      splitDone = true;
    }
    if (last) break;
  }
}
// The split of a court-interest walk: the judgment date when the walk splits at it and it is one.
inline QDate CourtWalkSplit(bool judgment, const QDate& judgmentDate) {
  return judgment && IsJudgmentDate(judgmentDate) ? judgmentDate : QDate();
}

// The lines of a bank-table calculation: the span cut at the table's periods as the
// court-interest walk cuts it, each line at its period's percent, with no mark.
QList<PeriodLine> WalkBankPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end);

}  // namespace gvia
