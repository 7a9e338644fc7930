#include "core/ui/ReportError.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/BusyWait.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRegistry.h"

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
  // Another workstation's write outlasted the wait: nothing was saved, the user is told what to
  // do and the program goes on (the locked road below would end it).
  if (isBusyError(number)) {
    MsgBox(busyLines(number, description).join(QLatin1Char('\n')), msg::Exclamation | msg::Rtl, kErrorTitle);
    return;
  }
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
      // The program's own refusal is a sentence to act on, not a fault of the program.
      MsgBox(generalErrorText(number, description),
             (isOwnRefusal(number) ? msg::Exclamation : msg::Critical) | msg::Rtl, kErrorTitle);
      return;
  }
}

void ReportError(const GviaError& error) { ReportError(error.number(), error.description()); }

void ShowErrObject(int number, const QString& description) {
  if (number == 0) return;
  StageAndShowMsg(errObjectPrompt(number, description), msg::Critical | msg::Rtl, kErrorTitle);
}

BusyWaiting& busyWaiting() {
  static BusyWaiting waiting;
  return waiting;
}

bool isBusyError(int number) { return number == err::DbLockedByUser; }

QString busyWaitingText() { return QStringLiteral("ממתין לתחנה אחרת שמעדכנת כעת את הנתונים..."); }

QStringList busyLines(int number, const QString& description) {
  return {
      generalErrorText(number, description),
      QStringLiteral("תחנה אחרת מעדכנת כעת את בסיס הנתונים, ולכן הפעולה לא בוצעה ושום דבר ממנה לא נשמר."),
      QStringLiteral("מה לעשות: נסו שוב בעוד רגע. אם ההודעה חוזרת, בדקו אם בתחנה אחרת רצה פעולה ארוכה "
                     "(גיבוי, דחיסה, קליטת דואר או עדכון טבלאות) והמתינו לסיומה."),
  };
}

namespace {

// Runs the handler once; what it throws becomes the error, or nothing when it ran to its end.
std::optional<GviaError> attempt(const std::function<void()>& handler) {
  try {
    handler();
    return std::nullopt;
  } catch (const GviaError& error) {
    return error;
  } catch (const std::exception& error) {
    return GviaError(err::General, QString::fromLocal8Bit(error.what()));
  }
}

bool isBusy(const std::optional<GviaError>& error) { return error && isBusyError(error->number()); }

// Tries the handler again and again under the waiting notice until it gets through, fails
// otherwise, the user stops the waiting or the longest wait has passed. Returns the last error.
std::optional<GviaError> waitForOtherWorkstation(const std::function<void()>& handler, GviaError busy) {
  const QPointer<QWidget> owner = QuestionOwner();
  QDialog notice(owner);
  notice.setObjectName(QStringLiteral("BusyNotice"));
  notice.setWindowTitle(QStringLiteral("המתנה"));
  notice.setLayoutDirection(Qt::RightToLeft);
  notice.setModal(true);
  auto* layout = new QVBoxLayout(&notice);
  layout->addWidget(new QLabel(busyWaitingText(), &notice));
  auto* stop = new QPushButton(QStringLiteral("הפסק להמתין"), &notice);
  stop->setObjectName(QStringLiteral("CmdStopWaiting"));
  layout->addWidget(stop);
  QObject::connect(stop, &QPushButton::clicked, &notice, &QDialog::reject);

  std::optional<GviaError> last = busy;
  QElapsedTimer waited;
  waited.start();
  QTimer retry;
  retry.setSingleShot(true);
  retry.setInterval(busyWaiting().retryMs);
  QObject::connect(&retry, &QTimer::timeout, &notice, [&] {
    last = attempt(handler);
    if (!isBusy(last)) {
      notice.accept();
    } else if (waited.elapsed() >= busyWaiting().giveUpMs) {
      notice.reject();
    } else {
      retry.start();
    }
  });
  retry.start();
  notice.exec();
  ReturnToWindow(owner);
  return last;
}

}  // namespace

bool runReported(const std::function<void()>& handler) {
  std::optional<GviaError> error = attempt(handler);
  if (isBusy(error)) error = waitForOtherWorkstation(handler, *error);
  if (!error) return true;
  ReportError(*error);
  return false;
}

SaveRun runHeldSave(const std::function<void()>& handler) {
  std::optional<GviaError> error = attempt(handler);
  if (isBusy(error)) error = waitForOtherWorkstation(handler, *error);
  if (!error) return SaveRun::Saved;
  if (error->number() == err::RecordDeleted) return SaveRun::RecordChanged;
  ReportError(*error);
  return SaveRun::Failed;
}

}  // namespace gvia
