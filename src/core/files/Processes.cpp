/*
 * Finds, starts and waits for other programs through QProcess, turning a failed start or an
 * overrun into a GviaError. RunProgram waits through WaitProcessEnd, whose local event loop keeps
 * the windows alive, while RunReaderProgram blocks its caller and puts memory limits on the child.
 * Both return a crash or a nonzero exit code as a result, so the caller has to look at those
 * fields before using the output.
 */
#include "core/files/Processes.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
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
    throw GviaError(err::General, QStringLiteral("לא ניתן להפעיל את התוכנית %1").arg(program));
}

// Events are handled during the wait, so other code of the program can run before this returns;
// the process object must outlive the call.
void WaitProcessEnd(QProcess& process, std::chrono::milliseconds limit) {
  if (process.state() == QProcess::NotRunning) return;
  QEventLoop loop;
  QTimer limitTimer;
  limitTimer.setSingleShot(true);
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // A process that fails to start emits errorOccurred and no finished signal, so without this
  // connection the loop would run until the limit.
  QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
  limitTimer.start(limit);
  // The process may have ended between the test above and the connections.
  if (process.state() != QProcess::NotRunning) loop.exec();
  if (process.state() == QProcess::NotRunning) return;

  // The kill cannot be ignored by the program; the short wait after it lets QProcess collect the
  // ended child before the throw unwinds a caller that owns the object.
  process.kill();
  process.waitForFinished(5000);
  // Rounded up to whole seconds, so a limit of 1500 ms is reported as 2 and a short one never as
  // 0.
  const auto seconds = (limit.count() + 999) / 1000;
  throw GviaError(err::General, QStringLiteral("התוכנית %1 לא הסתיימה בתוך %2 שניות ולכן הופסקה.")
                                    .arg(programName(process))
                                    .arg(seconds));
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit,
                      const QString& workingFolder) {
  QProcess process;
  // One channel keeps error text and normal output together in run.output.
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted(10000))
    throw GviaError(err::General, QStringLiteral("לא ניתן להפעיל את התוכנית %1").arg(program));
  WaitProcessEnd(process, limit);
  ProgramRun run;
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.output = QString::fromLocal8Bit(process.readAll());
  return run;
}

// The copy beside the application wins when both exist. A file without execute permission counts
// as absent.
QString HelperProgramPath(const QString& name, const QString& buildPath) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  if (QFileInfo(beside).isExecutable()) return beside;
  if (!buildPath.isEmpty() && QFileInfo(buildPath).isExecutable()) return buildPath;
  return {};
}

ReaderRun RunReaderProgram(const QString& reader, const QString& path, const QStringList& more,
                           const ReaderLimits& limits, const QString& kind) {
  const QString name = QFileInfo(path).fileName();
  if (reader.isEmpty())
    throw GviaError(err::FileNotFound, QStringLiteral("תוכנית הקריאה של %1 לא נמצאה בתיקיית התוכנה").arg(kind));
  QProcess process;
  // Error text of the reader is dropped, so library warnings cannot mix with the output the caller
  // parses.
  process.setStandardErrorFile(QProcess::nullDevice());
  // The ceiling is set in the child before the reader starts: a library that grows without end
  // gets no more memory and the process ends, instead of the machine's memory running out.
  const rlim_t memory = rlim_t(limits.memoryBytes);
  // This runs in the child between fork and exec, where only async-signal-safe calls are allowed;
  // keep it to plain system calls, with no allocation and no Qt. Setting the hard limit with the
  // soft one keeps an unprivileged reader from raising it again, and the zero core size stops a
  // crash from leaving a dump of the file's contents on the disk.
  process.setChildProcessModifier([memory] {
    const rlimit space{memory, memory};
    setrlimit(RLIMIT_AS, &space);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
  });
  process.start(reader, QStringList{path} + more, QIODevice::ReadOnly);
  if (!process.waitForStarted(10000))
    throw GviaError(err::FileNotFound,
                    QStringLiteral("לא ניתן להפעיל את תוכנית הקריאה של %1 (%2)").arg(kind, reader));
  // QProcess goes on draining the output while it waits here, so a reader that writes more than a
  // pipe holds does not stall.
  if (!process.waitForFinished(int(limits.time.count()))) {
    process.kill();
    process.waitForFinished(5000);
    const auto seconds = (limits.time.count() + 999) / 1000;
    throw GviaError(err::General,
                    QStringLiteral("קריאת הקובץ %1 לא הסתיימה בתוך %2 שניות ולכן הופסקה; ייתכן שהקובץ פגום")
                        .arg(name)
                        .arg(seconds));
  }
  ReaderRun run;
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  // The exit code means something only when crashed is false.
  run.exitCode = process.exitCode();
  run.output = process.readAllStandardOutput();
  return run;
}

}  // namespace gvia
