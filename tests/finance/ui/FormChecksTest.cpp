#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "finance/ui/FormChecks.h"
#include "reference/ui/FormCode.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormChecksTest : public test::FormTest<test::OfficeTest, FormChecks> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().file.CurTikNum = u"000001"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '01')"_s);
    context().file.CurSogTik = u"01"_s;
    answer_ = MsgYes;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    FormTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

// A bank code not in the table, then Tab, as a user types a cheque: the question's answer opens
// the code form, which must stand in front of the cheques window and take what is typed next;
// the cheques window, waiting for it, takes nothing.
TEST_F(FormChecksTest, TheFormOfAMissingBankCodeStandsInFrontAndTheChequeWaitsForIt) {
  FormChecks* checks = open();
  checks->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
  MaskEdBox* bank = checks->MaskEdBoxChecks(2);
  MaskEdBox* branch = checks->MaskEdBoxChecks(3);
  bank->setFocus(Qt::OtherFocusReason);
  bank->selectAll();
  QTest::keyClicks(bank, u"12"_s);
  QTest::keyClick(bank, Qt::Key_Tab);
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"קוד לא קיים, האם לפתוח אותו ?"_s);

  FormCode* code = loadedForm<FormCode>();
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(code->isVisible());
  // The window manager keeps a window over the window it is transient for, whichever window
  // takes the focus back as the question closes.
  ASSERT_NE(code->windowHandle(), nullptr);
  EXPECT_EQ(code->windowHandle()->transientParent(), checks->windowHandle());
  EXPECT_EQ(QApplication::activeModalWidget(), code);
  EXPECT_TRUE(QTest::qWaitForWindowActive(code));
  EXPECT_EQ(QApplication::focusWidget(), code->MyText);

  // Typing aimed at the cheques window does not reach it while the code form is up.
  for (char digit : {'6', '0', '0'}) QTest::keyClick(checks->windowHandle(), digit);
  settle();
  EXPECT_EQ(branch->displayText(), u"000"_s);

  // The code saved, the cheques window takes typing again, back in the bank code.
  code->MyText->setText(u"בנק ירושלים"_s);
  QTest::mouseClick(code->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  EXPECT_EQ(checks->LabelSogBank->text(), u"בנק ירושלים"_s);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), bank);
}

// A bank the office's list lacks asks to open the code when its box is left; answered yes and
// the code window cancelled, OK refuses it: a new cheque is not stored, a stored one keeps its
// bank.
TEST_F(FormChecksTest, ABankCancelledInTheCodeWindowIsNotSaved) {
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'בנק מזרחי טפחות')"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, TARSHTAR, SCHOM, BANK) "
          "VALUES ('000001', '01', '000000123', '2024-01-31', 1000, '12')"_s);
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "stored" : "new");
    QPointer<FormChecks> checks = formInstance<FormChecks>();
    form_ = checks;
    if (stored)
      checks->OpenForUpdate(nullptr, u"01 - שטרות"_s,
                            OpenQuery(mainDb(), u"SELECT * FROM CHECKS WHERE TIKNUM = '000001'"_s));
    else
      checks->OpenForNew(nullptr, u"01 - שטרות"_s);
    checks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
    settle();
    test::typeOver(checks->MyText(3), u"500"_s);
    MaskEdBox* bank = checks->MaskEdBoxChecks(2);
    answer_ = MsgYes;
    ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(bank, u"55"_s));
    shown_.clear();
    checks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
    // The click on OK leaves the box again: asked again, the office answers no.
    answer_ = MsgNo;
    QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(u"הבנקים"_s)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT group_concat(BANK || '|' || SCHOM) FROM CHECKS"_s).rows().value(0).value(0).toString(),
              u"12|1000.0"_s);
    ASSERT_TRUE(checks && checks->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bank);
    checks->close();
    settle();
  }
}

// The office types a series of cheques from 31/01: a sum of 0.00 and a due date of day 00 are
// refused in Hebrew and store nothing; each saved cheque proposes the next on the series' day,
// the month's last day when it is shorter (29/02, then 31/03, not 29/03); a stored cheque
// corrected to 0 or less is refused and keeps its sum.
TEST_F(FormChecksTest, ASeriesOfChequesKeepsItsDayAndEveryChequeHasASum) {
  FormChecks* checks = open();
  checks->OpenForNew(nullptr, u"שטרות - 01"_s);
  settle();
  auto type = [&](QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  auto sums = [&] {
    QStringList out;
    const Recordset rs = OpenQuery(context().paths.MainMdbPath,
                                   u"SELECT NUMINTIK || '|' || ifnull(SCHOM, '<null>') || '|' || TARSHTAR "
                                   "FROM CHECKS ORDER BY NUMINTIK"_s);
    for (const QVariantList& row : rs.rows()) out << row.at(0).toString();
    return out;
  };
  QLineEdit* sum = checks->MyText(3);
  QLineEdit* due = checks->MaskEdBoxChecks(5);
  type(due, u"00052014"_s);
  type(sum, u"1000"_s);
  QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s);
  type(due, u"31012024"_s);
  type(sum, u"0.00"_s);
  QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(sums().isEmpty());
  const QString aboveZero = u"יש להקליד סכום גדול מאפס: סכום ריק, אפס או סכום שלילי אינו נשמר."_s;
  EXPECT_EQ(shown_.back().prompt, aboveZero);

  answer_ = MsgYes;  // another cheque
  for (int i = 0; i < 3; ++i) {
    type(sum, u"1000"_s);
    QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
    settle();
  }
  EXPECT_EQ(sums(), (QStringList{u"01|1000.0|2024-01-31"_s, u"02|1000.0|2024-02-29"_s, u"03|1000.0|2024-03-31"_s}));
  EXPECT_EQ(due->displayText(), u"30/04/2024"_s);
  checks->close();
  settle();
  deleteClosed();

  const Recordset stored = OpenQuery(context().paths.MainMdbPath, u"SELECT * FROM CHECKS WHERE NUMINTIK = '02'"_s);
  checks = open();
  checks->OpenForUpdate(nullptr, u"שטרות - 01"_s, stored);
  settle();
  const QPointer<FormChecks> corrected = checks;
  for (const QString& wrong : {u"0"_s, u"-1000"_s}) {
    ASSERT_TRUE(corrected) << "the window saved and closed";
    type(checks->MyText(3), wrong);
    QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
    settle();
  }
  EXPECT_EQ(sums().at(1), u"02|1000.0|2024-02-29"_s);
  EXPECT_EQ(shown_.back().prompt, aboveZero);
}

// "לא" to the question of a bank code not in the table: the box has the focus back with its
// code selected, so that the code typed next replaces it, as the office retypes it; the
// question's box took the front meanwhile, as a message box does under a window manager.
TEST_F(FormChecksTest, NoToAMissingCodeSelectsItForTheCodeTypedNext) {
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'בנק מזרחי טפחות')"_s);
  setMsgInterceptor([this](const MsgRequest& r) {
    shown_.push_back(r);
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.close();
    return MsgNo;
  });
  FormChecks* checks = formInstance<FormChecks>();
  checks->OpenForNew(nullptr, u"01 - שטרות"_s);
  form_ = checks;
  checks->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
  settle();
  MaskEdBox* bank = checks->MaskEdBoxChecks(2);
  QTest::mouseClick(bank, Qt::LeftButton);
  QTest::keyClick(bank, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(bank, u"77"_s);
  QTest::keyClick(bank, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"קוד לא קיים, האם לפתוח אותו ?"_s);
  EXPECT_EQ(QApplication::focusWidget(), bank);
  EXPECT_EQ(bank->selectedText(), u"77"_s);

  QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  settle();
  EXPECT_EQ(shown_.size(), 1u) << shown_.back().prompt.toStdString();
  EXPECT_EQ(bank->displayText(), u"12"_s);
  EXPECT_EQ(checks->LabelSogBank->text(), u"בנק מזרחי טפחות"_s);
  checks->MyText(3)->setText(u"100"_s);  // a cheque is stored with its sum
  QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT BANK FROM CHECKS WHERE TIKNUM = '000001'"_s).rows().value(0).value(0),
            QVariant(u"12"_s));
}

// A cheque stored by Zimrak or the transfer as their files give it, opened from the card, its
// number box passed through and a remark typed: OK keeps the cheque or bill number as stored, never as
// the digits it begins with; a bank or branch stored with fewer digits is kept in the digits of its
// code, which the bills letter and the card match to the bank's name, never with a blank in front.
// A number the office types over it is stored in nine digits.
TEST_F(FormChecksTest, AnUpdateKeepsTheStoredChequeNumberAndTheBankByItsCode) {
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('04', 'בנק יהב')"_s);
  const struct {
    QString number, bank, branch, typed, storedNumber;
  } cases[] = {
      {u"12-345"_s, u"4"_s, u"12"_s, {}, u"12-345"_s},
      {u"AB12345"_s, u"04"_s, u"012"_s, {}, u"AB12345"_s},
      {u"123"_s, u"4"_s, u"7"_s, {}, u"123"_s},
      {u"1234567890"_s, u"04"_s, u"12"_s, {}, u"1234567890"_s},
      {u"12-345"_s, u"4"_s, u"12"_s, u"555"_s, u"000000555"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.toStdString() + " typed " + c.typed.toStdString());
    mainSql(u"DELETE FROM CHECKS"_s);
    mainSql(
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, TARSHTAR, SCHOM, BANK, SNIF) "
        "VALUES ('000001', '01', ?, '2024-01-31', 1000, ?, ?)"_s,
        {c.number, c.bank, c.branch});
    FormChecks* checks = open();
    checks->OpenForUpdate(nullptr, u"01 - שטרות"_s, OpenQuery(mainDb(), u"SELECT * FROM CHECKS"_s));
    checks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(checks));
    settle();
    EXPECT_EQ(checks->LabelSogBank->text(), u"בנק יהב"_s);
    // The number box entered (and typed over) and left for the remark; the bank boxes untouched.
    QTest::mouseClick(checks->MaskEdBoxChecks(1), Qt::LeftButton);
    if (!c.typed.isEmpty()) test::typeOver(checks->MaskEdBoxChecks(1), c.typed);
    test::typeOver(checks->MyText(2), u"נבדק"_s);
    shown_.clear();
    QTest::mouseClick(checks->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, u"עדכון השטר/שיק התבצעה בהצלחה!!"_s);
    EXPECT_EQ(OpenQuery(mainDb(),
                        u"SELECT SHTARNUM || '|' || CHECKS.BANK || '|' || SNIF || '|' || REM || '|' || "
                        "ifnull(SOGBANK.NAME, '<none>') FROM CHECKS LEFT JOIN SOGBANK ON CHECKS.BANK = "
                        "SOGBANK.CODE"_s)
                  .rows()
                  .value(0)
                  .value(0)
                  .toString(),
              c.storedNumber + u"|04|"_s + codeKey(c.branch, u"000"_s) + u"|נבדק|בנק יהב"_s);
    deleteClosed();
  }
}

}  // namespace
}  // namespace gvia
