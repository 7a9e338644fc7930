/*
 * Checks how stored case remarks become a printable report or a filled table. The fixture builds
 * three small databases anew for each test, and BuildRemarksReport runs the caller's query on them
 * with a title, a sort order and a mode. "Show" returns no report and leaves its result in
 * HODAOT_TO_AIMDA of the workstation database, while "Print" returns a report that the tests read
 * as rows, PDF text, HTML and page layout. The failure tests first fill the table with "Show",
 * then check that a refused call leaves it as it was.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "TestSupport.h"
#include "comm/card/RemarksReport.h"
#include "core/data/DataAccess.h"
#include "core/report/ReportDocument.h"

namespace gvia {
namespace {

// Remarks of two files written from three workstations, one of which has no name in the office
// database; a communication database, an office database and a workstation database.
class RemarksReportTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.KontMdbPath = path(QStringLiteral("Kont.db"));
    context().paths.MainMdbPath = path(QStringLiteral("Main.db"));
    context().paths.LocalMdbPath = path(QStringLiteral("LOCAL.db"));
    context().login.WorkDate = QDate(2024, 3, 5);
    test::makeDatabase(
        context().paths.KontMdbPath,
        {QStringLiteral(
             "CREATE TABLE REMARKS2 (TIK_NUM TEXT(10), H_Z TEXT(1), H_Z_NUM TEXT(2), "
             "REM_DATE DATETIME, REM_TIME DATETIME, REM LONGTEXT, SIMON TEXT(1), AIMDA_NUM TEXT(2))"),
         QStringLiteral("INSERT INTO REMARKS2 VALUES ('1234567890','ח','01','2024-03-05','10:15','החייב ביקש "
                        "הסדר תשלומים',NULL,'02')"),
         QStringLiteral("INSERT INTO REMARKS2 VALUES ('1234567890','ז','01','2024-03-04','09:00','הזוכה & "
                        "<עו\"ד> עודכן',NULL,'01')"),
         QStringLiteral("INSERT INTO REMARKS2 VALUES ('5550000001',NULL,NULL,'2024-03-05','08:30','הערה בלי "
                        "עמדה ידועה',NULL,'07')"),
         QStringLiteral("INSERT INTO REMARKS2 VALUES ('5550000001','ח','02','2024-02-01','12:00','מחוץ "
                        "לטווח',NULL,'01')")});
    test::makeDatabase(context().paths.MainMdbPath,
                       {QStringLiteral("CREATE TABLE AIMDA (AIMDA TEXT(2), Aimda_Name TEXT(50))"),
                        QStringLiteral("INSERT INTO AIMDA VALUES ('01','מזכירות')"),
                        QStringLiteral("INSERT INTO AIMDA VALUES ('02','עו\"ד כהן')")});
    // Starts without any table, so HODAOT_TO_AIMDA has to come from the report build itself.
    test::makeDatabase(context().paths.LocalMdbPath);
  }

  // Opens the table afresh on each call, so it shows what the latest build left. It sorts for
  // itself, so the expected order does not hang on the order of insertion.
  Recordset table() {
    return OpenQuery(context().paths.LocalMdbPath,
                     QStringLiteral("SELECT * FROM HODAOT_TO_AIMDA ORDER BY REM_DATE, REM_TIME"));
  }
  const QString sql_ = QStringLiteral("SELECT * FROM REMARKS2 WHERE REM_DATE BETWEEN ? AND ?");
  // Bound to the two placeholders of sql_ in this order. Both ends count, and the bounds are
  // written year first like the stored dates. Of the four remarks, the one of 2024-02-01 falls out
  // and three remain.
  const QVariantList march_{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")};
};

TEST_F(RemarksReportTest, ShowModeFillsTheTableWithWorkstationNamesAndPrintsNothing) {
  // Rows of an earlier report are gone.
  test::makeDatabase(context().paths.LocalMdbPath,
                     {QStringLiteral("CREATE TABLE HODAOT_TO_AIMDA (TIK_NUM TEXT(10), OLD TEXT(1))"),
                      QStringLiteral("INSERT INTO HODAOT_TO_AIMDA VALUES ('9999999999','x')")});
  // No report comes back in this mode; the filled table is the whole result.
  EXPECT_FALSE(BuildRemarksReport(sql_, QStringLiteral("t"), QStringLiteral("REM_DATE,REM_TIME"),
                                  QStringLiteral("Show"), march_));
  Recordset rows = table();
  ASSERT_EQ(rows.recordCount(), 3);
  // SIMON of the source is not carried over, AIMDA_NAME is added at the end, and the OLD column of
  // the earlier table is gone.
  EXPECT_EQ(rows.fieldNames(), (QStringList{"TIK_NUM", "H_Z", "H_Z_NUM", "REM_DATE", "REM_TIME", "REM",
                                            "AIMDA_NUM", "AIMDA_NAME"}));
  // The rows stand in the order of table(): 4 March 09:00, then 5 March 08:30, then 5 March 10:15.
  // The name and H_Z are QVariants so that a Null can be told from an empty text.
  struct Row {
    const char* tik;
    const char* aimda;
    QVariant name;
    QVariant hz;
  } expected[] = {{"1234567890", "01", QStringLiteral("מזכירות"), QStringLiteral("ז")},
                  {"5550000001", "07", QVariant(), QVariant()},
                  {"1234567890", "02", QStringLiteral("עו\"ד כהן"), QStringLiteral("ח")}};
  for (const Row& e : expected) {
    SCOPED_TRACE(e.aimda);
    EXPECT_EQ(rows.text(QStringLiteral("TIK_NUM")), QString::fromUtf8(e.tik));
    EXPECT_EQ(rows.text(QStringLiteral("AIMDA_NUM")), QString::fromUtf8(e.aimda));
    EXPECT_EQ(rows.value(QStringLiteral("AIMDA_NAME")), e.name) << "a workstation without a name gets none";
    EXPECT_EQ(rows.value(QStringLiteral("H_Z")), e.hz) << "a Null stays Null";
    rows.moveNext();
  }
}

TEST_F(RemarksReportTest, PrintModeGivesTheReportInOrderWithItsLabelsAndCount) {
  const QString title = QStringLiteral(
      "מ-תאריך: 01/03/2024  עד-תאריך: 31/03/2024\rמתיק: 00-00000-00-0  עד-תיק: 99-99999-99-9\r"
      "מ-עמדה: 00  עד-עמדה: 99");
  std::optional<report::Report> r = BuildRemarksReport(
      sql_, title, QStringLiteral("AIMDA_NUM,REM_DATE,REM_TIME"), QStringLiteral("Print"), march_);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->decl().name, QStringLiteral("DataReportT_Remarks2"));
  // Sorted by workstation first, the remark of 10:15 from 02 comes before that of 08:30 from 07,
  // unlike the order by date and time.
  QStringList order;
  for (const QVariantList& row : r->rows().rows())
    order << row.value(r->rows().fieldIndex(QStringLiteral("AIMDA_NUM"))).toString();
  EXPECT_EQ(order, (QStringList{"01", "02", "07"}));

  const QString pdf = path(QStringLiteral("remarks.pdf"));
  r->writePdf(pdf);
  // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
  QFile::remove(QStringLiteral("/tmp/remarks.pdf"));
  QFile::copy(pdf, QStringLiteral("/tmp/remarks.pdf"));
  QProcess p;
  // Needs pdftotext on the path; the "-" sends the text to standard output. If the tool does not
  // start, the text is empty and the searches below fail.
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Directional marks around right-to-left text would break up the phrases searched for below.
  text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
  // The file number 1234567890 is printed in groups of 2, 5, 2 and 1 digits: 12-34567-89-0.
  for (const QString& expected :
       {QStringLiteral("דו\"ח הערות בתיקים"), QStringLiteral("תאריך הדפסה"), QStringLiteral("05/03/2024"),
        QStringLiteral("עד-עמדה"), QStringLiteral("12-34567-89-0"), QStringLiteral("10:15"),
        QStringLiteral("החייב ביקש הסדר תשלומים"), QStringLiteral("עו\"ד כהן"), QStringLiteral("מס\"ד"),
        QStringLiteral("מס' תיק הוצל\"פ"), QStringLiteral("נכתב מ-עמדה"), QStringLiteral("סכ\"כ הודעות")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("לפי חתך"))) << "the design caption is replaced";
  // The extracted text may put spaces or a colon between the label and the count, so the pattern
  // allows both.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("סכ\"כ הודעות\\s*:?\\s*3"))));

  // The remark holds an ampersand, angle brackets and a quote, which must reach the HTML as
  // entities and not as markup.
  const QString html = r->html();
  EXPECT_TRUE(html.contains(QStringLiteral("הזוכה &amp; &lt;עו&quot;ד&gt; עודכן")));
}

TEST_F(RemarksReportTest, AnOrderThatIsNotAFieldChangesNothing) {
  ASSERT_FALSE(BuildRemarksReport(sql_, {}, QStringLiteral("REM_DATE"), QStringLiteral("Show"), march_));
  // A field name followed by further SQL, a name that is no field, and no order at all are each
  // refused with an exception.
  for (const char* order : {"REM_DATE; DROP TABLE X", "NOPE", ""}) {
    SCOPED_TRACE(order);
    EXPECT_THROW(BuildRemarksReport(QStringLiteral("SELECT * FROM REMARKS2"), {}, QString::fromUtf8(order),
                                    QStringLiteral("Print")),
                 GviaError);
    // The refused query has no date range and would give all four remarks, so a count of 3 shows
    // that the earlier rows still stand.
    EXPECT_EQ(table().recordCount(), 3);
  }
}

TEST_F(RemarksReportTest, ABadSourceQueryKeepsTheLastReport) {
  ASSERT_FALSE(BuildRemarksReport(sql_, {}, QStringLiteral("REM_DATE"), QStringLiteral("Show"), march_));
  EXPECT_THROW(BuildRemarksReport(QStringLiteral("SELECT * FROM NO_TABLE"), {}, QStringLiteral("REM_DATE"),
                                  QStringLiteral("Print")),
               GviaError);
  // The failing source query must not cost the user the rows already there.
  EXPECT_EQ(table().recordCount(), 3);
}

TEST_F(RemarksReportTest, NoRemarksGiveAReportOfNone) {
  // No remark is dated 2030, yet a report is returned, with one page that carries the title and a
  // total of 0.
  std::optional<report::Report> r = BuildRemarksReport(
      sql_, QStringLiteral("ריק"), QStringLiteral("REM_DATE,REM_TIME"), QStringLiteral("Print"),
      {QStringLiteral("2030-01-01"), QStringLiteral("2030-01-02")});
  ASSERT_TRUE(r.has_value());
  const report::ReportDocument doc = r->layout();
  EXPECT_EQ(doc.pageCount(), 1);
  QStringList texts;
  for (const report::PlacedText& t : doc.page(0).texts) texts << t.text;
  // The list is searched for a whole text equal to "0", so a zero inside a date does not satisfy
  // it.
  EXPECT_TRUE(texts.contains(QStringLiteral("0")));
  EXPECT_TRUE(texts.contains(QStringLiteral("ריק")));
}

}  // namespace
}  // namespace gvia
