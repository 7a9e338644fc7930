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

// Starts a program, waits for it (WaitProcessEnd) and returns how it ended. A working folder,
// when given, is the program's own (names in its arguments are read from there).
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      std::chrono::milliseconds limit = kProcessWaitLimit, const QString& workingFolder = {});

// The helper program of the given name beside the application, else the one at `buildPath`
// (the build tree, where the tests run from); empty when neither is there.
QString HelperProgramPath(const QString& name, const QString& buildPath);

// A reader program reads a file that came from outside (a workbook, an Access database) with
// a library that a damaged file can crash, stall or swell without end; it runs in a process of
// its own with these limits, so none of that reaches the program.
struct ReaderLimits {
  std::chrono::milliseconds time;
  qint64 memoryBytes;  // the most address space the process may take
};

// How a reader program ended by itself: killed by a signal (its memory ceiling among the
// causes) or with its exit code, and what it wrote on its standard output.
struct ReaderRun {
  bool crashed = false;
  int exitCode = -1;
  QByteArray output;
};

// Runs `reader` on the file at `path` (its first argument, `more` after it) and waits for it without an event loop: the window that
// asked must not be closed or asked again meanwhile. `kind` names the files in the messages
// ("קובצי Excel"). A reader that is missing (empty) or cannot start, and one that runs past its
// time (it is stopped), are a GviaError in Hebrew that names the file.
ReaderRun RunReaderProgram(const QString& reader, const QString& path, const QStringList& more,
                           const ReaderLimits& limits, const QString& kind);

}  // namespace gvia
