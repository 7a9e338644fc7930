/*
 * Drives two windows through their widgets and checks the outcome in labels, prompts, database
 * rows and files on disk. The first window lists attachment rows between lower and upper bounds
 * and can make a listed row wait for sending again, a waiting row being one whose SIMON is NULL.
 * The second resets an office whose outgoing file number has reached 999. Each fixture writes its
 * rows and paths in SetUp, before the test calls open(). Answers to questions come from answer_,
 * set before the click, and the prompts collect in shown_, newest at the back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/transmit/ui/FormAicolSend.h"
#include "comm/transmit/ui/FormLishkaZeroAicol.h"
#include "core/data/Database.h"
#include "core/ui/MaskEdBox.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormAicolSendTest : public test::FormTest<test::OfficeTest, FormAicolSend> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 14);
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE IF NOT EXISTS GORMIM (TABLE_NUM TEXT, KOD_TO_DO TEXT, NAME_TO_DO TEXT, PAEIL TEXT,"
                        " TADEROT TEXT, KOD_TASHLUM TEXT, FILLER TEXT, SIMON TEXT)"_s,
                        u"INSERT INTO GORMIM (TABLE_NUM, KOD_TO_DO, NAME_TO_DO) VALUES ('0030', '0100', 'א'), ('0030', '0200', 'ב')"_s});
    // Two rows carry the mark '*', a SEND_DATE and file number 005; the third has none of these
    // and still waits. The filter is therefore expected to show two rows of the three, and the
    // count of NULL marks starts at one.
    kontSql(u"INSERT INTO AICOL (TIK_NUM, H_NUM, KOD_TO_DO, LISHKA, MIS, SIDURI_NUM, SEND_DATE, SIMON) VALUES"
            " ('0312345671', '01', '0200', '03', '005', 1, '2026-05-01', '*'),"
            " ('0312345671', '02', '0100', '03', '005', 2, '2026-05-01', '*'),"
            " ('0312345671', '01', '0100', '03', NULL, 1, NULL, NULL)"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME) VALUES ('0312345671', '02', 'לוי', 'דן')"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0312345671', '01', 'בנק')"_s);
  }
};

TEST_F(FormAicolSendTest, FiltersShowsDetailsAndSendsARowAgain) {
  open();
  EXPECT_EQ(form_->DBGrid1->model()->rowCount(), 0) << "empty until the filter runs";
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"99"_s);
  EXPECT_EQ(form_->ComboGorim[1]->currentIndex(), 1);
  form_->CmdSortAicol->click();
  ASSERT_EQ(form_->DBGrid1->model()->rowCount(), 2);
  // The filter leaves the cursor on the last row, here debtor 02 with code 0100. The labels below
  // follow that row: the name from ZOCI, the debtor's number and name from HAIAV, and the GORMIM
  // name of 0100.
  EXPECT_EQ(form_->DBGrid1->currentIndex().row(), 1);
  // TIK_NUM is cut into 2, 5, 2 and 1 digits, so 0312345671 reads 03-12345-67-1.
  EXPECT_EQ(form_->DBGrid1->model()->index(0, 3).data().toString(), u"03-12345-67-1"_s) << "execution-office number";
  EXPECT_EQ(form_->LabelDetails[0]->text(), u"בנק"_s);
  EXPECT_EQ(form_->LabelDetails[1]->text(), u"02 - לוי דן"_s);
  EXPECT_EQ(form_->LabelDetails[3]->text(), u"א"_s);

  // This bound is copied to the upper one as it stands, without padding. The range 5 to 5 misses
  // the stored text '005', while 005 to 005 brings both rows back.
  form_->TextFile[0]->setText(u"5"_s);
  EXPECT_EQ(form_->TextFile[1]->text(), u"5"_s);
  form_->CmdSortAicol->click();
  EXPECT_EQ(form_->DBGrid1->model()->rowCount(), 0);
  form_->TextFile[0]->setText(u"005"_s);
  form_->CmdSortAicol->click();
  ASSERT_EQ(form_->DBGrid1->model()->rowCount(), 2);

  // An office typed in the lower bound that stands in the list is copied to the upper one, one
  // digit as its two-digit code (7 is 07); a text that is none leaves the upper bound as it was.
  QLineEdit* from = form_->ComboLishka[0]->lineEdit();
  from->clear();
  // keyClicks sends 0 and 4 as separate keys, so the window also sees the half-typed 0; what
  // counts is the upper bound after the last key.
  QTest::keyClicks(from, u"04"_s);
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"04"_s);
  // Both bounds are now 04 and the stored rows belong to office 03, so nothing matches.
  form_->CmdSortAicol->click();
  EXPECT_EQ(form_->DBGrid1->model()->rowCount(), 0);
  from->clear();
  QTest::keyClicks(from, u"x"_s);
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"04"_s);
  from->clear();
  QTest::keyClicks(from, u"7"_s);
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"07"_s);
  from->clear();
  QTest::keyClicks(from, u"03"_s);
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"03"_s);
  form_->CmdSortAicol->click();
  ASSERT_EQ(form_->DBGrid1->model()->rowCount(), 2);

  form_->DBGrid1->setCurrentIndex(form_->DBGrid1->model()->index(0, 0));
  QTest::keyClick(form_->DBGrid1, Qt::Key_F9);
  EXPECT_EQ(form_->DBGrid1->currentIndex().row(), 1);
  // The count rises from one to two: F9 made one waiting row, for the selected line alone, and
  // moved the cursor on to the next line.
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 2);
}

// The bounds are walked by the keyboard, each lower bound before its upper one: Enter and the
// down arrow move on, the up arrow back, also from the office lists (whose entry the arrows
// leave alone); the upper debtor bound takes its two digits like every other box.
TEST_F(FormAicolSendTest, EnterAndArrowsWalkTheBounds) {
  open();
  form_->activateWindow();
  // Without an active window focusWidget() can be null, and press() would have no widget to send
  // its key to.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  // The key goes to whichever widget holds the focus, and the one focused afterwards is returned.
  // Each check below thus starts where the previous one ended, so their order matters.
  const auto press = [&](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    settle();
    return QApplication::focusWidget();
  };
  form_->ComboLishka[0]->setFocus();
  settle();
  EXPECT_EQ(press(Qt::Key_Down), form_->ComboLishka[1]);
  // An arrow key normally changes a combo box's entry; the bounds still reading 01 and 99 show
  // that it only moved the focus.
  EXPECT_EQ(form_->ComboLishka[0]->currentText(), u"01"_s);
  EXPECT_EQ(press(Qt::Key_Up), form_->ComboLishka[0]);
  EXPECT_EQ(form_->ComboLishka[1]->currentText(), u"99"_s);
  EXPECT_EQ(press(Qt::Key_Return), form_->ComboLishka[1]);
  EXPECT_EQ(press(Qt::Key_Return), form_->TextFile[0]);
  EXPECT_EQ(form_->TextFile[0]->selectedText(), u"000"_s);
  EXPECT_EQ(press(Qt::Key_Down), form_->TextFile[1]);
  EXPECT_EQ(press(Qt::Key_Return), form_->MaskEdBoxTik[0]);
  EXPECT_EQ(press(Qt::Key_Return), form_->MaskEdBoxTik[1]);
  EXPECT_EQ(press(Qt::Key_Return), form_->TextHaiav[0]);
  EXPECT_EQ(press(Qt::Key_Return), form_->TextHaiav[1]);
  // Two typed digits fill the box but do not move the focus; it takes a key such as Enter or an
  // arrow to leave.
  QTest::keyClicks(form_->TextHaiav[1], u"12"_s);
  settle();
  EXPECT_EQ(form_->TextHaiav[1]->text(), u"12"_s);
  EXPECT_EQ(QApplication::focusWidget(), form_->TextHaiav[1]);
  EXPECT_EQ(press(Qt::Key_Up), form_->TextHaiav[0]);
  EXPECT_EQ(press(Qt::Key_Down), form_->TextHaiav[1]);
  EXPECT_EQ(press(Qt::Key_Return), form_->ComboGorim[0]);
}

class FormLishkaZeroAicolTest : public test::FormTest<test::OfficeTest, FormLishkaZeroAicol> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('40517')"_s);
    // Office 05 stands at 999 and can be reset, while office 03 stands at 004 and serves as the
    // refused case.
    kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '05', '999'), ('40517', '03', '004')"_s);
    context().paths.MailOutPath = path(u"mailout"_s);
    QDir().mkpath(context().paths.KontDirPath + u"/Snd"_s);
    // The name joins the OD_NUM 40517, the number 999 and the office after the letter O. An empty
    // file is enough, since the tests look only at its name and presence.
    QFile f(context().paths.KontDirPath + u"/Snd/40517999.O05"_s);
    f.open(QIODevice::WriteOnly);
  }
};

TEST_F(FormLishkaZeroAicolTest, TheOfficeBoxIsSelectedOnEnteringAndEnterMovesOn) {
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  // Focus is first put on the button so that the box really receives it on the next line; setFocus
  // on a widget that already has it would bring no focus-in event.
  form_->CmdZero->setFocus();
  form_->MyMaskEdBox4->setFocus();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(form_->MyMaskEdBox4->selectedText(), u"00"_s);
  QTest::keyClick(form_->MyMaskEdBox4, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), form_->MyMaskEdBox4);
  EXPECT_TRUE(shown_.empty()) << "the office 00 is not looked up";
}

TEST_F(FormLishkaZeroAicolTest, AsksNamingWhatGoesThenResets) {
  open();
  // No office has been typed yet, so the reset stops with a message before it looks at any number.
  form_->CmdZero->click();
  EXPECT_EQ(shown_.back().prompt, u"לא בחרת בשום לשכה."_s);
  form_->MyMaskEdBox4->setText(u"03"_s);
  form_->CmdZero->click();
  EXPECT_EQ(shown_.back().prompt, u"בלשכה זו לא הגעת לקובץ עיקולים מספר 999 "_s);

  // The file locked at 999 waits unsent in Snd: the reset refuses, naming it, and keeps it.
  const QString unsent = context().paths.KontDirPath + u"/Snd/40517999.O05"_s;
  form_->MyMaskEdBox4->setText(u"05"_s);
  // The answer is already Yes, so the refusal below cannot come from a declined question.
  answer_ = MsgYes;
  form_->CmdZero->click();
  EXPECT_TRUE(shown_.back().prompt.contains(u"טרם נשלחו"_s) && shown_.back().prompt.contains(u"40517999.O05"_s))
      << shown_.back().prompt.toStdString();
  EXPECT_TRUE(QFile::exists(unsent));
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(), 2);

  // Prepared for sending, it has gone on to the mail-out folder; the reset asks, naming it.
  QDir().mkpath(context().paths.MailOutPath);
  // In the mail-out folder the same file carries B instead of O before the office: 40517999.O05
  // becomes 40517999.B05.
  const QString sent = context().paths.MailOutPath + u"/40517999.B05"_s;
  ASSERT_TRUE(QFile::rename(unsent, sent));
  answer_ = MsgNo;
  form_->CmdZero->click();
  EXPECT_TRUE(shown_.back().prompt.contains(u"40517999.B05"_s)) << "the question names the files";
  EXPECT_TRUE(QFile::exists(sent));
  // The same click with Yes deletes the sent file and the YIZ_F row of office 05. The row of
  // office 03 is the one left, and numbering restarts at 001.
  answer_ = MsgYes;
  form_->CmdZero->click();
  EXPECT_FALSE(QFile::exists(sent));
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(), 1);
  EXPECT_EQ(shown_.back().prompt, u"איפוס הלשכה הסתיים בהצלחה , והקובץ הבא שיישלח ללשכה שבחרת ימוספר 001"_s);
}

// The numbering box cleared: the office's 999 stays, and the message says no file can be made
// for it until the numbering is reset.
TEST_F(FormLishkaZeroAicolTest, AResetThatKeepsTheNumberingSaysSo) {
  // The unsent file would make the reset refuse, as in the test above, so it is removed first.
  QFile::remove(context().paths.KontDirPath + u"/Snd/40517999.O05"_s);
  open();
  form_->MyMaskEdBox4->setText(u"05"_s);
  // The box starts ticked, so one click clears it; the ASSERT stops the test if that ever changes.
  QTest::mouseClick(form_->CheckMail[0], Qt::LeftButton);
  ASSERT_FALSE(form_->CheckMail[0]->isChecked());
  answer_ = MsgYes;
  form_->CmdZero->click();
  EXPECT_EQ(Database::open(context().paths.KontMdbPath)
                .scalar(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = '05'"_s)
                .toInt(),
            1);
  EXPECT_EQ(shown_.back().prompt,
            u"איפוס הלשכה הסתיים בהצלחה, אך מספור הקבצים היוצאים של הלשכה לא אופס: הקובץ האחרון שנשלח הוא 999, "
            u"ולא ניתן להכין ללשכה קובץ חדש עד שיאופס המספור (סמן את איפוס המספור ואפס שוב)."_s);
}

}  // namespace
}  // namespace gvia
