#include <gtest/gtest.h>

#include <cmath>

#include "RevaluationFixture.h"
#include "core/data/Database.h"
#include "revaluation/FileBalance.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

class FileBalanceTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    // The file the balances are read of: a judgment file of type 05.
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000100', '05')"_s);
    // Action codes of the list of types 01-07 and of type 08.
    const struct {
      const char* sog;
      const char* code;
      const char* hatakh;
    } codes[] = {{"01", "901", "ag"}, {"01", "902", "hz"}, {"01", "903", "s1"}, {"01", "904", "s2"},
                 {"01", "905", "ts"}, {"01", "906", "lk"}, {"08", "907", "ag"}};
    for (const auto& c : codes)
      mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES (?, ?, 'x', ?)"_s,
              {QString::fromLatin1(c.sog), QString::fromLatin1(c.code), QString::fromLatin1(c.hatakh)});
  }
  void keren(const char* num, const QVariant& kind, const QVariant& sum, const QVariant& date) {
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES ('000100', ?, ?, ?, ?)"_s,
            {QString::fromLatin1(num), kind, sum, date});
  }
  void action(const char* num, const char* code, const QVariant& sum,
              const QVariant& date = QDate(2014, 1, 1)) {
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES ('000100', ?, ?, ?, ?)"_s,
        {QString::fromLatin1(num), QString::fromLatin1(code), sum, date});
  }
};

TEST_F(FileBalanceTest, NominalBalanceCountsTheFileAsTheCardDoes) {
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 20"));
  // The one file is read as three types, each finding its own rows among those of the others.
  allowInData(test::DataRule::PrincipalTable,
              "the cheques a bills file would owe, planted on a judgment file read as one");
  allowInData(test::DataRule::ActionList,
              "an action under a code of type 08's list only, on a file read as 05 and 08");
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, false), u"0.00"_s);
  keren("01", u"01"_s, 1000.0, d(1, 1, 2014));
  keren("02", u"03"_s, 200.5, d(1, 1, 2014));  // with VAT
  keren("03", u"04"_s, 999.0, d(1, 1, 2014));  // a kind the office added
  keren("04", u"02"_s, 50.0, QVariant());      // no date: at its sum
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000100', '01', 7777, '2014-01-01')"_s);
  action("00001", "901", 10.0);
  action("00002", "902", -4.0);  // a negative expense lowers the balance
  action("00003", "903", 100.0);
  action("00004", "904", 20.0);
  action("00005", "905", 300.0);
  action("00006", "906", 5000.0);  // another class
  action("00007", "901", 0.0);
  action("00008", "907", 1.0);               // listed under type 08 only
  action("00009", "901", 33.0, QVariant());  // no date: at its sum
  // 1000 + 240.60 + 999 + 50, and 10 - 4 + 100 + 20 + 33 - 300.
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, false), u"2148.60"_s);
  // Type 08 looks its actions up under 08 and owes its deed, which it lacks: not the KRANOT rows.
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"08"_s, false), u"1.00"_s);
  // A file of bills and cheques counts its cheques, not its KRANOT rows.
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"01"_s, false), u"7636.00"_s);
  action("00010", "905", 10000.0);
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, false), u"-7851.40"_s);
}

// A VAT rate saved at another workstation holds here at once: the fee's VAT of a file's debt
// is worked out at the rate stored when the debt is read, not the one read at start-up.
TEST_F(FileBalanceTest, AVatRateSavedAtAnotherStationHoldsForTheNextReading) {
  mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
  keren("01", u"01"_s, 5000.0, d(1, 1, 2014));
  keren("02", u"03"_s, 1000.0, d(1, 1, 2014));  // a fee, with VAT
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, false), u"6170.00"_s);
  ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, u"UPDATE KVOIEM SET Maam = 18"_s), 1);
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, false), u"6180.00"_s);
}

TEST_F(FileBalanceTest, RevaluedBalanceTakesEachAmountToTheWorkingDate) {
  flatMadad(2013, 2014, 100);
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 10, u"k"_s);
  keren("01", u"01"_s, 1000.0, d(1, 1, 2014));
  action("00001", "905", 100.0, d(1, 1, 2014));
  // 151 days to 01/06/2014 at 10 % simple on each amount.
  const double factor = 1 + 0.10 * 151 / 366;
  const double expected = 900 * factor;
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, true),
            QString::number(std::round(expected * 100) / 100, 'f', 2));
  EXPECT_EQ(localCount(u"SHEROKH_TABLE"_s), 0);
}

TEST_F(FileBalanceTest, RevaluedOnAMovingIndexAndNothingBackwardsFromAfterTheWorkingDate) {
  for (int m = 1; m <= 12; ++m) {
    madad(2013, m, 100 + m * 1.7);
    madad(2014, m, 121 + m * 2.1);
  }
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 10);
  courtPeriod(d(1, 1, 2013), d(31, 12, 2013), 2, 8);  // stored after the later period
  keren("01", u"01"_s, 1000.0, d(20, 6, 2013));
  keren("02", u"02"_s, 400.0, d(1, 7, 2014));  // after the working date: counted at its amount
  action("00001", "905", 100.0, d(20, 1, 2014));
  // 1000: 20/06/2013 (index of 05/2013) to 01/01/2014 (11/2013), 195 days with 31/12 at 8 %, then
  // 01/01/2014 (11/2013) to 01/06/2014 (04/2014) at 10 %; the payment from 20/01/2014 (12/2013) to
  // 01/06/2014.
  const double first = 1000 * (100 + 11 * 1.7) / (100 + 5 * 1.7) * std::pow(1.08, 195.0 / 366);
  const double principal = first * (121 + 4 * 2.1) / (100 + 11 * 1.7) * std::pow(1.10, 151.0 / 366);
  const double payment = 100 * (121 + 4 * 2.1) / (100 + 12 * 1.7) * std::pow(1.10, 132.0 / 366);
  EXPECT_EQ(Get_YetraTik(u"000100"_s, u"05"_s, true),
            QString::number(std::round((principal + 400 - payment) * 100) / 100, 'f', 2));
}

}  // namespace
}  // namespace gvia
