#include "core/files/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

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

// The backup removes and writes files under fixed names in its folder, the database's own name
// among them: a link standing at the folder's name would carry those steps to where it points
// (to the database's own folder, it would remove the database itself).
void refuseLinkedFolder(const QString& folder) {
  const EntryKind kind = EntryAt(folder);
  if (kind != EntryKind::None && kind != EntryKind::Folder)
    fail(QStringLiteral("במקום תיקיית הגיבוי %1 נמצא קישור או קובץ, ולכן הגיבוי לא בוצע. יש להסיר אותו "
                        "ולנסות שוב.")
             .arg(folder));
}

// "Backup" is still the folder checked before the lock's wait: a link (or another folder) put
// in its place meanwhile would carry the removals and writes below to where it points.
void refuseSwappedFolder(const QString& folder, const FileIdentity& checked) {
  if (OwnFolderAt(folder) != checked)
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
// own name (the name the archive keeps), in one rename. The engine writes its copy by a name,
// so it writes into a folder of this workstation's own, and the copy is carried into the held
// folder through its handle.
void takeSnapshot(const QString& dbPath, const HeldFolder& folder, const QString& copyName) {
  const QString snapshot = copyName + QStringLiteral(".snapshot");
  QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/gvia-backup-XXXXXX"));
  if (!scratch.isValid()) fail(QStringLiteral("לא ניתן ליצור תיקייה זמנית לגיבוי"), scratch.errorString());
  const QString taken = scratch.filePath(copyName);
  try {
    Database::open(dbPath).exec(QStringLiteral("VACUUM INTO ?"), {taken});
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
  if (!IsFileExist(dbPath)) return {BackupOutcome::NoDatabase, {}};

  const QString folderPath = BackupFolderOf(dbPath);
  refuseLinkedFolder(folderPath);
  if (!MakeFolderPath(folderPath)) fail(QStringLiteral("לא ניתן ליצור את תיקיית הגיבוי %1").arg(folderPath));
  refuseLinkedFolder(folderPath);
  // The folder is held from here on: every file the backup makes, renames, archives or removes
  // is in this very folder, whatever is put in its name's place meanwhile.
  const HeldFolder folder = HeldFolder::open(folderPath);
  const FileIdentity checked = folder.identity();
  // One backup at a time writes into the folder: the copy, the snapshot and ARJ's temporary
  // archive have fixed names, and what a stopped backup left can only be told apart from what
  // a running one is writing while no other runs.
  // The lock file too is made in the folder held, not in what its name leads to by now.
  FileLock lock(folder, kLockName);
  if (!lock.take(FileLock::Mode::Exclusive, kBackupLockWaitMs)) return {BackupOutcome::Busy, {}};
  // The name still leads to the folder held, so the lock just taken is this folder's lock.
  refuseSwappedFolder(folderPath, checked);
  removeLeftovers(folder, dbPath);
  const QString archive = BackupArchiveName(dbPath, at);
  const QString archiveName = QFileInfo(archive).fileName();
  const EntryKind atArchive = folder.entryAt(archiveName);
  if (atArchive == EntryKind::PlainFile) return {BackupOutcome::AlreadyExists, archive};
  // The archiver writes the archive by its name: nothing but the archive it makes may stand there.
  if (atArchive != EntryKind::None)
    fail(QStringLiteral("במקום קובץ הגיבוי %1 נמצא קישור או תיקייה, ולכן הגיבוי לא בוצע.").arg(archive));
  const QString copyName = QFileInfo(dbPath).fileName();
  takeSnapshot(dbPath, folder, copyName);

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
    crashPoint("backup:archived");
    const ProgramRun test =
        RunProgram(arj, {QStringLiteral("t"), archiveName, QStringLiteral("-y")}, kProcessWaitLimit, folder.handlePath());
    if (test.crashed || test.exitCode != 0 || !test.output.contains(copyName))
      fail(QStringLiteral("בדיקת קובץ הגיבוי %1 נכשלה.").arg(archive), test.output);
    // The archive told done is the one at the folder's name: a folder whose name now leads
    // elsewhere holds an archive the office would not find there.
    refuseSwappedFolder(folderPath, checked);
  } catch (const GviaError&) {
    folder.remove(archiveName);
    throw;
  }
  return {BackupOutcome::Done, archive};
}

void RemoveBackupLeftovers(const QString& dbPath) {
  const QString folder = BackupFolderOf(dbPath);
  // Only a folder of its own is cleaned: nothing is removed through a link standing at its name.
  const std::optional<FileIdentity> checked = OwnFolderAt(folder);
  if (!checked) return;
  std::optional<HeldFolder> held;
  try {
    held.emplace(HeldFolder::open(folder));
  } catch (const GviaError&) {
    return;
  }
  if (held->identity() != *checked) return;
  FileLock lock(*held, kLockName);
  if (!lock.take(FileLock::Mode::Exclusive, 0)) return;  // a backup runs: its files are not leftovers
  if (OwnFolderAt(folder) != checked) return;
  removeLeftovers(*held, dbPath);
}

}  // namespace gvia
