/*
 * Drives the communication side's user window through its widgets, then compares what it saved
 * with the INFORM tables, the running context and the messages shown. A test usually seeds a row,
 * opens the window, fills boxes found by object name, clicks OK and queries the database again.
 * Seeding has to come before opening, because the window fills its boxes from the stored row. The
 * later tests also bring in FormUser, which shares the lawyer's name and licence number, and a
 * second workstation that alters the row while the window is open.
 */
#include <QApplication>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/mail/MissingUpload.h"
#include "core/data/DataAccess.h"
#include "core/ui/MaskEdBox.h"
#include "core/secrets/SecretStore.h"
#include "shell/CommUser.h"
#include "shell/Passwords.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"

namespace gvia {
namespace {

class FormTUserSetupTest : public test::FormTest<test::OfficeTest, FormTUserSetup> {
 protected:
  QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
  void ok() { child<QPushButton>(QStringLiteral("CmdOk"))->click(); }
  // Queries afresh on each call, so a check made after OK sees the stored row and not a result
  // read earlier.
  Recordset inform() {
    return OpenQuery(context().paths.KontMdbPath, QStringLiteral("SELECT * FROM INFORM"));
  }
};

TEST_F(FormTUserSetupTest, EmptyTableGetsItsRowAndTheSettingsReload) {
  open();
  EXPECT_EQ(child<MaskEdBox>(QStringLiteral("MaskEdBoxAdv"))->boxText(), QStringLiteral("00000"));
  // With no row to read, neither option is preselected; saving without a choice still stores 0 in
  // MULTI_KONT, as checked below.
  EXPECT_EQ(child<QRadioButton>(QStringLiteral("OptionMultiKont0"))->isChecked() ||
                child<QRadioButton>(QStringLiteral("OptionMultiKont1"))->isChecked(),
            false);
  EXPECT_EQ(child<QGroupBox>(QStringLiteral("FrameChngPass"))->isVisible(), false);
  box(QStringLiteral("TextAdvName"))->setText(QStringLiteral("עו\"ד כהן"));
  child<MaskEdBox>(QStringLiteral("MaskEdBoxAdv"))->setBoxText(QStringLiteral("123"));
  // QPointer turns null when the window is destroyed, so the last check can ask about it without
  // touching a deleted object.
  QPointer<FormTUserSetup> alive(form_);
  ok();
  const Recordset row = inform();
  // An assertion and not an expectation, since the column checks below need a row. The typed "123"
  // comes back as "00123", padded to five digits.
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_EQ(row.text(QStringLiteral("OD_NUM")), QStringLiteral("00123"));
  EXPECT_EQ(row.text(QStringLiteral("Name")), QStringLiteral("עו\"ד כהן"));
  EXPECT_EQ(row.value(QStringLiteral("MULTI_KONT")).toInt(), 0);
  // No password was typed, so the column stays NULL and holds no hash of an empty text.
  EXPECT_EQ(row.isNull(QStringLiteral("PASS_ADMIN")), true);
  // The context is checked besides the table: the save must refresh the settings the program is
  // already running with.
  EXPECT_EQ(context().office.KontOdNum, QStringLiteral("00123"));
  EXPECT_EQ(context().office.KontOfficeName, QStringLiteral("עו\"ד כהן"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("השינוי נשמר בהצלחה !"));
  EXPECT_EQ(shown_[0].style, msg::OkOnly);
  deleteClosed();
  EXPECT_EQ(alive.isNull(), true);
}

TEST_F(FormTUserSetupTest, PasswordIsNeverShownAndChangesOnlyWithTheOldOne) {
  // ZOCI_NAME is seeded because the window does not show it; a save that rewrote the whole row
  // would lose it.
  kontSql(QStringLiteral(
              "INSERT INTO INFORM (OD_NUM, NAME, PASS_ADMIN, ZOCI_NAME) VALUES ('00777', 'כהן', ?, 'בנק')"),
          {hashPassword(QStringLiteral("abc"))});
  open();
  EXPECT_EQ(box(QStringLiteral("TextPass"))->text(), QString());
  EXPECT_EQ(box(QStringLiteral("TextPass"))->echoMode(), QLineEdit::Password);
  QTest::keyClick(box(QStringLiteral("TextAdvName")), Qt::Key_F11);
  EXPECT_EQ(child<QGroupBox>(QStringLiteral("FrameChngPass"))->isVisible(), true)
      << "F11 offers a new password";
  EXPECT_EQ(box(QStringLiteral("TextPass"))->text(), QString());
  EXPECT_EQ(box(QStringLiteral("TextPassNew"))->echoMode(), QLineEdit::Password);

  // One letter off the stored "abc". The new password and the name are typed as well, to show that
  // a wrong old password stops the whole save and not just the password change.
  box(QStringLiteral("TextPassOld"))->setText(QStringLiteral("abd"));
  box(QStringLiteral("TextPassNew"))->setText(QStringLiteral("xyz"));
  box(QStringLiteral("TextAdvName"))->setText(QStringLiteral("לא נשמר"));
  ok();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("סיסמה 'ישנה' שגויה ! נסה שוב."));
  EXPECT_EQ(inform().text(QStringLiteral("Name")), QStringLiteral("כהן")) << "nothing written";
  EXPECT_EQ(form_->isVisible(), true);

  // Only the old password is corrected. The refused OK left "xyz" in its box, so this click stores
  // it.
  box(QStringLiteral("TextPassOld"))->setText(QStringLiteral("abc"));
  ok();
  const QString stored = inform().text(QStringLiteral("PASS_ADMIN"));
  EXPECT_EQ(isPasswordHash(stored), true);
  EXPECT_EQ(verifyPassword(stored, QStringLiteral("xyz")), true);
  EXPECT_EQ(context().office.KontPassAdmin, stored);
  EXPECT_EQ(inform().text(QStringLiteral("ZOCI_NAME")), QStringLiteral("בנק")) << "fields not shown are kept";

  // The stored password is now "xyz", so that is the old one to give; the new password's box is
  // left untouched.
  open();
  child<QPushButton>(QStringLiteral("CmdChngPAss"))->click();
  box(QStringLiteral("TextPassOld"))->setText(QStringLiteral("xyz"));
  ok();  // an empty new password removes it
  EXPECT_EQ(inform().isNull(QStringLiteral("PASS_ADMIN")), true);

  open();
  child<QPushButton>(QStringLiteral("CmdChngPAss"))->click();
  ok();  // no stored password: the old one is left empty
  EXPECT_EQ(inform().isNull(QStringLiteral("PASS_ADMIN")), true);
  // Messages pile up through this test, the refusal among them, so only the last one tells about
  // this save.
  EXPECT_EQ(shown_.back().prompt, QStringLiteral("השינוי נשמר בהצלחה !"));
}

// The button numbers run opposite to the stored flag: MULTI_KONT 0 checks OptionMultiKont1, while
// choosing OptionMultiKont0 makes MultiKont true and points AlichMdbPath at the separate database.
TEST_F(FormTUserSetupTest, SeveralDatabasesSwitchTheProceedingsAtOnce) {
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, MULTI_KONT) VALUES ('00777', 0)"));
  const QString alich = context().paths.DataRootPath + QStringLiteral("Kont/Kont_Alich.db");
  test::makeDatabase(alich);
  open();
  EXPECT_EQ(child<QRadioButton>(QStringLiteral("OptionMultiKont1"))->isChecked(), true);
  child<QRadioButton>(QStringLiteral("OptionMultiKont0"))->setChecked(true);
  ok();
  EXPECT_EQ(context().office.MultiKont, true);
  EXPECT_EQ(context().paths.AlichMdbPath, alich);
  open();
  EXPECT_EQ(child<QRadioButton>(QStringLiteral("OptionMultiKont0"))->isChecked(), true);
}

TEST_F(FormTUserSetupTest, UploadServerIsKeptWithItsPasswordSealedAndNeverShown) {
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME) VALUES ('00777', 'כהן')"));
  open();
  box(QStringLiteral("TextFtpHost"))->setText(QStringLiteral("ftp.example.org"));
  box(QStringLiteral("TextFtpUser"))->setText(QStringLiteral("office"));
  box(QStringLiteral("TextFtpPass"))->setText(QStringLiteral("pw-1"));
  ok();
  const QString sealed = inform().text(QStringLiteral("FTP_PASS"));
  EXPECT_EQ(SecretStore::isSealed(sealed), true);
  EXPECT_EQ(SecretStore::OfOffice().open(sealed), QStringLiteral("pw-1"));

  // Destroys the closed window first, so what the boxes show next is loaded from the row and not
  // left over from typing.
  deleteClosed();
  open();
  EXPECT_EQ(box(QStringLiteral("TextFtpHost"))->text(), QStringLiteral("ftp.example.org"));
  EXPECT_EQ(box(QStringLiteral("TextFtpPass"))->text(), QString());
  EXPECT_EQ(box(QStringLiteral("TextFtpPass"))->echoMode(), QLineEdit::Password);
  ok();  // the empty box keeps the stored password
  // Compared with the sealed text itself, so an empty password box must leave the stored value
  // exactly as it was.
  EXPECT_EQ(LoadMissingUploadSettings(context().paths.KontMdbPath).sealedPassword, sealed);
}

// One licence number names the outgoing request files (the office row) and takes in the mail
// (the communication row): either user window writes it into both, and while an older office
// still holds two numbers each window shows them.
TEST_F(FormTUserSetupTest, EitherUserWindowSetsTheOneLicenceNumberAndShowsADifference) {
  mainSql(QStringLiteral("INSERT INTO INFORM (AdvName, Lisence) VALUES ('כהן', '12345')"));
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME) VALUES ('24680', 'כהן')"));
  // Reads both databases again at each call, so one lambda serves before and after either window
  // saves.
  const auto stored = [&] {
    return ReadLicenceNumbers(context().paths.MainMdbPath, context().paths.KontMdbPath);
  };
  open();
  auto* differs = child<QLabel>(QStringLiteral("LabelLicenceDiffers"));
  EXPECT_TRUE(differs->isVisibleTo(form_));
  EXPECT_TRUE(differs->text().contains(QStringLiteral("12345")) && differs->text().contains(QStringLiteral("24680")))
      << differs->text().toStdString();
  // Nothing is edited: OK alone settles the difference, and 24680 replaces 12345 in the other row.
  ok();
  EXPECT_EQ(stored().office, QStringLiteral("24680"));
  EXPECT_EQ(stored().comm, QStringLiteral("24680"));

  deleteClosed();
  // The fixture's helpers serve FormTUserSetup, so this window is fetched with formInstance and
  // its widgets with findChild.
  FormUser* user = formInstance<FormUser>();
  user->show();
  EXPECT_FALSE(user->findChild<QLabel*>(QStringLiteral("LabelLicenceDiffers"))->isVisibleTo(user));
  user->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxLisence"))->setBoxText(QStringLiteral("13579"));
  user->CmdOkClick();
  EXPECT_EQ(stored().office, QStringLiteral("13579"));
  EXPECT_EQ(stored().comm, QStringLiteral("13579"));
  EXPECT_EQ(context().office.KontOdNum, QStringLiteral("13579"));
  deleteClosed();
}

// The two "הגדרת משתמש" windows show one lawyer's name: renaming in either renames in both, and
// a blank name in one leaves the other's as it was.
TEST_F(FormTUserSetupTest, EitherUserWindowRenamesTheLawyerInBoth) {
  mainSql(QStringLiteral("INSERT INTO INFORM (AdvName, Lisence) VALUES ('כהן', '12345')"));
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"));
  // The office's name comes first and the communication row's second; the last check relies on
  // this order when it takes first().
  const auto names = [&] {
    return QStringList{OpenQuery(context().paths.MainMdbPath, QStringLiteral("SELECT AdvName FROM INFORM"))
                           .text(QStringLiteral("AdvName")),
                       inform().text(QStringLiteral("Name"))};
  };
  open();
  box(QStringLiteral("TextAdvName"))->setText(QStringLiteral("לוי"));
  ok();
  EXPECT_EQ(names(), (QStringList{QStringLiteral("לוי"), QStringLiteral("לוי")}));
  deleteClosed();

  FormUser* user = formInstance<FormUser>();
  user->show();
  auto* advName = user->findChild<QLineEdit*>(QStringLiteral("TextAdv"));
  EXPECT_EQ(advName->text(), QStringLiteral("לוי"));
  advName->setText(QStringLiteral("לוי ושות'"));
  user->CmdOkClick();
  EXPECT_EQ(names(), (QStringList{QStringLiteral("לוי ושות'"), QStringLiteral("לוי ושות'")}));
  user->close();
  deleteClosed();

  open();
  EXPECT_EQ(box(QStringLiteral("TextAdvName"))->text(), QStringLiteral("לוי ושות'"));
  box(QStringLiteral("TextAdvName"))->clear();
  ok();
  EXPECT_EQ(names().first(), QStringLiteral("לוי ושות'"));
}

// The communication row changed elsewhere while the window shows it is not written over: the
// window takes in the other workstation's number, keeps the typed name, and the next OK saves
// both; deleted there, the typed details stay and the next OK adds the row again.
TEST_F(FormTUserSetupTest, TheRowChangedOrDeletedElsewhereKeepsTheTypedWork) {
  // For "changed", the row starts as 00777|כהן and the other station makes it 00888. The first OK
  // must leave 00888|כהן, and the second gives 00888|Levi. For "deleted", the first OK leaves no
  // row and the second adds 00777|Levi.
  const struct {
    const char* what;
    QString elsewhere, told, afterFirst, afterSecond;
  } cases[] = {
      {"changed", QStringLiteral("UPDATE INFORM SET OD_NUM = '00888'"), QStringLiteral("מספר רשיון"),
       QStringLiteral("00888|כהן"), QStringLiteral("00888|Levi")},
      {"deleted", QStringLiteral("DELETE FROM INFORM"), QStringLiteral("נמחקה"), QString(),
       QStringLiteral("00777|Levi")},
  };
  // Joins all rows with semicolons, so a duplicate row would fail the comparison and an empty
  // table gives an empty string.
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(context().paths.KontMdbPath, QStringLiteral("SELECT OD_NUM, Name FROM INFORM")).rows())
      out << row.at(0).toString() + u'|' + row.at(1).toString();
    return out.join(u';');
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case leaves its own row behind, so each case starts from a single known one.
    kontSql(QStringLiteral("DELETE FROM INFORM"));
    kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME, MULTI_KONT) VALUES ('00777', 'כהן', 0)"));
    open();
    QPointer<FormTUserSetup> form = form_;
    QLineEdit* name = box(QStringLiteral("TextAdvName"));
    // Real key events, unlike setText, emit textEdited as an office's typing does. Ctrl+A selects
    // the old name so that the typed one replaces it.
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Levi"));
    // Must come after the window has loaded the row and before OK, or there would be no conflict
    // to detect.
    ASSERT_EQ(test::otherStation(context().paths.KontMdbPath, c.elsewhere), 1);
    // Cleared so that the count below covers this click alone.
    shown_.clear();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), c.afterFirst);
    // Checked before the name box is used again, because the box is a child of the window and
    // would be gone with it.
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Levi"));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
    EXPECT_EQ(shown_.back().prompt, QStringLiteral("השינוי נשמר בהצלחה !"));
    EXPECT_EQ(stored(), c.afterSecond);
    // The successful save may already have closed or destroyed the window, hence the null check.
    if (form) form->close();
    deleteClosed();
  }
}

}  // namespace
}  // namespace gvia
