#include "core/files/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString copyPathOf(const QString& dbPath) {
  return BackupFolderOf(dbPath) + QLatin1Char('/') + QFileInfo(dbPath).fileName();
}

QString snapshotPathOf(const QString& copyPath) { return copyPath + QStringLiteral(".snapshot"); }

QString lockPathOf(const QString& folder) { return folder + QStringLiteral("/Backup.lock"); }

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

// Removes the entries of these names in the backup folder, listed and removed in the folder
// opened once without following a link; false when one stayed or the folder is not its own.
bool removeInFolder(const QString& folder, const QStringList& names) {
  try {
    RemoveOwnEntriesIn(folder, [&](const QString& name) { return names.contains(name); });
  } catch (const GviaError&) {
    return false;
  }
  return true;
}

// Removes the leftovers of the database's backups; the caller holds the folder's lock and has
// checked that the folder is the one it checked.
void removeLeftovers(const QString& dbPath) {
  const QString folder = BackupFolderOf(dbPath);
  const QString copy = QFileInfo(dbPath).fileName();
  const QStringList fixed{copy, copy + QStringLiteral(".snapshot"), copy + QStringLiteral(".snapshot-journal")};
  // Whatever stands at these names goes, a link (even one to nothing) as a link: the snapshot
  // is made new at its name, and a link left there would carry the office's data elsewhere.
  try {
    RemoveOwnEntriesIn(folder, [&](const QString& name) {
      return fixed.contains(name) || name.startsWith(QStringLiteral("ARJTEMP.$"));
    });
  } catch (const GviaError& e) {
    fail(QStringLiteral("לא ניתן למחוק את מה שנשאר בתיקייה %1 מגיבוי קודם שלא הושלם.").arg(folder), e.description());
  }
}

// Takes a consistent copy of the database into the backup folder, under the database's own
// name (the name the archive keeps), in one rename.
void takeSnapshot(const QString& dbPath, const QString& copyPath, const FileIdentity& folderChecked) {
  const QString folder = QFileInfo(copyPath).absolutePath();
  const QString snapshot = snapshotPathOf(copyPath);
  refuseSwappedFolder(folder, folderChecked);
  // The engine writes into an empty file made new here, and the file written must still be
  // that one: a link put at the name meanwhile would have taken the copy elsewhere.
  const FileIdentity made = CreateScratchFile(snapshot);
  try {
    Database::open(dbPath).exec(QStringLiteral("VACUUM INTO ?"), {snapshot});
    if (!PlainFileUnchanged(snapshot, made))
      fail(QStringLiteral("עותק הגיבוי %1 הוחלף בזמן הכתיבה, ולכן הגיבוי לא בוצע.").arg(snapshot));
    crashPoint("backup:snapshot-written");
    refuseSwappedFolder(folder, folderChecked);
  } catch (const GviaError&) {
    removeInFolder(folder, {QFileInfo(snapshot).fileName()});
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(snapshot.toStdU16String()),
                          std::filesystem::path(copyPath.toStdU16String()), ec);
  if (ec) {
    removeInFolder(folder, {QFileInfo(snapshot).fileName()});
    fail(QStringLiteral("לא ניתן לשמור את עותק הגיבוי %1").arg(copyPath),
         QString::fromStdString(ec.message()));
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

  const QString folder = BackupFolderOf(dbPath);
  refuseLinkedFolder(folder);
  if (!MakeFolderPath(folder)) fail(QStringLiteral("לא ניתן ליצור את תיקיית הגיבוי %1").arg(folder));
  refuseLinkedFolder(folder);
  const std::optional<FileIdentity> checked = OwnFolderAt(folder);
  if (!checked) fail(QStringLiteral("לא ניתן ליצור את תיקיית הגיבוי %1").arg(folder));
  // One backup at a time writes into the folder: the copy, the snapshot and ARJ's temporary
  // archive have fixed names, and what a stopped backup left can only be told apart from what
  // a running one is writing while no other runs.
  FileLock lock(lockPathOf(folder));
  if (!lock.take(FileLock::Mode::Exclusive, kBackupLockWaitMs)) return {BackupOutcome::Busy, {}};
  refuseSwappedFolder(folder, *checked);
  removeLeftovers(dbPath);
  const QString archive = BackupArchiveName(dbPath, at);
  const EntryKind atArchive = EntryAt(archive);
  if (atArchive == EntryKind::PlainFile) return {BackupOutcome::AlreadyExists, archive};
  // The archiver writes the archive by its name: nothing but the archive it makes may stand there.
  if (atArchive != EntryKind::None)
    fail(QStringLiteral("במקום קובץ הגיבוי %1 נמצא קישור או תיקייה, ולכן הגיבוי לא בוצע.").arg(archive));
  const QString copyPath = copyPathOf(dbPath);
  takeSnapshot(dbPath, copyPath, *checked);

  // Whatever goes wrong from here on, no half-written or untested archive stays behind, and
  // the plain copy that went into the archive never stays beside it: an uncompressed copy of
  // the office's data in the backup folder is a second, unguarded copy of it.
  struct RemoveCopy {
    QString folder, name;
    ~RemoveCopy() { removeInFolder(folder, {name}); }
  } removeCopy{folder, QFileInfo(copyPath).fileName()};
  try {
    refuseSwappedFolder(folder, *checked);
    const ProgramRun add =
        RunProgram(arj, {QStringLiteral("a"), archive, copyPath, QStringLiteral("-e"), QStringLiteral("-y")});
    if (add.crashed || add.exitCode != 0 || !IsFileExist(archive))
      fail(QStringLiteral("הגיבוי לקובץ %1 נכשל.").arg(archive), add.output);
    crashPoint("backup:archived");
    const ProgramRun test = RunProgram(arj, {QStringLiteral("t"), archive, QStringLiteral("-y")});
    if (test.crashed || test.exitCode != 0 || !test.output.contains(QFileInfo(copyPath).fileName()))
      fail(QStringLiteral("בדיקת קובץ הגיבוי %1 נכשלה.").arg(archive), test.output);
  } catch (const GviaError&) {
    removeInFolder(folder, {QFileInfo(archive).fileName()});
    throw;
  }
  return {BackupOutcome::Done, archive};
}

void RemoveBackupLeftovers(const QString& dbPath) {
  const QString folder = BackupFolderOf(dbPath);
  // Only a folder of its own is cleaned: nothing is removed through a link standing at its name.
  const std::optional<FileIdentity> checked = OwnFolderAt(folder);
  if (!checked) return;
  FileLock lock(lockPathOf(folder));
  if (!lock.take(FileLock::Mode::Exclusive, 0)) return;  // a backup runs: its files are not leftovers
  if (OwnFolderAt(folder) != checked) return;
  removeLeftovers(dbPath);
}

}  // namespace gvia
