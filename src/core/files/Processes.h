#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>

namespace gvia {

// How long a wait for another program lasts at most before it is stopped.
inline constexpr std::chrono::milliseconds kProcessWaitLimit = std::chrono::minutes(15);

// The full path of a program found on the PATH, or the empty text.
QString FindProgram(const QString& name);

// Starts another program without waiting for it. The program and each argument are passed
// apart, never through a shell, so a path with blanks or Hebrew letters is one argument.
// A program that cannot be started is a GviaError.
void StartProgram(const QString& program, const QStringList& arguments);

// Waits until a started program ends. The wait runs a local event loop, so windows keep
// painting and timers keep running meanwhile. A program that is not running returns at once.
// When the limit passes first, the program is stopped and a GviaError says so.
void WaitProcessEnd(QProcess& process, std::chrono::milliseconds limit = kProcessWaitLimit);

// What a program that ran to its end left: its exit code and what it wrote (both channels).
struct ProgramRun {
  int exitCode = -1;
  bool crashed = false;
  QString output;
};

// Starts a program, waits for it (WaitProcessEnd) and returns how it ended.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      std::chrono::milliseconds limit = kProcessWaitLimit);

}  // namespace gvia
