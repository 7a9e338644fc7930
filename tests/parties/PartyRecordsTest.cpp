/*
 * Checks how parties of a file are numbered, added, found, rewritten, deleted and listed, and how
 * a file's client and the ZEHOI codes are looked up. The database tests share one pattern: insert
 * rows directly, call the party function, then compare its result or the stored columns. Rewriting
 * needs a reading taken first with FindParty, and that reading serves for one write, because the
 * write makes it stale. The numbering tests rest on one another: the plain step from a highest
 * number comes first, then the choice of that highest number from a file's debtors and actions.
 */
#include <functional>

#include "PartiesOfficeTest.h"
#include "parties/PartyRecords.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class PartyRecordsTest : public test::PartiesOfficeTest {};

// A null highest stands for a file with no number yet, and an empty next means that no number can
// be proposed.
struct NextCase {
  const char* name;
  QString highest;
  std::optional<QString> next;
};

class NextNumberTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextNumberTest, FollowsTheHighestNumber) {
  EXPECT_EQ(NextNumberAfter(GetParam().highest), GetParam().next);
}

// The cases sit at the edges: 09 must become 10 and keep two digits, and 99 has no successor
// because a third digit would not fit the form.
INSTANTIATE_TEST_SUITE_P(Numbers, NextNumberTest,
                         ::testing::Values(NextCase{"none_gives_01", QString(), u"01"_s},
                                           NextCase{"after_06", u"06"_s, u"07"_s},
                                           NextCase{"after_09_two_digits", u"09"_s, u"10"_s},
                                           NextCase{"after_98", u"98"_s, u"99"_s},
                                           NextCase{"none_after_99", u"99"_s, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartyRecordsTest, TheNextNumberComesFromTheFilesOwnHighestNumber) {
  file(u"000001"_s, u"02"_s);
  file(u"000002"_s, u"02"_s);
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"01"_s);
  // The gap at 03 and 04 is deliberate: the proposal is 06, one past the highest, and not the
  // first free number.
  for (const char* n : {"01", "02", "05"}) debtor(u"000001"_s, QString::fromLatin1(n), u"א"_s);
  // Neither row may count for the debtors of 000001: 09 belongs to another file, which would give
  // 10, and the creditor is numbered in a series of its own.
  debtor(u"000002"_s, u"09"_s, u"ב"_s);
  creditor(u"000001"_s, u"01"_s, u"ג"_s);
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"06"_s);
  EXPECT_EQ(NextPartyNumber(PartyKind::Zoci, u"000001"_s), u"02"_s);
}

TEST_F(PartyRecordsTest, DeletingTheHighestNumberFreesItAndAGapStaysFree) {
  allowInData(test::DataRule::KnownParty,
              "a deleted debtor's actions stay on the file's account under his number, which stays taken");
  FillStarterCodes(mainDb());
  file(u"000001"_s, u"02"_s);
  // Pads to two digits, so 1 is stored as 01, the form in which numbers are compared.
  for (int n = 1; n <= 6; ++n) debtor(u"000001"_s, u"%1"_s.arg(n, 2, 10, QChar(u'0')), u"x"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum) "
          "VALUES ('000001', '00001', '020', '03')"_s);
  EXPECT_TRUE(DeleteParty(PartyKind::Hiav, u"000001"_s, u"06"_s));
  // Debtors 01 to 05 remain and the action names only 03, so the highest number in use is 05 and
  // 06 comes round again.
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"06"_s);
  debtor(u"000001"_s, u"06"_s, u"x"_s);
  EXPECT_TRUE(DeleteParty(PartyKind::Hiav, u"000001"_s, u"03"_s));
  // Deleting 03 leaves 06 as the highest, so the proposal is 07 and the gap is not filled.
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"07"_s);
  EXPECT_FALSE(FindParty(PartyKind::Hiav, u"000001"_s, u"03"_s).has_value());
  // Without a reading passed in, deleting a party that is not there returns false and does not
  // throw.
  EXPECT_FALSE(DeleteParty(PartyKind::Hiav, u"000001"_s, u"03"_s));
  // The action that names the deleted debtor keeps its number.
  EXPECT_EQ(column(u"SELECT HiavNum FROM PEOLOT"_s), QStringList{u"03"_s});
}

// A deleted debtor whom the file's actions still name keeps the number: a new person under it
// would inherit the delivery action and the identity the banks' files take by that number.
TEST_F(PartyRecordsTest, ADeletedDebtorsNumberThatActionsNameIsNotProposedAgain) {
  allowInData(test::DataRule::KnownParty,
              "a deleted debtor's actions stay on the file's account under his number, which stays taken");
  FillStarterCodes(mainDb());
  file(u"000001"_s, u"02"_s);
  file(u"000002"_s, u"02"_s);
  debtor(u"000001"_s, u"01"_s, u"ראשון"_s);
  debtor(u"000001"_s, u"02"_s, u"שני"_s);
  debtor(u"000002"_s, u"07"_s, u"של תיק אחר"_s);
  // The second action names 07 in another file; if actions were not limited to the file asked
  // about, the proposal below would be 08.
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum) VALUES ('000001', '00001', '020', '02'), "
          "('000002', '00001', '020', '07')"_s);
  ASSERT_TRUE(DeleteParty(PartyKind::Hiav, u"000001"_s, u"02"_s));
  // The highest debtor left is 01, which alone would give 02 again; the action still naming 02
  // lifts the result to 03.
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"03"_s);
  ASSERT_TRUE(DeleteParty(PartyKind::Hiav, u"000001"_s, u"01"_s));
  EXPECT_EQ(NextPartyNumber(PartyKind::Hiav, u"000001"_s), u"03"_s) << "no debtor left, the actions still name 02";
  EXPECT_EQ(NextPartyNumber(PartyKind::Zoci, u"000001"_s), u"01"_s) << "actions name debtors only";
}

TEST_F(PartyRecordsTest, AddingUnderATakenNumberWritesNothing) {
  file(u"000001"_s, u"02"_s);
  debtor(u"000001"_s, u"01"_s, u"ראשון"_s);
  const QVariantMap second{{u"TIKNUM"_s, u"000001"_s}, {u"NUMINTIK"_s, u"02"_s}, {u"LNAME"_s, u"שני"_s}};
  EXPECT_TRUE(AddParty(PartyKind::Hiav, second));
  // A taken number is reported by a false return, unlike UpdateParty, which throws.
  EXPECT_FALSE(AddParty(PartyKind::Hiav,
                        {{u"TIKNUM"_s, u"000001"_s}, {u"NUMINTIK"_s, u"01"_s}, {u"LNAME"_s, u"x"_s}}));
  // Two rows with their first names show that the refused add neither replaced 01 nor stored a
  // second 01.
  EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM HIAVIM ORDER BY NUMINTIK"_s),
            (QStringList{u"01|ראשון"_s, u"02|שני"_s}));
}

// The engine refuses a creditor or a debtor saved under the number another party of its file
// holds (the windows ask first; an import or a window that missed it reaches the engine): two
// parties numbered 01 would be one to every reader. The refusal names the number; nothing moves.
TEST_F(PartyRecordsTest, APartySavedUnderAnotherPartysNumberIsRefused) {
  file(u"000001"_s, u"02"_s);
  for (const PartyKind kind : {PartyKind::Zoci, PartyKind::Hiav}) {
    SCOPED_TRACE(kind == PartyKind::Zoci ? "creditor" : "debtor");
    const QString table = kind == PartyKind::Zoci ? u"ZOCIM"_s : u"HIAVIM"_s;
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'ראשון'), ('000001', '02', 'שני')"_s.arg(table));
    const HeldRow second = FindParty(kind, u"000001"_s, u"02"_s)->held();
    try {
      // The name changes together with the number, so the check after the catch would also reveal
      // a partly applied update.
      UpdateParty(kind, second, {{u"NUMINTIK"_s, u"01"_s}, {u"LNAME"_s, u"שני שונה"_s}});
      // ADD_FAILURE does not end the test, so the stored rows are still compared and the other
      // kind still runs.
      ADD_FAILURE() << "saved under another party's number";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"המספר 01 כבר שייך לרשומה אחרת בתיק 000001"_s)) << e.description().toStdString();
    }
    EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM %1 ORDER BY NUMINTIK"_s.arg(table)),
              (QStringList{u"01|ראשון"_s, u"02|שני"_s}));
  }
}

// A party is rewritten or deleted only while it is the row as read: a second write with the
// same reading, as a station that did not see the first, is refused and writes nothing.
TEST_F(PartyRecordsTest, APartyIsWrittenOnlyOverTheRowAsRead) {
  file(u"000001"_s, u"02"_s);
  file(u"000002"_s, u"02"_s);
  creditor(u"000001"_s, u"01"_s, u"ישן"_s);
  // Has the same number in another file, so a write keyed by the number alone would show up in the
  // comparisons below.
  creditor(u"000002"_s, u"01"_s, u"אחר"_s);
  // Taken before the first update, so it matches the row once and is stale afterwards.
  const HeldRow read = FindParty(PartyKind::Zoci, u"000001"_s, u"01"_s)->held();
  UpdateParty(PartyKind::Zoci, read, {{u"LNAME"_s, u"חדש"_s}});
  // True only for a GviaError numbered RecordDeleted. A write that goes through, or one that fails
  // with another GviaError, gives false.
  const auto refused = [](const std::function<void()>& write) {
    try {
      write();
    } catch (const GviaError& e) {
      return e.number() == err::RecordDeleted;
    }
    return false;
  };
  EXPECT_TRUE(refused([&] { UpdateParty(PartyKind::Zoci, read, {{u"LNAME"_s, u"x"_s}}); }));
  // With a reading passed in, a row that has changed since makes the delete throw, though a
  // creditor 01 still exists.
  EXPECT_TRUE(refused([&] { DeleteParty(PartyKind::Zoci, u"000001"_s, u"01"_s, read.asRead); }));
  EXPECT_EQ(column(u"SELECT TIKNUM, LNAME FROM ZOCIM ORDER BY TIKNUM"_s),
            (QStringList{u"000001|חדש"_s, u"000002|אחר"_s}));
  // A new reading carries the changed name, so the same delete now goes through.
  const HeldRow now = FindParty(PartyKind::Zoci, u"000001"_s, u"01"_s)->held();
  EXPECT_TRUE(DeleteParty(PartyKind::Zoci, u"000001"_s, u"01"_s, now.asRead));
  EXPECT_EQ(column(u"SELECT TIKNUM FROM ZOCIM"_s), QStringList{u"000002"_s});
}

TEST_F(PartyRecordsTest, TheFilesPartiesAreListedInTheSortColumnsOrder) {
  file(u"000001"_s, u"02"_s);
  file(u"000002"_s, u"02"_s);
  debtor(u"000001"_s, u"01"_s, u"כהן"_s);
  debtor(u"000001"_s, u"03"_s, u"אבו"_s);
  debtor(u"000001"_s, u"02"_s, u"לוי"_s);
  debtor(u"000002"_s, u"01"_s, u"בן"_s);
  auto numbers = [](const Recordset& rows) {
    QStringList out;
    for (int i = 0; i < rows.recordCount(); ++i)
      out << rows.rows().at(i).at(rows.fieldIndex(u"NUMINTIK"_s)).toString();
    return out;
  };
  // With no sort column given the order is by number, although 03 was inserted before 02.
  EXPECT_EQ(numbers(PartiesOfFile(PartyKind::Hiav, u"000001"_s)), (QStringList{u"01"_s, u"02"_s, u"03"_s}));
  // By name the order is אבו, כהן, לוי, which gives 03, 01, 02.
  EXPECT_EQ(numbers(PartiesOfFile(PartyKind::Hiav, u"000001"_s, u"LNAME"_s)),
            (QStringList{u"03"_s, u"01"_s, u"02"_s}));
  // Text that names no sort column raises GviaError instead of falling back to the order by
  // number.
  EXPECT_THROW(PartiesOfFile(PartyKind::Hiav, u"000001"_s, u"REM; DROP TABLE HIAVIM"_s), GviaError);
}

TEST_F(PartyRecordsTest, TheClientOfAFileNeedsTheFileItsClientNumberAndTheClient) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לקוח', 'ראשי')"_s);
  // The three files cover the separate outcomes: a client that exists, no client number at all,
  // and a number with no row in LAKOH.
  file(u"000001"_s, u"02"_s, u"000007"_s);
  file(u"000002"_s, u"02"_s, QVariant());
  file(u"000003"_s, u"02"_s, u"000008"_s);
  const std::optional<Recordset> client = ClientOfFile(u"000001"_s);
  // Stops the test here when there is no client, since the next line dereferences the optional.
  ASSERT_TRUE(client.has_value());
  EXPECT_EQ(client->text(u"LNAME"_s), u"לקוח"_s);
  EXPECT_FALSE(ClientOfFile(u"000002"_s).has_value());
  EXPECT_FALSE(ClientOfFile(u"000003"_s).has_value());
  // No such file was inserted; the answer is the same empty optional as for a missing client, not
  // an error.
  EXPECT_FALSE(ClientOfFile(u"000009"_s).has_value());
}

TEST(ZehoiItemsTest, TheCodeIsTheItemsFirstTwoCharactersWithoutBlanks) {
  EXPECT_EQ(ZehoiItems().size(), 18);
  // A one-digit code is followed by a blank within the two characters, and the blank is dropped.
  EXPECT_EQ(zehoiCode(ZehoiItems().first()), u"1"_s);
  EXPECT_EQ(zehoiCode(u"14 - חברה ממשלתית"_s), u"14"_s);
  // The index is the zero-based place in the list, not the code: 20 is the fourteenth item.
  EXPECT_EQ(zehoiIndex(u"20"_s), 13);
  // Codes have gaps, so 19 is not found although 20 is, and -1 says so.
  EXPECT_EQ(zehoiIndex(u"19"_s), -1);
  EXPECT_EQ(zehoiIndex(u"03"_s), 2);  // as the transfers store it
  // Leading zeros are ignored and the text is not cut to two characters: 011 is found as 11,
  // whereas 01 would be the first item, at 0.
  EXPECT_EQ(zehoiIndex(u"011"_s), 5);
}

}  // namespace
}  // namespace gvia
