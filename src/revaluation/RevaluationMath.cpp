#include "revaluation/RevaluationMath.h"

#include <cmath>
#include <limits>

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Comparisons with a missing date are false, as the walks need them.
bool le(const QDate& a, const QDate& b) { return a.isValid() && b.isValid() && a <= b; }
bool lt(const QDate& a, const QDate& b) { return a.isValid() && b.isValid() && a < b; }
bool holds(const RatePeriod& p, const QDate& date) { return le(p.from, date) && le(date, p.to); }

qint64 days(const QDate& from, const QDate& to) { return from.daysTo(to); }

// Whole units of a span, truncated toward zero, plus one for a started unit.
qint64 startedUnits(qint64 span, qint64 unit) { return span / unit + (span % unit != 0 ? 1 : 0); }

[[noreturn]] void arithmeticError(const QString& what) { throw GviaError(err::General, what); }

const QString kMonthsError = u"מספר החודשים לצירוף הריבית חייב להיות 1 לפחות"_s;

}  // namespace

MadadMonth MadadMonthOf(const QDate& date) {
  const QDate month = date.addMonths(date.day() < 15 ? -2 : -1);
  return {QString::number(month.year()).rightJustified(4, u'0'),
          QString::number(month.month()).rightJustified(2, u'0')};
}

LinkResult LinkByIndex(double sum, double fromIndex, double toIndex, bool doHatsmada) {
  LinkResult r{sum, fromIndex == 0.0 || toIndex == 0.0};
  if (!r.zeroIndex && doHatsmada) r.value = sum * toIndex / fromIndex;
  return r;
}

double CalcRibitPeriod(double sum, const QDate& from, const QDate& to, double rate, const QString& mark,
                       bool doRibit) {
  if (!doRibit) return sum;
  const double t = double(days(from, to)) / 366.0;
  const double factor = mark == u"k"_s ? 1.0 + rate * t : std::pow(1.0 + rate, t);
  return sum * factor;
}

double CalcRibitBankPeriod(double sum, const QDate& from, const QDate& to, double rate, int months) {
  // months x 30 is a 16-bit product in the stored rule; beyond it the step fails.
  const int unit = months * 30;
  if (months == 0 || unit > std::numeric_limits<qint16>::max() || unit < std::numeric_limits<qint16>::min())
    arithmeticError(kMonthsError);
  const double units = double(days(from, to)) / double(unit);
  const double periodRate = rate / (12.0 / months);
  return sum * std::pow(1.0 + periodRate, units);
}

double HalanaByWeeks(double sum, const QDate& start, const QDate& end) {
  const qint64 weeks = startedUnits(days(start, end), 7);
  if (weeks <= 0) return 0.0;
  if (weeks == 1) return sum * 1.05;
  return sum * (1.05 + 0.10 * double(weeks - 1));
}

double HalanaByMonths(double linkedSum, const QDate& start, const QDate& end) {
  return linkedSum * (1.0 + 0.20 * double(startedUnits(days(start, end), 30)));
}

double CompoundPeriodsUnlinked(const QDate& start, const QDate& end, int months) {
  if (months == 0) arithmeticError(kMonthsError);
  double n = double(days(start, end) / 30) / months;
  const int dayEnd = end.day();
  const int dayStart = start.day();
  if (dayEnd > dayStart)
    n += double(dayEnd - dayStart - 1) / 30.0;
  else if (dayEnd < dayStart)
    n += double(dayStart - dayEnd - 1) / 30.0;
  return n;
}

double CompoundPeriodsLinked(const QDate& start, const QDate& end, int months) {
  if (months == 0) arithmeticError(kMonthsError);
  return double(days(start, end)) / 30.0 / months;
}

double CompoundBase(double rate, int months) { return rate / 12.0 * months + 1.0; }

QList<PeriodLine> WalkCourtPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end,
                                   bool judgment, const QDate& judgmentDate) {
  enum class State { Date1, DatePskdin, Date2 };
  QList<PeriodLine> lines;
  const QDate& j = judgmentDate;
  State state = State::Date1;
  for (const RatePeriod& p : periods) {
    auto linked = [&](const QDate& a, const QDate& b) { lines.append({a, b, p.linkedPercent, p.mark}); };
    auto arrears = [&](const QDate& a, const QDate& b) { lines.append({a, b, p.arrearsPercent, p.mark}); };
    switch (state) {
      case State::Date1:
        if (!holds(p, start)) continue;
        if (judgment) {
          if (le(j, p.to) && le(end, p.to)) {
            linked(start, j);
            arrears(j, end);
            return lines;
          }
          if (le(j, p.to) && lt(p.to, end)) {
            linked(start, j);
            arrears(j, p.to);
            state = State::Date2;
          } else if (lt(p.to, j)) {
            linked(start, p.to);
            state = State::DatePskdin;
          }
        } else if (le(end, p.to)) {
          arrears(start, end);
          return lines;
        } else if (lt(p.to, end)) {
          arrears(start, p.to);
          state = State::Date2;
        }
        break;
      case State::DatePskdin:
        if (lt(p.to, j)) {
          linked(p.from, p.to);
        } else if (le(j, p.to) && le(end, p.to)) {
          linked(p.from, j);
          arrears(j, end);
          return lines;
        } else if (le(j, p.to) && lt(p.to, end)) {
          linked(p.from, j);
          arrears(j, p.to);
          state = State::Date2;
        }
        break;
      case State::Date2:
        if (le(p.to, end)) {
          arrears(p.from, p.to);
        } else if (lt(end, p.to)) {
          arrears(p.from, end);
          return lines;
        }
        break;
    }
  }
  return lines;
}

QList<PeriodLine> WalkBankPeriods(const QList<RatePeriod>& periods, const QDate& start, const QDate& end) {
  bool inSpan = false;
  QList<PeriodLine> lines;
  for (const RatePeriod& p : periods) {
    auto line = [&](const QDate& a, const QDate& b) { lines.append({a, b, p.arrearsPercent, QString()}); };
    if (!inSpan) {
      if (!holds(p, start)) continue;
      if (le(end, p.to)) {
        line(start, end);
        return lines;
      }
      if (lt(p.to, end)) {
        line(start, p.to);
        inSpan = true;
      }
    } else if (le(p.to, end)) {
      line(p.from, p.to);
    } else if (lt(end, p.to)) {
      line(p.from, end);
      return lines;
    }
  }
  return lines;
}

}  // namespace gvia
