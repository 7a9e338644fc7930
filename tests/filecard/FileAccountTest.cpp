/*
 * Checks the money figures of a file's card against a test database: principal, account balance,
 * the deposit account, the combined summary and the division of payments. Database tests plant a
 * register row, principal rows and actions through SQL, then ask for totals by file number and
 * file type, where the type selects the principal table and the list of action codes. Many of them
 * compute one figure along two paths, once by its own query and once cut from the card's action
 * list, and demand equality. The later fixture adds a price index, so that today's values can be
 * compared with direct calls to the revaluation functions. The summary and payment division tests
 * work on hand-built values and need no database.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Base for the tests that need a database. The action codes it plants are shared by the tests,
// which add further codes of their own, so a new code here must not clash with one inserted later,
// such as 510 or 530 under list '01'.
class FileAccountTest : public test::OfficeTest {
 protected:
  // The base SetUp runs first because the paths and login used here come from its context. The
  // rate of 17 is what makes 1000 of kind "03" count as 1170, and the fixed work date is the day
  // up to which revaluing tests calculate, so expected values don't move with the calendar.
  void SetUp() override {
    test::OfficeTest::SetUp();
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    context().login.WorkDate = QDate(2024, 5, 1);
    // Each code belongs to a list (SOG_TIK) and carries a class (Hatakh), by which the totals are
    // grouped. Code 100 stands in both '01' and '08', so a join on the code alone would match an
    // action twice. Files of types 03 and 05 are read with list '01' in these tests.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
        " ('01','100','תשלום','ז','ts'), ('01','200','אגרה','ח','ag'), ('01','300','שכ\"ט','ח','s1'),"
        " ('01','400','הוצאה','','hz'), ('08','100','תשלום','ז','ts')"_s);
  }
  // A file of the register, of the type.
  void file(const QString& tik, const QString& sogTik) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, ?)"_s, {tik, sogTik});
  }
};

// Each type reads a different table: 03 reads KRANOT, 07 KRANOT_KATZOV and 01 CHECKS. In the
// first, 1000 + 1000 * 1.17 + a null sum counted as 0 gives 2170. The same two amounts and kinds
// in the second give a plain 2000, so the tax depends on the file type as well as on the kind.
TEST_F(FileAccountTest, NominalPrincipalAddsVatToAttorneyFeeKindOnlyInOrdinaryFiles) {
  file(u"000001"_s, u"03"_s);
  file(u"000002"_s, u"07"_s);
  file(u"000003"_s, u"01"_s);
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

  // With revaluation off, the nominal sum still includes the tax while Today stays 0 instead of
  // repeating the nominal.
  const CardTotal plain = PrincipalTotal(mainDb(), u"000001"_s, u"03"_s, false, {}).All;
  EXPECT_DOUBLE_EQ(plain.Nominal, 2170.0);
  EXPECT_DOUBLE_EQ(plain.Today, 0.0);
  // A file without rows totals nothing.
  EXPECT_DOUBLE_EQ(PrincipalTotal(mainDb(), u"000009"_s, u"77"_s, false, {}).All.Nominal, 0.0);
}

// The balance is principal plus fees, attorney fees and expenses, less payments: 10000 + 300 +
// 1170 + 200 - 2000 = 9670. Sct2 is 0 because no planted code has the class s2.
TEST_F(FileAccountTest, BalanceOfAPlainLoad) {
  file(u"000001"_s, u"03"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',10000,'01')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00001','200','2024-01-01',300), ('000001','00002','300','2024-01-02',1170),"
      " ('000001','00003','400','2024-01-03',200), ('000001','00004','100','2024-01-04',2000),"
      " ('000001','00005','100','2024-01-05',0)"_s);
  // The last argument is today's principal, supplied by the caller; the nominal principal is still
  // read from the tables, which is why Keren.Nominal is 10000 although 0.0 is passed.
  const FileAccountFigures f = FileAccount(mainDb(), u"000001"_s, u"03"_s, false, 0.0);
  EXPECT_DOUBLE_EQ(f.Keren.Nominal, 10000.0);
  EXPECT_DOUBLE_EQ(f.Agra.Nominal, 300.0);
  EXPECT_DOUBLE_EQ(f.Sct1.Nominal, 1170.0);
  EXPECT_DOUBLE_EQ(f.Sct2.Nominal, 0.0);
  EXPECT_DOUBLE_EQ(f.Hozaot.Nominal, 200.0);
  EXPECT_DOUBLE_EQ(f.Tshlom.Nominal, 2000.0);
  EXPECT_DOUBLE_EQ(f.YetraNominal, 9670.0);
  EXPECT_DOUBLE_EQ(f.YetraToday, 0.0);

  // The zero payment is no account movement; the expense whose code has no debit/credit mark is
  // one, as the totals above count it.
  Recordset moves = AccountActions(mainDb(), u"000001"_s, u"03"_s);
  QStringList numbers;
  for (; !moves.eof(); moves.moveNext()) numbers << moves.text(u"NUMINTIK"_s);
  // Compares the order as well as the membership. Dates and numbers rise together here, so this
  // doesn't tell which of the two the list is sorted by.
  EXPECT_EQ(numbers, (QStringList{u"00001"_s, u"00002"_s, u"00003"_s, u"00004"_s}));
}

// The class is looked up through the type passed in, not the one registered for the file. The same
// action therefore counts 50 through list '08', 50 again when read as type 05 through list '01',
// and nothing for type 77, which has no codes.
TEST_F(FileAccountTest, GeneralFileUsesItsOwnActionCodes) {
  file(u"000008"_s, u"08"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000008','00001','100','2024-01-01',50)"_s);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"08"_s, u"ts"_s, false).Nominal, 50.0);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"05"_s, u"ts"_s, false).Nominal, 50.0);
  EXPECT_DOUBLE_EQ(ClassTotal(mainDb(), u"000008"_s, u"77"_s, u"ts"_s, false).Nominal, 0.0);
}

// Receipts (tl) and transfers into the deposit (tap) make up the deposit: 10000 + 5000 = 15000.
// Only what went to the client (tal) lowers the balance, to 15000 - 12000 = 3000; the 1000 moved
// to attorney fees (tas) has its own figure and leaves the balance alone.
TEST_F(FileAccountTest, DepositBalanceCountsWhatCameInLessWhatWasHandedOver) {
  file(u"000001"_s, u"05"_s);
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

// The card cuts its two account lists and the class totals from the actions list it has read;
// they must be what their own queries give, whatever the amounts, marks and classes hold.
TEST_F(FileAccountTest, AccountListsAndClassesCutFromTheCardsActionsAreThoseOfTheirOwnQueries) {
  allowInData(test::DataRule::MoneyForm, "an action's sum kept as text, which the account reads as no sum");
  allowInData(test::DataRule::ActionList, "an action under a code of no list, which every list leaves out");
  file(u"000001"_s, u"03"_s);
  file(u"000002"_s, u"03"_s);
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
      " ('01','510','התקבל',NULL,'tl'), ('01','530','ללקוח','ח','tal'), ('01','600','בלי חתך','ז',NULL),"
      " ('01','610','חתך ריק','ח','')"_s);
  // The rows cover null, zero, negative and text sums, a missing date, and numbers that don't
  // follow the dates, so a difference in filtering or sorting between the two paths shows up. The
  // 900 of file 000002 must stay out: the ts total checked below is 100.
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00007','100','2024-03-01',100), ('000001','00002','100','2024-01-01',NULL),"
      " ('000001','00003','200','2023-05-01',0), ('000001','00011','300',NULL,70.5),"
      " ('000001','00004','400','2024-02-01',20), ('000001','00005','510','2022-01-01',0),"
      " ('000001','00006','510','2022-02-01',300), ('000001','00001','530','2024-04-01',-40),"
      " ('000001','00009','600','2021-01-01',15), ('000001','00010','610','2021-01-02',16),"
      " ('000001','00008','999','2020-01-01',17), ('000001','00012','100','2024-03-01','abc'),"
      " ('000002','00001','100','2024-01-01',900)"_s);
  // The type changes which codes apply: 03 uses list '01', 08 has only code 100, and 77 has no
  // codes at all. Field names are compared apart from rows because two lists without rows would
  // otherwise agree whatever their columns.
  for (const QString& type : {u"03"_s, u"08"_s, u"77"_s}) {
    const Recordset card = CardActions(mainDb(), u"000001"_s, type);
    const Recordset account = AccountActions(mainDb(), u"000001"_s, type);
    const Recordset client = LawyerClientActions(mainDb(), u"000001"_s, type);
    const Recordset accountCut = AccountActionsOf(card), clientCut = LawyerClientActionsOf(card);
    EXPECT_EQ(accountCut.fieldNames(), account.fieldNames()) << type.toStdString();
    EXPECT_EQ(accountCut.rows(), account.rows()) << type.toStdString();
    EXPECT_EQ(clientCut.fieldNames(), client.fieldNames()) << type.toStdString();
    EXPECT_EQ(clientCut.rows(), client.rows()) << type.toStdString();
    const QStringList classes{u"tl"_s, u"ts"_s, u"hz"_s, u"ag"_s, u"s1"_s, u"tal"_s, u"s2"_s};
    // Totals come back in the order of the classes asked for, so index c pairs each one with its
    // own query. The comparison is exact, which requires both paths to add the amounts in the same
    // order.
    const QList<CardTotal> all = ClassTotalsOf(card, classes, false);
    for (qsizetype c = 0; c < classes.size(); ++c) {
      const CardTotal one = ClassTotal(mainDb(), u"000001"_s, type, classes[c], false);
      EXPECT_EQ(all[c].Nominal, one.Nominal) << type.toStdString() << " " << classes[c].toStdString();
    }
  }
  // The fixture reaches every filter: the lists hold some rows and leave others out.
  const Recordset card = CardActions(mainDb(), u"000001"_s, u"03"_s);
  // Twelve actions were planted for the file; 00008, whose code 999 is in no list, is the one
  // missing from the card.
  EXPECT_EQ(card.recordCount(), 11);
  // 00007, 00011, 00004 (an expense whose code has no mark), 00006, 00001, 00009, 00012
  EXPECT_EQ(AccountActionsOf(card).recordCount(), 7);
  // These are 00005, 00006 and 00001. The zero receipt 00005 is kept here, although the account
  // list drops zero sums.
  EXPECT_EQ(LawyerClientActionsOf(card).recordCount(), 3);
  const QList<CardTotal> totals = ClassTotalsOf(card, {u"ts"_s, u"tl"_s, u"tal"_s}, false);
  EXPECT_DOUBLE_EQ(totals[0].Nominal, 100.0);  // the text amount counts as nothing
  EXPECT_DOUBLE_EQ(totals[1].Nominal, 300.0);
  EXPECT_DOUBLE_EQ(totals[2].Nominal, -40.0);
}

// A class adds its actions from the highest number down, whatever order the list shows them in:
// the same figures, to the last digit, as the per-class reading always gave.
TEST_F(FileAccountTest, AClassAddsItsActionsFromTheHighestNumberDown) {
  file(u"000001"_s, u"03"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000001','00002','100','2024-01-01',1), ('000001','00001','100','2024-02-01',1),"
      " ('000001','00003','100','2024-03-01',1e16)"_s);
  // By number down 1e16 + 1 + 1 loses both ones; in the list's date order, or by number up,
  // 1 + 1 + 1e16 keeps them.
  EXPECT_EQ(ClassTotal(mainDb(), u"000001"_s, u"03"_s, u"ts"_s, false).Nominal, 1e16);
  // Asking for ag first, a class without actions in this file, also checks that an empty class
  // keeps its place and doesn't shift the ts total.
  EXPECT_EQ(ClassTotalsOf(CardActions(mainDb(), u"000001"_s, u"03"_s), {u"ag"_s, u"ts"_s}, false)[1].Nominal,
            1e16);
}

// Each CardTotal is written as nominal, today's value and their difference. Column 0 then reads
// downwards: principal 10000, its difference 500, less the deposit's 4000 and its difference 100,
// which leaves 6400.
TEST(CombinedSummary, DebtPrincipalLessWhatWentToTheDeposit) {
  PrincipalTotals principal;
  principal.Kind01 = {10000.0, 10500.0, 500.0};
  principal.Debt = principal.All = principal.Kind01;
  FileAccountFigures account;
  account.Tshlom = {5000.0, 5000.0, 0.0};
  LawyerClientFigures client;
  client.HoavarPikadon = {4000.0, 4100.0, 100.0};
  client.HoavarHozaot = {500.0, 0.0, -500.0};
  client.HoavarSct = {700.0, 0.0, -700.0};
  // The transfers for expenses and attorney fees have no value of today, so the -500 and -700
  // written above are cleared; otherwise they would enter the input as real differences.
  client.HoavarHozaot.Hefresh = 0.0;
  client.HoavarSct.Hefresh = 0.0;
  const std::array<double, 40> c = CombinedSummary(u"03"_s, {}, principal, account, client);
  EXPECT_EQ((std::vector<double>{c[0], c[1], c[2], c[3], c[4]}),
            (std::vector<double>{10000.0, 500.0, -4000.0, -100.0, 6400.0}));
  EXPECT_DOUBLE_EQ(c[22], 10000.0);
  EXPECT_DOUBLE_EQ(c[23], 10500.0);
  // The deposit transfer is taken off both values of the principal: 10000 - 4000 = 6000 nominal
  // and 10500 - 4100 = 6400 today.
  EXPECT_DOUBLE_EQ(c[38], 6000.0);
  EXPECT_DOUBLE_EQ(c[39], 6400.0);
  // All three nominal transfers together are 4000 + 500 + 700 = 5200, shown as a negative.
  // Payments of 5000 less that sum give the -200 below.
  EXPECT_DOUBLE_EQ(c[30], -5200.0);
  EXPECT_DOUBLE_EQ(c[32], -200.0);

  // Another file type takes all its principal rows in column 0; a bills file its cheques.
  principal.Debt = principal.All = {2000.0, 0.0, 0.0};
  // Kind01 still holds 10000 here, so getting 2000 shows that this type takes the overall total.
  // The bills file takes its 300 from the second argument and ignores the principal totals.
  EXPECT_DOUBLE_EQ(CombinedSummary(u"77"_s, {}, principal, account, client)[0], 2000.0);
  EXPECT_DOUBLE_EQ(CombinedSummary(u"01"_s, {300.0, 0.0, 0.0}, principal, account, client)[0], 300.0);
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

// Payments fill the debts in a fixed order, each taking no more than it is owed. In the first case
// 1000 pays 300 of expenses and 500 of fees, leaving 200 for a principal of 10000. In "more than
// owed" the three shares stop at 600 of the 5000, and the rest is assigned to none of them.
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
  // The index is written after the base SetUp, which provides the path. It covers the years 2012
  // to 2024, so dates in the tests below have to stay within that span, as does the work date.
  void SetUp() override {
    FileAccountTest::SetUp();
    test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2024, 12);
  }
  // Gives the expected value straight from the revaluation code, so the tests check which sum,
  // dates and method the card passes on and not the formula itself. The default judgment is an
  // invalid QDate, which stands for no judgment.
  double court(double sum, const QDate& from, const QDate& judgment = {}) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, context().login.WorkDate, judgment).value;
  }
};

TEST_F(RevaluedCardTest, FileWithoutAJudgmentShowsTheRevaluedPrincipal) {
  file(u"000005"_s, u"05"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES"
      " ('000005','01',1000,'2013-03-01','01',0)"_s);
  const PrincipalTotals t = PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate());
  // Guards the equality below: if the index were not loaded and nothing grew, both sides could
  // agree on a value near 1000 and the test would prove little.
  EXPECT_GT(t.All.Today, 1500.0);
  EXPECT_DOUBLE_EQ(t.All.Today, court(1000, QDate(2013, 3, 1)));
  // Older data's zero date is no judgment either; a real one splits the span.
  EXPECT_DOUBLE_EQ(PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate(1899, 12, 30)).All.Today,
                   t.All.Today);
  const double judged = PrincipalTotal(mainDb(), u"000005"_s, u"05"_s, true, QDate(2018, 1, 1)).All.Today;
  EXPECT_DOUBLE_EQ(judged, court(1000, QDate(2013, 3, 1), QDate(2018, 1, 1)));
  // Shows that the judgment date really changes the result; the equality above alone would also
  // hold if both paths ignored it.
  EXPECT_LT(judged, t.All.Today);
}

// SHITATHISHOV picks the method for each row: 3 is compound interest without linkage, 4 the same
// with linkage, 0 court interest. The stored rate 12 is a percentage and becomes 0.12, and the
// text '3' in JoinMonths becomes the number 3.
TEST_F(RevaluedCardTest, RevaluingLoadSendsEachRowToItsOwnMethodAndTotalsType02) {
  file(u"000002"_s, u"02"_s);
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
  // VAT goes on before revaluing, so the sum that grows is 500 * 1.17 = 585. The same 585 enters
  // the nominal total of 3585.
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
  file(u"000001"_s, u"05"_s);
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
  // Real growth of more than 1000 is required, so a deposit that added the receipts at their
  // nominal value would be more likely to stand out.
  EXPECT_GT(f.PikadonToday, 15000.0 + 1000.0);
}

TEST_F(RevaluedCardTest, TheCardsAccountsAreThoseOfTheFileAndLawyerClientAccounts) {
  file(u"000001"_s, u"03"_s);
  allowInData(test::DataRule::PrincipalTable,
              "one file's principal planted in every table, the file read as each table's type in turn");
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
      " ('01','510','התקבל','ז','tl'), ('01','520','לפקדון','ז','tap'), ('01','530','ללקוח','ח','tal'),"
      " ('01','540','לשכ\"ט','ח','tas'), ('01','550','להוצאות','ח','tah'), ('01','310','שכ\"ט 2','ח','s2')"_s);
  // Principal rows of every table, out of order, one without an amount, one of kind "03" (VAT
  // added in ordinary files); the general table's rows of a kind of type "08" and of another.
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, TARKEREN) VALUES "
      u"('000001','02',10000.1,'01','2014-02-03'),"
      " ('000001','01',333.33,'03','2015-07-20'), ('000001','03',NULL,'01','2016-01-01'),"
      " ('000001','04',0.7,'02','2017-05-05')"_s);
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000001','02',700.07,'2014-03-01'),"
      " ('000001','01',1200.5,NULL), ('000001','03',NULL,'2015-01-01')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH) VALUES"
      " ('000001','02',4000.4,'2014-03-01',0), ('000001','01',99.99,NULL,NULL)"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('08','1','קרן'), ('09','2','אחרת')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES"
      " ('000001','01',5000.5,'2014-03-01','1',0), ('000001','02',777.7,'2014-03-01','2',0)"_s);
  const char* codes[] = {"100", "200", "300", "310", "400", "510", "520", "530", "540", "550"};
  // Since 7 and 10 share no factor, (i * 7) % 10 visits all ten codes, three times each over 30
  // actions. Numbers run down from 00030 while the dates climb and wrap round within 3000 days of
  // 2013, so orders by number and by date differ. The uneven amounts let a changed order of
  // addition show in the last digits.
  for (int i = 0; i < 30; ++i)
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES (?, ?, ?, ?, ?)"_s,
            {u"000001"_s, QString::number(30 - i).rightJustified(5, u'0'),
             QString::fromLatin1(codes[(i * 7) % 10]), QDate(2013, 1, 1).addDays((i * 131) % 3000),
             100.0 + i * 13.7});
  // Exact equality on purpose: the card must repeat the account's arithmetic, including its order
  // of addition, and not merely come close.
  auto same = [](const CardTotal& a, const CardTotal& b) {
    return a.Nominal == b.Nominal && a.Today == b.Today && a.Hefresh == b.Hefresh;
  };
  // The card's principal comes from its own cheques and principal totals, as the file account
  // reads it for itself, in every kind of file.
  for (const QString& type : {u"01"_s, u"03"_s, u"07"_s, u"08"_s}) {
    for (const bool revalue : {false, true}) {
      const CardTotal checks = ChecksTotal(mainDb(), u"000001"_s, revalue);
      const PrincipalTotals principal =
          PrincipalTotal(mainDb(), u"000001"_s, type, revalue, QDate(2015, 1, 1));
      // A bills file takes today's principal from its cheques, other types from the principal
      // total. CardAccountFigures gets only the principal totals, so for type 01 the comparison
      // also requires these to agree with the cheques.
      const double kerenToday = type == u"01"_s ? checks.Today : principal.All.Today;
      const FileAccountFigures own = FileAccount(mainDb(), u"000001"_s, type, revalue, kerenToday);
      const CardAccounts loaded =
          CardAccountFigures(CardActions(mainDb(), u"000001"_s, type), revalue, principal);
      EXPECT_TRUE(same(loaded.account.Keren, own.Keren)) << type.toStdString() << revalue;
      EXPECT_EQ(loaded.account.YetraNominal, own.YetraNominal) << type.toStdString() << revalue;
      EXPECT_EQ(loaded.account.YetraToday, own.YetraToday) << type.toStdString() << revalue;
    }
  }
  // The loop above used a judgment date; this part runs without one and compares the accounts
  // class by class, not just principal and balance.
  const PrincipalTotals principal = PrincipalTotal(mainDb(), u"000001"_s, u"03"_s, true, QDate());
  const FileAccountFigures account = FileAccount(mainDb(), u"000001"_s, u"03"_s, true, principal.All.Today);
  const LawyerClientFigures client = LawyerClientAccount(mainDb(), u"000001"_s, u"03"_s, true);
  const CardAccounts card = CardAccountFigures(CardActions(mainDb(), u"000001"_s, u"03"_s), true, principal);
  EXPECT_TRUE(same(card.account.Keren, account.Keren));
  EXPECT_TRUE(same(card.account.Tshlom, account.Tshlom));
  EXPECT_TRUE(same(card.account.Hozaot, account.Hozaot));
  EXPECT_TRUE(same(card.account.Agra, account.Agra));
  EXPECT_TRUE(same(card.account.Sct1, account.Sct1));
  EXPECT_TRUE(same(card.account.Sct2, account.Sct2));
  EXPECT_EQ(card.account.YetraToday, account.YetraToday);
  EXPECT_TRUE(same(card.client.HoavarSct, client.HoavarSct));
  EXPECT_TRUE(same(card.client.HoavarHozaot, client.HoavarHozaot));
  EXPECT_TRUE(same(card.client.HoavarPikadon, client.HoavarPikadon));
  EXPECT_TRUE(same(card.client.Hitkabil, client.Hitkabil));
  EXPECT_TRUE(same(card.client.Hohzar, client.Hohzar));
  EXPECT_EQ(card.client.PikadonToday, client.PikadonToday);
  // Every class is in the fixture, revalued above its nominal.
  EXPECT_GT(card.account.Sct2.Today, card.account.Sct2.Nominal);
  EXPECT_GT(card.client.HoavarHozaot.Today, card.client.HoavarHozaot.Nominal);
}

// The array is stored column by column, five rows each, so row r of column k is c[5 * k + r].
// Column 1 starts with kind 02, fees and expenses: 300 + 50 + 20 = 370. Column 2 starts with kind
// 03 and both attorney fees: 1170 + 400 + 100 = 1670. Row 1 holds the matching differences, such
// as 30 + 5 + 1 = 36.
TEST(CombinedSummary, LastColumnIsTheSumOfItsRow) {
  PrincipalTotals principal;
  principal.Kind01 = {10000.0, 10700.0, 700.0};
  principal.Debt = principal.Kind01;  // no kind the office added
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
  // Rows 2 and 3 are the transfers and their differences as negatives, and row 4 sums the four
  // above it: 370 + 36 - 60 - 1 = 345. In the last column row 0 is 10000 + 370 + 1670 = 12040.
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
