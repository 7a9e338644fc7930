/*
 * Checks the rules of the file register: numbering, check digits, captions by file type, saving,
 * searching, moving and merging clients' files, and deleting files in bulk. The plain tests run
 * pure functions over tables of cases. The fixture's tests insert rows with small helpers, run an
 * operation on mainDb() and read the tables back with SQL, so stored rows are compared as well as
 * returned values. Rows stay in place between the cases of one test, so in some tables the order
 * of cases counts. Where a test stores data that breaks a data rule on purpose, it names the rule
 * through allowInData first.
 */
#include <QDate>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "conversion/RashotShedorImport.h"
#include "core/data/Database.h"
#include "core/readers/XlsSheet.h"
#include "files/FileDetails.h"
#include "files/FileMoves.h"
#include "files/FileNumbers.h"
#include "files/FileSearch.h"
#include "files/HozlpCheckDigit.h"
#include "files/TikRecord.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileRegisterTest : public test::OfficeTest {
 protected:
  // An empty client number is stored as NULL, which makes a file without a client; the type is 02
  // unless a test says otherwise.
  void file(const QString& tik, const QString& lakoh, const QString& sog = u"02"_s,
            const QVariant& kishor = {}, const QVariant& mafteh = {}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, KISHOR, MAFTEH) VALUES (?, ?, ?, ?, ?)"_s,
            {tik, sog, lakoh.isEmpty() ? QVariant() : QVariant(lakoh), kishor, mafteh});
  }
  // The mark goes to SIMON1, which in LAKOH picks clients for a merge, while the column of that
  // name in TIKIM holds a file's status. The city is fixed, so a test that needs to see an address
  // copied has to change it afterwards.
  void client(const QString& num, const QString& lname, const QString& fname, const QVariant& mark = {},
              const QVariant& id = {}) {
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, SIMON1, ID, CITY) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {num, lname, fname, mark, id, u"חיפה"_s});
  }
  // The table name is put into the text because an SQL parameter cannot stand for one. First name
  // and identity number are fixed, and expected strings further down contain them.
  void party(const QString& table, const QString& tik, const QString& num, const QString& lname) {
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME, FNAME, ID) VALUES (?, ?, ?, ?, ?)"_s.arg(table),
            {tik, num, lname, u"פרטי"_s, u"111"_s});
  }
  // Gives a single value, so tests that compare whole tables join the rows with group_concat over
  // an ordered subquery; the inner ORDER BY is what keeps the joined text stable.
  QVariant scalar(const QString& sql, const QVariantList& params = {}) {
    return Database::open(mainDb()).scalar(sql, params);
  }
};

// The digits of office, serial and year are multiplied by 1, 3, 7 in turn, and the last digits of
// the products are added; the last digit of that sum is the answer. For 01-00005-19 the products
// are 0, 3, 0, 0, 0, 0, 5, 3, 63, whose last digits add up to 14, giving 4. All nines give 9 + 7 +
// 3 three times, 57, so 7.
TEST(HozlpCheckDigit, WeightsOneThreeSevenLastDigitsSummed) {
  struct Case {
    const char* name;
    QString office, serial, year;
    int digit;
  } cases[] = {{"the worked example 01-00005-19", u"01"_s, u"00005"_s, u"19"_s, 4},
               {"products 0,3,0,0,3,14,3,3,28", u"01"_s, u"00123"_s, u"14"_s, 4},
               {"blanks count zero", u"01"_s, u"    5"_s, u"19"_s, 4},
               {"all nines", u"99"_s, u"99999"_s, u"99"_s, 7}};
  for (const Case& c : cases) EXPECT_EQ(GetHozlpCheckDigit(c.office, c.serial, c.year), c.digit) << c.name;
}

// The type code alone decides the captions, whether button 5 can be pressed and which boxes are
// shown. Type 00 gets the same layout as 02, while 09 takes the general caption for the first
// party.
TEST(TypeLayout, CaptionsCourtAndClaimFollowTheType) {
  struct Case {
    QString type, b1, b5, b7;
    bool b5Enabled, court, claim;
  } cases[] = {{u"01"_s, u"זוכים"_s, u"פרטי פס'ד"_s, u"צ'קים"_s, false, true, false},
               {u"02"_s, u"זוכים"_s, u"פרטי פס'ד"_s, u"קרנות"_s, true, false, false},
               {u"07"_s, u"תובע/ים"_s, u"פרטי פס'ד"_s, u"קרנות"_s, false, true, true},
               {u"08"_s, u"זוכים"_s, u"סוג הנכס"_s, u"שטר"_s, true, false, false},
               {u"77"_s, u"צד א'"_s, u"פרטי בנק"_s, u"קרנות"_s, true, true, false},
               {u"00"_s, u"זוכים"_s, u"פרטי פס'ד"_s, u"קרנות"_s, true, false, false},
               {u"09"_s, u"צד א'"_s, u"פרטי פס'ד"_s, u"קרנות"_s, true, false, false}};
  for (const Case& c : cases) {
    const TypeLayout l = LayoutOfType(c.type);
    EXPECT_EQ(l.button1, c.b1) << c.type.toStdString();
    EXPECT_EQ(l.button5, c.b5) << c.type.toStdString();
    EXPECT_EQ(l.button7, c.b7) << c.type.toStdString();
    EXPECT_EQ(l.button5Enabled, c.b5Enabled) << c.type.toStdString();
    EXPECT_EQ(l.courtShown, c.court) << c.type.toStdString();
    EXPECT_EQ(l.claimShown, c.claim) << c.type.toStdString();
  }
  EXPECT_EQ(LayoutOfType(u"07"_s).remCaption, u"נושא התביעה:"_s);
  // An empty courtCaption means the caption on the form is left as it is. The value_or text turns
  // a missing caption into a readable mismatch.
  EXPECT_EQ(LayoutOfType(u"77"_s).courtCaption.value_or(u"unchanged"_s), u"קוד בימ'ש :"_s);
  EXPECT_FALSE(LayoutOfType(u"07"_s).courtCaption.has_value());
}

TEST(TikRecordFields, StoredValuesToTheBoxesAndTheClaimBackByType) {
  // Ten digits are cut 2-5-2-1. A shorter number is cut from the left and the parts filled with
  // zeros: 0123 gives office 01, serial 23 widened to 00023, and zeros for year and check digit.
  const HozlpParts p = SplitTikHozlp(u"0112345671"_s);
  EXPECT_EQ(QStringList({p.office, p.serial, p.year, p.check}),
            QStringList({u"01"_s, u"12345"_s, u"67"_s, u"1"_s}));
  const HozlpParts shortNumber = SplitTikHozlp(u"0123"_s);
  EXPECT_EQ(QStringList({shortNumber.office, shortNumber.serial, shortNumber.year, shortNumber.check}),
            QStringList({u"01"_s, u"00023"_s, u"00"_s, u"0"_s}));

  // Blanks around the digit are ignored. 7 is still a position of the list; 8, a negative number,
  // a letter and nothing at all fall back to 0.
  for (const auto& [simon1, index] : {std::pair{u"3"_s, 3}, std::pair{u" 7 "_s, 7}, std::pair{u"8"_s, 0},
                                      std::pair{u"-1"_s, 0}, std::pair{u"x"_s, 0}, std::pair{QString(), 0}})
    EXPECT_EQ(StatusIndex(simon1), index) << simon1.toStdString();
  // Codes count from 1 and list positions from 0, and the second argument is the length of the
  // list. With three kinds 03 gives 2, while 04 and 00 give -1, nothing chosen.
  for (const auto& [sogTvea, index] : {std::pair{u"01"_s, 0}, std::pair{u"03"_s, 2}, std::pair{u"04"_s, -1},
                                       std::pair{u"00"_s, -1}, std::pair{QString(), -1}})
    EXPECT_EQ(ClaimKindIndex(sogTvea, 3), index) << sogTvea.toStdString();

  // The way back from the boxes: position 1 is stored as code 02. The text "unset" tells a field
  // that was never filled from one filled with an empty string, a difference the save depends on.
  TikRecord fixedSum;
  SetClaim(fixedSum, u"07"_s, 1, u"חוזה"_s);
  EXPECT_EQ(fixedSum.SOG_TVEA.value_or(u"unset"_s), u"02"_s);
  EXPECT_EQ(fixedSum.TVEA_HOZI.value_or(u"unset"_s), u"חוזה"_s);
  TikRecord noneChosen;
  SetClaim(noneChosen, u"07"_s, -1, QString());
  EXPECT_FALSE(noneChosen.SOG_TVEA.has_value());
  EXPECT_EQ(noneChosen.TVEA_HOZI.value_or(u"unset"_s), QString()) << "an emptied contract is stored empty";
  // For a type other than 07 both claim fields stay unset, even though a position and a contract
  // are passed in.
  TikRecord otherType;
  SetClaim(otherType, u"02"_s, 1, u"חוזה"_s);
  EXPECT_FALSE(otherType.SOG_TVEA.has_value());
  EXPECT_FALSE(otherType.TVEA_HOZI.has_value());
}

TEST_F(FileRegisterTest, NumbersProposedWithinAFile) {
  FillStarterCodes(mainDb());
  file(u"000001"_s, u"000001"_s, u"01"_s);
  file(u"000002"_s, u"000001"_s);
  file(u"000003"_s, u"000001"_s);
  // The last argument is the width of the number, so the first creditor of a file is 01.
  EXPECT_EQ(NextNumInTik(mainDb(), u"ZOCIM"_s, u"000001"_s, 2), u"01"_s);
  party(u"ZOCIM"_s, u"000001"_s, u"07"_s, u"א"_s);
  party(u"ZOCIM"_s, u"000002"_s, u"12"_s, u"ב"_s);
  // The proposal is the highest number within the file plus one: 07 gives 08, and the 12 under
  // file 000002 does not count.
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"zocim"_s, u"000001"_s, u"02"_s), u"08"_s);
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"peolot"_s, u"000001"_s, u"02"_s), u"00001"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00012', '080')"_s);
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"peolot"_s, u"000001"_s, u"02"_s), u"00013"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK) VALUES ('000001', '03')"_s);
  // For type 01 the principal step counts the cheques, so 03 in CHECKS gives 04; for type 03 those
  // cheques do not count and numbering starts at 01.
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"kranot"_s, u"000001"_s, u"01"_s), u"04"_s);
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"kranot"_s, u"000001"_s, u"03"_s), u"01"_s);
  // This step has no number to propose, and the answer is an empty string.
  EXPECT_EQ(GuidedStepNumber(mainDb(), u"tezcoret"_s, u"000001"_s, u"02"_s), QString());
  party(u"ZOCIM"_s, u"000003"_s, u"99"_s, u"ג"_s);
  // After 99 the next number no longer fits two digits. It throws, where cutting or wrapping the
  // number would hand out one already in use.
  EXPECT_THROW(NextNumInTik(mainDb(), u"ZOCIM"_s, u"000003"_s, 2), GviaError);
}

TEST_F(FileRegisterTest, AddAndUpdateWriteTheFormColumnsAndKeepAnUnsetClaim) {
  TikRecord r;
  r.TikNum = u"000010"_s;
  r.Sog_Tik = u"07"_s;
  r.LAKOHNUM = u"000001"_s;
  r.TARKAB = QDate(2024, 3, 5);
  r.TikHozlp = u"0100005194"_s;
  r.SIMON1 = u"2"_s;
  r.SOG_TVEA = u"01"_s;
  r.TVEA_HOZI = u"חוזה"_s;
  EXPECT_EQ(AddTik(mainDb(), r), TikSave::Saved);
  // The second add of the same record is refused by its return value, not by an exception.
  EXPECT_EQ(AddTik(mainDb(), r), TikSave::NumberTaken);

  r.REM = u"הערה"_s;
  r.TVEA_HOZI.reset();  // an emptied contract box leaves the stored text
  EXPECT_EQ(UpdateTik(mainDb(), r), TikSave::Saved);
  const std::optional<TikRecord> back = ReadTik(mainDb(), u"000010"_s);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->TARKAB.toDate(), QDate(2024, 3, 5));
  EXPECT_EQ(back->REM, u"הערה"_s);
  EXPECT_EQ(*back->TVEA_HOZI, u"חוזה"_s);
  EXPECT_EQ(back->SIMON1, u"2"_s);

  // An update never turns into an insert: the unknown number is reported and the count stays at
  // one file.
  r.TikNum = u"000099"_s;
  EXPECT_EQ(UpdateTik(mainDb(), r), TikSave::NotFound);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 1);
}

// Rows left under a number no file holds keep the number taken: a file added under it would take
// them over, a principal as its own debt, a staged opening request (keyed by the internal number)
// as its own and sent with the old file's parties.
TEST_F(FileRegisterTest, ANumberWhoseRowsRemainIsTakenAndNothingIsWritten) {
  allowInData(test::DataRule::KnownFile,
              "rows left under a number no file holds, which keep the number taken");
  struct Case {
    const char* name;
    QString tik, sql;
  } cases[] = {{"a principal", u"000011"_s,
                u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES "
                "('000011', '01', '01', 5000, '2024-01-01')"_s},
               {"a staged opening request", u"000012"_s,
                u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM) VALUES (1, '000012', '01')"_s}};
  // The opening request is keyed by PNIMI_TIK and not by TIKNUM, so a look at TIKNUM columns alone
  // would miss it. TIKIM has to be empty after both cases, which shows that the refusal comes
  // without a file row left behind.
  for (const Case& c : cases) {
    mainSql(c.sql);
    TikRecord r;
    r.TikNum = c.tik;
    r.Sog_Tik = u"02"_s;
    r.LAKOHNUM = u"000001"_s;
    EXPECT_EQ(AddTik(mainDb(), r), TikSave::NumberTaken) << c.name;
    EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 0) << c.name;
  }
}

// Every new file gets the status the file window shows: one written with none is active
// ("0"), so the reports that select active files find it; one whose status text names a
// status of the list takes its position; a status given is kept.
TEST_F(FileRegisterTest, ANewFileAlwaysGoesInWithAStatus) {
  // SIMON1 holds a position of the status list as text. The listed status text used here stands at
  // position 1, "02" is no text of the list and so gives 0, and a given SIMON1 of 3 wins over a
  // STATUS that would give 1.
  struct Case {
    const char* name;
    QVariantMap extra;
    QString simon1;
  } cases[] = {{"no status at all", {}, u"0"_s},
               {"an empty status", {{u"SIMON1"_s, u""_s}}, u"0"_s},
               {"a status text of the list", {{u"STATUS"_s, u"סגור"_s}}, u"1"_s},
               {"a status text outside the list", {{u"STATUS"_s, u"02"_s}}, u"0"_s},
               {"a status given", {{u"SIMON1"_s, u"3"_s}, {u"STATUS"_s, u"סגור"_s}}, u"3"_s}};
  int n = 0;
  const Database db = Database::open(mainDb());
  for (const Case& c : cases) {
    QVariantMap row = c.extra;
    // Fills the running number with zeros to six digits, so the first case gets 000001 and each
    // case has a file of its own.
    const QString tik = u"%1"_s.arg(++n, 6, 10, QLatin1Char('0'));
    row.insert(u"TikNum"_s, tik);
    row.insert(u"Sog_Tik"_s, u"02"_s);
    InsertNewTik(db, row);
    EXPECT_EQ(scalar(u"SELECT SIMON1 FROM TIKIM WHERE TikNum = ?"_s, {tik}).toString(), c.simon1) << c.name;
  }
  // AddTik has to fill in the status as well: this record leaves SIMON1 as it was built.
  TikRecord r;
  r.TikNum = u"000050"_s;
  r.Sog_Tik = u"02"_s;
  ASSERT_EQ(AddTik(mainDb(), r), TikSave::Saved);
  EXPECT_EQ(scalar(u"SELECT SIMON1 FROM TIKIM WHERE TikNum = '000050'"_s).toString(), u"0"_s)
      << "the transfer of an execution-office file adds its file with no status";
}

// A lawyer deleted while diary entries, files or debtors still name the number: a new lawyer
// is numbered above it and inherits none of them.
TEST_F(FileRegisterTest, ANewLawyerIsNumberedAboveEveryNumberStillNamed) {
  // The rows of earlier cases stay, so each case names a higher number than the last, in another
  // table: 3, 5, 8, 11 give 4, 6, 9, 12. Put in another order, the expected numbers would no
  // longer hold.
  struct Case {
    const char* name;
    QString sql;
    QString next;
  } cases[] = {
      {"only the table", u"INSERT INTO ADVOCATE (NUM) VALUES ('000003')"_s, u"000004"_s},
      {"a diary entry of a deleted lawyer", u"INSERT INTO DIARY (NUM, AdvNum) VALUES (1, '000005')"_s,
       u"000006"_s},
      {"a file's lawyer", u"INSERT INTO TIKIM (TikNum, Sog_Tik, AodNum) VALUES ('000001', '02', '000008')"_s,
       u"000009"_s},
      {"a debtor's lawyer",
       u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, AODHIAV) VALUES ('000001', '01', '000011')"_s, u"000012"_s}};
  for (const Case& c : cases) {
    mainSql(c.sql);
    EXPECT_EQ(NextAdvNum(mainDb()), c.next) << c.name;
  }
}

// FoundKranot answers true when a change of type must be refused. The stored type picks the table
// that is searched: cheques for 01, the deed for 08, the general table for 00 and 10, principals
// for 02. So file 000002, with a row in the general table alone, is refused as 00 or 10 but passes
// as 08 or 02.
TEST_F(FileRegisterTest, TheTypeGuardLooksInTheTableOfTheStoredType) {
  file(u"000001"_s, u"000001"_s, u"01"_s);
  file(u"000002"_s, u"000001"_s, u"10"_s);
  file(u"000003"_s, u"000001"_s, u"08"_s);
  file(u"000004"_s, u"000001"_s, u"02"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK) VALUES ('000002', '01')"_s);
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_HOV) VALUES ('000003', 1000)"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000004', '01', 1000)"_s);
  struct Case {
    const char* name;
    QString tik, stored, typed;
    bool refused;
  } cases[] = {{"same type with sums passes", u"000001"_s, u"01"_s, u"01"_s, false},
               {"bills file with cheques", u"000001"_s, u"01"_s, u"02"_s, true},
               {"type 08 looks at its deed", u"000003"_s, u"08"_s, u"02"_s, true},
               {"type 08 owes no general principal", u"000002"_s, u"08"_s, u"02"_s, false},
               {"type 00 looks in the general table", u"000002"_s, u"00"_s, u"02"_s, true},
               {"type 02 without principal sums", u"000002"_s, u"02"_s, u"08"_s, false},
               {"a judgment kind to another keeps its principal", u"000004"_s, u"02"_s, u"04"_s, false},
               {"a judgment kind to fixed sums", u"000004"_s, u"02"_s, u"07"_s, true},
               {"a general type to another has other kinds", u"000002"_s, u"10"_s, u"11"_s, true}};
  // The stored type is passed in and not read from the file, which lets one file be tried under
  // several types. Sums alone do not refuse a change: 02 to 04 keeps its principal, while 02 to 07
  // is refused on the same row.
  for (const Case& c : cases) EXPECT_EQ(FoundKranot(mainDb(), c.tik, c.stored, c.typed), c.refused) << c.name;
}

TEST_F(FileRegisterTest, ALinkNumberIsReportedForAnotherFileOfTheSameClientOnly) {
  // Both clients use the same link number, so the answer has to depend on the client. The
  // apostrophe would also break a query that pasted the value between quotes.
  file(u"000001"_s, u"000005"_s, u"02"_s, u"K'1"_s);
  file(u"000002"_s, u"000006"_s, u"02"_s, u"K'1"_s);
  EXPECT_EQ(KishorOwner(mainDb(), u"000005"_s, u"K'1"_s, QString()), u"000001"_s);
  // The last argument is the file being edited; it is left out of the search, or a file would be
  // reported as clashing with itself.
  EXPECT_EQ(KishorOwner(mainDb(), u"000005"_s, u"K'1"_s, u"000001"_s), QString());
  EXPECT_EQ(KishorOwner(mainDb(), u"000007"_s, u"K'1"_s, QString()), QString());
}

TEST_F(FileRegisterTest, NewFileDefaultsTakeTheOfficeAndItsLawyer) {
  mainSql(u"UPDATE KVOIEM SET BITHOZLP = '03'"_s);
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('12')"_s);
  // A licence number without a matching lawyer gives no default lawyer. Once the lawyer exists,
  // licence 12 is matched to 000012, the number filled to six digits.
  EXPECT_EQ(ReadNewFileDefaults(mainDb()).advNum, QString());
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000012', 'כהן', 'דן')"_s);
  const NewFileDefaults d = ReadNewFileDefaults(mainDb());
  EXPECT_EQ(d.bitHozlp, u"03"_s);
  EXPECT_EQ(d.advNum, u"000012"_s);
  EXPECT_EQ(d.advName, u"כהן דן"_s);
}

TEST_F(FileRegisterTest, TheSearchStandsOnTheFirstKeyAtOrAfterTheValue) {
  file(u"000005"_s, u"000001"_s, u"02"_s, {}, u"בננה"_s);
  file(u"000123"_s, u"000001"_s, u"02"_s, {}, u"אגס"_s);
  file(u"000200"_s, u"000001"_s);
  mainSql(u"UPDATE TIKIM SET TARKAB = '2024-01-10' WHERE TikNum = '000005'"_s);
  mainSql(u"UPDATE TIKIM SET TARKAB = '2023-06-01' WHERE TikNum = '000123'"_s);
  // The keys used are 0 for the file number, 2 for the date and 4 for the keyword. 000124 is not
  // stored, so the search stands on 000200. The date is read day first: 1 July 2023 lies after
  // file 000123's 1 June, so 000005 is found, whereas read month first it would be 7 January and
  // find 000123. A date that does not exist finds nothing.
  struct Case {
    const char* name;
    int key;
    QString value;
    std::optional<QString> found;
  } cases[] = {{"the number itself", 0, u"000123"_s, u"000123"_s},
               {"the next higher number", 0, u"000124"_s, u"000200"_s},
               {"beyond the last", 0, u"000201"_s, std::nullopt},
               {"a keyword after the empty keys", 4, u"בא"_s, u"000005"_s},
               {"a date", 2, u"01/07/2023"_s, u"000005"_s},
               {"no date", 2, u"33/33/2023"_s, std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<Recordset> row = FindAtOrAfterKey(mainDb(), c.key, c.value);
    // Asserted before the value is used, since reading an empty optional is undefined; cases that
    // expect nothing end at the next line.
    ASSERT_EQ(row.has_value(), c.found.has_value()) << c.name;
    if (!row) continue;
    EXPECT_EQ(row->text(u"TikNum"_s), *c.found) << c.name;
  }
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0100005194' WHERE TikNum = '000005'"_s);
  // In the order of the execution-office number, files without one come first, so the last row is
  // the single file that has it. The display form cuts the ten digits 2-5-2-1 with dashes.
  Recordset byHozlp = FilesInKeyOrder(mainDb(), 1);
  byHozlp.moveLast();
  EXPECT_EQ(byHozlp.text(u"TikHozlpShow"_s), u"01-00005-19-4"_s);
}

TEST_F(FileRegisterTest, DetailsNameTheMainPartiesAndLeaveAStrangeStatusUnset) {
  file(u"000001"_s, u"000009"_s, u"02"_s);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  client(u"000009"_s, u"לוי"_s, u"רון"_s);
  // Debtor 02 goes in before 01, so the main debtor has to be chosen by number and not by the
  // order of entry.
  party(u"HIAVIM"_s, u"000001"_s, u"02"_s, u"שני"_s);
  party(u"HIAVIM"_s, u"000001"_s, u"01"_s, u"ראשון"_s);
  mainSql(u"UPDATE TIKIM SET SIMON1 = '9'"_s);
  Recordset row = FilesInKeyOrder(mainDb(), 0);
  FileDetails d = ReadFileDetails(mainDb(), row, NameOrder::LastFirst);
  EXPECT_EQ(d.sogTik, u"02 - פסק דין"_s);
  EXPECT_EQ(d.lakohName, u"לוי רון"_s);
  EXPECT_EQ(d.hiav, u"ראשון פרטי"_s);
  // The file has no creditor rows, which gives an empty name and not an error.
  EXPECT_EQ(d.zoci, QString());
  // Status 9 is outside the list and comes back as no status, unlike StatusIndex, which turns such
  // a value into 0.
  EXPECT_FALSE(d.status.has_value());
  mainSql(u"UPDATE TIKIM SET SIMON1 = '3'"_s);
  // The details are built from the row handed in, so the row is fetched again after the update.
  row = FilesInKeyOrder(mainDb(), 0);
  d = ReadFileDetails(mainDb(), row, NameOrder::FirstLast);
  EXPECT_EQ(d.status.value_or(-1), 3);
  EXPECT_EQ(d.lakohName, u"רון לוי"_s);
}

// Moving ticked files with the creditor option: a main creditor that was the file's old client
// (by identity number, or by names where it has none) becomes the new client whole, never the
// old names over another person's row; a creditor who is someone else (the client's customer)
// stays and its file is named. Unticked and missing files are passed over; the documents go
// with the moved files to the new client, whose card lists them by the file's client.
TEST_F(FileRegisterTest, MovingMakesTheOldClientsCreditorTheNewClientWholeAndLeavesAnotherPerson) {
  client(u"000001"_s, u"כהן"_s, u"משה"_s, {}, u"011111118"_s);
  client(u"000002"_s, u"לוי"_s, u"דנה"_s, {}, u"022222226"_s);
  client(u"000003"_s, u"שלישי"_s, u"לקוח"_s, {}, u"066666664"_s);
  // The target client gets a city and a telephone the creditors do not have, so a creditor that
  // took over just the name would show up in the comparison.
  mainSql(u"UPDATE LAKOH SET CITY = 'תל אביב', TEL1 = '03-5555555' WHERE NUM = '000002'"_s);
  const auto creditor = [&](const QString& tik, const QString& num, const QString& lname, const QString& fname,
                            const QVariant& id) {
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, CITY) VALUES (?, ?, ?, ?, ?, 'חיפה')"_s,
            {tik, num, lname, fname, id});
  };
  for (const QString& tik : {u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s, u"000005"_s})
    file(tik, u"000001"_s);
  file(u"000006"_s, u"000003"_s);
  creditor(u"000001"_s, u"01"_s, u"ישראלי"_s, u"יוסף"_s, u"033333334"_s);  // the client's customer
  creditor(u"000002"_s, u"01"_s, u"כהן"_s, u"משה"_s, u"011111118"_s);      // the old client
  creditor(u"000003"_s, u"01"_s, u"כהן"_s, u"משה"_s, {});                  // the old client, without ID
  creditor(u"000004"_s, u"01"_s, u"כהן"_s, u"משה"_s, u"011111118"_s);      // not ticked
  // 000005's creditor 01 was deleted: its lowest-numbered creditor, 02, is the one looked at.
  creditor(u"000005"_s, u"03"_s, u"אחר"_s, u"ג"_s, u"044444442"_s);
  creditor(u"000005"_s, u"02"_s, u"כהן"_s, u"משה"_s, u"011111118"_s);
  // 000006's creditor has the old client's names but another identity number: another person.
  creditor(u"000006"_s, u"01"_s, u"שלישי"_s, u"לקוח"_s, u"055555556"_s);
  // CARD holds the client number as an integer, 1 for client 000001, while TIK keeps the file
  // number as text with its zeros.
  for (const auto& [card, tik] : {std::pair{1, u"000001"_s}, std::pair{1, u"000004"_s}, std::pair{3, u"000006"_s}})
    mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES (?, ?, ?, '0001', '3', '0001.pdf')"_s,
            {card, card, tik});
  const MoveRun run = MoveFilesToLakoh(mainDb(),
                                       {{u"000001"_s, true},
                                        {u"000002"_s, true},
                                        {u"000003"_s, true},
                                        {u"000004"_s, false},
                                        {u"000404"_s, true},
                                        {u"000005"_s, true},
                                        {u"000006"_s, true}},
                                       u"000002"_s, true);
  // Seven entries less the unticked 000004 and the missing 000404 leave five.
  EXPECT_EQ(run.moved, 5);
  // A creditor that stays does not hold its file back: 000001 and 000006 are named here and still
  // go to the new client.
  EXPECT_EQ(run.creditorsKept, (QStringList{u"000001"_s, u"000006"_s}));
  EXPECT_EQ(scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000002,000002,000002,000001,000002,000002"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(TIKNUM || ':' || NUMINTIK || ' ' || LNAME || ' ' || FNAME || ' ' ||"
                   " ifnull(ID, '-') || ' ' || CITY || ' ' || ifnull(TEL1, '-'), ', ') FROM (SELECT * FROM ZOCIM"
                   " ORDER BY TIKNUM, NUMINTIK)"_s)
                .toString(),
            u"000001:01 ישראלי יוסף 033333334 חיפה -, "
            "000002:01 לוי דנה 022222226 תל אביב 03-5555555, "
            "000003:01 לוי דנה 022222226 תל אביב 03-5555555, "
            "000004:01 כהן משה 011111118 חיפה -, "
            "000005:02 לוי דנה 022222226 תל אביב 03-5555555, "
            "000005:03 אחר ג 044444442 חיפה -, "
            "000006:01 שלישי לקוח 055555556 חיפה -"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(TIK || ':' || CARD) FROM (SELECT * FROM DOCS ORDER BY TIK)"_s).toString(),
            u"000001:2,000004:1,000006:2"_s);
}

// A client kept by an older edition with blanks about its identity number gives the creditor it
// becomes the number in its stored form, as every window and import stores one.
TEST_F(FileRegisterTest, AnOlderClientsIdentityKeptWithBlanksIsStoredTrimmedOnTheCreditorItBecomes) {
  allowInData(test::DataRule::IdentityForm, "an older client's number kept with blanks about it");
  client(u"000001"_s, u"כהן"_s, u"משה"_s, {}, u"011111118"_s);
  // The number carries a no-break space in front and a tab behind. SQLite's trim() with one
  // argument removes ordinary spaces only, so trimming in the query that way would not be enough.
  client(u"000002"_s, u"לוי"_s, u"דנה"_s, {}, u"\u00A0022222226\t"_s);
  file(u"000001"_s, u"000001"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID) VALUES ('000001', '01', 'כהן', 'משה', '011111118')"_s);
  const MoveRun run = MoveFilesToLakoh(mainDb(), {{u"000001"_s, true}}, u"000002"_s, true);
  EXPECT_EQ(run.moved, 1);
  EXPECT_EQ(scalar(u"SELECT LNAME || '|' || ID FROM ZOCIM"_s).toString(), u"לוי|022222226"_s);
}

// Moving chosen files and merging clients with the creditor option keep one rule: a main creditor
// who was the client the file belonged to becomes, whole, the client the file now belongs to (never
// the client a merge deletes); a creditor who is another person stays and its file is named. An ID
// of zeros or blanks, as the windows store an ID left empty, names no one: the names decide.
TEST_F(FileRegisterTest, TheOldClientsCreditorBecomesTheNewClientAndAnotherPersonStaysOnBothRoads) {
  // Both roads run on the same data and must give the same rows. The tables are emptied at the
  // start of each round because the same numbers are inserted again.
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merge" : "move");
    for (const QString& table : {u"ZOCIM"_s, u"TIKIM"_s, u"LAKOH"_s}) mainSql(u"DELETE FROM "_s + table);
    client(u"000001"_s, u"בנק הדרום"_s, u"בעמ"_s, {}, u"520000118"_s);
    // The X matters to the merge, which takes marked clients; the move is told its files one by
    // one. The zeros stand for no identity number, so this client can be recognised by its names
    // alone.
    client(u"000002"_s, u"חברת הצפון"_s, u"בעמ"_s, u"X"_s, u"000000000"_s);
    mainSql(u"UPDATE LAKOH SET STREET = 'הרצל', STNUM = '1', CITY = 'תל אביב' WHERE NUM = '000001'"_s);
    mainSql(u"UPDATE LAKOH SET STREET = 'העצמאות', STNUM = '7', CITY = 'עכו' WHERE NUM = '000002'"_s);
    // Each creditor gets the old client's address, even those who are other people. File 000005's
    // creditor stays all the same, so an equal address does not make two people one.
    const auto creditor = [&](const QString& tik, const QString& lname, const QString& fname, const QString& id) {
      file(tik, u"000002"_s);
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, STREET, CITY)"
              " VALUES (?, '01', ?, ?, ?, 'העצמאות', 'עכו')"_s,
              {tik, lname, fname, id});
    };
    creditor(u"000003"_s, u"חברת הצפון"_s, u"בעמ"_s, u"000000000"_s);  // the old client
    creditor(u"000004"_s, u"ישראלי"_s, u"יוסף"_s, u"033333334"_s);     // its customer
    creditor(u"000005"_s, u"לוי"_s, u"דנה"_s, u"000000000"_s);         // a customer typed without ID
    creditor(u"000006"_s, u"חברת הצפון"_s, u"בעמ"_s, u"   "_s);         // the old client, ID blank
    QStringList kept;
    if (merge) {
      // After the target come two options: whether a creditor who was the old client becomes the
      // new one, and whether the marked clients are deleted afterwards.
      kept = MergeLakohs(mainDb(), u"000001"_s, true, true).creditorsKept;
    } else {
      QList<MoveEntry> entries;
      for (const QString& tik : {u"000003"_s, u"000004"_s, u"000005"_s, u"000006"_s}) entries << MoveEntry{tik, true};
      kept = MoveFilesToLakoh(mainDb(), entries, u"000001"_s, true).creditorsKept;
    }
    EXPECT_EQ(kept, (QStringList{u"000004"_s, u"000005"_s}));
    EXPECT_EQ(scalar(u"SELECT group_concat(x, ', ') FROM (SELECT TIKNUM || ' ' || LNAME || ' ' || FNAME || ' ' ||"
                     " ID || ' ' || STREET || ' ' || CITY AS x FROM ZOCIM ORDER BY TIKNUM)"_s)
                  .toString(),
              u"000003 בנק הדרום בעמ 520000118 הרצל תל אביב, "
              "000004 ישראלי יוסף 033333334 העצמאות עכו, "
              "000005 לוי דנה 000000000 העצמאות עכו, "
              "000006 בנק הדרום בעמ 520000118 הרצל תל אביב"_s);
  }
}

// A merge takes each moved file's documents to the target client as well.
TEST_F(FileRegisterTest, MergingTakesTheMovedFilesDocumentsToTheTarget) {
  client(u"000001"_s, u"יעד"_s, u"לקוח"_s);
  client(u"000002"_s, u"מסומן"_s, u"א"_s, u"X"_s);
  file(u"000010"_s, u"000002"_s);
  file(u"000011"_s, u"000001"_s);
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES "
          "(1, 2, '000010', '0001', '3', '0001.pdf'), (2, 1, '000011', '0001', '3', '0001.pdf')"_s);
  // The count takes in files that changed hands, so the target's own file 000011 is not in it.
  EXPECT_EQ(MergeLakohs(mainDb(), u"000001"_s, false, true).filesMoved, 1);
  EXPECT_EQ(scalar(u"SELECT group_concat(TIK || ':' || CARD) FROM (SELECT * FROM DOCS ORDER BY TIK)"_s).toString(),
            u"000010:1,000011:1"_s);
}

TEST_F(FileRegisterTest, MergingWithoutTheCreditorOptionLeavesTheCreditorsAndTheClients) {
  client(u"000001"_s, u"יעד"_s, u"לקוח"_s);
  client(u"000002"_s, u"מסומן"_s, u"א"_s, u"X"_s, u"222"_s);
  file(u"000010"_s, u"000002"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"01"_s, u"זוכה"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"02"_s, u"שני"_s);
  // Reads the creditors into one text, with a dash where the city is NULL, so it can be compared
  // before and after the merge.
  const auto creditors = [&] {
    return scalar(
               u"SELECT group_concat(x, ',') FROM (SELECT NUMINTIK || LNAME || FNAME || ID || "
               "coalesce(CITY, '-') AS x FROM ZOCIM ORDER BY NUMINTIK)"_s)
        .toString();
  };
  const QString before = creditors();

  const MergeResult result = MergeLakohs(mainDb(), u"000001"_s, false, false);
  EXPECT_EQ(result.filesMoved, 1);
  EXPECT_EQ(result.clientsDeleted, 0);
  EXPECT_EQ(scalar(u"SELECT LAKOHNUM FROM TIKIM WHERE TikNum = '000010'"_s).toString(), u"000001"_s);
  EXPECT_EQ(creditors(), before);
  // Pins the text itself, since two equal but empty readings would also pass the comparison above.
  EXPECT_EQ(before, u"01זוכהפרטי111-,02שניפרטי111-"_s);
  // The merged client stays and keeps its X, so a merge without deletion does not clear the marks.
  EXPECT_EQ(scalar(u"SELECT group_concat(NUM || coalesce(SIMON1, '-')) FROM (SELECT * FROM LAKOH ORDER BY NUM)"_s)
                .toString(),
            u"000001-,000002X"_s);
}

// A list the broadcasting body's client imported knows the rows it took by that client: merged
// into another, the client's rows are known to the target too, so the same list imported for
// either opens no file a second time (the target opened each row's file again).
TEST_F(FileRegisterTest, AListImportedForAMergedClientOpensNoFileAgainForTheClientItJoins) {
  XlsSheet list;
  // The importer reads cells by position, so the list gets its full width of columns although the
  // row fills just a few of them.
  for (int c = 0; c < kRashotShedorColumns; ++c) list.titles << u"col%1"_s.arg(c);
  QVariantList row(kRashotShedorColumns);
  row[1] = u"K1"_s;
  row[3] = u"כהן"_s;
  row[6] = u"12345678"_s;
  row[20] = 1500.5;
  row[21] = QDate(2024, 12, 31);
  list.rows << row;
  // Each round uses its own pair of clients, 1 and 2 and then 3 and 4. The second round's first
  // import still creates a file from the same list, so what is remembered belongs to a client and
  // not to the list alone.
  for (const bool deleteMarked : {true, false}) {
    SCOPED_TRACE(deleteMarked ? "the merged client deleted" : "the merged client kept");
    const QString target = deleteMarked ? u"000001"_s : u"000003"_s, merged = deleteMarked ? u"000002"_s : u"000004"_s;
    client(target, u"יעד"_s, u"לקוח"_s);
    client(merged, u"רשות"_s, u"השידור"_s);
    ASSERT_EQ(ImportRashotShedor(mainDb(), list, merged, u"000000"_s, 0).created, 1);
    // A merge takes the clients that are marked, so the marks are cleared first and then one is
    // set; toggling a client already marked would take its mark away.
    SetAllLakohMarks(mainDb(), false);
    ToggleLakohMark(mainDb(), merged);
    MergeLakohs(mainDb(), target, false, deleteMarked);
    EXPECT_EQ(ImportRashotShedor(mainDb(), list, target, u"000000"_s, 0).created, 0);
    if (!deleteMarked) {
      // A client that is kept must go on knowing its rows as well: handing them to the target may
      // not take them away from it.
      EXPECT_EQ(ImportRashotShedor(mainDb(), list, merged, u"000000"_s, 0).created, 0);
    }
  }
  // Two files from two rounds: the first import of each round made one, and those after the merge
  // made none.
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 2);
}

TEST_F(FileRegisterTest, MergingMovesMarkedClientsFilesCopiesTheCreditorAndDeletesAllButTheTarget) {
  // The target carries a mark itself and must survive the deletion. Client 000003 has a small x,
  // which the merge does not take as a mark, and 000004 is marked but owns no files.
  client(u"000001"_s, u"יעד"_s, u"לקוח"_s, u"X"_s);
  client(u"000002"_s, u"מסומן"_s, u"א"_s, u"X"_s, u"222"_s);
  client(u"000003"_s, u"קטנה"_s, u"ב"_s, u"x"_s);
  client(u"000004"_s, u"בלי"_s, u"תיקים"_s, u"X"_s);
  file(u"000010"_s, u"000002"_s);
  file(u"000011"_s, u"000002"_s);
  file(u"000012"_s, u"000003"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"01"_s, u"זוכה"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"02"_s, u"שני"_s);

  const MergeResult result = MergeLakohs(mainDb(), u"000001"_s, true, true);
  // Files 000010 and 000011 move. Clients 000002 and 000004 are deleted, the second although it
  // had nothing to move.
  EXPECT_EQ(result.filesMoved, 2);
  EXPECT_EQ(result.clientsDeleted, 2);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM WHERE LAKOHNUM = '000001'"_s).toInt(), 2);
  EXPECT_EQ(scalar(u"SELECT LAKOHNUM FROM TIKIM WHERE TikNum = '000012'"_s).toString(), u"000003"_s);
  // Creditor 01 of 000010 is another person than the client who owned the file: it stays.
  EXPECT_EQ(scalar(u"SELECT LNAME || '|' || ID || '|' || ifnull(CITY, '-') FROM ZOCIM WHERE NUMINTIK = '01'"_s)
                .toString(),
            u"זוכה|111|-"_s);
  // File 000011 moved too but has no creditor, so there is nobody to name for it.
  EXPECT_EQ(result.creditorsKept, QStringList{u"000010"_s});
  EXPECT_EQ(scalar(u"SELECT LNAME FROM ZOCIM WHERE NUMINTIK = '02'"_s).toString(), u"שני"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(NUM) FROM (SELECT NUM FROM LAKOH ORDER BY NUM)"_s).toString(),
            u"000001,000003"_s);
}

// The windows check the client the files go to, then move them in a transaction of its own:
// a client another workstation deleted in between (or turned into a phone-book contact) takes
// no file, and nothing moves.
TEST_F(FileRegisterTest, FilesGoOnlyToAClientThatIsStillOneWhenTheyMove) {
  client(u"000001"_s, u"יעד"_s, u"לקוח"_s);
  client(u"000002"_s, u"מסומן"_s, u"א"_s, u"X"_s);
  file(u"000010"_s, u"000002"_s);
  const auto owners = [&] {
    return scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString();
  };
  // The two ways a target stops being a client: its row is gone, or Simon2 makes it a contact
  // while the row stays. A check that merely looks for the number would miss the second.
  const std::function<void()> meanwhile[] = {
      [&] { mainSql(u"DELETE FROM LAKOH WHERE NUM = '000001'"_s); },
      [&] { mainSql(u"UPDATE LAKOH SET Simon2 = '1' WHERE NUM = '000001'"_s); }};
  for (const auto& change : meanwhile) {
    for (const bool merge : {false, true}) {
      test::SecondWorkstation second;
      // The change runs just before the statement that opens the transaction, after checks made
      // ahead of it. The call has to look at the client again inside the transaction to notice.
      second.beforeStatement(mainDb(), u"^\\s*BEGIN"_s, change);
      // The two calls return different types, so both are cast to void to let them stand in one
      // conditional expression.
      EXPECT_THROW(merge ? (void)MergeLakohs(mainDb(), u"000001"_s, false, true)
                         : (void)MoveFilesToLakoh(mainDb(), {{u"000010"_s, true}}, u"000001"_s, false),
                   GviaError);
      // Shows that the other workstation's change did take place; otherwise the exception could
      // have had another cause.
      EXPECT_TRUE(second.outcome().ran);
      EXPECT_EQ(owners(), u"000002"_s);
      // The marked client is still there, so a merge that fails deletes nobody.
      EXPECT_EQ(scalar(u"SELECT count(*) FROM LAKOH WHERE NUM = '000002'"_s).toInt(), 1);
      // Puts the target back for the next round, whether the change deleted it or turned it into a
      // contact.
      mainSql(u"DELETE FROM LAKOH WHERE NUM = '000001'"_s);
      client(u"000001"_s, u"יעד"_s, u"לקוח"_s);
    }
  }
}

TEST_F(FileRegisterTest, MarksToggleAndClear) {
  client(u"000001"_s, u"א"_s, u"א"_s);
  // The toggle takes a small x as a mark and clears it, although the merge passes over a client
  // marked that way.
  client(u"000002"_s, u"ב"_s, u"ב"_s, u"x"_s);
  ToggleLakohMark(mainDb(), u"000001"_s);
  ToggleLakohMark(mainDb(), u"000002"_s);
  EXPECT_EQ(scalar(u"SELECT SIMON1 FROM LAKOH WHERE NUM = '000001'"_s).toString(), u"X"_s);
  // A cleared mark is NULL and not an empty string, and clearing all marks below counts on the
  // same.
  EXPECT_TRUE(scalar(u"SELECT SIMON1 FROM LAKOH WHERE NUM = '000002'"_s).isNull());
  SetAllLakohMarks(mainDb(), true);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM LAKOH WHERE SIMON1 = 'X'"_s).toInt(), 2);
  SetAllLakohMarks(mainDb(), false);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM LAKOH WHERE SIMON1 IS NULL"_s).toInt(), 2);
}

TEST_F(FileRegisterTest, DeletingOtherClientsFilesKeepsTheClientsAndTheFilesWithoutClient) {
  file(u"000001"_s, u"000005"_s);
  file(u"000002"_s, u"000006"_s);
  file(u"000003"_s, QString());
  // Rows of another client without a file number are passed over, the run goes on.
  allowInData(test::DataRule::NumberForm,
              "register rows of an older office without a file number, which the run passes over");
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES (NULL, '02', '000006'), ('', '02', '000006')"_s);
  // A blank client number is no client either.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000004', '02', '  ')"_s);
  party(u"HIAVIM"_s, u"000002"_s, u"01"_s, u"חייב"_s);
  party(u"HIAVIM"_s, u"000001"_s, u"01"_s, u"נשאר"_s);
  // A file counts as having no client when the number is NULL and also when it holds nothing but
  // blanks.
  EXPECT_EQ(TikimWithoutLakoh(mainDb()), (QStringList{u"000003"_s, u"000004"_s}));
  std::vector<int> steps;
  EXPECT_EQ(DeleteFilesNotOfLakoh(u"000005"_s, TikimNotOfLakoh(mainDb(), u"000005"_s),
                                  [&](int i) { steps.push_back(i); })
                .deleted,
            1);
  // The callback gets the running number of the file, counted from 1. One call shows that the two
  // rows without a file number were not in the run.
  EXPECT_EQ(steps, std::vector<int>{1});
  // The tilde stands for a NULL number. SQLite sorts NULL before the empty string, so the text
  // opens with a tilde and then an empty entry: both rows without a number are still there.
  EXPECT_EQ(
      scalar(u"SELECT group_concat(coalesce(TikNum, '~')) FROM (SELECT TikNum FROM TIKIM ORDER BY TikNum)"_s)
          .toString(),
      u"~,,000001,000003,000004"_s);
  // Two debtors went in and one is left: the deleted file took its own along, and the kept
  // client's debtor stayed.
  EXPECT_EQ(scalar(u"SELECT count(*) FROM HIAVIM"_s).toInt(), 1);
}

TEST_F(FileRegisterTest, DeletingOtherClientsFilesGoesOnPastAFileItCannotDeleteAndNamesIt) {
  // The middle file of the run carries a number that is no file number (a blank left after it
  // by an old conversion): the deletion refuses it; the files before and after it still go.
  allowInData(test::DataRule::NumberForm, "a file number with a blank after it, left by an old conversion");
  file(u"000001"_s, u"000006"_s);
  file(u"000002 "_s, u"000006"_s);
  file(u"000003"_s, u"000007"_s);
  file(u"000009"_s, u"000005"_s);
  for (const QString& tik : {u"000001"_s, u"000002 "_s, u"000003"_s}) party(u"HIAVIM"_s, tik, u"01"_s, u"חייב"_s);
  std::vector<int> steps;
  const DeleteFilesRun run = DeleteFilesNotOfLakoh(u"000005"_s, TikimNotOfLakoh(mainDb(), u"000005"_s),
                                                   [&](int i) { steps.push_back(i); });
  EXPECT_EQ(run.deleted, 2);
  ASSERT_EQ(run.failed.size(), 1);
  EXPECT_TRUE(run.failed.first().startsWith(u"000002 : "_s)) << run.failed.first().toStdString();
  // The step is reported for the refused file as well, so a progress display reaches three
  // although two files were deleted.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scalar(u"SELECT group_concat(TikNum) FROM (SELECT TikNum FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000002 ,000009"_s);
  // The refused file keeps its debtor, so a failed deletion does not leave the file half emptied.
  EXPECT_EQ(scalar(u"SELECT group_concat(TIKNUM) FROM HIAVIM"_s).toString(), u"000002 "_s);
}

// The office is asked about the files counted; another workstation works meanwhile. A file
// opened since for another client, and one given to the kept client since, stay: only the files
// counted go, and only while they are still another client's.
TEST_F(FileRegisterTest, DeletingOtherClientsFilesTakesOnlyTheFilesCounted) {
  file(u"000001"_s, u"000006"_s);
  file(u"000002"_s, u"000006"_s);
  file(u"000009"_s, u"000005"_s);
  // The list is taken before the other workstation's changes and handed on as it stands, the way a
  // count shown to the office would be.
  const QStringList counted = TikimNotOfLakoh(mainDb(), u"000005"_s);
  ASSERT_EQ(counted, (QStringList{u"000001"_s, u"000002"_s}));
  file(u"000010"_s, u"000007"_s);
  mainSql(u"UPDATE TIKIM SET LAKOHNUM = '000005' WHERE TikNum = '000002'"_s);
  const DeleteFilesRun run = DeleteFilesNotOfLakoh(u"000005"_s, counted);
  // Of the two files counted just 000001 goes: 000002 now belongs to the kept client, and 000010
  // was never on the list.
  EXPECT_EQ(run.deleted, 1);
  EXPECT_EQ(scalar(u"SELECT group_concat(TikNum) FROM (SELECT TikNum FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000002,000009,000010"_s);
}

TEST_F(FileRegisterTest, TheFilesOfAClientJoinTheirTypeName) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  client(u"000005"_s, u"לוי"_s, u"רון"_s);
  // File 000002 goes in before 000001, so the list has to be ordered by number and not by entry.
  file(u"000002"_s, u"000005"_s);
  file(u"000001"_s, u"000005"_s);
  file(u"000003"_s, u"000006"_s);
  // A file brought from the execution office without a type the office knows ("00", or none)
  // is the client's all the same: it stands in the list, with no type name.
  file(u"000004"_s, u"000005"_s, u"00"_s);
  file(u"000007"_s, u"000005"_s, QString());
  // The helper passes the type as a string, so the NULL is set by a separate update. An inner join
  // to the type names would drop this row and the 00 one.
  mainSql(u"UPDATE TIKIM SET Sog_Tik = NULL WHERE TikNum = '000007'"_s);
  Recordset files = FilesOfLakoh(mainDb(), u"000005"_s);
  QStringList listed;
  // Columns are looked up by name, so the check does not depend on their order. A missing type
  // name reads as an empty text, which leaves the bar at the end of 000004 and 000007.
  for (const QVariantList& row : files.rows())
    listed << row.at(files.fieldIndex(u"TikNum"_s)).toString() + u'|' +
                  row.at(files.fieldIndex(u"NAME"_s)).toString();
  EXPECT_EQ(listed, (QStringList{u"000001|פסק דין"_s, u"000002|פסק דין"_s, u"000004|"_s, u"000007|"_s}));
}

}  // namespace
}  // namespace gvia
