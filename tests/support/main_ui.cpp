#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "ModalWatchdog.h"
#include "core/data/Database.h"
#include "core/print/PrintFonts.h"
#include "core/ui/WindowRules.h"
#include "shell/ui/ShellRegistration.h"
#include "shell/ui/WindowRegistrations.h"

// Window tests drive the real forms headless, on a screen of 1280×800, the smallest an office
// works on.
int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" GVIA_FIXTURES_DIR "/screen-1280x800.json");
  QStandardPaths::setTestModeEnabled(true);
  // The faces the program draws in, as when it starts.
  gvia::useInstalledFontsOnly();
  // Qt's own windows speak Hebrew as in the program, whatever the machine's locale.
  gvia::HebrewLocaleWhileStarting hebrew;
  QApplication app(argc, argv);
  hebrew.end();
  QApplication::setApplicationName(QStringLiteral("Gvia-tests"));
  QApplication::setApplicationDisplayName(QStringLiteral("גביה"));
  // The program's look (direction, font) and window rules (left-to-right number boxes, windows
  // that fit the screen and come back where they were left) hold in the tests too.
  gvia::InstallOfficeLook(app);
  // Test databases are thrown away: commits need not wait for the disk.
  gvia::Database::setDurable(false);
  gvia::InstallWindowRules(app, gvia::LocalWindowPlaces());
  // Every part's windows are registered by name, as when the program starts, so a test can
  // open any window by its name.
  gvia::RegisterAllWindows();
  // A modal window that nothing answers fails its test within seconds instead of hanging the run.
  gvia::test::ModalWatchdog watchdog(
      gvia::test::ModalWatchdog::limitFromEnvironment(std::chrono::seconds(10)));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
