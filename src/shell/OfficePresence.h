#pragma once

#include <QString>

#include "core/errors/GviaError.h"

namespace gvia {

// Which workstations are in the office's data folder. Every logged-in workstation holds a
// shared lock on the presence file (Presence.db in the Main folder) for as long as its main
// window is open. A command that needs the databases to itself (compaction, the clean-ups)
// takes an exclusive lock on that file, which SQLite grants only when no other connection
// holds a shared one: the byte-range locks it uses work on a shared folder as they do on a
// local disk, and a workstation that ends or crashes drops its lock with its connection.
QString presenceFilePath(const QString& mainDirPath);

class WorkstationPresence {
 public:
  explicit WorkstationPresence(QString path);
  ~WorkstationPresence();
  WorkstationPresence(const WorkstationPresence&) = delete;
  WorkstationPresence& operator=(const WorkstationPresence&) = delete;

  // Takes the shared lock when it is not held; returns whether it is held. While another
  // workstation has the office to itself this waits a short while and then gives up; the
  // caller tries again later.
  bool take(int waitMs = 2000);
  void release();
  bool held() const { return held_; }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QString connection_;
  bool held_ = false;
};

// Raised when another workstation is logged in.
class OtherWorkstationsLoggedIn : public GviaError {
 public:
  OtherWorkstationsLoggedIn();
};

// The office to itself for the life of the scope: this workstation's own presence is let
// go, the exclusive lock is taken (waiting at most waitMs), and at the end the lock is freed
// and the presence taken again. Throws OtherWorkstationsLoggedIn when another workstation
// holds the presence file.
class OfficeToItself {
 public:
  OfficeToItself(const QString& path, WorkstationPresence* own, int waitMs = 1500);
  ~OfficeToItself();
  OfficeToItself(const OfficeToItself&) = delete;
  OfficeToItself& operator=(const OfficeToItself&) = delete;

 private:
  QString connection_;
  WorkstationPresence* own_;
};

}  // namespace gvia
