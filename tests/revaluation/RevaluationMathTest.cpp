/*
 * Pins the revaluation arithmetic with literal dates and sums worked out by hand, without opening
 * a database. The first half checks single formulas: index month, delayed-wage additions, compound
 * periods, bank and court interest, and linkage. The second half checks how a span of dates is cut
 * into lines at the rate periods it crosses, with the rate each line bears. Rules with many edge
 * dates run as tables of named cases through one parameterized body, the others as plain tests.
 * Nothing mutable is shared, so the tests can run in any order, but the court walk cases rest on
 * the figures in courtPeriods() and must change with them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "revaluation/RevaluationMath.h"

namespace gvia {
namespace {

// Takes day, month, year, the order in which the comments write dates, and turns it round for
// QDate. A day that doesn't exist would give an invalid QDate, not an error.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

struct IndexMonthCase {
  const char* name;
  QDate date;
  const char* month;  // "MM/yyyy"
};

class IndexMonthTest : public ::testing::TestWithParam<IndexMonthCase> {};

// Up to the 14th the index used is that of two months back, from the 15th that of the month
// before. So 14/03/2014 gives 01/2014 and 15/03/2014 gives 02/2014.
TEST_P(IndexMonthTest, RuleOfThe15th) {
  EXPECT_EQ(MadadMonthOf(GetParam().date).text(), QString::fromLatin1(GetParam().month));
}

// The January and February rows check that stepping back crosses into the previous year. The
// lambda makes each row's name part of the test name, so names must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexMonthTest,
    ::testing::Values(IndexMonthCase{"before_15th_two_months_back", d(10, 3, 2014), "01/2014"},
                      IndexMonthCase{"from_15th_one_month_back", d(20, 3, 2014), "02/2014"},
                      IndexMonthCase{"the_14th", d(14, 3, 2014), "01/2014"},
                      IndexMonthCase{"the_15th", d(15, 3, 2014), "02/2014"},
                      IndexMonthCase{"january_early_is_november", d(5, 1, 2014), "11/2013"},
                      IndexMonthCase{"february_early_is_december", d(14, 2, 2014), "12/2013"},
                      IndexMonthCase{"january_late_is_december", d(15, 1, 2014), "12/2013"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected figures are for a sum of 100 and include the sum itself, except that a span of no
// days gives 0 by weeks and 100 by months.
struct WageCase {
  const char* name;
  int days;
  double weekly;
  double monthly;
};

class DelayedWageTest : public ::testing::TestWithParam<WageCase> {};

// A week or month counts in full once it has begun. By weeks the first adds 5 % and each further
// one 10 %: 8 days are two weeks, 100 + 5 + 10 = 115, and 30 days are five, 100 + 5 + 4 * 10 =
// 145. By months each adds 20 %, and a month is 30 days: day 30 is still in the first (120), day
// 31 begins the second (140).
TEST_P(DelayedWageTest, StartedWeeksAndStartedMonths) {
  const QDate start = d(1, 3, 2014);
  const QDate end = start.addDays(GetParam().days);
  EXPECT_NEAR(HalanaByWeeks(100.0, start, end), GetParam().weekly, 1e-9);
  EXPECT_NEAR(HalanaByMonths(100.0, start, end), GetParam().monthly, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayedWageTest,
                         ::testing::Values(WageCase{"same_day_no_week", 0, 0.0, 100.0},
                                           WageCase{"one_day", 1, 105.0, 120.0},
                                           WageCase{"exactly_seven_days", 7, 105.0, 120.0},
                                           WageCase{"eight_days_two_weeks", 8, 115.0, 120.0},
                                           WageCase{"ten_days", 10, 115.0, 120.0},
                                           WageCase{"fifteen_days_three_weeks", 15, 125.0, 120.0},
                                           WageCase{"exactly_thirty_days", 30, 145.0, 120.0},
                                           WageCase{"thirty_one_days", 31, 145.0, 140.0},
                                           WageCase{"thirty_five_days", 35, 145.0, 140.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The months field is the length of one compounding period, and periods is how many of them the
// span holds: fractional when days are left over, negative when the start is after the end.
struct PeriodsCase {
  const char* name;
  QDate start;
  QDate end;
  int months;
  double periods;
};

class CompoundPeriodsTest : public ::testing::TestWithParam<PeriodsCase> {};

// From 20/01/2014 to 10/03/2014 one whole month reaches 20/02 and 18 days remain, so 1 + 18 / 30.
// With three-month periods the total is divided by 3 at the end: 31/01/2024 to 01/05/2024 is three
// months to 30/04 and one day, (3 + 1 / 30) / 3. A month counted from the 31st ends on the last
// day of a shorter month.
TEST_P(CompoundPeriodsTest, CountsCalendarMonths) {
  const PeriodsCase& c = GetParam();
  EXPECT_NEAR(CompoundPeriods(c.start, c.end, c.months), c.periods, 1e-12);
}

// Both compound methods count whole calendar months from the start date and the days left over
// / 30, once: a span of 59 days from the 15th to the 15th is two months, not 59 / 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundPeriodsTest,
    ::testing::Values(PeriodsCase{"later_day_of_month", d(10, 1, 2014), d(20, 3, 2014), 1, 2.0 + 10.0 / 30},
                      PeriodsCase{"earlier_day_of_month", d(20, 1, 2014), d(10, 3, 2014), 1, 1.0 + 18.0 / 30},
                      PeriodsCase{"same_day_of_month", d(15, 1, 2014), d(15, 3, 2014), 1, 2.0},
                      PeriodsCase{"next_day_of_month", d(15, 1, 2014), d(16, 2, 2014), 1, 1.0 + 1.0 / 30},
                      PeriodsCase{"thirty_days_inside_a_month", d(1, 1, 2024), d(31, 1, 2024), 1, 1.0},
                      PeriodsCase{"a_day_short_of_a_month", d(1, 2, 2024), d(29, 2, 2024), 1, 28.0 / 30},
                      PeriodsCase{"month_end_to_a_shorter_month_end", d(31, 1, 2024), d(29, 2, 2024), 1, 1.0},
                      PeriodsCase{"every_three_months", d(15, 1, 2014), d(15, 7, 2014), 3, 2.0},
                      PeriodsCase{"three_months_from_the_31st_and_a_day", d(31, 1, 2024), d(1, 5, 2024), 3,
                                  (3.0 + 1.0 / 30) / 3},
                      PeriodsCase{"a_quarter_from_the_1st", d(1, 1, 2024), d(1, 4, 2024), 3, 1.0},
                      PeriodsCase{"a_leap_year_is_twelve_months", d(1, 1, 2024), d(1, 1, 2025), 1, 12.0},
                      PeriodsCase{"start_after_end_counts_back", d(15, 3, 2014), d(10, 1, 2014), 1,
                                  -(2.0 + 5.0 / 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// The yearly rate is a fraction shared out evenly over the year: 0.12 for three months gives the
// base 1.03. Six months hold two such periods, so 1000 * 1.03^2 = 1060.9.
TEST(CompoundInterest, ThreeMonthlyAtTwelvePercentGrowsBy1_0609) {
  const double n = CompoundPeriods(d(15, 1, 2014), d(15, 7, 2014), 3);
  EXPECT_NEAR(1000.0 * std::pow(CompoundBase(0.12, 3), n), 1060.9, 1e-9);
}

// A period of zero months has no length to divide by, so both functions must throw instead of
// returning infinity or the bare sum.
TEST(CompoundInterest, MonthsZeroIsAnError) {
  EXPECT_THROW(CompoundPeriods(d(1, 1, 2014), d(1, 2, 2014), 0), GviaError);
  EXPECT_THROW(CalcRibitBankPeriod(100, d(1, 1, 2014), d(1, 1, 2014), d(1, 2, 2014), 0.06, 0), GviaError);
}

// A bank line counts the calendar months of its own days within the span: 01/04-01/07 is three
// months (91 days), so 1.005^3 monthly and 1.015 quarterly; the same line inside a span begun
// on 15/03 counts the months to 01/07 (3 and 16 days) less those to 01/04 (17 days).
TEST(BankInterest, ThreeCalendarMonthsAtSixPercent) {
  EXPECT_NEAR(CalcRibitBankPeriod(1000, d(1, 4, 2014), d(1, 4, 2014), d(1, 7, 2014), 0.06, 1),
              1000 * std::pow(1.005, 3), 1e-9);
  EXPECT_NEAR(CalcRibitBankPeriod(1000, d(1, 4, 2014), d(1, 4, 2014), d(1, 7, 2014), 0.06, 3), 1015.0, 1e-9);
  // The second argument is the start of the whole span, not of the line. Since each exponent is a
  // difference of two counts from that start, the exponents of adjoining lines add up to the count
  // for the whole span: 17 / 30 up to 01/04, then 3 - 1 / 30, make 3 + 16 / 30.
  EXPECT_NEAR(CalcRibitBankPeriod(1000, d(15, 3, 2014), d(1, 4, 2014), d(1, 7, 2014), 0.06, 1),
              1000 * std::pow(1.005, 3 - 1.0 / 30), 1e-9);
}

// The year is taken as 366 days even in 2014, so 183 days are exactly half. Simple interest adds
// 1000 * 0.10 / 2 = 50, while compound interest multiplies by 1.1^0.5. The mark is case-sensitive:
// only the lower-case letter gives simple interest, and the capital counts as no mark. With the
// last argument false the sum comes back unchanged.
TEST(CourtInterest, SimpleForMarkKOtherwiseCompoundAndOffWhenAsked) {
  const QDate from = d(1, 1, 2014);
  const QDate to = from.addDays(183);  // half of 366
  EXPECT_NEAR(CalcRibitPeriod(1000, from, to, 0.10, QStringLiteral("k"), true), 1050.0, 1e-9);
  EXPECT_NEAR(CalcRibitPeriod(1000, from, to, 0.10, QStringLiteral("K"), true), 1000 * std::sqrt(1.1), 1e-9);
  EXPECT_NEAR(CalcRibitPeriod(1000, from, to, 0.10, QString(), true), 1000 * std::sqrt(1.1), 1e-9);
  EXPECT_EQ(CalcRibitPeriod(1000, from, to, 0.10, QString(), false), 1000.0);
}

// The sum is multiplied by the new index over the base index, 100 * 102 / 100 = 102. A zero on
// either side sets zeroIndex, and a zero base must not be divided by.
TEST(Linkage, ZeroIndexKeepsTheSumAndWarnsEvenWithLinkageOff) {
  EXPECT_EQ(LinkByIndex(100, 100, 102, true).value, 102.0);
  EXPECT_FALSE(LinkByIndex(100, 100, 102, true).zeroIndex);
  EXPECT_EQ(LinkByIndex(100, 0, 102, true).value, 100.0);
  EXPECT_TRUE(LinkByIndex(100, 0, 102, true).zeroIndex);
  EXPECT_EQ(LinkByIndex(100, 100, 102, false).value, 100.0);
  EXPECT_TRUE(LinkByIndex(100, 100, 0, false).zeroIndex);
}

// P1 01/01/2010-30/06/2010 (linked 2, arrears 4), P2 01/07/2010-31/12/2010 (3, 5), P3 2011 (3.5, 6, "k").
QList<RatePeriod> courtPeriods() {
  // Each row holds first day, last day, linked percent, arrears percent and mark. The periods
  // adjoin, each starting the day after the one before ends, so the expected lines have no gaps
  // between them.
  return {{d(1, 1, 2010), d(30, 6, 2010), 2, 4, {}},
          {d(1, 7, 2010), d(31, 12, 2010), 3, 5, {}},
          {d(1, 1, 2011), d(31, 12, 2011), 3.5, 6, QStringLiteral("k")}};
}

// Percents here are whole figures such as 5, not fractions like the 0.10 passed to the interest
// functions. Without a judgment the arrears rate applies from the start. With one, the linked rate
// applies up to the judgment date and the arrears rate from it, so a judgment inside a period cuts
// that period in two.
struct WalkCase {
  const char* name;
  QDate start;
  QDate end;
  QDate judgment;  // null: no judgment
  QList<PeriodLine> lines;
};

class CourtWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CourtWalkTest, CutsTheSpanAtThePeriods) {
  const WalkCase& c = GetParam();
  // The flag only says whether the date is valid. 30/12/1899 is a valid QDate, so it arrives with
  // the flag true and the walk itself has to treat it as no judgment.
  const QList<PeriodLine> lines =
      WalkCourtPeriods(courtPeriods(), c.start, c.end, c.judgment.isValid(), c.judgment);
  // Stops the case when the counts differ, because the loop below would otherwise index past the
  // end of the shorter list.
  ASSERT_EQ(lines.size(), c.lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].from, c.lines[i].from) << i;
    EXPECT_EQ(lines[i].to, c.lines[i].to) << i;
    EXPECT_EQ(lines[i].percent, c.lines[i].percent) << i;
    EXPECT_EQ(lines[i].mark, c.lines[i].mark) << i;
  }
}

// Must equal the mark of the last row in courtPeriods(), since a line carries its period's mark
// over unchanged.
const QString k = QStringLiteral("k");

// Each line runs up to the next one's first day: a line to its period's end reaches the next
// period's first day, so the period's last day is counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CourtWalkTest,
    ::testing::Values(WalkCase{"one_period_no_judgment",
                               d(15, 3, 2010),
                               d(20, 5, 2010),
                               {},
                               {{d(15, 3, 2010), d(20, 5, 2010), 4, {}}}},
                      WalkCase{"worked_example_with_judgment",
                               d(15, 3, 2010),
                               d(20, 10, 2010),
                               d(10, 5, 2010),
                               {{d(15, 3, 2010), d(10, 5, 2010), 2, {}},
                                {d(10, 5, 2010), d(1, 7, 2010), 4, {}},
                                {d(1, 7, 2010), d(20, 10, 2010), 5, {}}}},
                      WalkCase{"judgment_in_a_later_period",
                               d(15, 3, 2010),
                               d(20, 3, 2011),
                               d(10, 8, 2010),
                               {{d(15, 3, 2010), d(1, 7, 2010), 2, {}},
                                {d(1, 7, 2010), d(10, 8, 2010), 3, {}},
                                {d(10, 8, 2010), d(1, 1, 2011), 5, {}},
                                {d(1, 1, 2011), d(20, 3, 2011), 6, k}}},
                      WalkCase{"judgment_on_a_period_last_day_bears_arrears_from_it",
                               d(15, 3, 2010),
                               d(20, 8, 2010),
                               d(30, 6, 2010),
                               {{d(15, 3, 2010), d(30, 6, 2010), 2, {}},
                                {d(30, 6, 2010), d(1, 7, 2010), 4, {}},
                                {d(1, 7, 2010), d(20, 8, 2010), 5, {}}}},
                      WalkCase{"end_on_a_period_last_day",
                               d(15, 3, 2010),
                               d(31, 12, 2010),
                               {},
                               {{d(15, 3, 2010), d(1, 7, 2010), 4, {}},
                                {d(1, 7, 2010), d(31, 12, 2010), 5, {}}}},
                      WalkCase{"end_after_the_last_period_stops_after_its_last_day",
                               d(15, 3, 2010),
                               d(1, 6, 2012),
                               {},
                               {{d(15, 3, 2010), d(1, 7, 2010), 4, {}},
                                {d(1, 7, 2010), d(1, 1, 2011), 5, {}},
                                {d(1, 1, 2011), d(1, 1, 2012), 6, k}}},
                      WalkCase{"start_on_a_period_last_day",
                               d(30, 6, 2010),
                               d(2, 7, 2010),
                               {},
                               {{d(30, 6, 2010), d(1, 7, 2010), 4, {}},
                                {d(1, 7, 2010), d(2, 7, 2010), 5, {}}}},
                      // The days before the first period, or in a gap, are in no line: the walk
                      // begins where the next period begins.
                      WalkCase{"start_before_every_period_begins_at_the_first",
                               d(1, 1, 2009),
                               d(1, 3, 2010),
                               {},
                               {{d(1, 1, 2010), d(1, 3, 2010), 4, {}}}},
                      WalkCase{"a_span_wholly_before_the_periods_no_line", d(1, 1, 2009), d(1, 1, 2010), {}, {}},
                      WalkCase{"start_after_end_no_line", d(20, 5, 2010), d(15, 3, 2010), {}, {}},
                      WalkCase{"same_day_one_empty_line",
                               d(20, 5, 2010),
                               d(20, 5, 2010),
                               {},
                               {{d(20, 5, 2010), d(20, 5, 2010), 4, {}}}},
                      WalkCase{"zero_date_is_no_judgment",
                               d(15, 3, 2010),
                               d(20, 5, 2010),
                               QDate(1899, 12, 30),
                               {{d(15, 3, 2010), d(20, 5, 2010), 4, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bank periods use only the second rate, so the linked one is left at 0, and there is no judgment
// to split a period.
TEST(BankWalk, CutsAtTheTablePeriods) {
  const QList<RatePeriod> periods{{d(1, 1, 2014), d(30, 6, 2014), 0, 6, {}},
                                  {d(1, 7, 2014), d(31, 12, 2014), 0, 12, {}}};
  // The expected list stands in parentheses because the preprocessor would otherwise take the
  // commas inside its braces as separators of macro arguments.
  EXPECT_EQ(WalkBankPeriods(periods, d(1, 4, 2014), d(30, 5, 2014)),
            (QList<PeriodLine>{{d(1, 4, 2014), d(30, 5, 2014), 6, {}}}));
  EXPECT_EQ(
      WalkBankPeriods(periods, d(1, 4, 2014), d(30, 8, 2014)),
      (QList<PeriodLine>{{d(1, 4, 2014), d(1, 7, 2014), 6, {}}, {d(1, 7, 2014), d(30, 8, 2014), 12, {}}}));
  // Past the last period the lines stop after its last day; before the first they begin at it,
  // and a span that ends before it has no line.
  EXPECT_EQ(WalkBankPeriods(periods, d(1, 4, 2014), d(1, 3, 2015)).last().to, d(1, 1, 2015));
  EXPECT_EQ(WalkBankPeriods(periods, d(1, 4, 2013), d(1, 3, 2014)),
            (QList<PeriodLine>{{d(1, 1, 2014), d(1, 3, 2014), 6, {}}}));
  // An end on the first period's first day gives no line at all, not one of zero length.
  EXPECT_TRUE(WalkBankPeriods(periods, d(1, 4, 2013), d(1, 1, 2014)).isEmpty());
  // The current rate, stored without an end, runs on to the end date.
  const QList<RatePeriod> current{{d(1, 1, 1900), d(31, 12, 2014), 0, 4, {}}, {d(1, 1, 2015), QDate(), 0, 3, {}}};
  // A null last day marks the open period. It can't be compared as an ordinary date, so the line's
  // end comes from the span.
  EXPECT_EQ(WalkBankPeriods(current, d(1, 6, 2014), d(1, 6, 2024)),
            (QList<PeriodLine>{{d(1, 6, 2014), d(1, 1, 2015), 4, {}}, {d(1, 1, 2015), d(1, 6, 2024), 3, {}}}));
  // A span starting inside the open period gives a single line, with nothing from the closed
  // period before it.
  EXPECT_EQ(WalkBankPeriods(current, d(1, 6, 2020), d(1, 6, 2024)),
            (QList<PeriodLine>{{d(1, 6, 2020), d(1, 6, 2024), 3, {}}}));
}

}  // namespace
}  // namespace gvia
