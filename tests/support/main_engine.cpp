#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

#include "core/data/Database.h"
#include "core/print/PrintFonts.h"

// Engine tests draw with QPainter and read fonts, so they run under a GUI application on
// the offscreen platform; per-user folders point at a throw-away test location.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QStandardPaths::setTestModeEnabled(true);
  // The faces the program draws in, as when it starts.
  gvia::useInstalledFontsOnly();
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Gvia-tests"));
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  // Test databases are thrown away: commits need not wait for the disk.
  gvia::Database::setDurable(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
