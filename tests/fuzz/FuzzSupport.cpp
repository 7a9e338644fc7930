#include "FuzzSupport.h"

#include <QGuiApplication>

namespace gvia::fuzz {

void startApplication() {
  static int argc = 1;
  static char name[] = "gvia-fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

}  // namespace gvia::fuzz
