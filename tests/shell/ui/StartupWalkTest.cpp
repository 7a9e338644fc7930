#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/Passwords.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {
namespace {

// Walks a new workstation through its first starts, as an office would: every box is
// answered by the test, and "the program ends" is counted instead of ending the test run.
class StartupWalkTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.WorkstationFolder = path(QStringLiteral("workstation"));
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_ << r.prompt;
      return answer_;
    });
    setEndProgramHook([this] { ++ends_; });
  }
  void TearDown() override {
    // A top-level window may own another (a dialog): delete each only while it is alive.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    setMsgInterceptor({});
    setEndProgramHook({});
    test::TempDirTest::TearDown();
  }
  template <class T>
  T* child(QWidget* form, const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  FormSplash* startToLogin() {
    Main();
    FormSplash* splash = loadedForm<FormSplash>();
    if (!splash) return nullptr;
    splash->RunDataCheck();
    return splash;
  }

  QStringList boxes_;
  int answer_ = MsgOk;
  int ends_ = 0;
};

TEST_F(StartupWalkTest, NewWorkstationReachesTheMainWindow) {
  // First start: no folder settings, so the folder window opens alone.
  Main();
  FormSetFolders* folders = loadedForm<FormSetFolders>();
  ASSERT_NE(folders, nullptr);
  EXPECT_EQ(loadedForm<FormSplash>(), nullptr);
  const QString root = path(QStringLiteral("office")) + QLatin1Char('/');
  folders->TextDataFolder(10)->setText(path(QStringLiteral("office")));
  folders->TextDataFolder(6)->setText(path(QStringLiteral("mail/in")));
  folders->TextDataFolder(7)->setText(path(QStringLiteral("mail/out")));
  answer_ = MsgNo;  // no update check
  folders->CmdOkClick();
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(boxes_.join(QLatin1Char('|')).contains(QStringLiteral("משרד חדש וריק")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Main/Main.db")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Kont/Kont.db")));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("Kont/Snd/Old")).isDir());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("mail/in"))).isDir());

  // Second start: the new office has no user yet.
  Main();
  FormUser* user = loadedForm<FormUser>();
  ASSERT_NE(user, nullptr);
  child<QLineEdit>(user, "TextAdv")->setText(QStringLiteral("ישראל ישראלי"));
  child<QLineEdit>(user, "TextCompany")->setText(QStringLiteral("ישראלי ושות'"));
  child<QLineEdit>(user, "MaskEdBoxLisence")->setText(QStringLiteral("00123"));
  QTest::keyClicks(child<QLineEdit>(user, "MaskEdBoxPassword"), QStringLiteral("24680"));
  answer_ = MsgOk;
  user->CmdOkClick();
  const Recordset inform = OpenQuery(root + QStringLiteral("Main/Main.db"), QStringLiteral("SELECT * FROM INFORM"));
  ASSERT_EQ(inform.recordCount(), 1);
  EXPECT_EQ(inform.text(QStringLiteral("Lisence")), QStringLiteral("00123"));
  EXPECT_NE(inform.text(QStringLiteral("Password")), QStringLiteral("24680"));  // never in the clear
  EXPECT_TRUE(verifyPassword(inform.text(QStringLiteral("Password")), QStringLiteral("24680")));

  // Third start: the login.
  FormSplash* splash = startToLogin();
  ASSERT_NE(splash, nullptr);
  QLineEdit* password = child<QLineEdit>(splash, "TextPassword");
  EXPECT_FALSE(child<QComboBox>(splash, "ComboAimda")->isVisibleTo(splash));  // no workstations
  EXPECT_EQ(child<QLabel>(splash, "LabelCompany")->text(), QStringLiteral("ישראלי ושות'"));

  boxes_.clear();
  password->setText(QStringLiteral("11111"));
  splash->EnterProg();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first(), QStringLiteral("סיסמה שגויה ,נסה שוב !!!"));
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);

  // An impossible working date is refused before the password is looked at.
  boxes_.clear();
  child<QLineEdit>(splash, "MaskEdBoxDate")->setText(QStringLiteral("31/02/2026"));
  password->setText(QStringLiteral("24680"));
  splash->EnterProg();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first(), QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"));

  child<QLineEdit>(splash, "MaskEdBoxDate")->setText(QStringLiteral("13/12/2026"));
  splash->EnterProg();
  MDIFormMain* main = loadedForm<MDIFormMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(context().login.WorkDate, QDate(2026, 12, 13));
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("01"));
  EXPECT_FALSE(context().login.IsAdmin);
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel6"))->text(), QStringLiteral("חברה: ישראלי ושות'"));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel7"))->text(), QStringLiteral("00123 :רשיון"));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel8"))->text(), QStringLiteral("עמדה: 01-"));
  EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("גביה - גירסה ")));
}

TEST_F(StartupWalkTest, WorkstationsAndTheAdministratorCode) {
  const QString root = path(QStringLiteral("office")) + QLatin1Char('/');
  Main();
  FormSetFolders* folders = loadedForm<FormSetFolders>();
  ASSERT_NE(folders, nullptr);
  folders->TextDataFolder(10)->setText(root);
  answer_ = MsgNo;
  folders->CmdOkClick();
  const QString main = root + QStringLiteral("Main/Main.db");
  const Database db = Database::open(main);
  db.exec(QStringLiteral("INSERT INTO INFORM (AdvName, CompanyName, Password) VALUES ('a', 'b', ?)"),
          {hashPassword(QStringLiteral("1"))});
  db.exec(QStringLiteral("INSERT INTO AIMDA (AIMDA, AIMDA_NAME, PASS, SIMON) VALUES ('01', 'קבלה', ?, NULL), "
                         "('02', 'מנהל', ?, '*'), ('03', NULL, NULL, NULL)"),
          {hashPassword(QStringLiteral("111")), hashPassword(QStringLiteral("222"))});

  // An existing office starts straight at the login.
  FormSplash* splash = startToLogin();
  ASSERT_NE(splash, nullptr);
  auto* combo = child<QComboBox>(splash, "ComboAimda");
  ASSERT_EQ(combo->count(), 2);  // a workstation without a name is not listed
  EXPECT_EQ(combo->itemText(1), QStringLiteral("02-מנהל"));

  combo->setCurrentIndex(1);
  child<QLineEdit>(splash, "TextPassword")->setText(QStringLiteral("111"));  // the other one's password
  answer_ = MsgOk;
  splash->EnterProg();
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);
  // The administrator code opens any workstation, read as a number, and gives no rights by itself.
  combo->setCurrentIndex(0);
  child<QLineEdit>(splash, "TextPassword")->setText(QStringLiteral("02468"));
  splash->EnterProg();
  ASSERT_NE(loadedForm<MDIFormMain>(), nullptr);
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("01"));
  EXPECT_FALSE(context().login.IsAdmin);
}

}  // namespace
}  // namespace gvia
