#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>

#include "MdbFileWriter.h"
#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/readers/MdbSource.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Type = MdbColumnSpec::Type;

// An actions table of an older office: text, a whole number, a date, money, a double, and a
// row with nulls.
MdbTableSpec actions() {
  return {u"PEOLOT"_s,
          {{u"TikNum"_s, Type::Text},
           {u"NUMINTIK"_s, Type::Long},
           {u"TARPEOLA"_s, Type::Date},
           {u"Scom"_s, Type::Money},
           {u"Ribit"_s, Type::Double},
           {u"SIPOR"_s, Type::Text}},
          {{u"000012"_s, 3, QDate(2010, 5, 1), 1234.56, 0.25, u"תשלום (חלקי)"_s},
           {u"000013"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}}};
}

class MdbSourceTest : public TempDirTest {
 protected:
  QString database() { return writeMdbFile(path(u"old.mdb"_s), {{u"OTHER"_s, {{u"A"_s, Type::Text}}, {}}, actions()}); }
};

TEST_F(MdbSourceTest, ATableIsReadThroughTheReaderProgram) {
  ASSERT_FALSE(MdbTableRows::readerProgram().isEmpty()) << "gvia-mdbread is built beside the tests' program";
  const MdbTableRows t = ReadMdbTable(database(), u"peolot"_s);
  EXPECT_EQ(t.names, (QStringList{u"TikNum"_s, u"NUMINTIK"_s, u"TARPEOLA"_s, u"Scom"_s, u"Ribit"_s, u"SIPOR"_s}));
  ASSERT_EQ(t.rows.size(), 2);
  EXPECT_EQ(t.rows[0], (QVariantList{u"000012"_s, 3.0, QDate(2010, 5, 1), 1234.56, 0.25, u"תשלום (חלקי)"_s}));
  EXPECT_EQ(t.rows[0][1].typeId(), QMetaType::Double);
  EXPECT_EQ(t.rows[1], (QVariantList{u"000013"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));

  for (const QString& missing : {u"TIK"_s, u"MSysObjects2"_s}) {
    try {
      ReadMdbTable(database(), missing);
      ADD_FAILURE() << "no table " << missing.toStdString();
    } catch (const GviaError& e) {
      EXPECT_EQ(e.description(), u"בקובץ old.mdb אין טבלה %1"_s.arg(missing));
    }
  }
}

// Damaged copies of the database, one byte changed each. Read by libmdb in the program's own
// process, the first two set it going round without end at full processor (the first with its
// memory growing all the while) and the third ends the process on a bad address. Read now by
// the reader program under its limits, each is refused in Hebrew and the next reading works.
TEST_F(MdbSourceTest, ADamagedDatabaseIsRefusedInHebrewAndTheProgramGoesOn) {
  const QByteArray sound = mdbFileBytes({{u"OTHER"_s, {{u"A"_s, Type::Text}}, {}}, actions()});
  // The catalogue keeps each table's properties as a long value of two links on page 4; where
  // a link of the first table stands.
  constexpr qsizetype kLongValues = 4 * 4096;
  auto link = [&](int row) {
    const qsizetype at = kLongValues + 0x0e + 2 * row;
    return kLongValues + qsizetype(quint8(sound[at])) + (qsizetype(quint8(sound[at + 1])) << 8);
  };
  ASSERT_EQ(sound.mid(link(0) + 4, 4), QByteArray("MR2\0", 4));
  struct Case {
    const char* name;
    qsizetype at;
    char byte;
  };
  const QList<Case> cases{
      // The second link's pointer to a next link, empty, now names the first link: a ring.
      {"long value whose links make a ring", link(1) + 1, char(4)},
      // The first block of the properties says it is 0 bytes long: the block is read again and
      // again.
      {"properties block of no length", link(0) + 8, char(0)},
      // The page of the catalogue's usage map read from beyond the file.
      {"catalogue usage map out of the file", 2 * 4096 + 55, char(0xff)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = sound;
    bytes[c.at] = c.byte;
    const QString damaged = path(u"damaged.mdb"_s);
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    try {
      ReadMdbTable(damaged, u"PEOLOT"_s, MdbTableRows::readerProgram(), 3s, MdbTableRows::kMemoryLimit);
      ADD_FAILURE() << "the damaged database was read";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"damaged.mdb"_s)) << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(u"פגום"_s)) << e.description().toStdString();
    }
  }
  EXPECT_EQ(ReadMdbTable(database(), u"PEOLOT"_s).rows.size(), 2);
}

// A table whose properties block has lost its signature is read whole by libmdb, which on the
// way prints the block's bytes, blanks and line ends, on standard output ("Unrecognized
// format."). The reader program's rows come on a channel of their own, so the table is read
// as it stands and not refused as damaged.
TEST_F(MdbSourceTest, WhatTheLibraryPrintsNeverMixesWithTheRows) {
  QByteArray bytes = mdbFileBytes({{u"OTHER"_s, {{u"A"_s, Type::Text}}, {}}, actions()});
  // The catalogue's long values are on page 4; the first link holds the first table's
  // properties, which begin with the signature "MR2".
  constexpr qsizetype kLongValues = 4 * 4096;
  const qsizetype first = kLongValues + qsizetype(quint8(bytes[kLongValues + 0x0e])) +
                          (qsizetype(quint8(bytes[kLongValues + 0x0f])) << 8);
  ASSERT_EQ(bytes.mid(first + 4, 4), QByteArray("MR2\0", 4));
  bytes[first + 4] = 'X';
  const QString file = path(u"props.mdb"_s);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();

  // The library does print on standard output for this file: the reader's own output is all
  // that comes there.
  QProcess reader;
  reader.start(MdbTableRows::readerProgram(), {file, u"PEOLOT"_s});
  ASSERT_TRUE(reader.waitForFinished(30000));
  EXPECT_EQ(reader.exitCode(), 0);
  EXPECT_TRUE(reader.readAllStandardError().contains("Unrecognized format"));
  EXPECT_TRUE(reader.readAllStandardOutput().startsWith(QByteArray("GVMDB001")));

  const MdbTableRows t = ReadMdbTable(file, u"PEOLOT"_s);
  EXPECT_EQ(t.rows, ReadMdbTable(database(), u"PEOLOT"_s).rows);
  EXPECT_EQ(t.rows.size(), 2);
}

TEST_F(MdbSourceTest, FilesThatAreNoAccessDatabaseAreRefused) {
  const QString text = path(u"notes.mdb"_s);
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not an access file");
  f.close();
  EXPECT_THROW(ReadMdbTable(text, u"PEOLOT"_s), GviaError);
  EXPECT_THROW(ReadMdbTable(path(u"none.mdb"_s), u"PEOLOT"_s), GviaError);
  EXPECT_THROW(ReadMdbTable(database(), u"PEOLOT"_s, QString(), 10s, MdbTableRows::kMemoryLimit), GviaError)
      << "no reader program";
}

TEST_F(MdbSourceTest, OutputCutShortOrOutOfFormIsRefused) {
  QProcess reader;
  reader.start(MdbTableRows::readerProgram(), {database(), u"PEOLOT"_s});
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0);
  const QByteArray whole = reader.readAllStandardOutput();
  ASSERT_EQ(MdbTableRows::fromReaderOutput(whole, u"old.mdb"_s).rows.size(), 2);
  for (qsizetype n = 0; n < whole.size(); ++n)
    EXPECT_THROW(MdbTableRows::fromReaderOutput(whole.left(n), u"old.mdb"_s), GviaError) << "cut at " << n;
  EXPECT_THROW(MdbTableRows::fromReaderOutput(whole + 'E', u"old.mdb"_s), GviaError) << "a byte after the end";
  // The first row's tag stands after the magic, the column count and the six counted names.
  qsizetype row = 12;
  for (int c = 0; c < 6; ++c) row += 4 + qsizetype(quint8(whole[row])) + (qsizetype(quint8(whole[row + 1])) << 8);
  ASSERT_EQ(whole[row], 'R');
  QByteArray badType = whole;
  badType[row + 1] = 'Z';
  EXPECT_THROW(MdbTableRows::fromReaderOutput(badType, u"old.mdb"_s), GviaError) << "an unknown value type";
}

}  // namespace
}  // namespace gvia::test
