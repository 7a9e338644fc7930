#include <gtest/gtest.h>

#include "../../revaluation/RevaluationFixture.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "forms/execution/ExecutionRequests.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// A judgment file on an index that rises every month, yearly court-interest periods (linked 2 %,
// arrears 5 %), judgment on 01/06/2013, working date 01/06/2014, VAT 17 %. Its parties are
// stored out of order: three creditors and eight debtors, two pages of a judgment request.
class ExecutionRequestsTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    context().office.MaamAhoz = 17;
    for (int y = 2011; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(d(1, 1, y), d(31, 12, y), 2, 5);
    }
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות'), ('03','שכ\"ט')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('05','ירושלים')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum, REM) VALUES"
            " ('000100','02','000045','0512345671','012345','שטרות שחוללו')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, YEPOIKOH) VALUES ('000045','לקוח','ירושלים 2010')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id) VALUES ('012345','גולן','אבי','22334455')"_s);
    for (const char* n : {"02", "03", "01"})
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, BANK) VALUES ('000100', ?, ?, 'פרטי', '12')"_s,
              {QString::fromLatin1(n), u"זוכה"_s + QString::fromLatin1(n)});
    for (const char* n : {"05", "08", "01", "03", "07", "02", "06", "04"})
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, AHOZAREV) VALUES ('000100', ?, ?, 'חייב', ?)"_s,
              {QString::fromLatin1(n), u"חייב"_s + QString::fromLatin1(n), QString::fromLatin1(n) == u"01"_s ? 50 : 0});
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Month, Year, TARPSK, IKUL_ZMANI) VALUES"
            " ('000100', 4512, '07', '2012', '2013-06-01', 0)"_s);
    // Expenses before and after the judgment, a fee before it, and three principals of three
    // methods, stored out of order.
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths)"
            " VALUES ('000100','06','01',3000,'2012-07-01',3,4,'12'), ('000100','01','02',1000,'2012-01-01',0,NULL,NULL),"
            " ('000100','02','02',500,'2013-09-01',0,NULL,NULL), ('000100','03','03',800,'2012-05-01',0,NULL,NULL),"
            " ('000100','04','01',10000,'2012-01-01',0,NULL,NULL), ('000100','05','01',2000,'2013-01-01',1,NULL,NULL)"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','903','תשלום','ts'), ('01','904','הוצאה','hz')"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES"
            " ('000100','00001','903',1500,'2013-10-01'), ('000100','00002','904',7000,'2013-10-01')"_s);
  }
  const RateBook& rates() { return *RateBook::Current(); }
  double court(double sum, const QDate& from, const QDate& to, const QDate& judgment = {}) {
    return RevalueCourtInterest(rates(), sum, from, to, judgment).value;
  }
  static QString money(double v) { return formatNumber(v, u"#,##0.00"_s); }
  const QDate judgment = d(1, 6, 2013);
  const QDate today = d(1, 6, 2014);
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
};

TEST_F(ExecutionRequestsTest, MoneyJudgmentSumsEachByItsOwnRule) {
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
  const RequestPageFill& f = r.fixed;
  // Expenses and fee at the judgment date, VAT on the fee only.
  EXPECT_EQ(f.textOf(u"LabelHozaot"_s), money(court(1000, d(1, 1, 2012), judgment, judgment) + 500));
  EXPECT_EQ(f.textOf(u"LabelSct"_s), money(court(800, d(1, 5, 2012), judgment, judgment) * 1.17));
  // Several principals: each revalued to the working date by its own method.
  const double keren = court(10000, d(1, 1, 2012), today, judgment) +
                       RevalueDelayedWages(rates(), 2000, d(1, 1, 2013), today).value +
                       RevalueCompoundUnlinked(3000, 0.04, d(1, 7, 2012), today, 12).value;
  EXPECT_EQ(f.textOf(u"LabelKeren(0)"_s), money(keren));
  EXPECT_NE(f.textOf(u"LabelKeren(0)"_s), money(court(10000, d(1, 1, 2012), today, judgment) +
                                                  court(2000, d(1, 1, 2013), today, judgment) +
                                                  court(3000, d(1, 7, 2012), today, judgment)));
  EXPECT_EQ(f.textOf(u"LabelTarKeren"_s), u"01/06/2014"_s);
  // The rule, rate and months of the first principal (method 0).
  EXPECT_EQ(f.textOf(u"LabelKeren(1)"_s), u"03"_s);
  // Payments only (not the expense), revalued by court interest.
  EXPECT_EQ(f.textOf(u"LabelPskdin(10)"_s), money(court(1500, d(1, 10, 2013), today)) + u" ש'ח"_s);
  EXPECT_EQ(f.textOf(u"LabelPsk_Info(2)"_s), u"004512-07"_s);
  EXPECT_EQ(f.textOf(u"LabelPsk_Info(4)"_s), u"01/06/2013"_s);
  EXPECT_EQ(f.textOf(u"LabelPsk_Info(6)"_s), u"0"_s);
  EXPECT_EQ(f.textOf(u"LabelPskdin(13)"_s), u"50.00"_s);
  EXPECT_EQ(f.textOf(u"MyText(14)"_s), u"05-12345-67-1"_s);
  EXPECT_EQ(f.textOf(u"LabelLishka"_s), u"ירושלים"_s);
  EXPECT_EQ(f.textOf(u"LabelAdvocate(0)"_s), u"12345"_s);
  EXPECT_EQ(f.textOf(u"LabelAdvocate(6)"_s), u"678901"_s);
  EXPECT_EQ(f.textOf(u"MyText(7)"_s), u"ירושלים 2010"_s);
}

TEST_F(ExecutionRequestsTest, JudgmentRequestStatesCostsAndFeeAtTheJudgmentDate) {
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(11)"_s), formatNumber(court(1000, d(1, 1, 2012), judgment, judgment) + 500, u"0.00"_s));
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(12)"_s), formatNumber(court(800, d(1, 5, 2012), judgment, judgment) * 1.17, u"0.00"_s));
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(4)"_s) + r.fixed.textOf(u"LabelPskdin(5)"_s) + r.fixed.textOf(u"LabelPskdin(6)"_s),
            u"20130601"_s);
}

// Two creditors and six debtors a page, in NUMINTIK order whatever the stored order.
TEST_F(ExecutionRequestsTest, PagesSliceThePartiesInTheirOrder) {
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
  ASSERT_EQ(r.pageCount, 2);
  const RequestPageFill p1 = r.pagePart(1);
  const RequestPageFill p2 = r.pagePart(2);
  EXPECT_EQ(p1.textOf(u"LabelZocim(0)"_s), u"זוכה01"_s);
  EXPECT_EQ(p1.textOf(u"LabelZocim(11)"_s), u"זוכה02"_s);
  EXPECT_EQ(p1.textOf(u"LabelZocim(8)"_s), u"12"_s);  // BANK, ninth column
  EXPECT_EQ(p1.textOf(u"LabelHiavim(65)"_s), u"חייב06"_s);
  EXPECT_EQ(p2.textOf(u"LabelZocim(0)"_s), u"זוכה03"_s);
  EXPECT_TRUE(p2.hidden.contains(u"LabelZocim(11)"_s));
  EXPECT_EQ(p2.textOf(u"LabelHiavim(0)"_s), u"חייב07"_s);
  EXPECT_EQ(p2.textOf(u"LabelHiavim(13)"_s), u"חייב08"_s);
  EXPECT_TRUE(p2.hidden.contains(u"LabelHiavim(26)"_s));
  EXPECT_EQ(p2.textOf(u"LabelPageNum"_s), u"2"_s);
  EXPECT_EQ(p2.textOf(u"LabelFromPages"_s), u"2"_s);
  // The fixed-sum request holds three debtors a page: three pages.
  EXPECT_EQ(LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account).pageCount, 3);
}

TEST_F(ExecutionRequestsTest, ZeroMonthsBetweenCompoundingsStopsTheRequest) {
  mainSql(u"UPDATE KRANOT SET JoinMonths = '0' WHERE NUMINTIK = '06'"_s);
  try {
    LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
    FAIL() << "a principal with 0 months was revalued";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"מספר 06"_s)) << e.description().toStdString();
  }
}

}  // namespace
}  // namespace gvia
