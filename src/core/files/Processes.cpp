#include "core/files/Processes.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "core/errors/GviaError.h"

namespace gvia {

namespace {

QString programName(const QProcess& process) { return QFileInfo(process.program()).fileName(); }

}  // namespace

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

void StartProgram(const QString& program, const QStringList& arguments) {
  if (!QProcess::startDetached(program, arguments))
    throw GviaError(err::FileNotFound, QStringLiteral("לא ניתן להפעיל את התוכנית %1").arg(program));
}

void WaitProcessEnd(QProcess& process, std::chrono::milliseconds limit) {
  if (process.state() == QProcess::NotRunning) return;
  QEventLoop loop;
  QTimer limitTimer;
  limitTimer.setSingleShot(true);
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
  limitTimer.start(limit);
  // The process may have ended between the test above and the connections.
  if (process.state() != QProcess::NotRunning) loop.exec();
  if (process.state() == QProcess::NotRunning) return;

  process.kill();
  process.waitForFinished(5000);
  const auto seconds = (limit.count() + 999) / 1000;
  throw GviaError(err::General, QStringLiteral("התוכנית %1 לא הסתיימה בתוך %2 שניות ולכן הופסקה.")
                                    .arg(programName(process))
                                    .arg(seconds));
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted(10000))
    throw GviaError(err::FileNotFound, QStringLiteral("לא ניתן להפעיל את התוכנית %1").arg(program));
  WaitProcessEnd(process, limit);
  ProgramRun run;
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.output = QString::fromLocal8Bit(process.readAll());
  return run;
}

}  // namespace gvia
