/*
 * Checks how typed numbers, codes and dates become stored rows of the code, rate and rule tables,
 * and which entries are refused. Most tests follow one path: a save is called with text as a box
 * would hold it, its refusal is compared, and the table is then read back with plain SQL, so a
 * refusal that still wrote something shows up. Rows are added without a held row and corrected
 * with one, and the fee scales also take the rows that were read before. The tests share a fixture
 * that works on a main database and a separate one for index months and court periods. Later steps
 * of a test often build on rows saved earlier in it, so their order matters.
 */
#include "CodeTablesOfficeTest.h"
#include "reference/ActionCodes.h"
#include "reference/CodeTables.h"
#include "reference/KontCodeTables.h"
#include "reference/RateTables.h"
#include "reference/RuleTables.h"
// The revaluation's rate periods and the typed bank-table periods are two types: this file
// holds both, and would not build if they shared a name.
#include "revaluation/RevaluationMath.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// One value, the width of its box and the exact text expected, leading blanks included. The name
// becomes part of the test's name, so it has to be unique and made of letters and digits.
struct DisplayCase {
  const char* name;
  double value;
  int length;
  QString text;
};

class RightAlignedNumberTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RightAlignedNumberTest, TwoDecimalsRightAlignedToTheMask) {
  EXPECT_EQ(RightAlignedNumberText(GetParam().value, GetParam().length), GetParam().text);
}

// The length counts the whole text, point and decimals included: 5 in a box of 6 becomes "5.00",
// four characters, and gets two blanks in front. 123456 becomes nine characters in a box of 6 and
// is neither cut nor rounded to fit.
INSTANTIATE_TEST_SUITE_P(Values, RightAlignedNumberTest,
                         ::testing::Values(DisplayCase{"WholeGetsPointZeroZero", 5, 6, u"  5.00"_s},
                                           DisplayCase{"OneDecimalGetsAZero", 15.5, 5, u"15.50"_s},
                                           DisplayCase{"TwoDecimalsAsTheyAre", 12.25, 6, u" 12.25"_s},
                                           DisplayCase{"SumBox", 1500, 10, u"   1500.00"_s},
                                           DisplayCase{"ZeroInAPercentBox", 0, 6, u"  0.00"_s},
                                           DisplayCase{"TooLongGetsNoBlanks", 123456, 6, u"123456.00"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

class RateTablesTest : public test::CodeTablesOfficeTest {
 protected:
  // The index months and the court periods are in this database, so their checks pass it to
  // column(); without a path column() reads the main one.
  QString madad() { return context().paths.MadadMdbPath; }
};

TEST_F(RateTablesTest, AMonthIsAddedOnceInItsStoredForm) {
  // The month is typed with one digit and the value with leading blanks; both are accepted, and
  // the month is stored as "08".
  const TableSave first = AddMadad(madad(), u"2024"_s, u"8"_s, u"  123.45"_s);
  ASSERT_TRUE(first.ok()) << first.refusal.toStdString();
  // "08" meets the row saved from "8": the months are compared in their two-digit form, so a month
  // cannot be added twice by typing it differently.
  EXPECT_EQ(AddMadad(madad(), u"2024"_s, u"08"_s, u"1"_s).refusal, kMadadExists);
  EXPECT_FALSE(AddMadad(madad(), u"2023"_s, u"13"_s, u"1"_s).ok());
  EXPECT_FALSE(AddMadad(madad(), u"2023"_s, u"  "_s, u"1"_s).ok());
  // An index of 0 would unlink every debt revalued to the month: none is stored, added or updated.
  for (const QString& none : {u""_s, u"        .  "_s, u"0"_s, u"00000000.00"_s, u"-1"_s}) {
    // January 2023 is not stored and the row held below exists, so the value is the one thing that
    // can be refused in both calls. An empty box, an empty mask, zero in two spellings and a
    // negative number all get the same reason.
    EXPECT_EQ(AddMadad(madad(), u"2023"_s, u"01"_s, none).refusal, kMadadRequired) << none.toStdString();
    EXPECT_EQ(UpdateMadad(madad(), HeldRow{*first.rowid}, none).refusal, kMadadRequired) << none.toStdString();
  }
  EXPECT_TRUE(UpdateMadad(madad(), HeldRow{*first.rowid}, u"124.5"_s).ok());
  // A single row proves that the refused months were not added, and 124.5 that the refused updates
  // left the row usable.
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM ORDER BY YEAR, MONTH"_s, madad()),
            (QStringList{u"2024|08|124.5"_s}));
  EXPECT_EQ(MadadMonthText(u"2024"_s, u"8"_s), u"08/2024"_s);
}

TEST_F(RateTablesTest, ABankTableCodeIsItsKey) {
  EXPECT_TRUE(SaveBankTable(mainDb(), std::nullopt, u"1"_s, u"פריים"_s, u"0127"_s).ok());
  // The first code was typed "1" and stored as "01", so this one is the same key although the
  // typed texts differ.
  EXPECT_EQ(SaveBankTable(mainDb(), std::nullopt, u"01"_s, u"אחר"_s, {}).refusal, kBankCodeExists);
  EXPECT_FALSE(SaveBankTable(mainDb(), std::nullopt, u"00"_s, u"אפס"_s, {}).ok());
  // A table needs its name, added or corrected.
  EXPECT_EQ(SaveBankTable(mainDb(), std::nullopt, u"02"_s, u"  "_s, {}).refusal, kCodeWithoutName);
  // No WHERE is needed: the refused saves added nothing, so the table holds one row.
  const QVariant rowid = Database::open(mainDb()).scalar(u"SELECT rowid FROM TAVLATBANK"_s);
  EXPECT_EQ(SaveBankTable(mainDb(), HeldRow{rowid.toLongLong()}, u"01"_s, QString(), u"0127"_s).refusal,
            kCodeWithoutName);
  EXPECT_EQ(column(u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK"_s), QStringList{u"01|פריים|0127"_s});
  // The held row decides what is corrected. The code "99" passed with it is not written: the row
  // keeps "01" and takes the new name and number.
  EXPECT_TRUE(SaveBankTable(mainDb(), HeldRow{rowid.toLongLong()}, u"99"_s, u"פריים חדש"_s, u"0128"_s).ok());
  EXPECT_EQ(column(u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK"_s), QStringList{u"01|פריים חדש|0128"_s});
  EXPECT_EQ(BankTableName(mainDb(), u"1"_s), u"פריים חדש"_s);
  // A code without a row gives no value at all, which a caller can tell from an empty name.
  EXPECT_EQ(BankTableName(mainDb(), u"02"_s), std::nullopt);
}

// A bank table's period: two dates in order and no overlap with another period of its table
// (a period saved twice would be charged twice), as the court periods; other tables apart.
TEST_F(RateTablesTest, ABankPeriodIsCheckedAgainstItsTable) {
  // Adds a period when no row is given and corrects the held row otherwise.
  const auto save = [&](const BankRatePeriodEntry& e, std::optional<qint64> row = std::nullopt) {
    return SaveRatePeriod(mainDb(), row ? std::optional<HeldRow>(HeldRow{*row}) : std::nullopt, e);
  };
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים'), ('02', 'ליבור'), ('03', 'דולר')"_s);
  const TableSave first = save({u"1"_s, u"01/01/2020"_s, u"31/12/2020"_s, u"  5.25"_s});
  ASSERT_TRUE(first.ok()) << first.refusal.toStdString();
  ASSERT_TRUE(save({u"01"_s, u"01/01/2021"_s, u"31/12/2021"_s, u"6"_s}).ok());  // day to day
  ASSERT_TRUE(save({u"02"_s, u"01/06/2020"_s, u"31/12/2021"_s, u"3"_s}).ok());  // another table
  // Written by SQL to get a period without an end. Its NULL end date reaches over all later days,
  // so the 2023 period tried below for table 03 overlaps it.
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES ('03', '2022-01-01', NULL, 4)"_s);
  // Each case names a piece of the reason it expects, so a period refused for some other fault
  // fails the test. For an overlap the piece is the neighbour's own dates: July 2020 to June 2021
  // touches both periods of table 01, and the earlier one is named.
  const struct {
    const char* name;
    BankRatePeriodEntry entry;
    const char* refusal;  // a part of the reason
  } refused[] = {
      {"no such day", {u"01"_s, u"01/01/2024"_s, u"31/02/2024"_s, u"1"_s}, "התאריך"},
      {"no first day", {u"01"_s, u"  /  /    "_s, u"01/02/2024"_s, u"1"_s}, "התאריך"},
      {"last day first", {u"01"_s, u"01/01/2024"_s, u"31/12/2023"_s, u"1"_s}, "קודם לתאריך"},
      {"the same period saved again", {u"01"_s, u"01/01/2020"_s, u"31/12/2020"_s, u"5.25"_s},
       "01/01/2020 עד 31/12/2020"},
      {"over two periods", {u"01"_s, u"01/07/2020"_s, u"30/06/2021"_s, u"1"_s}, "01/01/2020 עד 31/12/2020"},
      {"after the current rate began", {u"03"_s, u"01/01/2023"_s, u"31/12/2023"_s, u"1"_s}, "ללא סיום"},
      {"a table no row holds", {u"07"_s, u"01/01/2024"_s, u"31/12/2024"_s, u"1"_s}, "סוג לא קיים"},
      {"no table (00)", {u"0"_s, u"01/01/2024"_s, u"31/12/2024"_s, u"1"_s}, "סוג לא קיים"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const TableSave r = save(c.entry);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.refusal))) << r.refusal.toStdString();
  }
  // A period changed in place is not its own neighbour.
  EXPECT_TRUE(save({u"01"_s, u"01/01/2020"_s, u"30/11/2020"_s, u"5"_s}, first.rowid).ok());
  // Dates typed day first are stored year first, and the table typed as "1" is stored as "01". The
  // refused periods are absent, and the corrected one now ends on 30 November.
  EXPECT_EQ(column(u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM ORDER BY TABLE_NUM, FROM_DT"_s),
            (QStringList{u"01|2020-01-01|2020-11-30|5"_s, u"01|2021-01-01|2021-12-31|6"_s,
                         u"02|2020-06-01|2021-12-31|3"_s, u"03|2022-01-01|<null>|4"_s}));
}

// The court-interest periods: two dates in order, percents, and no overlap but a shared
// boundary day; a refused period writes nothing.
TEST_F(RateTablesTest, ACourtInterestPeriodIsCheckedAgainstItsNeighbours) {
  const auto save = [&](const CourtPeriodEntry& e, std::optional<qint64> row = std::nullopt) {
    return SaveCourtPeriod(madad(), row ? std::optional<HeldRow>(HeldRow{*row}) : std::nullopt, e);
  };
  // The later period is saved first, so the next one has to be checked against a neighbour that
  // follows it, not just one before it.
  const TableSave second = save({u"01/07/2024"_s, u"31/12/2024"_s, u"3"_s, u"5.5"_s, false});
  ASSERT_TRUE(second.ok()) << second.refusal.toStdString();
  ASSERT_TRUE(save({u"01/01/2024"_s, u"01/07/2024"_s, u"2.25"_s, u" 4 "_s, true}).ok());  // shares 01/07

  // The last case is a single day, 01/07/2024, which is already the shared boundary of the two
  // stored periods. It is refused because it begins on the same day as the second one; sharing a
  // boundary means that one period ends where the other begins.
  const struct {
    const char* name;
    CourtPeriodEntry entry;
    const char* refusal;  // a part of the reason
  } refused[] = {
      {"no first day", {u"  /  /    "_s, u"31/12/2025"_s, u"1"_s, u"1"_s}, "התאריך"},
      {"no such day", {u"01/01/2025"_s, u"31/02/2025"_s, u"1"_s, u"1"_s}, "התאריך"},
      {"last day first", {u"31/12/2025"_s, u"01/01/2025"_s, u"1"_s, u"1"_s}, "קודם לתאריך"},
      {"empty rate", {u"01/01/2025"_s, u"31/12/2025"_s, u""_s, u"1"_s}, "אחוז שנתי"},
      {"rate not a number", {u"01/01/2025"_s, u"31/12/2025"_s, u"1"_s, u"5%x"_s}, "אחוז שנתי"},
      {"negative rate", {u"01/01/2025"_s, u"31/12/2025"_s, u"-1"_s, u"1"_s}, "אחוז שנתי"},
      {"inside another", {u"01/03/2024"_s, u"31/03/2024"_s, u"1"_s, u"1"_s}, "01/01/2024 עד 01/07/2024"},
      {"over the end of another",
       {u"01/12/2024"_s, u"31/01/2025"_s, u"1"_s, u"1"_s},
       "01/07/2024 עד 31/12/2024"},
      {"around others", {u"01/01/2023"_s, u"31/12/2025"_s, u"1"_s, u"1"_s}, "חופפת"},
      {"the same first day", {u"01/07/2024"_s, u"01/07/2024"_s, u"1"_s, u"1"_s}, "01/07/2024 עד 31/12/2024"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const TableSave r = save(c.entry);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.refusal))) << r.refusal.toStdString();
  }
  // A period changed in place is not its own neighbour; the next one may begin on its last day.
  EXPECT_TRUE(save({u"01/07/2024"_s, u"30/11/2024"_s, u"3"_s, u"6"_s, false}, second.rowid).ok());
  // Begins on the day the shortened period now ends. It also shows that a rate of 0 is a valid
  // entry, unlike an empty one, and that 999.99 is accepted.
  EXPECT_TRUE(save({u"30/11/2024"_s, u"31/12/2024"_s, u"0"_s, u"999.99"_s, false}).ok());
  // The flag of the entry is stored as "k" when set and as NULL when not. The rate typed as " 4 "
  // has lost its blanks.
  EXPECT_EQ(column(u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1 FROM AHOZIRIBIT"
                   " ORDER BY FROM_DT"_s,
                   madad()),
            (QStringList{u"2024-01-01|2024-07-01|2.25|4|k"_s, u"2024-07-01|2024-11-30|3|6|<null>"_s,
                         u"2024-11-30|2024-12-31|0|999.99|<null>"_s}));
}

// Typed numbers, codes and months are stored as typed or refused, never read as another value:
// a comma as decimal point is no thousands separator, an exponent is no code, and a month
// outside the office's years is no month. A refusal writes nothing.
TEST_F(RateTablesTest, NumbersCodesAndMonthsAreReadAsTypedOrRefused) {
  // Part of the reason given for a misplaced comma. Looking for it tells that refusal from one for
  // an empty or negative number.
  const QString decimalPoint = u"נקודה עשרונית"_s;
  const TableSave rate =
      SaveCourtPeriod(madad(), std::nullopt, {u"01/01/2025"_s, u"31/12/2025"_s, u"5,25"_s, u"4"_s});
  EXPECT_FALSE(rate.ok()) << "a court-interest rate of 5,25 is not 525 %";
  EXPECT_TRUE(rate.refusal.contains(decimalPoint)) << rate.refusal.toStdString();
  // Read as a floating-point number, 1e1 would be stored as 10 percent.
  EXPECT_FALSE(
      SaveCourtPeriod(madad(), std::nullopt, {u"01/01/2025"_s, u"31/12/2025"_s, u"5"_s, u"1e1"_s}).ok());
  EXPECT_FALSE(
      SaveCourtPeriod(madad(), std::nullopt, {u"01/01/1800"_s, u"31/12/2025"_s, u"5"_s, u"4"_s}).ok());
  EXPECT_EQ(column(u"SELECT count(*) FROM AHOZIRIBIT"_s, madad()), QStringList{u"0"_s});

  for (const QString& code : {u"1e15"_s, u"123"_s, u"-1"_s, u"1.5"_s})
    EXPECT_FALSE(SaveBankTable(mainDb(), std::nullopt, code, u"בנק"_s, {}).ok()) << code.toStdString();
  EXPECT_EQ(column(u"SELECT count(*) FROM TAVLATBANK"_s), QStringList{u"0"_s});

  // (The periods are refused for their own faults, their table being there.)
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים')"_s);
  // The two empty rate boxes, a blank mask and a null string, must both be refused, or a period
  // would be stored at a rate nobody typed.
  const struct {
    const char* name;
    BankRatePeriodEntry entry;
  } periods[] = {
      {"a rate with a comma", {u"01"_s, u"01/01/2024"_s, u"31/12/2024"_s, u"  5,25"_s}},
      {"a blank rate box", {u"01"_s, u"01/01/2024"_s, u"31/12/2024"_s, u"   .  "_s}},
      {"a rate box never typed in", {u"01"_s, u"01/01/2024"_s, u"31/12/2024"_s, QString()}},
      {"a table code with an exponent", {u"1e1"_s, u"01/01/2024"_s, u"31/12/2024"_s, u"5"_s}},
      {"a day of year 1800", {u"01"_s, u"01/01/1800"_s, u"31/12/2024"_s, u"5"_s}},
      {"a day of year 9999", {u"01"_s, u"01/01/2024"_s, u"31/12/9999"_s, u"5"_s}},
  };
  for (const auto& p : periods) EXPECT_FALSE(SaveRatePeriod(mainDb(), std::nullopt, p.entry).ok()) << p.name;
  EXPECT_EQ(column(u"SELECT count(*) FROM TAVLATBANK_AHOZIM"_s), QStringList{u"0"_s});

  // The years 1900 and 2100 are the outermost accepted ones, with the month just outside each
  // tried as well, and "24" is not taken for 2024. A comma is accepted in "2,000.5", which is
  // stored as 2000.5, but "1,5" is refused, not read as 15.
  const struct {
    const char* year;
    const char* month;
    const char* value;
    bool saved;
  } months[] = {
      {"9999", "12", "100", false},    {"1800", "01", "100", false}, {"1899", "12", "100", false},
      {"2101", "01", "100", false},    {"24", "01", "100", false},   {"2024", "1e1", "100", false},
      {"2024", "02", "1,5", false},    {"2024", "03", "1e3", false}, {"1900", "01", "1.5", true},
      {"2100", "12", "2,000.5", true},
  };
  for (const auto& m : months)
    EXPECT_EQ(
        AddMadad(madad(), QString::fromUtf8(m.year), QString::fromUtf8(m.month), QString::fromUtf8(m.value))
            .ok(),
        m.saved)
        << m.month << "/" << m.year << " " << m.value;
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM ORDER BY YEAR"_s, madad()),
            (QStringList{u"1900|01|1.5"_s, u"2100|12|2000.5"_s}));
  const QVariant first = Database::open(madad()).scalar(u"SELECT rowid FROM MADADIM WHERE YEAR = '1900'"_s);
  // An update reads its number by the same rules as an addition, and the stored 1.5 survives the
  // refusal.
  EXPECT_TRUE(UpdateMadad(madad(), HeldRow{first.toLongLong()}, u"1,5"_s).refusal.contains(decimalPoint));
  EXPECT_EQ(column(u"SELECT MADAD FROM MADADIM WHERE YEAR = '1900'"_s, madad()), QStringList{u"1.5"_s});
}

TEST_F(RateTablesTest, RuleConstantsAreWrittenWholeAndAnEmptyOfficeIsNone) {
  KvoiemRow row;
  // The constants run from 0.5 to 8.5, all different, so two columns swapped between saving and
  // loading would show.
  for (int p = 0; p < 9; ++p) row.values[size_t(p)] = p + 0.5;
  row.bitHozlp = u"7"_s;
  SaveKvoiem(mainDb(), row);
  KvoiemRow back = LoadKvoiem(mainDb());
  EXPECT_EQ(back.values, row.values);
  EXPECT_EQ(back.bitHozlp, u"07"_s);
  row.bitHozlp = u"  "_s;
  SaveKvoiem(mainDb(), row);
  // Still one row after two saves: the second wrote over the first. A blank code is stored as
  // NULL, not as blanks or "00".
  EXPECT_EQ(column(u"SELECT COUNT(*), BITHOZLP FROM KVOIEM"_s), QStringList{u"1|<null>"_s});
  mainSql(u"DELETE FROM KVOIEM"_s);
  // Loading from an empty table gives zeros, not an error.
  EXPECT_EQ(LoadKvoiem(mainDb()).values[4], 0.0);
  // With no row to write over, the save has to add one. Maam is the value at index 4, hence 4 +
  // 0.5 = 4.5.
  SaveKvoiem(mainDb(), row);
  EXPECT_EQ(column(u"SELECT COUNT(*), Maam FROM KVOIEM"_s), QStringList{u"1|4.5"_s});
}

TEST_F(RateTablesTest, FeeScalesFollowIndex1WhateverTheStoredOrder) {
  // Stored out of order: the rows are walked in INDEX1 order.
  mainSql(u"DELETE FROM SCTSHTR_KATAN"_s);
  for (int place : {3, 1, 2})
    mainSql(u"INSERT INTO SCTSHTR_KATAN (KATAN, Min, INDEX1) VALUES (?, ?, ?)"_s,
            {place * 100, place, place});
  // The values come as one flat list, row after row: KATAN and Min of INDEX1 1, then those of 2
  // and 3. The rows read along with them go back into the save, which uses them to notice what
  // changed in between.
  const FeeScaleRead katan = LoadFeeScale(mainDb(), sctShtrKatanScale());
  EXPECT_EQ(katan.values, (QList<double>{100, 1, 200, 2, 300, 3}));
  SaveFeeScales(mainDb(), {{&sctShtrKatanScale(), {10, 1.5, 20, 2.5, 30, 3.5}, katan.rows}});
  EXPECT_EQ(column(u"SELECT INDEX1, KATAN, Min FROM SCTSHTR_KATAN ORDER BY INDEX1"_s),
            (QStringList{u"1|10|1.5"_s, u"2|20|2.5"_s, u"3|30|3.5"_s}));
  // A scale short of rows gets them; a row another workstation stored meanwhile where none was
  // read refuses the save, and nothing is written.
  mainSql(u"DELETE FROM SCTPSK WHERE INDEX1 > 4"_s);
  QList<double> values;
  for (int i = 0; i < 24; ++i) values << i;
  // Read while the places above 4 are missing, so psk.rows records that nothing was stored there.
  const FeeScaleRead psk = LoadFeeScale(mainDb(), sctPskScale());
  test::otherStation(mainDb(), u"INSERT INTO SCTPSK (INDEX1, Min) VALUES (5, 77)"_s);
  // Taken after the other workstation's insert, so the comparison below also proves that its row,
  // with Min 77, is left alone.
  const QStringList stored = column(u"SELECT * FROM SCTPSK ORDER BY INDEX1"_s);
  try {
    // The first scale is read afresh and could be saved by itself. It goes in the same call as the
    // conflicting one to show that both are written or neither: its KATAN values must stay 10, 20,
    // 30 and not become 1, 3, 5.
    SaveFeeScales(
        mainDb(),
        {{&sctShtrKatanScale(), {1, 2, 3, 4, 5, 6}, LoadFeeScale(mainDb(), sctShtrKatanScale()).rows},
         {&sctPskScale(), values, psk.rows}});
    ADD_FAILURE() << "a row stored elsewhere was written over";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::RecordDeleted) << e.description().toStdString();
  }
  EXPECT_EQ(column(u"SELECT * FROM SCTPSK ORDER BY INDEX1"_s), stored);
  EXPECT_EQ(column(u"SELECT KATAN FROM SCTSHTR_KATAN ORDER BY INDEX1"_s),
            (QStringList{u"10"_s, u"20"_s, u"30"_s}));
  // With the other workstation's row gone the table again matches what psk.rows recorded, so the
  // same save now passes and adds the missing places.
  mainSql(u"DELETE FROM SCTPSK WHERE INDEX1 = 5"_s);
  SaveFeeScales(mainDb(), {{&sctPskScale(), values, psk.rows}});
  EXPECT_EQ(LoadFeeScale(mainDb(), sctPskScale()).values, values);
}

TEST_F(RateTablesTest, ActionCodesGoToTheListOfTheirFileType) {
  // Types 01 and 05 share one list of action codes, kept under 01, while 08 has its own. Type 09
  // is left out so that it can be refused below as unknown.
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"05"_s, u"פסק דין"_s}, {u"08"_s, u"משכנתא"_s}});
  EXPECT_EQ(ProposeActionCode(mainDb(), u"01"_s), u"001"_s);
  const ActionCodeRow row{u"05"_s, u"7"_s, u"אגרה"_s, u"150"_s, u"ח"_s, u"ag"_s};
  EXPECT_TRUE(SaveActionCode(mainDb(), true, row).ok());
  EXPECT_EQ(SaveActionCode(mainDb(), true, row).refusal, u"סוג קיים! נסה שוב."_s);
  EXPECT_EQ(SaveActionCode(mainDb(), true, {u"09"_s, u"1"_s, {}, {}, {}, {}}).refusal,
            u"סוג לא קיים! נסה שוב."_s);
  EXPECT_TRUE(SaveActionCode(mainDb(), true, {u"08"_s, u"001"_s, u"x"_s, {}, {}, {}}).ok());
  // A code needs its name.
  EXPECT_EQ(SaveActionCode(mainDb(), true, {u"08"_s, u"002"_s, u" "_s, {}, {}, {}}).refusal,
            kCodeWithoutName);
  EXPECT_FALSE(ActionCodeExists(mainDb(), u"08"_s, u"002"_s));
  // A code is three digits at most; a fixed sum with a comma as decimal point is no sum.
  EXPECT_FALSE(SaveActionCode(mainDb(), true, {u"08"_s, u"1e2"_s, u"x"_s, {}, {}, {}}).ok());
  EXPECT_FALSE(SaveActionCode(mainDb(), true, {u"08"_s, u"1234"_s, u"x"_s, {}, {}, {}}).ok());
  EXPECT_FALSE(SaveActionCode(mainDb(), true, {u"08"_s, u"002"_s, u"x"_s, u"150,5"_s, {}, {}}).ok());
  // The list of 01 holds just 007, so the proposal is one above the highest code and not the
  // lowest free one.
  EXPECT_EQ(ProposeActionCode(mainDb(), u"01"_s), u"008"_s);
  EXPECT_TRUE(ActionCodeExists(mainDb(), u"01"_s, u"7"_s));
  // An update writes only the row held; with none held nothing is written over.
  const ActionCodeRow update{u"01"_s, u"007"_s, u"אגרה חדשה"_s, u""_s, u""_s, u"hz"_s};
  try {
    SaveActionCode(mainDb(), false, update);
    ADD_FAILURE() << "an update with no row held went through";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::RecordDeleted) << e.description().toStdString();
  }
  // Differs from the valid update in its name alone, and the row is held properly, so the refusal
  // can only come from the missing name.
  ActionCodeRow nameless = update;
  nameless.name.clear();
  EXPECT_EQ(SaveActionCode(mainDb(), false, nameless, StoredActionCode(mainDb(), u"01"_s, u"007"_s)->held())
                .refusal,
            kCodeWithoutName);
  EXPECT_TRUE(
      SaveActionCode(mainDb(), false, update, StoredActionCode(mainDb(), u"01"_s, u"007"_s)->held()).ok());
  // The code saved for type 05 is listed under 01. An empty fixed sum is stored as 0, and the
  // update has cleared the earlier 150 and the mark beside it.
  EXPECT_EQ(
      column(u"SELECT SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT, Hatakh FROM SOGPEOLA ORDER BY SOG_TIK"_s),
      (QStringList{u"01|007|אגרה חדשה|0||hz"_s, u"08|001|x|0||"_s}));
  // One above 999 would need a fourth digit, so the proposal turns to a free number lower down:
  // 001 is taken, which leaves 002.
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE) VALUES ('08', '999')"_s);
  EXPECT_EQ(ProposeActionCode(mainDb(), u"08"_s), u"002"_s);
}

TEST_F(RateTablesTest, TheEventMarkTogglesBetweenStarAndEmpty) {
  const QString kont = context().paths.KontMdbPath;
  kontSql(u"DELETE FROM AIROA"_s);
  kontSql(
      u"INSERT INTO AIROA (CODE, NAME, SIMON) VALUES ('1450', 'a', '*'), ('1451', 'b', ''), ('1452', 'c', 'X')"_s);
  const Recordset rows = OpenKontCodeTable(kont, kontCodeTables().at(kEventsEntry));
  ASSERT_EQ(rows.recordCount(), 3);
  // Reads the rowid from the recordset opened above. Toggling changes the mark and not the rowid,
  // so the set need not be opened again.
  auto id = [&](int r) { return rows.rows().at(r).at(rows.fieldIndex(u"rowid"_s)).toLongLong(); };
  // Removing the star leaves NULL, and the next call turns that NULL back into a star. The empty
  // string of the second row counts as no mark in the same way.
  EXPECT_TRUE(ToggleEventMark(kont, id(0)).isNull());
  EXPECT_EQ(ToggleEventMark(kont, id(0)).toString(), u"*"_s);
  EXPECT_EQ(ToggleEventMark(kont, id(1)).toString(), u"*"_s);
  // A mark other than the star is returned as it was, so toggling does not destroy it.
  EXPECT_EQ(ToggleEventMark(kont, id(2)).toString(), u"X"_s);
}

}  // namespace
}  // namespace gvia
