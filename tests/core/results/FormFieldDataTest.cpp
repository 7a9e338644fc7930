/*
 * Loads one file and one debtor into the shared block context().madbika and compares the block
 * with expected values. SetUp writes the rows to the main database, a test calls
 * BuildFormFieldData with a file number and a debtor number, and expectBlock reads the result back
 * through the member pointers in kFields. Rows must be in place, or changed, before the load that
 * is to see them. An expected map lists just the values that are filled, so a value that appears
 * where none belongs fails too. FormatTikHozlp works on its argument alone and has a test without
 * a database.
 */
#include <map>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/results/FormFieldData.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A missing column value. It is kept apart from an empty string in the rows below, because a
// street number that is empty still adds a blank to an address and a missing one does not.
const QVariant Null;

// The 22 values of the header block by name, in the order the forms show them.
const std::pair<const char*, QString Madbika::*> kFields[] = {
    {"MadbikaTikNum", &Madbika::MadbikaTikNum},
    {"MadbikaHiavNum", &Madbika::MadbikaHiavNum},
    {"MadbikaLakohNum", &Madbika::MadbikaLakohNum},
    {"MadbikaSogTik", &Madbika::MadbikaSogTik},
    {"MadbikaTikHozlp", &Madbika::MadbikaTikHozlp},
    {"MadbikaLishka", &Madbika::MadbikaLishka},
    {"MadbikaMainZoci", &Madbika::MadbikaMainZoci},
    {"MadbikaZociId", &Madbika::MadbikaZociId},
    {"MadbikaZociAddress", &Madbika::MadbikaZociAddress},
    {"MadbikaHiavName", &Madbika::MadbikaHiavName},
    {"MadbikaHiavId", &Madbika::MadbikaHiavId},
    {"MadbikaHiavAddress", &Madbika::MadbikaHiavAddress},
    {"MadbikaHiavCity", &Madbika::MadbikaHiavCity},
    {"MadbikaHiavMikud", &Madbika::MadbikaHiavMikud},
    {"MadbikaHiavFullAddress", &Madbika::MadbikaHiavFullAddress},
    {"MadbikaHiavTel", &Madbika::MadbikaHiavTel},
    {"MadbikaHiavPel", &Madbika::MadbikaHiavPel},
    {"MadbikaTarMsira", &Madbika::MadbikaTarMsira},
    {"MadbikaAdvNum", &Madbika::MadbikaAdvNum},
    {"MadbikaAdvName", &Madbika::MadbikaAdvName},
    {"MadbikaAdvAddress", &Madbika::MadbikaAdvAddress},
    {"MadbikaAdvTel", &Madbika::MadbikaAdvTel},
};

// A small office: file 000123 with all its parts, 000124 without a lawyer or a creditor,
// 000125 whose lawyer has no telephone; only type 02 is named in the types table.
class FormFieldDataTest : public test::OfficeTest {
 protected:
  // The rows hold near misses as well as good values, and the expected texts below depend on them
  // down to the blanks. Changing one row can shift several cases.
  void SetUp() override {
    OfficeTest::SetUp();
    // The row meant is the creditor of 000125, whose MIKUD is "abc". The address expected for that
    // creditor ends after the city.
    allowInData(test::DataRule::PostalForm, "a creditor's postal code typed as letters, as an older office kept it");
    const Database db = Database::open(mainDb());
    // Builds a statement with one placeholder for each field, so two fields give "INSERT INTO
    // SOGTIK (CODE,NAME) VALUES (?,?)". Table and field names go into the text itself, while the
    // values are passed apart from it and must match the fields in number and order.
    auto insert = [&](const QString& table, const QStringList& fields, const QVariantList& values) {
      db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, fields.join(u','),
                                                       QStringList(fields.size(), u"?"_s).join(u',')),
              values);
    };
    insert(u"SOGTIK"_s, {u"CODE"_s, u"NAME"_s}, {u"02"_s, u"שטרות"_s});
    // Office 01 is reached through the execution number of the file: 0112345678 begins with 01,
    // which gives the office name expected for 000123.
    insert(u"SOGBITHZLP"_s, {u"CODE"_s, u"NAME"_s}, {u"01"_s, u"תל אביב"_s});
    const QStringList tikim{u"TikNum"_s, u"LAKOHNUM"_s, u"Sog_Tik"_s, u"TikHozlp"_s, u"AodNum"_s};
    insert(u"TIKIM"_s, tikim, {u"000123"_s, u"000045"_s, u"02"_s, u"0112345678"_s, u"000007"_s});
    insert(u"TIKIM"_s, tikim, {u"000124"_s, u"000046"_s, u"03"_s, Null, Null});
    // The number 12/345 is no plain number, so it is expected back unchanged and without an office
    // name. Type 09 has no row in SOGTIK, so the type name stays empty.
    insert(u"TIKIM"_s, tikim, {u"000125"_s, Null, u"09"_s, u"12/345"_s, u"000008"_s});

    // Creditors and debtors share these columns. For a debtor, TEL1 ends up in MadbikaHiavTel and
    // TEL3 in MadbikaHiavPel.
    const QStringList party{u"TIKNUM"_s, u"NUMINTIK"_s, u"LNAME"_s, u"FNAME"_s, u"Id"_s,  u"STREET"_s,
                            u"STNUM"_s,  u"CITY"_s,     u"MIKUD"_s, u"TEL1"_s,  u"TEL3"_s};
    insert(u"ZOCIM"_s, party,
           {u"000123"_s, u"01"_s, u"בנק הפועלים"_s, Null, u"520000118"_s, u"הרצל"_s, u"5"_s, u"חולון"_s,
            u"5812345"_s, Null, Null});
    // An Id of 0 counts as no number and stays out of the block. The missing street adds nothing
    // and the empty street number adds one blank, so the address begins with two blanks before the
    // comma.
    insert(u"ZOCIM"_s, party,
           {u"000125"_s, u"01"_s, u"כהן"_s, u"משה"_s, u"0"_s, Null, u""_s, u"לוד"_s, u"abc"_s, Null, Null});
    insert(u"HIAVIM"_s, party,
           {u"000123"_s, u"01"_s, u"לוי"_s, u"דוד"_s, u"012345678"_s, u"ביאליק"_s, u"12"_s, u"רמת גן"_s,
            u"0"_s, u"03-1234567"_s, u"050-1234567"_s});
    // The Id holds letters instead of digits and must not reach the block. This debtor also has no
    // address at all, which leaves just the separators of the full address.
    insert(u"HIAVIM"_s, party,
           {u"000123"_s, u"02"_s, u"מזרחי"_s, Null, u"ת.ז."_s, Null, Null, Null, Null, Null, Null});
    // Only a first name is stored. The blank between last and first name is still written, so the
    // expected name starts with it.
    insert(
        u"HIAVIM"_s, party,
        {u"000124"_s, u"01"_s, Null, u"רון"_s, Null, u"הגפן"_s, Null, u"חיפה"_s, u"3100000"_s, Null, Null});

    // 000126: its creditor 01 was deleted, 03 and 02 stay; its debtor is identified by passport.
    insert(u"TIKIM"_s, tikim, {u"000126"_s, Null, u"03"_s, Null, Null});
    const QStringList kind{u"TIKNUM"_s, u"NUMINTIK"_s, u"LNAME"_s, u"Id"_s, u"ZEHOI"_s, u"CITY"_s};
    // Creditor 03 is inserted before 02 on purpose for the check: taking the first row stored
    // would give 03, while the lowest number gives the expected 02.
    insert(u"ZOCIM"_s, kind, {u"000126"_s, u"03"_s, u"שלישי"_s, u"300000007"_s, u"1"_s, u"עכו"_s});
    insert(u"ZOCIM"_s, kind, {u"000126"_s, u"02"_s, u"שני"_s, u"200000009"_s, u"1"_s, u"יפו"_s});
    // ZEHOI decides what happens to an Id with letters. With 5 the text P1234567 is kept as
    // stored; with 1, in the next row, X99 is dropped.
    insert(u"HIAVIM"_s, kind, {u"000126"_s, u"01"_s, u"סמית"_s, u"P1234567"_s, u"5"_s, Null});
    insert(u"HIAVIM"_s, kind, {u"000126"_s, u"02"_s, u"זר"_s, u"X99"_s, u"1"_s, Null});

    const QStringList adv{u"NUM"_s,   u"LNAME"_s, u"FNAME"_s, u"STREET"_s,
                          u"STNUM"_s, u"CITY"_s,  u"MIKUD"_s, u"TEL1"_s};
    // This lawyer is tied to file 000123 by the AodNum 000007. Without a street number the address
    // goes straight from the street to the comma.
    insert(u"ADVOCATE"_s, adv,
           {u"000007"_s, u"ישראלי"_s, u"דנה"_s, u"אבן גבירול"_s, Null, u"תל אביב"_s, u"6100000"_s,
            u"03-7654321"_s});
    // With no city the comma is left out as well, so the address is just " 3". With no telephone
    // the label that normally stands before the number must not appear either.
    insert(u"ADVOCATE"_s, adv, {u"000008"_s, u"שמש"_s, Null, Null, u"3"_s, Null, u"0"_s, Null});

    // Both actions are filed under type 01 although file 000123 is of type 02, and its delivery
    // date is expected all the same.
    insert(u"SOGPEOLA"_s, {u"SOG_TIK"_s, u"CODE"_s, u"Name"_s}, {u"01"_s, u"020"_s, u"מסירה"_s});
    insert(u"SOGPEOLA"_s, {u"SOG_TIK"_s, u"CODE"_s, u"Name"_s}, {u"01"_s, u"021"_s, u"פתיחה"_s});
    const QStringList peula{u"TikNum"_s, u"NUMINTIK"_s, u"CODEPEOLA"_s, u"HiavNum"_s, u"TARPEOLA"_s};
    // The dates are laid out so that each wrong choice shows. Action 020 of debtor 01 has
    // 2013-02-01, no date and 2013-01-15, so the earliest is neither the first nor the last row.
    // Action 021 and debtor 02 both have earlier dates, which would win if the code or the debtor
    // were not compared.
    insert(u"PEOLOT"_s, peula, {u"000123"_s, u"00001"_s, u"020"_s, u"01"_s, u"2013-02-01"_s});
    insert(u"PEOLOT"_s, peula, {u"000123"_s, u"00002"_s, u"020"_s, u"01"_s, Null});
    insert(u"PEOLOT"_s, peula, {u"000123"_s, u"00003"_s, u"020"_s, u"01"_s, u"2013-01-15"_s});
    insert(u"PEOLOT"_s, peula, {u"000123"_s, u"00004"_s, u"021"_s, u"01"_s, u"2012-01-01"_s});
    insert(u"PEOLOT"_s, peula, {u"000123"_s, u"00005"_s, u"020"_s, u"02"_s, u"2012-12-01"_s});
  }

  // Every value of the block against the expected ones; values not listed must be empty.
  void expectBlock(const std::map<std::string, QString>& expected) {
    // The walk goes over kFields and not over the map, which is how unlisted values get checked.
    // Keys in the map must therefore be spelled exactly as the names in kFields.
    for (const auto& [name, member] : kFields) {
      SCOPED_TRACE(name);
      const auto it = expected.find(name);
      // A null QString equals an empty one, so a value may be either when nothing is expected.
      // EXPECT lets the loop go on and report every wrong value of the block in one run.
      EXPECT_EQ(context().madbika.*member, it == expected.end() ? QString() : it->second);
    }
  }
};

// MadbikaHiavMikud is the one value not listed, because the debtor's postal code is 0, so it has
// to be empty.
TEST_F(FormFieldDataTest, FileWithEveryPart) {
  BuildFormFieldData(u"000123"_s, u"01"_s);
  expectBlock({{"MadbikaTikNum", u"000123"_s},
               {"MadbikaHiavNum", u"01"_s},
               {"MadbikaLakohNum", u"000045"_s},
               {"MadbikaSogTik", u"שטרות"_s},
               {"MadbikaTikHozlp", u"01-12345-67-8"_s},
               {"MadbikaLishka", u"תל אביב"_s},
               {"MadbikaMainZoci", u"בנק הפועלים"_s},
               {"MadbikaZociId", u"520000118"_s},
               {"MadbikaZociAddress", u" הרצל 5 , חולון 5812345"_s},
               {"MadbikaHiavName", u"לוי דוד"_s},
               {"MadbikaHiavId", u"012345678"_s},
               {"MadbikaHiavAddress", u" ביאליק 12"_s},
               {"MadbikaHiavCity", u"רמת גן"_s},
               // Postal code 0 is left out, but the full address keeps its separators.
               {"MadbikaHiavFullAddress", u" ביאליק 12 , רמת גן "_s},
               {"MadbikaHiavTel", u"03-1234567"_s},
               {"MadbikaHiavPel", u"050-1234567"_s},
               // The earliest dated delivery of this debtor: not the undated one, not action
               // 021, not debtor 02's.
               {"MadbikaTarMsira", u"15/01/2013"_s},
               {"MadbikaAdvNum", u"000007"_s},
               {"MadbikaAdvName", u"ישראלי דנה"_s},
               {"MadbikaAdvAddress", u"אבן גבירול , תל אביב 6100000"_s},
               {"MadbikaAdvTel", u"טלפון : 03-7654321"_s}});
}

// A postal code kept in the address boxes' seven places prints as the code: 31000, not 0031000.
TEST_F(FormFieldDataTest, PostalCodesPrintAsTheCode) {
  const Database db = Database::open(mainDb());
  // The row was written by SetUp, so it is changed here before the load. The same code has to lose
  // its zeros in two places, alone and at the end of the full address.
  db.exec(u"UPDATE HIAVIM SET MIKUD = '0031000' WHERE TIKNUM = '000123' AND NUMINTIK = '01'"_s);
  // No NUMINTIK is needed here, since file 000123 has a single creditor.
  db.exec(u"UPDATE ZOCIM SET MIKUD = '0058123' WHERE TIKNUM = '000123'"_s);
  BuildFormFieldData(u"000123"_s, u"01"_s);
  EXPECT_EQ(context().madbika.MadbikaHiavMikud, u"31000"_s);
  EXPECT_EQ(context().madbika.MadbikaHiavFullAddress, u" ביאליק 12 , רמת גן 31000"_s);
  EXPECT_EQ(context().madbika.MadbikaZociAddress, u" הרצל 5 , חולון 58123"_s);
}

TEST_F(FormFieldDataTest, MissingValuesStayEmpty) {
  // Makes the type itself missing. A type that is present but has no name is covered by 000125
  // with 09 and 000126 with 03.
  mainSql(u"UPDATE TIKIM SET Sog_Tik = NULL WHERE TikNum = '000124'"_s);
  struct Case {
    const char* name;
    QString tik, hiav;
    std::map<std::string, QString> expected;
  };
  // What file 000123 gives whichever debtor is asked for. The two arguments are left out because
  // each case adds its own.
  const std::map<std::string, QString> file123 = {{"MadbikaLakohNum", u"000045"_s},
                                                  {"MadbikaSogTik", u"שטרות"_s},
                                                  {"MadbikaTikHozlp", u"01-12345-67-8"_s},
                                                  {"MadbikaLishka", u"תל אביב"_s},
                                                  {"MadbikaMainZoci", u"בנק הפועלים"_s},
                                                  {"MadbikaZociId", u"520000118"_s},
                                                  {"MadbikaZociAddress", u" הרצל 5 , חולון 5812345"_s},
                                                  {"MadbikaAdvNum", u"000007"_s},
                                                  {"MadbikaAdvName", u"ישראלי דנה"_s},
                                                  {"MadbikaAdvAddress", u"אבן גבירול , תל אביב 6100000"_s},
                                                  {"MadbikaAdvTel", u"טלפון : 03-7654321"_s}};
  // The base comes in by value, so file123 stays as it is for the next case. On the same key the
  // added value wins.
  auto with = [](std::map<std::string, QString> base, const std::map<std::string, QString>& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
  };
  // The blanks in the expected texts are part of the check. Debtor 02 exists without an address
  // and gets " ,  ", the separators alone; debtor 05 has no row, so even those are absent. The
  // file's own values stay in both cases.
  const Case cases[] = {
      {"file not in TIKIM keeps only the two arguments",
       u"999999"_s,
       u"01"_s,
       {{"MadbikaTikNum", u"999999"_s}, {"MadbikaHiavNum", u"01"_s}}},
      {"debtor with every address field Null; ID not a number", u"000123"_s, u"02"_s,
       with(file123, {{"MadbikaTikNum", u"000123"_s},
                      {"MadbikaHiavNum", u"02"_s},
                      {"MadbikaHiavName", u"מזרחי"_s},
                      {"MadbikaHiavFullAddress", u" ,  "_s},
                      {"MadbikaTarMsira", u"01/12/2012"_s}})},
      {"debtor not in the file: no full address", u"000123"_s, u"05"_s,
       with(file123, {{"MadbikaTikNum", u"000123"_s}, {"MadbikaHiavNum", u"05"_s}})},
      {"no lawyer, no creditor, no file type: those stay empty",
       u"000124"_s,
       u"01"_s,
       {{"MadbikaTikNum", u"000124"_s},
        {"MadbikaHiavNum", u"01"_s},
        {"MadbikaLakohNum", u"000046"_s},
        {"MadbikaHiavName", u" רון"_s},
        {"MadbikaHiavAddress", u" הגפן"_s},
        {"MadbikaHiavCity", u"חיפה"_s},
        {"MadbikaHiavMikud", u"3100000"_s},
        {"MadbikaHiavFullAddress", u" הגפן , חיפה 3100000"_s}}},
      {"lawyer without a telephone; empty street number still adds its blank",
       u"000125"_s,
       u"01"_s,
       {{"MadbikaTikNum", u"000125"_s},
        {"MadbikaHiavNum", u"01"_s},
        {"MadbikaTikHozlp", u"12/345"_s},
        {"MadbikaMainZoci", u"כהן משה"_s},
        {"MadbikaZociAddress", u"  , לוד"_s},
        {"MadbikaAdvNum", u"000008"_s},
        {"MadbikaAdvName", u"שמש"_s},
        {"MadbikaAdvAddress", u" 3"_s}}},
      {"no creditor 01: the lowest-numbered one; a debtor's passport number as stored",
       u"000126"_s,
       u"01"_s,
       {{"MadbikaTikNum", u"000126"_s},
        {"MadbikaHiavNum", u"01"_s},
        {"MadbikaMainZoci", u"שני"_s},
        {"MadbikaZociId", u"200000009"_s},
        {"MadbikaZociAddress", u" , יפו"_s},
        {"MadbikaHiavName", u"סמית"_s},
        {"MadbikaHiavId", u"P1234567"_s},
        {"MadbikaHiavFullAddress", u" ,  "_s}}},
      {"an identity card that is not a number stays out", u"000126"_s, u"02"_s,
       {{"MadbikaTikNum", u"000126"_s},
        {"MadbikaHiavNum", u"02"_s},
        {"MadbikaMainZoci", u"שני"_s},
        {"MadbikaZociId", u"200000009"_s},
        {"MadbikaZociAddress", u" , יפו"_s},
        {"MadbikaHiavName", u"זר"_s},
        {"MadbikaHiavFullAddress", u" ,  "_s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded right after a complete file, so nothing of it may survive.
    BuildFormFieldData(u"000123"_s, u"01"_s);
    // The second load has to clear the block first. File 999999 shows it best: a lawyer or
    // creditor left from 000123 would turn up as an unexpected value.
    BuildFormFieldData(c.tik, c.hiav);
    expectBlock(c.expected);
  }
}

// The number is filled with zeros to ten digits and cut from the right into groups of 1, 2 and 5,
// with the rest in front. So 5 becomes 0000000005 and then 00-00000-00-5, while the eleven digits
// 12345678901 leave 123 for the first group. Text that is not a number, or is empty, comes back as
// it was.
TEST(FormatTikHozlp, LaysOutTheExecutionOfficeNumber) {
  struct Case {
    const char* name;
    QString in, out;
  } const cases[] = {
      {"ten digits", u"0112345678"_s, u"01-12345-67-8"_s},
      {"leading zero written", u"112345678"_s, u"01-12345-67-8"_s},
      {"short number", u"5"_s, u"00-00000-00-5"_s},
      {"digits beyond ten go to the first group", u"12345678901"_s, u"123-45678-90-1"_s},
      {"not a number unchanged", u"12/345"_s, u"12/345"_s},
      {"empty unchanged", u""_s, u""_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatTikHozlp(c.in), c.out);
  }
}

}  // namespace
}  // namespace gvia
