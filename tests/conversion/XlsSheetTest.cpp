/*
 * Checks how a workbook becomes titles and records through a separate reader process whose output
 * is then parsed. One path runs the real reader on a workbook generated by a script, another puts
 * stub programs in the reader's place, and a third hands bytes straight to the parser. The parser
 * tests first take genuine output as a baseline, then cut it, extend it or build it by hand.
 * Failures are expected to surface as GviaError, leaving the test process able to read again.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/readers/XlsReaderFormat.h"
#include "core/readers/XlsSheet.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A small workbook written by xlwt (Debian's python3-xlwt): titles, a row of every kind of
// value with an empty cell and an empty text, a blank row, and a last row.
const char* kWriter = R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('list')
ws.write(0, 0, 'מספר')
ws.write(0, 2, 'תאריך')
ws.write(1, 0, 12)
ws.write(1, 1, 'כהן (משה)')
ws.write(1, 2, datetime.date(2006, 3, 1), xlwt.easyxf(num_format_str='dd/mm/yyyy'))
ws.write(1, 3, '')
ws.write(3, 1, 1500.25)
wb.save(sys.argv[1])
)PY";

class XlsSheetTest : public TempDirTest {
 protected:
  QString workbook() { return writeXls(kWriter, path(u"list.xls"_s)); }
  // What the reader program writes for a workbook.
  QByteArray readerOutput(const QString& workbookPath) {
    // The workbook path is the sole argument and the result comes back on standard output. The
    // checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    QProcess reader;
    reader.start(XlsSheet::readerProgram(), {workbookPath});
    EXPECT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0);
    return reader.readAllStandardOutput();
  }
  QString script(const QString& name, const QByteArray& body) {
    const QString p = path(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return p;
  }
};

TEST_F(XlsSheetTest, TheFirstSheetIsReadThroughTheReaderProgram) {
  ASSERT_FALSE(XlsSheet::readerProgram().isEmpty()) << "gvia-xlsread is built beside the tests' program";
  const XlsSheet sheet = XlsSheet::read(workbook());
  // Row 0 holds text in columns 0 and 2 only. The list still has four entries, because the empty
  // text in row 1 reaches column 3 and sets the sheet's width.
  EXPECT_EQ(sheet.titles, (QStringList{u"מספר"_s, QString(), u"תאריך"_s, QString()}));
  ASSERT_EQ(sheet.rows.size(), 2) << "the blank row is no record";
  EXPECT_EQ(sheet.rows[0], (QVariantList{12.0, u"כהן (משה)"_s, QDate(2006, 3, 1), QVariant()}));
  // QVariant compares numbers across types, so an integer 12 would also pass the comparison above;
  // the type needs its own check.
  EXPECT_EQ(sheet.rows[0][0].typeId(), QMetaType::Double);
  EXPECT_EQ(sheet.rows[1], (QVariantList{QVariant(), 1500.25, QVariant(), QVariant()}));
}

TEST_F(XlsSheetTest, AWorkbookThatOverrunsTheLibraryIsRefusedAndTheProgramGoesOn) {
  // A damaged workbook on which freexl writes past a buffer of its own; read in the program's
  // process it crashed the program.
  const QString damaged = QStringLiteral(GVIA_FIXTURES_DIR "/conversion/overflowing-text.xls");
  try {
    XlsSheet::read(damaged);
    ADD_FAILURE() << "the damaged workbook was read";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"overflowing-text.xls"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(XlsSheet::read(workbook()).rows.size(), 2);
}

TEST_F(XlsSheetTest, AReaderThatCrashesStallsOrTalksNonsenseIsRefusedInTime) {
  const QString book = workbook();
  struct Case {
    const char* name;
    QString reader;
  };
  // The stalling script uses exec so that sleep replaces the shell: ending the process then leaves
  // no child holding the output pipe open.
  const QList<Case> cases{
      {"crashes", script(u"crash.sh"_s, "kill -SEGV $$")},
      {"never ends", script(u"stall.sh"_s, "exec sleep 60")},
      {"writes garbage", script(u"garbage.sh"_s, "printf 'GVXLS001garbage'")},
      {"ends with an unknown code", script(u"code.sh"_s, "exit 9")},
      {"is missing", path(u"no-such-reader"_s)},
      {"is not found", QString()},
  };
  for (const Case& c : cases) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(XlsSheet::read(book, c.reader, 500ms), GviaError) << c.name;
    // The bound is loose next to the 500 ms limit, to allow for a slow machine, yet far below the
    // 60 seconds the stalled script would take.
    EXPECT_LT(clock.elapsed(), 10000) << c.name;
  }
}

TEST_F(XlsSheetTest, OutputCutShortOrOutOfOrderIsRefused) {
  const QByteArray whole = readerOutput(workbook());
  // Shows the uncut output is accepted, so the refusals below come from the cut or the added byte.
  ASSERT_EQ(XlsSheet::fromReaderOutput(whole, u"list.xls"_s).rows.size(), 2);
  for (qsizetype n = 0; n < whole.size(); ++n)
    EXPECT_THROW(XlsSheet::fromReaderOutput(whole.left(n), u"list.xls"_s), GviaError) << "cut at " << n;
  EXPECT_THROW(XlsSheet::fromReaderOutput(whole + 'E', u"list.xls"_s), GviaError) << "a byte after the end";

  // Hand-made outputs: the header, then cells.
  auto u32 = [](quint32 v) {
    // Low byte first: 0x01020304 becomes 04 03 02 01.
    QByteArray b;
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff);
    return b;
  };
  auto header = [&](quint32 rows, quint32 columns) {
    return QByteArray(xlsread::kMagic, sizeof xlsread::kMagic) + u32(rows) + u32(columns);
  };
  // One text cell: 'C', row, column, 'T', byte count, bytes. The text "x" takes 15 bytes in all.
  auto text = [&](quint32 r, quint32 c, const QByteArray& t) { return 'C' + u32(r) + u32(c) + 'T' + u32(quint32(t.size())) + t; };
  // Of rows 0 to 2, row 0 gives the titles, row 1 has no cells and is dropped, and row 2 becomes
  // the single record, with its missing column 0 filled by a null.
  EXPECT_EQ(XlsSheet::fromReaderOutput(header(3, 2) + text(2, 1, "x") + 'E', u"a"_s).rows,
            QList<QVariantList>{(QVariantList{QVariant(), u"x"_s})})
      << "titles empty, one row";
  // With a header of (2, 2) the valid rows and columns are 0 and 1, so an index of 2 is the first
  // one outside.
  const QList<std::pair<const char*, QByteArray>> bad{
      {"too many columns", header(1, xlsread::kMaxColumns + 1) + 'E'},
      {"too many rows", header(xlsread::kMaxRows + 1, 1) + 'E'},
      {"row out of the sheet", header(2, 2) + text(2, 0, "x") + 'E'},
      {"column out of the sheet", header(2, 2) + text(1, 2, "x") + 'E'},
      {"cells out of order", header(2, 2) + text(1, 1, "x") + text(1, 0, "y") + 'E'},
      {"one cell twice", header(2, 2) + text(1, 1, "x") + text(1, 1, "y") + 'E'},
      {"unknown value type", header(2, 2) + 'C' + u32(1) + u32(1) + 'Z' + 'E'},
      {"text longer than the output", header(2, 2) + 'C' + u32(1) + u32(1) + 'T' + u32(0xffffffffu) + "ab" + 'E'},
      {"another program's output", QByteArray("12|34\n")},
  };
  for (const auto& [name, bytes] : bad) EXPECT_THROW(XlsSheet::fromReaderOutput(bytes, u"a"_s), GviaError) << name;
}

}  // namespace
}  // namespace gvia::test
