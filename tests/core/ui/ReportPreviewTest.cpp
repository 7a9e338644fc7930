#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/card/RemarksReport.h"
#include "core/ui/MsgBox.h"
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
    setMsgInterceptor([this](const MsgRequest& r) {
      told_.push_back(r);
      return int(MsgOk);
    });
  }
  void TearDown() override {
    setMsgInterceptor({});
    test::TempDirTest::TearDown();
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
  std::vector<MsgRequest> told_;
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
  // The caption's quote is the gershayim in the name.
  const QString caption = QStringLiteral("דו״ח הערות בתיקים");
  EXPECT_EQ(starts, (QStringList{folder + caption + QStringLiteral(".pdf"), folder + caption + QStringLiteral(".html")}));
  EXPECT_EQ(pdfPages(starts.value(0)), w->pageCount());
  EXPECT_TRUE(QFile::exists(starts.value(1)));
  // Each save says where the file went.
  ASSERT_EQ(told_.size(), 2u);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(told_[i].prompt.contains(QDir::toNativeSeparators(starts.value(i))))
        << told_[i].prompt.toStdString();
  w->close();
}

// The real save dialog: the name it suggests for a report whose caption abbreviates with a
// quote (דו"ח), and a name typed in its box with quotes, are saved exactly as the box shows
// them; the dialog would otherwise read a quote as the start of a list of names and drop what
// stands before it.
TEST_F(ReportPreviewTest, AReportIsSavedUnderTheNameItsDialogShows) {
  context().paths.DocumentsPath = path(QStringLiteral("Documents"));
  QDir().mkpath(context().paths.DocumentsPath);
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  const struct {
    const char* typed;  // nothing: the suggestion is taken
    const char* saved;
  } cases[] = {{nullptr, "דו״ח הערות בתיקים.pdf"},
               {"סיכום \"מיוחד\" של דו\"ח.pdf", "סיכום ״מיוחד״ של דו״ח.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    told_.clear();
    QString shown;
    test::whenReady(
        [] {
          for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog*>(top) && top->isVisible()) return true;
          return false;
        },
        [&] {
          QFileDialog* dialog = nullptr;
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) dialog = d;
          auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          if (c.typed) {
            // Typed over the suggestion, as the box offers it selected, with the focus in it.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            box->setFocus();
            box->selectAll();
            for (const QChar ch : QString::fromUtf8(c.typed)) {
              QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
              QApplication::sendEvent(box, &key);
            }
          }
          shown = box->text();
          static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its button
        });
    trigger(w, "ActionSavePdf");
    const QString saved = QDir(context().paths.DocumentsPath).filePath(QString::fromUtf8(c.saved));
    EXPECT_EQ(shown, QString::fromUtf8(c.saved));
    EXPECT_TRUE(QFile::exists(saved))
        << QDir(context().paths.DocumentsPath).entryList(QDir::Files).join(u'|').toStdString();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_TRUE(told_[0].prompt.contains(QDir::toNativeSeparators(saved))) << told_[0].prompt.toStdString();
  }
  EXPECT_EQ(QDir(context().paths.DocumentsPath).entryList(QDir::Files).size(), 2);
  w->close();
}

// Every window asks for a name to save through the one dialog that keeps the name as shown: no
// other source opens a save dialog of its own.
TEST(SaveFileDialogTest, EveryNameToSaveIsAskedThroughTheOneDialog) {
  QDir src(QStringLiteral(GVIA_FIXTURES_DIR));
  ASSERT_TRUE(src.cd(QStringLiteral("../../src")));
  QStringList others;
  int files = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    ++files;
    if (path.endsWith(QStringLiteral("core/ui/SaveFileDialog.cpp"))) continue;
    const QString text = QString::fromUtf8(file.readAll());
    if (text.contains(QStringLiteral("getSaveFileName")) || text.contains(QStringLiteral("AcceptSave")))
      others << src.relativeFilePath(path);
  }
  EXPECT_GT(files, 100) << "the sources were not found";
  EXPECT_EQ(others, QStringList());
}

}  // namespace
}  // namespace gvia
