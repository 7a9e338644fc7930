#include <gtest/gtest.h>

#include "../../revaluation/RevaluationFixture.h"
#include "core/data/Database.h"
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
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    for (int y = 2011; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(d(1, 1, y), d(31, 12, y), 2, 5);
    }
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות'), ('03','שכ\"ט')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('05','ירושלים')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum, REM) VALUES"
            " ('000100','02','000045','0512345671','012345','שטרות שחוללו')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, YEPOIKOH) VALUES ('000045','לקוח','ירושלים 2010')"_s);
    // The file's lawyer, his bar licence unlike his number.
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id, Lisence) VALUES ('012345','גולן','אבי','22334455','67890')"_s);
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
  // The file as the office keeps one of another type: its debt in that type's table, so the
  // judgment file's principals go; a type past 07 reads its actions from a list of its own, which
  // holds the codes the file's actions stand under.
  void makeFileOfType(const QString& sogTik) {
    mainSql(u"UPDATE TIKIM SET Sog_Tik = ? WHERE TikNum = '000100'"_s, {sogTik});
    mainSql(u"DELETE FROM KRANOT WHERE TIKNUM = '000100'"_s);
    if (sogTik.toInt() > 7)
      mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) SELECT ?, CODE, Name, Hatakh FROM SOGPEOLA "
              "WHERE SOG_TIK = '01'"_s,
              {sogTik});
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
  EXPECT_EQ(f.textOf(u"LabelAdvocate(0)"_s), u"67890"_s);
  EXPECT_EQ(f.textOf(u"LabelAdvocate(6)"_s), u"678901"_s);
  EXPECT_EQ(f.textOf(u"MyText(7)"_s), u"ירושלים 2010"_s);
}

// A principal row without a sum is no principal: the file's one principal stands at its face value
// with its own date, not revalued to the working date as one of several.
// A court file number kept as text (an import's first six characters of a dashed number) is
// stated by the number it begins with, as the letters print it.
TEST_F(ExecutionRequestsTest, ACourtFileNumberKeptAsTextIsStatedByItsLeadingNumber) {
  for (const QString& stored : {u"4512-"_s, u"4512-0"_s}) {
    SCOPED_TRACE(stored.toStdString());
    mainSql(u"UPDATE PSKDIN SET TIKBITMISH = ? WHERE TikNum = '000100'"_s, {stored});
    const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
    EXPECT_EQ(r.fixed.textOf(u"LabelPsk_Info(2)"_s), u"004512-07"_s);
  }
}

TEST_F(ExecutionRequestsTest, MoneyJudgmentWithOnePrincipalAndAnEmptyRowStatesItAtFaceValue) {
  mainSql(u"DELETE FROM KRANOT WHERE NUMINTIK IN ('05','06')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000100','07','01',NULL,'2013-03-01',0)"_s);
  const RequestPageFill f = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account).fixed;
  EXPECT_EQ(f.textOf(u"LabelKeren(0)"_s), money(10000));
  EXPECT_EQ(f.textOf(u"LabelTarKeren"_s), u"01/01/2012"_s);
}

TEST_F(ExecutionRequestsTest, JudgmentRequestStatesCostsAndFeeAtTheJudgmentDate) {
  // Costs without a date count at face value.
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES ('000100','07','02',250,NULL)"_s);
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(11)"_s),
            formatNumber(court(1000, d(1, 1, 2012), judgment, judgment) + 500 + 250, u"0.00"_s));
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(12)"_s), formatNumber(court(800, d(1, 5, 2012), judgment, judgment) * 1.17, u"0.00"_s));
  EXPECT_EQ(r.fixed.textOf(u"LabelPskdin(4)"_s) + r.fixed.textOf(u"LabelPskdin(5)"_s) + r.fixed.textOf(u"LabelPskdin(6)"_s),
            u"20130601"_s);
}

// A file without a lawyer of its own is the office's lawyer's, as the office's data names him,
// and the request prints his bar licence, never his running number. The program's current
// lawyer, that of the file the office chose last, is not this file's.
TEST_F(ExecutionRequestsTest, AFileWithoutALawyerIsSignedByTheOfficesLawyerUnderHisLicence) {
  struct Case {
    const char* name;
    QStringList office;  // the settings and lawyers the office keeps
    const char* num;     // the lawyer the request names
    const char* lname;
    const char* licence;
  } cases[] = {
      {"an older office whose lawyer is numbered by the licence",
       {u"INSERT INTO INFORM (Lisence) VALUES ('12345')"_s, u"UPDATE ADVOCATE SET Lisence = NULL"_s,
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id) VALUES ('000777','אחר','עו\"ד','99887766')"_s},
       "012345", "גולן", "12345"},
      {"a new office whose lawyer took the offered number 000001",
       {u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s, u"DELETE FROM ADVOCATE"_s,
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id) VALUES ('000001','לוי','דנה','11223344')"_s},
       "000001", "לוי", "54321"},
      {"an office whose lawyer keeps the licence, a second lawyer after him",
       {u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s, u"DELETE FROM ADVOCATE"_s,
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000001','לוי','דנה','54321'),"
        " ('000002','שני','עו\"ד','11111'), ('000777','אחר','עו\"ד',NULL)"_s},
       "000001", "לוי", "54321"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"UPDATE TIKIM SET AodNum = NULL WHERE TikNum = '000100'"_s);
    mainSql(u"DELETE FROM INFORM"_s);
    for (const QString& sql : c.office) mainSql(sql);
    context().office.CurAodNum = u"000777"_s;
    const RequestPageFill f = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account).fixed;
    EXPECT_EQ(f.textOf(u"LabelAdvocate(0)"_s), QString::fromLatin1(c.licence));
    EXPECT_EQ(f.textOf(u"LabelAdvocate(1)"_s), QString::fromUtf8(c.lname));
    // The parameters window offers that lawyer's account.
    EXPECT_EQ(FileLawyerNum(u"000100"_s), QString::fromLatin1(c.num));
  }
}

// Two creditors and six debtors a page, in NUMINTIK order whatever the stored order.
TEST_F(ExecutionRequestsTest, PagesSliceThePartiesInTheirOrder) {
  // Debtor 01's year of birth as an earlier debtor window stored it, in the digits typed.
  mainSql(u"UPDATE HIAVIM SET LIDA = '0085' WHERE TIKNUM = '000100' AND NUMINTIK = '01'"_s);
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
  ASSERT_EQ(r.pageCount, 2);
  const RequestPageFill p1 = r.pagePart(1);
  const RequestPageFill p2 = r.pagePart(2);
  EXPECT_EQ(p1.textOf(u"LabelZocim(0)"_s), u"זוכה01"_s);
  EXPECT_EQ(p1.textOf(u"LabelZocim(11)"_s), u"זוכה02"_s);
  EXPECT_EQ(p1.textOf(u"LabelZocim(8)"_s), u"12"_s);  // BANK, ninth column
  EXPECT_EQ(p1.textOf(u"LabelHiavim(65)"_s), u"חייב06"_s);
  EXPECT_EQ(p1.textOf(u"LabelHiavim(12)"_s), u"1985"_s);  // LIDA, thirteenth column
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

// A file number the register lacks gets no request, refused by its number; it is not loaded as an
// empty request whose parties the office would be sent to enter.
TEST_F(ExecutionRequestsTest, ARequestForANumberTheRegisterLacksIsRefusedByIt) {
  try {
    const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000999"_s, account);
    ADD_FAILURE() << "a request of " << r.pageCount << " pages";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.description(), u"תיק מספר 000999 לא קיים ; לא ניתן להפיק בקשה לביצוע פסק דין."_s);
  }
}

// The bill request names the page's first creditor and debtor in item 1, ticks "paid" when
// there are payments, and lists seven bills a page with their amounts and dates written.
TEST_F(ExecutionRequestsTest, BillRequestPagesAndItsFacts) {
  for (int i = 9; i >= 1; --i)
    mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR, BANK) VALUES ('000100', ?, ?, ?, '2013-03-05', '10')"_s,
            {QString::number(i).rightJustified(2, u'0'), u"ש%1"_s.arg(i), 1234.5 * i});
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Shtr, u"000100"_s, account);
  EXPECT_EQ(r.pageCount, 2);
  double bills = 0;
  for (int i = 1; i <= 9; ++i) bills += court(1234.5 * i, d(5, 3, 2013), today);
  EXPECT_EQ(r.fixed.textOf(u"MyText(16)"_s), formatNumber(bills, u"0.00"_s));
  EXPECT_EQ(r.fixed.textOf(u"LabelTshlom"_s), money(court(1500, d(1, 10, 2013), today)));
  EXPECT_EQ(r.fixed.checks, (QList<QPair<QString, bool>>{{u"MyCheck(3)"_s, true}, {u"MyCheck(6)"_s, true}, {u"MyCheck(5)"_s, false}}));
  EXPECT_EQ(r.fixed.textOf(u"MyText(1)"_s), u"שטרות שחוללו"_s);
  const RequestPageFill p1 = r.pagePart(1), p2 = r.pagePart(2);
  EXPECT_EQ(p1.textOf(u"LabelChecks(0)"_s), u"ש1"_s);
  EXPECT_EQ(p1.textOf(u"LabelChecks(1)"_s), u"1,234.50"_s);
  EXPECT_EQ(p1.textOf(u"LabelChecks(2)"_s), u"05/03/2013"_s);
  EXPECT_EQ(p2.textOf(u"LabelChecks(6)"_s), u"ש9"_s);
  EXPECT_EQ(p1.textOf(u"MyText(4)"_s), u"זוכה01 פרטי"_s);
  EXPECT_EQ(p2.textOf(u"MyText(4)"_s), u"זוכה03 פרטי"_s);
  EXPECT_EQ(p2.textOf(u"MyText(5)"_s), u"חייב07 חייב"_s);
}

// The deed is printed as recorded; only the assets of the deed's kind are listed, three a page.
TEST_F(ExecutionRequestsTest, MortgageRequestListsTheAssetsOfItsKind) {
  makeFileOfType(u"08"_s);  // a mortgage file keeps its debt in its deed
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, NECHES_K) VALUES"
          " ('000100', 2, 'D-77', '2012-03-05', 1234.5, 1)"_s);
  for (int i = 7; i >= 1; --i)
    mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM, TYPE) VALUES ('000100', ?, ?, 'מאזדה')"_s,
            {QString::number(i).rightJustified(2, u'0'), QString::number(i) + u"0000000"_s});  // eight digits
  mainSql(u"INSERT INTO MIKARKIN (TIKNUM, SIDURI, GUSH) VALUES ('000100','01','6000')"_s);
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Mishkon, u"000100"_s, account);
  EXPECT_EQ(r.pageCount, 3);  // seven vehicles; the real estate adds nothing
  EXPECT_EQ(r.fixed.textOf(u"LabelMeshknt(4)"_s), u"1234.50"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelMeshknt(1)"_s) + u'/' + r.fixed.textOf(u"LabelMeshknt(2)"_s) + u'/' +
                r.fixed.textOf(u"LabelMeshknt(3)"_s),
            u"2012/3/5"_s);
  EXPECT_EQ(r.fixed.textOf(u"MyText(17)"_s), u"05-12345-67-1"_s);
  EXPECT_EQ(r.fixed.textOf(u"MyText(16)"_s), u"01"_s);
  const RequestPageFill p3 = r.pagePart(3);
  EXPECT_EQ(p3.textOf(u"LabelRechev(0)"_s), u"70000000"_s);
  EXPECT_TRUE(p3.hidden.contains(u"LabelRechev(2)"_s));
  EXPECT_TRUE(p3.hidden.contains(u"LabelMikarkin(0)"_s));
  EXPECT_TRUE(r.pagePart(1).hidden.contains(u"LabelMikarkin(0)"_s));
}

// The rule printed beside a principal: a principal with no method is court interest, "03".
TEST_F(ExecutionRequestsTest, CalculationRuleOfEachMethod) {
  const struct {
    QVariant method;
    QString rule;
  } cases[] = {{QVariant(), u"03"_s}, {u""_s, u"03"_s}, {u"  "_s, u"03"_s}, {0, u"03"_s}, {1, u"01"_s},
               {2, u"07"_s}, {u"3"_s, u"07"_s}, {4, u"08"_s}, {5, QString()}};
  for (const auto& c : cases) EXPECT_EQ(CalculationRule(c.method), c.rule) << c.method.toString().toStdString();
  // The first principal of the judgment request has no method.
  mainSql(u"UPDATE KRANOT SET SHITATHISHOV = NULL WHERE NUMINTIK = '04'"_s);
  EXPECT_EQ(LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account).fixed.textOf(u"LabelKeren(1)"_s),
            u"03"_s);
}

// A principal by a bank table prints the table's Execution Office number as the rates and the
// opening request read it: a code typed "00127" is table 0127, not 00127.
TEST_F(ExecutionRequestsTest, ABankTablePrincipalPrintsItsTableNumber) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('05', 'חח''ד', '00127')"_s);
  mainSql(u"UPDATE KRANOT SET SHITATHISHOV = 2, TAVLARIB = '05', JoinMonths = '1' WHERE NUMINTIK = '04'"_s);
  const auto request = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, u"000100"_s, account);
  EXPECT_EQ(request.fixed.textOf(u"LabelKeren(1)"_s), u"07"_s);
  EXPECT_EQ(request.fixed.textOf(u"LabelKeren(5)"_s), u"0127"_s);
}

// The fixed-sum request dates the warning by the file's latest warning action, the one of the
// highest number, whatever order the actions were stored in.
TEST_F(ExecutionRequestsTest, FixedSumRequestDatesTheLatestWarning) {
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01','013','התראה'), ('01','014','אחר')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES ('000100','00005','013','2014-02-03'),"
          " ('000100','00003','013','2013-11-15'), ('000100','00006','014','2014-03-01')"_s);
  EXPECT_EQ(LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account).fixed.textOf(u"LabelHatraaDT"_s),
            u"03/02/2014"_s);
}

// One fixed sum is printed at face value with its own date; several are revalued each by its own
// method as the file card revalues it; a sum whose method lacks its rate is not left out.
TEST_F(ExecutionRequestsTest, FixedSumClaimByItsOwnMethods) {
  makeFileOfType(u"07"_s);  // a fixed-sum file keeps its principal in KRANOT_KATZOV
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH) VALUES ('000100','01',5000,'2013-01-01','0')"_s);
  ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelSchom"_s), u"5,000.00"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelKerenDT"_s), u"01/01/2013"_s);
  // Without its date the one principal is still claimed at its sum, undated.
  mainSql(u"UPDATE KRANOT_KATZOV SET KERENDATE = NULL"_s);
  r = LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelSchom"_s), u"5,000.00"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelKerenDT"_s), QString());
  mainSql(u"UPDATE KRANOT_KATZOV SET KERENDATE = '2013-01-01'"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH, AhozRibit, JoinMonths) VALUES"
          " ('000100','03',900,'2013-02-01','3',NULL,'6'), ('000100','02',2000,'2012-06-01','4',5,'3')"_s);
  r = LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelSchom"_s),
            money(court(5000, d(1, 1, 2013), today) + RevalueCompoundLinked(rates(), 2000, 0.05, d(1, 6, 2012), today, 3).value +
                  900));
  EXPECT_EQ(r.fixed.textOf(u"LabelKerenDT"_s), u"01/06/2014"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelKlalHishov"_s), u"03"_s);
  // The sum without its rate counts as the file card counts it (no interest), not left out.
  EXPECT_FALSE(r.warnings.contains(u"לא נכללה"_s)) << r.warnings.toStdString();
}

// Of several fixed-sum principals, one without a date is claimed at its sum beside the others
// revalued by their own methods, as the file's debt counts it; none is left out.
TEST_F(ExecutionRequestsTest, FixedSumClaimAddsAnUndatedPrincipalOfSeveralAtItsSum) {
  makeFileOfType(u"07"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH, AhozRibit, JoinMonths) VALUES"
          " ('000100','03',2000,'2012-06-01','4',5,'3'), ('000100','01',900,NULL,'0',NULL,NULL),"
          " ('000100','02',5000,'2013-01-01','0',NULL,NULL)"_s);
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelSchom"_s),
            money(900 + court(5000, d(1, 1, 2013), today) +
                  RevalueCompoundLinked(rates(), 2000, 0.05, d(1, 6, 2012), today, 3).value));
  EXPECT_EQ(r.fixed.textOf(u"LabelKerenDT"_s), u"01/06/2014"_s);
  EXPECT_FALSE(r.warnings.contains(u"קרן מספר 01"_s)) << r.warnings.toStdString();
}

// A fixed-sum row without a sum is no principal, as on the money-only judgment request: the one
// principal beside it is claimed at its face value with its own date and its own rule, and the
// empty row is not reported as a principal left out.
TEST_F(ExecutionRequestsTest, FixedSumClaimWithOnePrincipalAndAnEmptyRowStatesItAtFaceValue) {
  makeFileOfType(u"07"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH, AhozRibit, JoinMonths) VALUES"
          " ('000100','01',NULL,NULL,NULL,NULL,NULL), ('000100','02',2000,'2012-06-01','4',5,'3')"_s);
  const ExecutionRequestData r = LoadExecutionRequest(ExecutionRequestKind::Katzov, u"000100"_s, account);
  EXPECT_EQ(r.fixed.textOf(u"LabelSchom"_s), money(2000));
  EXPECT_EQ(r.fixed.textOf(u"LabelKerenDT"_s), u"01/06/2012"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelKlalHishov"_s), u"08"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelRibit"_s), u"5.00"_s);
  EXPECT_EQ(r.fixed.textOf(u"LabelHodashim"_s), u"3"_s);
  EXPECT_FALSE(r.warnings.contains(u"קרן מספר 01"_s)) << r.warnings.toStdString();
}

}  // namespace
}  // namespace gvia
