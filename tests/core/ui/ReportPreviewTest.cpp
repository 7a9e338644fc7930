#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "DrawnText.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "comm/card/RemarksReport.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/SaveFileDialog.h"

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
      return answer_;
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
  int answer_ = MsgOk;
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

// Acts on the next save dialog once it is shown, with its name box.
void whenSaveDialog(std::function<void(QFileDialog*, QLineEdit*)> act) {
  const auto shownDialog = []() -> QFileDialog* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) return d;
    return nullptr;
  };
  test::whenReady([shownDialog] { return shownDialog() != nullptr; },
                  [shownDialog, act = std::move(act)] {
                    QFileDialog* dialog = shownDialog();
                    act(dialog, dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
                  });
}

// Types a name over the suggestion, as the box offers it selected, with the focus in it.
void typeName(QFileDialog* dialog, QLineEdit* box, const QString& name) {
  dialog->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
  box->setFocus();
  box->selectAll();
  for (const QChar ch : name) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &key);
  }
}

// The real save dialog: the name it suggests for a report whose caption abbreviates with a
// quote (דו"ח), and a name typed in its box with quotes, are saved exactly as the box shows
// them; the dialog would otherwise read a quote as the start of a list of names and drop what
// stands before it. A name typed without the kind's extension gets it, the rest as typed (a
// full stop inside the name too), so the desktop knows the file.
TEST_F(ReportPreviewTest, AReportIsSavedUnderTheNameItsDialogShows) {
  context().paths.DocumentsPath = path(QStringLiteral("Documents"));
  QDir().mkpath(context().paths.DocumentsPath);
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  const struct {
    const char* typed;  // nothing: the suggestion is taken
    const char* saved;
  } cases[] = {{nullptr, "דו״ח הערות בתיקים.pdf"},
               {"סיכום \"מיוחד\" של דו\"ח.pdf", "סיכום ״מיוחד״ של דו״ח.pdf"},
               {"a\"b test", "a״b test.pdf"},
               {"דוח 15.12.2026", "דוח 15.12.2026.pdf"},
               {"REPORT.PDF", "REPORT.PDF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    told_.clear();
    QString shown;
    whenSaveDialog([&](QFileDialog* dialog, QLineEdit* box) {
      if (c.typed) typeName(dialog, box, QString::fromUtf8(c.typed));
      static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its button
      shown = box->text();
    });
    trigger(w, "ActionSavePdf");
    const QString saved = QDir(context().paths.DocumentsPath).filePath(QString::fromUtf8(c.saved));
    EXPECT_EQ(shown, QString::fromUtf8(c.saved));
    EXPECT_TRUE(QFile::exists(saved))
        << QDir(context().paths.DocumentsPath).entryList(QDir::Files).join(u'|').toStdString();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_TRUE(told_[0].prompt.contains(QDir::toNativeSeparators(saved))) << told_[0].prompt.toStdString();
  }
  EXPECT_EQ(QDir(context().paths.DocumentsPath).entryList(QDir::Files).size(), 5);
  w->close();
}

// A file already under the name to be written is asked about once before it is overwritten:
// the suggested name, or a name typed without its extension ("דוח" where "דוח.pdf" exists, the
// file the dialog writes). "No" keeps the dialog open and the file as it was, "Yes" writes the
// report over it.
TEST_F(ReportPreviewTest, TheSaveDialogAsksOnceBeforeOverwriting) {
  context().paths.DocumentsPath = path(QStringLiteral("Documents"));
  QDir().mkpath(context().paths.DocumentsPath);
  QPointer<ReportPreview> w = show();
  ASSERT_TRUE(w);
  const struct {
    const char* typed;  // nothing: the suggestion is taken
    const char* existing;
  } cases[] = {{nullptr, "דו״ח הערות בתיקים.pdf"}, {"דוח", "דוח.pdf"}};
  for (const auto& c : cases) {
    const QString existing = QDir(context().paths.DocumentsPath).filePath(QString::fromUtf8(c.existing));
    const auto contents = [&] {
      QFile f(existing);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
      QFile f(existing);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("the office's own file");
    }
    for (const int answer : {int(MsgNo), int(MsgYes)}) {
      SCOPED_TRACE(std::string(c.existing) + (answer == MsgYes ? " yes" : " no"));
      told_.clear();
      answer_ = answer;
      bool stillOpen = false;
      whenSaveDialog([&](QFileDialog* dialog, QLineEdit* box) {
        if (c.typed) typeName(dialog, box, QString::fromUtf8(c.typed));
        static_cast<QDialog*>(dialog)->accept();
        stillOpen = dialog->isVisible();
        if (stillOpen) dialog->reject();
      });
      trigger(w, "ActionSavePdf");
      ASSERT_FALSE(told_.empty());
      EXPECT_EQ(told_[0].style & 0xF, msg::YesNo);
      EXPECT_TRUE(told_[0].prompt.contains(QDir::toNativeSeparators(existing))) << told_[0].prompt.toStdString();
      if (answer == MsgNo) {
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_EQ(contents(), QByteArray("the office's own file"));
      } else {
        EXPECT_FALSE(stillOpen);
        ASSERT_EQ(told_.size(), 2u) << "one question, then where the file was saved";
        EXPECT_TRUE(told_[1].prompt.startsWith(QStringLiteral("הקובץ נשמר ב:"))) << told_[1].prompt.toStdString();
        EXPECT_TRUE(contents().startsWith("%PDF"));
      }
    }
  }
  w->close();
}

// The save dialog writes the dates of the files in Hebrew whatever the desktop's locale (the
// tests run under C.UTF-8): no month named in English ("Dec").
TEST_F(ReportPreviewTest, TheSaveDialogWritesItsDatesInHebrew) {
  QFile file(path(QStringLiteral("מכתב.pdf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
  file.close();
  QString date;
  whenSaveDialog([&](QFileDialog* dialog, QLineEdit*) {
    auto* files = dialog->findChild<QFileSystemModel*>();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      date = files->index(file.fileName(), 3).data().toString();
      return !date.isEmpty();
    }));
    dialog->reject();
  });
  AskSaveFileName(nullptr, QStringLiteral("שמירה"), path(QStringLiteral("דוח.pdf")), QStringLiteral("PDF (*.pdf)"));
  EXPECT_TRUE(date.contains(QStringLiteral("15"))) << date.toStdString();
  EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << date.toStdString();
}

// The file dialog's list names a folder and a file's size in Hebrew, and shows each whole: no
// "Folder", no "KiB", no size cut to "1,0....KiB".
TEST_F(ReportPreviewTest, TheFileDialogSaysFoldersAndSizesInHebrewAndWhole) {
  QDir().mkpath(path(QStringLiteral("מסמכים ישנים")));
  QFile file(path(QStringLiteral("מכתב.pdf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1048000, 'x'));
  file.close();
  QStringList lines;
  whenSaveDialog([&](QFileDialog* dialog, QLineEdit*) {
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return !files->index(file.fileName(), 1).data().toString().isEmpty() &&
             !files->index(path(QStringLiteral("מסמכים ישנים")), 2).data().toString().isEmpty();
    }));
    QApplication::processEvents();
    lines = test::DrawnLines(view->viewport());
    // Each cell of the size, kind and date columns as wide as the text it shows, its margins
    // and a blank apart from the next column.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
                        view->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (const QString& entry : {file.fileName(), path(QStringLiteral("מסמכים ישנים"))})
      for (int column = 1; column <= 3; ++column) {
        const QModelIndex cell = view->model()->index(files->index(entry).row(), column, view->rootIndex());
        const auto* cells = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(cell));
        ASSERT_NE(cells, nullptr);
        const QString shown = cells->displayText(cell.data(), view->locale());
        EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(shown) + margins)
            << shown.toStdString() << " in column " << column;
      }
    dialog->reject();
  });
  AskSaveFileName(nullptr, QStringLiteral("שמירה"), path(QStringLiteral("דוח.pdf")), QStringLiteral("PDF (*.pdf)"));
  // As the lines are seen, left to right: a Hebrew word's letters turned round.
  const auto seen = [](QString hebrew) {
    std::reverse(hebrew.begin(), hebrew.end());
    return hebrew;
  };
  const QString all = lines.join(u'\n');
  EXPECT_TRUE(all.contains(seen(QStringLiteral("ק״ב")) + QStringLiteral(" 1,023.44"))) << all.toStdString();
  EXPECT_TRUE(all.contains(seen(QStringLiteral("תיקייה")))) << all.toStdString();
  EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("KiB|Folder|\\.\\.\\.|\u2026")))) << all.toStdString();
}

// "הקובץ נשמר ב:" is said of a file that is there; a file that is not is said as not saved.
TEST_F(ReportPreviewTest, SavedIsSaidOnlyOfAFileThatIsThere) {
  const QString missing = path(QStringLiteral("לא נכתב.pdf"));
  try {
    TellSavedAt(missing, QStringLiteral("שמירה כ-PDF"));
    ADD_FAILURE() << "a missing file was told as saved";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(QStringLiteral("לא נשמר"))) << e.description().toStdString();
  }
  EXPECT_TRUE(told_.empty());
  QFile written(path(QStringLiteral("נכתב.pdf")));
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.close();
  TellSavedAt(written.fileName(), QStringLiteral("שמירה כ-PDF"));
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0].prompt, QStringLiteral("הקובץ נשמר ב:\n") + QDir::toNativeSeparators(written.fileName()));
}

}  // namespace
}  // namespace gvia
