#include <gtest/gtest.h>

#include <cmath>

#include <QFile>

#include "RevaluationFixture.h"
#include "core/results/Rounding.h"
#include "core/text/CodePage1255.h"
#include "revaluation/Operations.h"
#include "revaluation/SherokhCalculator.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

class SherokhCalculatorTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    flatMadad(2013, 2014, 100);
    courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  }
  SherokhRunInput input(int method, const QString& sum = u"1000"_s) {
    SherokhRunInput in;
    in.sumText = sum;
    in.startText = u"01/03/2014"_s;
    in.endText = u"01/05/2014"_s;
    in.judgmentText = u"  /  /    "_s;
    in.method = method;
    in.methodName = SherokhMethodCaption(method);
    in.compoundMonthsText = u"03"_s;
    in.bankMonthsText = u"03"_s;
    in.rateText = u"4.5"_s;
    return in;
  }
  QList<int> nums() {
    QList<int> out;
    const Recordset rows = SherokhTableRows();
    for (const QVariantList& r : rows.rows()) out << r[0].toInt();
    return out;
  }
};

TEST_F(SherokhCalculatorTest, NumbersGrowFromTheHighestPresent) {
  for (int i = 0; i < 3; ++i) RunSherokhCalculation(input(0));
  EXPECT_EQ(nums(), (QList<int>{1, 2, 3}));
  DeleteCalculation(3);
  RunSherokhCalculation(input(1));
  EXPECT_EQ(nums(), (QList<int>{1, 2, 3}));
  DeleteCalculation(2);
  RunSherokhCalculation(input(1));
  EXPECT_EQ(nums(), (QList<int>{1, 3, 4}));
  EXPECT_EQ(localCount(u"SHEROKH_DETAILS WHERE NUMLINE = 2"_s), 0);
  DeleteAllCalculations();
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s) + localCount(u"SHEROKH_DETAILS"_s), 0);
}

TEST_F(SherokhCalculatorTest, DateChecksRefuseWithoutRecording) {
  SherokhRunInput backwards = input(0);
  backwards.endText = u"28/02/2014"_s;
  EXPECT_EQ(RunSherokhCalculation(backwards).result, SherokhRunResult::EndBeforeStart);
  SherokhRunInput late = input(0);
  late.useJudgment = true;
  late.judgmentText = u"02/05/2014"_s;
  EXPECT_EQ(RunSherokhCalculation(late).result, SherokhRunResult::JudgmentOutOfOrder);
  SherokhRunInput blank = input(3);
  blank.startText = u"  /  /    "_s;
  const SherokhRunOutcome bad = RunSherokhCalculation(blank);
  EXPECT_EQ(bad.result, SherokhRunResult::BadDate);
  EXPECT_EQ(bad.badDateBox, 0);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 0);
  // The number and the method of a refused run stay set.
  EXPECT_EQ(context().sherokh.SherokhNum, 1);

  // Equal dates, and a judgment date on either end, are accepted; an unused judgment box is not read.
  SherokhRunInput same = input(0);
  same.endText = same.startText;
  same.useJudgment = true;
  same.judgmentText = same.startText;
  EXPECT_EQ(RunSherokhCalculation(same).result, SherokhRunResult::Calculated);
  EXPECT_EQ(RunSherokhCalculation(input(1)).result, SherokhRunResult::Calculated);
}

TEST_F(SherokhCalculatorTest, RunReadsTheBoxesAndRestoresTheSwitches) {
  SherokhRunInput in = input(3, u"abc"_s);
  in.linkage = false;
  in.interest = false;
  EXPECT_EQ(RunSherokhCalculation(in).value, 0.0);  // no leading number: 0 revalued
  EXPECT_TRUE(context().sherokh.DoHatsmada);
  EXPECT_TRUE(context().sherokh.DoRibit);

  SherokhRunInput rate = input(3);
  rate.startText = u"15/01/2014"_s;
  rate.endText = u"15/07/2014"_s;
  rate.rateText = u"12"_s;
  EXPECT_NEAR(RunSherokhCalculation(rate).value, 1060.9, 1e-9);
  Recordset last = SherokhTableRows();
  last.moveLast();
  EXPECT_EQ(last.text(u"SHITA_NAME"_s), u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s);
  EXPECT_EQ(SherokhDetailRows(last.toInt(u"NUM"_s)).toDouble(u"AHOZ_RIBIT"_s), 12.0);

  EXPECT_EQ(MonthsFromText(u"2.5"_s), 2);
  EXPECT_EQ(MonthsFromText(u"3.5"_s), 4);
  EXPECT_EQ(MonthsFromText(QString()), 0);
}

// A rate typed with a comma for the decimal point is refused, naming the point, and no
// calculation is recorded; the sum box is checked the same way.
TEST_F(SherokhCalculatorTest, ARateOrSumBreakingTheNumberRuleRecordsNothing) {
  const struct {
    const char* name;
    int box;
    QString sum, rate, refusal;  // a part of the refusal
  } cases[] = {{"rate 5,25", 1, u"1000"_s, u"5,25"_s, u"נקודה עשרונית"_s},
               {"rate 1e1", 1, u"1000"_s, u"1e1"_s, u"אינו מספר"_s},
               {"sum 1,5", 0, u"1,5"_s, u"4.5"_s, u"נקודה עשרונית"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SherokhRunInput in = input(3, c.sum);
    in.rateText = c.rate;
    const SherokhRunOutcome out = RunSherokhCalculation(in);
    EXPECT_EQ(out.result, SherokhRunResult::BadNumber);
    EXPECT_EQ(out.badNumberBox, c.box);
    EXPECT_TRUE(out.refusal.contains(c.refusal)) << out.refusal.toStdString();
  }
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s) + localCount(u"SHEROKH_DETAILS"_s), 0);
}

TEST_F(SherokhCalculatorTest, TypedThousandsAreReadAndUncoveredDaysTold) {
  const SherokhRunOutcome covered = RunSherokhCalculation(input(4, u"1,500.75"_s));
  EXPECT_GT(covered.value, 1500.75);
  EXPECT_EQ(SherokhTableRows().toDouble(u"SCOM"_s), 1500.75);
  EXPECT_TRUE(covered.warnings.isEmpty());

  // The only court-interest period begins in 2014: a start in 2013 is revalued from 01/01/2014
  // (120 days at 6 % on a flat index), and the days before it are told.
  SherokhRunInput early = input(0);
  early.startText = u"01/11/2013"_s;
  const SherokhRunOutcome told = RunSherokhCalculation(early);
  EXPECT_NEAR(told.value, 1000.0 * std::pow(1.06, 120 / 366.0), 1e-9);
  ASSERT_EQ(told.warnings.size(), 1);
  EXPECT_EQ(told.warnings.first().from, d(1, 11, 2013));
  EXPECT_EQ(told.warnings.first().to, d(31, 12, 2013));
  EXPECT_TRUE(SherokhHtmlLines(false, d(5, 6, 2014)).join(u'\n').contains(told.warnings.first().text()));
  EXPECT_FALSE(SherokhHtmlLines(false, d(5, 6, 2014)).join(u'\n').contains(u"01/03/2014 עד"_s));
}

// A bank-table calculation whose table has no rate for some of its days says so on the printout
// as it did when it ran, also when the set is printed again after a save and a load.
TEST_F(SherokhCalculatorTest, PrintoutTellsTheDaysTheBankTableHasNoRateFor) {
  bankPeriod(u"05"_s, d(1, 4, 2014), d(31, 12, 2014), 12);
  SherokhRunInput bank = input(2);
  bank.bankTableText = u"05-טבלה"_s;
  const SherokhRunOutcome told = RunSherokhCalculation(bank);
  ASSERT_EQ(told.warnings.size(), 1);
  EXPECT_EQ(told.warnings.first().from, d(1, 3, 2014));
  EXPECT_EQ(told.warnings.first().to, d(31, 3, 2014));
  RunSherokhCalculation(input(1));  // a method without rate periods tells nothing
  ASSERT_EQ(SaveSherokhSet(3, {}, d(2, 6, 2014), {}), SaveResult::Saved);
  LoadSherokhSet(3);
  const QString page = SherokhHtmlLines(false, d(5, 6, 2014)).join(u'\n');
  EXPECT_EQ(page.count(told.warnings.first().text()), 1);
  EXPECT_EQ(page.count(u"אין בטבלת"_s), 1);
}

// The boxes "לחשב הצמדה" and "לחשב ריבית" are shown for court interest only: there an unticked
// box leaves the sum unlinked or without interest; the other methods link (1 and 4) and bear
// interest (1 to 4) whatever a box hidden behind them holds.
TEST_F(SherokhCalculatorTest, TheSwitchBoxesActOnlyWhereTheyAreShown) {
  madadDb().exec(u"UPDATE MADADIM SET MADAD = 110 WHERE YEAR = '2014' AND MONTH >= '03'"_s);
  bankPeriod(u"05"_s, d(1, 1, 2014), d(31, 12, 2014), 12);
  for (const int method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(method);
    SherokhRunInput ticked = input(method);
    ticked.endText = u"01/06/2014"_s;  // the index of 04/2014: 110 against 100
    ticked.bankTableText = u"05-טבלה"_s;
    const double full = RunSherokhCalculation(ticked).value;
    SherokhRunInput unlinked = ticked;
    unlinked.linkage = false;
    SherokhRunInput noInterest = ticked;
    noInterest.interest = false;
    const double withoutLinkage = RunSherokhCalculation(unlinked).value;
    const double withoutInterest = RunSherokhCalculation(noInterest).value;
    if (method == 0) {
      EXPECT_LT(withoutLinkage, full - 90);
      EXPECT_NEAR(withoutInterest, 1100.0, 1e-9);
    } else {
      EXPECT_EQ(withoutLinkage, full);
      EXPECT_EQ(withoutInterest, full);
    }
  }
}

// 100,000.00 at 12 % a year joined every month from 01/01/2024 on a flat index: one year is 12
// months whatever its days (1.01^12, not 1.01^(366/30)), five years 60 months, by the unlinked and
// the linked method and by a bank table of that one rate, whose second entry begins in mid-June
// 2026 (its lines together still count 60 months).
TEST_F(SherokhCalculatorTest, FlatIndexCompoundsByCalendarMonthsInEveryCompoundMethod) {
  flatMadad(2023, 2029, 100);
  bankPeriod(u"05"_s, d(15, 6, 2026), d(31, 12, 2030), 12);
  bankPeriod(u"05"_s, d(1, 1, 2020), d(14, 6, 2026), 12);
  for (const auto& [end, expected] :
       {std::pair{u"01/01/2025"_s, u"112682.50"_s}, std::pair{u"01/01/2029"_s, u"181669.67"_s}}) {
    for (const int method : {2, 3, 4}) {
      SCOPED_TRACE(end.toStdString() + " method " + std::to_string(method));
      SherokhRunInput in = input(method, u"100000"_s);
      in.startText = u"01/01/2024"_s;
      in.endText = end;
      in.rateText = u"12"_s;
      in.compoundMonthsText = u"01"_s;
      in.bankMonthsText = u"01"_s;
      in.bankTableText = u"05-טבלה"_s;
      const SherokhRunOutcome out = RunSherokhCalculation(in);
      EXPECT_EQ(QString::number(RoundCents(out.value), 'f', 2), expected);
      Recordset recorded = SherokhTableRows();
      recorded.moveLast();
      EXPECT_EQ(QString::number(recorded.toDouble(u"TOTAL"_s), 'f', 2), expected);
    }
  }
}

TEST_F(SherokhCalculatorTest, TotalsAddTheLinesOfEveryCalculation) {
  RunSherokhCalculation(input(1));  // 61 days: 9 started weeks 1.85 against 3 periods 1.60
  RunSherokhCalculation(input(3, u"500"_s));
  const SherokhTotals t = SumTotal();
  EXPECT_EQ(t.scom, 1500.0);
  Recordset calcs = SherokhTableRows();
  const double total1 = calcs.toDouble(u"TOTAL"_s);
  calcs.moveNext();
  EXPECT_EQ(t.total, total1 + calcs.toDouble(u"TOTAL"_s));
  EXPECT_EQ(t.hatsmada, 0.0);
  EXPECT_NEAR(t.ribit, 850.0 + calcs.toDouble(u"RIBIT"_s), 1e-9);
}

TEST_F(SherokhCalculatorTest, PrintoutLinesAndFile) {
  context().login.WorkDate = d(5, 6, 2014);
  const QStringList empty = SherokhHtmlLines(false, context().login.WorkDate);
  EXPECT_EQ(empty[0], u"<html dir='ltr'>"_s);
  EXPECT_TRUE(empty[3].contains(u"תאריך הדפסה: 05/06/2014"_s));

  RunSherokhCalculation(input(0, u"1234567.891"_s));
  RunSherokhCalculation(input(1));
  const QStringList plain = SherokhHtmlLines(false, context().login.WorkDate);
  // Right-aligned tables whose cells never break a date or an amount.
  EXPECT_EQ(plain.count(u"<table border='1' cellspacing='0' cellpadding='3' align='right' dir='rtl'>"_s), 2);
  EXPECT_EQ(plain.count(u"<br>"_s), 4);
  EXPECT_FALSE(plain.join(u'\n').contains(u"פירוט החישוב"_s));
  // The empty judgment date gives an empty cell.
  EXPECT_TRUE(plain.contains(u"<td nowrap><font size='2'></td>"_s));
  const QString numCell = u"<td nowrap><font size='2'>1,234,567.89</td>"_s;
  EXPECT_TRUE(plain.contains(numCell));

  const QStringList detailed = SherokhHtmlLines(true, context().login.WorkDate);
  EXPECT_EQ(detailed.count(u"<td width='100%'><font size='3'><b><u><center>פירוט החישוב</td>"_s), 2);
  EXPECT_TRUE(detailed.contains(u"<td nowrap><font size='2'>10.00</td>"_s));  // the wage line's percent
  EXPECT_TRUE(detailed.contains(u"<td nowrap><font size='2'>01/2014</td>"_s));

  const QString path = WriteSherokhHtml(false);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("<html dir='ltr'>\r\n<body>\r\n"));
  EXPECT_EQ(decodeCp1255(bytes), plain.join(u"\r\n"_s) + u"\r\n"_s);
}

// The save window stays open while the calculator's work is deleted: saving then keeps no empty
// set under the number and tells nothing was saved.
TEST_F(SherokhCalculatorTest, SavingEmptiedWorkTablesKeepsNoSet) {
  RunSherokhCalculation(input(0));
  DeleteAllCalculations();
  EXPECT_EQ(SaveSherokhSet(1, u"ריק"_s, d(2, 6, 2014), {}), SaveResult::Empty);
  const Database main = Database::open(mainDb());
  EXPECT_EQ(main.scalar(u"SELECT COUNT(*) FROM SHEROKH_SAVES"_s).toInt(), 0);
  EXPECT_EQ(NextSaveNumber(), 1);
}

TEST_F(SherokhCalculatorTest, SaveMovesTheSetAndLoadBringsItBack) {
  EXPECT_EQ(NextSaveNumber(), 1);
  RunSherokhCalculation(input(0));
  RunSherokhCalculation(input(1));
  EXPECT_EQ(SaveSherokhSet(1, u"ראשון"_s, d(2, 6, 2014), u"הערה"_s), SaveResult::Saved);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s) + localCount(u"SHEROKH_DETAILS"_s), 0);
  EXPECT_EQ(SumTotal().total, 0.0);
  mainSql(u"INSERT INTO SHEROKH_SAVES (S_NUM) VALUES (7)"_s);
  EXPECT_EQ(NextSaveNumber(), 8);

  RunSherokhCalculation(input(3));
  EXPECT_EQ(SaveSherokhSet(7, {}, d(2, 6, 2014), {}), SaveResult::Duplicate);
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 1);  // nothing moved

  LoadSherokhSet(1);
  LoadSherokhSet(1);
  EXPECT_EQ(nums(), (QList<int>{1, 2}));
  Recordset first = SherokhTableRows();
  EXPECT_TRUE(first.isNull(u"PSKDIN"_s));
  EXPECT_EQ(first.text(u"SHITA_NAME"_s), SherokhMethodCaption(0));
  EXPECT_EQ(localCount(u"SHEROKH_DETAILS"_s), 2);
  EXPECT_EQ(
      Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM SHEROKH_S_TABLE WHERE S_NUM = 1"_s).toInt(), 2);

  EXPECT_EQ(SaveNumberFromText(u"12"_s), 12);
  EXPECT_FALSE(SaveNumberFromText(u"1.5"_s));
  EXPECT_FALSE(SaveNumberFromText(u"99999999999"_s));
  EXPECT_FALSE(SaveNumberFromText(u"abc"_s));
}

}  // namespace
}  // namespace gvia
