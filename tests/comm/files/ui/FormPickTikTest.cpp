/*
 * Drives the file picker with key presses and clicks and checks which file it finds, makes current
 * and opens. The fixture brings its files in through the mail intake, so the lookups run on rows
 * stored by the program's own code. Leaving the check digit box looks the number up; success sets
 * the picker's FoundTik and the shared currentKontFile(), and the entry button then opens the card
 * or the first query, as the options say. The last two tests change the shared current file while
 * a window is open, to show that the window keeps to its own number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../../mail/MailSamples.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "comm/card/ui/FormTQuery1.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormTikIndex.h"
#include "comm/files/ui/FormYeshoiot.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "core/data/Database.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::mailLine;

// Three files came in by mail: 01-12345-14-5 (kind "2"), 01-12345-13-8, and 02-00077-15-0,
// which the test then archives.
const QString kTik = u"0112345145"_s;
// Differs from kTik in the year and the check digit alone, so a test can move from one file to the
// other by retyping the year: 14 gives the digit 5, 13 gives 8.
const QString kOther = u"0112345138"_s;
const QString kArchived = u"0200077150"_s;

// Boxes 4 to 7 hold the office, serial, year and check digit, so 0112345145 is spread over them as
// 01, 12345, 14 and 5.
class FormPickTikTest : public test::FormTest<test::OfficeTest, FormPickTik> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    context().login.AimdaNum2 = u"01"_s;
    context().paths.MailInPath = path(u"mailin"_s);
    QDir().mkpath(context().paths.MailInPath);
    const MailFolders f = mailFolders();
    QDir().mkpath(f.rcv);
    kont().exec(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
    const QByteArrayList lines{
        mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, kTik.toLatin1()}, {u"K"_s, "2"}}),
        mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, kOther.toLatin1()}, {u"K"_s, "1"}}),
        mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, kArchived.toLatin1()}, {u"K"_s, "1"}}),
    };
    const QString name = mailFileNameOf(u"12345"_s, 1, 7);
    test::writeFile(f.rcv + u'/' + name, test::mailFile(lines));
    // If the intake fails, the assertion ends SetUp here, since the steps below need the stored
    // rows.
    ASSERT_EQ(ManualMail(name, QDate(2014, 5, 1)).outcome, ManualOutcome::Read);
    // Must follow the intake: the update needs the row the mail created, and run earlier it would
    // match nothing.
    kont().exec(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = ?"_s, {kArchived});
    // The current file is shared state outside the form, so it is emptied to keep one test's file
    // from looking like the next test's result.
    currentKontFile().CurTikHozlp.clear();
    currentKontFile().CurTikHozlpK.clear();
    ConnectTikCard();
  }
  void TearDown() override {
    // Tests that open no card get a null pointer here, and deleting null does nothing.
    delete loadedForm<FormTQuery2>();
    WindowRegistry::remove(u"FormTQuery2"_s);
    FormTest::TearDown();
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  FormPickTik* show() {
    // Pickers closed earlier are destroyed first, so that ShowPicker cannot hand one of them back;
    // one that was merely hidden comes back with its boxes as they were.
    deleteClosed();
    form_ = FormPickTik::ShowPicker();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_));
    QApplication::processEvents();
    return form_;
  }
  MaskEdBox* box(int i) { return form_->MyMaskEdBox[i]; }
  // Types a value into a box the way the user does: enter it, type over its text.
  void type(int i, const QString& text) {
    box(i)->setFocus(Qt::TabFocusReason);
    // Whatever the box does on being entered, such as padding its value, has to finish before the
    // text is selected, or the keys might not replace all of it.
    QApplication::processEvents();
    box(i)->selectAll();
    QTest::keyClicks(box(i), text);
  }
  void leave() {
    // Tab goes to whichever widget has the focus, so two calls in a row leave two boxes: the first
    // goes from the year to the check digit, the second leaves the check digit and starts the
    // lookup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Stops in the check digit box with the digit filled in but nothing looked up yet; a test calls
  // leave() once more for that.
  void typeNumber(const QString& office, const QString& serial, const QString& year) {
    type(4, office);
    type(5, serial);
    type(6, year);
    leave();
  }
  QStringList prompts() const {
    QStringList p;
    for (const MsgRequest& r : shown_) p << r.prompt;
    return p;
  }
  FormTQuery2* card() { return loadedForm<FormTQuery2>(); }
};

TEST_F(FormPickTikTest, YearFillsTheCheckDigitAndLeavingItFindsTheFile) {
  show();
  EXPECT_EQ(form_->typedNumber(), u"0000000000"_s);
  EXPECT_EQ(box(4)->format(), u"00"_s);
  // The office is typed as a single digit, yet the file found is 0112345145, so a short value
  // counts as padded with zeros on the left.
  typeNumber(u"1"_s, u"12345"_s, u"14"_s);
  EXPECT_EQ(box(7)->boxText(), u"5"_s);
  EXPECT_EQ(QApplication::focusWidget(), box(7));
  EXPECT_FALSE(form_->FoundTik);
  QTest::keyClick(box(7), Qt::Key_Return);  // moves on, and leaving the box looks the file up
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), box(7));
  EXPECT_TRUE(prompts().isEmpty());
  EXPECT_TRUE(form_->FoundTik);
  EXPECT_EQ(currentKontFile().CurTikHozlp, kTik);
  EXPECT_EQ(currentKontFile().CurTikHozlpK,
            kont().scalar(u"SELECT K FROM TIK WHERE NUM = ?"_s, {kTik}).toString());  // as stored

  // Enter in the other boxes only moves on.
  type(5, u"12345"_s);
  QTest::keyClick(box(5), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(6));
  EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(FormPickTikTest, NumbersNotInUseAreNotFoundAndTheCurrentFileStays) {
  // A current file is set beforehand so that a failed lookup that cleared or replaced it would
  // show.
  currentKontFile().CurTikHozlp = kOther;
  currentKontFile().CurTikHozlpK = u"1"_s;
  struct Case {
    const char* name;
    QString office, serial, year, digit;
  };
  const Case cases[] = {
      {"wrong check digit", u"01"_s, u"12345"_s, u"14"_s, u"4"_s},
      {"archived file", kArchived.mid(0, 2), kArchived.mid(2, 5), kArchived.mid(7, 2), kArchived.mid(9)},
      {"no such file", u"01"_s, u"12346"_s, u"14"_s, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show();
    shown_.clear();
    typeNumber(c.office, c.serial, c.year);
    // An empty digit keeps the one worked out from the year, so that case fails for want of the
    // file and not for a wrong digit.
    if (!c.digit.isEmpty()) type(7, c.digit);
    leave();
    QApplication::processEvents();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt, u"תיק לא נמצא"_s);
    EXPECT_EQ(shown_[0].title, u"חיפוש"_s);
    EXPECT_EQ(shown_[0].style, msg::Critical | msg::Rtl);
    EXPECT_FALSE(form_->FoundTik);
    EXPECT_EQ(QApplication::focusWidget(), box(4));
    EXPECT_EQ(box(4)->selectedText(), box(4)->boxText());
    EXPECT_EQ(currentKontFile().CurTikHozlp, kOther);
    EXPECT_EQ(currentKontFile().CurTikHozlpK, u"1"_s);
    // Closing lets the next show() destroy this picker, so the following case starts on a new one.
    form_->close();
  }
}

TEST_F(FormPickTikTest, AnEmptiedBoxBecomesZerosAndAShortValueIsPaddedOnEntering) {
  show();
  type(5, u"77"_s);
  leave();
  type(4, u""_s);
  // Typing an empty text sends no keys and leaves the old value selected; Delete is what empties
  // the box.
  QTest::keyClick(box(4), Qt::Key_Delete);
  leave();
  EXPECT_EQ(box(4)->boxText(), u"00"_s);
  box(5)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(box(5)->boxText(), u"00077"_s);
}

TEST_F(FormPickTikTest, EntryOpensTheCardForTheFoundFileAndEditingABoxForgetsIt) {
  show();
  typeNumber(u"01"_s, u"12345"_s, u"14"_s);
  leave();
  ASSERT_TRUE(form_->FoundTik);
  // The user changes the serial and enters without leaving the number: the file shown
  // before is not the one on screen, so it is not opened.
  type(5, u"99999"_s);
  EXPECT_FALSE(form_->FoundTik);
  QTest::mouseClick(form_->CmdEnter, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(prompts(), QStringList{u"תיק לא נמצא"_s});
  EXPECT_EQ(card(), nullptr);
  EXPECT_TRUE(form_->isVisible());

  // Typing the other file's number and entering straight away finds it and opens it.
  shown_.clear();
  type(5, u"12345"_s);
  type(6, u"13"_s);
  // Leaving the year replaces the check digit with 8. The focus is now in the check digit box, so
  // the number has not been looked up when the button is clicked.
  leave();
  QTest::mouseClick(form_->CmdEnter, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(prompts().isEmpty());
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->CurTikHozlp, kOther);
  EXPECT_TRUE(card()->PvsForm.isNull());  // the main window
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(loadedForm<FormPickTik>(), form_);  // hidden, not closed
  // The test never touches the options, so this is the picker's own preset, the one that opens the
  // card.
  EXPECT_TRUE(form_->OptionQuery[1]->isChecked());
}

TEST_F(FormPickTikTest, TheCardsChangeButtonSwitchesTheCardToAnotherFile) {
  WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, kTik});
  ASSERT_NE(card(), nullptr);
  QTest::mouseClick(card()->CmdTikHozlp, Qt::LeftButton);
  // The card opened the picker here, not show(), so form_ has to be set by hand.
  form_ = loadedForm<FormPickTik>();
  ASSERT_NE(form_, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  EXPECT_EQ(QApplication::focusWidget(), box(4));
  EXPECT_EQ(form_->typedNumber(), kTik);  // starts from the card's file

  type(6, u"13"_s);
  leave();
  leave();  // out of the check digit box: looked up
  ASSERT_TRUE(form_->FoundTik);
  QTest::mouseClick(form_->CmdEnter, Qt::LeftButton);
  EXPECT_EQ(card()->CurTikHozlp, kOther);
  EXPECT_TRUE(card()->PvsForm.isNull());
  EXPECT_TRUE(shown_.empty());

  // F5 on the card shows the hidden picker again, its found file being the card's.
  card()->activateWindow();
  QTest::keyClick(card(), Qt::Key_F5);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->typedNumber(), kOther);
}

TEST_F(FormPickTikTest, AFileChosenInAListOpensAtOnceAndCancelClosesThePicker) {
  show();
  typeNumber(u"01"_s, u"12345"_s, u"14"_s);
  leave();
  form_->CmdEnter->click();
  ASSERT_FALSE(form_->isVisible());
  FormPickTik::ShowFile(kOther, u"01"_s);
  EXPECT_EQ(form_->typedNumber(), kOther);  // the boxes show what the entry opens
  form_->CmdEnter->click();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(card()->CurTikHozlp, kOther);
  // The kind handed to ShowFile is still the current one after the entry.
  EXPECT_EQ(currentKontFile().CurTikHozlpK, u"01"_s);

  FormPickTik::ShowPicker();
  // Cancel closes the picker where the entry only hides it, which is why deleteClosed() can
  // destroy it and loadedForm() then finds none.
  form_->CmdCancel->click();
  deleteClosed();
  EXPECT_EQ(loadedForm<FormPickTik>(), nullptr);
  form_ = nullptr;
}

// The entry opens the file the picker's boxes show, though the files index made another file
// current meanwhile.
TEST_F(FormPickTikTest, EntryOpensTheFileTheBoxesShowWhateverFileAnIndexMadeCurrent) {
  show();
  typeNumber(u"01"_s, u"12345"_s, u"14"_s);
  leave();
  ASSERT_TRUE(form_->FoundTik);

  FormTikIndex* index = formInstance<FormTikIndex>();
  index->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(index));
  QAbstractItemModel* rows = index->DBGridTik->model();
  // Stays -1 if no row shows the number, and the assertion after the loop stops the test before a
  // bad row is clicked.
  int other = -1;
  for (int r = 0; r < rows->rowCount(); ++r)
    if (rows->index(r, 0).data().toString() == u"01-12345-13-8"_s) other = r;
  ASSERT_GE(other, 0);
  const QPoint at = index->DBGridTik->visualRect(rows->index(other, 0)).center();
  // An item view takes its mouse events on the viewport, and visualRect() gives viewport
  // coordinates, so the clicks go there and not to the table itself.
  QTest::mouseClick(index->DBGridTik->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(index->DBGridTik->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  ASSERT_EQ(currentKontFile().CurTikHozlp, kOther);
  ASSERT_NE(card(), nullptr);
  ASSERT_EQ(card()->CurTikHozlp, kOther);

  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  // The picker's boxes still show the first file while the shared current file is the second; the
  // two must differ here or the entry below would prove nothing.
  ASSERT_EQ(form_->typedNumber(), kTik);
  QTest::mouseClick(form_->CmdEnter, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(card()->CurTikHozlp, kTik);
  EXPECT_EQ(currentKontFile().CurTikHozlp, kTik);
  delete index;
}

// The first query opened for one file writes that file's report, though the picker, shown again
// meanwhile, found another file.
TEST_F(FormPickTikTest, TheFirstQueryReportsTheFileItWasOpenedFor) {
  // One creditor per file with different names, so the report's text tells which file it was
  // written for.
  kont().exec(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'זוכה ראשון'), (?, '01', 'זוכה שני')"_s,
              {kTik, kOther});
  show();
  typeNumber(u"01"_s, u"12345"_s, u"14"_s);
  leave();
  ASSERT_TRUE(form_->FoundTik);
  form_->OptionQuery[0]->setChecked(true);
  QTest::mouseClick(form_->CmdEnter, Qt::LeftButton);
  // Held by QPointer because show() below destroys closed forms; were the query among them, the
  // pointer would turn null instead of dangling.
  QPointer<FormYeshoiot> query = loadedForm<FormYeshoiot>();
  ASSERT_NE(query, nullptr);
  ASSERT_EQ(query->LabelTik->text(), u"01-12345-14-5"_s);

  show();
  // The picker kept the first file's number, so the new year and its check digit are enough to
  // reach the second file.
  type(6, u"13"_s);
  leave();
  leave();
  ASSERT_TRUE(form_->FoundTik);
  ASSERT_EQ(currentKontFile().CurTikHozlp, kOther);

  query->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(query));
  query->Command(u"DelAll"_s);
  query->ListYeshot->item(3)->setCheckState(Qt::Checked);  // creditors
  QTest::mouseClick(query->CmdOk, Qt::LeftButton);
  FormTQuery1* viewer = loadedForm<FormTQuery1>();
  ASSERT_NE(viewer, nullptr);
  // The shared current file is the second one by now, so a report that took its number from there
  // would name the second creditor.
  const QString page = viewer->WebBrowser1->toPlainText();
  EXPECT_TRUE(page.contains(u"זוכה ראשון"_s)) << page.toStdString();
  EXPECT_FALSE(page.contains(u"זוכה שני"_s)) << page.toStdString();
  delete viewer;
  delete query;
}

}  // namespace
}  // namespace gvia
