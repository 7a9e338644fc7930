#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <algorithm>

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

// Bank-table interest over one line of a span that begins at `spanStart`: compounded every
// `months` months at rate x months / 12, the months counted by calendar as CalendarMonths counts
// them. The line counts the months from the span's start to its `to` less those to its `from`,
// so a span cut at rate periods counts the same months as when it is not cut, and a table of one
// rate grows a sum as method 3 does at that rate. months 0 is an arithmetic error (GviaError).
double CalcRibitBankPeriod(double sum, const QDate& spanStart, const QDate& from, const QDate& to, double rate,
                           int months);

// Delayed wages: the sum with 5 % for the first started week and 10 % more for each further
// one (0 when no week has started), and the linked sum with 20 % for each started 30 days.
double HalanaByWeeks(double sum, const QDate& start, const QDate& end);
double HalanaByMonths(double linkedSum, const QDate& start, const QDate& end);

// The months of a span by the calendar: the whole months from the start date (a month from the
// 31st ends on the month's last day when it is shorter) plus the remaining days over 30
// (01/01-31/01: 30 days, 1; 31/01-01/05: 3 months and a day, 3 + 1/30; 01/01/2024-01/01/2025:
// 12, though the year has 366 days). A start after the end gives the same count negative.
double CalendarMonths(const QDate& start, const QDate& end);
// The number of compounding periods of the compound methods, linked or not: CalendarMonths
// divided by months. months 0 is an arithmetic error (GviaError).
double CompoundPeriods(const QDate& start, const QDate& end, int months);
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

// The lines of a calculation by rate periods count every day of the span once. A line runs from
// its first day up to (not including) its `to`, so its days are to - from and each line begins
// where the one before it ended: the lines of a span together count end - start days, whether
// the periods are entered day to day (31/12, then 01/01) or share their boundary day. A period's
// days end on the day after its last day, or where the next period begins when that is earlier
// (a shared boundary day belongs to the later period): PeriodLineEnd.
//
// The lines of a court-interest calculation: the span from start to end cut at the periods
// (taken in their order, sorted by their beginning), linked interest up to the judgment date
// and arrears interest from it on; arrears interest throughout without a judgment date (judgment
// off, or a date that is no judgment date). The walk begins at the period that holds the start,
// or at the first one that begins after it (a start before the first period or in a gap: the
// days before it are in no line), and stops at the end date, or before a period that begins on
// or after it (an end date in a gap). A judgment date on or before the start gives arrears interest throughout,
// one on or after the end linked interest throughout, one in a gap arrears interest from the
// next period on. A start after the end gives no lines. Days between periods that do not meet
// are in no line.
QList<PeriodLine> WalkCourtPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                                   bool judgment, const QDate& judgmentDate);

// A period with a first day but no last day is the current rate, which runs on without an end
// (until a later period begins); a period without a first day is in no walk.
inline bool IsWalkedPeriod(const RatePeriod& p) { return p.from.isValid(); }

// The day on which the days of period `i` end in a walk (see above): the day after its last day,
// or the beginning of the next walked period when that is earlier. Null for a period that is
// not walked, and for the current rate with no period after it (its days have no end).
QDate PeriodLineEnd(const QList<RatePeriod>& periods, qsizetype i);

// The walk of both: the span cut at the periods, each line handed to `line(period, from, to,
// beforeSplit)` as it is cut (`period` the index in `periods` of the period it lies in). The walk
// starts at the period that holds the start (from <= start <= to), or else at the first one
// that begins after the start (the days before it in no line), and goes on through the
// periods that follow, each line from where the last one ended (or the period's beginning, after
// a gap) to the period's PeriodLineEnd or to the end date, whichever comes first; it stops at the
// end date, or before a period that begins on or after it (an end date in a gap). A line of no
// days is left out, but for a span of no days (start = end), which is one such line. With a
// split date (null for none), a line that holds it becomes two (before it and from it on); a line
// that begins on or after it is after it. The search for the period that holds or follows the
// start may begin at `firstPeriod` when every period before it ends before the start or lacks a
// date.
template <typename Line>
void ForEachPeriodLine(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                       const QDate& split, Line line, qsizetype firstPeriod = 0) {
  if (!start.isValid() || !end.isValid() || end < start) return;
  bool started = false;
  QDate cursor = start;  // where the last line ended
  for (qsizetype i = firstPeriod; i < periods.size(); ++i) {
    const RatePeriod& p = periods[i];
    if (!IsWalkedPeriod(p)) continue;
    QDate from;
    if (!started) {
      if (p.to.isValid() && p.to < start) continue;  // over before the start
      // The first period that reaches the start holds it, or begins after it: the span's days
      // before that period (a start before the first period or in a gap) are in no line.
      if (end <= p.from && start < p.from) break;
      started = true;
      from = std::max(start, p.from);
    } else {
      if (end <= p.from) break;  // the end date lies in a gap before this period
      from = std::max(p.from, cursor);
    }
    const QDate ends = PeriodLineEnd(periods, i);
    const QDate to = ends.isValid() ? std::min(end, ends) : end;
    if (to <= from && !(from == end && to == end)) continue;  // no days in this period
    if (!split.isValid() || split <= from)
      line(i, from, to, false);
    else if (split >= to)
      line(i, from, to, true);
    else {
      line(i, from, split, true);
      line(i, split, to, false);
    }
    cursor = to;
    if (to == end) break;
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
