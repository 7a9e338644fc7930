#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Gvia"));
  QApplication::setApplicationDisplayName(QStringLiteral("גביה"));
  QApplication::setLayoutDirection(Qt::RightToLeft);

  // The start-up road (folders, login, main window) is not part of this build yet.
  QTextStream(stderr) << "Gvia: the program is built; its start-up window is not available yet.\n";
  return 0;
}
