/*
 * Tests how one line of a mail file becomes a database row, first one field at a time through
 * convertMailField and then whole lines through MailRecordReader. A line carries its event in
 * columns 1 to 4, its record type in columns 5 and 6, and its fields at fixed columns from 7 on.
 * The first tests need no database; the fixture tests feed lines to a reader and look at the
 * stored rows with SQL. Two record descriptions are checked against each other: the reader's own
 * layout table and a hand-typed copy kept here. The later tests cover which lines update a row,
 * which add one, and what a blank, zero or malformed field does to what is already stored.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "MailSamples.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "formats/MailLayouts.h"
#include "schema/builders/KontTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::dos;
using test::mailLine;

// ---- Conversions of one field.

struct ConvCase {
  // Printed when a case fails: all cases run through the same few assertions, so the line number
  // of a failure does not tell which one broke.
  const char* name;
  MailConv conv;
  QByteArray text;
  QVariant expected;  // invalid: the column is left unwritten
};

// Three outcomes are told apart: a value, a value that is empty text, and no value at all. The
// last means the column is left out of the write, so a row that is updated keeps what it held; the
// reader tests further down rely on this for dates.
TEST(MailFieldConversion, EachConversionAsTheLayoutsNameIt) {
  // The two money conversions read the same digits differently. 000000000012345 is 123.45 as
  // Amount, its last two digits being decimals, but 12345.00 as MoneyText, where the whole number
  // stands. With Amount, 000000000012A45 gives 0.12: reading ends at the A with 12 in hand, which
  // is then divided by 100. Hebrew arrives in visual order and is turned round, so the blank in
  // front of a HebrewRaw word ends up behind it, while Hebrew drops the blanks at its edges.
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
      // A letter in a field shorter than the eight bytes looked at together, at its start and end.
      {"a one-letter text", MailConv::Text, dos(u"א"_s), u"א"_s},
      {"a letter ending a five-byte text", MailConv::Text, "1234" + dos(u"ת"_s), u"1234ת"_s},
      {"a letter in a code stays", MailConv::Code4, dos(u"ש"_s) + "1", u"ש1"_s},
      {"town that reads as a date stays", MailConv::HebrewOrDate, "01/02/2014", u"01/02/2014"_s},
      {"kind number of blanks is 0", MailConv::Number, "  ", 0},
      {"status of digits", MailConv::StrictNumber, "03", 3},
      {"status of blanks is unwritten", MailConv::StrictNumber, "  ", QVariant()},
  };
  // One loop serves all conversions, choosing the way to compare by the type of the expected
  // value.
  for (const ConvCase& c : cases) {
    // The field is described as exactly as wide as its sample text, so the short samples are
    // tested at their own width, without blanks added to fill them up.
    const std::optional<QVariant> value = convertMailField({1, int(c.text.size()), c.conv, u"X"_s}, c.text);
    // A default QVariant is invalid, but one made from an empty QString is valid. The blank Kind
    // case therefore goes on to the checks below and must yield a value, whereas a blank Date must
    // yield none.
    if (!c.expected.isValid()) {
      EXPECT_FALSE(value.has_value()) << c.name;
      continue;
    }
    // Must be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(value.has_value()) << c.name;
    // Amounts such as 123.45 have no exact binary form, so they are compared within rounding.
    // Everything else is compared as text, which lets an expected int 3 match whatever numeric
    // type the conversion returns.
    if (c.expected.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(value->toDouble(), c.expected.toDouble()) << c.name;
    else
      EXPECT_EQ(value->toString(), c.expected.toString()) << c.name;
  }
}

// The strict conversions throw where the plain ones just leave the column unwritten. 20100231
// under Date gives no value in the test above, yet under KeyDate it throws MailFieldError, and the
// reader then refuses the line. StrictNumber throws on A1, though blanks only leave it unwritten.
TEST(MailFieldConversion, AFieldItsColumnCannotHoldRefusesTheLine) {
  // 2014AB01 fails for its letters, 20100231 for a day that February does not have and 20141340
  // for its month 13, so both unreadable and impossible dates are covered.
  const struct {
    MailConv conv;
    QByteArray text;
  } bad[]{{MailConv::KeyDate, "20100231"}, {MailConv::KeyDate, "2014AB01"}, {MailConv::StrictDate, "20141340"},
          {MailConv::StrictNumber, "A1"}};
  for (const auto& b : bad) EXPECT_THROW(convertMailField({1, 8, b.conv, u"X"_s}, b.text), MailFieldError) << b.text.data();
  // A zero key date is no date: the row's key holds Null.
  EXPECT_TRUE(convertMailField({1, 8, MailConv::KeyDate, u"X"_s}, "00000000")->isNull());
}

// The layouts are checked by position as well as by content: entry 0 must be type 01 and entry 20
// type 21. Every column a layout writes must also exist in the table's declaration, so that a
// misspelled column name is found here instead of when a line of that type is filed.
TEST(MailLayoutsTest, EveryTypeHasItsTableAndStartsWithTheFileNumber) {
  // An ASSERT because the loop indexes 21 entries; a shorter list would be read past its end.
  ASSERT_EQ(mailLayouts().size(), 21);
  for (int i = 0; i < 21; ++i) {
    const MailRecordLayout& layout = mailLayouts()[i];
    EXPECT_EQ(layout.type, QString::number(i + 1).rightJustified(2, u'0'));
    // Type 20 is the exception: it opens with the eight-byte notice number in columns 7 to 14, and
    // its file number comes only at column 26.
    if (layout.type != u"20"_s) {
      EXPECT_EQ(layout.fields.first().start, 7) << layout.table.toStdString();
      EXPECT_EQ(layout.fields.first().width, 10) << layout.table.toStdString();
    }
    // The declaration holds every field by its column name.
    const TableDecl decl = layout.type == u"21"_s ? kontTable(u"MEIDA"_s) : kontTable(layout.table);
    // Every field is looked up rather than stopping at the first miss, so one run lists all
    // undeclared columns as table.column.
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
  // Opened anew on each call from the path in the office context, so a test that opens the
  // database directly and the reader under test work on the same stored data.
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  // Makes a new reader for each line, so nothing a reader remembers can carry over from one line
  // to the next. The test of item numbers over several lines builds its own reader for that
  // reason. The office matters for notices, which can take their file number from it.
  void read(const QByteArray& line, const QString& office = u"12"_s) {
    MailRecordReader reader(kont());
    reader.MailOffice = office;
    reader.ReadMailLine(line);
  }
  // The parameters are optional; the tests here write their values straight into the SQL.
  Recordset rows(const QString& sql, const QVariantList& params = {}) { return kont().query(sql, params); }
  // The name goes into the SQL unquoted. CHECK is an SQL keyword, so the test of bills quotes that
  // table itself and does not count it through here.
  int count(const QString& table) { return kont().scalar(u"SELECT count(*) FROM "_s + table).toInt(); }
};

// A debtor line typed column by column from the record's description, not from the layout
// table: the reader must put each field where the description puts it.
TEST_F(MailReaderTest, HandMadeDebtorLineLandsInItsColumns) {
  // The first literal covers columns 1 to 33: event 0000, type 02, file number 0112345145, debtor
  // 01, identity number 123456789, its code 01 and birth year 1970. The pieces after it are padded
  // to their full widths, as one byte too few would move every later field. The digits 1001 are
  // four one-byte fields, PAIL, MUGBAL, HAKIRA and IKUV_HAL, and the last 15 bytes are the amount
  // in columns 126 to 140.
  QByteArray line = "000002011234514501123456789011970" + dos(u"ז"_s) + "0" + dos(u"השמ"_s).leftJustified(10, ' ') +
                    dos(u"ןהכ-יול"_s).leftJustified(15, ' ') + dos(u"2 לצרה בוחר"_s).leftJustified(20, ' ') +
                    dos(u"ביבא לת"_s).leftJustified(10, ' ') + "61000" + dos(u"ל"_s) + "20200115" + "1001" +
                    "54321" + "0" + "          " + "0" + "000000000050000";
  // Checks the hand count before the filler goes on. A miscounted literal would otherwise show up
  // as a wrong value in some later column.
  ASSERT_EQ(line.size(), 140);
  // The record's filler is columns 141-183; what the line holds after it belongs to no field.
  line += QByteArray("FILLER-141").leftJustified(43, '.') + QByteArray(73, '#');
  // 140 bytes of fields, 43 of filler and 73 of # signs make 256.
  ASSERT_EQ(line.size(), 256);
  read(line);
  const Recordset r = rows(u"SELECT * FROM HAIAV"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"NUM_TIK"_s), u"0112345145"_s);
  EXPECT_EQ(r.text(u"NUM"_s), u"01"_s);
  EXPECT_EQ(r.text(u"ID"_s), u"123456789"_s);
  // Stored widened: the line holds the two digits 01, the Code4 column four.
  EXPECT_EQ(r.text(u"ID_K"_s), u"0001"_s);
  EXPECT_EQ(r.text(u"SHNAT_LIDA"_s), u"1970"_s);
  EXPECT_EQ(r.text(u"MIN"_s), u"ז"_s);
  EXPECT_EQ(r.text(u"F_NAME"_s), u"משה"_s);
  // The line holds this name in visual order and padded on the right; it comes back in reading
  // order without the padding.
  EXPECT_EQ(r.text(u"L_NAME"_s), u"לוי-כהן"_s);
  EXPECT_EQ(r.text(u"ADDRES"_s), u"רחוב הרצל 2"_s);
  EXPECT_EQ(r.text(u"ISHUV"_s), u"תל אביב"_s);
  EXPECT_EQ(r.text(u"MIKUD"_s), u"61000"_s);
  // The line holds the letter lamed here, which a Flag field stores as 0.
  EXPECT_EQ(r.text(u"SHTACHEM"_s), u"0"_s);
  EXPECT_EQ(r.text(u"MESIRA_DT"_s), u"2020-01-15"_s);
  EXPECT_EQ(r.text(u"PAIL"_s), u"1"_s);
  EXPECT_EQ(r.text(u"IKUV_HAL"_s), u"1"_s);
  EXPECT_EQ(r.text(u"OD_NUM"_s), u"54321"_s);
  // 000000000050000 with two implied decimals is 500.00.
  EXPECT_DOUBLE_EQ(r.toDouble(u"TZAV_HIOV"_s), 500.0);
  // A filler read one column too wide would end in a # sign, since those begin at column 184.
  EXPECT_EQ(r.text(u"FILLER"_s), u"FILLER-141"_s.leftJustified(43, u'.'));
}

// Every record type's fields as the record descriptions lay them out, typed here column by
// column rather than taken from the reader's layout table, so that a field the table starts or
// ends one column off is caught. `kind` marks the information fields of one kind only.
struct HandField {
  // Also the name of the database column, which lets the test fetch the stored value by it.
  const char* column;
  // Counted from 1, as in the record descriptions. Byte offsets into a line are therefore start -
  // 1, and the last column of the field is start + width - 1.
  int start;
  int width;
  MailConv conv;
  // 0 marks a field carried by every line of its record. Only type 21 uses 1, 2 and 3.
  int kind = 0;
};

// One record type with its table and its fields. The type is text because its leading zero is part
// of the line.
struct HandRecord {
  const char* type;
  const char* table;
  QList<HandField> fields;
};

// Built once, on first use, and shared by reference. A field added to the reader's layout needs an
// entry here too, because the number of fields is compared as well as their contents.
const QList<HandRecord>& handRecords() {
  using enum MailConv;
  // The lists start at column 7, after the event and the type. In type 21 the columns from 29 on
  // are laid out three times over, once for each kind: column 29 begins MIKUD in kind 1, YETZIA_DT
  // in kind 2 and MAASIK_NAME in kind 3. Such fields must never be put into the same line.
  static const QList<HandRecord> records{
      {"01", "TIK",
       {{"NUM", 7, 10, Text}, {"K", 17, 1, Text}, {"OPEN_DT", 18, 8, Date}, {"OD_NUM", 26, 5, Text},
        {"OD_BANK", 31, 2, Text}, {"OD_SNIF", 33, 3, Text}, {"OD_HESHBON", 36, 10, Text}, {"AGRA_K", 46, 1, Text},
        {"AGRA", 47, 15, MoneyText}, {"Status", 62, 1, Text}, {"IKUV_ALICH", 63, 1, Text},
        {"S_HOV_IN_P", 64, 15, MoneyText}, {"TASH_AL_H", 79, 15, MoneyText}, {"SCHUM_HOV", 94, 15, MoneyText},
        {"IDKUN_DT_S", 109, 8, Date}, {"ITRAT_KSAF", 117, 15, MoneyText}, {"ITRAT_HAFK", 132, 15, MoneyText},
        {"IKUV_KSF", 147, 1, Text}, {"IKUV_KSF_S", 148, 15, MoneyText}, {"IKUV_AD_DT", 163, 8, EndingDate},
        {"KSF_MEUKAV", 171, 15, MoneyText}, {"NIHUL_HOVK", 186, 1, Text}, {"AREC_HV_K", 187, 1, Text},
        {"HAV_IKARI", 188, 1, Text}, {"HALUKA_K", 189, 1, Text}, {"TIK_HAL_NM", 190, 10, Text},
        {"TIK_MEMONI", 200, 1, Text}, {"CLOSE_DT", 201, 8, EndingDate}, {"Cl_SIBA_K", 209, 1, Text},
        {"S_HOV_CL", 210, 15, MoneyText}, {"FILLER", 225, 32, Text}}},
      {"02", "HAIAV",
       {{"NUM_TIK", 7, 10, Text}, {"NUM", 17, 2, Text}, {"ID", 19, 9, Text}, {"ID_K", 28, 2, Code4},
        {"SHNAT_LIDA", 30, 4, Text}, {"MIN", 34, 1, Hebrew}, {"KSHEROT_K", 35, 1, Text}, {"F_NAME", 36, 10, Hebrew},
        {"L_NAME", 46, 15, Hebrew}, {"ADDRES", 61, 20, Hebrew}, {"ISHUV", 81, 10, Hebrew}, {"MIKUD", 91, 5, Text},
        {"SHTACHEM", 96, 1, Flag}, {"MESIRA_DT", 97, 8, Date}, {"PAIL", 105, 1, Text}, {"MUGBAL", 106, 1, Text},
        {"HAKIRA", 107, 1, Text}, {"IKUV_HAL", 108, 1, Text}, {"OD_NUM", 109, 5, Text}, {"HALUKA_K", 114, 1, Text},
        {"TIK_HAL_NU", 115, 10, Text}, {"TIK_MEMONI", 125, 1, Text}, {"TZAV_HIOV", 126, 15, Amount},
        {"FILLER", 141, 43, Text}}},
      {"03", "HAKY",
       {{"TIK_NUM", 7, 10, Text}, {"FLD_02", 17, 9, Text}, {"H_NUM", 26, 2, Text}, {"LISHKA_HOK", 28, 2, Text},
        {"NUM_HAH_RA", 30, 10, Hebrew}, {"TIK_NUM_HA", 40, 10, Text}, {"RASHAM_NAM", 50, 26, Hebrew},
        {"STATUS_BIZ", 76, 1, Text}, {"HAH_DT", 77, 8, Date}, {"FILLER", 85, 172, Text}}},
      {"04", "ZOCI",
       {{"NUM_TIK", 7, 10, Text}, {"NUM", 17, 2, Text}, {"ID", 19, 9, Text}, {"ID_K", 28, 2, Code4},
        {"F_NAME", 30, 10, Hebrew}, {"L_NAME", 40, 15, Hebrew}, {"ADDRES", 55, 20, Hebrew}, {"ISHUV", 75, 10, Hebrew},
        {"MIKUD", 85, 5, Text}, {"PAIL", 90, 1, Text}, {"FILLER", 91, 166, Text}}},
      {"05", "KRANOT",
       {{"TIK_NUM", 7, 10, Text}, {"KEREN_NUM", 17, 3, Code4}, {"HOV_DT", 20, 8, Date}, {"OPEN_DT", 28, 8, Date},
        {"HOV_SCHOM", 36, 15, Amount}, {"FLD_06", 51, 15, Amount}, {"FLD_07", 66, 15, Amount},
        {"ITRA_RIB", 81, 15, Amount}, {"ITRA_HZMD2", 96, 15, Amount}, {"IDKU_DT", 111, 8, Date},
        {"HODAFA_DT", 119, 8, Date}, {"MESZ_TKUFA", 127, 2, Text}, {"MEZ_KR_HOV", 129, 3, Text},
        {"MEZ_TS_DAY", 132, 3, Text}, {"M_HOV_SC_D", 135, 8, Date}, {"MEZ_RETR", 143, 1, Text},
        {"MEZ_PAIL", 144, 1, Text}, {"OPEN_SCHOM", 145, 15, Amount}, {"FILLER", 160, 112, Text}}},
      {"06", "KLAL",
       {{"TIK_NUM", 7, 10, Text}, {"KER_NUM", 17, 3, Text}, {"KLAL_K", 20, 3, Text}, {"FROM_DT", 23, 8, Date},
        {"UNTIL_DT", 31, 8, KeyDate}, {"C_TBL_RIB", 39, 4, Text}, {"RIB_AHOZ", 43, 5, Amount},
        {"RIB_BA_TK", 48, 2, Text}, {"MADAD_TBL", 50, 4, Text}, {"AHOZ_MAD", 54, 5, Amount},
        {"MADAD_TK", 59, 2, Text}, {"FLD_12", 61, 1, Text}, {"MAT_TBL", 62, 4, Text}, {"MAT_AHOZ", 66, 5, Amount},
        {"FILLER", 71, 186, Text}}},
      {"07", "TNHSH",
       {{"TIK_NUM", 7, 10, Text}, {"ERECH_DT", 17, 8, KeyDate}, {"PAY_DT", 25, 8, Date}, {"SCHUM", 33, 15, Amount},
        {"SUG_TNUA", 48, 1, Kind}, {"KOD_TNUA", 49, 3, Code4}, {"FLD_07", 52, 1, Text}, {"FLD_08", 53, 3, Text},
        {"FLD_09", 56, 3, Text}, {"Z_NUM", 59, 2, Text}, {"H_NUM", 61, 2, Text}, {"TSAD_G", 63, 26, Hebrew},
        {"OTHER_TIK", 89, 10, Text}, {"ASMACHTA", 99, 10, NumOrHebrew}, {"ITRA_HOV", 109, 15, Amount},
        {"TIMEX", 124, 8, Text}, {"FILLER", 132, 133, Text}}},
      {"08", "ALICH",
       {{"TIK_NUM", 7, 10, Text}, {"NUM", 17, 10, NumOrHebrew}, {"K", 27, 3, Code4}, {"H_NUM", 30, 2, Text},
        {"BAKASHA_DT", 32, 8, Date}, {"MESIRA_DT", 40, 8, Date}, {"AFKADA", 48, 15, Amount},
        {"NAME_TO_DO", 63, 26, Hebrew}, {"ADD_TO_DO", 89, 20, Hebrew}, {"ISHUV_TO_D", 109, 10, HebrewOrDate},
        {"MIK_TO_DO", 119, 5, Text}, {"DT_TO_DO", 124, 8, Date}, {"ACHRAI_BIZ", 132, 1, Text},
        {"SCHUM", 133, 15, Amount}, {"TEUR", 148, 26, Hebrew}, {"STATUS_K", 174, 3, Text},
        {"ISB_STAT_K", 177, 1, Text}, {"ISB_DT", 178, 8, Date}, {"ALICH_MAKD", 186, 10, Hebrew},
        {"OTAZOT", 196, 15, Amount}, {"NO_ISHUR_M", 211, 1, Text}, {"YOZEM_K", 212, 2, Text},
        {"MAHS_NUM", 214, 4, Text}, {"MAHS_KL_DT", 218, 8, Date}, {"MAHS_T_STA", 226, 1, Text},
        {"MAHS_MICRZ", 227, 6, Text}, {"PRIT_ALICH", 232, 16, Hebrew}, {"FILLER", 248, 24, Text}}},
      {"09", "BAKASHA",
       {{"TIK_NUM", 7, 10, Text}, {"H_NUM", 17, 2, Text}, {"NUMERATOR", 19, 10, Hebrew},
        {"BAKASHA_DT", 29, 8, Date}, {"MEGISH_K", 37, 1, Text}, {"GOR_F_NAME", 38, 10, Hebrew},
        {"GOR_L_NAME", 48, 15, Hebrew}, {"GOR_ID", 63, 9, Text}, {"GOR_ADD", 72, 20, Hebrew},
        {"GOR_ISHUV", 92, 10, Hebrew}, {"GOR_MIKUD", 102, 5, Text}, {"SIDURI", 107, 3, Text},
        {"TAMTZIT", 110, 60, Hebrew}, {"FILLER", 170, 88, Hebrew}}},
      {"10", "HAHLATA",
       {{"TIK_NUM", 7, 10, Text}, {"BAK_NUMR", 17, 10, Hebrew}, {"HAHLATA_DT", 27, 8, Date},
        {"HAH_NOSI", 35, 15, Hebrew}, {"RASHAM_NM", 50, 26, Hebrew}, {"SIDUREI", 76, 3, Text},
        {"TAMTZIT", 79, 60, Hebrew}, {"FILLER", 139, 118, Hebrew}}},
      {"11", "PARIT",
       {{"TIK_NUM", 7, 10, Text}, {"ALICH_NUM", 17, 10, Hebrew}, {"PARIT_K", 27, 4, Text},
        {"PARIT_TEUR", 31, 30, Hebrew}, {"PARIT_K2", 61, 4, Text}, {"PARIT_K3", 65, 1, Text},
        {"PARIT_DT1", 66, 8, Date}, {"PARIT_DT2", 74, 8, Date}, {"PARIT_SCHUM", 82, 15, Amount},
        {"PARIT_NUM", 97, 6, Text}, {"FILLER", 103, 154, Text}}},
      {"12", "CHECK",
       {{"TIK_NUM", 7, 10, Text}, {"SHTAR_NUM", 17, 10, Text}, {"SHTAR_DT", 27, 8, Date},
        {"SHTAR_SCHO", 35, 15, Amount}, {"BANK_NUM", 50, 2, Text}, {"SNIF_NUM", 52, 3, Text},
        {"HESHB_NUM", 55, 10, Text}, {"FILLER", 65, 192, Text}}},
      {"13", "PD",
       {{"TIK_NUM", 7, 10, Text}, {"BMSH_K", 17, 2, Text}, {"BM_TIK_NUM", 19, 15, Text}, {"YEAR", 34, 4, Text},
        {"PD_DT", 38, 8, Date}, {"PD_K", 46, 1, Text}, {"IKUL_ZMANI", 47, 1, Text}, {"BM_SUG_TIK", 48, 4, Hebrew},
        {"FILLER", 52, 207, Text}}},
      {"14", "ASE",
       {{"TIK_NUM", 7, 10, Text}, {"MELEL_1", 17, 60, Hebrew}, {"MELEL_2", 77, 60, Hebrew}, {"ASE_K", 137, 1, Text},
        {"FILLER", 138, 119, Text}}},
      {"15", "MESHKNT",
       {{"TIK_NUM", 7, 10, Text}, {"K_SHTAR", 17, 1, Text}, {"NUM_SHTAR", 18, 10, Text}, {"DT_SHTAR", 28, 8, Date},
        {"HOV_SHTAR", 36, 15, Amount}, {"K_NEHES", 51, 1, Text}, {"FILLER", 52, 205, Text}}},
      {"16", "RCHV",
       {{"TIK_NUM", 7, 10, Text}, {"NUM_IN_TIK", 17, 2, Text}, {"NUM_RECHEV", 19, 7, Text},
        {"TYPE_RECHEV", 26, 15, Hebrew}, {"FILLER", 41, 216, Text}}},
      {"17", "MIKARKIN",
       {{"TIK_NUM", 7, 10, Text}, {"NUM_IN_TIK", 17, 2, Text}, {"GUSH", 19, 5, Text}, {"HELKA", 24, 5, Text},
        {"HELKA_TAT", 29, 5, Text}, {"1_HELKA", 34, 7, Text}, {"2_HELKA", 41, 7, Text}, {"FILLER", 48, 209, Text}}},
      {"18", "PERUT",
       {{"TIK_NUM", 7, 10, Text}, {"ALICH_NUM", 17, 10, Hebrew}, {"LINE_NUM", 27, 3, Text}, {"PERUT_K", 30, 3, Text},
        {"MELEL_50", 33, 50, Hebrew}, {"TEUR_PARIT", 83, 60, Hebrew}, {"PERUT_K2", 143, 3, Text},
        {"PERUT_K3", 146, 1, Text}, {"FILLER", 147, 110, Text}}},
      {"19", "PROT",
       {{"TIK_NUM", 7, 10, Text}, {"BAK_NUMER", 17, 10, Hebrew}, {"SIDURI", 27, 3, Text}, {"PROT_L1", 30, 60, Hebrew},
        {"PROT_L2", 90, 60, Hebrew}, {"PROT_L3", 150, 60, Hebrew}, {"FILLER", 210, 47, Text}}},
      {"20", "HODAOT",
       {{"HODA_NUM", 7, 8, Text}, {"LINE_NUM", 15, 3, Text}, {"HODA_DT", 18, 8, StrictDate},
        {"TIK_NUM", 26, 10, Text}, {"ALICH_NUM", 36, 10, Text}, {"H_NUM", 46, 2, Text}, {"Z_NUM", 48, 2, Text},
        {"SCHOM", 50, 15, Amount}, {"MISHL_NUM", 65, 3, Text}, {"SIDURI_NUM", 68, 5, Text},
        {"MELEL_HOD", 73, 132, Hebrew}, {"FILLER", 205, 52, Text}}},
      {"21", "MEIDA",
       {{"TIK_NUM", 7, 10, Text}, {"ALICH_NUM", 17, 10, HebrewRaw}, {"SUG_MEIDA", 27, 2, Number},
        {"MIKUD", 29, 5, Text, 1}, {"ISHUV", 34, 10, HebrewRaw, 1}, {"ADDRESS", 44, 20, HebrewRaw, 1},
        {"SUG_KTOVET", 64, 1, Text, 1}, {"FILLER1", 65, 185, Text, 1}, {"YETZIA_DT", 29, 8, Date, 2},
        {"KNISA_DT", 37, 8, Date, 2}, {"FILLER2", 45, 205, Text, 2}, {"MAASIK_NAME", 29, 30, HebrewRaw, 3},
        {"MAASIK_ADDRESS", 59, 35, HebrewRaw, 3}, {"MAAMAD", 94, 2, StrictNumber, 3},
        {"MAAMAD_REMARK", 96, 30, HebrewRaw, 3}, {"BANK_NUM", 126, 2, Text, 3}, {"SNIF_NUM", 128, 3, Text, 3},
        {"ACOUNT_NUM", 131, 10, Text, 3}, {"MONTH_INCOME_DT", 141, 6, Text, 3},
        {"YEAR_INCOME_DT", 147, 4, Text, 3}, {"FILLER3", 151, 99, Text, 3}}},
  };
  return records;
}

// The bytes of a field that tell it from its neighbours. Digits follow the column they stand
// in, and so do the DOS letters of a Hebrew field (between two digits), so that a field cut one
// column early or late, or one column too wide or too narrow, reads another value (a date reads
// its eight digits, the last field the rest of the line, whatever their widths). Each date of a
// line is a day of its own whose digits, shifted one column, make no date, and whose first and
// last digits differ from the digits beside it.
QByteArray handFieldBytes(const HandField& f, int kind, int& dates) {
  using enum MailConv;
  // The last digit of the column number, so a ten-byte field starting at column 7 holds
  // 7890123456. Read one column late it would begin with 8, and one column short it would lose its
  // 6.
  const auto digit = [](int column) { return char('0' + column % 10); };
  const int end = f.start + f.width - 1;
  QByteArray bytes;
  // Each branch has to return exactly as many bytes as the field is wide, because the caller
  // replaces that many in the line; a different length would push all later fields out of place.
  switch (f.conv) {
    case Date:
    case EndingDate:
    case KeyDate:
    case StrictDate: {
      // Counts the dates placed so far in the line, through a reference the caller holds. Month
      // and day are both derived from it, which gives every date of a line its own value. The
      // month 3 + dates is valid for up to nine dates; the fullest records here have five.
      ++dates;
      // A year beginning with 2 would match a 2 standing just before the field, hence 1998 in that
      // case. FROM_DT of type 06 starts at column 23, behind column 22, and so becomes 19980412.
      const int year = digit(f.start - 1) == '2' ? 1998 : 2019;
      int day = 11 + dates;
      // Moves the day on when its last digit would equal the digit of the following column.
      // MAHS_KL_DT, the fifth date of type 08, would be 16 August, but it is followed by column
      // 226, whose digit is 6, so it becomes 20190817.
      if (char('0' + day % 10) == digit(end + 1)) ++day;
      return QByteArray::number(year * 10000 + (3 + dates) * 100 + day);
    }
    case Kind:
      return "1";
    case Flag:
      return QByteArray(1, char(0x8B));  // kaf
    case Number:
      // The kind has to be the true one and not a column digit, as it decides which of the fields
      // that follow the reader takes from the line.
      return "0" + QByteArray::number(kind);
    case Hebrew:
    case HebrewRaw:
    case HebrewOrDate:
      // The letters run through the 27 Hebrew codes from 0x80 to 0x9A, picked by column, so
      // neighbouring letters differ. The digits at both ends need a width of at least 3 to leave
      // room for a letter; the one-byte MIN at column 34 is the single letter 0x87.
      for (int c = f.start; c <= end; ++c)
        bytes += f.width >= 3 && (c == f.start || c == end) ? digit(c) : char(0x80 + c % 27);
      return bytes;
    default:
      // Codes, numbers and amounts also come here. KEREN_NUM, three bytes from column 17, is 789
      // in the line and 0789 once converted.
      for (int c = f.start; c <= end; ++c) bytes += digit(c);
      return bytes;
  }
}

// For each record type a line is built from the hand-typed columns, filed by the reader and
// compared field by field. What is tested is where the reader cuts and which conversion it
// applies; the conversions themselves are covered by the tests at the top.
TEST_F(MailReaderTest, EveryFieldOfEveryRecordIsReadFromItsOwnColumns) {
  ASSERT_EQ(handRecords().size(), 21);
  for (const HandRecord& record : handRecords()) {
    const QString type = QString::fromLatin1(record.type);
    const QString table = QString::fromLatin1(record.table);
    // Asserted first, since the next two checks dereference the layout.
    ASSERT_NE(mailLayout(type), nullptr);
    EXPECT_EQ(mailLayout(type)->table, table);
    // Catches a field that only the reader's table knows, which the comparison below would miss
    // because it walks the hand-typed list.
    EXPECT_EQ(mailLayout(type)->fields.size(), record.fields.size()) << record.type;
    // An information line carries the fields of its own kind: one line of each kind.
    const QList<int> kinds = type == u"21"_s ? QList<int>{1, 2, 3} : QList<int>{0};
    for (int kind : kinds) {
      // Adds the record and kind to every failure message inside the loop, as column names such as
      // TIK_NUM and FILLER recur in many records.
      SCOPED_TRACE(std::string("record ") + record.type + " kind " + std::to_string(kind));
      QList<HandField> fields;
      for (const HandField& f : record.fields)
        if (f.kind == 0 || f.kind == kind) fields << f;
      // The line is made just long enough for its furthest field, not a fixed length: type 01 ends
      // at 225 + 32 - 1 = 256, type 05 at 160 + 112 - 1 = 271 and type 02 at 183.
      int end = 0;
      for (const HandField& f : fields) end = std::max(end, f.start - 1 + f.width);
      QByteArray line(end, ' ');
      // Event 1000 and the type fill the first six bytes, so the reader can find the layout for
      // the line.
      line.replace(0, 6, "1000" + type.toLatin1());
      int dates = 0;
      for (const HandField& f : fields) line.replace(f.start - 1, f.width, handFieldBytes(f, kind, dates));

      // Leaves the new line as the only row. Without it the three kinds of type 21, which share
      // one table, would pile up and break the count of 1. The name is quoted because CHECK is
      // among the tables.
      kont().exec(u"DELETE FROM "_s + quoteName(table));
      read(line);
      const Recordset r = rows(u"SELECT * FROM "_s + quoteName(table));
      ASSERT_EQ(r.recordCount(), 1);
      for (const HandField& f : fields) {
        const QString column = QString::fromLatin1(f.column);
        // The expected value comes from the same bytes by the hand-typed start, width and
        // conversion. If the reader's layout starts a column off, its cut holds other digits and
        // the values differ.
        const std::optional<QVariant> expected =
            convertMailField({f.start, f.width, f.conv, column}, QByteArrayView(line).sliced(f.start - 1, f.width));
        // The sample bytes are chosen to convert under every conversion, so a missing value here
        // means a bad sample and not a blank field.
        ASSERT_TRUE(expected.has_value()) << f.column;
        const QVariant got = r.value(column);
        // Doubles are compared within rounding, and whole numbers as 64-bit values, so that the
        // integer type the database hands back does not matter.
        if (expected->typeId() == QMetaType::Double)
          EXPECT_DOUBLE_EQ(got.toDouble(), expected->toDouble()) << f.column;
        else if (expected->typeId() == QMetaType::Int)
          EXPECT_EQ(got.toLongLong(), expected->toLongLong()) << f.column;
        else
          EXPECT_EQ(got.toString(), expected->toString()) << f.column;
      }
    }
  }
}

TEST_F(MailReaderTest, ADebtorSentAgainUpdatesItsRowAndKeepsMarksAndTheDeliveryDate) {
  read(mailLine(u"02"_s, u"1000"_s,
                {{u"NUM_TIK"_s, "0112345145"}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"יול"_s)},
                 {u"MESIRA_DT"_s, "20200115"}}));
  // The two marks are no fields of record 02, so an update has to leave them alone. Deleting the
  // row and inserting it again would lose them.
  kont().exec(u"UPDATE HAIAV SET SIMON = 'X', SIMON2 = 'X'"_s);
  read(mailLine(u"02"_s, u"1000"_s,
                {{u"NUM_TIK"_s, "0112345145"}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"ןהכ"_s)}}));
  // The second line gives no MESIRA_DT. A blank date is left out of the write, and so the delivery
  // date of the first line is still there, while the name has changed.
  const Recordset r = rows(u"SELECT * FROM HAIAV"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"L_NAME"_s), u"כהן"_s);
  EXPECT_EQ(r.text(u"MESIRA_DT"_s), u"2020-01-15"_s);
  EXPECT_EQ(r.text(u"SIMON"_s), u"X"_s);
  EXPECT_EQ(r.text(u"SIMON2"_s), u"X"_s);
}

// Lines sent twice: by key they update one row, under their always-add events they add.
TEST_F(MailReaderTest, SentTwiceUpdatesByKeyOrAddsUnderItsEvent) {
  // Stored without its outer blanks and in reading order. A search by the raw bytes of the line
  // would not find the stored row and would add a second one.
  const QByteArray hebrewDecision = dos(u"  א/12  "_s);  // blanks around, Hebrew inside
  // Each line is read twice into an emptied table, so 1 means the second reading found the row of
  // the first and 2 means it was added again. The rule with until date 00000000 is a case of its
  // own: that key is stored as Null, which a plain SQL equals sign never matches, yet the row has
  // to be found.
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
    // Several cases share a table, and the count takes in the whole table, so rows left by an
    // earlier case would be counted too.
    kont().exec(u"DELETE FROM "_s + c.table);
    read(c.line);
    read(c.line);
    EXPECT_EQ(count(c.table), c.rows) << c.name;
  }
}

// Request 77 holds a rejection of 10/01/2024 and an approval of 10/03/2024, each numbering its
// lines from 001. A line sent again under another event updates the line of its own decision;
// a line of a decision not held is added; a line without a date is found by its number alone.
TEST_F(MailReaderTest, ADecisionLineSentAgainUpdatesItsOwnDecisionOnly) {
  const auto decision = [](const char* event, const char* day, const QString& text) {
    return mailLine(u"10"_s, QString::fromLatin1(event),
                    {{u"TIK_NUM"_s, "0112345145"}, {u"BAK_NUMR"_s, "77"}, {u"HAHLATA_DT"_s, day},
                     {u"SIDUREI"_s, "001"}, {u"TAMTZIT"_s, dos(text)}});
  };
  // Rows come in the order they were added, so an update shows as a changed text in its old place
  // and an addition as a new last entry. A row stored without a date would show a dash.
  const auto stored = [this] {
    QStringList out;
    for (const QVariantList& row :
         rows(u"SELECT ifnull(HAHLATA_DT, '-'), SIDUREI, TAMTZIT FROM HAHLATA ORDER BY rowid"_s).rows())
      out << row[0].toString() + u' ' + row[1].toString() + u' ' + row[2].toString();
    return out;
  };
  read(decision("6290", "20240110", u"התחדנ השקבה"_s));
  read(decision("6290", "20240310", u"הרשוא השקבה"_s));
  // The event differs from that of the first two lines, but the date is that of the March
  // decision, so its text is replaced and the January row stays as it was.
  read(decision("6000", "20240310", u"יקלח ןפואב הרשוא השקבה"_s));
  EXPECT_EQ(stored(), (QStringList{u"2024-01-10 001 הבקשה נדחתה"_s, u"2024-03-10 001 הבקשה אושרה באופן חלקי"_s}));
  // No decision of 1 May is held, so this becomes a third row.
  read(decision("6000", "20240501", u"הלטוב השקבה"_s));
  read(decision("6000", "00000000", u"התחדנ השקבה"_s));  // no date: the first row of its number
  EXPECT_EQ(stored(), (QStringList{u"2024-01-10 001 הבקשה נדחתה"_s, u"2024-03-10 001 הבקשה אושרה באופן חלקי"_s,
                                   u"2024-05-01 001 הבקשה בוטלה"_s}));

  // The request's own lines alike: request 77 filed on 01/01/2024 and again on 01/02/2024; a
  // line of the second filing sent again updates that filing's line.
  const auto request = [](const char* event, const char* day, const QString& text) {
    // Here the filing date plays the part the decision date has above; file, request number and
    // line number are again the same throughout.
    return mailLine(u"09"_s, QString::fromLatin1(event),
                    {{u"TIK_NUM"_s, "0112345145"}, {u"H_NUM"_s, "01"}, {u"NUMERATOR"_s, "77"},
                     {u"BAKASHA_DT"_s, day}, {u"SIDURI"_s, "001"}, {u"TAMTZIT"_s, dos(text)}});
  };
  // Of the three lines the third repeats the date of the second, so two rows remain and only the
  // February one has the new text.
  read(request("6290", "20240101", u"לוקיעל השקב"_s));
  read(request("6290", "20240201", u"תינשב לוקיעל השקב"_s));
  read(request("6000", "20240201", u"תיפוס לוקיעל השקב"_s));
  QStringList filings;
  for (const QVariantList& row : rows(u"SELECT BAKASHA_DT, TAMTZIT FROM BAKASHA ORDER BY rowid"_s).rows())
    filings << row[0].toString() + u' ' + row[1].toString();
  EXPECT_EQ(filings, (QStringList{u"2024-01-01 בקשה לעיקול"_s, u"2024-02-01 בקשה לעיקול סופית"_s}));
}

// Pledges, vehicles and land items are told apart by an item column besides the file number. Items
// 01, 02 and 02 again must leave two rows: one row would mean that the file number alone was the
// key, three that a line sent again was added.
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

// A bill is known by its number and the account it is drawn on, a bill without a number by
// its due date too; its sum is what a bill sent again changes.
TEST_F(MailReaderTest, TwoBillsStayTwoAndABillSentAgainUpdatesItsRow) {
  // An empty account leaves the bank and branch empty too, which makes the note of hand cases. The
  // sum is given as five digits and filled up to fifteen: 50000 becomes 000000000050000, or
  // 500.00.
  const auto bill = [](const QByteArray& num, const QByteArray& account, const QByteArray& due,
                       const QByteArray& sum) {
    return mailLine(u"12"_s, u"1000"_s,
                    {{u"TIK_NUM"_s, "0112345145"},
                     {u"SHTAR_NUM"_s, num},
                     {u"SHTAR_DT"_s, due},
                     {u"SHTAR_SCHO"_s, "0000000000" + sum},
                     {u"BANK_NUM"_s, account.isEmpty() ? "" : "12"},
                     {u"SNIF_NUM"_s, account.isEmpty() ? "" : "600"},
                     {u"HESHB_NUM"_s, account}});
  };
  // A number of all zeros counts as no number, so two such notes with different due dates stay
  // apart just like two blank ones. A numbered cheque is found without its due date, which may
  // therefore move, or come as zeros and leave the stored date in place.
  const struct {
    const char* name;
    QByteArrayList lines;
    QStringList rows;  // number|account|due date|sum, by rowid
  } cases[]{
      {"cheque 1001 of two accounts",
       {bill("1001", "111111", "20240101", "50000"), bill("1001", "222222", "20240101", "70000")},
       {u"1001|111111|2024-01-01|500"_s, u"1001|222222|2024-01-01|700"_s}},
      {"cheque sent again with a new sum and no due date",
       {bill("1001", "111111", "20240101", "50000"), bill("1001", "111111", "00000000", "55000")},
       {u"1001|111111|2024-01-01|550"_s}},
      {"two notes without a number",
       {bill("", "", "20240101", "50000"), bill("", "", "20240201", "70000")},
       {u"||2024-01-01|500"_s, u"||2024-02-01|700"_s}},
      {"notes numbered with zeros",
       {bill("0000000000", "", "20240101", "50000"), bill("0000000000", "", "20240201", "70000")},
       {u"0000000000||2024-01-01|500"_s, u"0000000000||2024-02-01|700"_s}},
      {"note sent again with a new sum",
       {bill("", "", "20240101", "50000"), bill("", "", "20240201", "70000"),
        bill("", "", "20240201", "75000")},
       {u"||2024-01-01|500"_s, u"||2024-02-01|750"_s}},
      {"numbered cheque keeps its row when its due date moves",
       {bill("1002", "111111", "20240101", "50000"), bill("1002", "111111", "20240115", "50000")},
       {u"1002|111111|2024-01-15|500"_s}},
  };
  // The lines of a case are read in order, as the later ones are meant to meet the rows of the
  // earlier ones.
  for (const auto& c : cases) {
    kont().exec(u"DELETE FROM \"CHECK\""_s);
    for (const QByteArray& line : c.lines) read(line);
    QStringList got;
    // A text field keeps its blanks when stored, so number and account are trimmed to let the
    // expected rows show a missing one as nothing between the bars. QString::number prints 500.0
    // as 500.
    for (const QVariantList& r :
         rows(
             u"SELECT trim(SHTAR_NUM), trim(HESHB_NUM), SHTAR_DT, SHTAR_SCHO FROM \"CHECK\" ORDER BY rowid"_s)
             .rows())
      got << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString() + u'|' +
                 QString::number(r.value(3).toDouble());
    EXPECT_EQ(got, c.rows) << c.name;
  }
}

// Three rows of one file number must come down to one when its record is read. The row that stays
// is the one with the latest IDKUN_DT_S, and it is updated in place, so its group is kept.
TEST_F(MailReaderTest, FileRecordKeepsOneRowPerNumberAndItsGroup) {
  // An older database, from before the unique index on the file number, holds three twins.
  kont().execDirect(u"DROP INDEX \"TIK$INDEX_0\""_s);
  // The letters a, b and c tell the twins apart. The third has no update date at all and must lose
  // against the dated ones.
  kont().exec(u"INSERT INTO TIK (NUM, IDKUN_DT_S, SCHUM_HOV) VALUES ('0112345145', '2010-01-01', 'a')"_s);
  kont().exec(u"INSERT INTO TIK (NUM, IDKUN_DT_S, SCHUM_HOV, CODE_KVUTSA) VALUES ('0112345145', '2012-01-01', 'b', '07')"_s);
  kont().exec(u"INSERT INTO TIK (NUM, SCHUM_HOV) VALUES ('0112345145', 'c')"_s);
  read(mailLine(u"01"_s, u"1000"_s,
                {{u"NUM"_s, "0112345145"}, {u"AGRA"_s, "000000000012345"}, {u"Status"_s, "2"}, {u"CLOSE_DT"_s, "        "}}));
  const Recordset r = rows(u"SELECT * FROM TIK"_s);
  // Fetching only one row is not enough to pass: the whole table is read, so a twin left behind
  // fails here.
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"IDKUN_DT_S"_s), u"2012-01-01"_s);  // the 2012 row stays
  EXPECT_EQ(r.text(u"CODE_KVUTSA"_s), u"07"_s);
  EXPECT_EQ(r.text(u"AGRA"_s), u"12345.00"_s);
  // The line has no SCHUM_HOV, and blank money text converts to 0.00, so the old letter is
  // overwritten. A blank date would have left the column as it was.
  EXPECT_EQ(r.text(u"SCHUM_HOV"_s), u"0.00"_s);
  // A file number not yet in the table gets a new row, with group 00 in place of one kept from
  // before.
  read(mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0299999991"}}));
  EXPECT_EQ(kont().scalar(u"SELECT CODE_KVUTSA FROM TIK WHERE NUM = '0299999991'"_s).toString(), u"00"_s);
}

// A file the Execution Office reopens comes again without its closing date, and a lifted stay
// without its end: the record clears them, while a date the record leaves blank that marks no
// ending (the opening) keeps its value.
TEST_F(MailReaderTest, AReopenedFileLosesItsClosingDateAndALiftedStayItsEnd) {
  // IKUV_AD_DT and CLOSE_DT are converted as EndingDate and OPEN_DT as Date, and that alone makes
  // the difference when the next line comes without them.
  read(mailLine(u"01"_s, u"1000"_s,
                {{u"NUM"_s, "0112345145"}, {u"OPEN_DT"_s, "20190304"}, {u"IKUV_AD_DT"_s, "20200115"},
                 {u"CLOSE_DT"_s, "20210620"}}));
  Recordset r = rows(u"SELECT OPEN_DT, IKUV_AD_DT, CLOSE_DT FROM TIK"_s);
  ASSERT_EQ(r.text(u"CLOSE_DT"_s), u"2021-06-20"_s);
  // The two ways of giving no date are both tried: the closing date is left out and the end of the
  // stay is all zeros.
  read(mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}, {u"IKUV_AD_DT"_s, "00000000"}}));
  r = rows(u"SELECT OPEN_DT, IKUV_AD_DT, CLOSE_DT FROM TIK"_s);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_TRUE(r.isNull(u"CLOSE_DT"_s)) << r.text(u"CLOSE_DT"_s).toStdString();
  EXPECT_TRUE(r.isNull(u"IKUV_AD_DT"_s)) << r.text(u"IKUV_AD_DT"_s).toStdString();
  EXPECT_EQ(r.text(u"OPEN_DT"_s), u"2019-03-04"_s);
}

// Three notices, ordered by their notice number. The first, event 1450 without a file number, gets
// the fixed text in place of the number and the mark *. The second has a file number, and its
// H_NUM of 00 becomes 01. The third, event 3000 without a file number, takes office 07 followed by
// eight zeros, keeps its 00 and has no mark.
TEST_F(MailReaderTest, NoticesTakeTheirStandInNumbersAndTheBankMark) {
  read(mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000001"}, {u"SCHOM"_s, "000000000000250"}}), u"07"_s);
  read(mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000002"}, {u"TIK_NUM"_s, "0112345145"}, {u"H_NUM"_s, "00"}}));
  read(mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000003"}, {u"H_NUM"_s, "00"}}), u"07"_s);
  const Recordset r = rows(u"SELECT TIK_NUM, H_NUM, SIMON, CODE_AIROA, SCHOM FROM HODAOT ORDER BY HODA_NUM"_s);
  ASSERT_EQ(r.recordCount(), 3);
  EXPECT_EQ(r.rows()[0].value(0).toString(), u"ריכוז ליום"_s);
  EXPECT_EQ(r.rows()[0].value(2).toString(), u"*"_s);
  // 000000000000250 with two implied decimals.
  EXPECT_DOUBLE_EQ(r.rows()[0].value(4).toDouble(), 2.5);
  EXPECT_EQ(r.rows()[1].value(1).toString(), u"01"_s);
  EXPECT_EQ(r.rows()[2].value(0).toString(), u"0700000000"_s);
  EXPECT_EQ(r.rows()[2].value(1).toString(), u"00"_s);
  EXPECT_TRUE(r.rows()[2].value(2).isNull());
  // The event of the line is stored with the notice, though it is not one of the fields of record
  // 20.
  EXPECT_EQ(r.rows()[2].value(3).toString(), u"3000"_s);
}

// The item number RATZ_IN_TIK is not in the line; the reader assigns it, starting at 1 in each
// file. Fields of the other kinds stay Null even though their columns overlap those that were
// read.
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
  // The exit date was sent as 00000000, which is no date, so the column was not written.
  EXPECT_TRUE(r.rows()[1].value(4).isNull());
  EXPECT_EQ(r.rows()[1].value(5).toString(), u"2020-03-01"_s);
  EXPECT_TRUE(r.rows()[1].value(3).isNull());  // no kind-1 column on an exit and entry
  EXPECT_EQ(r.rows()[2].value(1).toInt(), 1);  // numbered within its own file
  EXPECT_EQ(r.rows()[2].value(6).toInt(), 1);
}

// One reader taking in several information lines numbers each file's items on from the highest
// number the table holds, its own lines and those another workstation adds meanwhile included.
TEST_F(MailReaderTest, InformationItemsOfOneReaderGoOnFromTheHighestNumberOfTheirFile) {
  test::SecondWorkstation other;
  // These rows leave SUG_MEIDA Null, which is how the query at the end of the test picks out only
  // the rows the reader wrote.
  kont().exec(u"INSERT INTO MEIDA (TIK_NUM, RATZ_IN_TIK) VALUES ('0112345145', 4), ('0112345145', 7), ('0299999991', 2)"_s);
  const auto item = [](const QByteArray& file) {
    return mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, file}, {u"SUG_MEIDA"_s, "01"}});
  };
  // Kept for all six lines, unlike the reader that read() makes anew for each one, so a number
  // remembered from an earlier line would show here if it had gone stale.
  MailRecordReader reader(kont());
  reader.MailOffice = u"12"_s;
  reader.ReadMailLine(item("0112345145"));
  reader.ReadMailLine(item("0112345145"));
  reader.ReadMailLine(item("0300000001"));
  // Runs between the reader's lines and raises the highest numbers to 20 and 30, past anything the
  // reader has given out so far.
  other.run([this] {
    kont().exec(u"INSERT INTO MEIDA (TIK_NUM, RATZ_IN_TIK) VALUES ('0299999991', 20), ('0112345145', 30)"_s);
  });
  reader.ReadMailLine(item("0299999991"));
  reader.ReadMailLine(item("0112345145"));
  reader.ReadMailLine(item("0300000001"));
  const Recordset r = rows(u"SELECT TIK_NUM, RATZ_IN_TIK FROM MEIDA WHERE SUG_MEIDA IS NOT NULL ORDER BY rowid"_s);
  // File 0112345145 goes on from 7 to 8 and 9, then from 30 to 31. File 0299999991 goes on from 20
  // to 21. File 0300000001 had no items and was not touched in between, so it gets 1 and then 2.
  const QStringList expected{u"0112345145 8"_s,  u"0112345145 9"_s,  u"0300000001 1"_s,
                             u"0299999991 21"_s, u"0112345145 31"_s, u"0300000001 2"_s};
  QStringList got;
  for (const QVariantList& row : r.rows()) got << row[0].toString() + u' ' + row[1].toString();
  EXPECT_EQ(got, expected);
}

// Once AlichMdbPath names a second database, type 08 lines go there and the ALICH table of the
// main one stays empty. The table is made without the column K, so finding 0005 in it shows that
// the reader added the missing columns before it wrote.
TEST_F(MailReaderTest, ProceedingsGoToTheProceedingsDatabaseWhenTheOfficeKeepsTwo) {
  const QString alich = context().paths.KontDirPath + u"/Kont_Alich.db"_s;
  // An older proceedings database: its table gains the record's columns.
  test::makeDatabase(alich, {u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(10), SIMON TEXT(1))"_s});
  // Set before the line is read, as the reader takes the proceedings path from the office context.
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
    // Only a refused field is accepted. Any other exception leaves the loop and fails the test.
    try {
      read(line);
    } catch (const MailFieldError&) {
      // A field that its column cannot hold refuses the line: that is an answer, not harm.
    }
  }
  // The two debtor lines that were cut short are still filed, one without a file number and one
  // with nothing but it. None of the other samples is of type 02.
  EXPECT_EQ(count(u"HAIAV"_s), 2);
  EXPECT_EQ(count(u"HODAOT"_s), 1);
}

}  // namespace
}  // namespace gvia
