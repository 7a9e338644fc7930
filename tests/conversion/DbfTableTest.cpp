#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "conversion/DbfTable.h"
#include "core/errors/GviaError.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

class DbfTableTest : public TempDirTest {
 protected:
  QString sample() {
    const QString p = path(u"SAMPLE.DBF"_s);
    writeDbf(p, {{"TIKNUM", 'C', 6}, {"SCOM", 'N', 12, 2}, {"TAR", 'D', 8}, {"SIPOR", 'C', 20}},
             {{QByteArray("000012"), 250.5, QDate(2004, 3, 15), dos(u"שלום"_s)},
              {QByteArray("000013"), QVariant(), QVariant(), QVariant()},
              {QByteArray("000014"), -3.0, QDate(1999, 12, 31), QByteArray("  ab  ")}});
    return p;
  }
};

TEST_F(DbfTableTest, ReadsFieldsAndValuesInStoredOrderSkippingDeletedRecords) {
  const QString p = sample();
  DBFHandle h = DBFOpen(QFile::encodeName(p).constData(), "rb+");
  DBFMarkRecordDeleted(h, 1, 1);
  DBFClose(h);

  const DbfTable t = DbfTable::open(p);
  ASSERT_EQ(t.fieldCount(), 4);
  EXPECT_EQ(t.fields()[1].name, u"SCOM"_s);
  EXPECT_EQ(t.fields()[1].type, 'N');
  EXPECT_EQ(t.fieldIndex(u"sipor"_s), 3);
  ASSERT_EQ(t.recordCount(), 2) << "the deleted record is left out";
  EXPECT_EQ(t.value(0, 0).toByteArray(), QByteArray("000012"));
  EXPECT_EQ(t.value(0, 1).toDouble(), 250.5);
  EXPECT_EQ(t.value(0, 2).toDate(), QDate(2004, 3, 15));
  EXPECT_EQ(DosVisualToWinLogical(t.value(0, 3).toByteArray()), u"שלום"_s);
  EXPECT_EQ(t.fileRecordNumber(1), 3);
  EXPECT_EQ(t.value(1, 1).toDouble(), -3.0);
  EXPECT_EQ(t.value(1, 3).toByteArray(), QByteArray("ab")) << "blanks at both ends are not part of the value";
}

TEST_F(DbfTableTest, EmptyFieldsReadAsNull) {
  const DbfTable t = DbfTable::open(sample());
  EXPECT_TRUE(t.value(1, 1).isNull());
  EXPECT_TRUE(t.value(1, 2).isNull());
  EXPECT_TRUE(t.value(1, 3).isNull());
}

// A NUL byte in a field is a blank (the library alone would end the field there).
TEST_F(DbfTableTest, ANulByteIsReadAsABlankAndEndsNoField) {
  const QString p = path(u"NUL.DBF"_s);
  writeDbf(p, {{"NAME", 'C', 8}, {"SCOM", 'N', 8, 0}},
           {{QByteArray("AB\0CD", 5), QByteArray("12")}});
  // shapelib writes the text up to its NUL; the field's bytes are put in place by hand.
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QByteArray all = f.readAll();
  const qsizetype record = all.indexOf("AB");
  ASSERT_GT(record, 0);
  f.seek(record);
  f.write(QByteArray("AB\0CD\0  " "1\0002    ", 16));
  f.close();
  const DbfTable t = DbfTable::open(p);
  EXPECT_EQ(t.value(0, 0).toByteArray(), QByteArray("AB CD"));
  EXPECT_EQ(t.value(0, 1), QVariant(QByteArray("1 2"))) << "a NUL inside a number makes no number of its first digit";
}

// Damaged files are refused with a message before the reader walks past their end.
TEST_F(DbfTableTest, DamagedFilesAreRefusedNotRead) {
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  const QList<Case> cases{
      {"truncated records", [](QByteArray& b) { b.chop(30); }},
      {"empty file", [](QByteArray& b) { b.clear(); }},
      {"header only half there", [](QByteArray& b) { b.truncate(20); }},
      {"not dBase III", [](QByteArray& b) { b[0] = char(0x30); }},
      {"header length past the file", [](QByteArray& b) { b[8] = char(0xFF); b[9] = char(0x7F); }},
      {"record count past the file", [](QByteArray& b) { b[6] = char(0x7F); }},
      {"unknown field type", [](QByteArray& b) { b[32 + 11] = 'X'; }},
      {"field of width zero", [](QByteArray& b) { b[32 + 16] = 0; }},
      {"record shorter than its fields", [](QByteArray& b) { b[10] = 4; b[11] = 0; }},
      {"garbage", [](QByteArray& b) { b = QByteArray(200, char(0xA5)); }},
  };
  const QString good = sample();
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  for (const Case& c : cases) {
    QByteArray damaged = bytes;
    c.damage(damaged);
    const QString p = path(u"BAD.DBF"_s);
    QFile out(p);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
    out.close();
    EXPECT_THROW(DbfTable::open(p), GviaError) << c.name;
  }
}

TEST_F(DbfTableTest, MissingFileIsAnError) {
  EXPECT_THROW(DbfTable::open(path(u"NONE.DBF"_s)), GviaError);
}

}  // namespace
}  // namespace gvia::test
