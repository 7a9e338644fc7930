/*
 * Checks the lookups behind the party tables: seeks by index, a file's details, selection and
 * state marks, the creditor index, the check digit and the postal list. The database cases first
 * fill tables through the fixture's helpers or plain SQL, then call the function and compare what
 * it returns, or what a fresh SELECT reads back. A seek gives only a row id, so the fixture turns
 * it into a name by reading the table again in the same index's order. The toggle, key and check
 * digit cases work on plain values and store no rows.
 */
#include "PartiesOfficeTest.h"
#include "files/HozlpCheckDigit.h"
#include "core/data/Database.h"
#include "parties/PartySearch.h"
#include "parties/PostalCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class PartySearchTest : public test::PartiesOfficeTest {
 protected:
  // The last names of the table in an index's order, and the one at a sought row.
  QStringList names(const QString& index) {
    const Recordset rows = PartyTableInIndexOrder(PartyKind::Zoci, index);
    QStringList out;
    for (const QVariantList& row : rows.rows()) out << row.at(rows.fieldIndex(u"LNAME"_s)).toString();
    return out;
  }
  QString soughtName(const QString& index, const QVariantList& key, const QString& comparison = u">="_s) {
    const std::optional<qint64> rowid = SeekParty(PartyKind::Zoci, index, comparison, key);
    if (!rowid) return u"<none>"_s;
    const Recordset rows = PartyTableInIndexOrder(PartyKind::Zoci, index);
    // A row id is no position: the id must be looked up in the rows just read before they can be
    // indexed.
    const int row = rowOfRowId(rows, *rowid);
    return rows.rows().at(row).at(rows.fieldIndex(u"LNAME"_s)).toString();
  }
};

TEST_F(PartySearchTest, ASeekStandsOnTheFirstRowAtOrAfterTheKeyInTheIndexOrder) {
  for (const QString& tik : {u"000005"_s, u"000123"_s, u"000200"_s}) file(tik, u"02"_s);
  // The creditors go in out of name order, לוי first, so insertion order cannot pass for the
  // index's order below.
  creditor(u"000123"_s, u"01"_s, u"לוי"_s, u"דן"_s, u"000012345"_s, u"חיפה"_s);
  creditor(u"000005"_s, u"01"_s, u"כהן"_s, u"משה"_s, u"000000007"_s, u"אילת"_s);
  creditor(u"000200"_s, u"01"_s, u"כהן"_s, u"אבי"_s, u"000099999"_s, u"תל אביב"_s);
  EXPECT_EQ(names(u"LNAME_FNAME"_s), (QStringList{u"כהן"_s, u"כהן"_s, u"לוי"_s}));
  // A last name alone finds the first row of that name; a name after the last finds nothing.
  EXPECT_EQ(soughtName(u"LNAME_FNAME"_s, {u"כהן"_s, QString()}), u"כהן"_s);
  // "כו" sorts after "כהן" and before "לוי", so with no exact match the seek lands on the next
  // name.
  EXPECT_EQ(soughtName(u"LNAME_FNAME"_s, {u"כו"_s, QString()}), u"לוי"_s);
  EXPECT_EQ(soughtName(u"LNAME_FNAME"_s, {u"ת"_s, QString()}), u"<none>"_s);
  EXPECT_EQ(fileNumberKey(u"123   "_s), u"000123"_s);
  // The numbers compare as text: a bare "123" would sort after "000200" and find nothing, so the
  // key is padded to six digits first.
  EXPECT_EQ(soughtName(u"TIKNUM"_s, {fileNumberKey(u"123"_s)}), u"לוי"_s);
  EXPECT_EQ(creditorIdKey(u"12345    "_s), u"000012345"_s);
  EXPECT_EQ(soughtName(u"ID"_s, {creditorIdKey(u"12345"_s)}), u"לוי"_s);
  // Only "תל אביב" is at or after "ת"; its creditor is the כהן of file 000200.
  EXPECT_EQ(soughtName(u"CITY"_s, {u"ת"_s}), u"כהן"_s);
}

TEST_F(PartySearchTest, TheDetailsOfARowComeFromItsFileAndTheOtherKindsFirstParty) {
  file(u"000001"_s, u"02"_s, QVariant(), u"0100005194"_s);
  file(u"000002"_s, u"02"_s, QVariant(), QString());
  debtor(u"000001"_s, u"01"_s, u"חייב"_s, u"ראשי"_s);
  creditor(u"000001"_s, u"01"_s, u"זוכה"_s, u"ראשי"_s);
  EXPECT_EQ(FileOfHozlp(u"0100005194"_s), u"000001"_s);
  // Only the last digit differs from the stored number, and that is enough for no match.
  EXPECT_FALSE(FileOfHozlp(u"0100005195"_s).has_value());
  // The name is joined first name first, though the row is filed with the last name before it.
  EXPECT_EQ(MainPartyName(PartyKind::Hiav, u"000001"_s), u"ראשי חייב"_s);
  EXPECT_EQ(MainPartyName(PartyKind::Zoci, u"000001"_s), u"ראשי זוכה"_s);
  // File 000002 exists but has no debtor, which gives no value rather than an empty name.
  EXPECT_FALSE(MainPartyName(PartyKind::Hiav, u"000002"_s).has_value());
  ASSERT_TRUE(BriefOfFile(u"000001"_s).has_value());
  // The ten digits split 2-5-2-1; an empty number stays empty, without dashes.
  EXPECT_EQ(hozlpText(BriefOfFile(u"000001"_s)->tikHozlp), u"01-00005-19-4"_s);
  EXPECT_EQ(hozlpText(QString()), QString());
  EXPECT_FALSE(BriefOfFile(u"000003"_s).has_value());
}

// One toggle and its expected result. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct ToggleCase {
  const char* name;
  PartyKind kind;
  QVariant current;
  bool byF9;
  QVariant next;
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleTest, TheSelectionMarkToggles) {
  const QVariant next = toggledSelection(GetParam().kind, GetParam().current, GetParam().byF9);
  // Null and empty both read as "" through toString, so nullness is compared separately: a
  // creditor's mark clears to null, a debtor's to an empty string.
  EXPECT_EQ(next.isNull(), GetParam().next.isNull());
  EXPECT_EQ(next.toString(), GetParam().next.toString());
}

// The way of toggling matters for a debtor holding another mark: from "Y", F9 clears it while the
// mouse replaces it with "X".
INSTANTIATE_TEST_SUITE_P(
    Marks, ToggleTest,
    ::testing::Values(ToggleCase{"creditor_X_clears_to_null", PartyKind::Zoci, u"X"_s, true, QVariant()},
                      ToggleCase{"creditor_null_marks", PartyKind::Zoci, QVariant(), false, u"X"_s},
                      ToggleCase{"creditor_other_marks", PartyKind::Zoci, u"ס"_s, false, u"X"_s},
                      ToggleCase{"debtor_F9_X_clears_to_empty", PartyKind::Hiav, u"X"_s, true, u""_s},
                      ToggleCase{"debtor_F9_other_clears", PartyKind::Hiav, u"Y"_s, true, u""_s},
                      ToggleCase{"debtor_F9_null_marks", PartyKind::Hiav, QVariant(), true, u"X"_s},
                      ToggleCase{"debtor_mouse_other_marks", PartyKind::Hiav, u"Y"_s, false, u"X"_s},
                      ToggleCase{"debtor_mouse_X_clears", PartyKind::Hiav, u"X"_s, false, u""_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateMarksTest, ShiftLettersGiveTheHebrewMarksAndSpaceClears) {
  EXPECT_EQ(stateMarkForKey(Qt::Key_X)->toString(), u"ס"_s);
  EXPECT_EQ(stateMarkForKey(Qt::Key_N)->toString(), u"מ"_s);
  EXPECT_EQ(stateMarkForKey(Qt::Key_T)->toString(), u"א"_s);
  EXPECT_EQ(stateMarkForKey(Qt::Key_G)->toString(), u"ע"_s);
  EXPECT_EQ(stateMarkForKey(Qt::Key_V)->toString(), u"ה"_s);
  // Two kinds of nothing: Space returns a value that is null, meaning clear the mark, while a key
  // without a mark returns no value at all.
  EXPECT_TRUE(stateMarkForKey(Qt::Key_Space)->isNull());
  EXPECT_FALSE(stateMarkForKey(Qt::Key_A).has_value());
}

TEST_F(PartySearchTest, MarksAreWrittenAtOnceAndMarkAllReachesEveryRow) {
  file(u"000001"_s, u"02"_s);
  file(u"000002"_s, u"02"_s);
  creditor(u"000001"_s, u"01"_s, u"א"_s);
  creditor(u"000002"_s, u"01"_s, u"ב"_s);
  Recordset rows = PartyTableInIndexOrder(PartyKind::Zoci, u"LNAME_FNAME"_s);
  // Rows count from 0, so row 1 in name order is "ב", the creditor of file 000002.
  WritePartyMark(rows, 1, u"SIMON1"_s, u"ס"_s);
  EXPECT_EQ(rows.text(u"SIMON1"_s), u"ס"_s);
  // Only mark columns may be written this way; the SELECT below also shows the name unchanged.
  EXPECT_THROW(WritePartyMark(rows, 1, u"LNAME"_s, u"x"_s), GviaError);
  // Marking all sets SIMON2 on both rows and leaves the "ס" in SIMON1 alone; unmarking puts null
  // back, not an empty string.
  MarkAllParties(PartyKind::Zoci, true);
  EXPECT_EQ(column(u"SELECT LNAME, SIMON1, SIMON2 FROM ZOCIM ORDER BY LNAME"_s),
            (QStringList{u"א|<null>|X"_s, u"ב|ס|X"_s}));
  MarkAllParties(PartyKind::Zoci, false);
  EXPECT_EQ(column(u"SELECT SIMON2 FROM ZOCIM"_s), (QStringList{u"<null>"_s, u"<null>"_s}));
}

// Files of type "00" or of none (as the transfer and the imports write them), or of a type the
// list lacks, list their creditors too, the type's name empty; a type listed twice names a
// creditor once.
TEST_F(PartySearchTest, TheCreditorIndexListsTheCreditorsOfEveryFileWithTheirMainDebtor) {
  // Code 42 is listed twice with different names, so a plain join on it would return each of its
  // creditors twice.
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('42', 'בדיקה'), ('42', 'כפול')"_s);
  file(u"000001"_s, u"42"_s, QVariant(), u"0100005194"_s);
  file(u"000002"_s, u"42"_s);
  file(u"000003"_s, u"43"_s);
  file(u"000004"_s, u"42"_s);  // no debtor typed yet
  file(u"000005"_s, u"00"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum) VALUES ('000006')"_s);
  creditor(u"000001"_s, u"01"_s, u"זוכה1"_s);
  creditor(u"000001"_s, u"02"_s, u"זוכה2"_s);
  creditor(u"000002"_s, u"01"_s, u"בלי חייב 01"_s);
  creditor(u"000003"_s, u"01"_s, u"סוג לא ידוע"_s);
  creditor(u"000004"_s, u"01"_s, u"בלי חייבים"_s);
  creditor(u"000005"_s, u"01"_s, u"סוג 00"_s);
  creditor(u"000006"_s, u"01"_s, u"בלי סוג"_s);
  debtor(u"000001"_s, u"01"_s, u"חייב"_s);
  // This file's only debtor is number 02, so the index has to fall back from 01 to the first one
  // there is.
  debtor(u"000002"_s, u"02"_s, u"חייב שני"_s);
  debtor(u"000003"_s, u"01"_s, u"חייב"_s);
  debtor(u"000005"_s, u"01"_s, u"חייב 5"_s);
  debtor(u"000006"_s, u"01"_s, u"חייב 6"_s);
  mainSql(u"UPDATE ZOCIM SET SIMON2 = 'X' WHERE LNAME IN ('זוכה2', 'בלי חייב 01', 'סוג 00', 'בלי סוג')"_s);
  // Joins creditor, debtor and type name with "|"; a missing one reads as empty, as in "בלי
  // חייבים||בדיקה".
  auto lines = [](const Recordset& rows) {
    QStringList out;
    for (const QVariantList& row : rows.rows())
      out << QStringList{row.at(rows.fieldIndex(u"ZOCI_LNAME"_s)).toString(),
                         row.at(rows.fieldIndex(u"HIAV_LNAME"_s)).toString(),
                         row.at(rows.fieldIndex(u"NAME"_s)).toString()}
                 .join(u'|');
    return out;
  };
  // A file whose debtor 01 was deleted lists its creditor beside its first debtor; a file
  // without debtors beside none.
  EXPECT_EQ(lines(CreditorIndexRows(false)),
            (QStringList{u"זוכה1|חייב|בדיקה"_s, u"זוכה2|חייב|בדיקה"_s, u"בלי חייב 01|חייב שני|בדיקה"_s,
                         u"סוג לא ידוע|חייב|"_s, u"בלי חייבים||בדיקה"_s, u"סוג 00|חייב 5|"_s,
                         u"בלי סוג|חייב 6|"_s}));
  // With true, only creditors whose SIMON2 is "X" remain: four of the seven, in the same order.
  EXPECT_EQ(lines(CreditorIndexRows(true)),
            (QStringList{u"זוכה2|חייב|בדיקה"_s, u"בלי חייב 01|חייב שני|בדיקה"_s, u"סוג 00|חייב 5|"_s,
                         u"בלי סוג|חייב 6|"_s}));
}

// The weights 1, 3, 7 repeat over the nine digits, and the sum's last digit is the result. For
// 010000519: 1×3 + 5×1 + 1×3 + 9×7 = 74, giving 4.
TEST(HozlpCheckDigitTest, WeightsTheNineDigitsBy137) {
  EXPECT_EQ(GetHozlpCheckDigit(u"01"_s, u"00005"_s, u"19"_s), 4);
  EXPECT_EQ(GetHozlpCheckDigit(u"00"_s, u"00000"_s, u"00"_s), 0);
  // Blanks and missing places count 0.
  EXPECT_EQ(GetHozlpCheckDigit(u" 1"_s, u"    5"_s, u"19"_s), 4);
  // The one-character last part fills the eighth place (9×3, ending in 7) and leaves the ninth
  // empty. The sum is 54, giving 4.
  EXPECT_EQ(GetHozlpCheckDigit(u"99"_s, u"99999"_s, u"9"_s), (9 + 7 + 3 + 9 + 7 + 3 + 9 + 7) % 10);
}

TEST_F(PartySearchTest, ThePostalListIsLookedUpByNameInEitherOrder) {
  test::makeDatabase(
      context().paths.KontTvMdbPath,
      {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT, MIKOD2 TEXT, MHIR TEXT)"_s});
  const Database tv = Database::open(context().paths.KontTvMdbPath);
  for (const auto& [list, ishuv, mikod] :
       {std::tuple{"0031", "חיפה", "31000"}, std::tuple{"0031", "אילת", "88000"},
        std::tuple{"0031", "בית שאן", "10900"}, std::tuple{"0031", "ג'לג'וליה", "4585000"},
        std::tuple{"0032", "אבו גוש", "9085000"}})
    tv.exec(u"INSERT INTO MHIR_MSIRA (TABLE_NUM, ISHUV, MIKOD1) VALUES (?, ?, ?)"_s,
            {QString::fromUtf8(list), QString::fromUtf8(ishuv), QString::fromUtf8(mikod)});
  const Recordset byName = PostalCodeList(false);
  // Five rows went in, but the one under TABLE_NUM 0032 is left out of the list.
  ASSERT_EQ(byName.recordCount(), 4);
  auto ishuvAt = [](const Recordset& rows, int row) {
    return row < 0 ? u"<none>"_s : rows.rows().at(row).at(rows.fieldIndex(u"ISHUV"_s)).toString();
  };
  EXPECT_EQ(ishuvAt(byName, 0), u"אילת"_s);
  EXPECT_EQ(ishuvAt(byName, FindLocality(byName, u"ב"_s)), u"בית שאן"_s);
  EXPECT_EQ(ishuvAt(byName, FindLocality(byName, u"ג'"_s)), u"ג'לג'וליה"_s);
  // A name that is not found gives -1, which ishuvAt guards against before indexing.
  EXPECT_EQ(FindLocality(byName, u"ת"_s), -1);
  // Sorted by code, the name is still found in name order, at its own row of the list.
  const Recordset byCode = PostalCodeList(true);
  // "בית שאן" has the lowest code, 10900, while by name "אילת" came first, so the two orders
  // really differ.
  EXPECT_EQ(ishuvAt(byCode, 0), u"בית שאן"_s);
  EXPECT_EQ(ishuvAt(byCode, FindLocality(byCode, u"ג"_s)), u"ג'לג'וליה"_s);
  // Codes are shown padded with zeros to seven digits.
  EXPECT_EQ(postalCodeText(u"31000"_s), u"0031000"_s);
}

}  // namespace
}  // namespace gvia
