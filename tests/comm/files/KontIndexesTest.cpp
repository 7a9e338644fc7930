#include <gtest/gtest.h>

#include "ReportTotals.h"
#include "TestSupport.h"
#include "comm/files/KontIndexReports.h"
#include "comm/files/KontIndexes.h"
#include "core/data/Database.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Files of the communication database, inserted out of order:
//   0200077150  in use, group 01, creditor "אבן", debtor "כהן"
//   0112345138  in use, group 00, creditor "צ'רלי" (a geresh), debtor "אורן"
//   0100001149  in use, group 01, creditor "בר", debtor "גל" (office 01 as above, a later year)
//   0112345145  in use, group 00, creditor "דן", no debtor "01": listed with its debtor "02", "ערב"
//   0400002150  archived ("A"), creditor "בר"
//   0500003160  left out by the work mode ("L"), selected ("X")
class KontIndexesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    tik(u"0200077150"_s, {}, u"01"_s, u"2"_s);
    tik(u"0112345138"_s, {}, u"00"_s, u"1"_s);
    tik(u"0100001149"_s, {}, u"01"_s, u"1"_s);
    tik(u"0112345145"_s, {}, u"00"_s, u"1"_s);
    tik(u"0400002150"_s, u"A"_s, u"00"_s, u"1"_s);
    tik(u"0500003160"_s, u"L"_s, u"00"_s, u"1"_s);
    kontSql(u"UPDATE TIK SET SIMON2 = 'X' WHERE NUM = '0500003160'"_s);
    party(u"ZOCI"_s, u"0200077150"_s, u"01"_s, u"אבן"_s, u"111"_s);
    party(u"ZOCI"_s, u"0112345138"_s, u"01"_s, u"צ'רלי"_s, u"222"_s);
    party(u"ZOCI"_s, u"0100001149"_s, u"01"_s, u"בר"_s, u"333"_s);
    party(u"ZOCI"_s, u"0112345145"_s, u"01"_s, u"דן"_s, u"444"_s);
    party(u"ZOCI"_s, u"0400002150"_s, u"01"_s, u"בר"_s, u"333"_s);
    party(u"ZOCI"_s, u"0500003160"_s, u"01"_s, u"הר"_s, u"555"_s);
    party(u"HAIAV"_s, u"0200077150"_s, u"01"_s, u"כהן"_s, u"901"_s);
    party(u"HAIAV"_s, u"0112345138"_s, u"01"_s, u"אורן"_s, u"902"_s);
    party(u"HAIAV"_s, u"0100001149"_s, u"01"_s, u"גל"_s, u"903"_s);
    party(u"HAIAV"_s, u"0112345145"_s, u"02"_s, u"ערב"_s, u"904"_s);
    party(u"HAIAV"_s, u"0400002150"_s, u"01"_s, u"לוי"_s, u"905"_s);
    party(u"HAIAV"_s, u"0500003160"_s, u"01"_s, u"מור"_s, u"906"_s);
  }
  void tik(const QString& num, const QString& simon, const QString& group, const QString& k) {
    kontSql(u"INSERT INTO TIK (NUM, SIMON, CODE_KVUTSA, K, S_HOV_IN_P) VALUES (?, ?, ?, ?, '100.50')"_s,
            {num, simon.isEmpty() ? QVariant() : QVariant(simon), group, k});
  }
  void party(const QString& table, const QString& tik, const QString& num, const QString& name, const QString& id) {
    kontSql(u"INSERT INTO %1 (NUM_TIK, NUM, L_NAME, ID) VALUES (?, ?, ?, ?)"_s.arg(table), {tik, num, name, id});
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  static QStringList column(const Recordset& rows, const QString& field) {
    QStringList values;
    const int c = rows.fieldIndex(field);
    for (const QVariantList& row : rows.rows()) values << row.at(c).toString();
    return values;
  }
  QStringList files(const ListQuery& q) { return column(OpenKontList(q), u"TIK.NUM"_s); }
  QVariant value(const QString& sql, const QVariantList& params = {}) { return kont().scalar(sql, params); }
};

TEST_F(KontIndexesTest, TheFileListHoldsEveryFileInUseWithItsFirstPartiesInTheKeysOrder) {
  const struct {
    const char* name;
    int key;
    std::optional<QString> group;
    QStringList expected;
  } cases[] = {
      {"by number", TikByNum, {}, {u"0100001149"_s, u"0112345138"_s, u"0112345145"_s, u"0200077150"_s}},
      {"by creditor", TikByZoci, {}, {u"0200077150"_s, u"0100001149"_s, u"0112345145"_s, u"0112345138"_s}},
      {"by debtor", TikByHaiav, {}, {u"0112345138"_s, u"0100001149"_s, u"0200077150"_s, u"0112345145"_s}},
      // Office, then year, then serial: 01/13, 01/14 (00001, then 12345), 02/15.
      {"by office and year",
       TikByOfficeYear,
       {},
       {u"0112345138"_s, u"0100001149"_s, u"0112345145"_s, u"0200077150"_s}},
      {"group 01", TikByNum, u"01"_s, {u"0100001149"_s, u"0200077150"_s}},
  };
  for (const auto& c : cases) EXPECT_EQ(files(TikimListQuery(c.key, c.group)), c.expected) << c.name;

  const Recordset rows = OpenKontList(TikimListQuery(TikByNum));
  EXPECT_EQ(column(rows, u"TIK_SHOW"_s).at(1), u"01-12345-13-8"_s);
  EXPECT_EQ(column(rows, u"ZOCI.L_NAME"_s).at(1), u"צ'רלי"_s);
  // The file without debtor "01" stands with its lowest-numbered debtor.
  EXPECT_EQ(column(rows, u"HAIAV.L_NAME"_s).at(2), u"ערב"_s);
  EXPECT_EQ(column(rows, u"HAIAV.NUM"_s).at(2), u"02"_s);
  EXPECT_EQ(ReadKontTikDetails(u"0112345145"_s).mainHaiav, u"ערב"_s);

  // The mark lists: each holds only its own mark.
  EXPECT_EQ(files(TikimBySimonQuery(u"A"_s, TikByNum)), QStringList{u"0400002150"_s});
  EXPECT_EQ(files(TikimBySimonQuery(u"L"_s, TikByNum)), QStringList{u"0500003160"_s});
  EXPECT_TRUE(files(TikimBySimonQuery(u"Z"_s, TikByNum)).isEmpty());
}

// The printed index counts files: a file of two creditors and two debtors stands once, with
// its first of each.
TEST_F(KontIndexesTest, ThePrintedIndexCountsAFileOfSeveralPartiesOnce) {
  party(u"ZOCI"_s, u"0200077150"_s, u"02"_s, u"שני"_s, u"112"_s);
  party(u"HAIAV"_s, u"0200077150"_s, u"02"_s, u"שלישי"_s, u"912"_s);
  const report::Report r(report::DataReportTIndexZociHiav(), OpenKontList(TikimListQuery(TikByNum)));
  ASSERT_EQ(r.rows().recordCount(), 4);
  EXPECT_EQ(test::reportTotal(r, u"סה\"כ תיקים:"_s), u"4"_s);
}

// A file archived from the debtor index that has no debtor "01" (and one with no party at all)
// stays in the archive list, with its first debtor, so that it can be restored.
TEST_F(KontIndexesTest, AnArchivedFileWithoutAMainPartyIsStillListed) {
  kontSql(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = '0112345145'"_s);
  tik(u"0700000170"_s, u"A"_s, u"00"_s, u"1"_s);
  const Recordset rows = OpenKontList(TikimBySimonQuery(u"A"_s, TikByNum));
  EXPECT_EQ(column(rows, u"TIK.NUM"_s), (QStringList{u"0112345145"_s, u"0400002150"_s, u"0700000170"_s}));
  EXPECT_EQ(column(rows, u"HAIAV.L_NAME"_s), (QStringList{u"ערב"_s, u"לוי"_s, QString()}));
  EXPECT_EQ(column(rows, u"ZOCI.L_NAME"_s), (QStringList{u"דן"_s, u"בר"_s, QString()}));
}

TEST_F(KontIndexesTest, ASearchStandsOnTheFirstRowAtOrAfterTheValueAndNullNeverMeets) {
  const Recordset rows(
      {u"L_NAME"_s, u"ID"_s},
      {{u"אבן"_s, u" 123"_s}, {QVariant(), u"5"_s}, {u"צ'רלי"_s, u"77"_s}, {u"צור"_s, QVariant()}});
  const struct {
    const char* name;
    QList<SearchCondition> conditions;
    std::optional<int> row;
  } cases[] = {
      {"a geresh in the name", {{u"L_NAME"_s, u"צ'"_s}}, 2},
      {"a value before every row", {{u"L_NAME"_s, u"א"_s}}, 0},
      {"after every row", {{u"L_NAME"_s, u"ת"_s}}, std::nullopt},
      {"trimmed identity number", {{u"ID"_s, u"123"_s, SearchCondition::Identity}}, 0},
      {"identity number typed with its zeros", {{u"ID"_s, u"000000077"_s, SearchCondition::Identity}}, 2},
      {"a number is not a part of a longer one", {{u"ID"_s, u"23"_s, SearchCondition::Identity}}, std::nullopt},
      {"both conditions", {{u"L_NAME"_s, u"צ"_s}, {u"ID"_s, u"7"_s}}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFirstRow(rows, c.conditions), c.row) << c.name;

  // A list sorted by office and year (01/10 serial 50000 before 01/13 serial 12345): the typed
  // number is compared by office, year and serial, and finds its own file, or the next one.
  const Recordset byYear({u"NUM_TIK"_s}, {{u"0150000107"_s}, {u"0112345138"_s}, {u"0100001149"_s}, {u"0200077150"_s}});
  const struct {
    QString typed;
    std::optional<int> row;
  } typed[]{{u"0112345138"_s, 1}, {u"0100001149"_s, 2}, {u"0112345140"_s, 3}, {u"0300000000"_s, std::nullopt}};
  for (const auto& t : typed)
    EXPECT_EQ(FindFirstRow(byYear, {{u"NUM_TIK"_s, t.typed, SearchCondition::OfficeYearAtOrAfter}}), t.row)
        << t.typed.toStdString();
}

TEST_F(KontIndexesTest, MarkingAndArchivingTouchOnlyTheFilesShownAndNeverAnotherMark) {
  // Marking the rows of group 01 leaves the other files as they were.
  SetTikimSimon2(files(TikimListQuery(TikByNum, u"01"_s)), true);
  EXPECT_EQ(value(u"SELECT group_concat(NUM) FROM (SELECT NUM FROM TIK WHERE SIMON2 = 'X' ORDER BY NUM)"_s).toString(),
            u"0100001149,0200077150,0500003160"_s);
  ToggleTikSimon2(u"0100001149"_s);
  EXPECT_TRUE(value(u"SELECT SIMON2 FROM TIK WHERE NUM = '0100001149'"_s).isNull());

  // Archiving the marked files of the list shown: only the marked one in use; the "L" file,
  // though selected, keeps its mark, and so does a file given that is not marked.
  const int archived = ArchiveMarkedTikim({u"0200077150"_s, u"0100001149"_s, u"0500003160"_s});
  EXPECT_EQ(archived, 1);
  EXPECT_EQ(value(u"SELECT SIMON FROM TIK WHERE NUM = '0200077150'"_s).toString(), u"A"_s);
  EXPECT_TRUE(value(u"SELECT SIMON2 FROM TIK WHERE NUM = '0200077150'"_s).isNull());
  EXPECT_TRUE(value(u"SELECT SIMON FROM TIK WHERE NUM = '0100001149'"_s).isNull());
  EXPECT_EQ(value(u"SELECT SIMON FROM TIK WHERE NUM = '0500003160'"_s).toString(), u"L"_s);

  // One file: only from use to the archive.
  EXPECT_FALSE(ArchiveTik(u"0500003160"_s));
  EXPECT_EQ(value(u"SELECT SIMON FROM TIK WHERE NUM = '0500003160'"_s).toString(), u"L"_s);
  EXPECT_TRUE(ArchiveTik(u"0100001149"_s));
  EXPECT_FALSE(ArchiveTik(u"9999999999"_s));

  // A restore clears only the mark of its list.
  EXPECT_FALSE(RestoreTik(u"0500003160"_s, u"A"_s));
  EXPECT_TRUE(RestoreTik(u"0100001149"_s, u"A"_s));
  EXPECT_TRUE(value(u"SELECT SIMON FROM TIK WHERE NUM = '0100001149'"_s).isNull());

  EXPECT_TRUE(MoveTikToKvutsa(u"0100001149"_s, u"02"_s));
  EXPECT_EQ(value(u"SELECT CODE_KVUTSA FROM TIK WHERE NUM = '0100001149'"_s).toString(), u"02"_s);
}

TEST_F(KontIndexesTest, PartyMarksToggleAsEachListDefines) {
  const PartyKey creditor{u"0100001149"_s, u"01"_s};
  EXPECT_TRUE(ToggleZociSimon(creditor));
  EXPECT_EQ(value(u"SELECT SIMON FROM ZOCI WHERE NUM_TIK = '0100001149'"_s).toString(), u"X"_s);
  EXPECT_TRUE(ToggleZociSimon(creditor));
  EXPECT_TRUE(value(u"SELECT SIMON FROM ZOCI WHERE NUM_TIK = '0100001149'"_s).isNull());
  kontSql(u"UPDATE ZOCI SET SIMON = 'Y' WHERE NUM_TIK = '0100001149'"_s);
  EXPECT_TRUE(ToggleZociSimon(creditor));  // another letter stays
  EXPECT_EQ(value(u"SELECT SIMON FROM ZOCI WHERE NUM_TIK = '0100001149'"_s).toString(), u"Y"_s);
  EXPECT_FALSE(ToggleZociSimon({u"0100001149"_s, u"09"_s}));

  // A debtor's selection: a text becomes empty (not Null), empty becomes "X".
  const PartyKey debtor{u"0200077150"_s, u"01"_s};
  EXPECT_TRUE(ToggleHaiavSimon2(debtor));
  EXPECT_EQ(value(u"SELECT SIMON2 FROM HAIAV WHERE NUM_TIK = '0200077150'"_s).toString(), u"X"_s);
  EXPECT_TRUE(ToggleHaiavSimon2(debtor));
  const QVariant cleared = value(u"SELECT SIMON2 FROM HAIAV WHERE NUM_TIK = '0200077150'"_s);
  EXPECT_FALSE(cleared.isNull());
  EXPECT_EQ(cleared.toString(), QString());
  SetHiavimSimon2({debtor, {u"0100001149"_s, u"01"_s}}, true);
  EXPECT_EQ(value(u"SELECT count(*) FROM HAIAV WHERE SIMON2 = 'X'"_s).toInt(), 2);

  // The state marks and the status filter: the opening boxes show all but the closed.
  EXPECT_TRUE(SetHaiavState(debtor, u"ס"_s));
  EXPECT_TRUE(SetHaiavState({u"0100001149"_s, u"01"_s}, u"ע"_s));
  kontSql(u"UPDATE HAIAV SET SIMON = '' WHERE NUM_TIK = '0112345138'"_s);
  const Recordset opening = OpenKontList(HiavimStatusQuery({true, false, true, true, true, true}));
  EXPECT_EQ(column(opening, u"NUM_TIK"_s).size(), 5);
  EXPECT_FALSE(column(opening, u"NUM_TIK"_s).contains(u"0200077150"_s));
  const Recordset closedOnly = OpenKontList(HiavimStatusQuery({false, true, false, false, false, false}));
  // The closed debtor, and the one whose mark is an empty text.
  EXPECT_EQ(column(closedOnly, u"NUM_TIK"_s), (QStringList{u"0112345138"_s, u"0200077150"_s}));
}

TEST_F(KontIndexesTest, PartyListsLeaveOutMarkedFilesWhilePrintsReadTheWholeTable) {
  EXPECT_EQ(column(OpenKontList(ZocimListQuery(ZociByName)), u"L_NAME"_s),
            (QStringList{u"אבן"_s, u"בר"_s, u"דן"_s, u"צ'רלי"_s}));
  // A creditor without a TIK row is listed.
  party(u"ZOCI"_s, u"0900000000"_s, u"01"_s, u"זר"_s, u"999"_s);
  EXPECT_EQ(OpenKontList(ZocimListQuery(ZociById)).recordCount(), 5);

  // The files of creditor 333: the archived one too.
  EXPECT_EQ(column(TikimToZociRows(false, {.id = u"333"_s}), u"TIK.NUM"_s),
            (QStringList{u"0100001149"_s, u"0400002150"_s}));
  // The same creditor chosen where its number stands with its leading zeros.
  EXPECT_EQ(column(TikimToZociRows(false, {.id = u"000000333"_s}), u"TIK.NUM"_s),
            (QStringList{u"0100001149"_s, u"0400002150"_s}));
  EXPECT_EQ(column(TikimToZociRows(true, {.lName = u"צ'רלי"_s}), u"TIK.NUM"_s), QStringList{u"0112345138"_s});
  // A file without debtor "01" is listed with its first debtor.
  EXPECT_EQ(column(TikimToZociRows(false, {.id = u"444"_s}), u"HAIAV.L_NAME"_s), QStringList{u"ערב"_s});
  // IDs that came blank: a creditor is taken by its name, one without a name by its own row;
  // never every creditor with a blank ID.
  kontSql(u"UPDATE ZOCI SET ID = '' WHERE NUM_TIK IN ('0200077150', '0112345138', '0112345145')"_s);
  kontSql(u"UPDATE ZOCI SET L_NAME = NULL WHERE NUM_TIK = '0112345145'"_s);
  EXPECT_EQ(column(TikimToZociRows(false, {u"0200077150"_s, u"01"_s, u"אבן"_s, {}, {}}), u"TIK.NUM"_s),
            QStringList{u"0200077150"_s});
  EXPECT_EQ(column(TikimToZociRows(false, {u"0112345145"_s, u"01"_s, {}, {}, u" "_s}), u"TIK.NUM"_s),
            QStringList{u"0112345145"_s});

  // The search print takes the boxes as the search does: the exact last name, and the first
  // name only when one is typed.
  kontSql(u"UPDATE HAIAV SET F_NAME = 'משה' WHERE NUM_TIK = '0100001149'"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME) VALUES ('0100001149', '02', 'גל', '')"_s);
  PartySearch byName;
  byName.lName = u"גל"_s;
  EXPECT_EQ(column(HiavimPrintRows(PartyPrint::Search, HaiavByName, byName), u"NUM"_s),
            (QStringList{u"02"_s, u"01"_s}));
  byName.fName = u"משה"_s;
  EXPECT_EQ(column(HiavimPrintRows(PartyPrint::Search, HaiavByName, byName), u"NUM"_s), QStringList{u"01"_s});
  // The search by identity number takes it with or without its leading zeros.
  kontSql(u"UPDATE HAIAV SET ID = '012345678' WHERE NUM_TIK = '0100001149' AND NUM = '02'"_s);
  PartySearch byId;
  byId.id = u"12345678"_s;
  EXPECT_EQ(column(HiavimPrintRows(PartyPrint::Search, HaiavById, byId), u"NUM"_s), QStringList{u"02"_s});
  kontSql(u"UPDATE HAIAV SET SIMON2 = 'X' WHERE NUM_TIK IN ('0400002150', '0100001149')"_s);
  EXPECT_EQ(column(HiavimPrintRows(PartyPrint::Marked, HaiavByTik), u"NUM_TIK"_s),
            (QStringList{u"0100001149"_s, u"0100001149"_s, u"0400002150"_s}));
  EXPECT_EQ(HiavimPrintRows(PartyPrint::All, HaiavByOfficeYear).recordCount(), 7);
}

// "Print > search field" prints the set the search of the same boxes finds: by name with the
// first-name box empty, Cohen in both indexes; by the debtors' lawyer, that lawyer's debtors; by
// office and year, the typed file's parties.
TEST_F(KontIndexesTest, TheSearchPrintHoldsWhatTheSearchFinds) {
  kontSql(u"UPDATE ZOCI SET L_NAME = 'כהן', F_NAME = 'דוד' WHERE NUM_TIK = '0112345138'"_s);
  kontSql(u"UPDATE HAIAV SET F_NAME = 'רות' WHERE NUM_TIK = '0200077150'"_s);
  kontSql(u"UPDATE HAIAV SET OD_NUM = '12345' WHERE NUM_TIK = '0112345138'"_s);
  kontSql(u"UPDATE HAIAV SET OD_NUM = '54321' WHERE NUM_TIK = '0100001149'"_s);
  const struct {
    const char* name;
    bool debtors;
    int key;
    PartySearch search;
    QStringList printed;  // NUM_TIK of the rows
  } cases[]{
      {"creditors by name, no first name", false, ZociByName, {.lName = u"כהן"_s}, {u"0112345138"_s}},
      {"debtors by name, no first name", true, HaiavByName, {.lName = u"כהן"_s}, {u"0200077150"_s}},
      {"debtors by their lawyer", true, HaiavByOdNum, {.odNum = u"12345"_s}, {u"0112345138"_s}},
      {"debtors by office and year", true, HaiavByOfficeYear, {.tikNum = u"0100001149"_s}, {u"0100001149"_s}},
      {"creditors by office and year", false, ZociByOfficeYear, {.tikNum = u"0100001149"_s}, {u"0100001149"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Recordset printed = c.debtors ? HiavimPrintRows(PartyPrint::Search, c.key, c.search)
                                        : ZocimPrintRows(PartyPrint::Search, c.key, c.search);
    EXPECT_EQ(column(printed, u"NUM_TIK"_s), c.printed);
  }
}

TEST_F(KontIndexesTest, TheRepairFillsEmptyTextsAndKeepsEveryMeaningfulNull) {
  // A file of two creditors, each with three empty texts; its file row is not there.
  for (const QString& num : {u"01"_s, u"02"_s})
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, ID_K, ADDRES, MIKUD, PAIL, FILLER) "
            "VALUES ('0700000020', ?, '1', '0001', 'x', '1', '1', 'x')"_s,
            {num});
  EXPECT_EQ(FixNullForTik(u"0700000020"_s), 6);
  EXPECT_EQ(value(u"SELECT count(*) FROM ZOCI WHERE NUM_TIK = '0700000020' AND L_NAME = ' ' AND F_NAME = ' ' "
                  "AND ISHUV = ' ' AND SIMON IS NULL"_s)
                .toInt(),
            2);
  EXPECT_EQ(FixNullForTik(u"0700000020"_s), 0);

  // A file row fills its texts, but not its marks, its group, its dates or its amounts; nor
  // does a principal sum get an invented zero.
  kontSql(u"INSERT INTO TIK (NUM) VALUES ('0700000010')"_s);
  kontSql(u"INSERT INTO KRANOT (TIK_NUM) VALUES ('0700000010')"_s);
  EXPECT_GT(FixNullForTik(u"0700000010"_s), 0);
  EXPECT_EQ(value(u"SELECT K FROM TIK WHERE NUM = '0700000010'"_s).toString(), u" "_s);
  for (const QString& field : {u"SIMON"_s, u"SIMON2"_s, u"CODE_KVUTSA"_s, u"OPEN_DT"_s, u"SCHUM_HOV"_s})
    EXPECT_TRUE(value(u"SELECT %1 FROM TIK WHERE NUM = '0700000010'"_s.arg(field)).isNull()) << field.toStdString();
  EXPECT_TRUE(value(u"SELECT HOV_SCHOM FROM KRANOT WHERE TIK_NUM = '0700000010'"_s).isNull());
  EXPECT_EQ(FixNullMessage(0), u"אין שדות ריקים בתיק זה!"_s);
  EXPECT_EQ(FixNullMessage(6), u"נמצאו : 6 שדות ריקים בתיק זה."_s);
}

TEST_F(KontIndexesTest, TheRepairCountsPastTheRangeOfASixteenBitCount) {
  // Rows of account transactions with only their file number: every text of each is empty.
  const Database db = kont();
  int texts = 0;
  const Recordset info = db.query(u"SELECT name, type FROM pragma_table_info('TNHSH')"_s);
  for (const QVariantList& row : info.rows())
    if (row.at(1).toString().startsWith(u"TEXT"_s, Qt::CaseInsensitive) &&
        !row.at(0).toString().startsWith(u"SIMON"_s, Qt::CaseInsensitive))
      ++texts;
  ASSERT_GT(texts, 3);
  const int rows = 32768 / (texts - 1) + 1;  // the file number itself is not empty
  {
    Transaction tx(db);
    for (int i = 0; i < rows; ++i) db.exec(u"INSERT INTO TNHSH (TIK_NUM) VALUES ('0800000010')"_s);
    tx.commit();
  }
  EXPECT_GT(FixNullForTik(u"0800000010"_s), 32767);
}

}  // namespace
}  // namespace gvia
