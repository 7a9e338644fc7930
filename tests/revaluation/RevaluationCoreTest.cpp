#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>

#include "RevaluationFixture.h"
#include "core/errors/GviaError.h"
#include "core/results/Rounding.h"
#include "revaluation/Operations.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using Kind = RevaluationWarning::Kind;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// A price index that moves every month, with a jump of 6 points from 07/2010: the value of the
// month (year, month) of the fixture.
double idx(int year, int month) {
  const int k = (year - 2009) * 12 + month;
  return 100.0 + 1.5 * k + 0.37 * (k % 3) + (year > 2010 || (year == 2010 && month >= 7) ? 6.0 : 0.0);
}

// Court-interest periods with a gap in January 2011, stored out of order:
// P1 01/01/2010-30/06/2010 (linked 2, arrears 4), P2 01/07/2010-31/12/2010 (3, 5),
// P3 01/02/2011-31/12/2011 (3.5, 6, simple "k").
// Bank table "01" out of order: 01/01/2010-30/06/2010 at 6 %, 01/07/2010-31/12/2010 at 12 %,
// 01/02/2011-31/12/2011 at 8 %.
QList<IndexRow> indices() {
  QList<IndexRow> rows;
  for (int y = 2009; y <= 2012; ++y)
    for (int m = 1; m <= 12; ++m)
      rows.append({QString::number(y), QString::number(m).rightJustified(2, u'0'), idx(y, m)});
  std::reverse(rows.begin(), rows.end());
  return rows;
}

std::shared_ptr<const RateBook> book() {
  const QList<RatePeriod> court{{d(1, 2, 2011), d(31, 12, 2011), 3.5, 6, u"k"_s},
                                {d(1, 1, 2010), d(30, 6, 2010), 2, 4, {}},
                                {d(1, 7, 2010), d(31, 12, 2010), 3, 5, {}}};
  QHash<QString, QList<RatePeriod>> bank;
  bank[u"01"_s] = {{d(1, 7, 2010), d(31, 12, 2010), 0, 12, {}},
                   {d(1, 2, 2011), d(31, 12, 2011), 0, 8, {}},
                   {d(1, 1, 2010), d(30, 6, 2010), 0, 6, {}}};
  return std::make_shared<const RateBook>(indices(), court, bank);
}

// The same index with periods that share their boundary day, stored out of order:
// P1 01/01/2010-01/07/2010 (linked 2, arrears 4), P2 01/07/2010-31/12/2010 (3, 5).
std::shared_ptr<const RateBook> sharedBoundaryBook() {
  const QList<RatePeriod> court{{d(1, 7, 2010), d(31, 12, 2010), 3, 5, {}},
                                {d(1, 1, 2010), d(1, 7, 2010), 2, 4, {}}};
  return std::make_shared<const RateBook>(indices(), court, QHash<QString, QList<RatePeriod>>{});
}

// An expected line: its dates, the index months of its two ends, its percent and mark.
struct Line {
  QDate from, to;
  int fromYear, fromMonth, toYear, toMonth;
  double percent;
  bool simple = false;
};

// The sum carried through the lines as the court-interest rule compounds them: linked by the
// two indices, then interest over the line's days (to - from) / 366, each line from the last
// one's result.
double chain(double sum, const QList<Line>& lines) {
  double running = std::round(sum * 100) / 100;
  for (const Line& l : lines) {
    const double linked = running * idx(l.toYear, l.toMonth) / idx(l.fromYear, l.fromMonth);
    const double t = l.from.daysTo(l.to) / 366.0;
    running = linked * (l.simple ? 1 + l.percent / 100 * t : std::pow(1 + l.percent / 100, t));
  }
  return running;
}

struct CourtCase {
  const char* name;
  QDate start, end, judgment;
  QList<Line> lines;
  QList<RevaluationWarning> warnings;
  bool sharedBoundaries = false;  // the periods of sharedBoundaryBook()
};

class CourtInterestCases : public ::testing::TestWithParam<CourtCase> {};

// The figures of a calculation without its lines are those with them to the last digit, and both
// are the lines' own rule carried step by step through the lines (each line's index and interest
// computed on its own days, as the first calculations did before any period's figures were kept).
void expectTotalsOfLines(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                         const QDate& judgment, RevaluationSwitches switches) {
  const Revaluation full = RevalueCourtInterest(rates, sum, start, end, judgment, switches);
  const Revaluation totals = RevalueCourtInterestTotals(rates, sum, start, end, judgment, switches);
  EXPECT_TRUE(totals.lines.isEmpty());
  EXPECT_EQ(totals.value, full.value);
  EXPECT_EQ(totals.linkage, full.linkage);
  EXPECT_EQ(totals.interest, full.interest);
  EXPECT_EQ(totals.zeroIndexLinks, full.zeroIndexLinks);
  EXPECT_EQ(totals.warnings, full.warnings);
  double running = full.lines.isEmpty() ? sum : std::round(sum * 100) / 100;
  for (const RevaluationLine& l : full.lines) {
    const LinkResult link =
        LinkByIndex(running, rates.Index(l.from).value, rates.Index(l.to).value, switches.linkage);
    const double grown =
        CalcRibitPeriod(link.value, l.from, l.to, l.percent / 100.0, l.mark, switches.interest);
    running += (link.value - running) + (grown - link.value);
  }
  EXPECT_EQ(full.value, running);
}

TEST_P(CourtInterestCases, LinesValueAndWarnings) {
  const CourtCase& c = GetParam();
  const double sum = 1000.004;
  const Revaluation r = RevalueCourtInterest(c.sharedBoundaries ? *sharedBoundaryBook() : *book(), sum,
                                             c.start, c.end, c.judgment);
  ASSERT_EQ(r.lines.size(), c.lines.size());
  for (qsizetype i = 0; i < r.lines.size(); ++i) {
    const RevaluationLine& got = r.lines[i];
    const Line& want = c.lines[i];
    EXPECT_EQ(got.from, want.from) << i;
    EXPECT_EQ(got.to, want.to) << i;
    EXPECT_EQ(got.fromIndex.value, std::round(idx(want.fromYear, want.fromMonth) * 100) / 100) << i;
    EXPECT_EQ(got.toIndex.value, std::round(idx(want.toYear, want.toMonth) * 100) / 100) << i;
    EXPECT_EQ(got.percent, want.percent) << i;
    EXPECT_EQ(got.mark == u"k"_s, want.simple) << i;
  }
  const double expected = c.lines.isEmpty() ? sum : chain(sum, c.lines);
  EXPECT_NEAR(r.value, expected, 1e-6);
  EXPECT_NEAR(r.linkage + r.interest, c.lines.isEmpty() ? 0.0 : expected - 1000.0, 1e-6);
  EXPECT_EQ(r.warnings, c.warnings);
  for (const RevaluationSwitches switches :
       {RevaluationSwitches{true, true}, RevaluationSwitches{true, false}, RevaluationSwitches{false, true}})
    expectTotalsOfLines(c.sharedBoundaries ? *sharedBoundaryBook() : *book(), sum, c.start, c.end, c.judgment,
                        switches);
}

// A whole period's line runs from its first day to the first day of the next (its last day
// counted).
const Line P1whole{d(1, 1, 2010), d(1, 7, 2010), 2009, 11, 2010, 5, 4};
const Line P2whole{d(1, 7, 2010), d(1, 1, 2011), 2010, 5, 2010, 11, 5};

INSTANTIATE_TEST_SUITE_P(
    Table, CourtInterestCases,
    ::testing::Values(
        CourtCase{"one_line",
                  d(20, 3, 2010),
                  d(20, 5, 2010),
                  {},
                  {{d(20, 3, 2010), d(20, 5, 2010), 2010, 2, 2010, 4, 4}},
                  {}},
        CourtCase{"worked_example_with_judgment",
                  d(15, 3, 2010),
                  d(20, 10, 2010),
                  d(10, 5, 2010),
                  {{d(15, 3, 2010), d(10, 5, 2010), 2010, 2, 2010, 3, 2},
                   {d(10, 5, 2010), d(1, 7, 2010), 2010, 3, 2010, 5, 4},
                   {d(1, 7, 2010), d(20, 10, 2010), 2010, 5, 2010, 9, 5}},
                  {}},
        CourtCase{"end_on_a_period_end_stops_there",
                  d(15, 3, 2010),
                  d(31, 12, 2010),
                  {},
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 4},
                   {d(1, 7, 2010), d(31, 12, 2010), 2010, 5, 2010, 11, 5}},
                  {}},
        CourtCase{"end_in_a_gap_stops_at_the_gap",
                  d(15, 3, 2010),
                  d(20, 1, 2011),
                  {},
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 4}, P2whole},
                  {{Kind::UncoveredSpan, d(1, 1, 2011), d(19, 1, 2011)}}},
        CourtCase{"judgment_in_a_gap_arrears_from_the_next_period",
                  d(15, 3, 2010),
                  d(20, 3, 2011),
                  d(15, 1, 2011),
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 2},
                   {d(1, 7, 2010), d(1, 1, 2011), 2010, 5, 2010, 11, 3},
                   {d(1, 2, 2011), d(20, 3, 2011), 2010, 12, 2011, 2, 6, true}},
                  {{Kind::UncoveredSpan, d(1, 1, 2011), d(31, 1, 2011)}}},
        CourtCase{"judgment_before_the_start_arrears_throughout",
                  d(15, 3, 2010),
                  d(20, 8, 2010),
                  d(1, 1, 2009),
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 4},
                   {d(1, 7, 2010), d(20, 8, 2010), 2010, 5, 2010, 7, 5}},
                  {}},
        CourtCase{"judgment_after_the_end_linked_throughout",
                  d(15, 3, 2010),
                  d(20, 8, 2010),
                  d(1, 1, 2012),
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 2},
                   {d(1, 7, 2010), d(20, 8, 2010), 2010, 5, 2010, 7, 3}},
                  {}},
        CourtCase{"zero_date_is_no_judgment",
                  d(20, 3, 2010),
                  d(20, 5, 2010),
                  d(30, 12, 1899),
                  {{d(20, 3, 2010), d(20, 5, 2010), 2010, 2, 2010, 4, 4}},
                  {}},
        CourtCase{"start_after_end_revalues_nothing", d(20, 5, 2010), d(20, 3, 2010), {}, {}, {}},
        CourtCase{"end_after_the_last_period",
                  d(1, 1, 2010),
                  d(1, 6, 2012),
                  {},
                  {P1whole, P2whole, {d(1, 2, 2011), d(1, 1, 2012), 2010, 12, 2011, 11, 6, true}},
                  {{Kind::UncoveredSpan, d(1, 1, 2011), d(31, 1, 2011)},
                   {Kind::UncoveredSpan, d(1, 1, 2012), d(31, 5, 2012)}}},
        // The last period's last day is counted: an end on the next day is wholly covered.
        CourtCase{"end_the_day_after_the_last_period",
                  d(1, 3, 2011),
                  d(1, 1, 2012),
                  {},
                  {{d(1, 3, 2011), d(1, 1, 2012), 2011, 1, 2011, 11, 6, true}},
                  {}},
        // A start before the first period or in a gap: the days from the next period on are
        // linked and bear interest, the days before it are told.
        CourtCase{"start_before_every_period_begins_at_the_first",
                  d(1, 6, 2009),
                  d(1, 3, 2010),
                  {},
                  {{d(1, 1, 2010), d(1, 3, 2010), 2009, 11, 2010, 1, 4}},
                  {{Kind::UncoveredSpan, d(1, 6, 2009), d(31, 12, 2009)}}},
        CourtCase{"start_in_a_gap_begins_at_the_next_period",
                  d(15, 1, 2011),
                  d(1, 3, 2011),
                  d(20, 1, 2011),
                  {{d(1, 2, 2011), d(1, 3, 2011), 2010, 12, 2011, 1, 6, true}},
                  {{Kind::UncoveredSpan, d(15, 1, 2011), d(31, 1, 2011)}}},
        CourtCase{"a_span_wholly_before_the_periods_is_not_revalued",
                  d(1, 6, 2009),
                  d(1, 1, 2010),
                  {},
                  {},
                  {{Kind::UncoveredSpan, d(1, 6, 2009), d(31, 12, 2009)}}},
        // The shared boundary day belongs to the later period, which is at arrears interest from
        // the judgment date, its first day.
        CourtCase{"judgment_on_a_shared_boundary_day_begins_the_next_period",
                  d(15, 3, 2010),
                  d(20, 10, 2010),
                  d(1, 7, 2010),
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 2},
                   {d(1, 7, 2010), d(20, 10, 2010), 2010, 5, 2010, 9, 5}},
                  {},
                  true},
        CourtCase{"judgment_inside_the_period_after_a_shared_boundary",
                  d(15, 3, 2010),
                  d(20, 10, 2010),
                  d(10, 8, 2010),
                  {{d(15, 3, 2010), d(1, 7, 2010), 2010, 2, 2010, 5, 2},
                   {d(1, 7, 2010), d(10, 8, 2010), 2010, 5, 2010, 6, 3},
                   {d(10, 8, 2010), d(20, 10, 2010), 2010, 6, 2010, 9, 5}},
                  {},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A calculation looks for the period that holds its start from the first one that reaches it:
// its lines are those of the whole walk, over periods that overlap, leave gaps, lack dates and
// are stored out of order.
TEST(CourtInterest, LinesAreThoseOfTheWholeWalkWhereverTheStartFalls) {
  const QList<RatePeriod> court{{d(1, 1, 2011), d(30, 6, 2011), 3, 5, u"k"_s},
                                {d(1, 1, 2010), d(31, 12, 2012), 2, 4, {}},
                                {QDate(), d(31, 12, 2030), 9, 9, {}},
                                {d(1, 3, 2013), d(31, 12, 2013), 1, 6, {}},
                                {d(1, 2, 2013), QDate(), 8, 8, {}}};
  const RateBook rates(indices(), court, {});
  for (const QDate& start : {d(1, 6, 2009), d(1, 1, 2010), d(15, 3, 2011), d(1, 7, 2011), d(31, 12, 2012),
                             d(15, 2, 2013), d(2, 3, 2013), d(1, 1, 2014)}) {
    for (const QDate& judgment : {QDate(), d(1, 5, 2011)}) {
      const Revaluation r = RevalueCourtInterest(rates, 1000, start, d(1, 6, 2013), judgment);
      const QList<PeriodLine> walk =
          WalkCourtPeriods(rates.CourtPeriods(), start, d(1, 6, 2013), true, judgment);
      ASSERT_EQ(r.lines.size(), walk.size()) << start.toString().toStdString();
      for (qsizetype i = 0; i < walk.size(); ++i) {
        EXPECT_EQ(r.lines[i].from, walk[i].from);
        EXPECT_EQ(r.lines[i].to, walk[i].to);
        EXPECT_EQ(r.lines[i].percent, walk[i].percent);
      }
      const QList<RevaluationWarning> uncovered = UncoveredCourtSpans(rates, start, d(1, 6, 2013));
      if (!judgment.isValid()) {
        EXPECT_EQ(r.warnings, uncovered) << start.toString().toStdString();
      }
    }
  }
}

TEST(CourtInterest, EmptyPeriodsWarnAndEmptyIndexWarnsOnce) {
  const RateBook empty({}, {}, {});
  const Revaluation r = RevalueCourtInterest(empty, 1000, d(1, 3, 2013), d(1, 6, 2014));
  EXPECT_EQ(r.value, 1000.0);
  EXPECT_EQ(r.warnings, (QList<RevaluationWarning>{{Kind::UncoveredSpan, d(1, 3, 2013), d(31, 5, 2014)}}));
  EXPECT_EQ(r.warnings.first().text(),
            u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/03/2013 עד 31/05/2014: "
            u"לימים אלה לא חושבו הצמדה וריבית."_s);

  const RateBook noIndex(
      {}, {{d(1, 1, 2010), d(30, 6, 2010), 2, 4, {}}, {d(1, 7, 2010), d(31, 12, 2010), 3, 5, {}}}, {});
  const Revaluation unlinked = RevalueCourtInterest(noIndex, 1000, d(1, 3, 2010), d(1, 9, 2010));
  EXPECT_EQ(unlinked.zeroIndexLinks, 2);
  EXPECT_EQ(unlinked.warnings, (QList<RevaluationWarning>{{Kind::ZeroIndex, {}, {}}}));
  EXPECT_EQ(unlinked.linkage, 0.0);
  EXPECT_GT(unlinked.interest, 0.0);
  expectTotalsOfLines(empty, 1000, d(1, 3, 2013), d(1, 6, 2014), {}, {});
  expectTotalsOfLines(noIndex, 1000, d(1, 3, 2010), d(1, 9, 2010), {}, {});
}

TEST(CourtInterest, SwitchesTurnLinkageAndInterestOffForOneCalculation) {
  const auto rates = book();
  const Revaluation both = RevalueCourtInterest(*rates, 1000, d(15, 3, 2010), d(20, 10, 2010));
  const Revaluation noInterest =
      RevalueCourtInterest(*rates, 1000, d(15, 3, 2010), d(20, 10, 2010), {}, {true, false});
  const Revaluation noLinkage =
      RevalueCourtInterest(*rates, 1000, d(15, 3, 2010), d(20, 10, 2010), {}, {false, true});
  EXPECT_EQ(noInterest.interest, 0.0);
  EXPECT_NEAR(noInterest.value, 1000 * idx(2010, 9) / idx(2010, 2),
              1e-9);  // the linkage compounds to one ratio
  EXPECT_EQ(noLinkage.linkage, 0.0);
  EXPECT_GT(both.value, noInterest.value);
  EXPECT_GT(both.value, noLinkage.value);
}

TEST(RateBook, IndexByTheRuleOfThe15thFromUnsortedRowsAndTheLatestEarlierMonth) {
  const RateBook rates(
      {{u"2014"_s, u"03"_s, 103.456}, {u"2013"_s, u"12"_s, 99.0}, {u"2014"_s, u"01"_s, 101.0}}, {}, {});
  EXPECT_EQ(rates.Index(d(10, 3, 2014)).value, 101.0);   // 01/2014
  EXPECT_EQ(rates.Index(d(14, 2, 2014)).value, 99.0);    // 12/2013
  EXPECT_EQ(rates.Index(d(20, 3, 2014)).value, 101.0);   // 02/2014 missing: 01/2014
  EXPECT_EQ(rates.Index(d(15, 4, 2014)).value, 103.46);  // 03/2014, in cents
  EXPECT_EQ(rates.Index(d(20, 3, 2014)).madadMonth().text(), u"02/2014"_s);
  EXPECT_EQ(rates.Index(d(1, 1, 2013)).value, 0.0);
  // A month sought after the last one entered takes the last; a month entered twice, the value
  // read last.
  EXPECT_EQ(rates.Index(d(20, 8, 2016)).value, 103.46);
  const RateBook twice({{u"2014"_s, u"01"_s, 101.0}, {u"2013"_s, u"12"_s, 99.0}, {u"2014"_s, u"01"_s, 105.0}}, {},
                       {});
  EXPECT_EQ(twice.Index(d(10, 3, 2014)).value, 105.0);
  EXPECT_EQ(twice.Index(d(10, 2, 2014)).value, 99.0);
}

// Most lines begin and end on a period's first or last day, whose index the book keeps; every
// line carries the index of its own two days all the same, with periods out of order, one
// inside another, one without an end, and a judgment date that splits a line.
TEST(CourtInterest, EachLineCarriesTheIndexOfItsOwnDays) {
  const QList<RatePeriod> court{{d(1, 7, 2010), d(31, 12, 2010), 3, 5, {}},
                                {d(1, 1, 2010), d(30, 6, 2010), 2, 4, {}},
                                {d(15, 3, 2010), d(14, 4, 2010), 1, 2, {}},
                                {d(1, 1, 2011), QDate(), 3, 6, {}},
                                {d(1, 1, 2011), d(31, 12, 2011), 3.5, 6, u"k"_s}};
  const RateBook rates(indices(), court, {});
  struct Case {
    QDate start, end, judgment;
  };
  for (const Case& c : {Case{d(1, 1, 2010), d(31, 12, 2011), {}}, Case{d(10, 2, 2010), d(20, 11, 2011), d(14, 7, 2010)},
                        Case{d(15, 3, 2010), d(20, 9, 2010), d(1, 7, 2010)}}) {
    const Revaluation r = RevalueCourtInterest(rates, 1000, c.start, c.end, c.judgment);
    ASSERT_GE(r.lines.size(), 2);
    for (const RevaluationLine& l : r.lines) {
      SCOPED_TRACE(l.from.toString(Qt::ISODate).toStdString() + " " + l.to.toString(Qt::ISODate).toStdString());
      for (const auto& [found, day] : {std::pair{l.fromIndex, l.from}, std::pair{l.toIndex, l.to}}) {
        const IndexLookup direct = rates.Index(day);
        EXPECT_EQ(found.value, direct.value);
        EXPECT_EQ(found.year, direct.year);
        EXPECT_EQ(found.month, direct.month);
      }
    }
  }
}

// Figures worked out by hand (on a calculator, from the rule: every day of the span counted once,
// each line from its first day up to the next line's first day, days / 366, so a line that runs
// to its period's end counts that last day; the index of a date, in cents, that of two months
// back before the 15th and of the month before from the 15th, else the latest earlier month
// entered; the line linked by its two indices, then interest on the linked sum, simple for a
// period marked "k", compound otherwise; the sum rounded to cents first), on an index of literal
// values that falls once (04/2020), has a value of three decimals (03/2020) and lacks a month
// (10/2021). None of the figures comes from the engine's helpers or from chain().
// P1 01/01/2020-30/06/2020 linked 2 % arrears 4 % "k"; P2 01/07/2020-31/12/2020 3 % / 6 %;
// no period for January 2021; P3 01/02/2021-31/12/2021 2.5 % / 5 % "k".
TEST(CourtInterest, FiguresWorkedByHand) {
  const QList<IndexRow> index{
      {u"2019"_s, u"11"_s, 100.00}, {u"2019"_s, u"12"_s, 100.40},  {u"2020"_s, u"01"_s, 100.80},
      {u"2020"_s, u"02"_s, 101.10}, {u"2020"_s, u"03"_s, 101.234}, {u"2020"_s, u"04"_s, 100.95},
      {u"2020"_s, u"05"_s, 102.50}, {u"2020"_s, u"06"_s, 102.70},  {u"2020"_s, u"07"_s, 103.40},
      {u"2020"_s, u"08"_s, 103.60}, {u"2020"_s, u"09"_s, 104.10},  {u"2020"_s, u"10"_s, 104.80},
      {u"2020"_s, u"11"_s, 105.30}, {u"2020"_s, u"12"_s, 106.00},  {u"2021"_s, u"01"_s, 106.20},
      {u"2021"_s, u"02"_s, 106.90}, {u"2021"_s, u"03"_s, 107.30},  {u"2021"_s, u"04"_s, 107.80},
      {u"2021"_s, u"05"_s, 108.40}, {u"2021"_s, u"06"_s, 108.90},  {u"2021"_s, u"07"_s, 109.50},
      {u"2021"_s, u"08"_s, 110.20}, {u"2021"_s, u"09"_s, 110.60},  {u"2021"_s, u"11"_s, 111.50},
      {u"2021"_s, u"12"_s, 112.00}};
  const RateBook rates(index,
                       {{d(1, 2, 2021), d(31, 12, 2021), 2.5, 5, u"k"_s},
                        {d(1, 1, 2020), d(30, 6, 2020), 2, 4, u"k"_s},
                        {d(1, 7, 2020), d(31, 12, 2020), 3, 6, {}}},
                       {});
  const QList<RevaluationWarning> january{{Kind::UncoveredSpan, d(1, 1, 2021), d(31, 1, 2021)}};
  struct Case {
    const char* name;
    double sum;
    QDate start, end, judgment;
    int lines;
    double value, linkage, interest;
    QList<RevaluationWarning> warnings;
  };
  // One case to a line.
  // clang-format off
  const Case cases[] = {
      // 20/02-20/05/2020, 90 days, index 01/2020 to 04/2020 (it fell):
      // 1000 x 100.95/100.80 = 1001.488095; x (1 + 0.04 x 90/366) = 1011.338798.
      {"one_simple_line_on_a_falling_index", 1000, d(20, 2, 2020), d(20, 5, 2020), {}, 1, 1011.338798,
       1.488095, 9.850703, {}},
      // 10/03-01/07/2020, 113 days (30/06 counted), 01/2020 to 05/2020 (the 10th: two months back;
      // 01/07 from the 15th of no month: two months back too):
      //   1000 x 102.50/100.80 = 1016.865079; x (1 + 0.04 x 113/366) = 1029.423085;
      // 01/07-20/10/2020, 111 days, 05/2020 to 09/2020:
      //   1029.423085 x 104.10/102.50 = 1045.492129; x 1.06^(111/366) = 1064.131985.
      {"two_periods_simple_then_compound", 1000, d(10, 3, 2020), d(20, 10, 2020), {}, 2, 1064.131985,
       32.934123, 31.197862, {}},
      // Judgment 10/09/2020, inside P2:
      //   15/04-01/07, 77 days, 03/2020 (101.234 in cents 101.23) to 05/2020, linked 2 % simple:
      //   2345.67 x 102.50/101.23 = 2375.098044; x (1 + 0.02 x 77/366) = 2385.091626;
      //   01/07-10/09, 71 days, 05/2020 to 07/2020, linked 3 % compound:
      //   2385.091626 x 103.40/102.50 = 2406.033894; x 1.03^(71/366) = 2419.869926;
      //   10/09-15/12, 96 days, 07/2020 to 11/2020, arrears 6 % compound:
      //   2419.869926 x 105.30/103.40 = 2464.335621; x 1.06^(96/366) = 2502.288954.
      {"judgment_inside_a_period", 2345.67, d(15, 4, 2020), d(15, 12, 2020), d(10, 9, 2020), 3, 2502.288954,
       94.836007, 61.782947, {}},
      // A gap in January 2021, the sum 1500.004 rounded to 1500.00:
      //   16/11/2020-01/01/2021, 46 days, 10/2020 to 11/2020, arrears 6 % compound:
      //   1500 x 105.30/104.80 = 1507.156489; x 1.06^(46/366) = 1518.234536;
      //   01/02-14/03/2021, 41 days, 12/2020 to 01/2021 (the gap's rise from 11/2020 not linked),
      //   arrears 5 % simple: 1518.234536 x 106.20/106.00 = 1521.099129;
      //   x (1 + 0.05 x 41/366) = 1529.618947.
      {"a_gap_between_periods", 1500.004, d(16, 11, 2020), d(14, 3, 2021), {}, 2, 1529.618947, 10.021082,
       19.597865, january},
      // Judgment 15/08/2021 after the gap, the end's month 10/2021 not entered (09/2021 taken):
      //   20/05-01/07/2020, 42 days, 04/2020 to 05/2020, linked 2 % simple:
      //   800 x 102.50/100.95 = 812.283309; x (1 + 0.02 x 42/366) = 814.147565;
      //   01/07/2020-01/01/2021, 184 days, 05/2020 to 11/2020, linked 3 % compound:
      //   814.147565 x 105.30/102.50 = 836.387694; x 1.03^(184/366) = 848.909358;
      //   01/02-15/08/2021, 195 days, 12/2020 to 07/2021, linked 2.5 % simple:
      //   848.909358 x 109.50/106.00 = 876.939384; x (1 + 0.025 x 195/366) = 888.619929;
      //   15/08-20/11/2021, 97 days, 07/2021 to 09/2021, arrears 5 % simple:
      //   888.619929 x 110.60/109.50 = 897.546704; x (1 + 0.05 x 97/366) = 909.440424.
      {"judgment_after_a_gap_and_a_missing_month", 800, d(20, 5, 2020), d(20, 11, 2021), d(15, 8, 2021), 4,
       909.440424, 71.480239, 37.960186, january},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Revaluation r = RevalueCourtInterest(rates, c.sum, c.start, c.end, c.judgment);
    EXPECT_EQ(r.lines.size(), c.lines);
    // The figures are given to the millionth.
    EXPECT_NEAR(r.value, c.value, 1e-6);
    EXPECT_NEAR(r.linkage, c.linkage, 1e-6);
    EXPECT_NEAR(r.interest, c.interest, 1e-6);
    EXPECT_EQ(r.warnings, c.warnings);
    const Revaluation totals = RevalueCourtInterestTotals(rates, c.sum, c.start, c.end, c.judgment);
    EXPECT_NEAR(totals.value, c.value, 1e-6);
  }
}

// Monthly periods over 2024, entered day to day (01/01-31/01, 01/02-29/02, ...) as the program
// builds bank tables and as court periods are published, or sharing their boundary day
// (01/01-01/02, 01/02-01/03, ...), stored out of order, on an index that moves every month: a
// span counts each of its days once, so the court interest compounds to 10 % over the 366 days
// of 2024 and the linkage to the ratio of the span's two indices, and the bank table to 1.01^12,
// the year's twelve calendar months, however its lines cut them. Counting each line's days as
// to - from over its period's first and last day loses a day at every boundary (1,096.57 over the
// year).
TEST(RatePeriods, EveryDayOfTheSpanIsCountedOnce) {
  QList<IndexRow> index;
  auto value = [](int year, int month) { return 110.0 + (year - 2023) * 8.4 + month * 0.7 + (month % 3) * 0.21; };
  for (int y = 2023; y <= 2024; ++y)
    for (int m = 1; m <= 12; ++m) index.append({QString::number(y), QString::number(m).rightJustified(2, u'0'), value(y, m)});
  QList<RatePeriod> dayToDay, shared;
  for (int m = 12; m >= 1; --m) {
    const QDate from(2024, m, 1);
    dayToDay.append({from, from.addMonths(1).addDays(-1), 10, 10, {}});
    shared.append({from, from.addMonths(1), 10, 10, {}});
  }
  QList<RatePeriod> bankDayToDay = dayToDay, bankShared = shared;
  for (QList<RatePeriod>* table : {&bankDayToDay, &bankShared})
    for (RatePeriod& p : *table) p.arrearsPercent = 12;
  const RateBook dayToDayBook(index, dayToDay, {{u"01"_s, bankDayToDay}});
  const RateBook sharedBook(index, shared, {{u"01"_s, bankShared}});

  // The year's figures, by hand: 1000 x 1.1 and 1000 x 1.01^12 = 1,126.83.
  const RateBook flat({{u"2023"_s, u"11"_s, 100.0}, {u"2024"_s, u"11"_s, 100.0}}, dayToDay, {{u"01"_s, bankDayToDay}});
  EXPECT_NEAR(RevalueCourtInterest(flat, 1000, d(1, 1, 2024), d(1, 1, 2025)).value, 1100.0, 1e-9);
  EXPECT_EQ(RoundCents(RevalueBankTable(flat, 1000, d(1, 1, 2024), d(1, 1, 2025), u"01"_s, 1).value), 1126.83);

  struct Span {
    const char* name;
    QDate start, end;
    double months;  // the calendar months of the span
  };
  for (const Span& c : {Span{"the_whole_year", d(1, 1, 2024), d(1, 1, 2025), 12},
                        Span{"from_mid_month_to_mid_month", d(15, 3, 2024), d(20, 10, 2024), 7 + 5 / 30.0},
                        Span{"a_period_last_day_alone", d(31, 1, 2024), d(1, 2, 2024), 1 / 30.0},
                        Span{"ending_on_a_period_last_day", d(10, 2, 2024), d(30, 4, 2024), 2 + 20 / 30.0}}) {
    SCOPED_TRACE(c.name);
    const qint64 days = c.start.daysTo(c.end);
    const double linked = 1000 * std::round(value(MadadMonthOf(c.end).year.toInt(), MadadMonthOf(c.end).month.toInt()) * 100) /
                          std::round(value(MadadMonthOf(c.start).year.toInt(), MadadMonthOf(c.start).month.toInt()) * 100);
    for (const RateBook* rates : {&dayToDayBook, &sharedBook}) {
      const Revaluation court = RevalueCourtInterest(*rates, 1000, c.start, c.end);
      const Revaluation bank = RevalueBankTable(*rates, 1000, c.start, c.end, u"01"_s, 1);
      qint64 counted = 0;
      for (const RevaluationLine& l : court.lines) counted += l.from.daysTo(l.to);
      EXPECT_EQ(counted, days);
      EXPECT_NEAR(court.value, linked * std::pow(1.1, days / 366.0), 1e-9);
      EXPECT_NEAR(bank.value, 1000 * std::pow(1.01, c.months), 1e-9);
      EXPECT_TRUE(court.warnings.isEmpty());
      EXPECT_TRUE(bank.warnings.isEmpty());
      EXPECT_EQ(RevalueCourtInterestTotals(*rates, 1000, c.start, c.end).value, court.value);
    }
  }
}

// Edge dates on both walks and every method: month ends, the leap day, a boundary day (which
// belongs to the later period), a span of no days and an end before the start. Court periods
// and bank table "05" of 07/2023-12/2024 entered day to day, stored out of order, on an index
// that moves every month.
TEST(EdgeDates, MonthEndsLeapDayBoundariesNoDaysAndBackwards) {
  auto value = [](int year, int month) {
    const int k = (year - 2023) * 12 + month;
    return 104.0 + k * 0.61 + (k % 4) * 0.35;
  };
  QList<IndexRow> index;
  for (int y = 2023; y <= 2024; ++y)
    for (int m = 1; m <= 12; ++m) index.append({QString::number(y), QString::number(m).rightJustified(2, u'0'), value(y, m)});
  // (linked, arrears, mark) and the bank's percent of each period.
  const QList<RatePeriod> court{{d(1, 3, 2024), d(30, 6, 2024), 3, 6, u"k"_s},
                                {d(1, 7, 2023), d(31, 12, 2023), 1, 3, {}},
                                {d(1, 7, 2024), d(31, 12, 2024), 2.5, 5, {}},
                                {d(1, 1, 2024), d(29, 2, 2024), 2, 4, {}}};
  QList<RatePeriod> bank = court;
  for (RatePeriod& p : bank) p.arrearsPercent = p.arrearsPercent * 2;  // 12, 6, 10, 8
  const RateBook rates(index, court, {{u"05"_s, bank}});
  auto indexOf = [&](const QDate& date) {
    const MadadMonth m = MadadMonthOf(date);
    return std::round(value(m.year.toInt(), m.month.toInt()) * 100) / 100;
  };

  // The days a span counts in each period, at the percent court interest charges there (linked
  // before the judgment, arrears from it on) and whether it is simple; the bank's percent there
  // and the calendar months the bank table counts for those days (whole months from the span's
  // start, the rest of the days / 30, taken to the line's end less those to its beginning).
  struct Part {
    int days;
    double percent;
    bool simple;
    double bankPercent;
    double bankMonths;
  };
  struct Case {
    const char* name;
    QDate start, end, judgment;
    QList<Part> parts;
  };
  const double sum = 1000.0;
  for (const Case& c : {
           Case{"leap_day_to_the_boundary", d(29, 2, 2024), d(1, 3, 2024), {}, {{1, 4, false, 8, 1 / 30.0}}},
           Case{"over_the_boundary_day", d(28, 2, 2024), d(2, 3, 2024), {},
                {{2, 4, false, 8, 2 / 30.0}, {1, 6, true, 12, 1 / 30.0}}},
           // 91 days from the 31st to the last day of June: three calendar months.
           Case{"from_a_31st_inside_one_period", d(31, 3, 2024), d(30, 6, 2024), {}, {{91, 6, true, 12, 3}}},
           Case{"month_end_to_month_end_over_two_boundaries", d(31, 1, 2024), d(31, 7, 2024), {},
                {{30, 4, false, 8, 1 + 1 / 30.0}, {122, 6, true, 12, 4}, {30, 5, false, 10, 29 / 30.0}}},
           Case{"over_the_year_end", d(30, 12, 2023), d(2, 1, 2024), {},
                {{2, 3, false, 6, 2 / 30.0}, {1, 4, false, 8, 1 / 30.0}}},
           Case{"judgment_on_the_boundary_day", d(28, 2, 2024), d(2, 3, 2024), d(1, 3, 2024),
                {{2, 2, false, 8, 2 / 30.0}, {1, 6, true, 12, 1 / 30.0}}},
           Case{"judgment_on_the_leap_day", d(15, 2, 2024), d(15, 3, 2024), d(29, 2, 2024),
                {{14, 2, false, 8, 14 / 30.0}, {1, 4, false, 8, 1 / 30.0}, {14, 6, true, 12, 15 / 30.0}}},
           Case{"no_days_on_the_boundary", d(1, 3, 2024), d(1, 3, 2024), {}, {}},
           Case{"end_before_start", d(2, 3, 2024), d(28, 2, 2024), {}, {}},
       }) {
    SCOPED_TRACE(c.name);
    double courtFactor = 1.0, bankFactor = 1.0;
    qint64 days = 0;
    for (const Part& p : c.parts) {
      courtFactor *= p.simple ? 1 + p.percent / 100 * p.days / 366.0 : std::pow(1 + p.percent / 100, p.days / 366.0);
      bankFactor *= std::pow(1 + p.bankPercent / 1200, p.bankMonths);
      days += p.days;
    }
    const bool backwards = c.end < c.start;
    if (!backwards) {
      ASSERT_EQ(days, c.start.daysTo(c.end));
    }
    const double linked = backwards ? sum : sum * indexOf(c.end) / indexOf(c.start);
    const Revaluation courtR = RevalueCourtInterest(rates, sum, c.start, c.end, c.judgment);
    const Revaluation bankR = RevalueBankTable(rates, sum, c.start, c.end, u"05"_s, 1);
    EXPECT_NEAR(courtR.value, linked * courtFactor, 1e-9);
    EXPECT_NEAR(bankR.value, sum * bankFactor, 1e-9);
    qint64 counted = 0;
    for (const RevaluationLine& l : courtR.lines) counted += l.from.daysTo(l.to);
    EXPECT_EQ(counted, days);
    EXPECT_TRUE(courtR.warnings.isEmpty());
    EXPECT_TRUE(bankR.warnings.isEmpty());
    // Every method: no days and a start after the end give the sum back, nothing less.
    if (c.parts.isEmpty()) {
      for (int method = 0; method <= 4; ++method) {
        const std::optional<Revaluation> r =
            RevalueByMethod(rates, {method, u"05"_s, 1, 12}, sum, c.start, c.end);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->value, sum) << method;
        EXPECT_EQ(r->linkage, 0.0) << method;
        EXPECT_EQ(r->interest, 0.0) << method;
        if (backwards) {
          EXPECT_TRUE(r->lines.isEmpty()) << method;
        }
      }
    }
  }
  // Method 3 from the leap day: a year later is the 28th (12 months, n = 1), the 1st of March a
  // day more.
  EXPECT_NEAR(RevalueCompoundUnlinked(sum, 0.12, d(29, 2, 2024), d(28, 2, 2025), 12).value, 1120.0, 1e-9);
  EXPECT_NEAR(RevalueCompoundUnlinked(sum, 0.12, d(29, 2, 2024), d(1, 3, 2025), 12).value,
              sum * std::pow(1.12, (12 + 1 / 30.0) / 12), 1e-9);
}

// ---- Method 1 ------------------------------------------------------------------------------

struct WageCase {
  const char* name;
  double sum;
  QDate start, end;
  double fromIndex, toIndex;  // the two months' values
  double linkage, interest;
  double percent;
};

class DelayedWageCases : public ::testing::TestWithParam<WageCase> {};

TEST_P(DelayedWageCases, KeepsTheLargerCompensation) {
  const WageCase& c = GetParam();
  const MadadMonth from = MadadMonthOf(c.start);
  const MadadMonth to = MadadMonthOf(c.end);
  const RateBook rates({{from.year, from.month, c.fromIndex}, {to.year, to.month, c.toIndex}}, {}, {});
  const Revaluation r = RevalueDelayedWages(rates, c.sum, c.start, c.end);
  EXPECT_NEAR(r.linkage, c.linkage, 1e-9);
  EXPECT_NEAR(r.interest, c.interest, 1e-9);
  EXPECT_NEAR(r.value, c.sum + c.linkage + c.interest, 1e-9);
  ASSERT_EQ(r.lines.size(), 1);
  EXPECT_EQ(r.lines.first().percent, c.percent);
  EXPECT_EQ(r.lines.first().withIndex, c.percent == 20);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DelayedWageCases,
    ::testing::Values(
        // 15 days: three started weeks (1.25) against one month on a sum linked by 1.5 % (1.218).
        WageCase{"weekly_wins", 1000, d(1, 3, 2010), d(16, 3, 2010), 100, 101.5, 0, 250, 10},
        // The same days with the index up 5 %: one month on the linked sum, 1050 x 1.2, wins.
        WageCase{"monthly_wins_with_a_rising_index", 1000, d(1, 3, 2010), d(16, 3, 2010), 100, 105, 50, 210,
                 20},
        // 960 x 1.25 = 1200 = 960 x 100/96 x 1.2: on a tie the monthly one, with its linkage.
        WageCase{"tie_takes_the_monthly", 960, d(1, 3, 2010), d(16, 3, 2010), 96, 100, 40, 200, 20},
        WageCase{"same_day_linked_sum_only", 1000, d(20, 3, 2010), d(20, 3, 2010), 100, 100, 0, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Method 2 ------------------------------------------------------------------------------

// A warning of days the bank table "01" does not cover.
RevaluationWarning bankGap(const QDate& from, const QDate& to, const QString& table = u"01"_s) {
  RevaluationWarning w{Kind::UncoveredBankSpan, from, to};
  w.table = table;
  return w;
}

TEST(BankTable, CompoundsLineByLineOverUnsortedPeriodsAndWarnsOfDaysNoPeriodCovers) {
  const auto rates = book();
  struct Case {
    const char* name;
    QDate start, end;
    QList<std::pair<double, double>> lines;  // calendar months and percent of each line
    QList<RevaluationWarning> warnings;
  };
  // Every day of the span once: 01/04-30/06/2010 is 91 days at 6 %, 30/06 included. A line
  // counts the calendar months from the span's start to its end less those to its beginning:
  // 01/07-30/08 is 1 month and 29 days, 01/07-31/12 six months; 01/02-01/03/2011 after a gap
  // from 15/01 is 1 month and 14 days less 17 days.
  for (const Case& c :
       {Case{"several_lines", d(1, 4, 2010), d(30, 8, 2010), {{3, 6}, {1 + 29 / 30.0, 12}}, {}},
        Case{"end_on_a_period_end", d(1, 4, 2010), d(31, 12, 2010), {{3, 6}, {6, 12}}, {}},
        Case{"end_in_a_gap", d(1, 4, 2010), d(15, 1, 2011), {{3, 6}, {6, 12}},
             {bankGap(d(1, 1, 2011), d(14, 1, 2011))}},
        Case{"over_the_gap_and_past_the_last_period", d(1, 12, 2010), d(1, 3, 2012), {{1, 12}, {11, 8}},
             {bankGap(d(1, 1, 2011), d(31, 1, 2011)), bankGap(d(1, 1, 2012), d(29, 2, 2012))}},
        Case{"start_a_day_before_the_first_period", d(31, 12, 2009), d(1, 3, 2010), {{2, 6}},
             {bankGap(d(31, 12, 2009), d(31, 12, 2009))}},
        Case{"start_in_a_gap", d(15, 1, 2011), d(1, 3, 2011), {{27 / 30.0, 8}},
             {bankGap(d(15, 1, 2011), d(31, 1, 2011))}},
        Case{"start_after_end", d(30, 8, 2010), d(1, 4, 2010), {}, {}}}) {
    SCOPED_TRACE(c.name);
    const Revaluation r = RevalueBankTable(*rates, 1000, c.start, c.end, u"01"_s, 1);
    double expected = 1000;
    for (const auto& [months, percent] : c.lines) expected *= std::pow(1 + percent / 1200, months);
    ASSERT_EQ(r.lines.size(), c.lines.size());
    EXPECT_NEAR(r.value, expected, 1e-9);
    EXPECT_NEAR(r.interest, expected - 1000, 1e-9);
    EXPECT_EQ(r.linkage, 0.0);
    EXPECT_EQ(r.warnings, c.warnings);
  }
  const Revaluation unknown = RevalueBankTable(*rates, 1000, d(1, 4, 2010), d(30, 8, 2010), u"09"_s, 1);
  EXPECT_EQ(unknown.value, 1000.0);
  ASSERT_EQ(unknown.warnings, (QList<RevaluationWarning>{bankGap(d(1, 4, 2010), d(29, 8, 2010), u"09"_s)}));
  EXPECT_EQ(unknown.warnings.first().text(),
            u"אין בטבלת הריבית של הבנק 09 שיעור ריבית לימים 01/04/2010 עד 29/08/2010: "
            u"לימים אלה לא חושבה ריבית."_s);
  EXPECT_THROW(RevalueBankTable(*rates, 1000, d(1, 4, 2010), d(30, 8, 2010), u"01"_s, 0), GviaError);
}

// ---- Methods 3 and 4 -----------------------------------------------------------------------

TEST(Compound, WorkedExamplesOnAMovingIndexAndNothingBackwards) {
  const auto rates = book();
  // Method 3: months 3 at 12 % over 15/01-15/07: two periods, x 1.0609.
  EXPECT_NEAR(RevalueCompoundUnlinked(1000, 0.12, d(15, 1, 2010), d(15, 7, 2010), 3).value, 1060.9, 1e-9);
  // The span counted once in calendar months: 30 days of January are one month at 1 %, not
  // 1 + 29/30; 31/01-01/05 is three months and a day, a little above 01/01-01/04.
  EXPECT_NEAR(RevalueCompoundUnlinked(100000, 0.12, d(1, 1, 2024), d(31, 1, 2024), 1).value, 101000.0, 1e-6);
  EXPECT_NEAR(RevalueCompoundUnlinked(100000, 0.12, d(1, 1, 2024), d(1, 4, 2024), 3).value, 103000.0, 1e-6);
  EXPECT_NEAR(RevalueCompoundUnlinked(100000, 0.12, d(31, 1, 2024), d(1, 5, 2024), 3).value,
              100000 * std::pow(1.03, (3 + 1 / 30.0) / 3), 1e-6);
  EXPECT_EQ(RoundCents(RevalueCompoundUnlinked(100000, 0.12, d(31, 1, 2024), d(1, 5, 2024), 3).value), 103033.83);
  // Method 4: linked by 06/2010 over 12/2009, then 1 % a month over six calendar months (181 days).
  const Revaluation linked = RevalueCompoundLinked(*rates, 1000, 0.12, d(15, 1, 2010), d(15, 7, 2010), 1);
  const double ratio = std::round(idx(2010, 6) * 100) / std::round(idx(2009, 12) * 100);
  EXPECT_NEAR(linked.linkage, 1000 * ratio - 1000, 1e-9);
  EXPECT_NEAR(linked.value, 1000 * ratio * std::pow(1.01, 6), 1e-9);
  // A start after the end: the sum back, nothing below it.
  EXPECT_EQ(RevalueCompoundUnlinked(1000, 0.12, d(15, 7, 2010), d(15, 1, 2010), 3).value, 1000.0);
  EXPECT_EQ(RevalueCompoundLinked(*rates, 1000, 0.12, d(15, 7, 2010), d(15, 1, 2010), 1).value, 1000.0);
  EXPECT_EQ(RevalueDelayedWages(*rates, 1000, d(15, 7, 2010), d(15, 1, 2010)).value, 1000.0);
  EXPECT_TRUE(RevalueDelayedWages(*rates, 1000, d(15, 7, 2010), d(15, 1, 2010)).lines.isEmpty());
}

TEST(ByMethod, EachMethodNumberReachesItsOwnRule) {
  const auto rates = book();
  const QDate start = d(15, 1, 2010);
  const QDate end = d(15, 7, 2010);
  auto value = [&](const RevaluationTerms& t) { return RevalueByMethod(*rates, t, 1000, start, end)->value; };
  EXPECT_EQ(value({0}), RevalueCourtInterest(*rates, 1000, start, end).value);
  EXPECT_EQ(value({1}), RevalueDelayedWages(*rates, 1000, start, end).value);
  EXPECT_EQ(value({2, u"01"_s, 1}), RevalueBankTable(*rates, 1000, start, end, u"01"_s, 1).value);
  EXPECT_EQ(value({3, {}, 3, 12}), RevalueCompoundUnlinked(1000, 0.12, start, end, 3).value);
  EXPECT_EQ(value({4, {}, 3, 12}), RevalueCompoundLinked(*rates, 1000, 0.12, start, end, 3).value);
  EXPECT_NE(value({3, {}, 3, 12}), value({4, {}, 3, 12}));
  EXPECT_FALSE(RevalueByMethod(*rates, {5}, 1000, start, end).has_value());
  // A row of methods 2 to 4 saved with months 0 is named and left as it is; a card goes on.
  for (const RevaluationTerms& terms :
       {RevaluationTerms{2, u"01"_s, 0}, RevaluationTerms{3, {}, 0, 12}, RevaluationTerms{4, {}, 0, 12}}) {
    const std::optional<Revaluation> r = RevalueByMethod(*rates, terms, 1000, start, end);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value, 1000.0);
    ASSERT_EQ(r->warnings.size(), 1);
    EXPECT_EQ(r->warnings.first().text(),
              u"לקרן בסך 1000.00 מיום 15/01/2010 לא חושבו ריבית והצמדה: מספר החודשים לצירוף הריבית חייב "
              u"להיות 1 לפחות. יש לתקן את הקרן."_s);
  }
}

// ---- The tables read once, the run, the entry points ---------------------------------------

class RevaluationRunTest : public test::RevaluationTest {};

TEST_F(RevaluationRunTest, TablesAreReadOnceAndAgainWhenAnotherConnectionChangesThem) {
  madad(2014, 1, 100);
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  const auto first = RateBook::Current();
  EXPECT_EQ(RateBook::Current(), first);
  EXPECT_EQ(first->Index(d(20, 2, 2014)).value, 100.0);

  // Another workstation adds an index: the next run sees it.
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other-workstation"_s);
    other.setDatabaseName(context().paths.MadadMdbPath);
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2014', '02', 104)"_s));
    other.close();
  }
  QSqlDatabase::removeDatabase(u"other-workstation"_s);
  const auto second = RateBook::Current();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Index(d(20, 3, 2014)).value, 104.0);

  // A change on this program's own connection, and a bank period in Main.db, likewise.
  courtPeriod(d(1, 1, 2015), d(31, 12, 2015), 3, 7);
  const auto third = RateBook::Current();
  EXPECT_EQ(third->CourtPeriods().size(), 2);
  bankPeriod(u"01"_s, d(1, 1, 2014), d(31, 12, 2014), 6);
  EXPECT_EQ(RateBook::Current()->BankPeriods(u"01"_s).size(), 1);
}

TEST_F(RevaluationRunTest, RunRestoresTheSwitchesOnEveryRoadAndGathersWarningsOnce) {
  context().sherokh.DoHatsmada = true;
  context().sherokh.DoRibit = false;
  try {
    RevaluationRun run(false, true);
    EXPECT_FALSE(context().sherokh.DoHatsmada);
    EXPECT_TRUE(context().sherokh.DoRibit);
    EXPECT_EQ(RevaluationRun::Active(), &run);
    throw GviaError(err::General, u"x"_s);
  } catch (const GviaError&) {
  }
  EXPECT_TRUE(context().sherokh.DoHatsmada);
  EXPECT_FALSE(context().sherokh.DoRibit);
  EXPECT_EQ(RevaluationRun::Active(), nullptr);

  // No periods: each sum's uncovered days are told once, joined; the index of 0 once.
  RevaluationRun run(true, true);
  run.CourtInterest(100, d(1, 3, 2013), d(1, 6, 2014));
  run.CourtInterest(100, d(1, 1, 2012), d(1, 6, 2014));
  run.CourtInterest(100, d(1, 1, 2010), d(1, 2, 2010));
  EXPECT_DOUBLE_EQ(SherokhHalanatSakhar(100, d(1, 3, 2014), d(2, 3, 2014), false), 120.0);
  EXPECT_EQ(run.warnings(), (QList<RevaluationWarning>{{Kind::ZeroIndex, {}, {}},
                                                       {Kind::UncoveredSpan, d(1, 1, 2010), d(31, 1, 2010)},
                                                       {Kind::UncoveredSpan, d(1, 1, 2012), d(31, 5, 2014)}}));
  EXPECT_TRUE(warnings_.isEmpty());  // inside a run nothing is shown line by line
}

// A card's run tells each bank table's uncovered days once, joined across its sums.
TEST_F(RevaluationRunTest, BankTableGapsAreToldOncePerTable) {
  bankPeriod(u"01"_s, d(1, 1, 2014), d(31, 3, 2014), 6);
  RevaluationRun run;
  const RevaluationTerms table01{2, u"01"_s, 1};
  const RevaluationTerms table09{2, u"09"_s, 1};
  EXPECT_NEAR(run.ByMethod(table01, 1000, d(15, 1, 2014), d(1, 6, 2014))->value,
              1000 * std::pow(1.005, 2 + 17 / 30.0), 1e-9);  // 15/01-01/04, then no rate
  run.ByMethod(table01, 500, d(1, 2, 2014), d(15, 5, 2014));
  run.ByMethod(table09, 500, d(1, 5, 2014), d(1, 6, 2014));
  EXPECT_EQ(run.warnings(), (QList<RevaluationWarning>{bankGap(d(1, 4, 2014), d(31, 5, 2014)),
                                                       bankGap(d(1, 5, 2014), d(31, 5, 2014), u"09"_s)}));
}

TEST_F(RevaluationRunTest, EntryPointsWriteTheWorkTablesOnlyForARecordedCalculation) {
  flatMadad(2013, 2014, 100);
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  bankPeriod(u"01"_s, d(1, 1, 2014), d(31, 12, 2014), 6);
  const qint64 before = localDb().scalar(u"SELECT total_changes()"_s).toLongLong();
  SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), false, false, QDate());
  SherokhRibitBankait(1000, d(20, 3, 2014), d(20, 4, 2014), u"01"_s, 1, false);
  SherokhHalanatSakhar(1000, d(20, 3, 2014), d(20, 4, 2014), false);
  EXPECT_EQ(localDb().scalar(u"SELECT total_changes()"_s).toLongLong(), before);
  EXPECT_EQ(localCount(u"SHEROKH_TMP"_s), 0);

  context().sherokh.SherokhNum = 1;
  SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), true, true, d(30, 12, 1899));
  EXPECT_EQ(localCount(u"SHEROKH_TMP"_s), 1);
  EXPECT_EQ(localCount(u"SHEROKH_DETAILS"_s), 1);
  EXPECT_TRUE(local(u"SELECT PSKDIN FROM SHEROKH_TABLE"_s).isNull(u"PSKDIN"_s));
  EXPECT_EQ(local(u"SELECT AHOZ_RIBIT FROM SHEROKH_DETAILS"_s).toDouble(u"AHOZ_RIBIT"_s), 6.0);
}

}  // namespace
}  // namespace gvia
