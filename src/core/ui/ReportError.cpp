#include "core/ui/ReportError.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/MsgBox.h"

namespace gvia {

ErrorRoads& errorRoads() {
  static ErrorRoads roads;
  return roads;
}

namespace {

const QString kErrorTitle = QStringLiteral("שגיאה");

void endProgramNow() {
  // Nothing more runs: the open connections are closed (an unfinished transaction rolls
  // back) and the process ends without unloading its windows.
  Database::closeAll();
  std::exit(1);
}

void waitMs(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

void ReportError(int number, const QString& description) {
  switch (classifyError(number)) {
    case ErrorClass::Silent:
      return;
    case ErrorClass::LostFile: {
      const int answer = MsgBox(lostFileLines(number, description).join(QLatin1Char('\n')),
                                msg::Critical | msg::YesNoCancel | msg::Rtl, kErrorTitle);
      if (answer == MsgYes) {
        // Reaching for the main folder wakes a sleeping network share before start-up
        // looks for the databases again.
        QDir(ctx().paths.MainDirPath).exists();
        waitMs(1000);
        if (errorRoads().restartStartup) errorRoads().restartStartup();
      } else if (answer == MsgNo) {
        if (errorRoads().showFolderSettings) errorRoads().showFolderSettings();
      }
      return;
    }
    case ErrorClass::Locked:
      MsgBox(lockedLines(number, description).join(QLatin1Char('\n')), msg::Critical | msg::Rtl, kErrorTitle);
      if (errorRoads().endProgram)
        errorRoads().endProgram();
      else
        endProgramNow();
      return;
    case ErrorClass::General:
      MsgBox(generalErrorText(number, description), msg::Critical | msg::Rtl, kErrorTitle);
      return;
  }
}

void ReportError(const GviaError& error) { ReportError(error.number(), error.description()); }

void ShowErrObject(int number, const QString& description) {
  if (number == 0) return;
  StageAndShowMsg(errObjectPrompt(number, description), msg::Critical | msg::Rtl, kErrorTitle);
}

bool runReported(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const GviaError& error) {
    ReportError(error);
  } catch (const std::exception& error) {
    ReportError(err::General, QString::fromLocal8Bit(error.what()));
  }
  return false;
}

}  // namespace gvia
