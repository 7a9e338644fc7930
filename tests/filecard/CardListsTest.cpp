/*
 * Checks the queries behind the file card's tabs: which rows a file's type lets through, in what
 * order, and what is shown when a row they look up is missing. The file type is the thread through
 * the tests, since it picks the group of action codes, the principal frame, the principal table
 * and the export query. Pure rules are tested without a database; the rest plant rows through
 * CardListsTest and compare the recordsets that come back. The planted rows often stand in the
 * wrong order, or beside rows of another file or type, so that a lost sort, filter or join
 * condition changes the result.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileAccount.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// One file type with the code group and the principal frame expected for it; the name becomes part
// of the test's name, so it may hold only letters and digits.
struct TypeCase {
  const char* name;
  QString sogTik;
  QString group;
  QString frame;
};

class FileTypeRules : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FileTypeRules, GroupAndPrincipalFrame) {
  EXPECT_EQ(ActionCodeGroup(GetParam().sogTik), GetParam().group);
  EXPECT_EQ(PrincipalFrameOf(GetParam().sogTik), GetParam().frame);
}

// Types 01, 03 and 07 share the codes of group 01, while 77, 08 and 00 are each a group of their
// own. The frames divide differently: 01, 03 and 07 each have one, and the other three share
// FrameKranotTvea.
INSTANTIATE_TEST_SUITE_P(Types, FileTypeRules,
                         ::testing::Values(TypeCase{"bills", u"01"_s, u"01"_s, u"FrameChecks"_s},
                                           TypeCase{"type03", u"03"_s, u"01"_s, u"FrameKranot"_s},
                                           TypeCase{"fixedSum", u"07"_s, u"01"_s, u"FrameKranotKazov"_s},
                                           TypeCase{"bank", u"77"_s, u"77"_s, u"FrameKranotTvea"_s},
                                           TypeCase{"general08", u"08"_s, u"08"_s, u"FrameKranotTvea"_s},
                                           TypeCase{"none00", u"00"_s, u"00"_s, u"FrameKranotTvea"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file with no status stored reads as active, and a code beyond the list, such as 9, gives an
// empty text.
TEST(FileStatus, NullIsActiveAndPositionsFollowTheList) {
  EXPECT_EQ(StatusTextOf(QVariant()), u"פעיל"_s);
  EXPECT_EQ(StatusTextOf(u"6"_s), u"חוב אבוד"_s);
  EXPECT_EQ(StatusTextOf(u"7"_s), u"אחר"_s);
  EXPECT_EQ(StatusTextOf(u"9"_s), QString());
}

class CardListsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    // One code for group 01 and one for the bank's group 77; a test that needs a code of no group
    // uses one absent here, such as 999.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','100','תשלום','ts'),"
        " ('77','200','עמלה','ag')"_s);
  }
  // A file of the register, of the type.
  void file(const QString& tik, const QString& sogTik = u"03"_s) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, ?)"_s, {tik, sogTik});
  }
};

TEST_F(CardListsTest, ActionsKeepTheGroupsCodesInDateThenNumberOrder) {
  file(u"000005"_s);
  file(u"000006"_s);
  allowInData(
      test::DataRule::ActionList,
      "actions under a code of the bank's list and of no list, which the card of a type 03 file leaves out");
  // Dates and numbers run against each other: 00002 is of January and 00001 of February, so the
  // expected order 00002, 00001 can only come from the date. The actions 00003 and 00004 are older
  // still and would head the list if their codes were let through.
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
      " ('000005','00002','100','2024-01-01',10), ('000005','00001','100','2024-02-01',20),"
      " ('000005','00003','200','2023-01-01',30), ('000005','00004','999','2023-01-01',40),"
      " ('000006','00001','100','2020-01-01',50)"_s);
  Recordset rs = CardActions(mainDb(), u"000005"_s, u"03"_s);
  QStringList numbers;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) numbers << rs.text(u"NUMINTIK"_s);
  EXPECT_EQ(numbers, (QStringList{u"00002"_s, u"00001"_s}));
  // The loop above left the recordset past its last row, so it goes back before fields are read.
  rs.moveFirst();
  EXPECT_EQ(rs.text(u"NAME"_s), u"תשלום"_s);
  EXPECT_EQ(rs.text(u"HATAKH"_s), u"ts"_s);

  // The same file read as a bank file turns the filter round: only the action with code 200 is
  // left.
  Recordset bank = CardActions(mainDb(), u"000005"_s, u"77"_s);
  ASSERT_EQ(bank.recordCount(), 1);
  EXPECT_EQ(bank.text(u"NUMINTIK"_s), u"00003"_s);
}

TEST_F(CardListsTest, NextActionNumberIsHighestPlusOne) {
  file(u"000005"_s);
  EXPECT_EQ(NextActionNumber(mainDb(), u"000005"_s), u"00001"_s);
  // The highest number is planted first and a gap lies below it, so neither the last row stored
  // nor the first free number gives the answer: 41 + 1 is 42, padded to 00042.
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000005','00041','100'),"
      " ('000005','00007','100')"_s);
  EXPECT_EQ(NextActionNumber(mainDb(), u"000005"_s), u"00042"_s);
}

TEST_F(CardListsTest, DiaryCarriesCourtCodeOnlyWhenTheCourtExists) {
  file(u"000005"_s);
  file(u"000006"_s);
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('04','שלום ת\"א')"_s);
  // Court 09 has no row in SOGBITMISHPT. Its diary entry must still be listed, with an empty
  // CourtCode, and it comes first because 1 March precedes 2 March although its NUM is higher.
  mainSql(
      u"INSERT INTO DIARY (NUM, TikNum, TAR, SOGBITMISH, AIMDA) VALUES (1,'000005','2024-03-02','04','02'),"
      " (2,'000005','2024-03-01','09','01'), (3,'000006','2024-03-01','04','01')"_s);
  Recordset rs = CardDiary(mainDb(), u"000005"_s);
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.text(u"NUM"_s), u"2"_s);
  EXPECT_TRUE(rs.text(u"CourtCode"_s).isEmpty());
  rs.moveNext();
  EXPECT_EQ(rs.text(u"CourtCode"_s), u"04"_s);
}

TEST_F(CardListsTest, PartiesOfTheFileInNumberOrder) {
  file(u"000005"_s);
  file(u"000009"_s);
  // Party 02 is stored before 01, so the first row read shows the sort; the party of file 000009
  // would make the count 3 if the file were not filtered.
  mainSql(
      u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000005','02','ב'), ('000005','01','א'),"
      " ('000009','01','ג')"_s);
  Recordset rs = CardParties(mainDb(), u"ZOCIM"_s, u"000005"_s);
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.text(u"LNAME"_s), u"א"_s);
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Each tab exports the list it shows; the tabs without a list export nothing.
TEST(TabExport, EachTabExportsItsOwnList) {
  struct Case {
    int tab;
    QString sogTik;
    QString from;  // the table the query reads, or empty for none
  };
  // Only tab 4 appears with several types, because its table follows the type; 12 stands for the
  // general types, which read KRANOT_KLALI.
  const Case cases[] = {{0, u"03"_s, {}},
                        {1, u"03"_s, u"ZOCIM"_s},
                        {2, u"03"_s, u"HIAVIM"_s},
                        {3, u"03"_s, u"PEOLOT"_s},
                        {4, u"01"_s, u"CHECKS"_s},
                        {4, u"03"_s, u"KRANOT"_s},
                        {4, u"07"_s, u"KRANOT_KATZOV"_s},
                        {4, u"77"_s, u"KRANOT_TVEA"_s},
                        {4, u"12"_s, u"KRANOT_KLALI"_s},
                        {5, u"03"_s, {}},
                        {6, u"03"_s, u"PEOLOT"_s},
                        {7, u"03"_s, u"DIARY"_s},
                        {8, u"03"_s, u"REMARKS"_s},
                        {9, u"03"_s, u"PEOLOT"_s},
                        {10, u"03"_s, {}},
                        {11, u"03"_s, {}}};
  for (const Case& c : cases) {
    const auto q = TabExportQuery(c.tab, u"000001"_s, c.sogTik);
    EXPECT_EQ(q.has_value(), !c.from.isEmpty()) << c.tab;
    // The expectation above does not stop the test, so a tab without a query is skipped before q
    // is dereferenced.
    if (!q) continue;
    // The space after the table name matters: without it, KRANOT would also match KRANOT_KATZOV or
    // KRANOT_TVEA.
    EXPECT_TRUE(q->sql.contains(u"FROM "_s + c.from + u" "_s)) << c.tab << " " << q->sql.toStdString();
    // The file number is looked for among the bound parameters, not in the SQL text.
    EXPECT_TRUE(q->params.contains(u"000001"_s)) << c.tab;
  }
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The printed principal list reads every principal table under the same column names (the
// bank tables exist only in offices that built them).
TEST_F(CardListsTest, PrincipalReportRowsOfEveryTableCarryKindAndMethodNames) {
  file(u"000001"_s);
  allowInData(test::DataRule::PrincipalTable,
              "one file's principal planted in every table, the file read as each table's type in turn");
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן')"_s);
  // Code 01 is listed under two general types with different names. A join on the code alone would
  // give two rows for type 12, which the count of 1 below would catch.
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('12','01','כללי'), ('13','01','אחר')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, SHITATHISHOV) VALUES ('000001','01','01',5,1)"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE) VALUES"
      " ('000001','01','01',5,'2024-01-02')"_s);
  // This table calls its kind column SOGHOV; the report must still hand it back as SOGKRN, as the
  // loop below reads it for the three tables alike.
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000001','01','01',5)"_s);
  // Type 07 expects a name of its own although its row has the same code 01, so its kind does not
  // come from SOGKEREN, where 01 has the shorter name.
  const std::pair<QString, QString> cases[] = {
      {u"03"_s, u"קרן"_s}, {u"07"_s, u"קרן חוב"_s}, {u"12"_s, u"כללי"_s}};
  for (const auto& [sogTik, kind] : cases) {
    const ListQuery q = PrincipalReportQuery(u"000001"_s, sogTik);
    const Recordset rs = OpenQuery(context().paths.MainMdbPath, q.sql, q.params);
    ASSERT_EQ(rs.recordCount(), 1) << sogTik.toStdString();
    EXPECT_EQ(rs.text(u"SOGKEREN.NAME"_s), kind) << sogTik.toStdString();
    EXPECT_EQ(rs.text(u"SOGKRN"_s), u"01"_s) << sogTik.toStdString();
  }
  // The KRANOT row was planted with method 1, and this is that method's name, also expected by the
  // account statement's test.
  EXPECT_EQ(
      OpenQuery(context().paths.MainMdbPath, PrincipalReportQuery(u"000001"_s, u"03"_s).sql, {u"000001"_s})
          .text(u"SOGHISHOV.NAME"_s),
      u"הלנת שכר"_s);

  // A bank debt's column holds the bank's calculation kind (3 arrears), not method 3.
  mainSql(u"CREATE TABLE IF NOT EXISTS SOGKEREN_TVEA (CODE TEXT(1), NAME TEXT(30))"_s);
  // The bank tables may not exist in the test's database, so they are created here before rows are
  // planted.
  mainSql(u"CREATE TABLE IF NOT EXISTS KRANOT_TVEA (TIKNUM TEXT(6), NUMINTIK TEXT(2), SCHOM DOUBLE, TARKEREN DATE,"
          " SOGHOV TEXT(2), SHITATHISHOV TEXT(1))"_s);
  mainSql(u"INSERT INTO SOGKEREN_TVEA (CODE, NAME) VALUES ('2', 'הלוואה')"_s);
  // Row 02 is stored first to show the sort by number. Calculation kind 3 has a name and 8 has
  // none, so row 01 ends in an empty name but must not drop out.
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM, SHITATHISHOV) VALUES ('000001','02','2',5,'3'),"
          " ('000001','01','2',5,'8')"_s);
  const ListQuery bank = PrincipalReportQuery(u"000001"_s, u"77"_s);
  QStringList rows;
  for (Recordset rs = OpenQuery(context().paths.MainMdbPath, bank.sql, bank.params); !rs.eof(); rs.moveNext())
    rows << rs.text(u"NUMINTIK"_s) + u'|' + rs.text(u"SOGKEREN.NAME"_s) + u'|' + rs.text(u"SOGHISHOV.NAME"_s);
  EXPECT_EQ(rows, (QStringList{u"01|הלוואה|"_s, u"02|הלוואה|פיגורים"_s}));
}

// A general principal whose kind its file type does not list (a type added after the kinds were
// seeded, or a kind deleted) is listed, printed and counted in the revalued total like the rest.
TEST_F(CardListsTest, AGeneralPrincipalOfAKindTheTypeDoesNotListIsListedAndCounted) {
  file(u"000001"_s, u"12"_s);
  // Kind 07 exists only under type 13, so principal 02 of this type 12 file finds no name;
  // borrowing the one of type 13 would be wrong.
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('12','01','כללי'), ('13','07','אחר')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000001','02','07',7),"
          " ('000001','01','01',5)"_s);
  QStringList listed;
  for (Recordset rs = CardPrincipalRows(context().paths.MainMdbPath, u"000001"_s, u"12"_s); !rs.eof(); rs.moveNext())
    listed << rs.text(u"NUMINTIK"_s) + u'|' + rs.text(u"NAME"_s);
  EXPECT_EQ(listed, (QStringList{u"01|כללי"_s, u"02|"_s}));
  const ListQuery q = PrincipalReportQuery(u"000001"_s, u"12"_s);
  EXPECT_EQ(OpenQuery(context().paths.MainMdbPath, q.sql, q.params).recordCount(), 2);
  // Both amounts count: 5 + 7 = 12. A total that joined the kinds strictly would lose the 7 and
  // give 5.
  EXPECT_EQ(PrincipalTotal(context().paths.MainMdbPath, u"000001"_s, u"12"_s, true, QDate()).All.Nominal, 12.0);
}

}  // namespace

// The file sheet of the card's first tab prints the file whatever is missing around it: a file
// without a lawyer chosen, a client or a type whose row is gone, each prints with that line empty.
// Its lawyer is found as the papers find him, whatever width the file keeps his number in.
TEST_F(CardListsTest, FileSheetPrintsAFileWithoutItsLawyerClientOrType) {
  // The list of types is cut down to 03 alone, so type 09 of file 000004 is sure to have no row.
  mainSql(u"DELETE FROM SOGTIK"_s);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000045', 'חברת', 'הדרום')"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000012', 'כהן', 'שי')"_s);
  // File 000001 is complete, and each other file departs from it in one thing: 000002 has no
  // lawyer, 000003 has a client number without a client, 000004 has a type without a row, and
  // 000005 keeps the lawyer as 12 instead of 000012.
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum, KISHOR) VALUES"
      " ('000001','03','000045','000012','ק1'), ('000002','03','000045',NULL,'ק2'),"
      " ('000003','03','000099','000012','ק3'), ('000004','09','000045','000012','ק4'),"
      " ('000005','03','000045','12','ק5')"_s);
  struct Case {
    QString tikNum, type, client, lawyer;
  };
  // The missing pieces print differently: an unknown type still shows its code, 09, while an
  // unknown client leaves the line empty, without the number 000099. Names print first name before
  // last name, after the number.
  for (const Case& c : {Case{u"000001"_s, u"03 פסק דין"_s, u"000045 הדרום חברת"_s, u"000012 שי כהן"_s},
                        Case{u"000002"_s, u"03 פסק דין"_s, u"000045 הדרום חברת"_s, QString()},
                        Case{u"000003"_s, u"03 פסק דין"_s, QString(), u"000012 שי כהן"_s},
                        Case{u"000004"_s, u"09"_s, u"000045 הדרום חברת"_s, u"000012 שי כהן"_s},
                        Case{u"000005"_s, u"03 פסק דין"_s, u"000045 הדרום חברת"_s, u"000012 שי כהן"_s}}) {
    SCOPED_TRACE(c.tikNum.toStdString());
    const Recordset rows = report::FileReportRows(mainDb(), c.tikNum);
    // The sheet has six rows whatever is missing, which is what lets the cells below be read by
    // fixed positions: number and type in the first row, client in the fifth, lawyer in the sixth.
    ASSERT_EQ(rows.recordCount(), 6);
    EXPECT_EQ(rows.rows()[0][1].toString(), c.tikNum);
    EXPECT_EQ(rows.rows()[0][3].toString(), c.type);
    EXPECT_EQ(rows.rows()[4][1].toString(), c.client);
    EXPECT_EQ(rows.rows()[5][1].toString(), c.lawyer);
  }
}

}  // namespace gvia
