#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/transmit/ui/FormAicol.h"
#include "comm/transmit/ui/SendToolbar.h"
#include "core/data/Database.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormAicolTest : public test::FormTest<test::OfficeTest, FormAicol> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    FormAicol::AicolAgree() = false;
    context().login.WorkDate = QDate(2026, 12, 14);
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('40517')"_s);
    kontSql(u"INSERT INTO TIK (NUM, OD_NUM, Status, K, IKUV_ALICH, SCHUM_HOV) VALUES ('0312345671', '40517', '3', '1', '0', '5000.00')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME, PAIL, IKUV_HAL, MESIRA_DT) VALUES"
            " ('0312345671', '02', 'לוי', 'דן', '1', '0', '2026-01-01'), ('0312345671', '01', 'כהן', 'רון', '1', '0', '2026-01-01')"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0312345671', '01', 'בנק')"_s);
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE IF NOT EXISTS GORMIM (TABLE_NUM TEXT, KOD_TO_DO TEXT, NAME_TO_DO TEXT, PAEIL TEXT,"
                        " TADEROT TEXT, KOD_TASHLUM TEXT, FILLER TEXT, SIMON TEXT)"_s,
                        u"INSERT INTO GORMIM VALUES ('0030', '0200', 'בנק הפועלים', '1', '2', '01', '', ''),"
                        " ('0030', '0100', 'ביטוח לאומי', '1', '1', '00', '', ''),"
                        " ('0030', '0300', 'גורם סגור', '0', '1', '01', '', 'X')"_s});
  }
  QTreeWidgetItem* gorem(int row) { return form_->ListViewGormim->topLevelItem(row); }
  // The file 03-12345-67-1 typed into its four boxes and looked up.
  void findTheFile() {
    form_->MyMaskEdBox[4]->setBoxText(u"03"_s);
    form_->MyMaskEdBox[5]->setBoxText(u"12345"_s);
    form_->MyMaskEdBox[6]->setBoxText(u"67"_s);
    form_->MyMaskEdBox[7]->setBoxText(u"1"_s);
    form_->FindTik();
  }
  int waiting() {
    return Database::open(context().paths.KontMdbPath).scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt();
  }
};

TEST_F(FormAicolTest, FindsTheFileChecksItAndMakesRowsThenLocks) {
  open();
  // Sorted by code; the inactive garnishee keeps its saved tick and is red.
  ASSERT_EQ(form_->ListViewGormim->topLevelItemCount(), 3);
  EXPECT_EQ(gorem(0)->text(4), u"0100"_s);
  EXPECT_EQ(gorem(2)->checkState(0), Qt::Checked);
  EXPECT_EQ(gorem(2)->text(2), u"לא פעיל"_s);
  gorem(2)->setCheckState(0, Qt::Unchecked);

  findTheFile();
  EXPECT_EQ(form_->MyTikHozlp, u"0312345671"_s);
  EXPECT_EQ(form_->MyMaskEdBox[9]->text(), u"0000000009.00"_s);
  ASSERT_EQ(form_->ComboHaiav->count(), 2);
  EXPECT_EQ(form_->ComboHaiav->currentText(), u"01 - כהן רון"_s);

  gorem(0)->setCheckState(0, Qt::Checked);
  gorem(1)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(form_->LabelGormim->text(), u"2"_s);
  EXPECT_EQ(form_->LabelPay->text(), u"8.00"_s);

  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(shown_.back().title, u"ביצוע עיקול"_s) << "the warning must be agreed to first";
  EXPECT_EQ(waiting(), 0);
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;  // the fund balance is 0: go on all the same
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 2);
  EXPECT_EQ(shown_.back().title, u"תקינות"_s);
  EXPECT_EQ(form_->DBGridAicol->model()->rowCount(), 2);
  EXPECT_EQ(form_->LabelAlotGormim->text(), u"8.00"_s);

  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(waiting(), 0);
  EXPECT_EQ(form_->DBGridAicol->model()->rowCount(), 0);
  EXPECT_EQ(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files), QStringList{u"40517001.O03"_s});
  EXPECT_EQ(form_->ToolbarFinish->ComboFiles->currentText(), u"40517001.O03"_s);
  EXPECT_TRUE(FormAicol::AicolAgree());
}

// Each "other asset" request keeps the description typed for it: a car for debtor 01, then
// jewels for debtor 02, locked together after the box was emptied, each line with its own.
TEST_F(FormAicolTest, EachOtherAssetRequestSendsTheTextTypedForIt) {
  open();
  findTheFile();
  gorem(1)->setCheckState(0, Qt::Checked);
  gorem(2)->setCheckState(0, Qt::Unchecked);  // the inactive garnishee's saved tick
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;
  form_->ComboNikhis->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(form_->ComboNikhis, Qt::Key_Down);
  ASSERT_EQ(form_->ComboNikhis->currentText(), u"נכס אחר"_s);
  ASSERT_TRUE(form_->TextNikhisAher->isVisibleTo(form_));
  test::typeKeys(form_->TextNikhisAher, u"רכב 12-345-67"_s);
  form_->Toolbar2->actions().first()->trigger();
  ASSERT_EQ(waiting(), 1) << (shown_.empty() ? std::string() : shown_.back().prompt.toStdString());

  form_->ComboHaiav->setCurrentIndex(1);
  ASSERT_EQ(form_->ComboHaiav->currentText().left(2), u"02"_s);
  test::typeOver(form_->TextNikhisAher, u"תכשיטים"_s);
  form_->Toolbar2->actions().first()->trigger();
  ASSERT_EQ(waiting(), 2);

  form_->TextNikhisAher->clear();
  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(waiting(), 0);
  QFile file(context().paths.KontDirPath + u"/Snd/40517001.O03"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QList<QByteArray> assets;  // debtor, asset kind and text of each line
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.mid(5, 2) == "56") assets << line.mid(19, 2) + ':' + line.mid(41).chopped(1);
  EXPECT_EQ(assets, (QList<QByteArray>{"01:04" "12-345-67 " "\x81\x8B\x98", "02:04" "\x8D\x89\x88\x89\x99\x8B\x9A"}));
}

// The attachment is made for the file the number boxes show, or not at all: another number
// typed after a file was found (the button takes no focus, so its box was never left), or a
// number refused as not found, leaves no row for the file found before.
TEST_F(FormAicolTest, TheAttachmentIsMadeOnlyForTheFileTheBoxesShow) {
  open();
  const QString parts[4] = {u"03"_s, u"12345"_s, u"67"_s, u"1"_s};
  for (int i = 0; i < 4; ++i) form_->MyMaskEdBox[4 + i]->setBoxText(parts[i]);
  form_->FindTik();
  ASSERT_EQ(form_->MyTikHozlp, u"0312345671"_s);
  gorem(0)->setCheckState(0, Qt::Checked);
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;

  form_->MyMaskEdBox[5]->setBoxText(u"54321"_s);
  shown_.clear();
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 0);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.front().prompt, u"תיק לא נמצא"_s);
  EXPECT_TRUE(form_->MyTikHozlp.isEmpty());

  form_->FindTik();
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 0);
}

// A waiting request whose debtor is gone from the file is refused as an empty lock, and its
// report names the file, the debtor and what is missing; the row stays waiting.
TEST_F(FormAicolTest, ALockOfIncompleteRequestsIsRefusedAndNamesThem) {
  kontSql(u"INSERT INTO AICOL (SIDURI_NUM, SUG_PEULA, YESHUT_NUM, TIK_NUM, LISHKA, H_NUM, SCHUM, DO_PRINT, KOD_TO_DO,"
          " KOD_IKUL, SUG_IKUL, MEZ_TKUF) VALUES (1, '56', '01', '0312345671', '03', '05', 0, 2, '0200', 2, 0, 0)"_s);
  open();
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u"אין תיקים מוכנים לעיקול!"_s);
  EXPECT_TRUE(shown_[1].prompt.contains(u"03-12345-67-1 חייב 05 - אין חייב 05"_s)) << shown_[1].prompt.toStdString();
  EXPECT_EQ(waiting(), 1);
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
}

// A lock that meets the office at 999 names, in its stop message, every request it left out and
// why: one whose debtor is gone from the file, one whose other-asset text cannot be written.
TEST_F(FormAicolTest, ALockStoppedAt999NamesEveryRequestItLeftOut) {
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '999')"_s);
  const QString row = u"INSERT INTO AICOL (SIDURI_NUM, SUG_PEULA, YESHUT_NUM, TIK_NUM, LISHKA, H_NUM, SCHUM, DO_PRINT,"
                      " KOD_TO_DO, KOD_IKUL, SUG_IKUL, MEZ_TKUF, NIKHIS_AHER) VALUES "_s;
  kontSql(row + u"(1, '56', '01', '0312345671', '03', '01', 0, 2, '0200', 2, 0, 0, NULL)"_s);
  kontSql(row + u"(2, '56', '01', '0312345671', '03', '05', 0, 2, '0200', 2, 0, 0, NULL)"_s);
  kontSql(row + u"(3, '56', '01', '0312345671', '03', '02', 0, 2, '0200', 4, 0, 0, 'Café')"_s);
  open();
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  const QString stop = shown_[0].prompt;
  for (const QString& part : {u"הגעת לקובץ מס' 999 בלשכה 03"_s, u"03-12345-67-1 חייב 05 - אין חייב 05"_s, u"Café"_s})
    EXPECT_TRUE(stop.contains(part)) << part.toStdString() << "\n in: " << stop.toStdString();
  EXPECT_EQ(waiting(), 3);
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
}

// The debtor index hands a chosen file over by the boxes' names, the file-number property and
// the lookup it invokes.
TEST_F(FormAicolTest, TakesTheFileChosenInTheDebtorIndex) {
  open();
  const QString tik = u"0312345671"_s;
  const int parts[4][3] = {{4, 0, 2}, {5, 2, 5}, {6, 7, 2}, {7, 9, 1}};
  for (const auto& p : parts) {
    auto* box = form_->findChild<QLineEdit*>(u"MyMaskEdBox(%1)"_s.arg(p[0]));
    ASSERT_NE(box, nullptr);
    box->setText(tik.mid(p[1], p[2]));
  }
  EXPECT_TRUE(form_->setProperty("MyTikHozlp", tik));
  EXPECT_TRUE(QMetaObject::invokeMethod(form_, "FindTik"));
  EXPECT_EQ(form_->MyTikHozlp, tik);
  EXPECT_EQ(form_->ComboHaiav->count(), 2);
}

// Typing a file number by the keyboard: the box entered turns yellow and the one left white,
// Enter and the arrows move between the boxes, leaving the year writes the check digit and
// leaving the check digit looks the file up; the debtor list moves on by Enter only.
TEST_F(FormAicolTest, KeyboardEntryOfTheFileNumber) {
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  const auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
  MaskEdBox** box = form_->MyMaskEdBox;
  box[4]->setFocus();
  settle();
  EXPECT_EQ(base(box[4]), kFocusColour);
  EXPECT_EQ(box[4]->selectedText(), u"00"_s);

  QTest::keyClicks(box[4], u"03"_s);
  QTest::keyClick(box[4], Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), box[5]);
  EXPECT_EQ(base(box[5]), kFocusColour);
  EXPECT_EQ(base(box[4]), kLeftColour);
  QTest::keyClicks(box[5], u"12345"_s);
  QTest::keyClick(box[5], Qt::Key_Down);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), box[6]);
  QTest::keyClick(box[6], Qt::Key_Up);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), box[5]);
  EXPECT_EQ(box[5]->selectedText(), u"12345"_s);
  EXPECT_EQ(base(box[6]), kLeftColour);
  QTest::keyClick(box[5], Qt::Key_Down);
  settle();
  QTest::keyClicks(box[6], u"67"_s);
  QTest::keyClick(box[6], Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), box[7]);
  EXPECT_EQ(box[7]->text(), u"7"_s) << "the check digit of 03-12345-67";
  EXPECT_TRUE(form_->MyTikHozlp.isEmpty());

  // The stored file carries 1; typed over the computed digit, leaving the box finds it.
  QTest::keyClicks(box[7], u"1"_s);
  QTest::keyClick(box[7], Qt::Key_Return);
  settle();
  EXPECT_TRUE(shown_.empty()) << (shown_.empty() ? "" : shown_.back().prompt.toStdString());
  EXPECT_EQ(form_->MyTikHozlp, u"0312345671"_s);
  ASSERT_EQ(QApplication::focusWidget(), form_->ComboHaiav);
  EXPECT_EQ(base(box[7]), kLeftColour);
  QTest::keyClick(form_->ComboHaiav, Qt::Key_Down);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), form_->ComboHaiav) << "the arrows choose the debtor";
  EXPECT_EQ(form_->ComboHaiav->currentIndex(), 1);
  QTest::keyClick(form_->ComboHaiav, Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), box[9]);
  EXPECT_EQ(base(box[9]), kFocusColour);
  EXPECT_EQ(box[9]->selectedText(), u"0000000009.00"_s);
}

TEST_F(FormAicolTest, RefusesInactiveGarnisheesAndSortsByHeader) {
  open();
  gorem(2)->setCheckState(0, Qt::Unchecked);
  shown_.clear();
  gorem(2)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(gorem(2)->checkState(0), Qt::Unchecked);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().title, u"גורם לא פעיל"_s);

  form_->ComboAutoSign->setCurrentIndex(1);
  form_->CheckFreeGormim(true);
  EXPECT_EQ(form_->LabelGormim->text(), u"1"_s) << "only the free active garnishee";

  form_->SortGormim(4);  // the code column again: descending
  EXPECT_EQ(gorem(0)->text(4), u"0300"_s);
  form_->SortGormim(3);  // another column: ascending by name
  EXPECT_EQ(gorem(0)->text(3), u"ביטוח לאומי"_s);
}

// A garnishee ticked in the office's saved list and since made inactive is loaded ticked, in
// red, without the check a click makes: the attachment, for one file or for the marked debtors,
// makes that check again and adds no row at all while it stays ticked.
TEST_F(FormAicolTest, NoRequestGoesToAGarnisheeTickedBeforeItWasMadeInactive) {
  kontSql(u"UPDATE HAIAV SET SIMON2 = 'X'"_s);
  for (const bool many : {false, true}) {
    SCOPED_TRACE(many ? "marked debtors" : "one file");
    open();
    if (many) form_->SetManyMode();
    ASSERT_EQ(gorem(2)->checkState(0), Qt::Checked);  // 0300, saved ticked, no longer active
    gorem(0)->setCheckState(0, Qt::Checked);
    if (!many) findTheFile();
    form_->CheckWorningAgree->setChecked(true);
    answer_ = MsgYes;
    shown_.clear();
    form_->Toolbar2->actions().first()->trigger();
    EXPECT_EQ(waiting(), 0);
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(u"0300 גורם סגור"_s)) << shown_.back().prompt.toStdString();
    form_->close();
  }
}

TEST_F(FormAicolTest, ManyModeMakesRowsForMarkedDebtors) {
  kontSql(u"UPDATE HAIAV SET SIMON2 = 'X'"_s);
  open();
  form_->SetManyMode();
  EXPECT_TRUE(form_->FrameOptions->isHidden());
  gorem(2)->setCheckState(0, Qt::Unchecked);
  gorem(0)->setCheckState(0, Qt::Checked);
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 2);
  // The bar followed the two marked debtors and is hidden again.
  EXPECT_EQ(form_->ProgressBar1->maximum(), 2);
  EXPECT_EQ(form_->ProgressBar1->value(), 2);
  EXPECT_TRUE(form_->ProgressBar1->isHidden());
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 2) << "the same requests are not added twice";

  // The sending steps carry their markers (6) to (8).
  for (int i = 5; i <= 7; ++i) {
    const auto* marker = form_->ToolbarFinish->findChild<QLabel*>(u"LabelSteps%1"_s.arg(i));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(), u"(%1)"_s.arg(i + 1));
  }
}

// The menu's attachment for one file, chosen while the window still stands open from the
// attachment for a list of files, shows the one-file window again: the file's boxes and options
// in view (the file they hold is seen before it is sent), with the one-file title and steps.
TEST_F(FormAicolTest, TheOneFileCommandAfterTheListCommandShowsTheFilesBoxesAgain) {
  open();
  findTheFile();
  ASSERT_EQ(form_->MyTikHozlp, u"0312345671"_s);
  const QString oneFileTitle = form_->windowTitle();
  const QString oneFileSteps = form_->LabelInstruct->text();

  ASSERT_EQ(WindowRegistry::open(u"FormAicol"_s, nullptr, u"many"_s), form_);
  ASSERT_TRUE(form_->FrameOptions->isHidden());
  ASSERT_EQ(WindowRegistry::open(u"FormAicol"_s, nullptr), form_);
  EXPECT_FALSE(form_->AicolToMany);
  EXPECT_FALSE(form_->FrameOptions->isHidden());
  EXPECT_FALSE(form_->LabelStep5->isHidden());
  EXPECT_TRUE(form_->LabelAicolMisomanim->isHidden());
  EXPECT_EQ(form_->windowTitle(), oneFileTitle);
  EXPECT_EQ(form_->LabelInstruct->text(), oneFileSteps);
}

// A marked debtor whose file was archived since gets no request, and the closing message names
// its file.
TEST_F(FormAicolTest, ManyModeNamesTheFilesOutOfUseItLeftOut) {
  kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0598765432', 'A')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, SIMON2) VALUES ('0598765432', '01', 'גנוז', 'X')"_s);
  kontSql(u"UPDATE HAIAV SET SIMON2 = 'X' WHERE NUM_TIK = '0312345671' AND NUM = '01'"_s);
  open();
  form_->SetManyMode();
  gorem(2)->setCheckState(0, Qt::Unchecked);
  gorem(0)->setCheckState(0, Qt::Checked);
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;
  shown_.clear();
  form_->Toolbar2->actions().first()->trigger();
  EXPECT_EQ(waiting(), 1);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא צורפו: 05-98765-43-2"_s)) << shown_.back().prompt.toStdString();
}

// A new office before its first TAB.DAT has no garnishees' list: the window says where the list
// comes from, once, in plain words, with no file error or network advice.
TEST_F(FormAicolTest, BeforeTheFirstTabDatTheWindowSaysWhereTheGarnisheesComeFrom) {
  Database::close(context().paths.KontTvMdbPath);
  ASSERT_TRUE(QFile::remove(context().paths.KontTvMdbPath));
  open();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"TAB.DAT"_s)) << shown_[0].prompt.toStdString();
  EXPECT_FALSE(shown_[0].prompt.contains(u"KONT_TV"_s));
  EXPECT_EQ(form_->ListViewGormim->topLevelItemCount(), 0);
}

// The sum box as FindTik fills it from the file's debt, and the sum the request row then carries:
// a file that owes shows 9.00 (no sum asked, written 0), a file that owes nothing shows 0.00, a
// file in credit (a negative balance) owes nothing either and asks no sum; a sum typed over the
// box is written as typed.
TEST_F(FormAicolTest, TheSumBoxShowsTheDebtAndTheRowCarriesTheSumAsked) {
  const struct {
    const char* debt;
    const char* typed;  // typed over the box, or nothing
    QString box;
    double schum;
  } cases[] = {
      {"5000.00", nullptr, u"0000000009.00"_s, 0},    {"5.00", nullptr, u"0000000009.00"_s, 0},
      {"0.00", nullptr, u"0000000000.00"_s, 0},       {"", nullptr, u"0000000000.00"_s, 0},
      {"-150.00", nullptr, u"0000000000.00"_s, 0},    {"5000.00", "1500.5", u"0000001500.50"_s, 1500.5},
      {"5000.00", "9", u"0000000009.00"_s, 0},
  };
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  gorem(1)->setCheckState(0, Qt::Checked);
  gorem(2)->setCheckState(0, Qt::Unchecked);
  form_->CheckWorningAgree->setChecked(true);
  answer_ = MsgYes;
  const QString parts[4] = {u"03"_s, u"12345"_s, u"67"_s, u"1"_s};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.debt) + " typed " + (c.typed ? c.typed : "-"));
    kontSql(u"DELETE FROM AICOL"_s);
    kontSql(u"UPDATE TIK SET SCHUM_HOV = ?"_s, {QString::fromUtf8(c.debt)});
    for (int i = 0; i < 4; ++i) form_->MyMaskEdBox[4 + i]->setBoxText(parts[i]);
    form_->FindTik();
    if (c.typed) {
      form_->MyMaskEdBox[9]->setFocus();
      QApplication::processEvents();
      QTest::keyClick(form_->MyMaskEdBox[9], Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(form_->MyMaskEdBox[9], QString::fromUtf8(c.typed));
      QTest::keyClick(form_->MyMaskEdBox[9], Qt::Key_Tab);
      QApplication::processEvents();
    }
    EXPECT_EQ(form_->MyMaskEdBox[9]->text(), c.box);
    form_->Toolbar2->actions().first()->trigger();
    const Recordset rows =
        Database::open(context().paths.KontMdbPath).query(u"SELECT SCHUM FROM AICOL WHERE SIMON IS NULL"_s);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(u"SCHUM"_s).toDouble(), c.schum);
  }
}

}  // namespace
}  // namespace gvia
