#include "core/files/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHash>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/errors/CrashPoint.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"

namespace gvia {

namespace {

// How long a backup waits for another workstation's backup into the same folder to end.
constexpr int kBackupLockWaitMs = 3000;

QString archiveBase(const QString& dbPath) {
  const QString name = QFileInfo(dbPath).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

[[noreturn]] void fail(const QString& what, const QString& detail = {}) {
  throw GviaError(err::General, detail.isEmpty() ? what : what + QStringLiteral("\n") + detail.trimmed());
}

const QString kLockName = QStringLiteral("Backup.lock");
const QString kBackupName = QStringLiteral("Backup");

// The folders of the office's databases, held by their handles from the office's opening on.
struct HeldDatabaseFolders {
  std::mutex guard;
  QHash<QString, std::shared_ptr<const HeldFolder>> folders;
};
HeldDatabaseFolders& heldFolders() {
  static HeldDatabaseFolders held;
  return held;
}

QString folderKey(const QString& dbPath) { return QDir::cleanPath(QFileInfo(dbPath).absolutePath()); }

// The folder that holds the database, by its handle: the one held since the office opened while
// it still holds the database, else the one the path leads to now. None when no database of
// that name stands there: a folder put at the database folder's name (a link to a folder with
// no database in it) is no database's folder, and nothing is cleaned or written there.
std::shared_ptr<const HeldFolder> databaseFolder(const QString& dbPath) {
  const QString key = folderKey(dbPath);
  const QString name = QFileInfo(dbPath).fileName();
  {
    HeldDatabaseFolders& held = heldFolders();
    const std::lock_guard<std::mutex> locked(held.guard);
    const auto it = held.folders.constFind(key);
    if (it != held.folders.cend() && (*it)->entryAt(name) == EntryKind::PlainFile) return *it;
  }
  try {
    auto now = std::make_shared<const HeldFolder>(HeldFolder::openReached(key));
    if (now->entryAt(name) == EntryKind::PlainFile) return now;
  } catch (const GviaError&) {
  }
  return nullptr;
}

// The backup removes and writes files under fixed names in its folder, the database's own name
// among them: a link standing at the folder's name would carry those steps to where it points
// (to the database's own folder, it would remove the database itself).
void refuseLinkedFolder(const HeldFolder& home, const QString& folder) {
  const EntryKind kind = home.entryAt(kBackupName);
  if (kind != EntryKind::None && kind != EntryKind::Folder)
    fail(QStringLiteral("במקום תיקיית הגיבוי %1 נמצא קישור או קובץ, ולכן הגיבוי לא בוצע. יש להסיר אותו "
                        "ולנסות שוב.")
             .arg(folder));
}

// "Backup" of the database's folder is still the folder checked before the lock's wait: a link
// (or another folder) put in its place meanwhile would carry the removals and writes below to
// where it points, and an archive in a folder no longer at the name is one the office would
// not find there.
bool sameBackupFolder(const HeldFolder& home, const FileIdentity& checked) {
  if (home.entryAt(kBackupName) != EntryKind::Folder) return false;
  try {
    return home.sub(kBackupName, false).identity() == checked;
  } catch (const GviaError&) {
    return false;
  }
}

void refuseSwappedFolder(const HeldFolder& home, const QString& folder, const FileIdentity& checked) {
  if (!sameBackupFolder(home, checked))
    fail(QStringLiteral("תיקיית הגיבוי %1 הוחלפה בזמן הגיבוי (בקישור או בתיקייה אחרת), ולכן הגיבוי לא בוצע. "
                        "יש לבדוק את התיקייה ולנסות שוב.")
             .arg(folder));
}

// Removes the leftovers of the database's backups in the folder held; the caller holds the
// folder's lock.
void removeLeftovers(const HeldFolder& folder, const QString& dbPath) {
  const QString copy = QFileInfo(dbPath).fileName();
  const QStringList fixed{copy, copy + QStringLiteral(".snapshot"), copy + QStringLiteral(".snapshot-journal")};
  // Whatever stands at these names goes, a link (even one to nothing) as a link: the snapshot
  // is made new at its name, and a link left there would carry the office's data elsewhere.
  try {
    folder.removeMatching([&](const QString& name) {
      return fixed.contains(name) || name.startsWith(QStringLiteral("ARJTEMP.$"));
    });
  } catch (const GviaError& e) {
    fail(QStringLiteral("לא ניתן למחוק את מה שנשאר בתיקייה %1 מגיבוי קודם שלא הושלם.").arg(folder.path()),
         e.description());
  }
}

// Takes a consistent copy of the database into the backup folder held, under the database's
// own name (the name the archive keeps), in one rename. The database is read in the folder
// held (`home`), through its handle. The engine writes its copy by a name, so it writes into a
// folder of this workstation's own, and the copy is carried into the held folder through its
// handle.
void takeSnapshot(const HeldFolder& home, const HeldFolder& folder, const QString& copyName) {
  const QString snapshot = copyName + QStringLiteral(".snapshot");
  QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/gvia-backup-XXXXXX"));
  if (!scratch.isValid()) fail(QStringLiteral("לא ניתן ליצור תיקייה זמנית לגיבוי"), scratch.errorString());
  const QString taken = scratch.filePath(copyName);
  try {
    const QString source = home.handlePath() + u'/' + copyName;
    struct CloseSource {
      QString path;
      ~CloseSource() { Database::close(path); }
    } closeSource{source};
    Database::open(source).exec(QStringLiteral("VACUUM INTO ?"), {taken});
    folder.writeNewFile(snapshot, taken);
    crashPoint("backup:snapshot-written");
    folder.rename(snapshot, copyName);
  } catch (const GviaError&) {
    folder.remove(snapshot);
    throw;
  }
  crashPoint("backup:copy-taken");
}

}  // namespace

QString BackupFolderOf(const QString& dbPath) {
  return QFileInfo(dbPath).absolutePath() + QStringLiteral("/Backup");
}

QString BackupArchiveName(const QString& dbPath, const QDateTime& at) {
  return BackupFolderOf(dbPath) + QLatin1Char('/') + archiveBase(dbPath) + QLatin1Char('_') +
         at.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + at.toString(QStringLiteral("HHmm")) +
         QStringLiteral(".arj");
}

BackupOutcome MakeBackupArchive(const QString& dbPath, const QDateTime& at) {
  const QString arj = FindProgram(QStringLiteral("arj"));
  if (arj.isEmpty()) return {BackupOutcome::NoArchiver, {}};
  // The database's own folder, held: "Backup" is reached from it alone, never by a path whose
  // folders may be exchanged meanwhile for links (a Main folder exchanged for a link to a folder
  // whose "Backup" is the real Main folder would have the backup remove the live database).
  const std::shared_ptr<const HeldFolder> home = databaseFolder(dbPath);
  if (!home) return {BackupOutcome::NoDatabase, {}};

  const QString folderPath = BackupFolderOf(dbPath);
  refuseLinkedFolder(*home, folderPath);
  // The folder is held from here on: every file the backup makes, renames, archives or removes
  // is in this very folder, whatever is put in its name's place meanwhile.
  const HeldFolder folder = [&] {
    try {
      return home->sub(kBackupName, true);
    } catch (const GviaError& e) {
      fail(QStringLiteral("לא ניתן ליצור את תיקיית הגיבוי %1").arg(folderPath), e.description());
    }
  }();
  const FileIdentity checked = folder.identity();
  // A folder an earlier build made this account's alone is given the share's bits again.
  folder.mendBits();
  // One backup at a time writes into the folder: the copy, the snapshot and ARJ's temporary
  // archive have fixed names, and what a stopped backup left can only be told apart from what
  // a running one is writing while no other runs.
  // The lock file too is made in the folder held, not in what its name leads to by now.
  FileLock lock(folder, kLockName);
  if (!lock.take(FileLock::Mode::Exclusive, kBackupLockWaitMs)) return {BackupOutcome::Busy, {}};
  // The name still leads to the folder held, so the lock just taken is this folder's lock.
  refuseSwappedFolder(*home, folderPath, checked);
  removeLeftovers(folder, dbPath);
  const QString archive = BackupArchiveName(dbPath, at);
  const QString archiveName = QFileInfo(archive).fileName();
  const EntryKind atArchive = folder.entryAt(archiveName);
  if (atArchive == EntryKind::PlainFile) return {BackupOutcome::AlreadyExists, archive};
  // The archiver writes the archive by its name: nothing but the archive it makes may stand there.
  if (atArchive != EntryKind::None)
    fail(QStringLiteral("במקום קובץ הגיבוי %1 נמצא קישור או תיקייה, ולכן הגיבוי לא בוצע.").arg(archive));
  const QString copyName = QFileInfo(dbPath).fileName();
  takeSnapshot(*home, folder, copyName);

  // Whatever goes wrong from here on, no half-written or untested archive stays behind, and
  // the plain copy that went into the archive never stays beside it: an uncompressed copy of
  // the office's data in the backup folder is a second, unguarded copy of it.
  struct RemoveCopy {
    const HeldFolder& folder;
    QString name;
    ~RemoveCopy() { folder.remove(name); }
  } removeCopy{folder, copyName};
  try {
    // The archiver works in the folder held, by plain names, so its archive and its temporary
    // files land there too.
    const ProgramRun add = RunProgram(arj, {QStringLiteral("a"), archiveName, copyName, QStringLiteral("-e"),
                                            QStringLiteral("-y")},
                                      kProcessWaitLimit, folder.handlePath());
    if (add.crashed || add.exitCode != 0 || folder.entryAt(archiveName) != EntryKind::PlainFile)
      fail(QStringLiteral("הגיבוי לקובץ %1 נכשל.").arg(archive), add.output);
    // The archiver made the archive with this workstation's mask: it is given the folder's
    // group and bits, so that the office's other accounts read and restore it.
    folder.shareFile(archiveName);
    crashPoint("backup:archived");
    const ProgramRun test =
        RunProgram(arj, {QStringLiteral("t"), archiveName, QStringLiteral("-y")}, kProcessWaitLimit, folder.handlePath());
    if (test.crashed || test.exitCode != 0 || !test.output.contains(copyName))
      fail(QStringLiteral("בדיקת קובץ הגיבוי %1 נכשלה.").arg(archive), test.output);
    // The archive told done is the one at the folder's name: a folder whose name now leads
    // elsewhere holds an archive the office would not find there.
    refuseSwappedFolder(*home, folderPath, checked);
  } catch (const GviaError&) {
    folder.remove(archiveName);
    throw;
  }
  return {BackupOutcome::Done, archive};
}

void HoldDatabaseFolders(const QStringList& dbPaths) {
  HeldDatabaseFolders& held = heldFolders();
  for (const QString& db : dbPaths) {
    if (db.isEmpty()) continue;
    const QString name = QFileInfo(db).fileName();
    std::shared_ptr<const HeldFolder> folder;
    try {
      folder = std::make_shared<const HeldFolder>(HeldFolder::openReached(folderKey(db)));
    } catch (const GviaError&) {
      continue;
    }
    if (folder->entryAt(name) != EntryKind::PlainFile) continue;
    const std::lock_guard<std::mutex> locked(held.guard);
    held.folders.insert(folderKey(db), folder);
  }
}

void RemoveBackupLeftovers(const QString& dbPath) {
  const std::shared_ptr<const HeldFolder> home = databaseFolder(dbPath);
  if (!home) return;
  // Only a folder of its own is cleaned: nothing is removed through a link standing at its name.
  if (home->entryAt(kBackupName) != EntryKind::Folder) return;
  std::optional<HeldFolder> held;
  try {
    held.emplace(home->sub(kBackupName, false));
  } catch (const GviaError&) {
    return;
  }
  const FileIdentity checked = held->identity();
  // A folder an earlier build made this account's alone is given the share's bits again.
  held->mendBits();
  FileLock lock(*held, kLockName);
  if (!lock.take(FileLock::Mode::Exclusive, 0)) return;  // a backup runs: its files are not leftovers
  if (!sameBackupFolder(*home, checked)) return;
  removeLeftovers(*held, dbPath);
}

}  // namespace gvia
