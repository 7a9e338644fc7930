/*
 * Runs the workstation grid and the dialog it opens against a two-row AIMDA table, then compares
 * the widgets, the messages shown and the stored rows. A test calls open() for the grid, then
 * openDialog(), which sets the dialog that box() and ok() work on. Saved values are read back with
 * a new query, so a check on row() does not depend on what the widgets show. A closed dialog is
 * deleted in settle(), so tests call it before looking for the dialog's absence or opening
 * another.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "shell/Passwords.h"
#include "shell/ui/FormAimdaAddUp.h"
#include "shell/ui/FormAimdot.h"

namespace gvia {
namespace {

// Fixture for the grid window; the dialog is a second window that the base class does not hold in
// form_, so it is tracked and torn down here.
class FormAimdotTest : public test::FormTest<test::OfficeTest, FormAimdot> {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the statements below replace rows in a table that
    // must already exist.
    FormTest::SetUp();
    // The office's own two workstations in place of those a new office comes with.
    mainSql(QStringLiteral("DELETE FROM AIMDA"));
    // The two rows differ on purpose: 01 has the SIMON mark and no password, 02 has a password and
    // no mark. Most tests edit 02 and use 01 as the row that must not change.
    mainSql(QStringLiteral(
        "INSERT INTO AIMDA (AIMDA, AIMDA_NAME, PASS, FULL_NAME, REM, SIMON) VALUES "
        "('01', 'קבלה', NULL, NULL, 'כניסה', '*'), ('02', 'מזכירות', '4321', 'רות', 'קומה 2', NULL)"));
  }
  void TearDown() override {
    // Removes a dialog that a test left behind, before the base class tears down the rest. When
    // none is loaded the pointer is null and delete does nothing.
    delete loadedForm<FormAimdaAddUp>();
    FormTest::TearDown();
  }
  // Deletes closed windows, then runs the event loop three times so that work queued during one
  // round can be handled in a later one. Needed after a close or a focus change before its effects
  // are checked.
  static void settle() {
    deleteClosed();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  QTableView* table() { return form_->findChild<QTableView*>(QStringLiteral("DBGridAimdot")); }
  QString remark() { return form_->findChild<QLineEdit*>(QStringLiteral("TextRem"))->text(); }
  // Opens the dialog on the grid's row and makes it the active window.
  FormAimdaAddUp* openDialog(int row) {
    // The Update action takes no row, so the grid must stand on the wanted one before it is
    // triggered: row 1 opens workstation 02.
    table()->setCurrentIndex(table()->model()->index(row, 4));
    form_->findChild<QAction*>(QStringLiteral("Update"))->trigger();
    dialog_ = loadedForm<FormAimdaAddUp>();
    EXPECT_NE(dialog_, nullptr);
    // Qt gives keyboard focus to widgets of the active window, so the tests that set focus and
    // type depend on this wait.
    dialog_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_));
    return dialog_;
  }
  // By the values the tests check, box 0 holds the number, 1 the name, 2 the full name, 3 the
  // telephone, 5 the remark and 6 the password.
  QLineEdit* box(int i) { return dialog_->findChild<QLineEdit*>(QStringLiteral("TextYes%1").arg(i)); }
  void ok() { dialog_->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click(); }
  // Gives an empty recordset when the workstation has been deleted.
  Recordset row(const QString& aimda) {
    return OpenQuery(context().paths.MainMdbPath, QStringLiteral("SELECT * FROM AIMDA WHERE AIMDA = ?"),
                     {aimda});
  }

  // Set by openDialog() and not owned here. It dangles once the closed dialog is deleted, so box()
  // and ok() need a new openDialog() after that.
  FormAimdaAddUp* dialog_ = nullptr;
};

TEST_F(FormAimdotTest, UpdatingAWorkstationKeepsTheGridOnIt) {
  open();
  ASSERT_EQ(table()->model()->rowCount(), 2);
  EXPECT_EQ(table()->model()->index(0, 5).data().toString(), QStringLiteral("*"));
  EXPECT_EQ(remark(), QStringLiteral("כניסה"));
  table()->setCurrentIndex(table()->model()->index(1, 0));
  // The remark lies outside the grid and must follow the current row; on opening it already showed
  // that of row 0.
  EXPECT_EQ(remark(), QStringLiteral("קומה 2"));
  EXPECT_EQ(form_->findChild<QAction*>(QStringLiteral("Add"))->isEnabled(), false);

  openDialog(1);
  EXPECT_EQ(form_->isEnabled(), false) << "the grid waits for the dialog";
  EXPECT_EQ(box(0)->text(), QStringLiteral("02"));
  EXPECT_EQ(box(2)->text(), QStringLiteral("רות"));
  EXPECT_EQ(box(6)->text(), QString()) << "the stored password is never put in the box";
  EXPECT_EQ(box(6)->echoMode(), QLineEdit::Password);
  // A NULL in SIMON shows as this option; choosing the other one below stores '*'.
  EXPECT_EQ(dialog_->findChild<QRadioButton*>(QStringLiteral("OptionRagil"))->isChecked(), true);

  box(1)->setFocus();
  // Lets the focus change be handled before the colour is read.
  settle();
  EXPECT_EQ(box(1)->palette().color(QPalette::Base), QColor(255, 255, 192))
      << "the dialog's own focus colour";
  box(1)->setText(QStringLiteral("הנהלה"));
  box(5)->clear();
  dialog_->findChild<QRadioButton*>(QStringLiteral("OptionMenahil"))->setChecked(true);
  ok();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("העמדה התעדכנה בהצלחה"));
  EXPECT_EQ(shown_[0].title, QString());
  settle();
  EXPECT_EQ(loadedForm<FormAimdaAddUp>(), nullptr);
  EXPECT_EQ(form_->isEnabled(), true);
  // The grid shows the new name and still stands on the edited row, not back on the first.
  EXPECT_EQ(table()->currentIndex().row(), 1);
  EXPECT_EQ(table()->model()->index(1, 3).data().toString(), QStringLiteral("הנהלה"));
  EXPECT_EQ(remark(), QString());
  const Recordset r = row(QStringLiteral("02"));
  EXPECT_EQ(r.text(QStringLiteral("SIMON")), QStringLiteral("*"));
  // A cleared box is stored as NULL, not as an empty string.
  EXPECT_EQ(r.isNull(QStringLiteral("REM")), true);
  // An untouched password box leaves PASS exactly as it was, even though the stored value is plain
  // text.
  EXPECT_EQ(r.text(QStringLiteral("PASS")), QStringLiteral("4321"));
}

TEST_F(FormAimdotTest, NumberBoxIsFormattedAndCannotOverwriteAnotherWorkstation) {
  open();
  openDialog(1);
  box(0)->setFocus();
  settle();
  box(0)->clear();
  // The typed 1 becomes 01 on Return, which is the key of the other row, so the formatted number
  // is what collides.
  QTest::keyClicks(box(0), QStringLiteral("1"));
  QTest::keyClick(box(0), Qt::Key_Return);
  settle();
  EXPECT_EQ(box(0)->text(), QStringLiteral("01"));
  // Neither row has this name, so finding it in the table would reveal a wrong save.
  box(1)->setText(QStringLiteral("דרוס"));
  ok();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(
      shown_[0].prompt,
      QStringLiteral(
          "מספר עמדה 01 שייך לעמדה אחרת, ולא ניתן לשמור עליה את פרטי עמדה 02. החזר/י את מספר העמדה ל-02."));
  EXPECT_EQ(row(QStringLiteral("01")).text(QStringLiteral("AIMDA_NAME")), QStringLiteral("קבלה"));
  EXPECT_EQ(row(QStringLiteral("02")).text(QStringLiteral("AIMDA_NAME")), QStringLiteral("מזכירות"));
  EXPECT_EQ(loadedForm<FormAimdaAddUp>(), dialog_) << "the dialog stays open";

  // With its own number back, the same dialog saves the name typed before the refusal.
  box(0)->setText(QStringLiteral("02"));
  ok();
  EXPECT_EQ(row(QStringLiteral("02")).text(QStringLiteral("AIMDA_NAME")), QStringLiteral("דרוס"));
}

TEST_F(FormAimdotTest, PasswordIsSetTypedOrClearedNeverShown) {
  open();
  openDialog(1);
  box(6)->setFocus();
  QTest::keyClicks(box(6), QStringLiteral("abc1"));
  QTest::keyClick(box(6), Qt::Key_F11);
  EXPECT_EQ(box(6)->echoMode(), QLineEdit::Normal) << "F11 shows what is typed";
  EXPECT_EQ(box(6)->displayText(), QStringLiteral("abc1"));
  QTest::keyClick(box(6), Qt::Key_F12);
  EXPECT_EQ(box(6)->echoMode(), QLineEdit::Password);
  ok();
  // The stored value is a hash, so it is checked with verifyPassword() and not by comparing text.
  const QString stored = row(QStringLiteral("02")).text(QStringLiteral("PASS"));
  EXPECT_EQ(verifyPassword(stored, QStringLiteral("abc1")), true);
  EXPECT_EQ(isPasswordHash(stored), true);
  // Deletes the first dialog before openDialog() looks up the second.
  settle();

  openDialog(1);
  EXPECT_EQ(box(6)->text(), QString());
  EXPECT_EQ(box(6)->placeholderText().isEmpty(), false) << "the box says a password is kept";
  dialog_->findChild<QCheckBox*>(QStringLiteral("CheckClearPass"))->setChecked(true);
  EXPECT_EQ(box(6)->isEnabled(), false);
  ok();
  EXPECT_EQ(row(QStringLiteral("02")).isNull(QStringLiteral("PASS")), true);
}

// A workstation changed elsewhere while the dialog shows it is not written over: the dialog
// takes in the other workstation's change, keeps the typed telephone, and the next OK saves
// both; deleted there (workstations are never added here), the typed details stay on screen.
TEST_F(FormAimdotTest, AWorkstationChangedOrDeletedElsewhereKeepsTheTypedWork) {
  // The strings are "FULL_NAME|TEL" as stored after the first and second OK. With 555-1 typed over
  // a telephone changed elsewhere to 999, the first OK leaves 999 and the second writes 555-1. An
  // empty afterSecond means no second OK is tried.
  const struct {
    const char* what;
    QString elsewhere, told, afterFirst, afterSecond;
  } cases[] = {
      {"another field", QStringLiteral("UPDATE AIMDA SET FULL_NAME = 'רחל' WHERE AIMDA = '02'"),
       QStringLiteral("שם מלא"), QStringLiteral("רחל|"), QStringLiteral("רחל|555-1")},
      {"the typed field", QStringLiteral("UPDATE AIMDA SET TEL = '999' WHERE AIMDA = '02'"),
       QStringLiteral("(במקום מה שנשמר שם: טל"), QStringLiteral("רות|999"), QStringLiteral("רות|555-1")},
      {"deleted", QStringLiteral("DELETE FROM AIMDA WHERE AIMDA = '02'"), QStringLiteral("נמחקה"), QString(),
       QString()},
  };
  // A deleted row gives an empty string, while a row with both fields empty would give "|", so the
  // two cannot be confused.
  const auto stored = [&] {
    const Recordset r = row(QStringLiteral("02"));
    return r.recordCount() == 0 ? QString()
                                : r.text(QStringLiteral("FULL_NAME")) + u'|' + r.text(QStringLiteral("TEL"));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have changed or deleted row 02, so each case starts by putting it back.
    mainSql(QStringLiteral("DELETE FROM AIMDA WHERE AIMDA = '02'"));
    mainSql(QStringLiteral("INSERT INTO AIMDA (AIMDA, AIMDA_NAME, PASS, FULL_NAME, REM, SIMON) VALUES "
                           "('02', 'מזכירות', '4321', 'רות', 'קומה 2', NULL)"));
    open();
    openDialog(1);
    QTest::mouseClick(box(3), Qt::LeftButton);
    QTest::keyClick(box(3), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(3), QStringLiteral("555-1"));
    // Must come after the dialog has loaded the row and before OK, or there is no conflict.
    // Exactly one row has to be affected, otherwise the case would prove nothing.
    ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("CmdOk")), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), c.afterFirst);
    ASSERT_EQ(loadedForm<FormAimdaAddUp>(), dialog_) << "the dialog stays open";
    EXPECT_EQ(box(3)->text(), QStringLiteral("555-1"));
    if (!c.afterSecond.isEmpty()) {
      // The other station's full name is already in the box before the second OK, so that save
      // does not put the old one back.
      EXPECT_EQ(box(2)->text(), c.afterFirst.section(u'|', 0, 0));
      QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("CmdOk")), Qt::LeftButton);
      EXPECT_EQ(shown_.back().prompt, QStringLiteral("העמדה התעדכנה בהצלחה"));
      EXPECT_EQ(stored(), c.afterSecond);
    }
    // The dialog goes before the grid that opened it, and both are deleted before the next case
    // calls open() again.
    dialog_->close();
    settle();
    form_->close();
    settle();
  }
}

TEST_F(FormAimdotTest, EmptyGridOpensNothing) {
  mainSql(QStringLiteral("DELETE FROM AIMDA"));
  open();
  // Called directly and not through the Update action, so the method itself must cope with having
  // no current row. The grid must stay enabled, as there is no dialog to wait for.
  form_->UpAimda();
  EXPECT_EQ(loadedForm<FormAimdaAddUp>(), nullptr);
  EXPECT_EQ(form_->isEnabled(), true);
}

}  // namespace
}  // namespace gvia
