#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// An action that meets another workstation's write (SQLite's busy, error 3262) waits for it:
// runReported runs the handler again every retry interval under a visible notice "waiting for
// another workstation", with a button that stops the waiting. When the waiting stops (by the
// button or after the longest wait) the busy box says that nothing was saved and what to do,
// and the program goes on; ReportError shows the same box for a busy error that reaches it
// directly. A handler is safe to run again because its writes are transactions: the failed
// attempt left nothing behind.
struct BusyWaiting {
  int retryMs = 1000;    // between two attempts
  int giveUpMs = 60000;  // the longest wait before the busy box
};
// The settings of the waiting; tests shorten them.
BusyWaiting& busyWaiting();

// Whether an error number is another workstation's lock that waiting can get past.
bool isBusyError(int number);
// The notice shown while waiting, and the lines of the busy box, the general text first.
QString busyWaitingText();
QStringList busyLines(int number, const QString& description);

}  // namespace gvia
