#include <gtest/gtest.h>

#include "TestSupport.h"
#include "comm/transmit/RequestRecordWriter.h"
#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"
#include "schema/builders/StagingTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QByteArray dos(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out += char(b);
  return out;
}

// Hebrew goes out in code page 862 and visual order, and must read back through the DOS
// reader to the same logical text: numbers and Latin words keep their order, brackets turn.
TEST(VisualHebrew, WritesBytesThatReadBackTheSame) {
  struct Case {
    const char* name;
    QString logical;
    QByteArray visual;  // expected bytes, made by hand
  };
  const Case cases[] = {
      {"street and house number", u"הרצל 12"_s, "12 " + dos({0x8C, 0x96, 0x98, 0x84})},
      {"brackets", u"כהן (בעמ)"_s, "(" + dos({0x8E, 0x92, 0x81}) + ") " + dos({0x8F, 0x84, 0x8B})},
      {"Latin word", u"דוד Cohen"_s, "Cohen " + dos({0x83, 0x85, 0x83})},
      {"a number alone", u"12345"_s, "12345"},
      {"Latin alone", u"ABC Ltd"_s, "Ltd ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QByteArray> out = WinLogicalToDosVisualChecked(c.logical);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.visual);
    EXPECT_EQ(DosVisualToWinLogical(*out), c.logical);
  }
  // The older writer reverses the house number; ours must not.
  EXPECT_NE(WinCharToDos(u"הרצל 12"_s), *WinLogicalToDosVisualChecked(u"הרצל 12"_s));
}

TEST(VisualHebrew, RoundTripsMixedAddressesAndNames) {
  for (const QString& text : {u"רח' בן יהודה 5/12 (אחורי)"_s, u"ת.ד. 1234 ירושלים"_s, u"שד' Rothschild 22א"_s,
                              u"[קומה 3] דירה 7"_s, u"050-1234567 נייד"_s, u"א-ב"_s}) {
    SCOPED_TRACE(text.toStdString());
    const std::optional<QByteArray> out = WinLogicalToDosVisualChecked(text);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), text.size());
    EXPECT_EQ(DosVisualToWinLogical(*out), text);
  }
  EXPECT_FALSE(WinLogicalToDosVisualChecked(u"Café"_s).has_value()) << "no DOS byte for é";
}

// Every field of a file-opening record is as wide as its staging column, the fields follow
// each other without a gap, and the line has the record's length.
TEST(RequestLayouts, FieldsMatchTheStagingColumnsAndTile) {
  const QHash<QString, int> lengths{{u"01"_s, 37}, {u"02"_s, 90},  {u"03"_s, 97}, {u"04"_s, 177},
                                    {u"05"_s, 156}, {u"12"_s, 129}, {u"09"_s, 78}};
  for (const ReqRecordLayout& layout : fileOpeningLayouts()) {
    SCOPED_TRACE(layout.type.toStdString());
    const TableDecl* table = nullptr;
    for (const TableDecl& t : stagingTables())
      if (t.name == layout.table) table = &t;
    ASSERT_NE(table, nullptr);
    int next = 10;
    for (const ReqField& field : layout.fields) {
      EXPECT_EQ(field.start, next) << field.column.toStdString();
      next += field.width;
      int size = -1;
      for (const FieldDecl& d : table->fields)
        if (d.name == field.column) size = d.size;
      EXPECT_EQ(field.width, size) << field.column.toStdString();
    }
    EXPECT_EQ(layout.length(), lengths.value(layout.type));
  }
  EXPECT_EQ(attachmentLayout().length(), 43);
}

QByteArray field(ReqRule rule, int width, const QVariant& value) {
  return writeReqField({1, width, rule, u"COL"_s, u"שדה"_s, {}}, value, u"07"_s, u"000123"_s);
}

TEST(RequestLayouts, WritesEachRule) {
  struct Case {
    const char* name;
    ReqRule rule;
    int width;
    QVariant value;
    QByteArray expected;
  };
  const Case cases[] = {
      {"identity number padded", ReqRule::Number, 9, u"12345678"_s, "012345678"},
      {"empty number is zeros", ReqRule::Number, 9, QVariant(), "000000000"},
      {"rate rounded half up", ReqRule::Number, 5, u"4.5"_s, "00005"},
      {"rate rounded down", ReqRule::Number, 5, u"2.49"_s, "00002"},
      {"date passes unchanged", ReqRule::Number, 8, u"20140515"_s, "20140515"},
      {"leading number of a text", ReqRule::LeadNumber, 4, u"12ב"_s, "0012"},
      {"text without number is zero", ReqRule::LeadNumber, 2, u"בג"_s, "00"},
      {"leading decimal rounds", ReqRule::LeadNumber, 4, u"12.5ב"_s, "0013"},
      {"a dash without digits is zero", ReqRule::LeadNumber, 2, u"-ב"_s, "00"},
      {"largest amount", ReqRule::Amount, 15, u"9999999999999.99"_s, "999999999999999"},
      {"cheque in agorot", ReqRule::Amount, 15, u"1234.5"_s, "000000000123450"},
      {"small amount", ReqRule::Amount, 15, u"0.29"_s, "000000000000029"},
      {"empty amount", ReqRule::Amount, 15, QVariant(), "000000000000000"},
      {"stored double", ReqRule::Amount, 15, 1500.0, "000000000150000"},
      {"three letters right-aligned", ReqRule::Text, 15, u"כהן"_s, QByteArray(12, ' ') + dos({0x8F, 0x84, 0x8B})},
      {"empty text is blanks", ReqRule::Text, 5, QVariant(), "     "},
      {"list number", ReqRule::ListNumber, 2, u"99"_s, "07"},
      {"stored digits", ReqRule::Digits, 4, u"0123"_s, "0123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field(c.rule, c.width, c.value), c.expected);
  }
}

// A value that cannot be written is refused, naming the file and the field, instead of a line
// that shifts every field after it.
TEST(RequestLayouts, RefusesValuesThatDoNotFit) {
  struct Case {
    const char* name;
    ReqRule rule;
    int width;
    QVariant value;
    QString listNumber = u"07"_s;
  };
  const Case cases[] = {
      {"phone with a dash", ReqRule::Number, 10, u"03-123456"_s},
      {"negative number", ReqRule::Number, 3, u"-5"_s},
      {"too many digits", ReqRule::Number, 2, u"123"_s},
      {"rounding carries over", ReqRule::Number, 1, u"9.5"_s},
      {"amount not a number", ReqRule::Amount, 15, u"12,5א"_s},
      {"negative amount", ReqRule::Amount, 15, u"-10"_s},
      {"text too long", ReqRule::Text, 3, u"ירושלים"_s},
      {"character without a DOS byte", ReqRule::Text, 10, u"Café"_s},
      {"short stored digits", ReqRule::Digits, 10, u"12345"_s},
      {"amount over fifteen digits", ReqRule::Amount, 15, u"10000000000000"_s},
      {"negative leading number", ReqRule::LeadNumber, 4, u"-12ב"_s},
      {"leading number too long", ReqRule::LeadNumber, 2, u"123ב"_s},
      {"list number of one digit", ReqRule::ListNumber, 2, {}, u"7"_s},
      {"list number not a number", ReqRule::ListNumber, 2, {}, u"א1"_s},
      {"empty list number", ReqRule::ListNumber, 2, {}, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      writeReqField({1, c.width, c.rule, u"COL"_s, u"שדה"_s, {}}, c.value, c.listNumber, u"000123"_s);
      ADD_FAILURE() << "written";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"000123"_s)) << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(u"COL"_s));
    }
  }
}

// The writer finds each field's column once by name, whatever the rows' column order and letter
// case; a column the rows lack is empty. Lines go one after another into one buffer, and a
// refused row leaves the buffer as it was.
TEST(RequestLayouts, RecordWriterPlacesColumnsByNameIntoOneBuffer) {
  const QStringList columns{u"rec_no"_s, u"Telefon_Z"_s, u"NAME_F_Z"_s, u"id_z"_s, u"PNIMI_TIK"_s, u"NAME_L_Z"_s,
                            u"ADDRESS_Z"_s};  // no K_ID_Z, ISHUV_Z, MIKUD_Z
  const ReqRecordWriter writer(fileOpeningLayout(u"02"_s), columns);
  QByteArray out = "START FILE\r\n";
  writer.append(out, {7, u"041234567"_s, u"Ltd"_s, u"12345678"_s, u"000123"_s, u"כהן"_s, u"הרצל 12"_s}, 3, u"07"_s,
                u"000123"_s);
  out += "\r\n";
  writer.append(out, {8, QVariant(), QVariant(), u"5"_s, u"000124"_s, QVariant(), QVariant()}, 12, u"07"_s, u"000124"_s);
  const QByteArray first = "0000310" "02" + QByteArray(12, ' ') + dos({0x8F, 0x84, 0x8B}) + "       Ltd" + "012345678" +
                           "00" + QByteArray(13, ' ') + "12 " + dos({0x8C, 0x96, 0x98, 0x84}) + QByteArray(10, ' ') +
                           "00000" + "0041234567";
  const QByteArray second = "0001210" "02" + QByteArray(25, ' ') + "000000005" + "00" + QByteArray(30, ' ') + "00000" +
                            "0000000000";
  EXPECT_EQ(out, "START FILE\r\n" + first + "\r\n" + second);
  EXPECT_EQ(first.size(), 90);

  const QByteArray before = out;
  EXPECT_THROW(writer.append(out, {9, u"03-123"_s, QVariant(), QVariant(), u"000125"_s, QVariant(), QVariant()}, 13,
                             u"07"_s, u"000125"_s),
               GviaError);
  EXPECT_EQ(out, before);
}

// The trailer is always 35 characters: a count that its five-digit field cannot hold is
// refused, never written longer.
TEST(RequestLayouts, TrailerIsAlwaysItsLength) {
  EXPECT_EQ(requestFileTrailer(u"40517"_s, u"012"_s, 3, QDate(2026, 12, 14)), "END FILE4051701200000300003" "20261214");
  const QByteArray fullest = requestFileTrailer(u"40517"_s, u"012"_s, kMaxRequestRecords, QDate(2026, 1, 2));
  EXPECT_EQ(fullest, "END FILE4051701209999999999" "20260102");
  EXPECT_EQ(fullest.size(), 35);
  EXPECT_THROW(requestFileTrailer(u"40517"_s, u"012"_s, kMaxRequestRecords + 1, QDate(2026, 1, 2)), GviaError);
}

}  // namespace
}  // namespace gvia
