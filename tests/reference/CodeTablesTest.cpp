/*
 * Checks how codes are proposed, saved, deleted, searched and looked up, mostly against a database
 * whose code tables start empty. A test stores the rows it needs, calls the function with an
 * editor table or a path, and reads the table back with column() to see what really changed.
 * Editor tables are named by their position in the list, and tableAt() opens one and stands on a
 * row. Refusals come back as an outcome or a text, but a row that is gone raises GviaError.
 */
#include "CodeTablesOfficeTest.h"
#include "core/input/CodeLookup.h"
#include "reference/CodePickers.h"
#include "reference/CodeTables.h"
#include "reference/SogKerenKlali.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

struct ProposalCase {
  // This becomes the end of the test's name, so it may hold only letters, digits and underscores
  // and must be unique in its list.
  const char* name;
  QStringList codes;
  QString expected;
};

// Codes run from 01 to 99, so missing = 42 gives 98 codes with one gap, and missing = 0, which
// lies outside the range, gives all 99.
QStringList allCodesBut(int missing) {
  QStringList codes;
  for (int i = 1; i <= 99; ++i)
    if (i != missing) codes << QString::number(i).rightJustified(2, u'0');
  return codes;
}

class ProposalTest : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(ProposalTest, ProposesTheNextCode) {
  EXPECT_EQ(ProposeNextCode(GetParam().codes), GetParam().expected);
}

// Normally the highest code plus one is proposed, so 01, 02, 09 gives 10 and the gap at 03 stays.
// Only when 99 is taken is the lowest free code used, here 42. 00 does not count as a code in use,
// so a table holding it alone begins at 01.
INSTANTIATE_TEST_SUITE_P(
    Codes, ProposalTest,
    ::testing::Values(ProposalCase{"EmptyTableGives01", {}, u"01"_s},
                      ProposalCase{"SevenCodesGive08",
                                   {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s},
                                   u"08"_s},
                      ProposalCase{"AGapIsNotFilledTheHighestPlusOne", {u"01"_s, u"02"_s, u"09"_s}, u"10"_s},
                      ProposalCase{"ReservedZeroAloneGives01", {u"00"_s}, u"01"_s},
                      ProposalCase{"After99TheLowestFreeCode", allCodesBut(42), u"42"_s},
                      ProposalCase{"AllTakenGivesNothing", allCodesBut(0), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct ActionTypeCase {
  const char* name;
  QString fileType;
  QString list;
};

class ActionListTypeTest : public ::testing::TestWithParam<ActionTypeCase> {};

TEST_P(ActionListTypeTest, FileTypesOneToSevenShareList01) {
  EXPECT_EQ(ActionListType(GetParam().fileType), GetParam().list);
}

// The cases stand at the edges of the range: 07 still maps to 01, 08 keeps its own list, and 00
// lies below the range. An unpadded 7 is treated like 07.
INSTANTIATE_TEST_SUITE_P(Types, ActionListTypeTest,
                         ::testing::Values(ActionTypeCase{"Type01", u"01"_s, u"01"_s},
                                           ActionTypeCase{"Type03", u"03"_s, u"01"_s},
                                           ActionTypeCase{"Type07", u"07"_s, u"01"_s},
                                           ActionTypeCase{"Type08KeepsItsOwn", u"08"_s, u"08"_s},
                                           ActionTypeCase{"Type77KeepsItsOwn", u"77"_s, u"77"_s},
                                           ActionTypeCase{"Type00KeepsItsOwn", u"00"_s, u"00"_s},
                                           ActionTypeCase{"UnpaddedSeven", u"7"_s, u"01"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

class CodeTablesTest : public test::CodeTablesOfficeTest {
 protected:
  // Positions count from 1 and rows from 0. The table is opened anew on each call, so a deletion
  // shifts the rows after it: with 01, 03, 05, removing row 1 makes 05 the new row 1.
  Recordset tableAt(int position, int row) {
    Recordset rows = OpenEditorTable(editorTable(position));
    rows.moveTo(row);
    return rows;
  }
};

// Other tests use these positions as fixed numbers: 1 is SOGBITMISHPT, 4 SOGTIK, 6 SOGPEOLA, 8
// TAVLATBANK, 9 TAVLATBANK_AHOZIM and 11 SOGKEREN_KLALI. Moving a table in the list breaks them.
// The path is asked for per table because the tables lie in several databases.
TEST_F(CodeTablesTest, TheListCaptionsAreNumbered) {
  EXPECT_EQ(editorTables().size(), 13);
  EXPECT_EQ(numberedCaption(editorTable(1)), u"1 - בתי משפט"_s);
  EXPECT_EQ(numberedCaption(editorTable(11)), u"11 - סוגי קרנות כללי"_s);
  EXPECT_EQ(editorPath(editorTable(12)), context().paths.KontMdbPath);
  EXPECT_EQ(editorPath(editorTable(7)), context().paths.MadadMdbPath);
  EXPECT_EQ(numberedCaption(editorTable(13)), u"13 - ריבית פסוקה"_s);
  EXPECT_EQ(editorPath(editorTable(13)), context().paths.MadadMdbPath);
}

TEST_F(CodeTablesTest, ReservedCodesAreNeitherUpdatedNorDeleted) {
  codes(u"SOGBITMISHPT"_s, {{u"01"_s, u"שלום"_s}, {u"00"_s, u"ללא"_s}});
  // Type 01 must exist because the views at positions 6 and 11 leave out rows of unknown file
  // types. Without it tableAt() would have no row to stand on.
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}});
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME) VALUES ('01','000','ללא'), ('01','001','פתיחה')"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('01','00','ללא')"_s);
  // Rows in code order: "00" first.
  EXPECT_TRUE(HoldsReservedCode(editorTable(1), tableAt(1, 0)));
  EXPECT_FALSE(HoldsReservedCode(editorTable(1), tableAt(1, 1)));
  EXPECT_TRUE(HoldsReservedCode(editorTable(6), tableAt(6, 0)));
  EXPECT_FALSE(HoldsReservedCode(editorTable(6), tableAt(6, 1)));
  EXPECT_TRUE(HoldsReservedCode(editorTable(11), tableAt(11, 0)));
  // TABLE_NUM of a period row names the bank table it belongs to, so 00 there does not make the
  // row reserved.
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT) VALUES ('00', '1900-01-01')"_s);
  EXPECT_FALSE(HoldsReservedCode(editorTable(9), tableAt(9, 0)));
}

TEST_F(CodeTablesTest, JoinedViewsLeaveOutRowsOfMissingFileTypes) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}});
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME) VALUES ('01','001','א'), ('55','001','ב')"_s);
  const Recordset rows = OpenEditorTable(editorTable(6));
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.text(u"SOGPEOLA.NAME"_s), u"א"_s);
  EXPECT_EQ(rows.text(u"SOGTIK.NAME"_s), u"שטרות"_s);
}

TEST_F(CodeTablesTest, ACodeInUseIsNotDeleted) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"03"_s, u"פסק דין"_s}, {u"05"_s, u"אחר"_s}});
  // The file uses code 03, which is row 1. Code 05 at row 2 has no file and can go, so the check
  // looks at the row's own code and not at whether files exist at all.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03')"_s);
  DeleteResult used = DeleteEditorRow(editorTable(4), tableAt(4, 1));
  EXPECT_EQ(used.outcome, DeleteOutcome::InUse);
  EXPECT_EQ(used.reason, u"לא ניתן למחוק קוד זה: הוא בשימוש בתיקים."_s);
  EXPECT_EQ(DeleteEditorRow(editorTable(4), tableAt(4, 2)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(column(u"SELECT CODE FROM SOGTIK ORDER BY CODE"_s), (QStringList{u"01"_s, u"03"_s}));
}

// A type's own action codes and principal kinds leave the editor's views with the type and
// would come back with the next type given its code: the type goes only once they are gone.
TEST_F(CodeTablesTest, AFileTypeIsNotDeletedWhileItsOwnCodesRemain) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"09"_s, u"כללי"_s}, {u"10"_s, u"כללי ב"_s}});
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK IN ('09', '10')"_s);
  mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK IN ('09', '10')"_s);
  // Each type is held by one thing only, so each reason is tested alone: 09 by action code 005,
  // and 10 by principal kind 01, since its action 000 is reserved.
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME) VALUES ('09','005','א'), ('10','000','ללא')"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('10','01','קרן')"_s);
  DeleteResult actions = DeleteEditorRow(editorTable(4), tableAt(4, 1));
  EXPECT_EQ(actions.outcome, DeleteOutcome::InUse);
  EXPECT_TRUE(actions.reason.contains(u"קודי פעולות של סוג תיק זה"_s)) << actions.reason.toStdString();
  DeleteResult kinds = DeleteEditorRow(editorTable(4), tableAt(4, 2));
  EXPECT_EQ(kinds.outcome, DeleteOutcome::InUse);
  EXPECT_TRUE(kinds.reason.contains(u"סוגי קרנות של סוג תיק זה"_s)) << kinds.reason.toStdString();
  EXPECT_EQ(column(u"SELECT CODE FROM SOGTIK ORDER BY CODE"_s), (QStringList{u"01"_s, u"09"_s, u"10"_s}));
  // Once they are deleted the type goes; a reserved row ("000") holds nothing and does not stop it.
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '09'"_s);
  mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '10'"_s);
  // Type 10 at row 2 goes before type 09 at row 1, so that the first deletion does not move the
  // second row. Type 10 still has its 000 action here.
  EXPECT_EQ(DeleteEditorRow(editorTable(4), tableAt(4, 2)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(DeleteEditorRow(editorTable(4), tableAt(4, 1)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(column(u"SELECT CODE FROM SOGTIK ORDER BY CODE"_s), QStringList{u"01"_s});
}

TEST_F(CodeTablesTest, AnActionCodeIsDeletedForItsFileTypeOnlyAndNotWhileFilesUseIt) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"03"_s, u"פסק דין"_s}, {u"77"_s, u"בנק"_s}});
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME) VALUES ('01','005','א'), ('01','006','ב'), ('77','005','ג')"_s);
  // A file of type 03 takes its actions from the list of type 01.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00001', '005')"_s);
  // The rows are 01/005, 01/006 and 77/005. The file has type 03, yet its action 005 holds 01/005,
  // because types 01 to 07 share list 01. 77/005 has the same code in another list, which no file
  // uses, so it can go.
  EXPECT_EQ(DeleteEditorRow(editorTable(6), tableAt(6, 0)).outcome, DeleteOutcome::InUse);
  EXPECT_EQ(DeleteEditorRow(editorTable(6), tableAt(6, 2)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(column(u"SELECT SOG_TIK, CODE FROM SOGPEOLA ORDER BY SOG_TIK, CODE"_s),
            (QStringList{u"01|005"_s, u"01|006"_s}));
}

TEST_F(CodeTablesTest, AGeneralPrincipalTypeIsDeletedByItsFileTypeAndCode) {
  codes(u"SOGTIK"_s, {{u"09"_s, u"כללי"_s}, {u"10"_s, u"כללי ב"_s}});
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09','01','א'), ('10','01','ב')"_s);
  // Both rows carry code 01, so a deletion by code alone would take 09/01 as well.
  EXPECT_EQ(DeleteEditorRow(editorTable(11), tableAt(11, 1)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(column(u"SELECT SOG_TIK, CODE FROM SOGKEREN_KLALI"_s), QStringList{u"09|01"_s});
}

// A deleted bank table takes its rate periods: a new table under the same code would otherwise
// charge the old table's rates.
TEST_F(CodeTablesTest, ABankTableIsDeletedWithItsPeriods) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'א'), ('02', 'ב')"_s);
  // Table 01 has two periods, one closed and one without an end date. Both must go, while the
  // single period of 02 stays.
  mainSql(
      u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES "
      "('01', '2020-01-01', '2020-12-31', 9), ('02', '2020-01-01', '2020-12-31', 4), ('01', '2021-01-01', NULL, 8)"_s);
  EXPECT_EQ(DeleteEditorRow(editorTable(8), tableAt(8, 0)).outcome, DeleteOutcome::Deleted);
  EXPECT_EQ(column(u"SELECT CODE FROM TAVLATBANK"_s), QStringList{u"02"_s});
  EXPECT_EQ(column(u"SELECT TABLE_NUM, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM"_s), QStringList{u"02|4"_s});
}

// A bank table that any principal or mortgage deed names is not deleted: the rows would lose
// the table their interest is counted by.
TEST_F(CodeTablesTest, ABankTableThatPrincipalsOrADeedNameIsNotDeleted) {
  const struct {
    const char* table;
    const char* column;
  } uses[] = {{"KRANOT", "TAVLARIB"}, {"KRANOT_KLALI", "TAVLARIB"},
              {"KRANOT_KATZOV", "TAVLAMAT"}, {"MESHKNT", "TAVLARIB"}};  // KRANOT_TVEA: built with the bank tables
  for (const auto& use : uses) {
    SCOPED_TRACE(use.table);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'א'), ('02', 'ב')"_s);
    mainSql(u"INSERT INTO %1 (TIKNUM, %2) VALUES ('000001', '02')"_s.arg(QLatin1String(use.table),
                                                                       QLatin1String(use.column)));
    EXPECT_EQ(DeleteEditorRow(editorTable(8), tableAt(8, 1)).outcome, DeleteOutcome::InUse);
    // With the only reference removed, the same row can be deleted, which proves that the
    // reference was what held it. Table 01 is named nowhere and remains.
    mainSql(u"DELETE FROM %1"_s.arg(QLatin1String(use.table)));
    EXPECT_EQ(DeleteEditorRow(editorTable(8), tableAt(8, 1)).outcome, DeleteOutcome::Deleted);
    EXPECT_EQ(column(u"SELECT CODE FROM TAVLATBANK"_s), QStringList{u"01"_s});
  }
}

TEST_F(CodeTablesTest, ACodeRowIsSavedPaddedAndADuplicateIsRefused) {
  const PickTable banks{context().paths.MainMdbPath, u"SOGBANK"_s};
  // nullopt in place of a held row means an add, and the code 7 is stored as 07. The ASSERT
  // matters because the rowid of this save is dereferenced further down.
  const CodeSave added = SaveCodeRow(banks, std::nullopt, u"7"_s, u"לאומי"_s);
  ASSERT_TRUE(added.ok()) << added.refusal.toStdString();
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"07|לאומי"_s});
  EXPECT_EQ(SaveCodeRow(banks, std::nullopt, u"07"_s, u"אחר"_s).refusal, u"קוד כבר קיים , נסה שוב !"_s);
  EXPECT_FALSE(SaveCodeRow(banks, std::nullopt, u"  "_s, u"ריק"_s).ok());
  // 00 stands for no code wherever a code is chosen, and the editor never updates or deletes it.
  for (const QString& none : {u"00"_s, u"0"_s, u" 0"_s})
    EXPECT_FALSE(SaveCodeRow(banks, std::nullopt, none, u"אין"_s).ok()) << none.toStdString();
  // A code needs its name: one left empty (or blanks) is refused and nothing is written.
  EXPECT_EQ(SaveCodeRow(banks, std::nullopt, u"08"_s, u"  "_s).refusal, kCodeWithoutName);
  EXPECT_EQ(SaveCodeRow(banks, HeldRow{*added.rowid}, u"07"_s, QString()).refusal, kCodeWithoutName);
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"07|לאומי"_s});
  // An update writes its own code back and may keep it.
  EXPECT_TRUE(SaveCodeRow(banks, HeldRow{*added.rowid}, u"07"_s, u"לאומי לישראל"_s).ok());
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"07|לאומי לישראל"_s});
}

// The editor's update dialog saves the row it opened on. Meanwhile another workstation deleted
// it, or deleted it and added a code that took its id: the save is refused in Hebrew and the
// other workstation's code keeps its name.
TEST_F(CodeTablesTest, ACodeRowDeletedElsewhereIsNotSavedOverAnother) {
  const PickTable banks{context().paths.MainMdbPath, u"SOGBANK"_s};
  for (const bool otherAdded : {false, true}) {
    SCOPED_TRACE(otherAdded ? "id taken over" : "deleted");
    mainSql(u"DELETE FROM SOGBANK"_s);
    mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('05', 'הפועלים'), ('07', 'לאומי')"_s);
    Recordset opened = OpenQuery(mainDb(), u"SELECT rowid AS rowid, * FROM SOGBANK WHERE CODE = '07'"_s);
    const HeldRow held = opened.held();
    mainSql(u"DELETE FROM SOGBANK WHERE CODE = '07'"_s);
    if (otherAdded) {
      mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('09', 'דיסקונט')"_s);
      // Row 07 had the highest id, so the next row added gets the same one. If that did not hold,
      // this round would only repeat the first, where the id is simply missing.
      ASSERT_EQ(OpenQuery(mainDb(), u"SELECT rowid FROM SOGBANK WHERE CODE = '09'"_s).value(0).toLongLong(),
                held.rowid);
    }
    const QStringList before = column(u"SELECT CODE, NAME FROM SOGBANK ORDER BY CODE"_s);
    try {
      // In the second round the id exists but belongs to 09, and a save by id alone would turn
      // דיסקונט into לאומי לישראל. The save must throw, so reaching the next line is a failure.
      SaveCodeRow(banks, held, u"07"_s, u"לאומי לישראל"_s);
      ADD_FAILURE() << "the save went through";
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), err::RecordDeleted) << e.description().toStdString();
    }
    EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK ORDER BY CODE"_s), before);
  }
}

TEST_F(CodeTablesTest, TypedCodesReachTheTablesAsValues) {
  codes(u"SOGBANK"_s, {{u"01"_s, u"לאומי"_s}});
  // Pasted into the query between quotes, this text would read CODE = '01' OR '1'='1' and match
  // row 01. Bound as a value it is just a code that no row has, so the lookups find nothing.
  const QString hostile = u"01' OR '1'='1"_s;
  EXPECT_EQ(GetCodeName(context().paths.MainMdbPath, u"SOGBANK"_s, hostile), QString());
  EXPECT_EQ(FindCodeName(context().paths.MainMdbPath, u"SOGBANK"_s, u"CODE"_s, hostile), std::nullopt);
  EXPECT_FALSE(KerenKlaliExists(context().paths.MainMdbPath, hostile, hostile));
  EXPECT_EQ(GetCodeName(context().paths.MainMdbPath, u"SOGBANK"_s, u"01"_s), u"לאומי"_s);
}

TEST_F(CodeTablesTest, NameLookups) {
  const QString path = context().paths.MainMdbPath;
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('02', NULL)"_s);
  codes(u"SOGTIK"_s, {{u"05"_s, u"חוזים"_s}});
  // A row with a Null name is found and gives an empty name, while a code that is not in the table
  // gives nullopt, as in the test above. The two results must stay apart.
  EXPECT_EQ(FindCodeName(path, u"SOGBANK"_s, u"CODE"_s, u"02"_s), QString());
  // Codes are stored with two digits, so 5 is found once codeKey has made it 05. SeekCodeName
  // takes its key as it is and finds nothing.
  EXPECT_EQ(FindCodeName(path, u"SOGTIK"_s, u"CODE"_s, codeKey(u"5"_s)), u"חוזים"_s);
  EXPECT_EQ(SeekCodeName(path, u"SOGTIK"_s, u"5"_s), QString());
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME) VALUES ('01','005','אזהרה')"_s);
  EXPECT_EQ(GetPeolaNameBySogTik(path, u"SOGPEOLA"_s, u"01"_s, u"005"_s), u"אזהרה"_s);
  EXPECT_EQ(GetPeolaNameBySogTik(path, u"SOGPEOLA"_s, u"77"_s, u"005"_s), QString());
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000012', 'כהן', NULL)"_s);
  // The result is last name, blank, first name. With a Null first name the blank stays at the end.
  EXPECT_EQ(FindPersonName(path, u"ADVOCATE"_s, u"PrimaryKey"_s, u"000012"_s), u"כהן "_s);
  const QStringList items{u"01 - א"_s, u"03 - ג"_s, u"03 - ד"_s};
  EXPECT_EQ(IndexOfItemByCode(items, u"03"_s), 1);
  EXPECT_EQ(IndexOfItemByCode(items, u"04"_s), -1);
}

// --- Picker searches --------------------------------------------------------------------

struct SeekCase {
  const char* name;
  QString typed;
  bool pad;
  QString found;  // empty: nothing found
};

class PickerSeekTest : public test::CodeTablesOfficeTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PickerSeekTest, FindsTheFirstCodeAtOrAfterTheKey) {
  // The rows are stored out of order, so the expected results hold only if the list is sorted by
  // code.
  codes(u"SOGBITHZLP"_s, {{u"90"_s, u"ט"_s}, {u"01"_s, u"א"_s}, {u"06"_s, u"ו"_s}, {u"50"_s, u"נ"_s}});
  const QString path = context().paths.MainMdbPath;
  const Recordset list = OpenPickerList(path, u"SOGBITHZLP"_s, u"CODE"_s);
  const int row = FindAtOrAfter(path, u"SOGBITHZLP"_s, u"CODE"_s,
                                pickerSearchKey(GetParam().typed, GetParam().pad), list);
  EXPECT_EQ(row < 0 ? QString() : list.rows().at(row).at(list.fieldIndex(u"CODE"_s)).toString(),
            GetParam().found);
}

// With 01, 06, 50 and 90 stored, 5 padded to 05 stops at 06, but unpadded it sorts after 06 and
// stops at 50. 00 lies before all four and gives 01; 99 lies after 90 and gives nothing.
INSTANTIATE_TEST_SUITE_P(Keys, PickerSeekTest,
                         ::testing::Values(SeekCase{"PaddedFiveFindsTheCodeAfter05", u"5 "_s, true, u"06"_s},
                                           SeekCase{"UnpaddedFiveFinds50", u"5 "_s, false, u"50"_s},
                                           SeekCase{"AnExactCode", u"06"_s, true, u"06"_s},
                                           SeekCase{"UntouchedBoxFindsTheFirst", u"00"_s, true, u"01"_s},
                                           SeekCase{"AKeyAfterEveryCodeFindsNothing", u"99"_s, true,
                                                    QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeTablesTest, ActionPickerSearchesByExactCodeAndByName) {
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, AutoScom, HOVA_ZCOT, Hatakh) VALUES "
      "('01','006','בקשה',150,'ח','hz'), ('01','002','אזהרה',NULL,'ז',NULL), "
      "('01','003','ד''אגה',NULL,NULL,NULL),"
      "('77','005','בנק',NULL,NULL,NULL)"_s);
  const QString path = context().paths.MainMdbPath;
  // Type 03 reads list 01, so the row of type 77 is left out and three rows remain, in code order
  // 002, 003, 006.
  Recordset byCode = OpenQuery(path, ActionListSql(false), {ActionListType(u"03"_s)});
  ASSERT_EQ(byCode.recordCount(), 3);
  EXPECT_EQ(FindActionCode(byCode, u"5"_s), -1);  // 005 is not in list 01, and 006 is not taken instead
  EXPECT_EQ(FindActionCode(byCode, u"6"_s), 2);
  const Recordset byName = OpenQuery(path, ActionListSql(true), {u"01"_s});
  // The name is found by its beginning, and the apostrophe is doubled only inside the SQL text
  // above. The row number belongs to byName and must not be used on byCode, which is sorted
  // differently.
  EXPECT_EQ(byName.rows().at(FindActionName(byName, u"ד'"_s)).at(byName.fieldIndex(u"CODE"_s)), u"003"_s);
  EXPECT_EQ(FindActionName(byName, u"ת"_s), -1);

  // actionChoiceOf reads the current row, so the set is moved first. Row 2 is 006: ח becomes חובה,
  // and the number 150 comes back as text.
  byCode.moveTo(2);
  const ActionChoice debit = actionChoiceOf(byCode);
  EXPECT_EQ(debit.code, u"006"_s);
  EXPECT_EQ(debit.autoScom, u"150"_s);
  EXPECT_EQ(debit.hovaZcotCaption, u"חובה"_s);
  EXPECT_EQ(debit.hatakh, u"hz"_s);
  // Row 0 is 002: ז becomes זכות and the Null AutoScom an empty text. Row 1 has no letter and gets
  // no caption.
  byCode.moveTo(0);
  const ActionChoice credit = actionChoiceOf(byCode);
  EXPECT_EQ(credit.autoScom, QString());
  EXPECT_EQ(credit.hovaZcotCaption, u"זכות"_s);
  byCode.moveTo(1);
  EXPECT_EQ(actionChoiceOf(byCode).hovaZcotCaption, QString());
}

// --- General principal types -------------------------------------------------------------

TEST_F(CodeTablesTest, GeneralPrincipalTypesProposeAddAndUpdate) {
  const QString path = context().paths.MainMdbPath;
  codes(u"SOGTIK"_s, {{u"09"_s, u"כללי"_s}, {u"10"_s, u"כללי ב"_s}});
  EXPECT_EQ(ProposeKerenKlaliCode(path, u"9"_s), u"01"_s);
  for (int i = 1; i <= 7; ++i)
    mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('10', ?, 'x')"_s,
            {QString::number(i).rightJustified(2, u'0')});
  // Codes are counted within one file type: 01 to 07 under type 10 give 08, while type 09, which
  // has no kinds yet, starts at 01.
  EXPECT_EQ(ProposeKerenKlaliCode(path, u"10"_s), u"08"_s);

  // A kind needs its description: without one nothing is stored. An add with an empty class
  // stores Null; a taken pair or an unknown type is refused.
  for (const QString& blank : {QString(), u"   "_s})
    EXPECT_EQ(SaveKerenKlali(path, std::nullopt, {u"09"_s, u"01"_s, blank, {}}).refusal, kCodeWithoutName);
  EXPECT_EQ(column(u"SELECT NAME FROM SOGKEREN_KLALI WHERE SOG_TIK='09'"_s), QStringList{});
  EXPECT_EQ(SaveKerenKlali(path, std::nullopt, {u"09"_s, u"01"_s, u"עמלה"_s, {}}).outcome,
            KerenKlaliSaveOutcome::Saved);
  EXPECT_EQ(column(u"SELECT NAME, HATAKH FROM SOGKEREN_KLALI WHERE SOG_TIK='09'"_s),
            QStringList{u"עמלה|<null>"_s});
  EXPECT_EQ(SaveKerenKlali(path, std::nullopt, {u"09"_s, u"01"_s, u"שוב"_s, {}}).refusal,
            u"סוג קרן קיים! הכנס קוד אחר."_s);
  EXPECT_EQ(SaveKerenKlali(path, std::nullopt, {u"44"_s, u"01"_s, u"x"_s, {}}).refusal,
            u"סוג לא קיים! נסה שוב."_s);

  // An update writes the row held, keeping its key; its description emptied is refused; with
  // no row held nothing is written over, not even the row of the same key.
  const KerenKlaliRow key{u"10"_s, u"03"_s, {}, {}};
  const HeldRow held =
      OpenQuery(path, u"SELECT rowid AS rowid, * FROM SOGKEREN_KLALI WHERE SOG_TIK = '10' AND CODE = '03'"_s)
          .held();
  EXPECT_EQ(SaveKerenKlali(path, key, {u"10"_s, u"08"_s, {}, u"krs"_s}, held).refusal, kCodeWithoutName);
  // key names the row to update, and the next argument holds the new values, with code 08 among
  // them. The row stays at 03, so a code typed during an update does not take effect.
  EXPECT_EQ(SaveKerenKlali(path, key, {u"10"_s, u"08"_s, u"x"_s, u"krs"_s}, held).outcome,
            KerenKlaliSaveOutcome::Saved);
  EXPECT_EQ(column(u"SELECT CODE, NAME, HATAKH FROM SOGKEREN_KLALI WHERE SOG_TIK='10' AND CODE='03'"_s),
            QStringList{u"03|x|krs"_s});
  // The first key names a stored row and the second names none. Both must throw, because a
  // matching key does not replace the held row.
  for (const KerenKlaliRow& unheld : {key, KerenKlaliRow{u"10"_s, u"55"_s, {}, {}}}) {
    try {
      SaveKerenKlali(path, unheld, {u"10"_s, u"03"_s, u"y"_s, {}});
      ADD_FAILURE() << "an update with no row held went through";
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), err::RecordDeleted) << e.description().toStdString();
    }
  }
  EXPECT_EQ(column(u"SELECT CODE, NAME, HATAKH FROM SOGKEREN_KLALI WHERE SOG_TIK='10' AND CODE='03'"_s),
            QStringList{u"03|x|krs"_s});
}

}  // namespace
}  // namespace gvia
