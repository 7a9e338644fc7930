#include <QApplication>

#include "core/print/PrintFonts.h"
#include "core/ui/FontNotice.h"
#include "core/ui/FormInstance.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/ShellRegistration.h"
#include "shell/ui/ShellRoad.h"
#include "shell/ui/WindowLinks.h"
#include "shell/ui/WindowRegistrations.h"

int main(int argc, char* argv[]) {
  // Windows, pages and reports in the faces installed with the program, whatever the desktop has.
  gvia::useInstalledFontsOnly();
  gvia::HebrewLocaleWhileStarting hebrew;
  QApplication app(argc, argv);
  hebrew.end();
  QApplication::setApplicationName(QStringLiteral("Gvia"));
  QApplication::setApplicationDisplayName(QStringLiteral("גביה"));
  gvia::InstallOfficeLook(app);
  // A workstation without the program's fonts hears of it before anything is drawn in them.
  gvia::TellMissingFonts(gvia::CheckInstalledFonts());

  gvia::errorRoads().restartStartup = [] { gvia::Main(); };
  gvia::errorRoads().showFolderSettings = [] {
    auto* settings = gvia::formInstance<gvia::FormSetFolders>();
    settings->show();
    settings->raise();
  };

  gvia::InstallWindowRules(app, gvia::LocalWindowPlaces());
  gvia::RegisterAllWindows();
  gvia::ConnectWindowLinks();
  gvia::Main();
  // The program lives while one of its windows is open.
  bool anyShown = false;
  for (QWidget* window : QApplication::topLevelWidgets()) anyShown = anyShown || window->isVisible();
  if (!anyShown) return 0;
  return app.exec();
}
