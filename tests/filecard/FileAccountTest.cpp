#include <gtest/gtest.h>

#include "TestSupport.h"
#include "filecard/FileAccount.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileAccountTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().office.MaamAhoz = 17;
    context().login.WorkDate = QDate(2024, 5, 1);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
        " ('01','100','תשלום','ז','ts'), ('01','200','אגרה','ח','ag'), ('01','300','שכ\"ט','ח','s1'),"
        " ('01','400','הוצאה','','hz'), ('08','100','תשלום','ז','ts')"_s);
  }
};

TEST_F(FileAccountTest, NominalPrincipalAddsVatToAttorneyFeeKindOnlyInOrdinaryFiles) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01'),"
      " ('000001','02',1000,'03'), ('000001','03',NULL,'01')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000002','01',1000,'01'),"
      " ('000002','02',1000,'03')"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000003','01',500), ('000003','02',500)"_s);
  EXPECT_DOUBLE_EQ(AccountNominalPrincipal(mainDb(), u"000001"_s, u"03"_s), 2170.0);
  EXPECT_DOUBLE_EQ(AccountNominalPrincipal(mainDb(), u"000002"_s, u"07"_s), 2000.0);
  EXPECT_DOUBLE_EQ(AccountNominalPrincipal(mainDb(), u"000003"_s, u"01"_s), 1000.0);

  const CardTotal plain = PrincipalTotal(mainDb(), u"000001"_s, u"03"_s, false, {}).All;
  EXPECT_DOUBLE_EQ(plain.Nominal, 2170.0);
  EXPECT_DOUBLE_EQ(plain.Today, 0.0);
  // Bank and general files total only on a revaluing load.
  EXPECT_DOUBLE_EQ(PrincipalTotal(mainDb(), u"000009"_s, u"77"_s, false, {}).All.Nominal, 0.0);
}

TEST_F(FileAccountTest, BalanceOfAPlainLoad) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',10000,'01')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00001','200','2024-01-01',300), ('000001','00002','300','2024-01-02',1170),"
      " ('000001','00003','400','2024-01-03',200), ('000001','00004','100','2024-01-04',2000),"
      " ('000001','00005','100','2024-01-05',0)"_s);
  const FileAccountFigures f = FileAccount(mainDb(), u"000001"_s, u"03"_s, false, 0.0);
  EXPECT_DOUBLE_EQ(f.Keren.Nominal, 10000.0);
  EXPECT_DOUBLE_EQ(f.Agra.Nominal, 300.0);
  EXPECT_DOUBLE_EQ(f.Sct1.Nominal, 1170.0);
  EXPECT_DOUBLE_EQ(f.Sct2.Nominal, 0.0);
  EXPECT_DOUBLE_EQ(f.Hozaot.Nominal, 200.0);
  EXPECT_DOUBLE_EQ(f.Tshlom.Nominal, 2000.0);
  EXPECT_DOUBLE_EQ(f.YetraNominal, 9670.0);
  EXPECT_DOUBLE_EQ(f.YetraToday, 0.0);

  // The zero payment and the expense without a debit/credit mark are not account movements.
  Recordset moves = AccountActions(mainDb(), u"000001"_s, u"03"_s);
  QStringList numbers;
  for (; !moves.eof(); moves.moveNext()) numbers << moves.text(u"NUMINTIK"_s);
  EXPECT_EQ(numbers, (QStringList{u"00001"_s, u"00002"_s, u"00004"_s}));
}

TEST_F(FileAccountTest, GeneralFileUsesItsOwnActionCodes) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000008','00001','100','2024-01-01',50)"_s);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"08"_s, u"ts"_s, false).Nominal, 50.0);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"05"_s, u"ts"_s, false).Nominal, 50.0);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"77"_s, u"ts"_s, false).Nominal, 0.0);
}

TEST_F(FileAccountTest, DepositBalanceCountsWhatCameInLessWhatWasHandedOver) {
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
      " ('01','510','התקבל','ז','tl'), ('01','520','לפקדון','ז','tap'), ('01','530','ללקוח','ח','tal'),"
      " ('01','540','לשכ\"ט','ח','tas')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00001','510','2024-01-01',10000), ('000001','00002','520','2024-01-02',5000),"
      " ('000001','00003','530','2024-01-03',12000), ('000001','00004','540','2024-01-04',1000),"
      " ('000001','00005','510','2024-01-05',0), ('000001','00006','100','2024-01-05',70)"_s);
  const LawyerClientFigures f = LawyerClientAccount(mainDb(), u"000001"_s, u"05"_s, false);
  EXPECT_DOUBLE_EQ(f.PikadonNominal, 15000.0);
  EXPECT_DOUBLE_EQ(f.PikadonYetra(), 3000.0);
  EXPECT_DOUBLE_EQ(f.HoavarSct.Nominal, 1000.0);
  EXPECT_DOUBLE_EQ(f.Hitkabil.Nominal, 10000.0);
  // The grid lists the zero receipt too, and no file-account action.
  EXPECT_EQ(LawyerClientActions(mainDb(), u"000001"_s, u"05"_s).recordCount(), 5);
  EXPECT_EQ(LawyerClientActions(mainDb(), u"000001"_s, u"77"_s).recordCount(), 0);
}

TEST(CombinedSummary, DebtPrincipalLessWhatWentToTheDeposit) {
  PrincipalTotals principal;
  principal.Kind01 = {10000.0, 10500.0, 500.0};
  principal.All = principal.Kind01;
  FileAccountFigures account;
  account.Tshlom = {5000.0, 5000.0, 0.0};
  LawyerClientFigures client;
  client.HoavarPikadon = {4000.0, 4100.0, 100.0};
  client.HoavarHozaot = {500.0, 0.0, -500.0};
  client.HoavarSct = {700.0, 0.0, -700.0};
  client.HoavarHozaot.Hefresh = 0.0;
  client.HoavarSct.Hefresh = 0.0;
  const std::array<double, 40> c = CombinedSummary(u"03"_s, {}, principal, account, client);
  EXPECT_EQ((std::vector<double>{c[0], c[1], c[2], c[3], c[4]}),
            (std::vector<double>{10000.0, 500.0, -4000.0, -100.0, 6400.0}));
  EXPECT_DOUBLE_EQ(c[22], 10000.0);
  EXPECT_DOUBLE_EQ(c[23], 10500.0);
  EXPECT_DOUBLE_EQ(c[38], 6000.0);
  EXPECT_DOUBLE_EQ(c[39], 6400.0);
  EXPECT_DOUBLE_EQ(c[30], -5200.0);
  EXPECT_DOUBLE_EQ(c[32], -200.0);

  // Another file type takes all its principal rows in column 0; a bills file its cheques.
  principal.All = {2000.0, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(CombinedSummary(u"77"_s, {}, principal, account, client)[0], 2000.0);
  EXPECT_DOUBLE_EQ(CombinedSummary(u"01"_s, {300.0, 0.0, 0.0}, principal, account, client)[0], 300.0);
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

TEST(DividePayments, ExpensesThenFeesThenPrincipalEachUpToItsDebt) {
  struct Case {
    const char* name;
    double payments, expenses, fees, principal;
    double toExpenses, toFees, toPrincipal;
  };
  for (const Case& c : {Case{"all three", 1000, 300, 500, 10000, 300, 500, 200},
                        Case{"expenses only", 250, 300, 500, 1000, 250, 0, 0},
                        Case{"more than owed", 5000, 100, 200, 300, 100, 200, 300},
                        Case{"no payments", 0, 100, 200, 300, 0, 0, 0}}) {
    const PaymentDivision d = DividePayments(c.payments, c.expenses, c.fees, c.principal);
    EXPECT_DOUBLE_EQ(d.expenses, c.toExpenses) << c.name;
    EXPECT_DOUBLE_EQ(d.fees, c.toFees) << c.name;
    EXPECT_DOUBLE_EQ(d.principal, c.toPrincipal) << c.name;
  }
}

}  // namespace
}  // namespace gvia

#include "core/data/Database.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A card revalued on a price index that rises every month, with one court-interest period a
// year (arrears 4 %, linked 2 %).
class RevaluedCardTest : public FileAccountTest {
 protected:
  void SetUp() override {
    FileAccountTest::SetUp();
    const Database madad = Database::open(context().paths.MadadMdbPath);
    for (int y = 2012; y <= 2024; ++y) {
      for (int m = 1; m <= 12; ++m)
        madad.exec(
            u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
            {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100.0 + (y - 2012) * 12 + m});
      madad.exec(
          u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, 2, 4)"_s,
          {QDate(y, 1, 1), QDate(y, 12, 31)});
    }
  }
  double court(double sum, const QDate& from, const QDate& judgment = {}) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, context().login.WorkDate, judgment).value;
  }
};

TEST_F(RevaluedCardTest, FileWithoutAJudgmentShowsTheRevaluedPrincipal) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES"
      " ('000005','01',1000,'2013-03-01','01',0)"_s);
  const PrincipalTotals t = PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate());
  EXPECT_GT(t.All.Today, 1500.0);
  EXPECT_DOUBLE_EQ(t.All.Today, court(1000, QDate(2013, 3, 1)));
  // Older data's zero date is no judgment either; a real one splits the span.
  EXPECT_DOUBLE_EQ(PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate(1899, 12, 30)).All.Today,
                   t.All.Today);
  const double judged = PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate(2018, 1, 1)).All.Today;
  EXPECT_DOUBLE_EQ(judged, court(1000, QDate(2013, 3, 1), QDate(2018, 1, 1)));
  EXPECT_LT(judged, t.All.Today);
}

TEST_F(RevaluedCardTest, RevaluingLoadSendsEachRowToItsOwnMethodAndTotalsType02) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, AhozRibit, JoinMonths)"
      " VALUES ('000002','01',1000,'2020-01-15','01',3,12,'3'), "
      "('000002','02',2000,'2020-01-15','02',4,12,'3'),"
      " ('000002','03',500,'2020-01-15','03',0,NULL,NULL)"_s);
  const QDate start(2020, 1, 15);
  const QDate end = context().login.WorkDate;
  const auto rates = RateBook::Current();
  const double unlinked = RevalueCompoundUnlinked(1000, 0.12, start, end, 3).value;
  const double linked = RevalueCompoundLinked(*rates, 2000, 0.12, start, end, 3).value;
  const double withVat = court(500 * 1.17, start);
  const PrincipalTotals t = PrincipalTotal(mainDb(), u"000002"_s, u"02"_s, true, QDate());
  EXPECT_DOUBLE_EQ(t.Kind01.Today, unlinked);
  EXPECT_DOUBLE_EQ(t.Kind02.Today, linked);
  EXPECT_DOUBLE_EQ(t.Kind03.Today, withVat);
  EXPECT_DOUBLE_EQ(t.All.Nominal, 1000 + 2000 + 585);
  EXPECT_DOUBLE_EQ(t.All.Today, unlinked + linked + withVat);
  EXPECT_DOUBLE_EQ(t.All.Hefresh, t.All.Today - t.All.Nominal);
  EXPECT_DOUBLE_EQ(AccountNominalPrincipal(mainDb(), u"000002"_s, u"02"_s), 3585.0);
}

TEST_F(RevaluedCardTest, DepositTodayAddsTheRevaluedReceipts) {
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
      " ('01','510','התקבל','ז','tl'), ('01','520','לפקדון','ז','tap')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00001','510','2020-01-01',10000), ('000001','00002','520','2022-06-01',5000)"_s);
  const LawyerClientFigures f = LawyerClientAccount(mainDb(), u"000001"_s, u"05"_s, true);
  const double received = court(10000, QDate(2020, 1, 1));
  const double moved = court(5000, QDate(2022, 6, 1));
  EXPECT_DOUBLE_EQ(f.Hitkabil.Today, received);
  EXPECT_DOUBLE_EQ(f.PikadonNominal, 15000.0);
  EXPECT_DOUBLE_EQ(f.PikadonToday, moved + received);
  EXPECT_GT(f.PikadonToday, 15000.0 + 1000.0);
}

TEST(CombinedSummary, LastColumnIsTheSumOfItsRow) {
  PrincipalTotals principal;
  principal.Kind01 = {10000.0, 10700.0, 700.0};
  principal.Kind02 = {300.0, 330.0, 30.0};
  principal.Kind03 = {1170.0, 1200.0, 30.0};
  FileAccountFigures account;
  account.Agra = {50.0, 55.0, 5.0};
  account.Hozaot = {20.0, 21.0, 1.0};
  account.Sct1 = {400.0, 440.0, 40.0};
  account.Sct2 = {100.0, 103.0, 3.0};
  LawyerClientFigures client;
  client.HoavarPikadon = {4000.0, 4100.0, 100.0};
  client.HoavarHozaot = {60.0, 61.0, 1.0};
  client.HoavarSct = {250.0, 260.0, 10.0};
  const std::array<double, 40> c = CombinedSummary(u"02"_s, {}, principal, account, client);
  const double columns[5][3] = {
      {10000, 370, 1670}, {700, 36, 73}, {-4000, -60, -250}, {-100, -1, -10}, {6600, 345, 1483}};
  for (int r = 0; r < 5; ++r) {
    EXPECT_DOUBLE_EQ(c[r], columns[r][0]) << r;
    EXPECT_DOUBLE_EQ(c[5 + r], columns[r][1]) << r;
    EXPECT_DOUBLE_EQ(c[10 + r], columns[r][2]) << r;
    EXPECT_DOUBLE_EQ(c[15 + r], columns[r][0] + columns[r][1] + columns[r][2]) << r;
  }
}

}  // namespace
}  // namespace gvia
