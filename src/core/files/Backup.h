#pragma once

#include <QDateTime>
#include <QString>

namespace gvia {

// The backup of a database file: an ARJ archive in the folder "Backup" beside the file,
// named <base>_<yyyyMMdd>-<hhmm>.arj, where base is the file's name up to its first ".".
// The folder also keeps the plain copy of the last backup of each file under its own name.
QString BackupFolderOf(const QString& dbPath);
QString BackupArchiveName(const QString& dbPath, const QDateTime& at);

struct BackupOutcome {
  enum Kind {
    Done,           // the archive was written and tested
    AlreadyExists,  // an archive of that minute is there already; the plain copy was refreshed
    NoDatabase,     // no database file at the path: nothing was done
    NoArchiver,     // the arj program is not on the PATH
  };
  Kind kind = Done;
  QString archivePath;
};

// Backs the database up. The copy is a consistent snapshot taken by the database engine
// (other workstations may be writing), never a copy of the live file; it replaces the plain
// copy in one rename, is packed with "arj a <archive> <copy> -e" (the member without its
// folder), and the archive is tested with "arj t" before the backup counts as done. A failed
// step is a GviaError and leaves no half-written archive behind.
BackupOutcome MakeBackupArchive(const QString& dbPath, const QDateTime& at = QDateTime::currentDateTime());

}  // namespace gvia
