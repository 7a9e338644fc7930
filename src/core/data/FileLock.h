#pragma once

#include <QString>

struct sqlite3;

namespace gvia {

class HeldFolder;

// A lock held on a small SQLite file of its own (created when missing), through a connection
// apart from the data connections, so that the lock is this holder's alone. Any number may
// hold it shared, or one alone. SQLite's byte-range locks work on a shared folder as they do
// on a local disk, and a program that ends or crashes drops its lock with its connection, so
// a lock never outlives its holder.
//
// The file is only ever the lock's own: whatever else stands at its path (a link, a folder, a
// file that is not a lock file) is never opened through, written or taken for a holder; nor is
// a lock file this workstation cannot write, on which no hold would keep another out.
class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  // Two takers at one moment see each other's passing locks while each takes its own; a taker
  // goes on trying that long at least, so that of two at once one holds the lock. A taker that
  // is refused has waited at least this long.
  static constexpr int kSettleMs = 100;

  explicit FileLock(QString path);
  // The lock file of that name in the folder held: made there through its handle, and opened
  // only where it already stands, so that nothing is made where the folder's name leads once
  // another folder or a link is put in its place. The folder outlives the lock.
  FileLock(const HeldFolder& folder, const QString& name);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock in the mode when it is not held, waiting at most waitMs (kSettleMs at the
  // least) for the holders that keep it out; returns whether it is held. False means another
  // holds it (or the path is empty). A file at the lock's path that cannot serve as the lock
  // throws a GviaError that names it and why, in Hebrew: it is no sign of another at work.
  bool take(Mode mode, int waitMs);
  void release();
  bool held() const { return handle_ != nullptr; }
  const QString& path() const { return path_; }

 private:
  enum class Attempt { Held, KeptOut, BeingMade };
  Attempt attempt(Mode mode, int waitMs);

  QString path_;
  const HeldFolder* in_ = nullptr;
  QString name_;
  sqlite3* handle_ = nullptr;
};

}  // namespace gvia
