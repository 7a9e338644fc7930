/*
 * Exercises the interest calculations together with the work tables they fill. Each test enters
 * index values and rate periods, sets the number and switches in the shared context().sherokh,
 * runs a calculation, then compares the returned sum with the rows written. SHEROKH_TMP holds the
 * lines of the latest run, while SHEROKH_DETAILS and SHEROKH_TABLE gather recorded runs under
 * their SherokhNum. A recorded run therefore needs a number not used before, and a switch or
 * number set in the context stays in force for the later calls of the same test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RevaluationFixture.h"
#include "core/errors/GviaError.h"
#include "revaluation/Operations.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Takes the day first, as the dates in the comments are written, while QDate wants the year first.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

class OperationsTest : public test::RevaluationTest {};

// The day decides which month is sought: in these tests the 1st and the 10th look two months back
// (10/03 seeks 01), the 15th and the 20th one month back (20/05 seeks 04).
TEST_F(OperationsTest, GetMadadTakesTheMonthSoughtOrTheLatestEarlierOne) {
  madad(2014, 1, 102.345);
  EXPECT_EQ(GetMadad(d(10, 3, 2014)), 102.34);  // 01/2014, cents by halves to even
  EXPECT_EQ(context().sherokh.MadadMonth + u'/' + context().sherokh.MadadYear, u"01/2014"_s);
  // 04/2014 is not entered: the latest earlier month serves, the month sought is kept.
  EXPECT_EQ(GetMadad(d(20, 5, 2014)), 102.34);
  EXPECT_EQ(context().sherokh.MadadMonth, u"04"_s);
  // Only 01/2014 is entered, which is later than the month sought. A later index never stands in,
  // so the answer is 0.
  EXPECT_EQ(GetMadad(d(20, 5, 2012)), 0.0);
}

TEST_F(OperationsTest, CourtInterestOneSimpleLineLinkedThenInterest) {
  // The mark "k" makes the interest simple; the periods entered without it compound by a power of
  // days/366. With no judgment given, the second rate, 6, applies and not the 3.
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6, u"k"_s);
  madad(2014, 2, 100);
  madad(2014, 3, 102);
  context().sherokh.SherokhNum = 1;
  // The sum is rounded to 1000.00 before anything else. 20/03 takes the index of 02/2014 and 20/04
  // that of 03/2014, so linkage brings it to 1020.00; 31 days then add 5.18, and the year counts
  // 366 days although 2014 has 365.
  const double result = SherokhPsikatRibit(1000.004, d(20, 3, 2014), d(20, 4, 2014), true, false, QDate());
  // 1000.00 linked by 102/100, then 31/366 of a year at 6 % simple.
  const double interest = 1020.0 * 0.06 * 31.0 / 366.0;
  EXPECT_NEAR(result, 1020.0 + interest, 1e-9);
  EXPECT_NEAR(context().sherokh.SherokhHatsmadaTotal, 20.0, 1e-9);
  EXPECT_NEAR(context().sherokh.SherokhRibitTotal, interest, 1e-9);

  Recordset tmp = local(u"SELECT * FROM SHEROKH_TMP ORDER BY NUMINLINE"_s);
  ASSERT_EQ(tmp.recordCount(), 1);
  EXPECT_EQ(tmp.toInt(u"NUMINLINE"_s), 1);
  EXPECT_EQ(tmp.toDouble(u"SCOM"_s), 1000.0);
  EXPECT_EQ(tmp.text(u"FROM_MADAD_DATE"_s), u"02/2014"_s);
  EXPECT_EQ(tmp.toDouble(u"FROM_MADAD"_s), 100.0);
  EXPECT_EQ(tmp.text(u"TO_MADAD_DATE"_s), u"03/2014"_s);
  EXPECT_EQ(tmp.toDouble(u"TO_MADAD"_s), 102.0);
  EXPECT_NEAR(tmp.toDouble(u"HATSMADA"_s), 20.0, 1e-9);
  EXPECT_NEAR(tmp.toDouble(u"RIBIT"_s), interest, 1e-9);
  EXPECT_EQ(tmp.toDouble(u"AHOZ_RIBIT"_s), 6.0);
  EXPECT_NEAR(tmp.toDouble(u"TOTAL"_s), result, 1e-9);
  EXPECT_EQ(tmp.text(u"SIMON1"_s), u"k"_s);
  EXPECT_EQ(localCount(u"SHEROKH_DETAILS"_s), 1);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 1);
  EXPECT_TRUE(warnings_.isEmpty());
}

TEST_F(OperationsTest, CourtInterestWithJudgmentRecordsItsLinesAndTableLine) {
  // An index that never moves keeps linkage at zero, so the result shows interest alone.
  flatMadad(2009, 2010, 100);
  courtPeriod(d(1, 1, 2010), d(30, 6, 2010), 2, 4);
  courtPeriod(d(1, 7, 2010), d(31, 12, 2010), 3, 5);
  context().sherokh.SherokhNum = 7;
  context().sherokh.SherokhShitaName = u"פסיקת ריבית - כלל (3)"_s;
  const double result = SherokhPsikatRibit(1000, d(15, 3, 2010), d(20, 10, 2010), true, true, d(10, 5, 2010));
  // 56 days from 15/03 to the judgment on 10/05 at the linked rate of 2 %, 52 days to 01/07 at the
  // arrears rate of 4 %, then 111 days to 20/10 at the next period's 5 %. Each line compounds on
  // the one before.
  const double expected =
      1000 * std::pow(1.02, 56.0 / 366) * std::pow(1.04, 52.0 / 366) * std::pow(1.05, 111.0 / 366);
  EXPECT_NEAR(result, expected, 1e-9);

  Recordset details = local(u"SELECT * FROM SHEROKH_DETAILS ORDER BY NUMINLINE"_s);
  ASSERT_EQ(details.recordCount(), 3);
  const double rates[] = {2, 4, 5};
  for (int i = 0; i < 3; ++i, details.moveNext()) {
    EXPECT_EQ(details.toInt(u"NUMLINE"_s), 7);
    EXPECT_EQ(details.toInt(u"NUMINLINE"_s), i + 1);
    EXPECT_EQ(details.toDouble(u"AHOZ_RIBIT"_s), rates[i]);
    EXPECT_EQ(details.toDouble(u"HATSMADA"_s), 0.0);
  }
  // Counted from zero, so this is the third line. The loop has run past the end, and the recordset
  // must be moved back before it is read.
  details.moveTo(2);
  EXPECT_EQ(details.date(u"FROM"_s), d(1, 7, 2010));
  EXPECT_EQ(details.date(u"TO"_s), d(20, 10, 2010));

  Recordset table = local(u"SELECT * FROM SHEROKH_TABLE"_s);
  ASSERT_EQ(table.recordCount(), 1);
  EXPECT_EQ(table.toInt(u"NUM"_s), 7);
  EXPECT_EQ(table.date(u"PSKDIN"_s), d(10, 5, 2010));
  EXPECT_EQ(table.text(u"SHITA_NAME"_s), u"פסיקת ריבית - כלל (3)"_s);
  // The table line keeps the total in whole cents, while the returned value keeps its full
  // precision.
  EXPECT_EQ(table.toDouble(u"TOTAL"_s), std::round(expected * 100) / 100);
  // These two columns belong to the methods that compound every so many months or read a bank
  // table; court interest leaves them empty.
  EXPECT_TRUE(table.isNull(u"TABLE_NUM"_s));
  EXPECT_TRUE(table.isNull(u"MONTHS_TABLE"_s));
  // The method is kept with the line; court interest goes by the table's rates, no one rate.
  EXPECT_EQ(table.value(u"SHITA_CODE"_s), QVariant(0));
  EXPECT_TRUE(table.isNull(u"AHOZ_RIBIT"_s));
}

// The judgment date goes into the recorded calculation whenever one is given; the flag only
// decides whether it splits the span into linked and arrears interest.
TEST_F(OperationsTest, RecordedCalculationKeepsTheJudgmentDateWithTheFlagOnOrOff) {
  for (int y = 2009; y <= 2010; ++y)
    for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2009) * 12 + m * 1.7);
  // The later period is stored first, so the expected order of rates holds only if the lines
  // follow the dates and not the order of entry.
  courtPeriod(d(1, 7, 2010), d(31, 12, 2010), 3, 5);
  courtPeriod(d(1, 1, 2010), d(30, 6, 2010), 2, 4);
  // With the flag on, the judgment adds a line at 2 % before 10/05/2010. With it off, the span is
  // cut only at 01/07/2010, giving 4 and 5. The date 30/12/1899 is the zero of OLE dates and
  // counts as no date at all.
  const struct {
    const char* name;
    bool flag;
    QDate date;
    QDate recorded;  // null: PSKDIN stays empty
    QList<double> rates;
  } cases[] = {
      {"flag on", true, d(10, 5, 2010), d(10, 5, 2010), {2, 4, 5}},
      {"flag off", false, d(10, 5, 2010), d(10, 5, 2010), {4, 5}},
      {"zero date", false, QDate(1899, 12, 30), {}, {4, 5}},
      {"no date", false, {}, {}, {4, 5}},
  };
  int num = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case records its run, and a number recorded twice makes the calculation throw.
    context().sherokh.SherokhNum = ++num;
    SherokhPsikatRibit(1000, d(15, 3, 2010), d(20, 10, 2010), true, c.flag, c.date);
    Recordset table = local(u"SELECT PSKDIN FROM SHEROKH_TABLE WHERE NUM = %1"_s.arg(num));
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.isNull(u"PSKDIN"_s), c.recorded.isNull());
    if (!c.recorded.isNull()) {
      EXPECT_EQ(table.date(u"PSKDIN"_s), c.recorded);
    }
    QList<double> rates;
    Recordset details =
        local(u"SELECT AHOZ_RIBIT FROM SHEROKH_DETAILS WHERE NUMLINE = %1 ORDER BY NUMINLINE"_s.arg(num));
    for (const QVariantList& r : details.rows()) rates << r[0].toDouble();
    EXPECT_EQ(rates, c.rates);
  }
}

TEST_F(OperationsTest, ZeroIndexWarnsOncePerLineAndNamesTheFileOnlyWhenSet) {
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  // No index is entered, so both ends of the span read 0, yet a single warning is expected for the
  // line. The span has no days, which leaves the sum as it was.
  const double result = SherokhPsikatRibit(1000, d(1, 3, 2014), d(1, 3, 2014), false, false, QDate());
  EXPECT_EQ(result, 1000.0);
  ASSERT_EQ(warnings_.size(), 1);
  EXPECT_EQ(warnings_[0],
            u"ערך המדד בתקופה שווה ל '0' , יש לבדוק את התאריכים בטווח או לבדוק את התיק הנוכחי שבסריקה. "
            u"\rמדדי המחירים לצרכן מוזנים בתפריט מערכת ← טבלאות ← \"מדדים\"."_s);
  context().sherokh.SherokhTikNum = u"000123"_s;
  SherokhPsikatRibit(1000, d(1, 3, 2014), d(1, 3, 2014), false, false, QDate());
  // The first run had no file number in the context, so only this second message carries the added
  // ending.
  EXPECT_TRUE(warnings_[1].endsWith(u"\rאו לבדוק תיק פנימי מספר: 000123"_s));
}

TEST_F(OperationsTest, SwitchesTurnLinkageAndInterestOff) {
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  madad(2014, 2, 100);
  madad(2014, 3, 110);
  context().sherokh.DoRibit = false;
  context().sherokh.SherokhNum = 1;
  // Linkage alone: 1000 * 110 / 100 = 1100, with no interest on top.
  EXPECT_NEAR(SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), true, false, QDate()), 1100, 1e-9);
  EXPECT_EQ(local(u"SELECT RIBIT FROM SHEROKH_TMP"_s).toDouble(u"RIBIT"_s), 0.0);
  // The switch has to be put back, or the next run would have neither linkage nor interest.
  context().sherokh.DoRibit = true;
  context().sherokh.DoHatsmada = false;
  context().sherokh.SherokhNum = 2;
  SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), true, false, QDate());
  Recordset tmp = local(u"SELECT * FROM SHEROKH_TMP"_s);
  EXPECT_EQ(tmp.toDouble(u"HATSMADA"_s), 0.0);
  EXPECT_EQ(tmp.toDouble(u"TO_MADAD"_s), 110.0);  // the index columns are still filled
  EXPECT_GT(tmp.toDouble(u"RIBIT"_s), 0.0);
}

TEST_F(OperationsTest, NoPeriodForTheSpanLeavesTheSumAndEmptiesTheLines) {
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  flatMadad(2013, 2014, 100);
  // Fills SHEROKH_TMP with a line, so that the empty table below shows it was cleared by the next
  // run.
  SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), false, false, QDate());
  // No rate period touches 2013, so the sum comes back exactly as given. Once a period applies, as
  // in the last call of this test, it is first rounded to 1000.01.
  EXPECT_EQ(SherokhPsikatRibit(1000.006, d(1, 1, 2013), d(20, 12, 2013), false, false, QDate()), 1000.006);
  EXPECT_EQ(localCount(u"SHEROKH_TMP"_s), 0);
  EXPECT_EQ(context().sherokh.SherokhHatsmadaTotal, 0.0);
  EXPECT_EQ(context().sherokh.SherokhRibitTotal, 0.0);
  // A start before the period: its days from 01/01/2014 on, 109 days at 6 %.
  EXPECT_NEAR(SherokhPsikatRibit(1000.006, d(1, 1, 2013), d(20, 4, 2014), false, false, QDate()),
              1000.01 * std::pow(1.06, 109 / 366.0), 1e-9);
  EXPECT_NEAR(context().sherokh.SherokhRibitTotal, 1000.01 * (std::pow(1.06, 109 / 366.0) - 1), 1e-9);
}

TEST_F(OperationsTest, DelayedWagesRecordTheWinningCompensation) {
  flatMadad(2013, 2014, 100);
  context().sherokh.SherokhNum = 1;
  // 15 days: three started weeks, 1.25 against one month's 1.20.
  EXPECT_NEAR(SherokhHalanatSakhar(1000, d(1, 3, 2014), d(16, 3, 2014), true), 1250, 1e-9);
  EXPECT_NEAR(context().sherokh.SherokhRibitTotal, 250, 1e-9);
  EXPECT_EQ(context().sherokh.SherokhHatsmadaTotal, 0.0);
  Recordset weekly = local(u"SELECT * FROM SHEROKH_DETAILS"_s);
  EXPECT_EQ(weekly.toDouble(u"AHOZ_RIBIT"_s), 10.0);
  // The weekly compensation uses no index, so its columns are null and not 0.
  EXPECT_TRUE(weekly.isNull(u"FROM_MADAD"_s));
  EXPECT_TRUE(weekly.isNull(u"TO_MADAD_DATE"_s));

  // One day: 1.05 against 1.20, the monthly one wins with its index columns.
  context().sherokh.SherokhNum = 2;
  EXPECT_NEAR(SherokhHalanatSakhar(1000, d(1, 3, 2014), d(2, 3, 2014), true), 1200, 1e-9);
  Recordset monthly = local(u"SELECT * FROM SHEROKH_DETAILS WHERE NUMLINE = 2"_s);
  EXPECT_EQ(monthly.toDouble(u"AHOZ_RIBIT"_s), 20.0);
  // The monthly compensation is linked, and 01/03 seeks the index two months back.
  EXPECT_EQ(monthly.text(u"FROM_MADAD_DATE"_s), u"01/2014"_s);
  EXPECT_EQ(monthly.toDouble(u"TOTAL"_s), 1200.0);
  Recordset table = local(u"SELECT * FROM SHEROKH_TABLE WHERE NUM = 2"_s);
  EXPECT_EQ(table.toDouble(u"RIBIT"_s), 200.0);
  EXPECT_TRUE(table.isNull(u"PSKDIN"_s));
}

TEST_F(OperationsTest, BankTableCompoundsLineByLine) {
  bankPeriod(u"01"_s, d(1, 1, 2014), d(30, 6, 2014), 6);
  bankPeriod(u"01"_s, d(1, 7, 2014), d(31, 12, 2014), 12);
  // Covers the same dates at 50 %, so a calculation that ignored the table number would be far
  // off.
  bankPeriod(u"02"_s, d(1, 1, 2014), d(31, 12, 2014), 50);
  context().sherokh.SherokhNum = 3;
  const double result = SherokhRibitBankait(1000, d(1, 4, 2014), d(30, 8, 2014), u"01"_s, 1, true);
  // 01/04-01/07 at 6 %: three calendar months (91 days, 30/06 counted); then at 12 % to 30/08,
  // one month and 29 days.
  const double first = 1000 * std::pow(1.005, 3);
  // 12 % a year is 1 % a month; the 29 odd days count as 29/30 of a month in the exponent, which
  // gives about 1035.13.
  EXPECT_NEAR(result, first * std::pow(1.01, 1 + 29 / 30.0), 1e-9);
  Recordset lines = local(u"SELECT * FROM SHEROKH_DETAILS ORDER BY NUMINLINE"_s);
  ASSERT_EQ(lines.recordCount(), 2);
  lines.moveNext();
  // The second line starts from the total of the first, 1015.08, not from the original 1000.
  EXPECT_NEAR(lines.toDouble(u"SCOM"_s), first, 1e-9);
  // Bank lines store 0 for the index but null for its date, unlike the weekly wage lines, where
  // the index itself is null.
  EXPECT_EQ(lines.toDouble(u"FROM_MADAD"_s), 0.0);
  EXPECT_TRUE(lines.isNull(u"FROM_MADAD_DATE"_s));
  Recordset table = local(u"SELECT * FROM SHEROKH_TABLE"_s);
  EXPECT_EQ(table.text(u"TABLE_NUM"_s), u"01"_s);
  EXPECT_EQ(table.toInt(u"MONTHS_TABLE"_s), 1);
  EXPECT_EQ(table.toDouble(u"HATSMADA"_s), 0.0);

  // A table without periods: the sum unchanged, and a table line of no interest.
  context().sherokh.SherokhNum = 4;
  EXPECT_EQ(SherokhRibitBankait(500, d(1, 4, 2014), d(30, 8, 2014), u"09"_s, 1, true), 500.0);
  Recordset empty = local(u"SELECT * FROM SHEROKH_TABLE WHERE NUM = 4"_s);
  EXPECT_EQ(empty.toDouble(u"RIBIT"_s), 0.0);
  EXPECT_EQ(empty.toDouble(u"TOTAL"_s), 500.0);
  EXPECT_EQ(localCount(u"SHEROKH_TMP"_s), 0);
}

TEST_F(OperationsTest, BankTableMonthsZeroFailsAndKeepsTheWorkTables) {
  bankPeriod(u"01"_s, d(1, 1, 2014), d(31, 12, 2014), 6);
  context().sherokh.SherokhNum = 1;
  SherokhRibitBankait(1000, d(1, 4, 2014), d(30, 8, 2014), u"01"_s, 1, true);
  // Read before the failing call, whose shorter span would give another total if it reached the
  // table.
  const double before = local(u"SELECT TOTAL FROM SHEROKH_TMP"_s).toDouble(u"TOTAL"_s);
  context().sherokh.SherokhNum = 2;
  // Zero months between compoundings cannot be worked with and throws. The number 2 is unused, so
  // the failure does not come from a repeated number.
  EXPECT_THROW(SherokhRibitBankait(1000, d(1, 4, 2014), d(30, 5, 2014), u"01"_s, 0, true), GviaError);
  EXPECT_EQ(local(u"SELECT TOTAL FROM SHEROKH_TMP"_s).toDouble(u"TOTAL"_s), before);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 1);
}

TEST_F(OperationsTest, CompoundUnlinkedAndLinked) {
  context().sherokh.SherokhNum = 1;
  // The rate goes in as a fraction and is recorded as a percentage, 12. Compounding every 3 months
  // gives 3 % twice over six months: 1000 * 1.03^2 = 1060.90.
  EXPECT_NEAR(SherokhRibitLoTsmoda(1000, 0.12, d(15, 1, 2014), d(15, 7, 2014), 3, true), 1060.9, 1e-9);
  Recordset unlinked = local(u"SELECT * FROM SHEROKH_DETAILS"_s);
  EXPECT_EQ(unlinked.toDouble(u"AHOZ_RIBIT"_s), 12.0);
  EXPECT_EQ(unlinked.toDouble(u"RIBIT"_s), 60.9);
  EXPECT_TRUE(unlinked.isNull(u"FROM_MADAD"_s));
  EXPECT_EQ(local(u"SELECT MONTHS_TABLE FROM SHEROKH_TABLE"_s).toInt(u"MONTHS_TABLE"_s), 3);

  madad(2013, 12, 100);
  madad(2014, 2, 102);
  context().sherokh.SherokhNum = 2;
  const double interest = 1020 * (std::pow(1.01, 2) - 1);  // two calendar months of 59 days
  // Linkage comes first, 1000 * 102 / 100 = 1020, and interest runs on the linked sum: 1020 *
  // 1.01^2 = 1040.50. Whole calendar months are counted, so the 59 days make exactly two.
  EXPECT_NEAR(SherokhRibitTsmoda(1000, 0.12, d(15, 1, 2014), d(15, 3, 2014), 1, true), 1020 + interest, 1e-9);
  Recordset linked = local(u"SELECT * FROM SHEROKH_DETAILS WHERE NUMLINE = 2"_s);
  EXPECT_EQ(linked.text(u"FROM_MADAD_DATE"_s), u"12/2013"_s);
  EXPECT_EQ(linked.toDouble(u"TO_MADAD"_s), 102.0);
  EXPECT_EQ(linked.toDouble(u"HATSMADA"_s), 20.0);

  // Linkage off: interest on the unlinked sum, the index columns still shown.
  context().sherokh.DoHatsmada = false;
  context().sherokh.SherokhNum = 3;
  // Interest now runs on the bare 1000, giving 1020.10.
  EXPECT_NEAR(SherokhRibitTsmoda(1000, 0.12, d(15, 1, 2014), d(15, 3, 2014), 1, true),
              1000 * std::pow(1.01, 2), 1e-9);
  Recordset off = local(u"SELECT * FROM SHEROKH_DETAILS WHERE NUMLINE = 3"_s);
  EXPECT_EQ(off.toDouble(u"HATSMADA"_s), 0.0);
  EXPECT_EQ(off.toDouble(u"FROM_MADAD"_s), 100.0);

  EXPECT_THROW(SherokhRibitLoTsmoda(1000, 0.12, d(15, 1, 2014), d(15, 7, 2014), 0, true), GviaError);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 3);
}

TEST_F(OperationsTest, ANumberAlreadyRecordedFailsWithoutHalfACalculation) {
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  flatMadad(2013, 2014, 100);
  context().sherokh.SherokhNum = 1;
  SherokhPsikatRibit(1000, d(20, 3, 2014), d(20, 4, 2014), true, false, QDate());
  // The number is still 1. The different sum and end date let the checks below tell which run the
  // rows come from: the failed one must leave all three tables as the first run left them.
  EXPECT_THROW(SherokhPsikatRibit(2000, d(20, 3, 2014), d(20, 5, 2014), true, false, QDate()), GviaError);
  EXPECT_EQ(localCount(u"SHEROKH_DETAILS"_s), 1);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 1);
  EXPECT_EQ(local(u"SELECT SCOM FROM SHEROKH_TMP"_s).toDouble(u"SCOM"_s), 1000.0);
}

}  // namespace
}  // namespace gvia
