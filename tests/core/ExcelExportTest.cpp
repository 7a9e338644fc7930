/*
 * Exports rows of a small database to xlsx workbooks and checks the result by reading the XML
 * inside them. The fixture builds a fresh five-row table for each test; one test exports queries
 * from a chosen first row, the other a whole table to a named sheet. Cell text is looked for in
 * the shared strings, while the sheet XML is searched for positions, styles and numbers.
 */
#include <QFile>
#include <QProcess>

#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/export/ExcelExport.h"

namespace gvia {
namespace {

// Reads one member of the workbook (a zip) as text.
QString member(const QString& xlsx, const QString& name) {
  QProcess unzip;
  // The -p option sends the member's bytes to standard output, so nothing is unpacked to disk;
  // unzip must be on the PATH.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
  unzip.waitForFinished();
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

class ExcelExportTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(QStringLiteral("LOCAL.db"));
    // The rows bring different cases: a decimal sum, text that looks like a formula beside a NULL
    // date, a zero, quotes with a negative sum and an empty date, and plain text in the date
    // column.
    test::makeDatabase(
        db_, {QStringLiteral("CREATE TABLE TIK_COMPARE (TIKNUM TEXT, NAME TEXT, SCHUM REAL, TAR TEXT)"),
              QStringLiteral("INSERT INTO TIK_COMPARE VALUES ('000001', 'כהן משה', 1234.5, '2014-05-15')"),
              QStringLiteral("INSERT INTO TIK_COMPARE VALUES ('000002', '=1+1', 10, NULL)"),
              QStringLiteral("INSERT INTO TIK_COMPARE VALUES ('000003', 'לוי', 0, '2014-01-02')"),
              QStringLiteral("INSERT INTO TIK_COMPARE VALUES ('000004', 'אבו \"חמד\"', -3, '')"),
              QStringLiteral("INSERT INTO TIK_COMPARE VALUES ('000005', 'x', 1, 'a')")});
  }
  QString db_;
};

TEST_F(ExcelExportTest, QueryRowsWithAStyledHeaderAndValuesNeverFormulas) {
  const QString xlsx = path(QStringLiteral("גיליון.xlsx"));
  const int next = WriteQueryToExcelFile(
      xlsx, 1, db_, QStringLiteral("SELECT TIKNUM, NAME, SCHUM FROM TIK_COMPARE WHERE SCHUM > ?"), {-100});
  // All five sums exceed -100, so the header takes row 1, the records rows 2 to 6, and 7 is the
  // next free row.
  EXPECT_EQ(next, 7);
  const QString sheet = member(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
  const QString strings = member(xlsx, QStringLiteral("xl/sharedStrings.xml"));
  const QString styles = member(xlsx, QStringLiteral("xl/styles.xml"));
  EXPECT_TRUE(strings.contains(QStringLiteral("כהן משה")));
  EXPECT_TRUE(strings.contains(QStringLiteral("=1+1")));
  EXPECT_TRUE(strings.contains(QStringLiteral("TIKNUM")));
  EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C1\" s=\"1\" t=\"s\">")));  // the header style
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>1234.5</v>")));     // a number stays a number
  EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"D1\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<cols><col min=\"1\" max=\"3\" width=\"10.7")));
  EXPECT_TRUE(styles.contains(QStringLiteral("FFFFFF99")));
  EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
  EXPECT_TRUE(styles.contains(QStringLiteral("wrapText=\"1\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("<left style=\"thin\"><color rgb=\"FF000000\"/>")));

  // No records: the header only; a later first row moves everything down.
  EXPECT_EQ(WriteQueryToExcelFile(xlsx, 1, db_, QStringLiteral("SELECT * FROM TIK_COMPARE WHERE 0")), 2);
  // The header stands in row 3 and the records in rows 4 to 8, so 9 comes back.
  EXPECT_EQ(WriteQueryToExcelFile(xlsx, 3, db_, QStringLiteral("SELECT TIKNUM FROM TIK_COMPARE")), 9);
  EXPECT_TRUE(member(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"))
                  .contains(QStringLiteral("<c r=\"A3\" s=\"1\"")));
  EXPECT_THROW(WriteQueryToExcelFile(xlsx, 1, db_, QStringLiteral("SELECT nothing FROM nowhere")), GviaError);
}

TEST_F(ExcelExportTest, ATableReplacesTheOlderWorkbookOnANamedSheet) {
  const QString asked = path(QStringLiteral("רשימה 15-05-2014.xls"));
  QFile old(asked + QLatin1Char('x'));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // These bytes are no zip, so the members read below can only come from a newly written workbook.
  old.write("old");
  old.close();
  const QString written =
      ExportTableToExcelFile(asked, QStringLiteral("רשימת תיקים"), db_, QStringLiteral("TIK_COMPARE"));
  EXPECT_EQ(written, asked + QLatin1Char('x'));
  EXPECT_TRUE(
      member(written, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"רשימת תיקים\"")));
  const QString sheet = member(written, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D6\" t=\"s\">")));  // five records under the names
  // Excel stores a date as a day count: 1 January 2014 is 41640, and 134 days later gives 41774.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D2\" s=\"1\"><v>41774</v>")));  // 15/05/2014 as a date
  EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"D3\"")));  // Null leaves the cell empty
  EXPECT_TRUE(
      member(written, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("אבו \"חמד\"")));
}

}  // namespace
}  // namespace gvia
