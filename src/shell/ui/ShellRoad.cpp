/*
 * Runs the program's start and end. Main fills the shared context's paths step by step and
 * finishes on one of three windows. EndProgram runs an installed hook alone, or else raises the
 * ending flag, closes the windows, then the databases, and asks the event loop to quit.
 */
#include "shell/ui/ShellRoad.h"

#include <QApplication>
#include <QWidget>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "schema/ui/FixNoticeBoxes.h"
#include "core/files/FileSystem.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/FormUser.h"

namespace gvia {

namespace {
bool ending = false;
std::function<void()>& endHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void setEndProgramHook(std::function<void()> hook) { endHook() = std::move(hook); }

bool programEnding() { return ending; }

void EndProgram() {
  if (endHook()) {
    endHook()();
    return;
  }
  // Raised before the loop so that windows find programEnding() true while they handle close().
  ending = true;
  for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  // Comes after the windows, so that their close handling still runs with the databases open.
  Database::closeAll();
  QCoreApplication::quit();
}

void Main() {
  runReported([] {
    AppContext& c = ctx();
    c.login.VersionText = programVersionText();
    c.paths.LocalMdbPath = WorkingFilesFolder() + QStringLiteral("/LOCAL.db");
    FixNoticeBoxes notices;
    PrepareWorkstationDatabase(notices);

    const StartupFolders folders = ReadStartupFolders(c.paths.LocalMdbPath);
    // Without a data root no data path can be derived, so the office check and the login are not
    // reached.
    if (!folders.hasDataRoot) {
      FormSetFolders* settings = formInstance<FormSetFolders>();
      settings->show();
      settings->raise();
      return;
    }
    // An empty setting leaves the path already in the context.
    if (!folders.mailIn.isEmpty()) c.paths.MailInPath = folders.mailIn;
    if (!folders.mailOut.isEmpty()) c.paths.MailOutPath = folders.mailOut;
    c.paths.SetDataPaths(folders.dataRoot);
    if (FinishCutShortOffice(folders.dataRoot))
      StageAndShowMsg(QStringLiteral("יצירת המשרד החדש בתיקיית הנתונים ") + folders.dataRoot +
                          QStringLiteral(" נקטעה בפעם הקודמת, והושלמה עכשיו."),
                      msg::Information | msg::Rtl, QStringLiteral("משרד חדש"));

    if (OfficeHasUser(c.paths.MainMdbPath)) {
      FormSplash* splash = formInstance<FormSplash>();
      splash->show();
      splash->raise();
    } else {
      FormUser* user = formInstance<FormUser>();
      user->startFirstRun();
      user->show();
      user->raise();
    }
  });
}

}  // namespace gvia
