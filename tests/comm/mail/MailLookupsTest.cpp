#include <gtest/gtest.h>

#include "MailSamples.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/files/KontIndexes.h"
#include "comm/mail/MailEvents.h"
#include "core/data/Database.h"
#include "reference/KontCodeTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

TEST(MailDatesTest, YyyymmddToDateValueTellsNoDateFromABadOne) {
  EXPECT_EQ(YyyymmddToDateValue(u"20141231"_s), QDate(2014, 12, 31));
  EXPECT_EQ(YyyymmddToDateValue(u"00000000"_s), QDate());
  EXPECT_EQ(YyyymmddToDateValue(u"        "_s), QDate());
  EXPECT_FALSE(YyyymmddToDateValue(u"20140229"_s).has_value());
  EXPECT_FALSE(YyyymmddToDateValue(u"20141340"_s).has_value());
  EXPECT_EQ(formatTikHozlp(u"0112345145"_s), u"01-12345-14-5"_s);
}

class MailLookupsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0100000011', NULL), ('0200000021', 'A'), ('0300000031', 'Z'), "
            u"('0700000071', NULL), ('0800000081', NULL)"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME, SIMON) VALUES "
            u"('0100000011', '02', '222222222', 'שני', NULL, NULL), ('0100000011', '01', '111111111', 'כהן', NULL, NULL), "
            u"('0700000071', '01', '999999999', NULL, 'משה', 'X')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID) VALUES ('0800000081', '01', '333333333')"_s);
    // A file whose creditor 01 and debtor 01 were deleted: its first parties are 03 and 02.
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0200000021', '04', '4', 'רביעי', 'ד'), "
            u"('0200000021', '03', '3', 'שלישי', 'ג')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0200000021', '02', '2', 'לוי', 'דן')"_s);
    kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0002', '0003', ' סגור  ')"_s);
  }
};

TEST_F(MailLookupsTest, FilesAndNamesAsTheEventsReportShowsThem) {
  EXPECT_TRUE(KontTikExists(u"0100000011"_s));
  EXPECT_FALSE(KontTikExists(u"0200000021"_s));
  EXPECT_TRUE(KontTikInWorkMode(u"0200000021"_s));
  EXPECT_FALSE(KontTikInWorkMode(u"0300000031"_s));
  EXPECT_FALSE(KontTikInWorkMode(u"0900000091"_s));
  EXPECT_EQ(GetZociName(u"0100000011"_s), u"כהן "_s);  // last name and a blank
  EXPECT_EQ(GetZociName(u"0700000071"_s), QString());  // no last name: nothing
  EXPECT_EQ(GetZociName(u"0200000021"_s), u"שלישי ג"_s);
  EXPECT_EQ(GetHiavName(u"0200000021"_s), u"לוי דן"_s);
  EXPECT_EQ(GetTeurFromTables1(u"0002"_s, u"0003"_s), u"סגור"_s);
  EXPECT_EQ(GetTeurFromTables1(u"0002"_s, u"3"_s), QString());
}

// The copy that the events report lists takes a field only when it holds something: an empty
// text stays Null, as a Null does, and what is filled is copied as it stands.
TEST_F(MailLookupsTest, TheLocalCopyOfTheEventsLeavesEmptyFieldsNull) {
  kontSql(u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE, SIMON, YESHOT_BDIKA, YESHOT_BDIKA_NAME) VALUES "
          u"('12', '001', 1, '0100000011', '1000', NULL, '', NULL), ('12', '001', 2, '', '', '', '07', 'דף חשבון')"_s);
  EXPECT_EQ(CopyEventsToLocal(u"SELECT * FROM AV ORDER BY LINE"_s, {}), 2);
  const Database local = Database::open(context().paths.LocalMdbPath);
  EXPECT_EQ(local.scalar(u"SELECT count(*) FROM AV WHERE LISHKA = '' OR MIS = '' OR TIK = '' OR CODE = '' OR "
                         u"SIMON = '' OR YESHOT_BDIKA = '' OR YESHOT_BDIKA_NAME = ''"_s)
                .toInt(),
            0);
  EXPECT_EQ(local.scalar(u"SELECT count(*) FROM AV WHERE TIK IS NULL AND CODE IS NULL AND SIMON IS NULL"_s).toInt(), 1);
  EXPECT_EQ(local.scalar(u"SELECT YESHOT_BDIKA || '|' || YESHOT_BDIKA_NAME FROM AV WHERE LINE = 2"_s).toString(),
            u"07|דף חשבון"_s);
  EXPECT_EQ(local.scalar(u"SELECT TIK FROM AV WHERE LINE = 1"_s).toString(), u"0100000011"_s);
}

// A file is the office's when any of its creditors or debtors is listed (with or without the
// number's leading zeros) or marked "X", not only its first ones: a co-creditor file whose
// client is its second creditor stays in the lists.
TEST_F(MailLookupsTest, TheIdListModeTakesAFileByAnyOfItsPartiesAndKeepsTheArchive) {
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('222222222'), ('333333333'), ('044444444')"_s);
  kontSql(u"INSERT INTO TIK (NUM) VALUES ('0400000041'), ('0500000051')"_s);
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, SIMON) VALUES ('0400000041', '01', '666666666', NULL), "
          u"('0400000041', '02', '777777777', 'X')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID) VALUES ('0500000051', '01', '888888888'), "
          u"('0500000051', '02', '44444444')"_s);
  // 01: its second creditor is listed; 04: its second creditor is marked X; 05: its second
  // debtor is listed without the leading zero; 07: its main creditor is marked X; 08: its main
  // debtor is listed; 02 is archived; 03 has no parties.
  EXPECT_EQ(MarkTikimNotInIdList(), 1);
  const Recordset r = Database::open(context().paths.KontMdbPath).query(u"SELECT NUM, SIMON FROM TIK ORDER BY NUM"_s);
  QStringList marks;
  for (const QVariantList& row : r.rows()) marks << row.value(0).toString().left(2) + u':' + row.value(1).toString();
  EXPECT_EQ(marks, (QStringList{u"01:"_s, u"02:A"_s, u"03:Z"_s, u"04:"_s, u"05:"_s, u"07:"_s, u"08:"_s}));
  EXPECT_FALSE(SimonBusy());
  kontSql(u"INSERT INTO BYLISHKALIST (LISHKA) VALUES ('07')"_s);
  EXPECT_TRUE(IsLishkaInList(u"0700000071"_s));
  EXPECT_FALSE(IsLishkaInList(u"0800000081"_s));
}

// Another workstation archives a file just as the marking begins: the marking reads the marks
// under its own write lock, so the file keeps its archive mark instead of taking a "Z" written
// from a reading made before.
TEST_F(MailLookupsTest, AMarkingNeverMarksOverAFileArchivedMeanwhileElsewhere) {
  test::SecondWorkstation second;
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('333333333')"_s);
  bool archived = false;
  second.beforeStatement(context().paths.KontMdbPath, u"^\\s*BEGIN\\b"_s,
                         [&] { archived = ArchiveTik(u"0100000011"_s); });
  EXPECT_EQ(MarkTikimNotInIdList(), 1);  // 03 only: 01 was archived before the marks were read
  ASSERT_TRUE(second.outcome().ran);
  EXPECT_FALSE(second.outcome().lockedOut);
  EXPECT_TRUE(second.outcome().error.isEmpty()) << second.outcome().error.toStdString();
  EXPECT_TRUE(archived);
  EXPECT_EQ(Database::open(context().paths.KontMdbPath)
                .scalar(u"SELECT SIMON FROM TIK WHERE NUM = '0100000011'"_s)
                .toString(),
            u"A"_s);
}

// A client added to the list brings its files back at the next marking: the marking takes its
// own mark off a file that now passes, and never a mark of the other kind.
TEST_F(MailLookupsTest, AMarkingTakesItsOwnMarkOffAFileThatNowPasses) {
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('333333333')"_s);
  EXPECT_EQ(MarkTikimNotInIdList(), 2);  // 01 (its main creditor is not listed yet) and 03
  const auto marks = [this] {
    QStringList out;
    for (const QVariantList& row : Database::open(context().paths.KontMdbPath)
                                       .query(u"SELECT NUM, SIMON FROM TIK ORDER BY NUM"_s)
                                       .rows())
      out << row.value(0).toString().left(2) + u':' + row.value(1).toString();
    return out;
  };
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('111111111')"_s);
  kontSql(u"UPDATE TIK SET SIMON = 'L' WHERE NUM = '0800000081'"_s);  // set aside by the office list
  EXPECT_EQ(MarkTikimNotInIdList(), 1);
  EXPECT_EQ(marks(), (QStringList{u"01:"_s, u"02:A"_s, u"03:Z"_s, u"07:"_s, u"08:L"_s}));
  // The office list the same way: "L" comes off a file of a listed office, "Z" stays.
  kontSql(u"INSERT INTO BYLISHKALIST (LISHKA) VALUES ('01'), ('03'), ('08')"_s);
  kontSql(u"UPDATE TIK SET SIMON = 'L' WHERE NUM = '0100000011'"_s);
  EXPECT_EQ(MarkTikimNotInLishkaList(), 1);  // 07
  EXPECT_EQ(marks(), (QStringList{u"01:"_s, u"02:A"_s, u"03:Z"_s, u"07:L"_s, u"08:"_s}));
}

// A list that tells no file from another marks nothing: neither an identity-number mode with no
// number listed, no search name and no party marked "X", nor an office mode with no office listed.
// The search name alone tells the office's files, by a creditor's or a debtor's name.
TEST_F(MailLookupsTest, AnEmptyListMarksNothingAndTheSearchNameAloneTellsTheOfficesFiles) {
  kontSql(u"UPDATE ZOCI SET SIMON = NULL"_s);
  kontSql(u"INSERT INTO BYLISHKALIST (LISHKA) VALUES ('  ')"_s);
  const auto marks = [this] {
    QStringList out;
    for (const QVariantList& row : Database::open(context().paths.KontMdbPath)
                                       .query(u"SELECT NUM, SIMON FROM TIK ORDER BY NUM"_s)
                                       .rows())
      out << row.value(0).toString().left(2) + u':' + row.value(1).toString();
    return out;
  };
  const QStringList before = marks();
  EXPECT_FALSE(WorkModeHasList(true));
  EXPECT_FALSE(WorkModeHasList(false));
  EXPECT_EQ(MarkTikimNotInIdList(), 0);
  EXPECT_EQ(MarkTikimNotInLishkaList(), 0);
  EXPECT_EQ(marks(), before);

  context().office.ZociNameList = u" כהן "_s;
  EXPECT_TRUE(WorkModeHasList(true));
  EXPECT_EQ(MarkTikimNotInIdList(), 3);  // 01's main creditor is Cohen; 02 stays archived
  EXPECT_EQ(marks(), (QStringList{u"01:"_s, u"02:A"_s, u"03:Z"_s, u"07:Z"_s, u"08:Z"_s}));
}

TEST_F(MailLookupsTest, OnlyTheOfficesOwnFilesAreFiledInTheKeepOutMode) {
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('123456789')"_s);
  const Database db = Database::open(context().paths.KontMdbPath);
  // An empty search name matches no name: only the listed identity number counts.
  BuildTikimToZociFromMail(
      db, {test::mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, "0500000051"}, {u"ID"_s, "123456789"}}),
           test::mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "0600000061"}, {u"ID"_s, "555555555"}}),
           test::mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, "0500000051"}, {u"ID"_s, "123456789"}})});
  EXPECT_EQ(db.scalar(u"SELECT group_concat(TIK_NUM) FROM TIKIM_TO_ZOCI"_s).toString(), u"0500000051"_s);
  context().office.ZociNameList = u"כהן"_s;
  BuildTikimToZociFromMail(
      db, {test::mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "0600000061"}, {u"L_NAME"_s, test::dos(u"ןהכ"_s)}})});
  EXPECT_EQ(db.scalar(u"SELECT count(*) FROM TIKIM_TO_ZOCI"_s).toInt(), 2);
}

}  // namespace
}  // namespace gvia
