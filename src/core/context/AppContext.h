#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace gvia {

class FixNotices;

// Where the databases and folders of the office are. Every path is derived from the data
// root by SetDataPaths; LocalMdbPath names the workstation's own settings database.
struct Paths {
  QString DataRootPath;   // ends with '/'
  QString MainMdbPath;    // <root>Main/Main.db
  QString MainDirPath;    // <root>Main (no closing slash)
  QString ArbBnkMdbPath;  // <root>Main/ARBBNK.db
  QString AdvBankMdbPath;
  QString MadadMdbPath;
  QString Main2MdbPath;
  QString KontMdbPath;    // <root>Kont/Kont.db
  QString KontDirPath;
  QString KontTvMdbPath;  // <root>Kont/KONT_TV.db
  QString SolmitDirPath;
  QString DocumentsPath;  // <MainDirPath>/Documents
  QString MailInPath;
  QString MailOutPath;
  QString LocalMdbPath;   // <workstation folder>/LOCAL.db
  QString AlichMdbPath;   // the proceedings database; empty until the office settings load

  // Sets every path from DataRootPath to DocumentsPath from the given root, used unchanged.
  void SetDataPaths(const QString& root);
};

// The user's login at this workstation.
struct Login {
  QString VersionText;
  QDate WorkDate;       // the working date chosen at login; stands for "today"
  QString AimdaNum;     // workstation code, "01" when the office has no workstations
  QString AimdaNum2;    // always equal to AimdaNum
  QString AimdaName;    // workstation name
  bool IsAdmin = false;
  QString ProgPassword;  // the office password as stored (a hash)
};

// Diary reminders already shown in this run, so a reminder pops up once.
struct DiaryState {
  int ShownRemCount = 0;
  QList<int> ShownRemList;
};

// Office settings loaded from the office database when the main window opens.
struct OfficeSettings {
  QString CurAodNum;
  QString KontOdNum;
  double MaamAhoz = 0.0;
  bool MultiKont = false;
  bool KontTvUpdated = false;  // the code-table refresh has run in this fix pass
  bool KontTvFailed = false;   // ... and did not copy every table (read only when it has run)
};

// The internal file the user is working on.
struct CurrentFile {
  QString CurTikNum;
};

// Results of the last input check that the entry forms test before they save.
struct InputState {
  bool BadSchom = false;  // the last sum checked was refused
};

// The parts of the next message box, set together just before it is shown.
struct MsgStaging {
  QVariant MsgPrompt;
  int MsgButtons = 0;
  QString MsgTitle;
};

// The numbered fixes' pass in progress: pending fixes met so far (plus one once the start
// notice has been shown).
struct FixRunState {
  int PendingFixCount = 0;
  // What the windows supply to the pass in progress (notices, messages, the refresh form);
  // null outside a pass.
  FixNotices* notices = nullptr;
};

// Addresses of the maker's web site, handed to the browser.
struct WebAddresses {
  QString HomePageUrl = QStringLiteral("https://www.gvia.co.il/");
  QString UpdatePageUrl = QStringLiteral("https://www.gvia.co.il/Files/");
};

// The application's shared state. The program owns one; a test makes a fresh one with
// ScopedContext so nothing leaks from one test to the next.
class AppContext {
 public:
  Paths paths;
  Login login;
  OfficeSettings office;
  CurrentFile file;
  MsgStaging msg;
  FixRunState fixes;
  InputState input;
  DiaryState diary;
  WebAddresses web;

  static AppContext& current();
  static void setCurrent(AppContext* context);
};

// Installs a fresh context for the life of the scope and puts the previous one back.
class ScopedContext {
 public:
  ScopedContext();
  ~ScopedContext();
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;

  AppContext& operator*() { return context_; }
  AppContext* operator->() { return &context_; }

 private:
  AppContext context_;
  AppContext* previous_;
};

inline AppContext& ctx() { return AppContext::current(); }

}  // namespace gvia
