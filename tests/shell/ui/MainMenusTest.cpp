#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QRegularExpression>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <utility>

#include "DrawnText.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "clients/ui/FormLogo.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "core/files/Processes.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "diary/ui/DiaryWindows.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"
#include "shell/OfficePresence.h"
#include "shell/OfficeSecrets.h"
#include "shell/Passwords.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormAdminCode.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormBackup.h"
#include "shell/ui/FormCalander.h"
#include "shell/ui/FormSysInfo.h"
#include "shell/ui/FormBaloon.h"
#include "reference/ui/FormSogim.h"
#include "shell/MainChecks.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/MainCommands.h"
#include "shell/ui/MainMenus.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class OpenedUrls : public QObject {
  Q_OBJECT

 public slots:
  void open(const QUrl& url) { urls << url.toString(); }

 public:
  QStringList urls;
};

// A logged-in office with its main window, every outside road recorded instead of taken.
class MainWindowTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    AppContext& c = context();
    c.paths.SetDataPaths(dir().path() + u"/Office/"_s);
    c.paths.AlichMdbPath = c.paths.KontMdbPath;
    c.paths.LocalMdbPath = path(u"LOCAL.db"_s);
    c.login.WorkDate = QDate(2024, 5, 1);
    c.login.AimdaNum = c.login.AimdaNum2 = u"01"_s;
    BuildLocalTables();
    CreateNewOffice();
    Database::open(c.paths.LocalMdbPath)
        .exec(u"INSERT INTO FOLDERS (DIR_GVIA_DATA) VALUES (?)"_s, {c.paths.DataRootPath});
    for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s})
      QDesktopServices::setUrlHandler(scheme, &opened_, "open");
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_ << r;
      return (r.style & 0xF) == msg::YesNo ? answer_ : MsgOk;
    });
    errorRoads() = ErrorRoads{{}, {}, [] {}};
    setEndProgramHook([this] { ++ends_; });
    window_ = new MDIFormMain;
    commands_ = mainCommands(window_);
    commands_->findProgram = [](const QString& name) { return u"/usr/bin/"_s + name; };
    commands_->startProgram = [this](const QString& program, const QStringList& args) {
      started_ << program + u' ' + args.join(u' ');
    };
    commands_->askPassword = [this](const QString& prompt, const QString& title, bool* ok) {
      prompts_ << title + u':' + prompt;
      *ok = !typedCode_.isNull();
      return typedCode_;
    };
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window_) w->close();
    delete window_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s}) QDesktopServices::unsetUrlHandler(scheme);
    setMsgInterceptor({});
    errorRoads() = ErrorRoads{};
    setEndProgramHook({});
    test::TempDirTest::TearDown();
  }
  // Closes every modal window that comes up while `run` runs, noting its object name.
  QStringList closingModals(const std::function<void()>& run) {
    QStringList seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        seen << modal->objectName();
        modal->close();
      }
    });
    closer.start(20);
    run();
    return seen;
  }
  QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
  }
  int rows(const QString& db, const QString& table) {
    return Database::open(db).scalar(u"SELECT count(*) FROM %1"_s.arg(table)).toInt();
  }

  MDIFormMain* window_ = nullptr;
  MainCommands* commands_ = nullptr;
  OpenedUrls opened_;
  QList<MsgRequest> boxes_;
  QStringList started_;
  QStringList prompts_;
  QString typedCode_;
  int answer_ = MsgNo;
  int ends_ = 0;
};

// The windows the program builds: every object name a window source gives itself.
QSet<QString> builtWindowNames() {
  QSet<QString> names;
  QDir src(QStringLiteral(GVIA_FIXTURES_DIR));
  src.cd(u"../../src"_s);
  static const QRegularExpression named(uR"re(setObjectName\(u"(Form[A-Za-z0-9_]*)"_s\))re"_s);
  QDirIterator files(src.path(), {u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (!path.contains(u"/ui/"_s)) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto m = named.globalMatch(text); m.hasNext();) names.insert(m.next().captured(1));
  }
  return names;
}

TEST_F(MainWindowTest, EveryMenuItemOpensItsWindowOrIsDisabledUntilItsWindowIsBuilt) {
  const QSet<QString> built = builtWindowNames();
  ASSERT_TRUE(built.contains(u"FormQuery2"_s)) << "the sources were not found";
  // The office has chosen its administrator code, so its administrator gates open to be typed in.
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  int commands = 0;
  for (const MenuItemDecl& item : mainMenuItems()) {
    if (item.kind == MenuKind::Separator) continue;
    SCOPED_TRACE(item.name.toStdString());
    QAction* action = window_->menuAction(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_TRUE(action->shortcut().isEmpty());
    switch (item.kind) {
      case MenuKind::NotBuilt:
        EXPECT_FALSE(action->isEnabled()) << "its window " << item.window.toStdString() << " is not built";
        EXPECT_FALSE(item.window.isEmpty());
        EXPECT_FALSE(built.contains(item.window)) << item.window.toStdString() << " is built: enable its item";
        continue;
      case MenuKind::SwitchedOff:
        EXPECT_FALSE(action->isEnabled());
        continue;
      case MenuKind::Inert:
        EXPECT_FALSE(action->isEnabled()) << "an item that does nothing is disabled";
        continue;
      case MenuKind::TopMenu:
      case MenuKind::Submenu: {
        // Enabled exactly when it holds an enabled item.
        bool anyEnabled = false;
        for (QAction* inner : action->menu()->actions())
          anyEnabled = anyEnabled || (!inner->isSeparator() && inner->isEnabled());
        EXPECT_EQ(action->isEnabled(), anyEnabled);
        continue;
      }
      case MenuKind::BarItem:
        EXPECT_EQ(action->isEnabled(), item.name == u"MyTool"_s);
        continue;
      default:
        break;
    }
    ++commands;
    EXPECT_TRUE(action->isEnabled());
    boxes_.clear();
    opened_.urls.clear();
    started_.clear();
    prompts_.clear();
    const bool checked = action->isChecked();
    const QStringList modals = closingModals([&] { action->trigger(); });
    if (item.gated) {
      EXPECT_EQ(modals, QStringList{u"FormAdminPass"_s});
    } else if (item.name == u"FileExist"_s || item.name == u"Query2"_s) {
      // The new office has no file to update: it says so instead of opening the window.
      ASSERT_EQ(boxes_.size(), 1);
      EXPECT_EQ(boxes_.first().prompt, u"אין תיקים במערכת"_s);
    } else if (!item.window.isEmpty()) {
      QWidget* shown = shownWindow(item.window);
      EXPECT_NE(shown, nullptr) << "no window " << item.window.toStdString();
      if (shown) shown->close();
    } else if (item.name == u"DiaryEnabled"_s) {
      EXPECT_NE(action->isChecked(), checked);
    } else {
      // A command without a window of its own asks, tells, or hands something outside.
      EXPECT_FALSE(boxes_.isEmpty() && opened_.urls.isEmpty() && started_.isEmpty() && modals.isEmpty() &&
                   prompts_.isEmpty())
          << "nothing came of it";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(commands, 108);
  EXPECT_EQ(ends_, 0);  // every question was answered No

  // The bar: eleven menus, the divider and the toolbar switch, in order.
  QStringList bar;
  for (QAction* a : window_->menuBar()->actions()) bar << a->objectName();
  EXPECT_EQ(bar, (QStringList{u"File"_s, u"Query"_s, u"Indexes"_s, u"Docs"_s, u"Reports"_s, u"Diary"_s,
                              u"Programs"_s, u"System"_s, u"Tekshoret"_s, u"Account"_s, u"Help"_s,
                              u"minus100"_s, u"MyTool"_s}));
}

// The Arab bank's export window is reached beside the other bank commands.
TEST_F(MainWindowTest, TheArabBankExportOpensFromTheBankMenu) {
  QAction* item = window_->menuAction(u"BankReport"_s);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->parent(), window_->menuAction(u"BankArab"_s)->menu());
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  QWidget* shown = shownWindow(u"FormBankReport"_s);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), u"הכנת תיקים לבנק"_s);
}

// The window that moves chosen files to another client opens beside the client-code change.
TEST_F(MainWindowTest, TheMoveOfChosenFilesOpensFromTheChangeDataMenu) {
  QAction* item = window_->menuAction(u"MoveTikimToLakoh"_s);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->parent(), window_->menuAction(u"ChangeData"_s)->menu());
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  QWidget* shown = shownWindow(u"FormChangeData"_s);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), u"החלפת נתונים"_s);
}

TEST_F(MainWindowTest, ToolbarDropsItsMenuHidesAndFollowsToolMenu) {
  QToolBar* toolbar = window_->findChild<QToolBar*>(u"ToolbarMain"_s);
  ASSERT_NE(toolbar, nullptr);
  QStringList captions;
  for (QAction* a : toolbar->actions()) captions << a->text();
  EXPECT_EQ(captions,
            (QStringList{u"תיק"_s, u"שאילתא"_s, u"אינדקס"_s, u"טפסים"_s, u"דוחות"_s, u"יומן"_s, u"ת. עזר"_s,
                         u"מערכת"_s, u"תקשורת"_s, u"הנה\"ח"_s, u"עזרה"_s, u"יציאה"_s}));
  window_->show();
  QString dropped;
  test::whenReady([] { return QApplication::activePopupWidget() != nullptr; },
                  [&] {
                    QWidget* popup = QApplication::activePopupWidget();
                    dropped = popup->objectName();
                    popup->close();
                  });
  toolbar->actions().at(10)->trigger();
  EXPECT_EQ(dropped, u"Help"_s);

  toolbar->actions().at(11)->trigger();  // exit: the closing question, answered No
  ASSERT_FALSE(boxes_.isEmpty());
  EXPECT_EQ(boxes_.first().title, u"יציאה"_s);
  EXPECT_TRUE(window_->isVisible());

  QAction* myTool = window_->menuAction(u"MyTool"_s);
  myTool->trigger();
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_EQ(myTool->text(), u"הצג סרגל"_s);
  myTool->trigger();
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_EQ(myTool->text(), u"העלם סרגל"_s);

  Tool_Menu(window_, false);
  EXPECT_FALSE(toolbar->isEnabled());
  EXPECT_FALSE(window_->menuAction(u"Help"_s)->isEnabled());
  EXPECT_TRUE(myTool->isEnabled());
  Tool_Menu(window_, true);
  EXPECT_TRUE(window_->menuAction(u"File"_s)->isEnabled());
}

TEST_F(MainWindowTest, CompactionKeepsEveryRowAndWaitsForTheOtherWorkstations) {
  const QString mainDb = context().paths.MainMdbPath;
  Database::open(mainDb).exec(u"INSERT INTO TIKIM (TikNum) VALUES ('000001'), ('000002')"_s);
  Database::open(mainDb).exec(u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s);
  QMap<QString, int> before;
  const Recordset tables = OpenQuery(mainDb, u"SELECT name FROM sqlite_master WHERE type = 'table'"_s);
  for (const QVariantList& t : tables.rows())
    before.insert(t.first().toString(), rows(mainDb, t.first().toString()));

  // Another workstation is logged in: nothing is compacted and no success is told.
  WorkstationPresence other(presenceFilePath(context().paths.MainDirPath));
  ASSERT_TRUE(other.take());
  answer_ = MsgYes;
  commands_->CompactAndRepairMain_Click();
  ASSERT_EQ(boxes_.size(), 2);
  EXPECT_EQ(boxes_.last().prompt, OtherWorkstationsLoggedIn().description());
  EXPECT_TRUE(commands_->presence()->held());

  other.release();
  boxes_.clear();
  commands_->CompactAndRepairMain_Click();
  ASSERT_EQ(boxes_.size(), 2);
  EXPECT_EQ(boxes_.last().prompt, u"תהליך הדחיסה והתיקון של קבצי הנתונים הסתיים בהצלחה!"_s);
  EXPECT_EQ(Database::open(mainDb).scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(rows(mainDb, it.key()), it.value()) << it.key().toStdString();

  // A failed compaction says so and never that it succeeded (a folder stands where the
  // compacted copy must go, so it cannot be written).
  ASSERT_TRUE(QDir().mkpath(compactionTempPath(context().paths.KontMdbPath)));
  boxes_.clear();
  commands_->CompactKontMdb_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().title, u"שגיאה"_s);
}

TEST_F(MainWindowTest, AdministratorPromptGuardsTheCleanUps) {
  Database::open(context().paths.KontMdbPath).exec(u"INSERT INTO TIK (NUM) VALUES ('1')"_s);
  // An office without its own code: the prompt is closed, whatever would be typed.
  typedCode_ = test::oldSharedAdminCode();
  commands_->DelZocimNotSigned_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, adminCodeNotSetText());
  EXPECT_TRUE(prompts_.isEmpty());
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"TIK"_s), 1);

  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  boxes_.clear();
  typedCode_ = QString();  // cancel: nothing at all
  commands_->DelZocimNotSigned_Click();
  EXPECT_TRUE(boxes_.isEmpty());
  typedCode_ = u"1"_s;
  commands_->DelZocimNotSigned_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, u"סיסמה שגויה! נסה שוב."_s);
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"TIK"_s), 1);

  // The right code, then the bank-details copy runs and says what it did: with no internal file
  // of the number nothing is copied, and it is not called a success.
  typedCode_ = u"4321"_s;
  boxes_.clear();
  commands_->PutAdvBankToHiav01_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.first().prompt.startsWith(u"לא הוזנו פרטי בנק"_s)) << boxes_.first().prompt.toStdString();
  EXPECT_FALSE(window_->progressBar()->isVisible());
  Database::open(context().paths.KontMdbPath).exec(u"UPDATE TIK SET OD_BANK = '12'"_s);
  Database::open(context().paths.MainMdbPath).exec(u"INSERT INTO TIKIM (TikNum, TikHozlp) VALUES ('000001', '1')"_s);
  Database::open(context().paths.MainMdbPath).exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  boxes_.clear();
  commands_->PutAdvBankToHiav01_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, u"השינוי הסתיים בהצלחה!\nפרטי הבנק הוזנו ל-1 חייבים עיקריים."_s);
}

// The deletion by unmarked parties takes every file of the office when nothing is marked:
// its question names the mark, how many files go and which, and with none it asks nothing. A
// file with one marked creditor beside an unmarked one stays.
TEST_F(MainWindowTest, DeletingFilesByUnmarkedPartiesAsksWithTheCount) {
  const Database kont = Database::open(context().paths.KontMdbPath);
  kont.exec(u"INSERT INTO TIK (NUM) VALUES ('1'), ('2'), ('3')"_s);
  kont.exec(
      u"INSERT INTO ZOCI (NUM_TIK, SIMON) VALUES ('1', NULL), ('2', ''), ('2', NULL), ('3', 'X'), ('3', NULL)"_s);
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  typedCode_ = u"4321"_s;
  answer_ = MsgNo;
  commands_->DelZocimNotSigned_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, u"זהירות! כל התיקים שבהם הזוכה לא מסומן יימחקו.\n"
                                   u"נמחק כל תיק שאף זוכה שלו אינו מסומן (X) ב'אינדקס זוכים'.\n"
                                   u"יימחקו 2 מתוך 3 התיקים בתקשורת:\n1\n2\nהאם ברצונך להמשיך?"_s);
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"TIK"_s), 3);

  boxes_.clear();
  answer_ = MsgYes;
  commands_->DelZocimNotSigned_Click();
  ASSERT_EQ(boxes_.size(), 2);
  EXPECT_EQ(boxes_.last().prompt, u"נמחקו : 2 תיקים בהצלחה!"_s);
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"TIK"_s), 1);

  // Nothing left to delete: said at once, without the question.
  boxes_.clear();
  commands_->DelZocimNotSigned_Click();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, u"אין תיקים למחיקה!"_s);
}

TEST_F(MainWindowTest, MailProgramStartsFromTheSettingAsAnArgumentList) {
  Database::open(context().paths.LocalMdbPath)
      .exec(u"UPDATE FOLDERS SET MAIL_PROG = ?"_s, {u"\"/opt/my mail/get\" --now"_s});
  commands_->MailProg_Click();
  EXPECT_EQ(started_, QStringList{u"/opt/my mail/get --now"_s});
  EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(MainWindowTest, ExternalBackupCopiesTheOfficeAndOpensTheTarget) {
  Database::open(context().paths.MainMdbPath).exec(u"INSERT INTO TIKIM (TikNum) VALUES ('000001')"_s);
  FormBackup* form = formInstance<FormBackup>();
  form->show();
  // The target starts empty, not at the root folder.
  EXPECT_EQ(form->textBackupTo()->text(), QString());
  form->CmdStartBackupClick();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().prompt, u"לא ציינת נתיב יעד לגיבוי"_s);

  boxes_.clear();
  form->textBackupTo()->setText(path(u"Ext"_s));
  form->CmdStartBackupClick();
  const QString target = path(u"Ext/Office"_s);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().title, u"גיבוי חיצוני"_s);
  EXPECT_EQ(rows(target + u"/Main/Main.db"_s, u"TIKIM"_s), 1);
  EXPECT_EQ(opened_.urls, QStringList{QUrl::fromLocalFile(target).toString()});

  boxes_.clear();
  form->CmdStartBackupClick();  // a second time asks before replacing; No copies nothing more
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_.first().title, u"נתיב יעד"_s);
  EXPECT_TRUE(form->findChild<QWidget*>(u"CmdStartBackup"_s)->isEnabled());
}

// What the office typed lives in more databases than the office and communication ones: the
// indices and interest periods, the bank tables and, kept apart, the proceedings. The backup of
// the menu and the one offered at exit archive each of them, named as the others are, and the
// archive of the indices gives them back.
TEST_F(MainWindowTest, TheAutomaticBackupArchivesEveryDatabaseTheOfficeTypedInto) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  Paths& paths = context().paths;
  test::fillRisingIndex(paths.MadadMdbPath, 2020, 2023, 3.0);
  const int indices = rows(paths.MadadMdbPath, u"MADADIM"_s);
  ASSERT_GT(indices, 0);
  paths.AlichMdbPath = paths.KontDirPath + u"/Kont_Alich.db"_s;
  test::makeDatabase(paths.AlichMdbPath, {u"CREATE TABLE ALICH (NUM TEXT(10))"_s});
  const QString mainBackup = paths.MainDirPath + u"/Backup"_s;
  const QString kontBackup = paths.KontDirPath + u"/Backup"_s;
  // The names the archives of a backup folder begin with, before their date and time.
  const auto archived = [](const QString& folder) {
    QStringList bases;
    for (const QString& name : QDir(folder).entryList({u"*.arj"_s}, QDir::Files))
      bases << name.left(name.lastIndexOf(u'_'));
    bases.sort();
    return bases;
  };

  const std::pair<const char*, std::function<void()>> ways[] = {
      {"from the menu", [&] { commands_->BackupAuto_Click(); }},
      {"at exit",
       [&] {
         answer_ = MsgYes;
         window_->close();
       }},
  };
  for (const auto& [way, backUp] : ways) {
    SCOPED_TRACE(way);
    for (const QString& folder : {mainBackup, kontBackup}) QDir(folder).removeRecursively();
    boxes_.clear();
    backUp();
    EXPECT_EQ(archived(mainBackup), (QStringList{u"ADV_BANK"_s, u"ARBBNK"_s, u"MADAD"_s, u"Main"_s}));
    EXPECT_EQ(archived(kontBackup), (QStringList{u"Kont"_s, u"Kont_Alich"_s}));
    // One notice, a paragraph for each archive.
    QStringList told;
    for (const MsgRequest& box : boxes_)
      if (box.prompt.contains(u"בוצע גיבוי"_s)) told << box.prompt;
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().count(u"בוצע גיבוי לנתונים בשם:\n"_s), 6) << told.first().toStdString();
  }

  const QStringList madad = QDir(mainBackup).entryList({u"MADAD_*.arj"_s}, QDir::Files);
  ASSERT_EQ(madad.size(), 1);
  const QString restored = path(u"restored"_s);
  ASSERT_TRUE(QDir().mkpath(restored));
  const ProgramRun extract =
      RunProgram(u"arj"_s, {u"e"_s, mainBackup + u'/' + madad.first(), restored + u'/', u"-y"_s});
  ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
  EXPECT_EQ(rows(restored + u"/MADAD.db"_s, u"MADADIM"_s), indices);
}

// The windows keep working while the archiver packs, so the office can click again: the window's
// close a second time during the backup at exit, or the backup of the menu during a backup. The
// second click neither asks again, ends the program under the running backup, starts a second
// backup beside it, nor tells of another workstation; the running backup ends whole.
TEST_F(MainWindowTest, ASecondClickWhileTheBackupPacksStartsNothingBesideIt) {
  const QString arj = FindProgram(u"arj"_s);
  if (arj.isEmpty()) GTEST_SKIP() << "arj is not installed";
  // An archiver that takes its time to pack.
  const QString bin = path(u"bin"_s);
  ASSERT_TRUE(QDir().mkpath(bin));
  QFile stub(bin + u"/arj"_s);
  ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
  stub.write(("#!/bin/sh\n[ \"$1\" = a ] && sleep 0.3\nexec " + arj.toUtf8() + " \"$@\"\n"));
  stub.close();
  stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
  const QByteArray searchPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ':' + searchPath);
  const QString mainBackup = context().paths.MainDirPath + u"/Backup"_s;

  const std::pair<const char*, std::function<void()>> ways[] = {
      {"the window closed again during the backup at exit",
       [&] {
         answer_ = MsgYes;
         QTimer::singleShot(100, window_, [&] { window_->close(); });
         window_->close();
       }},
      {"the menu's backup during the menu's backup",
       [&] {
         QTimer::singleShot(100, window_, [&] { commands_->BackupAuto_Click(); });
         commands_->BackupAuto_Click();
       }},
  };
  for (const auto& [way, clickTwice] : ways) {
    SCOPED_TRACE(way);
    QDir(mainBackup).removeRecursively();
    boxes_.clear();
    ends_ = 0;
    clickTwice();
    QCoreApplication::processEvents();
    int exitQuestions = 0;
    for (const MsgRequest& box : boxes_) {
      EXPECT_FALSE(box.prompt.contains(u"עמדה אחרת"_s)) << box.prompt.toStdString();
      if (box.title == u"יציאה"_s) ++exitQuestions;
    }
    EXPECT_LE(exitQuestions, 1);
    EXPECT_LE(ends_, 1);
    const QStringList archives = QDir(mainBackup).entryList({u"Main_*.arj"_s}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    const ProgramRun test = RunProgram(arj, {u"t"_s, mainBackup + u'/' + archives.first()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
  }
  qputenv("PATH", searchPath);
}

// A bank table whose interest series TAB.DAT lacks is not rebuilt: the set-up names it and ends
// without calling itself a success.
TEST_F(MainWindowTest, ABankSetUpThatLeftATableIsNoSuccess) {
  // KONT_TV.db as a TAB.DAT left it, in place of the empty one the new office got.
  Database::close(context().paths.KontTvMdbPath);
  QFile::remove(context().paths.KontTvMdbPath);
  test::makeDatabase(
      context().paths.KontTvMdbPath,
      {u"CREATE TABLE MADAD_RIBIT (TABLE_NUM TEXT, TBL_NUM TEXT, UNTIL_DT DATETIME, RIBIT DOUBLE)"_s,
       u"INSERT INTO MADAD_RIBIT VALUES ('0027', '0127', '2001-12-31', 7)"_s});
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  typedCode_ = u"4321"_s;
  window_->menuAction(u"BuildBankTables"_s)->trigger();
  QStringList told;
  for (const MsgRequest& box : boxes_) told << box.prompt;
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.contains(u"אין טבלה כזאת! טבלת הבנק \"חש'ק\" לא נבנתה מחדש ונשארה כפי שהייתה."_s))
      << told.join(u" | "_s).toStdString();
  EXPECT_FALSE(told.contains(u"הבנייה הסתיימה בהצלחה !!"_s)) << told.join(u" | "_s).toStdString();
  EXPECT_TRUE(told.last().startsWith(u"הבנייה הסתיימה, אך לא הושלמה:\nטבלאות בנק שלא נבנו מחדש: חש'ק"_s))
      << told.join(u" | "_s).toStdString();
}

// A new office before its first TAB.DAT has KONT_TV.db with its tables empty: the bank set-up
// and the list of sent garnishments say in Hebrew where the Execution Office's tables are taken
// in, and the set-up changes nothing (and asks no administrator code for nothing).
TEST_F(MainWindowTest, ANewOfficesBankSetUpAndSentGarnishmentsSayWhereToTakeInTabDat) {
  ASSERT_TRUE(TableExists(context().paths.KontTvMdbPath, u"MADAD_RIBIT"_s));
  const auto kontTvEmpty = [&] {
    const Database tv = Database::open(context().paths.KontTvMdbPath);
    return tv.scalar(u"SELECT count(*) FROM MADAD_RIBIT"_s).toInt() + tv.scalar(u"SELECT count(*) FROM GORMIM"_s).toInt() == 0;
  };
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  typedCode_ = u"4321"_s;
  const auto saysWhere = [](const MsgRequest& box) {
    EXPECT_TRUE(box.prompt.contains(u"עדכון טבלאות מ - TAB.DAT"_s)) << box.prompt.toStdString();
    EXPECT_FALSE(box.prompt.contains(u"Could not"_s) || box.prompt.contains(u"KONT_TV"_s))
        << box.prompt.toStdString();
  };
  window_->menuAction(u"BuildBankTables"_s)->trigger();
  ASSERT_EQ(boxes_.size(), 1);
  saysWhere(boxes_[0]);
  EXPECT_TRUE(prompts_.isEmpty());
  EXPECT_EQ(Database::open(context().paths.MainMdbPath)
                .scalar(u"SELECT count(*) FROM SOGTIK WHERE CODE = '77'"_s)
                .toInt(),
            0);
  EXPECT_TRUE(kontTvEmpty());

  boxes_.clear();
  window_->menuAction(u"AicolSend"_s)->trigger();
  QWidget* sent = shownWindow(u"FormAicolSend"_s);
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(boxes_.size(), 1);
  saysWhere(boxes_[0]);
  sent->findChild<QPushButton*>(u"CmdSortAicol"_s)->click();
  EXPECT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(kontTvEmpty());
}

// A desktop without a file manager or a browser: the backup's message says where the copy is
// and no error follows; the remote-control, website and update items say in Hebrew that no
// browser opened the address, and the update does not end the program.
TEST_F(MainWindowTest, WithoutAFileManagerOrABrowserTheProgramSaysWhere) {
  for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s}) QDesktopServices::unsetUrlHandler(scheme);
  FormBackup* form = formInstance<FormBackup>();
  form->show();
  form->textBackupTo()->setText(path(u"Ext"_s));
  form->CmdStartBackupClick();
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_[0].title, u"גיבוי חיצוני"_s);
  EXPECT_TRUE(boxes_[0].prompt.contains(QDir::toNativeSeparators(path(u"Ext/Office"_s))))
      << boxes_[0].prompt.toStdString();
  EXPECT_FALSE(boxes_[0].prompt.contains(u"מועבר"_s));
  form->close();

  const struct {
    const char* item;
    QString url;
  } items[] = {{"RemoteControl", context().web.RemoteSupportUrl},
               {"HomeSite", context().web.HomePageUrl},
               {"Update", context().web.UpdatePageUrl}};
  answer_ = MsgYes;  // the update's question
  for (const auto& item : items) {
    SCOPED_TRACE(item.item);
    boxes_.clear();
    window_->menuAction(QString::fromLatin1(item.item))->trigger();
    ASSERT_FALSE(boxes_.isEmpty());
    EXPECT_TRUE(boxes_.last().prompt.contains(u"דפדפן"_s)) << boxes_.last().prompt.toStdString();
    EXPECT_TRUE(boxes_.last().prompt.contains(item.url)) << boxes_.last().prompt.toStdString();
  }
  EXPECT_EQ(ends_, 0);
}

// The links of the windows and the calculator, on a desktop with no file manager, browser or
// calculator: each says what did not open and where to find it, and the program goes on (the
// system information's links too, with "סגור תוכנה בפעולות אינטרנט" ticked).
// The status bar shows the office's stored name as it was typed: a name holding "<i>" is not
// drawn in italics with its marks gone, and one holding "&lt;" is not turned into "<". The data
// folder stays a link that the office clicks.
TEST_F(MainWindowTest, TheStatusBarShowsTheStoredCompanyNameAsTyped) {
  const struct {
    QString stored;
    QString shown;
  } cases[] = {{u"<i>Cohen</i> Law"_s, u"i>Cohen</i"_s}, {u"Levi &lt;&gt; Sons"_s, u"Levi &lt;&gt; Sons"_s}};
  Database::open(context().paths.MainMdbPath).exec(u"INSERT INTO INFORM (CompanyName) VALUES ('')"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    Database::open(context().paths.MainMdbPath).exec(u"UPDATE INFORM SET CompanyName = ?"_s, {c.stored});
    delete window_;
    window_ = new MDIFormMain;
    commands_ = mainCommands(window_);
    window_->show();
    QApplication::processEvents();
    auto* company = window_->findChild<QLabel*>(u"Panel6"_s);
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(test::DrawnLines(company).join(u' ').contains(c.shown)) << test::DrawnLines(company).join(u'|').toStdString();
    auto* folder = window_->findChild<QLabel*>(u"Panel1"_s);
    EXPECT_FALSE(test::DrawnLines(folder).join(u' ').contains(u"href"_s));
    EXPECT_TRUE(test::DrawnLines(folder).join(u' ').contains(context().paths.DataRootPath.left(12)));
  }
}

TEST_F(MainWindowTest, LinksAndTheCalculatorThatCannotOpenSaySo) {
  for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s}) QDesktopServices::unsetUrlHandler(scheme);
  commands_->findProgram = [](const QString&) { return QString(); };
  auto* about = formInstance<FormAbout>();
  auto* info = formInstance<FormSysInfo>();
  ASSERT_TRUE(info->findChild<QCheckBox*>(u"CheckEndProg"_s)->isChecked());
  const QString data = context().paths.DataRootPath;
  const struct {
    const char* link;
    std::function<void()> follow;
    QString says, where;
  } cases[] = {
      {"the status bar's data folder", [&] { emit window_->findChild<QLabel*>(u"Panel1"_s)->linkActivated(data); }, u"מנהל קבצים"_s,
       QDir::toNativeSeparators(data)},
      {"the home page in אודות",
       [&] { emit about->findChild<QLabel*>(u"LabelHomePage"_s)->linkActivated(context().web.HomePageUrl); },
       u"דפדפן"_s, context().web.HomePageUrl},
      {"the FTP site in מידע על המערכת", [&] { info->followLink(u"LabelFtpSite"_s); }, u"דפדפן"_s,
       context().web.FtpSiteUrl},
      {"the calculator", [&] { window_->menuAction(u"Calculator"_s)->trigger(); }, u"מחשבון"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    boxes_.clear();
    c.follow();
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].prompt.contains(c.says)) << boxes_[0].prompt.toStdString();
    EXPECT_TRUE(boxes_[0].prompt.contains(c.where)) << boxes_[0].prompt.toStdString();
  }
  EXPECT_TRUE(started_.isEmpty());
  EXPECT_EQ(ends_, 0);
}

// "שינוי תאריך": Cancel and Esc leave the working date without a word; a wrong date is said
// so; a right one is taken.
TEST_F(MainWindowTest, ChangingTheWorkingDateIsCancelledQuietly) {
  const QDate start = context().login.WorkDate;
  const struct {
    const char* typed;  // nothing: Cancel
    bool escape;
    QDate date;
    int boxes;
  } cases[] = {{nullptr, false, start, 0},
               {nullptr, true, start, 0},
               {"31/02/2024", false, start, 1},
               {"15/06/2024", false, QDate(2024, 6, 15), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : (c.escape ? "Esc" : "Cancel"));
    boxes_.clear();
    test::whenReady([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr; },
                    [&] {
                      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                      if (c.escape) {
                        QTest::keyClick(dialog, Qt::Key_Escape);
                      } else if (!c.typed) {
                        dialog->reject();
                      } else {
                        dialog->setTextValue(QString::fromLatin1(c.typed));
                        dialog->accept();
                      }
                    });
    window_->menuAction(u"CSystemDate"_s)->trigger();
    EXPECT_EQ(context().login.WorkDate, c.date);
    EXPECT_EQ(boxes_.size(), c.boxes);
  }
}

// Enter in the password and administrator-code prompts confirms as "אישור" does.
TEST_F(MainWindowTest, EnterConfirmsThePasswordAndAdministratorCodePrompts) {
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO INFORM (ADMIN_CODE) VALUES (?)"_s, {hashPassword(u"4321"_s)});
  context().login.ProgPassword = hashPassword(u"135"_s);
  for (const bool admin : {false, true}) {
    SCOPED_TRACE(admin);
    auto* gate = new FormAdminPass(window_);
    gate->IsFormAdmin = admin;
    gate->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gate));
    auto* box = gate->findChild<QLineEdit*>(u"TextPass"_s);
    box->setFocus();
    box->setText(admin ? u"4321"_s : u"135"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(gate->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes_.isEmpty());
    delete gate;
  }

  FormAdminCode prompt(window_);
  prompt.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
  auto* first = prompt.findChild<QLineEdit*>(u"TextAdminCode"_s);
  auto* second = prompt.findChild<QLineEdit*>(u"TextAdminCode2"_s);
  first->setFocus();
  first->setText(u"97531"_s);
  QTest::keyClick(first, Qt::Key_Return);  // to the next box
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(prompt.result(), 0);
  second->setText(u"97531"_s);
  QTest::keyClick(second, Qt::Key_Return);
  EXPECT_EQ(prompt.result(), QDialog::Accepted);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_EQ(boxes_[0].prompt, u"קוד המנהל של המשרד נשמר."_s);
}

TEST_F(MainWindowTest, CalendarMarksTheDiaryDaysOfTheShownYear) {
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO DIARY (NUM, TAR) VALUES (1, '2024-02-10 09:00:00'), (2, '2025-03-01')"_s);
  commands_->Calander_Click();
  FormCalander* calendar = loadedForm<FormCalander>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->year(), 2024);
  EXPECT_EQ(calendar->value(), QDate(2024, 5, 1));
  EXPECT_TRUE(calendar->isBold(QDate(2024, 2, 10)));
  EXPECT_FALSE(calendar->isBold(QDate(2024, 2, 11)));
  calendar->scrollYears(1);
  EXPECT_TRUE(calendar->isBold(QDate(2025, 3, 1)));
}

// The calendar marks the day chosen, the working date when it opens, and no day of any other
// month: each month keeps a selected day of its own, which must not show.
TEST_F(MainWindowTest, CalendarMarksOnlyTheChosenDay) {
  commands_->Calander_Click();
  FormCalander* calendar = loadedForm<FormCalander>();
  ASSERT_NE(calendar, nullptr);
  QApplication::processEvents();
  const QPalette look = QApplication::palette(calendar->month(1));
  // The months whose picture holds the colour of a selected day.
  auto marked = [&] {
    QList<int> months;
    for (int m = 1; m <= 12; ++m) {
      const QImage picture = calendar->month(m)->grab().toImage();
      int cells = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const QColor c = picture.pixelColor(x, y);
          for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor h = look.color(group, QPalette::Highlight);
            cells += qAbs(c.red() - h.red()) + qAbs(c.green() - h.green()) + qAbs(c.blue() - h.blue()) < 40;
          }
        }
      if (cells > 20) months << m;
    }
    return months;
  };
  EXPECT_EQ(calendar->value(), QDate(2024, 5, 1));
  EXPECT_EQ(marked(), QList<int>{5});

  // A click on the 10th of March chooses it: March is marked, May no longer.
  auto* days = calendar->month(3)->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  QModelIndex tenth;
  for (int row = 1; row < days->model()->rowCount() && !tenth.isValid(); ++row)
    for (int column = 0; column < days->model()->columnCount(); ++column)
      if (days->model()->index(row, column).data().toString() == u"10"_s) tenth = days->model()->index(row, column);
  ASSERT_TRUE(tenth.isValid());
  QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(tenth).center());
  EXPECT_EQ(calendar->value(), QDate(2024, 3, 10));
  EXPECT_EQ(marked(), QList<int>{3});
  // The keys choose as well: a week on.
  QTest::keyClick(days, Qt::Key_Down);
  EXPECT_EQ(calendar->value(), QDate(2024, 3, 17));

  // Another year holds no chosen day.
  calendar->scrollYears(1);
  EXPECT_EQ(marked(), QList<int>{});
}

// Each month of the calendar stands under its Hebrew name, and its days are headed by their
// letters, Sunday first, whole: no "יום …" cut short in a narrow column.
TEST_F(MainWindowTest, CalendarNamesItsMonthsAndHeadsTheDaysByTheirLetters) {
  commands_->Calander_Click();
  FormCalander* calendar = loadedForm<FormCalander>();
  ASSERT_NE(calendar, nullptr);
  QApplication::processEvents();
  const std::pair<int, QString> names[] = {{1, u"ינואר"_s}, {12, u"דצמבר"_s}};
  for (const auto& [month, name] : names) {
    const auto* label = calendar->findChild<QLabel*>(u"LabelMonth_%1"_s.arg(month));
    ASSERT_NE(label, nullptr) << month;
    EXPECT_EQ(label->text(), name);
    EXPECT_TRUE(label->isVisible());
  }
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    auto* days = calendar->month(month)->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // Qt writes the letter alone where the locale's short name is the letter with its geresh.
    const QString sunday = days->model()->index(0, 0).data().toString();
    const QString saturday = days->model()->index(0, 6).data().toString();
    EXPECT_TRUE(sunday == u"א"_s || sunday == u"א׳"_s) << sunday.toStdString();
    EXPECT_TRUE(saturday == u"ש"_s || saturday == u"ש׳"_s) << saturday.toStdString();
    EXPECT_FALSE(test::DrawnLines(days->viewport()).join(u' ').contains(u'…'));
  }
}

// A day chosen in the calendar opens the diary's index of that day, by its name.
TEST_F(MainWindowTest, ADayChosenInTheCalendarOpensTheDiaryIndexOfThatDay) {
  Database::open(context().paths.MainMdbPath)
      .exec(u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, Simon1, AIMDA) VALUES"
            " (1, '000000', '00', '2024-02-10', '2024-02-10', '0', '01'),"
            " (2, '000000', '00', '2024-02-11', '2024-02-11', '0', '01')"_s);
  commands_->Calander_Click();
  FormCalander* calendar = loadedForm<FormCalander>();
  ASSERT_NE(calendar, nullptr);
  emit calendar->month(2)->activated(QDate(2024, 2, 11));
  FormIndexDiary* index = loadedForm<FormIndexDiary>();
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->isVisible());
  EXPECT_EQ(index->PvsForm.data(), calendar);
  EXPECT_EQ(index->grid()->model()->rowCount(), 1);
  EXPECT_EQ(index->CurDiaryNum(), 2);
}

TEST_F(MainWindowTest, SystemInformationLinksEndTheProgramOnlyWhenAsked) {
  FormSysInfo* info = formInstance<FormSysInfo>();
  info->show();
  EXPECT_EQ(info->findChild<QLabel*>(u"LabelDirData"_s)->text(),
            QDir::toNativeSeparators(context().paths.DataRootPath));
  info->followLink(u"LabelFtpSite"_s);
  EXPECT_EQ(opened_.urls, QStringList{context().web.FtpSiteUrl});
  EXPECT_EQ(ends_, 1);
  info->findChild<QCheckBox*>(u"CheckEndProg"_s)->setChecked(false);
  info->followLink(u"LabelRemote"_s);
  EXPECT_EQ(opened_.urls.last(), context().web.RemoteSupportUrl);
  EXPECT_EQ(ends_, 1);
}

TEST_F(MainWindowTest, LetterheadEditorOpensEmptyRightAlignedAndBoldsAWholePartlyBoldSelection) {
  FormLogo* editor = FormLogo::OpenFor(u"000001"_s, window_);
  QTextEdit* box = editor->rtbLogo();
  EXPECT_TRUE(box->document()->isEmpty());
  EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_FALSE(editor->button(u"Save"_s)->isEnabled());
  box->insertPlainText(u"אבגד"_s);
  EXPECT_TRUE(editor->button(u"Save"_s)->isEnabled());
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  box->setTextCursor(cursor);
  editor->toggleBold();  // half of it bold
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  box->setTextCursor(cursor);
  editor->toggleBold();
  for (int pos = 1; pos <= 4; ++pos) {
    QTextCursor at(box->document());
    at.setPosition(pos);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal) << pos;
  }
}

// The price-index check says what it found, the month whose index is due and missing and the
// newest one entered, never that updates are waiting; its answer opens the indices table.
TEST_F(MainWindowTest, TheIndexNoticeNamesTheMissingMonthAndOpensTheIndicesTable) {
  Database::open(context().paths.MadadMdbPath)
      .exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2020', '01', 100.0)"_s);
  window_->CheckUpdates();
  FormBaloon* balloon = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<FormBaloon*>(w)) balloon = b;
  ASSERT_NE(balloon, nullptr);
  const QString text = balloon->findChild<QLabel*>(u"Label1"_s)->text();
  const auto [year, month] = ExpectedIndexMonth(QDate::currentDate());
  EXPECT_TRUE(text.contains(u"%1/%2"_s.arg(month, 2, 10, QLatin1Char('0')).arg(year))) << text.toStdString();
  EXPECT_TRUE(text.contains(u"01/2020"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"עדכונים חדשים"_s));
  balloon->findChild<QPushButton*>(u"CmdYes"_s)->click();
  FormSogim* editor = loadedForm<FormSogim>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->ComboTables->currentText(), u"7 - מדדים"_s);
  EXPECT_TRUE(opened_.urls.isEmpty());
}

}  // namespace
}  // namespace gvia

#include "MainMenusTest.moc"
