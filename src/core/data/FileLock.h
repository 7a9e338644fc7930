#pragma once

#include <QString>

namespace gvia {

// A lock held on a small SQLite file of its own (created when missing), through a connection
// apart from the data connections, so that the lock is this holder's alone. Any number may
// hold it shared, or one alone. SQLite's byte-range locks work on a shared folder as they do
// on a local disk, and a program that ends or crashes drops its lock with its connection, so
// a lock never outlives its holder.
class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  explicit FileLock(QString path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock in the mode when it is not held, waiting at most waitMs for the holders
  // that keep it out; returns whether it is held.
  bool take(Mode mode, int waitMs);
  void release();
  bool held() const { return !connection_.isEmpty(); }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QString connection_;
};

}  // namespace gvia
