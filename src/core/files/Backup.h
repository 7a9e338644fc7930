#pragma once

#include <QDateTime>
#include <QString>

namespace gvia {

// The backup of a database file: an ARJ archive in the folder "Backup" beside the file,
// named <base>_<yyyyMMdd>-<hhmm>.arj, where base is the file's name up to its first ".".
// Only the archives stay in the folder: the plain copy that goes into an archive is there
// under the file's own name only while it is packed.
QString BackupFolderOf(const QString& dbPath);
QString BackupArchiveName(const QString& dbPath, const QDateTime& at);

struct BackupOutcome {
  enum Kind {
    Done,           // the archive was written and tested
    AlreadyExists,  // an archive of that minute is there already; nothing was done
    NoDatabase,     // no database file at the path: nothing was done
    NoArchiver,     // the arj program is not on the PATH
    Busy,           // another workstation is backing up into the same folder: nothing was done
  };
  Kind kind = Done;
  QString archivePath;
};

// Backs the database up. One backup at a time writes into a backup folder (a lock file,
// "Backup.lock", in the folder), and it first removes what a backup of the file that stopped
// midway left there (RemoveBackupLeftovers). The copy is a consistent snapshot taken by the
// database engine (other workstations may be writing), never a copy of the live file, taken
// beside the copy's place and put there in one rename; it is packed with
// "arj a <archive> <copy> -e" (the member without its folder), the archive is tested with
// "arj t" before the backup counts as done, and the copy is removed. A failed step is a
// GviaError and leaves no half-written archive and no copy behind. A "Backup" that is a link
// (or a file) is refused: nothing is removed or written through it. The database, and its
// "Backup", are reached from the database's folder held (HoldDatabaseFolders). The archive is
// given the folder's group and bits, as the office's other accounts must read it.
BackupOutcome MakeBackupArchive(const QString& dbPath, const QDateTime& at = QDateTime::currentDateTime());

// Holds the folder of each database by a handle, as the office opens: from then on the
// backups and the start's clean-up reach each database and its "Backup" from that very
// folder, whatever is put meanwhile at the folder's name (or at a folder's above it). A folder
// that holds no database of the name is not held. A database whose folder is not held (or no
// longer holds it) is looked for where its path leads at the moment.
void HoldDatabaseFolders(const QStringList& dbPaths);

// Removes what a backup of the database that stopped midway (a crash, a killed program) left
// in its backup folder: ARJ's temporary archives ("ARJTEMP.$nn"), the snapshot being taken
// and the plain copy being packed. Nothing is touched while another workstation's backup
// writes into the folder, nor in a "Backup" that is a link. Throws when a leftover cannot be removed.
void RemoveBackupLeftovers(const QString& dbPath);

}  // namespace gvia
