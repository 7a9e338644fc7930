/*
 * Drives the editor of a fixed-sum file's principals against a test database and checks both what
 * its boxes show and what the KRANOT_KATZOV table then holds. A test seeds rows by SQL, opens the
 * window through its public opener, acts on it by direct handler calls or by simulated mouse and
 * keys, and reads the table back as text. Message boxes are intercepted, so a refusal is checked
 * by its words and a confirmation is answered by the test. Rows must be seeded before the window
 * opens, and posted events and timers must be drained before the boxes are read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <vector>

#include "FinanceWindowTest.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranotKatzov.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Holds the file 000007 of type 07 that the tests work on, the log of intercepted messages and the
// reply they get.
class FormKranotKatzovTest : public test::FinanceWindowTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000007"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000007', '07')"_s);
    context().file.CurSogTik = u"07"_s;
    // The work date is fixed because a new principal takes it as its own: the first test expects
    // 01/06/2025 in the date box and 2025-06-01 in the table.
    context().login.WorkDate = QDate(2025, 6, 1);
    // The bank tables are emptied first so that the list holds just the two added below. Tests
    // choose by position, and position 1 must be code 02.
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('05', 'ריבית')"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    // The reply is read from answer_ when a message comes up, not when the interceptor is set, so
    // a test can switch between Yes and No midway.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  // Events run before the timers are waited for, since a posted event may start a timer, and again
  // afterwards for whatever those timers posted.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  FormKranotKatzov* open() {
    OpenKranotKatzov(nullptr);
    settle();
    return formInstance<FormKranotKatzov>();
  }
  // Adds a principal of kind 01 for 100 directly to the table. An empty QVariant is stored as
  // NULL, which is how tests get a row without a method or a remark; the rate, months and bank
  // table are not set here.
  void addRow(const QString& serial, const QVariant& method = u"0"_s, const QVariant& rem = {}) {
    mainSql(
        u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, REM)"
        " VALUES ('000007', ?, '01', 100, '2024-03-15', ?, ?)"_s,
        {serial, method, rem});
  }
  // Gives one string per principal of the file, in serial order, its values joined by a bar, as in
  // 01|1000|3|12. NULL is spelled <null> so that it can't pass for an empty text.
  QStringList rows(const QString& columns) {
    QStringList out;
    const Recordset r = OpenQuery(
        mainDb(), u"SELECT %1 FROM KRANOT_KATZOV WHERE TIKNUM='000007' ORDER BY NUMINTIK"_s.arg(columns), {});
    for (const QVariantList& row : r.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
      out << values.join(u'|');
    }
    return out;
  }
  // Empty when nothing was shown. The log keeps earlier messages, so a test that expects silence
  // must clear shown_ first.
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }
  // The editor, shown, adding a principal of kind 05 for 1000 by the method in the box.
  FormKranotKatzov* newPrincipalOfMethod(int method) {
    FormKranotKatzov* form = open();
    form->show();
    form->CmdNew_Click();
    form->TextSogKrn->setText(u"5"_s);
    // Setting the text from code doesn't move the focus, so the check made on leaving the box is
    // called by hand; it turns 5 into 05.
    form->KindLeft();
    form->TextSchom->setText(u"1000"_s);
    form->ComboHeshov->setCurrentIndex(method);
    return form;
  }
  // The save button is refused with the words in Hebrew: the editor still adds, nothing stored.
  void expectSaveRefused(FormKranotKatzov* form, const QString& words) {
    // The words need only be part of the message. The empty table expected below holds only for a
    // file that had no principals before the save.
    QTest::mouseClick(form->CmdSave, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(words)) << lastPrompt().toStdString();
    EXPECT_EQ(form->EditMode, u"New"_s);
    EXPECT_EQ(rows(u"NUMINTIK"_s), QStringList{});
  }

  std::vector<MsgRequest> shown_;
  // Yes by default, so a deletion goes through unless a test sets MsgNo.
  int answer_ = MsgYes;
};

TEST_F(FormKranotKatzovTest, EmptyFileShowsDefaultsRefusesUpdateAndDeleteAndAddsTheFirstRow) {
  FormKranotKatzov* form = open();
  EXPECT_EQ(form->gridCaption->text(), u"קרנות חוב , סה'כ : 0"_s);
  EXPECT_EQ(form->TextSogKrn->text(), u"00"_s);
  EXPECT_EQ(form->dateBox->displayText(), u"01/06/2025"_s);
  EXPECT_EQ(form->TextSchom->text(), u"0.00"_s);
  EXPECT_EQ(form->TextAhozRibit->text(), u"0.00"_s);
  EXPECT_EQ(form->TextMitstarif->text(), u"0"_s);
  EXPECT_EQ(form->ComboHeshov->currentIndex(), 0);
  EXPECT_EQ(form->LabelNumInTik->text(), u"0"_s);
  EXPECT_FALSE(form->TextSogKrn->isEnabled());

  form->CmdUp_Click();
  EXPECT_EQ(lastPrompt(), u"אין קרנות כדי לעדכן!"_s);
  form->CmdDel_Click();
  EXPECT_EQ(lastPrompt(), u"אין קרנות כדי למחוק!"_s);

  form->CmdNew_Click();
  EXPECT_EQ(form->EditMode, u"New"_s);
  EXPECT_EQ(form->LabelNumInTik->text(), u"01"_s);
  EXPECT_TRUE(form->TextSogKrn->isEnabled());
  EXPECT_FALSE(form->CmdNew->isEnabled());
  // Saved with the kind still 00, the principal is refused and the editor stays in New, so the
  // same adding can be completed below.
  form->CmdSave_Click();
  EXPECT_EQ(lastPrompt(), u"סוג קרן חייב להיות שונה מ- 00 "_s);
  EXPECT_EQ(form->EditMode, u"New"_s);

  form->TextSogKrn->setText(u"5"_s);
  form->KindLeft();
  EXPECT_EQ(form->TextSogKrn->text(), u"05"_s);
  EXPECT_EQ(form->LabelSogKrn->text(), u"ריבית"_s);
  form->TextSchom->setText(u"1500.50"_s);
  // Method 2 takes its rate from a bank table: the table and months panels appear and the rate
  // panel is hidden.
  form->ComboHeshov->setCurrentIndex(2);
  EXPECT_FALSE(form->PictureTvBank->isHidden());
  EXPECT_FALSE(form->PictureMitstarif->isHidden());
  EXPECT_TRUE(form->PictureRibit->isHidden());
  form->ComboTvlatBank->setCurrentIndex(1);
  form->TextMitstarif->setText(u"3"_s);
  form->CmdSave_Click();
  EXPECT_EQ(form->EditMode, QString());
  // The date was never typed and comes from the work date. The hidden rate is still written, as 0,
  // while the empty remark becomes NULL.
  EXPECT_EQ(rows(u"NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, AHOZRIBIT, JOINMONTHS, TAVLAMAT, REM"_s),
            QStringList{u"01|05|1500.5|2025-06-01|2|0|3|02|<null>"_s});
  EXPECT_EQ(form->gridCaption->text(), u"קרנות חוב , סה'כ : 1"_s);
  EXPECT_TRUE(form->CmdNew->isEnabled());
}

// Compound methods join their interest every so many months: a principal of theirs with 0
// months is refused in Hebrew, nothing stored, and saved once the months are typed.
TEST_F(FormKranotKatzovTest, ACompoundMethodNeedsItsMonths) {
  FormKranotKatzov* form = newPrincipalOfMethod(3);
  // The rate is filled in so that the months are the one thing this method still lacks.
  form->TextAhozRibit->setText(u"12"_s);
  expectSaveRefused(form, u"1 לפחות"_s);

  QTest::mouseClick(form->TextMitstarif, Qt::LeftButton);
  // The 0 in the box is selected so that the typed 12 replaces it instead of joining it.
  form->TextMitstarif->selectAll();
  QTest::keyClicks(form->TextMitstarif, u"12"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  settle();
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM, SHITAHISH, JOINMONTHS"_s), QStringList{u"01|1000|3|12"_s});
}

TEST_F(FormKranotKatzovTest, KindBoxRefusesTextAndUnknownCodes) {
  FormKranotKatzov* form = open();
  form->CmdNew_Click();
  // What is typed, then the expected message, box text and kind name; an empty QString means no
  // message or no name. A 9 is padded to 09 before it is found missing and stays in the box, while
  // 0 passes silently, unpadded and nameless.
  struct Case {
    const char* typed;
    QString message, text, name;
  } cases[] = {{"x", u"הכנסת ערך סכום לא חוקי ! נסה שוב."_s, u"x"_s, QString()},
               {"", u"הכנסת ערך סכום לא חוקי ! נסה שוב."_s, QString(), QString()},
               {"9", u"הכנסת קוד לא קיים ! נסה שוב."_s, u"09"_s, QString()},
               {"1", QString(), u"01"_s, u"קרן חוב"_s},
               {"0", QString(), u"0"_s, QString()}};
  for (const Case& c : cases) {
    // Message and name are cleared for each case, or a leftover from the case before could satisfy
    // this one.
    shown_.clear();
    form->LabelSogKrn->clear();
    form->TextSogKrn->setText(QString::fromUtf8(c.typed));
    form->KindLeft();
    EXPECT_EQ(lastPrompt(), c.message) << c.typed;
    EXPECT_EQ(form->TextSogKrn->text(), c.text) << c.typed;
    EXPECT_EQ(form->LabelSogKrn->text(), c.name) << c.typed;
  }
}

// A stored principal shows its kind's name beside the kind's code, as the window opens on it and
// as the office moves between principals; a new one shows none.
TEST_F(FormKranotKatzovTest, AStoredPrincipalShowsItsKindsName) {
  addRow(u"01"_s);
  addRow(u"02"_s);
  // addRow writes kind 01 for both, so the second is changed here; with two different names, a
  // label that didn't follow the grid would show.
  mainSql(u"UPDATE KRANOT_KATZOV SET SOGKRN = '05' WHERE NUMINTIK = '02'"_s);
  FormKranotKatzov* form = open();
  EXPECT_EQ(form->TextSogKrn->text(), u"01"_s);
  EXPECT_EQ(form->LabelSogKrn->text(), u"קרן חוב"_s);
  form->grid->setCurrentIndex(form->gridData->index(1, 0));
  settle();
  EXPECT_EQ(form->TextSogKrn->text(), u"05"_s);
  EXPECT_EQ(form->LabelSogKrn->text(), u"ריבית"_s);
  form->CmdNew_Click();
  EXPECT_EQ(form->LabelSogKrn->text(), QString());
}

// The save checks the kind again as the box's leaving did: a kind refused there (a code not in
// the list) or one of no kind at all (0) is not stored with the principal; a known kind is
// stored in two digits.
TEST_F(FormKranotKatzovTest, TheSaveRefusesAKindTheListLacks) {
  // An empty stored value marks a case the save must refuse.
  struct Case {
    QString typed, refusal, stored;
  } cases[] = {{u"9"_s, u"הכנסת קוד לא קיים ! נסה שוב."_s, QString()},
               {u"0"_s, u"סוג קרן חייב להיות שונה מ- 00 "_s, QString()},
               {u"5"_s, QString(), u"05"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The cases share one database, and a principal stored by one would upset the row check of
    // another.
    mainSql(u"DELETE FROM KRANOT_KATZOV"_s);
    shown_.clear();
    FormKranotKatzov* form = open();
    form->show();
    form->CmdNew_Click();
    settle();
    test::typeOver(form->TextSogKrn, c.typed);
    // Tab leaves the box for real, so its own check runs before the save makes the second one.
    QTest::keyClick(form->TextSogKrn, Qt::Key_Tab);
    settle();
    form->TextSchom->setText(u"1000"_s);
    QTest::mouseClick(form->CmdSave, Qt::LeftButton);
    settle();
    if (c.stored.isEmpty()) {
      // For 9 the box already gave these same words on being left, so it is the empty table and
      // the New mode that show the save refused as well. For 0 the box says nothing, and the
      // message is the save's.
      EXPECT_EQ(lastPrompt(), c.refusal);
      EXPECT_EQ(rows(u"SOGKRN"_s), QStringList{});
      EXPECT_EQ(form->EditMode, u"New"_s);
    } else {
      EXPECT_EQ(rows(u"SOGKRN"_s), QStringList{c.stored});
    }
    form->close();
    settle();
  }
}

// The next serial is one above the highest in the file, so gaps below it aren't filled: 01, 02, 05
// gives 06, and still 06 once 02 is deleted. Deleting 05 as well leaves 01, and 02 is offered
// again.
TEST_F(FormKranotKatzovTest, NumberingSkipsFreedSerialsAndDeleteMovesToTheNearestLower) {
  for (const QString& serial : {u"01"_s, u"02"_s, u"05"_s}) addRow(serial);
  FormKranotKatzov* form = open();
  EXPECT_EQ(form->LabelNumInTik->text(), u"01"_s);
  EXPECT_EQ(form->LabelSogKrn->text(), u"קרן חוב"_s);
  form->CmdNew_Click();
  EXPECT_EQ(form->LabelNumInTik->text(), u"06"_s);
  form->CmdCancel_Click();
  // A cancelled adding leaves the label at 0, not at the first row's 01, though the file has
  // principals.
  EXPECT_EQ(form->LabelNumInTik->text(), u"0"_s);

  form->grid->setCurrentIndex(form->gridData->index(1, 0));
  // Answered No, the deletion must leave all three rows in place.
  answer_ = MsgNo;
  form->CmdDel_Click();
  EXPECT_EQ(rows(u"NUMINTIK"_s), (QStringList{u"01"_s, u"02"_s, u"05"_s}));
  answer_ = MsgYes;
  form->CmdDel_Click();
  EXPECT_EQ(rows(u"NUMINTIK"_s), (QStringList{u"01"_s, u"05"_s}));
  EXPECT_EQ(form->currentRow().text(u"NUMINTIK"_s), u"01"_s);
  form->CmdNew_Click();
  EXPECT_EQ(form->LabelNumInTik->text(), u"06"_s);
  form->CmdCancel_Click();

  // With 02 gone, position 1 is now the principal 05.
  form->grid->setCurrentIndex(form->gridData->index(1, 0));
  form->CmdDel_Click();
  form->CmdNew_Click();
  EXPECT_EQ(form->LabelNumInTik->text(), u"02"_s);
}

TEST_F(FormKranotKatzovTest, UpdateRewritesOnlyTheChosenRowAndEmptiesAnEmptiedRemark) {
  addRow(u"01"_s, u"0"_s, u"ראשונה"_s);
  // No method is stored for this row; the editor shows it as method 0.
  addRow(u"02"_s, QVariant(), u"שנייה"_s);
  FormKranotKatzov* form = open();
  form->grid->setCurrentIndex(form->gridData->index(1, 0));
  form->CmdUp_Click();
  EXPECT_EQ(form->ComboHeshov->currentIndex(), 0);
  EXPECT_EQ(form->TextRem->toPlainText(), u"שנייה"_s);
  form->TextRem->clear();
  form->ComboHeshov->setCurrentIndex(3);
  EXPECT_FALSE(form->PictureRibit->isHidden());
  EXPECT_TRUE(form->PictureTvBank->isHidden());
  form->TextAhozRibit->setText(u"5.50"_s);
  form->TextMitstarif->setText(u"12"_s);  // compound interest joins every so many months
  EXPECT_EQ(form->LabelNumInTik->text(), u"02"_s);
  form->CmdSave_Click();
  // The save must leave the grid on the updated row rather than return it to the first.
  EXPECT_EQ(form->grid->currentIndex().row(), 1);
  // Row 01 keeps its NULL rate and its remark, which shows that the update touched only 02. The
  // emptied remark is stored as NULL, not as an empty text.
  EXPECT_EQ(rows(u"NUMINTIK, SHITAHISH, AHOZRIBIT, REM"_s),
            (QStringList{u"01|0|<null>|ראשונה"_s, u"02|3|5.5|<null>"_s}));
  EXPECT_EQ(form->currentRow().text(u"NUMINTIK"_s), u"02"_s);
}

// A principal whose bank table was deleted keeps it through an update.
TEST_F(FormKranotKatzovTest, APrincipalOfADeletedBankTableKeepsItsTable) {
  addRow(u"01"_s, u"2"_s);
  // Code 07 is in neither of the two seeded tables. The months are set because method 2 is refused
  // without them, and the save below has to succeed.
  mainSql(u"UPDATE KRANOT_KATZOV SET TAVLAMAT = '07', JOINMONTHS = '03' WHERE NUMINTIK = '01'"_s);
  FormKranotKatzov* form = open();
  form->CmdUp_Click();
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"07-(טבלה שאינה קיימת)"_s);
  form->CmdSave_Click();
  EXPECT_EQ(rows(u"NUMINTIK, SHITAHISH, TAVLAMAT"_s), QStringList{u"01|2|07"_s});
}

// An update given up with "ביטול" shows the row as stored again: a remark typed into a row
// without one, or a method chosen for a row without one, is not left in the boxes for the next
// update to save.
TEST_F(FormKranotKatzovTest, ACancelledUpdateLeavesNothingTypedForTheNextSave) {
  // Both method and remark are NULL here, so the cancel has to clear the boxes even where the row
  // has no value to put in them.
  addRow(u"01"_s, QVariant(), QVariant());
  FormKranotKatzov* form = open();
  form->CmdUp_Click();
  form->TextRem->setPlainText(u"טיוטה שבוטלה"_s);
  form->ComboHeshov->setCurrentIndex(3);
  form->TextAhozRibit->setText(u"5.50"_s);
  form->TextMitstarif->setText(u"12"_s);
  form->CmdCancel_Click();
  EXPECT_EQ(form->TextRem->toPlainText(), QString());
  EXPECT_EQ(form->ComboHeshov->currentIndex(), 0);
  EXPECT_EQ(form->TextAhozRibit->text(), u"0.00"_s);

  // The second update changes the sum alone. A stored method 3 or the draft remark would mean the
  // cancelled typing had leaked through; the missing method is now written as 0.
  form->CmdUp_Click();
  form->TextSchom->setText(u"250.00"_s);
  form->CmdSave_Click();
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM, SHITAHISH, REM"_s), QStringList{u"01|250|0|<null>"_s});
}

TEST_F(FormKranotKatzovTest, WithoutBankTablesNoTableIsWritten) {
  mainSql(u"DELETE FROM TAVLATBANK"_s);
  FormKranotKatzov* form = open();
  EXPECT_EQ(form->ComboTvlatBank->count(), 0);
  form->CmdNew_Click();
  form->TextSogKrn->setText(u"01"_s);
  // No method was chosen, so no bank table is needed: the save succeeds and the table code stays
  // NULL.
  form->CmdSave_Click();
  EXPECT_EQ(rows(u"NUMINTIK, TAVLAMAT"_s), QStringList{u"01|<null>"_s});
}

// Method 2 takes its interest from a bank's table: without bank tables a fixed-sum principal of
// that method is refused in Hebrew and nothing is stored.
TEST_F(FormKranotKatzovTest, TheBankTableMethodNeedsItsTable) {
  mainSql(u"DELETE FROM TAVLATBANK"_s);
  FormKranotKatzov* form = newPrincipalOfMethod(2);
  // The months are valid, so the refusal can only be about the missing table.
  form->TextMitstarif->setText(u"3"_s);
  expectSaveRefused(form, u"יש לבחור טבלת בנק"_s);
}

TEST_F(FormKranotKatzovTest, TheFileRegisterStepOpensTheEditorForAFixedSumFile) {
  ConnectFinanceWindows();
  ASSERT_TRUE(fileLinks().guidedStepReady(u"kranot"_s));
  QWidget caller;
  // The step is opened with file type 07, which must lead to this editor, with the calling window
  // kept in PvsForm and nothing being edited yet.
  fileLinks().openGuidedStep(&caller, u"kranot"_s, u"07"_s, QString());
  settle();
  FormKranotKatzov* form = loadedForm<FormKranotKatzov>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PvsForm.data(), &caller);
  EXPECT_EQ(form->EditMode, QString());
  // Closed while the caller, a local widget that the editor refers to, still exists.
  form->close();
}

// A principal whose bank table code is not two characters (older data), reached from one on
// table 01 and saved, keeps its table rather than the first of the list.
TEST_F(FormKranotKatzovTest, APrincipalOfATableCodeOfAnyLengthKeepsItsTable) {
  addRow(u"01"_s, u"2"_s);
  addRow(u"02"_s, u"2"_s);
  mainSql(u"UPDATE KRANOT_KATZOV SET TAVLAMAT = '01', JOINMONTHS = '3' WHERE NUMINTIK = '01'"_s);
  // Five characters, where the listed codes have two: the code must be neither cut nor swapped for
  // the 01 of the row before.
  mainSql(u"UPDATE KRANOT_KATZOV SET TAVLAMAT = '00127', JOINMONTHS = '3' WHERE NUMINTIK = '02'"_s);
  FormKranotKatzov* form = open();
  form->activateWindow();
  // The arrow key has to reach the grid as it would from the keyboard, so the window must be
  // active and the grid focused first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  form->grid->setFocus();
  QTest::keyClick(form->grid, Qt::Key_Down);
  settle();
  QTest::mouseClick(form->CmdUp, Qt::LeftButton);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"00127-(טבלה שאינה קיימת)"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  settle();
  // Both rows are read back, so a code carried from one principal to the other would show; the
  // last message is printed in case the save was refused.
  EXPECT_EQ(rows(u"NUMINTIK, TAVLAMAT"_s), (QStringList{u"01|01"_s, u"02|00127"_s})) << lastPrompt().toStdString();
}

}  // namespace
}  // namespace gvia
