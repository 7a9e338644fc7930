/*
 * Drives the debt editor of a bank file through its real controls and checks what ends up in
 * KRANOT_TVEA. The fixture prepares the office database and the current file, then replaces
 * message boxes with a recorder, so a prompt is checked as data and answered at once. A test
 * usually seeds rows with SQL, opens the form, edits by keyboard, mouse or direct calls, saves,
 * and reads the table back as joined text. Seeding has to come before opening wherever the form
 * should show the rows on arrival. Focus changes matter as much as the typed text, since leaving a
 * box is what reformats or refuses its value.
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
#include "finance/ui/FormKranotTvea.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A bank file (type 77) of an office whose bank tables are built.
class FormKranotTveaTest : public test::FinanceWindowTest {
 protected:
  // The current file and its type are put in the context here because open() passes no file to the
  // form. The interceptor reads answer_ at each call, so a test can change the reply midway.
  void SetUp() override {
    OfficeTest::SetUp();
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000077', '77')"_s);
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    context().file.CurTikNum = u"000077"_s;
    context().file.CurSogTik = u"77"_s;
    context().login.WorkDate = QDate(2025, 6, 1);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  // Events are pumped on both sides of the timer wait: the first round lets queued work start its
  // timers, the second delivers what those timers posted. Checking straight after a focus change
  // without this could see the box before its handlers finished.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // The window must be active before a test moves the focus, because Qt delivers focus events to
  // widgets of the active window. Without the wait, the handlers that run on leaving a box might
  // not fire.
  FormKranotTvea* open() {
    OpenKranotTvea(nullptr);
    FormKranotTvea* form = formInstance<FormKranotTvea>();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    return form;
  }
  // Types into a box and leaves it by Tab, as the user does.
  static void typeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus();
    settle();
    // Selecting first makes the typed keys replace the old value, such as the "0.00" of an amount
    // box, instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
  }
  // Writes a debt straight to the table, past the form's own checks and formatting. The columns
  // must match the values in number and order; the serial is put in front of them, hence one extra
  // mark: two values give "?, ?, ?".
  void addRow(const QString& serial, const QString& columns, const QVariantList& values) {
    QVariantList all{serial};
    all << values;
    QStringList marks(values.size() + 1, u"?"_s);
    mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, %1) VALUES ('000077', %2)"_s.arg(columns, marks.join(u", "_s)),
            all);
  }
  // Gives one string per debt in serial order, such as "01|100". A null becomes "<null>", which
  // keeps it distinct from an empty text.
  QStringList rows(const QString& columns) {
    QStringList out;
    const Recordset r = OpenQuery(
        mainDb(), u"SELECT %1 FROM KRANOT_TVEA WHERE TIKNUM='000077' ORDER BY NUMINTIK"_s.arg(columns), {});
    for (const QVariantList& row : r.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
      out << values.join(u'|');
    }
    return out;
  }
  // Empty when nothing was shown, so it can also serve as the failure text of checks that expect
  // no message.
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
};

TEST_F(FormKranotTveaTest, AnEmptyFileAddsItsFirstDebtWithEveryField) {
  FormKranotTvea* form = open();
  EXPECT_EQ(form->windowTitle(), u"קרן חוב לתיק מסוג '77' - תיק מהבנק"_s);
  EXPECT_EQ(form->gridCaption->text(), u"קרנות חוב , סה'כ : 0"_s);
  EXPECT_EQ(form->ComboSogKeren->count(), 5);
  EXPECT_EQ(form->Text_Box(1)->text(), u"0.00"_s);
  EXPECT_FALSE(form->ComboSogKeren->isEnabled());
  form->CmdUp_Click();
  EXPECT_EQ(lastPrompt(), u"אין קרנות כדי לעדכן!"_s);
  form->CmdDel_Click();
  EXPECT_EQ(lastPrompt(), u"אין קרנות כדי למחוק!"_s);

  // Drops the two refusals above, so the later check for no messages covers just the filling in of
  // the new debt.
  shown_.clear();
  form->CmdNew_Click();
  EXPECT_EQ(form->Text_Box(0)->text(), u"01"_s);
  EXPECT_TRUE(form->Text_Box(0)->isReadOnly());
  // The list position is not the stored code: position 3 is the kind "5".
  form->ComboSogKeren->setCurrentIndex(3);
  EXPECT_EQ(form->SogKerenCode, u"5"_s);
  form->dateBox->setBoxText(u"15/03/2024"_s);
  typeAndLeave(form->Text_Box(1), u"1500.5"_s);
  EXPECT_EQ(form->Text_Box(1)->text(), u"1500.50"_s);
  typeAndLeave(form->Text_Box(2), u"12"_s);
  // The branch is read as a number on leaving the box, so "034" loses its leading zero.
  typeAndLeave(form->Text_Box(3), u"034"_s);
  EXPECT_EQ(form->Text_Box(3)->text(), u"34"_s);
  typeAndLeave(form->Text_Box(4), u"123456"_s);
  typeAndLeave(form->Text_Box(5), u"77"_s);
  typeAndLeave(form->Text_Box(6), u"10"_s);
  form->ComboMatbea->setCurrentIndex(1);
  form->TextSipor->setPlainText(u"הערה"_s);
  form->ComboHeshov->setCurrentIndex(3);
  EXPECT_TRUE(shown_.empty()) << lastPrompt().toStdString();
  form->CmdSave_Click();
  EXPECT_EQ(form->EditMode, QString());
  // Storage differs from display: the date 15/03/2024 is kept as 2024-03-15 and the amount shown
  // as 1500.50 as 1500.5. The currency is stored as its list position, 1, while the calculation
  // kind at position 3 is stored as 4.
  EXPECT_EQ(rows(u"NUMINTIK, SOGHOV, TARKEREN, SCHOM, BANK, SNIF, HISHBON, SHTARNUM, SCHOM_MATBEA, MATBEA,"
                 " SIPOR, SHITATHISHOV"_s),
            QStringList{u"01|5|2024-03-15|1500.5|12|34|123456|77|10|1|הערה|4"_s});
  EXPECT_EQ(form->gridCaption->text(), u"קרנות חוב , סה'כ : 1"_s);

  // Shown again from what was stored.
  form->ClearFields();
  form->GetFields();
  EXPECT_EQ(form->ComboSogKeren->currentText(), u"5-שיק/שטר"_s);
  EXPECT_EQ(form->ComboHeshov->currentText(), u"4 = לפי החוק (לשיק/שטר)"_s);
  EXPECT_EQ(form->ComboMatbea->currentText(), u"$"_s);
}

TEST_F(FormKranotTveaTest, ABankCodeThatIsNoNumberIsRefused) {
  FormKranotTvea* form = open();
  form->CmdNew_Click();
  typeAndLeave(form->Text_Box(2), u"ab"_s);
  // Exactly one message is expected: leaving the box must not report the same bad value twice. The
  // rejected text stays in the box for correction.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(lastPrompt(), u"הכנסת ערך סכום לא חוקי ! נסה שוב."_s);
  EXPECT_EQ(form->Text_Box(2)->text(), u"ab"_s);
  // The locked serial passes through the focus unchanged.
  form->Text_Box(0)->setFocus();
  settle();
  form->Text_Box(1)->setFocus();
  settle();
  EXPECT_EQ(form->Text_Box(0)->text(), u"01"_s);
}

TEST_F(FormKranotTveaTest, AnUpdateEmptiesTheRemarkAndTheAccountAndShowsABankCurrencyAsShekels) {
  const QString columns = u"SOGHOV, SCHOM, TARKEREN, HISHBON, SIPOR, MATBEA, SHITATHISHOV"_s;
  addRow(u"01"_s, columns, {u"6"_s, 100.0, u"2024-01-01"_s, u"555"_s, u"ראשונה"_s, u"USD"_s, u"9"_s});
  addRow(u"02"_s, columns, {u"1"_s, 200.0, u"2024-02-01"_s, u"666"_s, u"שנייה"_s, u"0"_s, u"2"_s});
  FormKranotTvea* form = open();
  // The editor opens on the first debt: a bank currency name shows as the first currency, an
  // unknown calculation kind as none.
  EXPECT_EQ(form->Text_Box(0)->text(), u"01"_s);
  EXPECT_EQ(form->ComboSogKeren->currentText(), u"6-ערבות"_s);
  EXPECT_EQ(form->ComboMatbea->currentIndex(), 0);
  EXPECT_EQ(form->ComboHeshov->currentIndex(), -1);

  form->CmdUp_Click();
  form->TextSipor->clear();
  form->Text_Box(4)->clear();
  form->CmdSave_Click();
  // Emptied texts are stored as null, not as "". The currency "USD", shown at position 0, is
  // written back as 0, and the calculation kind "9", shown as no choice, becomes 0. Debt 02 proves
  // that the update touches the edited row alone.
  EXPECT_EQ(rows(u"NUMINTIK, HISHBON, SIPOR, MATBEA, SHITATHISHOV, SCHOM"_s),
            (QStringList{u"01|<null>|<null>|0|0|100"_s, u"02|666|שנייה|0|2|200"_s}));
  EXPECT_EQ(form->currentRow().text(u"NUMINTIK"_s), u"01"_s);
}

// A bank debt stored with its bank, branch and bill number as the bank exchange gave them, opened
// for update and passed through box by box: the save keeps them as stored, never "4", "12", "123"
// nor a refusal of a dashed bill number; a bank typed over is still read as a number.
TEST_F(FormKranotTveaTest, AnUpdateKeepsTheStoredBankBranchAndBillNumber) {
  const QString columns = u"SOGHOV, SCHOM, BANK, SNIF, SHTARNUM"_s;
  addRow(u"01"_s, columns, {u"5"_s, 100.0, u"04"_s, u"012"_s, u"000000123"_s});
  addRow(u"02"_s, columns, {u"5"_s, 200.0, u"10"_s, u"800"_s, u"12-345"_s});
  FormKranotTvea* form = open();
  for (const QString& serial : {u"01"_s, u"02"_s}) {
    SCOPED_TRACE(serial.toStdString());
    form->refreshGrid(serial);
    form->CmdUp_Click();
    // Focusing the boxes in turn makes each one run its leave handling without any typing; moving
    // on to box 6 afterwards does the same for box 5.
    for (int box : {2, 3, 4, 5}) {
      form->Text_Box(box)->setFocus();
      settle();
    }
    form->Text_Box(6)->setFocus();
    settle();
    EXPECT_TRUE(shown_.empty()) << lastPrompt().toStdString();
    form->CmdSave_Click();
    settle();
  }
  EXPECT_EQ(rows(u"NUMINTIK, BANK, SNIF, SHTARNUM"_s),
            (QStringList{u"01|04|012|000000123"_s, u"02|10|800|12-345"_s}));
  form->refreshGrid(u"01"_s);
  form->CmdUp_Click();
  // The contrast to the stored "04" above: that one was merely passed through and kept its zero,
  // while a typed "07" is normalised to "7".
  typeAndLeave(form->Text_Box(2), u"07"_s);
  EXPECT_EQ(form->Text_Box(2)->text(), u"7"_s);
}

// The serial shows in a box the user cannot type over: the next free one is offered with what
// was typed kept, and the next save writes it.
TEST_F(FormKranotTveaTest, ASerialTakenMeanwhileIsToldAndTheNextFreeOneOffered) {
  addRow(u"01"_s, u"SOGHOV, SCHOM"_s, {u"1"_s, 100.0});
  FormKranotTvea* form = open();
  QTest::mouseClick(form->CmdNew, Qt::LeftButton);
  EXPECT_EQ(form->Text_Box(0)->text(), u"02"_s);
  // Another workstation saves its own debt "02" first.
  addRow(u"02"_s, u"SOGHOV, SCHOM"_s, {u"2"_s, 999.0});
  form->Text_Box(1)->setText(u"50.00"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  EXPECT_EQ(lastPrompt(), u"מספר הקרן 02 כבר קיים בתיק (נקלט בינתיים), לא נשמר דבר. הוצע המספר הפנוי הבא, 03, נא שמור שוב."_s);
  EXPECT_EQ(form->EditMode, u"New"_s);
  EXPECT_EQ(form->Text_Box(0)->text(), u"03"_s);
  EXPECT_EQ(form->Text_Box(1)->text(), u"50.00"_s);
  // The refused save must neither overwrite the other debt's 999 nor add a row.
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), (QStringList{u"01|100"_s, u"02|999"_s}));
  // Saving again with nothing retyped is enough, as the form stayed in "New" mode with the new
  // serial and the amount in place.
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  EXPECT_EQ(form->EditMode, QString());
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), (QStringList{u"01|100"_s, u"02|999"_s, u"03|50"_s}));
}

TEST_F(FormKranotTveaTest, TheFileRegistersStepOpensTheEditorOfABankFile) {
  // The links have to be connected first, since the step is reached through fileLinks() and not by
  // calling the window directly.
  ConnectFinanceWindows();
  ASSERT_TRUE(fileLinks().guidedStepReady(u"kranot"_s));
  QWidget caller;
  fileLinks().openGuidedStep(&caller, u"kranot"_s, u"77"_s, QString());
  settle();
  FormKranotTvea* form = loadedForm<FormKranotTvea>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->PvsForm.data(), &caller);
  EXPECT_EQ(form->EditMode, QString());
  // Closed while the caller, a local of this test, still exists, because PvsForm refers to it.
  form->close();
}

// A debt of a kind the list lacks, reached from one of a listed kind and saved, keeps its kind
// rather than the first of the list.
TEST_F(FormKranotTveaTest, ADebtOfAKindTheListLacksKeepsItsKind) {
  // The listed kind "6" comes first on purpose: moving down from it would expose a kind left over
  // in the combo from the previous debt.
  addRow(u"01"_s, u"SOGHOV, SCHOM"_s, {u"6"_s, 100.0});
  addRow(u"02"_s, u"SOGHOV, SCHOM"_s, {u"12"_s, 200.0});
  FormKranotTvea* form = open();
  form->grid->setFocus();
  QTest::keyClick(form->grid, Qt::Key_Down);
  settle();
  QTest::mouseClick(form->CmdUp, Qt::LeftButton);
  // The combo shows the unlisted code with a placeholder text, so the save still has "12" to
  // write.
  EXPECT_EQ(form->ComboSogKeren->currentText(), u"12-(סוג שאינו ברשימה)"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  settle();
  EXPECT_EQ(rows(u"NUMINTIK, SOGHOV, SCHOM"_s), (QStringList{u"01|6|100"_s, u"02|12|200"_s}))
      << lastPrompt().toStdString();
}

}  // namespace
}  // namespace gvia
