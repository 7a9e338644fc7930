#include <gtest/gtest.h>

#include "RevaluationFixture.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// A judgment file of type 02 (which keeps its bills among the cheques beside its principal) on an index that
// rises every month, yearly court-interest periods (linked 2 %, arrears 5 %), judgment on 01/06/2013, working
// date 01/06/2014.
class DocumentSumsTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    for (int y = 2011; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(d(1, 1, y), d(31, 12, y), 2, 5);
    }
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000100', '02')"_s);
    for (const char* code : {"01", "02", "03"})
      mainSql(
          u"INSERT INTO SOGKEREN (CODE, NAME) SELECT ?, 'x' WHERE NOT EXISTS "
          "(SELECT 1 FROM SOGKEREN WHERE CODE = ?)"_s,
          {QString::fromLatin1(code), QString::fromLatin1(code)});
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES"
        " ('000100','01','01',10000,'2012-01-01'), ('000100','02','02',500,'2013-01-01'),"
        " ('000100','03','01',300,'2013-07-01'), ('000100','04','01',NULL,'2013-07-01'),"
        " ('000100','05','01',999,NULL)"_s);
    // The expense code is kept under two file types: it counts once.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','901','x','hz'),"
        " ('08','901','x','hz'), ('01','902','x','s1'), ('01','903','x','ts'), ('01','904','x','tl')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES"
        " ('000100','00001','901',200,'2013-02-01'), ('000100','00002','902',100,'2013-03-01'),"
        " ('000100','00003','903',2000,'2013-04-01'), ('000100','00004','904',7000,'2013-04-01')"_s);
    mainSql(
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000100','01',100,'2013-01-01'),"
        " ('000100','02',250,'2013-05-01'), ('000100','03',999,NULL)"_s);
  }
  double court(double sum, const QDate& from, const QDate& to, const QDate& judgment = {}) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, to, judgment).value;
  }
  const QDate judgment = d(1, 6, 2013);
  const QDate today = d(1, 6, 2014);
};

TEST_F(DocumentSumsTest, BalanceOfAJudgmentFile) {
  // The file's debt as the card reads it: the undated 999 at its sum. The payment of 01/04/2013
  // pays the costs, the expense and the fee as they then stood, and the rest of it a share of the
  // principal of 2012, which grows on split at the judgment; the principal of 01/07/2013 is
  // owed after it.
  const QDate paid = d(1, 4, 2013);
  const double toPrincipal = 2000 - court(500, d(1, 1, 2013), paid, judgment) - court(200, d(1, 2, 2013), paid) -
                             court(100, d(1, 3, 2013), paid);
  const double expected =
      court(10000, d(1, 1, 2012), today, judgment) * (1 - toPrincipal / court(10000, d(1, 1, 2012), paid, judgment)) +
      court(300, d(1, 7, 2013), today, judgment) + 999;
  EXPECT_NEAR(GetYitraPskdin(u"000100"_s, judgment), expected, 1e-6);
  EXPECT_GT(expected, 10000 + 500 + 300 + 200 + 100 - 2000 + 1000);
  EXPECT_EQ(GetYitraPskdin(u"000999"_s, judgment), 0.0);
}

TEST_F(DocumentSumsTest, ChequesAndPrincipalOfOneKind) {
  // A cheque without a due date counts at its sum, as the card counts it.
  EXPECT_EQ(GetChecksSum(u"000100"_s, false), 1349.0);
  EXPECT_NEAR(GetChecksSum(u"000100"_s, true),
              court(100, d(1, 1, 2013), today) + court(250, d(1, 5, 2013), today) + 999, 1e-9);
  // Before the judgment revalued to the date asked, on or after it or undated (the 999) at face
  // value; a row without an amount adds nothing.
  EXPECT_NEAR(GetKranotBySog(u"000100"_s, u"01"_s, judgment, judgment),
              court(10000, d(1, 1, 2012), judgment, judgment) + 300 + 999, 1e-9);
  EXPECT_EQ(GetKranotBySog(u"000100"_s, u"02"_s, judgment, d(1, 1, 2013)), 500.0);
  EXPECT_EQ(GetKranotBySog(u"000100"_s, u"03"_s, judgment, judgment), 0.0);
}

TEST_F(DocumentSumsTest, PrincipalOfOneKindSplitsAtTheJudgmentDay) {
  // The 500 of kind 02 is dated 01/01/2013; revalued to a later day so that face value shows.
  struct Case {
    const char* name;
    QDate judgment;
    double expected;
  };
  const Case cases[] = {
      {"dated on the judgment day: face value", d(1, 1, 2013), 500.0},
      {"dated the day before: revalued", d(2, 1, 2013), court(500, d(1, 1, 2013), today, d(2, 1, 2013))},
      {"dated after the judgment: face value", d(31, 12, 2012), 500.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetKranotBySog(u"000100"_s, u"02"_s, today, c.judgment), c.expected, 1e-9) << c.name;
  EXPECT_GT(court(500, d(1, 1, 2013), today, d(2, 1, 2013)), 520.0);
}

}  // namespace
}  // namespace gvia
