/*
 * Drives the file chooser and the text sheet it opens through their real widgets: keys, clicks and
 * actions go in, and the sheet's text, the clipboard, the message prompts and PDF output are read
 * back. A test usually puts a file number in the chooser, presses CmdView and looks the sheet up
 * with loadedForm. The fixture seeds one file type and one file and gathers prompts in shown_. The
 * print and find dialogs are replaced through static hooks that outlive a test, so they are saved
 * and put back. Window events are queued, so settle() has to run between an action and the check
 * on it.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

#include "FormTest.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/MsgBox.h"
#include "filecard/ui/FormQuery1.h"
#include "filecard/ui/FormQuery1Select.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class TextSheetWindowsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    // The sheet prints the work date as today's date, so it is pinned: the expected heading holds
    // 01/05/2024.
    context().login.WorkDate = QDate(2024, 5, 1);
    context().file.CurTikNum.clear();
    mainSql(u"DELETE FROM SOGTIK"_s);
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000003', '03')"_s);
    // Answering Ok at once keeps a message from waiting for a click. The lambda holds this, so
    // TearDown has to remove it before the fixture is gone.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_ << r.prompt;
      return MsgOk;
    });
  }
  void TearDown() override {
    // Windows are closed while the interceptor still stands, so a message raised by closing would
    // be recorded and not shown.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    setMsgInterceptor({});
    // The hooks set by the tests capture locals such as the PDF path by reference; left in place
    // they would point at variables that no longer exist.
    FormQuery1::printDialog() = savedPrint_;
    FormQuery1::findPrompt() = savedFind_;
    test::OfficeTest::TearDown();
  }
  // Handling one event can post others, hence several passes. processEvents leaves deferred
  // deletions waiting, so they are sent by name; without that a closed window would still exist
  // when a test looks.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Waits until the window is active, since focus changes reach a box only in the active window.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  FormQuery1Select* openChooser() {
    FormQuery1Select::Open(nullptr);
    FormQuery1Select* chooser = loadedForm<FormQuery1Select>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(chooser));
    settle();
    return chooser;
  }
  // Selecting the old text first makes the typed number replace it. Moving the focus to a check
  // box is what makes the number box run its check, as when a user tabs out.
  void typeAndLeave(FormQuery1Select* chooser, const QString& text) {
    chooser->MaskEdBoxTik->setFocus();
    chooser->MaskEdBoxTik->selectAll();
    QTest::keyClicks(chooser->MaskEdBoxTik, text);
    chooser->CheckSel[0]->setFocus();
    settle();
  }
  QStringList shown_;
  // These initialisers run when the fixture is built, before a test can replace the hooks, so they
  // hold the originals.
  FormQuery1::PrintDialog savedPrint_ = FormQuery1::printDialog();
  FormQuery1::FindPrompt savedFind_ = FormQuery1::findPrompt();
};

TEST_F(TextSheetWindowsTest, TheChooserChecksTheNumberAndTheIndexOpensWithOrWithoutThePickingMark) {
  FormQuery1Select* chooser = openChooser();
  EXPECT_EQ(chooser->MaskEdBoxTik->boxText(), u"000000"_s);
  for (QCheckBox* box : chooser->CheckSel) EXPECT_TRUE(box->isChecked());

  typeAndLeave(chooser, u"99"_s);
  EXPECT_EQ(shown_, QStringList{u"מספר תיק לא קיים,לא חוקי !!"_s});
  // A refused number stays in the box, filled with zeros to six digits (99 becomes 000099), while
  // the current file is left untouched.
  EXPECT_EQ(chooser->MaskEdBoxTik->boxText(), u"000099"_s);
  EXPECT_EQ(context().file.CurTikNum, QString());

  typeAndLeave(chooser, u"3"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000003"_s);
  EXPECT_EQ(context().file.CurSogTik, u"03"_s);

  // F2 opens the index and leaves the chooser unmarked; the toolbar marks it as picking, and
  // leaving the box then checks nothing, until the box has the focus again.
  chooser->MaskEdBoxTik->setFocus();
  QTest::keyClick(chooser->MaskEdBoxTik, Qt::Key_F2);
  settle();
  FormIndexFiles* index = loadedForm<FormIndexFiles>();
  ASSERT_NE(index, nullptr);
  // PvsForm names the chooser on the F2 road too, so the link back does not tell the two roads
  // apart; the picking mark does.
  EXPECT_EQ(index->PvsForm.data(), chooser);
  EXPECT_FALSE(InPick(chooser));
  index->close();
  settle();
  chooser->ToolbarTik->actions().first()->trigger();
  EXPECT_TRUE(InPick(chooser));
  shown_.clear();
  // The number is set and the check called directly, without moving the focus. No file 000077
  // exists, yet under the mark there is no prompt and the current file stays 000003.
  chooser->MaskEdBoxTik->setBoxText(u"77"_s);
  chooser->NumberLeft();
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(context().file.CurTikNum, u"000003"_s);
  loadedForm<FormIndexFiles>()->close();
  chooser->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
  typeAndLeave(chooser, u"77"_s);
  EXPECT_FALSE(InPick(chooser));
  EXPECT_EQ(shown_, QStringList{u"מספר תיק לא קיים,לא חוקי !!"_s});
}

// A sheet left open on one file, asked for another from the chooser, shows the other one.
TEST_F(TextSheetWindowsTest, ASheetLeftOpenShowsTheNextFileAskedFor) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000004', '03')"_s);
  FormQuery1Select* chooser = openChooser();
  typeAndLeave(chooser, u"3"_s);
  chooser->CmdView->click();
  settle();
  FormQuery1* sheet = loadedForm<FormQuery1>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->RTB->toPlainText().contains(u"מס' תיק: 000003"_s)) << sheet->RTB->toPlainText().toStdString();
  chooser = openChooser();
  typeAndLeave(chooser, u"4"_s);
  chooser->CmdView->click();
  settle();
  sheet = loadedForm<FormQuery1>();
  ASSERT_NE(sheet, nullptr);
  const QString text = sheet->RTB->toPlainText();
  EXPECT_TRUE(text.contains(u"מס' תיק: 000004"_s)) << text.toStdString();
  // This is the telling check: a sheet that added the new file's text below the old would also
  // contain 000004.
  EXPECT_FALSE(text.contains(u"000003"_s)) << text.toStdString();
}

// The sheet shown is of the file in the chooser's box, though the file window opened another
// file meanwhile.
TEST_F(TextSheetWindowsTest, TheSheetIsOfTheFileInTheChooserWhateverFileIsCurrent) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000004', '03')"_s);
  FormQuery1Select* chooser = openChooser();
  typeAndLeave(chooser, u"3"_s);
  FormFiles* files = FormFiles::OpenFromCard(nullptr);
  files->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(files));
  test::typeOver(files->MyMaskEdBox[0], u"000004"_s);
  QTest::keyClick(files->MyMaskEdBox[0], Qt::Key_Tab);
  settle();
  // Without this the test would prove nothing: the current file has to differ from the chooser's
  // 000003 before the sheet is asked for.
  ASSERT_EQ(context().file.CurTikNum, u"000004"_s);

  chooser->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
  QTest::mouseClick(chooser->CmdView, Qt::LeftButton);
  settle();
  FormQuery1* sheet = loadedForm<FormQuery1>();
  ASSERT_NE(sheet, nullptr);
  const QString text = sheet->RTB->toPlainText();
  EXPECT_TRUE(text.contains(u"מס' תיק: 000003"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"000004"_s)) << text.toStdString();
}

TEST_F(TextSheetWindowsTest, TheSheetShowsTheTickedSectionsAndIsCopiedFoundAndPrinted) {
  context().file.CurTikNum = u"000003"_s;
  context().file.CurSogTik = u"03"_s;
  FormQuery1Select* chooser = openChooser();
  // Starts at 1, so box 0 keeps its tick; with box 7 ticked again the sheet should hold the file's
  // details and its actions, but no principals.
  for (int i = 1; i < 8; ++i) chooser->CheckSel[i]->setChecked(false);
  chooser->CheckSel[7]->setChecked(true);
  chooser->CmdView->click();
  settle();
  EXPECT_FALSE(chooser->isVisible());
  FormQuery1* sheet = loadedForm<FormQuery1>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  const QString text = sheet->RTB->toPlainText();
  EXPECT_TRUE(text.startsWith(u"שאילתא - 1\nתאריך היום: 01/05/2024\n\n\n:פרטי תיק\n"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"סוג תיק: פסק דין"_s));
  EXPECT_TRUE(text.contains(u":פרטי פעולות"_s));
  EXPECT_FALSE(text.contains(u":פרטי קרנות"_s));
  QTextCursor title(sheet->RTB->document());
  // charFormat() gives the format of the character before the cursor, so the cursor steps past the
  // first letter of the title before it is read.
  title.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(title.charFormat().fontPointSize(), 18);
  EXPECT_TRUE(title.charFormat().fontUnderline());

  // Copy with nothing selected leaves the clipboard as it was.
  QApplication::clipboard()->setText(u"קודם"_s);
  sheet->QueryCopy();
  EXPECT_EQ(QApplication::clipboard()->text(), u"קודם"_s);

  FormQuery1::findPrompt() = [](QWidget*) -> std::optional<QString> { return u"פסק דין"_s; };
  sheet->ToolbarQuery1->findChild<QAction*>(u"Find"_s)->trigger();
  EXPECT_EQ(sheet->RTB->textCursor().selectedText(), u"פסק דין"_s);
  sheet->ToolbarQuery1->findChild<QAction*>(u"Copy"_s)->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), u"פסק דין"_s);
  FormQuery1::findPrompt() = [](QWidget*) -> std::optional<QString> { return u"אין כזה"_s; };
  sheet->QueryFind();
  // The list holds just this prompt, so the earlier copy with no selection and the successful
  // search raised none.
  EXPECT_EQ(shown_, QStringList{u"חיפוש לא נמצא !!"_s});

  // With a selection the dialog offers it, and only it is printed.
  const QString pdf = path(u"sheet.pdf"_s);
  bool offered = false;
  // Stands in for the dialog: it sets the printer as a user would and returns true to go on. The
  // phrase found first is still selected, because the failed search leaves the selection alone, so
  // hasSelection arrives as true.
  FormQuery1::printDialog() = [&](QPrinter& printer, QWidget*, bool hasSelection) {
    offered = hasSelection;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (hasSelection) printer.setPrintRange(QPrinter::Selection);
    return true;
  };
  sheet->findChild<QAction*>(u"QueryPrint"_s)->trigger();
  EXPECT_TRUE(offered);
  const QString printed = test::pdfText(pdf);
  EXPECT_TRUE(printed.contains(u"פסק דין"_s)) << printed.toStdString();
  EXPECT_FALSE(printed.contains(u"תאריך היום"_s)) << printed.toStdString();
  // Printing the whole sheet to the same path brings the date line in, which shows that its
  // absence before came from the selection.
  sheet->findChild<QAction*>(u"QuerySelAll"_s)->trigger();
  sheet->findChild<QAction*>(u"QueryPrint"_s)->trigger();
  EXPECT_TRUE(test::pdfText(pdf).contains(u"תאריך היום"_s));

  // A QPointer turns null when its object is destroyed, so this tells a sheet that was deleted
  // from one merely hidden.
  QPointer<FormQuery1> alive = sheet;
  EXPECT_EQ(sheet->findChild<QAction*>(u"QueryEnd"_s)->shortcut(), QKeySequence(u"Ctrl+X"_s));
  sheet->findChild<QAction*>(u"QueryEnd"_s)->trigger();
  settle();
  EXPECT_TRUE(alive.isNull());
}

// A printed sheet keeps its long lines on the paper: the judgment's line of courts and kinds is
// wider than a sheet, and goes on under itself rather than off the sheet's edge.
TEST_F(TextSheetWindowsTest, APrintedSheetKeepsItsLongLinesOnThePaper) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'בית משפט השלום בתל אביב יפו')"_s);
  mainSql(u"INSERT INTO SOGTIKBITMISHPT (CODE, NAME) VALUES ('03', 'תביעה אזרחית בסדר דין מהיר')"_s);
  mainSql(
      u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, KISHOR_AVODA, TARPSK, SOGBITMISHPT, SOGTIKBITMISHPT, CODEPSK)"
      " VALUES ('000003', 123456, '2023', '1234567890', '2023-06-15', '05', '03', 1)"_s);
  context().file.CurTikNum = u"000003"_s;
  context().file.CurSogTik = u"03"_s;
  FormQuery1Select* chooser = openChooser();
  for (int i = 0; i < 8; ++i) chooser->CheckSel[i]->setChecked(i == 4);
  chooser->CmdView->click();
  settle();
  FormQuery1* sheet = loadedForm<FormQuery1>();
  ASSERT_NE(sheet, nullptr);
  const QString pdf = path(u"judgment.pdf"_s);
  FormQuery1::printDialog() = [&](QPrinter& printer, QWidget*, bool) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The paper is fixed so that the width at which lines wrap does not hang on the machine's
    // default.
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  };
  sheet->QueryPrint();
  const QString printed = test::pdfText(pdf);
  // Two of these words end the court's name and the kind's name, so neither was cut short. Text
  // drawn past the edge can still be read from a PDF, so word positions are checked separately.
  for (const QString& word : {u"מהיר"_s, u"יפו"_s, u"אזרחי"_s}) EXPECT_TRUE(printed.contains(word)) << word.toStdString();
  EXPECT_EQ(test::pdfWordsOffTheSheet(pdf, 2100), QStringList());
}

}  // namespace
}  // namespace gvia
