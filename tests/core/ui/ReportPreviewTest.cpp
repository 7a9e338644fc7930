#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "TestSupport.h"
#include "comm/card/RemarksReport.h"
#include "core/ui/ReportPreview.h"

namespace gvia {
namespace {

int pdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(60000);
  static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
  return re.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// The remarks report of a few hundred remarks, as the file card's remarks button shows it.
class ReportPreviewTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.KontMdbPath = path(QStringLiteral("Kont.db"));
    context().paths.MainMdbPath = path(QStringLiteral("Main.db"));
    context().paths.LocalMdbPath = path(QStringLiteral("LOCAL.db"));
    context().login.WorkDate = QDate(2024, 3, 5);
    QStringList kont{QStringLiteral(
        "CREATE TABLE REMARKS2 (TIK_NUM TEXT(10), H_Z TEXT(1), H_Z_NUM TEXT(2), REM_DATE DATETIME, "
        "REM_TIME DATETIME, REM LONGTEXT, SIMON TEXT(1), AIMDA_NUM TEXT(2))")};
    for (int i = 0; i < 300; ++i)
      kont
          << QStringLiteral(
                 "INSERT INTO REMARKS2 VALUES ('1234567890','ח','01','2024-03-05','%1:00','הערה %2','','01')")
                 .arg(i % 24, 2, 10, QLatin1Char('0'))
                 .arg(i);
    test::makeDatabase(context().paths.KontMdbPath, kont);
    test::makeDatabase(context().paths.MainMdbPath,
                       {QStringLiteral("CREATE TABLE AIMDA (AIMDA TEXT(2), Aimda_Name TEXT(50))")});
    test::makeDatabase(context().paths.LocalMdbPath);
  }

  ReportPreview* show() {
    std::optional<report::Report> r = BuildRemarksReport(
        QStringLiteral("SELECT * FROM REMARKS2 WHERE TIK_NUM = ?"), QStringLiteral("הערות לתיק"),
        QStringLiteral("REM_DATE,REM_TIME"), QStringLiteral("Print"), {QStringLiteral("1234567890")});
    EXPECT_TRUE(r.has_value());
    return ShowReport(std::move(*r));
  }

  void trigger(QWidget* w, const char* action) {
    QAction* a = w->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
};

TEST_F(ReportPreviewTest, ShowsTheRemarksReportModelessAndPagesThroughIt) {
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("דו\"ח הערות בתיקים"));
  EXPECT_EQ(w->objectName(), QStringLiteral("DataReportT_Remarks2"));
  const int pages = w->pageCount();
  ASSERT_GT(pages, 3);

  QLabel* label = w->findChild<QLabel*>(QStringLiteral("LabelPage"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(w->currentPage(), 1);
  trigger(w, "ActionNextPage");
  EXPECT_EQ(w->currentPage(), 2);
  EXPECT_EQ(label->text(), QStringLiteral("דף 2 מתוך %1").arg(pages));
  trigger(w, "ActionLastPage");
  EXPECT_EQ(w->currentPage(), pages);
  trigger(w, "ActionNextPage");
  EXPECT_EQ(w->currentPage(), pages) << "no page after the last";
  trigger(w, "ActionFirstPage");
  trigger(w, "ActionPreviousPage");
  EXPECT_EQ(w->currentPage(), 1);

  const qreal zoom = w->zoomFactor();
  trigger(w, "ActionZoomIn");
  EXPECT_GT(w->zoomFactor(), zoom);
  trigger(w, "ActionZoomOut");
  trigger(w, "ActionZoomOut");
  EXPECT_LT(w->zoomFactor(), zoom);

  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull()) << "closing deletes the window";
}

TEST_F(ReportPreviewTest, PrintsOnAPrinterTheSameDrawingAsThePdfAndSavesHtml) {
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  const QString saved = path(QStringLiteral("saved.pdf"));
  w->savePdf(saved);
  EXPECT_EQ(pdfPages(saved), w->pageCount());

  struct Case {
    const char* name;
    QPrinter::PrintRange range;
    int from, to;
    int pages;
  } cases[] = {{"all pages", QPrinter::AllPages, 0, 0, w->pageCount()},
               {"pages 2 to 3", QPrinter::PageRange, 2, 3, 2},
               {"current page", QPrinter::CurrentPage, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
    printer.setOutputFileName(out);
    printer.setPrintRange(c.range);
    if (c.range == QPrinter::PageRange) printer.setFromTo(c.from, c.to);
    w->printOn(printer);
    EXPECT_EQ(pdfPages(out), c.pages);
  }

  const QString html = path(QStringLiteral("r.html"));
  w->saveHtml(html);
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("הערה 299")));
  w->close();
}

// "שמירה כ-PDF" and "שמירה כדף HTML" open in the office's documents folder, under the report's
// caption, not in the folder the program was started from; the file is written where chosen.
TEST_F(ReportPreviewTest, SavingOpensInTheOfficesDocumentsFolder) {
  context().paths.DocumentsPath = path(QStringLiteral("Documents"));
  QStringList starts;
  const ReportPreview::SaveDialog kept = ReportPreview::saveDialog();
  ReportPreview::saveDialog() = [&](QWidget*, const QString&, const QString& start, const QString&) {
    starts << start;
    return start;
  };
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  QDir().mkpath(context().paths.DocumentsPath);
  trigger(w, "ActionSavePdf");
  trigger(w, "ActionSaveHtml");
  ReportPreview::saveDialog() = kept;
  const QString folder = context().paths.DocumentsPath + QLatin1Char('/');
  const QString caption = w->windowTitle();
  EXPECT_EQ(starts, (QStringList{folder + caption + QStringLiteral(".pdf"), folder + caption + QStringLiteral(".html")}));
  EXPECT_EQ(pdfPages(starts.value(0)), w->pageCount());
  EXPECT_TRUE(QFile::exists(starts.value(1)));
  w->close();
}

}  // namespace
}  // namespace gvia
