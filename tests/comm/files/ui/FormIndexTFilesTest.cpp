#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "FormTest.h"
#include "KontIndexFixture.h"
#include "TestSupport.h"
#include "comm/files/ui/FormIndexTFiles.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormPickTik.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportPreview.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Four files came in by mail; 03-00001-14-0 is then archived and 02-00077-15-0 moved to the
// group "01".
class FormIndexTFilesTest : public test::FormTest<test::OfficeTest, FormIndexTFiles> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    test::TakeInKontFiles(context(), path(u"mailin"_s),
                          {{u"0112345145"_s, "2", u"בר"_s, u"222"_s, u"לוי"_s, u"902"_s},
                           {u"0200077150"_s, "1", u"גל"_s, u"333"_s, u"אורן"_s, u"903"_s},
                           {u"0112345138"_s, "1", u"אבן"_s, u"111"_s, u"כהן"_s, u"901"_s},
                           {u"0300001140"_s, "1", u"דן"_s, u"444"_s, u"מור"_s, u"904"_s}});
    kontSql(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = '0300001140'"_s);
    kontSql(u"UPDATE TIK SET CODE_KVUTSA = '01' WHERE NUM = '0200077150'"_s);
    kontSql(u"INSERT INTO KVUTSOT (CODE, NAME) VALUES ('01', 'משפטי')"_s);
    mainWindow_.setObjectName(u"MDIFormMain"_s);
    context().office.KontOdNum = u"12345"_s;
    context().office.KontOfficeName = u"כהן ושות'"_s;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &mainWindow_ && w != form_) w->close();
    delete loadedForm<FormPickTik>();
    deleteClosed();
    FormTest::TearDown();
  }
  FormIndexTFiles* openIndex() {
    deleteClosed();
    form_ = FormIndexTFiles::OpenFromMain(&mainWindow_);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_));
    QApplication::processEvents();
    return form_;
  }
  QString value(const QString& sql) { return Database::open(context().paths.KontMdbPath).scalar(sql).toString(); }
  QString current() const { return form_->list().rows().at(form_->currentRow()).at(form_->list().fieldIndex(u"TIK.NUM"_s)).toString(); }
  void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
    QApplication::processEvents();
  }
  void type(int box, const QString& text) {
    MaskEdBox* b = form_->MyMaskEdBox[box];
    b->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    b->selectAll();
    QTest::keyClicks(b, text);
  }

  QWidget mainWindow_;
};

TEST_F(FormIndexTFilesTest, ListsFilesInUseAndSearchesByNumberAndByName) {
  openIndex();
  EXPECT_EQ(form_->windowTitle(), u"אינדקס תיקי הוצל\"פ"_s);
  EXPECT_EQ(form_->GridCaption->text(), u" אינדקס תיקי הוצל'פ , סה'כ = 3"_s);
  EXPECT_EQ(form_->typedTikNum(), u"0000000000"_s);
  EXPECT_EQ(current(), u"0112345138"_s);
  EXPECT_EQ(form_->Grid->model()->index(0, 5).data().toString(), u"01-12345-13-8"_s);
  EXPECT_EQ(form_->Grid->model()->index(0, 4).data().toString(), u"אבן"_s);  // the mail's visual Hebrew, read
  EXPECT_TRUE(QTest::qWaitFor([&] { return form_->LabelAdv->text() == u"כהן ושות' (12345) מייצג את :"_s; }));

  // Office, serial and year; leaving the year writes the check digit; Enter in it searches.
  type(4, u"01"_s);
  type(5, u"12345"_s);
  type(6, u"14"_s);
  key(form_->MyMaskEdBox[6], Qt::Key_Tab);
  EXPECT_EQ(form_->MyMaskEdBox[7]->boxText(), u"5"_s);
  key(form_->MyMaskEdBox[7], Qt::Key_Return);
  EXPECT_EQ(current(), u"0112345145"_s);
  EXPECT_EQ(QApplication::focusWidget(), form_->Grid);

  // By the main creditor: the list in name order, the panel of names, the first name at or after.
  form_->setKey(1);
  EXPECT_TRUE(form_->FrameZoci->isVisible());
  EXPECT_FALSE(form_->FrameTikHozlp->isVisible());
  form_->TextName[0]->setText(u"ג"_s);
  key(form_->TextName[0], Qt::Key_Return);
  EXPECT_EQ(current(), u"0200077150"_s);
  // A name after every row leaves the list where it was, without a word.
  form_->TextName[0]->setText(u"ת"_s);
  key(form_->TextName[0], Qt::Key_Return);
  EXPECT_EQ(current(), u"0200077150"_s);
  EXPECT_TRUE(shown_.empty());
}

// Sorted by office and year, a file of an earlier year with a higher serial stands before the
// typed one: the typed number finds its own file all the same, and "בחר" takes that file.
TEST_F(FormIndexTFilesTest, TheOfficeYearOrderFindsTheTypedFile) {
  kontSql(u"INSERT INTO TIK (NUM) VALUES ('0150000107')"_s);
  openIndex();
  form_->setKey(3);
  EXPECT_EQ(current(), u"0150000107"_s);
  type(4, u"01"_s);
  type(5, u"12345"_s);
  type(6, u"13"_s);
  key(form_->MyMaskEdBox[6], Qt::Key_Tab);
  EXPECT_EQ(form_->MyMaskEdBox[7]->boxText(), u"8"_s);
  key(form_->MyMaskEdBox[7], Qt::Key_Return);
  EXPECT_EQ(current(), u"0112345138"_s);
}

// F5 on a file that another workstation deleted meanwhile moves nothing: the office is told so,
// not that the file moved, and the list no longer shows it.
TEST_F(FormIndexTFilesTest, AGroupMoveOfAFileDeletedMeanwhileSaysItDidNotMove) {
  openIndex();
  ASSERT_EQ(current(), u"0112345138"_s);
  ASSERT_EQ(test::otherStation(context().paths.KontMdbPath, u"DELETE FROM TIK WHERE NUM = '0112345138'"_s), 1);
  form_->ComboKvutsotMoveTo->setCurrentIndex(1);
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_F5);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"נמחק בינתיים"_s)) << shown_[0].prompt.toStdString();
  EXPECT_FALSE(form_->LabelTikMoveOk->isVisibleTo(form_));
  EXPECT_EQ(form_->rowCount(), 2);
}

TEST_F(FormIndexTFilesTest, MarksGroupsAndTheArchiveActOnTheRowsShown) {
  openIndex();
  // The group filter shows group 01 only; "mark all" marks only its file.
  form_->OptionKvutsa[1]->click();
  form_->ComboKvutsot->setCurrentIndex(1);
  emit form_->ComboKvutsot->activated(1);
  ASSERT_EQ(form_->rowCount(), 1);
  form_->CheckSimonAll->click();
  EXPECT_EQ(value(u"SELECT group_concat(NUM) FROM TIK WHERE SIMON2 = 'X'"_s), u"0200077150"_s);

  // All files again: F9 on the last row clears its mark... of the file there, and stays on it.
  form_->OptionKvutsa[0]->click();
  ASSERT_EQ(form_->rowCount(), 3);
  form_->Grid->setCurrentIndex(form_->Grid->model()->index(2, 0));
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_F9);
  EXPECT_EQ(value(u"SELECT count(*) FROM TIK WHERE SIMON2 = 'X'"_s), u"0"_s);
  EXPECT_EQ(form_->currentRow(), 2);
  // F9 on the first row marks it and moves to the next.
  form_->Grid->setCurrentIndex(form_->Grid->model()->index(0, 0));
  key(form_->Grid, Qt::Key_F9);
  EXPECT_EQ(value(u"SELECT group_concat(NUM) FROM TIK WHERE SIMON2 = 'X'"_s), u"0112345138"_s);
  EXPECT_EQ(form_->currentRow(), 1);

  // F5 moves the current file into the group chosen, and the next row becomes current.
  form_->ComboKvutsotMoveTo->setCurrentIndex(1);
  key(form_->Grid, Qt::Key_F5);
  EXPECT_EQ(value(u"SELECT CODE_KVUTSA FROM TIK WHERE NUM = '0112345145'"_s), u"01"_s);
  EXPECT_TRUE(form_->LabelTikMoveOk->isVisibleTo(form_));
  EXPECT_EQ(form_->currentRow(), 2);

  // The archive asks first; No changes nothing.
  form_->Grid->setCurrentIndex(form_->Grid->model()->index(1, 0));
  answer_ = MsgNo;
  form_->archiveCurrent();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, u"העברה לארכיב"_s);
  EXPECT_TRUE(value(u"SELECT SIMON FROM TIK WHERE NUM = '0112345145'"_s).isEmpty());
  answer_ = MsgYes;
  form_->archiveCurrent();
  EXPECT_EQ(value(u"SELECT SIMON FROM TIK WHERE NUM = '0112345145'"_s), u"A"_s);
  EXPECT_EQ(form_->GridCaption->text(), u" אינדקס תיקי הוצל'פ , סה'כ = 2"_s);
  EXPECT_EQ(current(), u"0200077150"_s);  // the row that followed

  // Archiving the marked files: the one marked file of the list.
  shown_.clear();
  form_->archiveMarked();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"1  תיקים עברו לארכיב בהצלחה ."_s);
  EXPECT_EQ(value(u"SELECT group_concat(NUM) FROM (SELECT NUM FROM TIK WHERE SIMON = 'A' ORDER BY NUM)"_s),
            u"0112345138,0112345145,0300001140"_s);
  EXPECT_EQ(form_->rowCount(), 1);

  // Again, with no file of the list marked: nothing moves, and no success is claimed.
  shown_.clear();
  form_->archiveMarked();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"לא הועבר אף תיק לארכיב: אין ברשימה תיקים מסומנים."_s);
  EXPECT_EQ(form_->rowCount(), 1);
}

TEST_F(FormIndexTFilesTest, AChoiceFromTheMainWindowShowsThePickerWithTheFile) {
  openIndex();
  form_->Grid->setCurrentIndex(form_->Grid->model()->index(1, 0));
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_Return);
  FormPickTik* picker = loadedForm<FormPickTik>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_TRUE(picker->FoundTik);
  EXPECT_EQ(currentKontFile().CurTikHozlp, u"0112345145"_s);
  EXPECT_EQ(currentKontFile().CurTikHozlpK, u"02"_s);
  EXPECT_EQ(picker->typedNumber(), u"0112345145"_s);
}

TEST_F(FormIndexTFilesTest, PrintingTheMarkedFilesPrintsOnlyThoseOfTheList) {
  kontSql(u"UPDATE TIK SET SIMON2 = 'X' WHERE NUM IN ('0200077150', '0300001140')"_s);
  openIndex();
  form_->printList(true);
  ReportPreview* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ReportPreview*>(w)) preview = p;
  ASSERT_NE(preview, nullptr);
  QStringList texts;
  for (const auto& t : preview->document().page(0).texts) texts << t.text;
  EXPECT_TRUE(texts.contains(u"02-00077-15-0"_s));
  EXPECT_FALSE(texts.contains(u"03-00001-14-0"_s));  // archived
  EXPECT_FALSE(texts.contains(u"01-12345-13-8"_s));  // not marked
}

TEST_F(FormIndexTFilesTest, AnEmptyOfficeCountsNoFilesAndSaysSo) {
  kontSql(u"DELETE FROM TIK"_s);
  openIndex();
  EXPECT_EQ(form_->GridCaption->text(), u" אינדקס תיקי הוצל'פ , סה'כ = 0"_s);
  form_->FindTik();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"אין תיקים"_s);
  form_->Choose();
  form_->FixNullForTik();
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(loadedForm<FormPickTik>(), nullptr);
}

TEST_F(FormIndexTFilesTest, MarkListsShowOneMarkEachAndRestoreAfterAQuestion) {
  kontSql(u"UPDATE TIK SET SIMON = 'L' WHERE NUM = '0200077150'"_s);
  FormIndexTFilesSimon* archive = FormIndexTFilesSimon::Open(u"A"_s, &mainWindow_);
  QWidget admin;
  admin.setObjectName(u"FormAdminKont"_s);
  FormIndexTFilesSimon* lList = FormIndexTFilesSimon::Open(u"L"_s, &admin);
  EXPECT_NE(archive, lList);
  EXPECT_EQ(archive->windowTitle(), u"רשימת תיקים בארכיב"_s);
  EXPECT_EQ(lList->windowTitle(), u"רשימת תיקים שהלשכה לא בתוך לשכות נבחרות - סימון L"_s);
  ASSERT_EQ(archive->rowCount(), 1);
  ASSERT_EQ(lList->rowCount(), 1);

  // From the work mode's list a choice only sets the current file.
  lList->Choose();
  EXPECT_EQ(currentKontFile().CurTikHozlp, u"0200077150"_s);
  EXPECT_EQ(loadedForm<FormPickTik>(), nullptr);

  // F6 asks, then clears the mark; the file is back in use.
  answer_ = MsgYes;
  archive->Grid->setFocus();
  key(archive->Grid, Qt::Key_F6);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, u"שחזור תיק"_s);
  EXPECT_TRUE(value(u"SELECT SIMON FROM TIK WHERE NUM = '0300001140'"_s).isEmpty());
  EXPECT_EQ(archive->rowCount(), 0);
  EXPECT_EQ(archive->GridCaption->text(), u" אינדקס תיקים בארכיב , סה'כ = 0"_s);
  archive->close();
  lList->close();
}

}  // namespace
}  // namespace gvia
