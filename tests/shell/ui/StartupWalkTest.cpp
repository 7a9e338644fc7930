#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/FileLock.h"
#include "core/data/SchemaHelpers.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "shell/Login.h"
#include "shell/OfficeDatabases.h"
#include "shell/OfficePresence.h"
#include "shell/OfficeSecrets.h"
#include "shell/Passwords.h"
#include "shell/ui/FormAdminCode.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormAimdaAddUp.h"
#include "shell/ui/FormAimdot.h"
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

  // An office from an older edition at the data folder "office": set up as the first start
  // does, without its user window. Returns its Main.db.
  QString olderOffice() {
    Main();
    FormSetFolders* folders = loadedForm<FormSetFolders>();
    EXPECT_NE(folders, nullptr);
    if (!folders) return {};
    folders->TextDataFolder(10)->setText(path(QStringLiteral("office")) + QLatin1Char('/'));
    answer_ = MsgNo;
    folders->CmdOkClick();
    delete loadedForm<FormUser>();
    return path(QStringLiteral("office")) + QStringLiteral("/Main/Main.db");
  }

  QStringList boxes_;
  int answer_ = MsgOk;
  int ends_ = 0;
};

TEST_F(StartupWalkTest, NewWorkstationReachesTheMainWindowInOneRun) {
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
  EXPECT_EQ(ends_, 0);  // the road goes on in the same run
  EXPECT_TRUE(boxes_.join(QLatin1Char('|')).contains(QStringLiteral("משרד חדש וריק")));
  EXPECT_FALSE(boxes_.join(QLatin1Char('|')).contains(QStringLiteral("צריכה להיסגר")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Main/Main.db")));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Kont/Kont.db")));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("Kont/Snd/Old")).isDir());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("mail/in"))).isDir());

  // The new office has no user yet: its user window follows at once, asking for the office
  // password and the administrator code, each typed twice.
  FormUser* user = loadedForm<FormUser>();
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->isVisible());
  child<QLineEdit>(user, "TextAdv")->setText(QStringLiteral("ישראל ישראלי"));
  child<QLineEdit>(user, "TextCompany")->setText(QStringLiteral("ישראלי ושות'"));
  child<QLineEdit>(user, "MaskEdBoxLisence")->setText(QStringLiteral("00123"));
  auto type = [&](const char* box, const QString& text) {
    QLineEdit* edit = child<QLineEdit>(user, box);
    edit->clear();
    QTest::keyClicks(edit, text);
  };
  struct Try {
    const char* what;
    QString password, repeated, code, codeRepeated, message;
  };
  const Try refused[] = {
      {"no password", {}, {}, QStringLiteral("97531"), QStringLiteral("97531"), QStringLiteral("1 עד 5 ספרות")},
      {"passwords differ", QStringLiteral("35790"), QStringLiteral("35791"), QStringLiteral("97531"),
       QStringLiteral("97531"), QStringLiteral("אינה זהה")},
      {"code too short", QStringLiteral("35790"), QStringLiteral("35790"), QStringLiteral("975"),
       QStringLiteral("975"), QStringLiteral("4 עד 10 ספרות")},
      {"codes differ", QStringLiteral("35790"), QStringLiteral("35790"), QStringLiteral("97531"),
       QStringLiteral("97532"), QStringLiteral("אינו זהה")},
      {"code is the password", QStringLiteral("35790"), QStringLiteral("35790"), QStringLiteral("35790"),
       QStringLiteral("35790"), QStringLiteral("שונה מסיסמת")},
  };
  for (const Try& t : refused) {
    type("MaskEdBoxPassword", t.password);
    type("MaskEdBoxPassword2", t.repeated);
    type("TextAdminCode", t.code);
    type("TextAdminCode2", t.codeRepeated);
    boxes_.clear();
    user->CmdOkClick();
    ASSERT_EQ(boxes_.size(), 1) << t.what;
    EXPECT_TRUE(boxes_.first().contains(t.message)) << t.what << ": " << boxes_.first().toStdString();
    EXPECT_EQ(OpenQuery(root + QStringLiteral("Main/Main.db"), QStringLiteral("SELECT * FROM INFORM")).recordCount(),
              0)
        << t.what;
  }
  type("MaskEdBoxPassword", QStringLiteral("35790"));
  type("MaskEdBoxPassword2", QStringLiteral("35790"));
  type("TextAdminCode", QStringLiteral("975310"));
  type("TextAdminCode2", QStringLiteral("975310"));
  answer_ = MsgOk;
  user->CmdOkClick();
  const Recordset inform = OpenQuery(root + QStringLiteral("Main/Main.db"), QStringLiteral("SELECT * FROM INFORM"));
  ASSERT_EQ(inform.recordCount(), 1);
  EXPECT_EQ(inform.text(QStringLiteral("Lisence")), QStringLiteral("00123"));
  EXPECT_NE(inform.text(QStringLiteral("Password")), QStringLiteral("35790"));  // never in the clear
  EXPECT_TRUE(verifyPassword(inform.text(QStringLiteral("Password")), QStringLiteral("35790")));
  EXPECT_TRUE(verifyPassword(inform.text(QStringLiteral("ADMIN_CODE")), QStringLiteral("975310")));

  // The login follows in the same run.
  FormSplash* splash = loadedForm<FormSplash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  splash->RunDataCheck();
  QLineEdit* password = child<QLineEdit>(splash, "TextPassword");
  EXPECT_FALSE(child<QComboBox>(splash, "ComboAimda")->isVisibleTo(splash));  // no workstations
  EXPECT_EQ(child<QLabel>(splash, "LabelCompany")->text(), QStringLiteral("ישראלי ושות'"));

  boxes_.clear();
  password->setText(QStringLiteral("11111"));
  splash->EnterProg();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first(), QStringLiteral("סיסמה שגויה ,נסה שוב !!!"));
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);
  // The code every office once shared opens nothing here.
  boxes_.clear();
  password->setText(test::oldSharedAdminCode());
  splash->EnterProg();
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);

  // An impossible working date is refused before the password is looked at.
  boxes_.clear();
  child<QLineEdit>(splash, "MaskEdBoxDate")->setText(QStringLiteral("31/02/2026"));
  password->setText(QStringLiteral("35790"));
  splash->EnterProg();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first(), QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"));
  // A year outside the office's, typed and left by a click on the button, is refused the same.
  boxes_.clear();
  QLineEdit* dateBox = child<QLineEdit>(splash, "MaskEdBoxDate");
  dateBox->setFocus();
  dateBox->selectAll();
  QTest::keyClicks(dateBox, QStringLiteral("16122206"));
  QTest::mouseClick(child<QToolButton>(splash, "ToolbarOk"), Qt::LeftButton);
  ASSERT_FALSE(boxes_.isEmpty());
  EXPECT_EQ(boxes_.last(), officeYearsRefusal());
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);

  // Two wrong tries make the next one wait: the right password is not even looked at.
  child<QLineEdit>(splash, "MaskEdBoxDate")->setText(QStringLiteral("13/12/2026"));
  boxes_.clear();
  splash->EnterProg();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.first().contains(QStringLiteral("יש להמתין"))) << boxes_.first().toStdString();
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);
  // The wait is over: the last wrong try was long ago.
  Database::open(root + QStringLiteral("Main/Main.db"))
      .exec(QStringLiteral("UPDATE LOGIN_TRIES SET LAST_FAILED = '2000-01-01 00:00:00.000'"));

  splash->EnterProg();
  MDIFormMain* main = loadedForm<MDIFormMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(OpenQuery(root + QStringLiteral("Main/Main.db"), QStringLiteral("SELECT * FROM LOGIN_TRIES")).recordCount(),
            0);  // the right password ended the count
  EXPECT_EQ(context().login.WorkDate, QDate(2026, 12, 13));
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("01"));
  EXPECT_FALSE(context().login.IsAdmin);
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel6"))->text(), QStringLiteral("חברה: ישראלי ושות'"));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel7"))->text(), QStringLiteral("רשיון: 00123"));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel8"))->text(), QStringLiteral("עמדה: 01"));
  EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("גביה - גירסה ")));
  EXPECT_EQ(ends_, 0);

  // The office came with its workstations, unnamed: it names the second one and gives it a
  // password in the workstations' window, as the office does (the row chosen, Enter, the boxes
  // typed, OK).
  auto* stations = qobject_cast<FormAimdot*>(ShowWindow(formInstance<FormAimdot>()));
  ASSERT_NE(stations, nullptr);
  auto* grid = child<QTableView>(stations, "DBGridAimdot");
  ASSERT_EQ(grid->model()->rowCount(), 20);
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1, 4));
  QTest::keyClick(grid, Qt::Key_Return);
  FormAimdaAddUp* station = loadedForm<FormAimdaAddUp>();
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(child<QLineEdit>(station, "TextYes0")->text(), QStringLiteral("02"));
  for (const auto& [box, text] : {std::pair{"TextYes1", QStringLiteral("מזכירות")},
                                  std::pair{"TextYes6", QStringLiteral("2468")}}) {
    QLineEdit* edit = child<QLineEdit>(station, box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
  }
  boxes_.clear();
  QTest::mouseClick(child<QPushButton>(station, "CmdOk"), Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first(), QStringLiteral("העמדה התעדכנה בהצלחה"));
  stations->close();
  delete main;
  delete loadedForm<FormSplash>();

  // The next start offers the named workstation, and logging in there is working there.
  FormSplash* again = startToLogin();
  ASSERT_NE(again, nullptr);
  auto* combo = child<QComboBox>(again, "ComboAimda");
  EXPECT_TRUE(combo->isVisibleTo(again));
  ASSERT_EQ(combo->count(), 1);
  EXPECT_TRUE(combo->itemText(0).contains(QStringLiteral("מזכירות"))) << combo->itemText(0).toStdString();
  child<QLineEdit>(again, "MaskEdBoxDate")->setText(QStringLiteral("13/12/2026"));
  child<QLineEdit>(again, "TextPassword")->setText(QStringLiteral("2468"));
  boxes_.clear();
  again->EnterProg();
  main = loadedForm<MDIFormMain>();
  ASSERT_NE(main, nullptr) << boxes_.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("02"));
  EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel8"))->text(), QStringLiteral("עמדה: 02 - מזכירות"));
}

TEST_F(StartupWalkTest, AnOlderOfficeChoosesItsAdministratorCodeWithTheOfficePassword) {
  const QString main = olderOffice();
  ASSERT_FALSE(main.isEmpty());
  const Database db = Database::open(main);
  // Passwords still in the clear, and no administrator code of the office's own.
  db.exec(QStringLiteral("INSERT INTO INFORM (AdvName, CompanyName, Password) VALUES ('a', 'b', '1')"));
  db.exec(QStringLiteral("DELETE FROM AIMDA"));
  db.exec(QStringLiteral("INSERT INTO AIMDA (AIMDA, AIMDA_NAME, PASS, SIMON) VALUES ('01', 'קבלה', '111', NULL), "
                         "('02', 'מנהל', ?, '*'), ('03', NULL, NULL, NULL)"),
          {hashPassword(QStringLiteral("222"))});
  const auto adminCode = [&] {
    return OpenQuery(main, QStringLiteral("SELECT ADMIN_CODE FROM INFORM")).text(QStringLiteral("ADMIN_CODE"));
  };
  // Every modal window that comes up is noted; a prompt is answered by the test, anything
  // else is closed.
  QStringList modals;
  std::function<void(QWidget*)> answerPrompt;
  QPointer<QWidget> handled;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == handled) return;
    handled = modal;
    modals << modal->objectName();
    if (answerPrompt && modal->objectName() == QStringLiteral("FormAdminCode"))
      answerPrompt(modal);
    else
      modal->close();
  });
  watcher.start(10);

  // An existing office starts straight at the login.
  FormSplash* splash = startToLogin();
  ASSERT_NE(splash, nullptr);
  auto* combo = child<QComboBox>(splash, "ComboAimda");
  ASSERT_EQ(combo->count(), 2);  // a workstation without a name is not listed
  EXPECT_EQ(combo->itemText(1), QStringLiteral("02-מנהל"));
  QLineEdit* password = child<QLineEdit>(splash, "TextPassword");

  // Until the office has its code, the administrator gate is closed: it says so and opens
  // nothing.
  boxes_.clear();
  FormAdminPass::Guard(nullptr, true, splash);
  EXPECT_EQ(boxes_, QStringList{adminCodeNotSetText()});
  EXPECT_TRUE(modals.isEmpty()) << modals.join(QLatin1Char(',')).toStdString();

  // The code every office once shared is a wrong password at every workstation, with or
  // without a leading zero, and opens no prompt.
  const QString shared = test::oldSharedAdminCode();
  for (int station : {0, 1}) {
    for (const QString& typed : {shared, QStringLiteral("0") + shared}) {
      db.exec(QStringLiteral("DELETE FROM LOGIN_TRIES"));  // no waiting between the tries of this test
      combo->setCurrentIndex(station);
      password->setText(typed);
      boxes_.clear();
      splash->EnterProg();
      EXPECT_EQ(boxes_, QStringList{QStringLiteral("סיסמה שגויה ,נסה שוב !!!")}) << typed.toStdString();
      EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);
    }
  }
  EXPECT_TRUE(modals.isEmpty()) << modals.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(adminCode().isEmpty());
  db.exec(QStringLiteral("DELETE FROM LOGIN_TRIES"));

  // A workstation's own password logs in and leads to the prompt, which takes the office
  // password before it stores the code.
  QStringList promptBoxes;
  answerPrompt = [&](QWidget* modal) {
    auto* prompt = qobject_cast<FormAdminCode*>(modal);
    ASSERT_NE(prompt, nullptr);
    QLineEdit* office = prompt->findChild<QLineEdit*>(QStringLiteral("TextOfficePassword"));
    ASSERT_NE(office, nullptr);
    prompt->findChild<QLineEdit*>(QStringLiteral("TextAdminCode"))->setText(QStringLiteral("86420"));
    prompt->findChild<QLineEdit*>(QStringLiteral("TextAdminCode2"))->setText(QStringLiteral("86420"));
    office->setText(QStringLiteral("2"));
    boxes_.clear();
    prompt->CmdOkClick();
    promptBoxes << boxes_;
    EXPECT_TRUE(adminCode().isEmpty());
    office->setText(QStringLiteral("1"));
    boxes_.clear();
    prompt->CmdOkClick();
    promptBoxes << boxes_;
  };
  combo->setCurrentIndex(1);
  password->setText(QStringLiteral("222"));
  splash->EnterProg();
  EXPECT_EQ(modals, QStringList{QStringLiteral("FormAdminCode")});
  EXPECT_EQ(promptBoxes,
            (QStringList{QStringLiteral("סיסמת המשרד שגויה! נסה שוב."), QStringLiteral("קוד המנהל של המשרד נשמר.")}));
  EXPECT_TRUE(verifyPassword(adminCode(), QStringLiteral("86420")));
  ASSERT_NE(loadedForm<MDIFormMain>(), nullptr);
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("02"));
  EXPECT_TRUE(context().login.IsAdmin);
  delete loadedForm<MDIFormMain>();

  // Now the office's own code opens any workstation without rights, and nothing more is asked.
  modals.clear();
  splash = startToLogin();
  ASSERT_NE(splash, nullptr);
  splash->findChild<QComboBox*>(QStringLiteral("ComboAimda"))->setCurrentIndex(0);
  splash->findChild<QLineEdit*>(QStringLiteral("TextPassword"))->setText(QStringLiteral("086420"));
  splash->EnterProg();
  ASSERT_NE(loadedForm<MDIFormMain>(), nullptr);
  EXPECT_TRUE(modals.isEmpty()) << modals.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(context().login.AimdaNum, QStringLiteral("01"));
  EXPECT_FALSE(context().login.IsAdmin);
  delete loadedForm<MDIFormMain>();

  // A clear-text workstation password is accepted once and then kept only as its hash.
  splash = startToLogin();
  ASSERT_NE(splash, nullptr);
  splash->findChild<QComboBox*>(QStringLiteral("ComboAimda"))->setCurrentIndex(0);
  splash->findChild<QLineEdit*>(QStringLiteral("TextPassword"))->setText(QStringLiteral("111"));
  splash->EnterProg();
  ASSERT_NE(loadedForm<MDIFormMain>(), nullptr);
  const QString stored =
      OpenQuery(main, QStringLiteral("SELECT PASS FROM AIMDA WHERE AIMDA = '01'")).text(QStringLiteral("PASS"));
  EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
  EXPECT_TRUE(verifyPassword(stored, QStringLiteral("111")));
}

TEST_F(StartupWalkTest, ALoginWaitsWhileAnotherWorkstationHasTheOfficeToItself) {
  const QString main = olderOffice();
  ASSERT_FALSE(main.isEmpty());
  Database::open(main).exec(QStringLiteral("INSERT INTO INFORM (AdvName, Password, ADMIN_CODE) VALUES ('a', ?, ?)"),
                            {hashPassword(QStringLiteral("13579")), hashPassword(QStringLiteral("97531"))});
  // Another workstation compacts: it has the office to itself. The boxes are answered from a
  // list; the other workstation is done once the box has come up as often as asked.
  const QString presence = presenceFilePath(context().paths.MainDirPath);
  struct Other {
    std::unique_ptr<OfficeToItself> compaction;
    QList<int> answers;
    int doneAfterBoxes = -1;
  };
  const auto other = std::make_shared<Other>();
  other->compaction = std::make_unique<OfficeToItself>(presence, nullptr);
  setMsgInterceptor([this, other](const MsgRequest& r) {
    boxes_ << r.prompt;
    if (boxes_.size() == other->doneAfterBoxes) other->compaction.reset();
    return other->answers.isEmpty() ? MsgOk : other->answers.takeFirst();
  });
  const auto logIn = [&] {
    FormSplash* splash = startToLogin();
    ASSERT_NE(splash, nullptr);
    splash->findChild<QLineEdit*>(QStringLiteral("TextPassword"))->setText(QStringLiteral("13579"));
    boxes_.clear();
    splash->EnterProg();
  };

  // Told why, it may leave: the office is not opened.
  other->answers = {MsgCancel};
  logIn();
  EXPECT_EQ(boxes_, QStringList{officeHeldByAnotherText()});
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(loadedForm<MDIFormMain>(), nullptr);

  // Or wait: it tries again when asked, and logs in once the other workstation is done.
  other->answers = {MsgRetry, MsgRetry};
  other->doneAfterBoxes = 2;
  logIn();
  EXPECT_EQ(boxes_, (QStringList{officeHeldByAnotherText(), officeHeldByAnotherText()}));
  EXPECT_FALSE(other->compaction);
  MDIFormMain* window = loadedForm<MDIFormMain>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ends_, 1);
  // Now its own presence keeps any other workstation from having the office to itself.
  EXPECT_THROW(OfficeToItself(presence, nullptr, 50), OtherWorkstationsLoggedIn);
}

// A new office's creation killed after the communication database was written and before the
// office database was: Main.db is left empty beside a whole Kont.db, the creation's marker
// beside them. The next start finishes the office and goes on to its user window; the folder
// settings' OK, pressed again instead, finishes it too.
TEST_F(StartupWalkTest, ANewOfficeCutShortIsFinishedByTheNextStartOrOk) {
  const QString main = olderOffice();
  ASSERT_FALSE(main.isEmpty());
  const QString root = context().paths.DataRootPath;
  const auto cutShort = [&] {
    Database::closeAll();
    FileLock marker(officeCreationMarkerPath(root));
    ASSERT_TRUE(marker.take(FileLock::Mode::Exclusive, 0));
    QFile file(main);
    ASSERT_TRUE(file.resize(0));
    boxes_.clear();
  };
  const auto officeWhole = [&] {
    EXPECT_FALSE(OfficeCreationCutShort(root));
    EXPECT_TRUE(TableExists(main, QStringLiteral("INFORM")));
    EXPECT_GT(Database::open(main).scalar(QStringLiteral("SELECT count(*) FROM SOGTIK")).toInt(), 0);
  };

  cutShort();
  Main();
  EXPECT_EQ(boxes_.size(), 1) << boxes_.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes_.value(0).contains(QStringLiteral("נקטעה"))) << boxes_.value(0).toStdString();
  FormUser* user = loadedForm<FormUser>();
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->isVisible());
  officeWhole();
  delete user;

  cutShort();
  FormSetFolders* folders = formInstance<FormSetFolders>();
  folders->TextDataFolder(10)->setText(root);
  answer_ = MsgNo;
  folders->CmdOkClick();
  EXPECT_TRUE(boxes_.value(0).contains(QStringLiteral("משרד חדש וריק")))
      << boxes_.join(QLatin1Char('|')).toStdString();
  EXPECT_NE(loadedForm<FormUser>(), nullptr);
  officeWhole();
}

}  // namespace
}  // namespace gvia
