#include <gtest/gtest.h>

#include <QFile>

#include "MailSamples.h"
#include "TestSupport.h"
#include "comm/mail/MailLayouts.h"
#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "schema/builders/KontTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::dos;
using test::mailLine;

// ---- Conversions of one field.

struct ConvCase {
  const char* name;
  MailConv conv;
  QByteArray text;
  QVariant expected;  // invalid: the column is left unwritten
};

TEST(MailFieldConversion, EachConversionAsTheLayoutsNameIt) {
  const QList<ConvCase> cases{
      {"amount carries two implied decimals", MailConv::Amount, "000000000012345", 123.45},
      {"amount of blanks is 0", MailConv::Amount, "               ", 0.0},
      {"percent 00550 is 5.5", MailConv::Amount, "00550", 5.5},
      {"amount with a minus", MailConv::Amount, "-00000000012345", -123.45},
      {"amount reading stops at a letter", MailConv::Amount, "000000000012A45", 0.12},
      {"blanks inside an amount are skipped", MailConv::Amount, "  1 2 3 4 5    ", 123.45},
      {"money text keeps the whole number", MailConv::MoneyText, "000000000012345", u"12345.00"_s},
      {"money text of blanks", MailConv::MoneyText, "      ", u"0.00"_s},
      {"code of two digits widened", MailConv::Code4, "01", u"0001"_s},
      {"code of three digits widened", MailConv::Code4, "001", u"0001"_s},
      {"code of blanks unchanged", MailConv::Code4, "  ", u"  "_s},
      {"date of digits", MailConv::Date, "20140228", u"2014-02-28"_s},
      {"no such day is unwritten", MailConv::Date, "20100231", QVariant()},
      {"zero date is unwritten", MailConv::Date, "00000000", QVariant()},
      {"blank date is unwritten", MailConv::Date, "        ", QVariant()},
      {"kind 1 is credit", MailConv::Kind, "1", u"זיכוי"_s},
      {"kind 2 is debit", MailConv::Kind, "2", u"חיוב"_s},
      {"blank kind is empty", MailConv::Kind, " ", QString()},
      {"flag kaf is yes", MailConv::Flag, QByteArray(1, char(0x8B)), u"1"_s},
      {"flag lamed is no", MailConv::Flag, QByteArray(1, char(0x8C)), u"0"_s},
      {"flag digit stays", MailConv::Flag, "1", u"1"_s},
      {"reference of digits keeps its zeros", MailConv::NumOrHebrew, "0000012345", u"0000012345"_s},
      {"Hebrew with digits and brackets in visual order", MailConv::Hebrew, dos(u"(21) ןהכ  "_s), u"כהן (21)"_s},
      {"Hebrew not trimmed", MailConv::HebrewRaw, dos(u" םולש"_s), u"שלום "_s},
      {"text keeps its blanks", MailConv::Text, " 12 ", u" 12 "_s},
      {"town that reads as a date stays", MailConv::HebrewOrDate, "01/02/2014", u"01/02/2014"_s},
      {"kind number of blanks is 0", MailConv::Number, "  ", 0},
      {"status of digits", MailConv::StrictNumber, "03", 3},
      {"status of blanks is unwritten", MailConv::StrictNumber, "  ", QVariant()},
  };
  for (const ConvCase& c : cases) {
    const std::optional<QVariant> value = convertMailField({1, int(c.text.size()), c.conv, u"X"_s}, c.text);
    if (!c.expected.isValid()) {
      EXPECT_FALSE(value.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(value.has_value()) << c.name;
    if (c.expected.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(value->toDouble(), c.expected.toDouble()) << c.name;
    else
      EXPECT_EQ(value->toString(), c.expected.toString()) << c.name;
  }
}

TEST(MailFieldConversion, AFieldItsColumnCannotHoldRefusesTheLine) {
  const struct {
    MailConv conv;
    QByteArray text;
  } bad[]{{MailConv::KeyDate, "20100231"}, {MailConv::KeyDate, "2014AB01"}, {MailConv::StrictDate, "20141340"},
          {MailConv::StrictNumber, "A1"}};
  for (const auto& b : bad) EXPECT_THROW(convertMailField({1, 8, b.conv, u"X"_s}, b.text), MailFieldError) << b.text.data();
  // A zero key date is no date: the row's key holds Null.
  EXPECT_TRUE(convertMailField({1, 8, MailConv::KeyDate, u"X"_s}, "00000000")->isNull());
}

TEST(MailLayoutsTest, EveryTypeHasItsTableAndStartsWithTheFileNumber) {
  ASSERT_EQ(mailLayouts().size(), 21);
  for (int i = 0; i < 21; ++i) {
    const MailRecordLayout& layout = mailLayouts()[i];
    EXPECT_EQ(layout.type, QString::number(i + 1).rightJustified(2, u'0'));
    if (layout.type != u"20"_s) {
      EXPECT_EQ(layout.fields.first().start, 7) << layout.table.toStdString();
      EXPECT_EQ(layout.fields.first().width, 10) << layout.table.toStdString();
    }
    // The declaration holds every field by its column name.
    const TableDecl decl = layout.type == u"21"_s ? kontTable(u"MEIDA"_s) : kontTable(layout.table);
    for (const MailField& field : layout.fields) {
      bool declared = false;
      for (const FieldDecl& d : decl.fields) declared = declared || d.name == field.column;
      EXPECT_TRUE(declared) << layout.table.toStdString() << "." << field.column.toStdString();
    }
  }
}

// ---- Filing lines into the communication database.

class MailReaderTest : public test::OfficeTest {
 protected:
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  void read(const QByteArray& line, const QString& office = u"12"_s) {
    MailRecordReader reader(kont());
    reader.MailOffice = office;
    reader.ReadMailLine(line);
  }
  Recordset rows(const QString& sql, const QVariantList& params = {}) { return kont().query(sql, params); }
  int count(const QString& table) { return kont().scalar(u"SELECT count(*) FROM "_s + table).toInt(); }
};

// A debtor line typed column by column from the record's description, not from the layout
// table: the reader must put each field where the description puts it.
TEST_F(MailReaderTest, HandMadeDebtorLineLandsInItsColumns) {
  QByteArray line = "000002011234514501123456789011970" + dos(u"ז"_s) + "0" + dos(u"השמ"_s).leftJustified(10, ' ') +
                    dos(u"ןהכ-יול"_s).leftJustified(15, ' ') + dos(u"2 לצרה בוחר"_s).leftJustified(20, ' ') +
                    dos(u"ביבא לת"_s).leftJustified(10, ' ') + "61000" + dos(u"ל"_s) + "20200115" + "1001" +
                    "54321" + "0" + "          " + "0" + "000000000050000";
  ASSERT_EQ(line.size(), 140);
  // The record's filler is columns 141-183; what the line holds after it belongs to no field.
  line += QByteArray("FILLER-141").leftJustified(43, '.') + QByteArray(73, '#');
  ASSERT_EQ(line.size(), 256);
  read(line);
  const Recordset r = rows(u"SELECT * FROM HAIAV"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"NUM_TIK"_s), u"0112345145"_s);
  EXPECT_EQ(r.text(u"NUM"_s), u"01"_s);
  EXPECT_EQ(r.text(u"ID"_s), u"123456789"_s);
  EXPECT_EQ(r.text(u"ID_K"_s), u"0001"_s);
  EXPECT_EQ(r.text(u"SHNAT_LIDA"_s), u"1970"_s);
  EXPECT_EQ(r.text(u"MIN"_s), u"ז"_s);
  EXPECT_EQ(r.text(u"F_NAME"_s), u"משה"_s);
  EXPECT_EQ(r.text(u"L_NAME"_s), u"לוי-כהן"_s);
  EXPECT_EQ(r.text(u"ADDRES"_s), u"רחוב הרצל 2"_s);
  EXPECT_EQ(r.text(u"ISHUV"_s), u"תל אביב"_s);
  EXPECT_EQ(r.text(u"MIKUD"_s), u"61000"_s);
  EXPECT_EQ(r.text(u"SHTACHEM"_s), u"0"_s);
  EXPECT_EQ(r.text(u"MESIRA_DT"_s), u"2020-01-15"_s);
  EXPECT_EQ(r.text(u"PAIL"_s), u"1"_s);
  EXPECT_EQ(r.text(u"IKUV_HAL"_s), u"1"_s);
  EXPECT_EQ(r.text(u"OD_NUM"_s), u"54321"_s);
  EXPECT_DOUBLE_EQ(r.toDouble(u"TZAV_HIOV"_s), 500.0);
  EXPECT_EQ(r.text(u"FILLER"_s), u"FILLER-141"_s.leftJustified(43, u'.'));
}

TEST_F(MailReaderTest, ADebtorSentAgainUpdatesItsRowAndKeepsMarksAndTheDeliveryDate) {
  read(mailLine(u"02"_s, u"1000"_s,
                {{u"NUM_TIK"_s, "0112345145"}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"יול"_s)},
                 {u"MESIRA_DT"_s, "20200115"}}));
  kont().exec(u"UPDATE HAIAV SET SIMON = 'X', SIMON2 = 'X'"_s);
  read(mailLine(u"02"_s, u"1000"_s,
                {{u"NUM_TIK"_s, "0112345145"}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"ןהכ"_s)}}));
  const Recordset r = rows(u"SELECT * FROM HAIAV"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"L_NAME"_s), u"כהן"_s);
  EXPECT_EQ(r.text(u"MESIRA_DT"_s), u"2020-01-15"_s);
  EXPECT_EQ(r.text(u"SIMON"_s), u"X"_s);
  EXPECT_EQ(r.text(u"SIMON2"_s), u"X"_s);
}

// Lines sent twice: by key they update one row, under their always-add events they add.
TEST_F(MailReaderTest, SentTwiceUpdatesByKeyOrAddsUnderItsEvent) {
  const QByteArray hebrewDecision = dos(u"  א/12  "_s);  // blanks around, Hebrew inside
  const struct {
    const char* name;
    QString table;
    QByteArray line;
    int rows;
  } cases[]{
      {"investigation by its converted decision number", u"HAKY"_s,
       mailLine(u"03"_s, u"4700"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"H_NUM"_s, "01"}, {u"NUM_HAH_RA"_s, hebrewDecision}}),
       1},
      {"investigation under 4800 adds", u"HAKY"_s,
       mailLine(u"03"_s, u"4800"_s, {{u"TIK_NUM"_s, "0112345146"}, {u"H_NUM"_s, "01"}}), 2},
      {"rule with a zero until date", u"KLAL"_s,
       mailLine(u"06"_s, u"7000"_s,
                {{u"TIK_NUM"_s, "0112345145"}, {u"KER_NUM"_s, "001"}, {u"KLAL_K"_s, "003"}, {u"UNTIL_DT"_s, "00000000"}}),
       1},
      {"rule under 7480 adds", u"KLAL"_s,
       mailLine(u"06"_s, u"7480"_s,
                {{u"TIK_NUM"_s, "0112345146"}, {u"KER_NUM"_s, "001"}, {u"KLAL_K"_s, "003"}, {u"UNTIL_DT"_s, "20201231"}}),
       2},
      {"movement with a zero value date", u"TNHSH"_s,
       mailLine(u"07"_s, u"5000"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"TIMEX"_s, "12000000"}}), 1},
      {"request line under 6290 adds", u"BAKASHA"_s,
       mailLine(u"09"_s, u"6290"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"NUMERATOR"_s, dos(u"  1/א "_s)}, {u"SIDURI"_s, "001"}}),
       2},
      {"request line by its key", u"BAKASHA"_s,
       mailLine(u"09"_s, u"6000"_s, {{u"TIK_NUM"_s, "0112345146"}, {u"NUMERATOR"_s, dos(u"  1/א "_s)}, {u"SIDURI"_s, "001"}}),
       1},
      {"protocol row by its key", u"PROT"_s,
       mailLine(u"19"_s, u"6290"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"BAK_NUMER"_s, dos(u"ב 7"_s)}, {u"SIDURI"_s, "001"}}),
       1},
      {"proceeding item under 8910 adds", u"PARIT"_s,
       mailLine(u"11"_s, u"8910"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"ALICH_NUM"_s, "0000000012"}}), 2},
      {"judgment of a file", u"PD"_s, mailLine(u"13"_s, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}}), 1},
      {"text under 7720 adds", u"ASE"_s, mailLine(u"14"_s, u"7720"_s, {{u"TIK_NUM"_s, "0112345145"}}), 2},
      {"notice lines always add", u"HODAOT"_s,
       mailLine(u"20"_s, u"1000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "0112345145"}}), 2},
      {"information items always add", u"MEIDA"_s,
       mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"SUG_MEIDA"_s, "01"}}), 2},
  };
  for (const auto& c : cases) {
    kont().exec(u"DELETE FROM "_s + c.table);
    read(c.line);
    read(c.line);
    EXPECT_EQ(count(c.table), c.rows) << c.name;
  }
}

TEST_F(MailReaderTest, ASecondVehiclePledgeOrLandItemOfAFileIsAddedAndAResentOneUpdated) {
  const struct {
    QString type;
    QString table;
    QString itemColumn;
  } kinds[]{{u"15"_s, u"MESHKNT"_s, u"NUM_SHTAR"_s}, {u"16"_s, u"RCHV"_s, u"NUM_IN_TIK"_s},
            {u"17"_s, u"MIKARKIN"_s, u"NUM_IN_TIK"_s}};
  for (const auto& k : kinds) {
    read(mailLine(k.type, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {k.itemColumn, "01"}}));
    read(mailLine(k.type, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {k.itemColumn, "02"}}));
    read(mailLine(k.type, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {k.itemColumn, "02"}}));
    EXPECT_EQ(count(k.table), 2) << k.table.toStdString();
  }
}

TEST_F(MailReaderTest, FileRecordKeepsOneRowPerNumberAndItsGroup) {
  // An older database, from before the unique index on the file number, holds three twins.
  kont().execDirect(u"DROP INDEX \"TIK$INDEX_0\""_s);
  kont().exec(u"INSERT INTO TIK (NUM, IDKUN_DT_S, SCHUM_HOV) VALUES ('0112345145', '2010-01-01', 'a')"_s);
  kont().exec(u"INSERT INTO TIK (NUM, IDKUN_DT_S, SCHUM_HOV, CODE_KVUTSA) VALUES ('0112345145', '2012-01-01', 'b', '07')"_s);
  kont().exec(u"INSERT INTO TIK (NUM, SCHUM_HOV) VALUES ('0112345145', 'c')"_s);
  read(mailLine(u"01"_s, u"1000"_s,
                {{u"NUM"_s, "0112345145"}, {u"AGRA"_s, "000000000012345"}, {u"Status"_s, "2"}, {u"CLOSE_DT"_s, "        "}}));
  const Recordset r = rows(u"SELECT * FROM TIK"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"IDKUN_DT_S"_s), u"2012-01-01"_s);  // the 2012 row stays
  EXPECT_EQ(r.text(u"CODE_KVUTSA"_s), u"07"_s);
  EXPECT_EQ(r.text(u"AGRA"_s), u"12345.00"_s);
  EXPECT_EQ(r.text(u"SCHUM_HOV"_s), u"0.00"_s);
  read(mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0299999991"}}));
  EXPECT_EQ(kont().scalar(u"SELECT CODE_KVUTSA FROM TIK WHERE NUM = '0299999991'"_s).toString(), u"00"_s);
}

TEST_F(MailReaderTest, NoticesTakeTheirStandInNumbersAndTheBankMark) {
  read(mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000001"}, {u"SCHOM"_s, "000000000000250"}}), u"07"_s);
  read(mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000002"}, {u"TIK_NUM"_s, "0112345145"}, {u"H_NUM"_s, "00"}}));
  read(mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000003"}, {u"H_NUM"_s, "00"}}), u"07"_s);
  const Recordset r = rows(u"SELECT TIK_NUM, H_NUM, SIMON, CODE_AIROA, SCHOM FROM HODAOT ORDER BY HODA_NUM"_s);
  ASSERT_EQ(r.recordCount(), 3);
  EXPECT_EQ(r.rows()[0].value(0).toString(), u"ריכוז ליום"_s);
  EXPECT_EQ(r.rows()[0].value(2).toString(), u"*"_s);
  EXPECT_DOUBLE_EQ(r.rows()[0].value(4).toDouble(), 2.5);
  EXPECT_EQ(r.rows()[1].value(1).toString(), u"01"_s);
  EXPECT_EQ(r.rows()[2].value(0).toString(), u"0700000000"_s);
  EXPECT_EQ(r.rows()[2].value(1).toString(), u"00"_s);
  EXPECT_TRUE(r.rows()[2].value(2).isNull());
  EXPECT_EQ(r.rows()[2].value(3).toString(), u"3000"_s);
}

TEST_F(MailReaderTest, InformationItemsAreNumberedPerFileAndWriteOnlyTheirKind) {
  read(mailLine(u"21"_s, u"1000"_s,
                {{u"TIK_NUM"_s, "0112345145"}, {u"SUG_MEIDA"_s, "01"}, {u"ISHUV"_s, dos(u"הפיח"_s)}, {u"MIKUD"_s, "31000"}}));
  read(mailLine(u"21"_s, u"1000"_s,
                {{u"TIK_NUM"_s, "0112345145"}, {u"SUG_MEIDA"_s, "02"}, {u"YETZIA_DT"_s, "00000000"}, {u"KNISA_DT"_s, "20200301"}}));
  read(mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, "0299999991"}, {u"SUG_MEIDA"_s, "03"}, {u"MAAMAD"_s, "01"}}));
  const Recordset r = rows(u"SELECT TIK_NUM, RATZ_IN_TIK, SUG_MEIDA, MIKUD, YETZIA_DT, KNISA_DT, MAAMAD FROM MEIDA ORDER BY rowid"_s);
  ASSERT_EQ(r.recordCount(), 3);
  EXPECT_EQ(r.rows()[0].value(1).toInt(), 1);
  EXPECT_EQ(r.rows()[0].value(3).toString(), u"31000"_s);
  EXPECT_TRUE(r.rows()[0].value(5).isNull());  // no kind-2 column on an address
  EXPECT_EQ(r.rows()[1].value(1).toInt(), 2);
  EXPECT_TRUE(r.rows()[1].value(4).isNull());
  EXPECT_EQ(r.rows()[1].value(5).toString(), u"2020-03-01"_s);
  EXPECT_TRUE(r.rows()[1].value(3).isNull());  // no kind-1 column on an exit and entry
  EXPECT_EQ(r.rows()[2].value(1).toInt(), 1);  // numbered within its own file
  EXPECT_EQ(r.rows()[2].value(6).toInt(), 1);
}

TEST_F(MailReaderTest, ProceedingsGoToTheProceedingsDatabaseWhenTheOfficeKeepsTwo) {
  const QString alich = context().paths.KontDirPath + u"/Kont_Alich.db"_s;
  // An older proceedings database: its table gains the record's columns.
  test::makeDatabase(alich, {u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(10), SIMON TEXT(1))"_s});
  context().paths.AlichMdbPath = alich;
  read(mailLine(u"08"_s, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"NUM"_s, "0000000012"}, {u"K"_s, "005"}}));
  EXPECT_EQ(count(u"ALICH"_s), 0);
  const Recordset r = Database::open(alich).query(u"SELECT NUM, K FROM ALICH"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"NUM"_s), u"0000000012"_s);
  EXPECT_EQ(r.text(u"K"_s), u"0005"_s);
}

// Malformed lines write nothing or what their columns hold, and never crash the reader.
TEST_F(MailReaderTest, MalformedLinesAreHandledWithoutHarm) {
  const QByteArray lines[]{
      "",
      "9",
      "999900",
      "1000  ",
      "1000xx0112345145",
      "100002",                                       // a debtor line cut after its type
      "1000020112345145",                             // ... after its file number
      QByteArray("1000\x00\x01", 6) + QByteArray(300, '\xff'),
      "10002000000001001" "20240101" + QByteArray(2000, '9'),  // a notice far longer than 256
      "100021011234514500000000129",                  // information cut inside its kind
      QByteArray("100007") + QByteArray(250, '\x9a'),  // Hebrew letters where digits belong
  };
  for (const QByteArray& line : lines) {
    try {
      read(line);
    } catch (const MailFieldError&) {
      // A field that its column cannot hold refuses the line: that is an answer, not harm.
    }
  }
  EXPECT_EQ(count(u"HAIAV"_s), 2);
  EXPECT_EQ(count(u"HODAOT"_s), 1);
}

}  // namespace
}  // namespace gvia
