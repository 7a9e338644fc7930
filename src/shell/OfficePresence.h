#pragma once

#include <QString>

#include "core/data/FileLock.h"
#include "core/errors/GviaError.h"

namespace gvia {

// Which workstations are in the office's data folder. Every logged-in workstation holds a
// shared lock on the presence file (Presence.db in the Main folder) for as long as its main
// window is open. A command that needs the databases to itself (compaction, the clean-ups)
// takes an exclusive lock on that file, granted only when no other workstation holds a
// shared one (a FileLock: it works on a shared folder, and a workstation that ends or
// crashes drops it).
QString presenceFilePath(const QString& mainDirPath);

class WorkstationPresence {
 public:
  explicit WorkstationPresence(QString path) : lock_(std::move(path)) {}

  // Takes the shared lock when it is not held; returns whether it is held. While another
  // workstation has the office to itself this waits a short while and then gives up; the
  // caller tries again later. A presence file that cannot serve as a lock throws (FileLock).
  bool take(int waitMs = 2000) { return lock_.take(FileLock::Mode::Shared, waitMs); }
  void release() { lock_.release(); }
  bool held() const { return lock_.held(); }
  const QString& path() const { return lock_.path(); }

 private:
  FileLock lock_;
};

// What a workstation that cannot take its presence is told at the login: another one has the
// office to itself, and this one does not open the office until that ends.
QString officeHeldByAnotherText();

// Raised when another workstation is logged in.
class OtherWorkstationsLoggedIn : public GviaError {
 public:
  OtherWorkstationsLoggedIn();
};

// The office to itself for the life of the scope: this workstation's own presence is let
// go, the exclusive lock is taken (waiting at most waitMs), and at the end the lock is freed
// and the presence taken again. Throws OtherWorkstationsLoggedIn when another workstation
// holds the presence file, and the FileLock's GviaError when the file cannot serve as a lock.
class OfficeToItself {
 public:
  OfficeToItself(const QString& path, WorkstationPresence* own, int waitMs = 1500);
  ~OfficeToItself();
  OfficeToItself(const OfficeToItself&) = delete;
  OfficeToItself& operator=(const OfficeToItself&) = delete;

 private:
  void retakeOwn();

  FileLock lock_;
  WorkstationPresence* own_;
};

}  // namespace gvia
