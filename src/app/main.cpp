#include <QApplication>

#include "core/ui/FormInstance.h"
#include "core/ui/ReportError.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/ShellRoad.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Gvia"));
  QApplication::setApplicationDisplayName(QStringLiteral("גביה"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QApplication::setFont(QFont(QStringLiteral("David CLM"), 11));

  gvia::errorRoads().restartStartup = [] { gvia::Main(); };
  gvia::errorRoads().showFolderSettings = [] {
    auto* settings = gvia::formInstance<gvia::FormSetFolders>();
    settings->show();
    settings->raise();
  };

  gvia::Main();
  // The program lives while one of its windows is open.
  if (QApplication::topLevelWidgets().isEmpty()) return 0;
  return app.exec();
}
