#include "shell/ExternalBackup.h"

#include <QAtomicInt>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sys/stat.h>

#include <filesystem>

#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& text) { throw GviaError(err::DiskOrNetwork, text); }

bool isJournal(const QString& name) {
  return name.endsWith(u"-journal"_s) || name.endsWith(u"-wal"_s) || name.endsWith(u"-shm"_s);
}

// The files the workstations' locks are held on (a backup, a preparation, an import under
// way): no data, made again when missing, and held alone by another workstation they cannot
// be read.
bool isLockFile(const QString& name) { return name.endsWith(u".lock"_s); }

// VACUUM INTO on a connection of its own, so the snapshot never waits on or disturbs the
// program's own connections.
void snapshotDatabase(const QString& source, const QString& target) {
  static QAtomicInt counter;
  const QString name = u"gvia-backup-%1"_s.arg(counter.fetchAndAddRelaxed(1));
  QString error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(source);
    db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(Database::busyTimeoutMs()));
    if (!db.open()) {
      error = db.lastError().text();
    } else {
      QSqlQuery q(db);
      q.prepare(u"VACUUM INTO ?"_s);
      q.addBindValue(target);
      if (!q.exec()) error = q.lastError().text();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  if (!error.isEmpty()) fail(u"לא ניתן לגבות את קובץ הנתונים %1\n%2"_s.arg(source, error));
}

void copyPlainFile(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) fail(u"לא ניתן לקרוא את הקובץ %1\n%2"_s.arg(source, in.errorString()));
  QFile out(target);
  // The caller made the file new (CreateScratchFile); it is opened without being made again.
  if (!out.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
    fail(u"לא ניתן לכתוב את הקובץ %1\n%2"_s.arg(target, out.errorString()));
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) fail(u"קריאת הקובץ %1 נכשלה"_s.arg(source));
    if (out.write(chunk) != chunk.size()) fail(u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(target, out.errorString()));
  }
  if (!out.flush()) fail(u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(target, out.errorString()));
  out.close();
}

// True when the folder, or a folder above it, is the same folder on the disk as `outer`.
bool insideFolder(const QString& folder, const QString& outer) {
  struct stat of {};
  if (::stat(QFile::encodeName(outer).constData(), &of) != 0) return false;
  QString at = QDir::cleanPath(folder);
  for (;;) {
    struct stat here {};
    if (::stat(QFile::encodeName(at).constData(), &here) == 0 && here.st_dev == of.st_dev &&
        here.st_ino == of.st_ino)
      return true;
    const QString up = QFileInfo(at).path();
    if (up == at) return false;
    at = up;
  }
}

// The folder a file goes into is still reached through the target's own folders: no link (or
// file) stands at any level below the target, and the folder is not the source or inside it.
// A folder of the target swapped for a link meanwhile would carry the part and its rename over
// the live files. Asked before the part is made and again just before its rename.
void refuseDetour(const QString& target, const QString& destination, const QString& source) {
  const QString top = QDir::cleanPath(QDir(target).absolutePath());
  const QString folder = QFileInfo(QDir::cleanPath(QDir(target).absoluteFilePath(destination))).path();
  for (QString at = folder; at.size() > top.size(); at = QFileInfo(at).path())
    if (EntryAt(at) != EntryKind::Folder)
      fail(u"בתיקיית היעד, במקום התיקייה %1 נמצא קישור או קובץ, ולכן הגיבוי נעצר."_s.arg(at));
  if (insideFolder(folder, source))
    fail(u"התיקייה %1 בתיקיית היעד הוחלפה בקישור לתיקיית הנתונים עצמה, ולכן הגיבוי נעצר."_s.arg(folder));
}

}  // namespace

QString BackupTargetFolder(const QString& dataRoot, const QString& destination) {
  QString root = QString(dataRoot).replace(u'\\', u'/');
  while (root.size() > 1 && root.endsWith(u'/')) root.chop(1);
  QString name = QFileInfo(root).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) name = name.left(dot);
  QString dest = QString(destination).replace(u'\\', u'/');
  if (!dest.endsWith(u'/')) dest += u'/';
  return dest + name;
}

bool isDatabaseFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

int CopyDataFolder(const QString& source, const QString& target, const BackupProgress& progress) {
  const QDir from(source);
  if (!from.exists()) fail(u"תיקיית המקור %1 לא קיימת"_s.arg(source));
  // A target inside the source would copy itself over and over, and a target that is the
  // source reached by another road (a link, the same share mounted twice) would put each copy
  // over the live file it was taken from: the target and every folder above it are compared
  // with the source by what they are on the disk, not by their names.
  const QString sourceAbs = QDir::cleanPath(from.absolutePath()) + u'/';
  const QString targetAbs = QDir::cleanPath(QDir(target).absolutePath()) + u'/';
  if (targetAbs.startsWith(sourceAbs) || insideFolder(targetAbs, sourceAbs))
    fail(u"נתיב היעד %1 נמצא בתוך תיקיית הנתונים עצמה"_s.arg(target));

  QStringList files;
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (!isJournal(file) && !isLockFile(file)) files << file;
  }
  files.sort();
  if (!MakeFolderPath(target)) fail(u"לא ניתן ליצור את תיקיית היעד %1"_s.arg(target));
  // Folders are made too, empty ones included.
  QDirIterator folders(source, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (folders.hasNext()) {
    const QString folder = QDir(target).filePath(from.relativeFilePath(folders.next()));
    if (!MakeFolderPath(folder)) fail(u"לא ניתן ליצור את התיקייה %1"_s.arg(folder));
  }

  int copied = 0;
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files.at(i);
    const QString destination = QDir(target).filePath(from.relativeFilePath(file));
    const QString part = destination + u".part"_s;
    try {
      // A part left by a run cut short goes, a link as a link; the part is made new, and the
      // copy must have gone into that file and no other.
      refuseDetour(target, destination, sourceAbs);
      if (!RemoveOwnEntry(part)) fail(u"לא ניתן למחוק את הקובץ %1"_s.arg(part));
      const FileIdentity made = CreateScratchFile(part);
      try {
        if (isDatabaseFile(file))
          snapshotDatabase(file, part);
        else
          copyPlainFile(file, part);
        if (!PlainFileUnchanged(part, made)) fail(u"הקובץ %1 הוחלף בזמן הכתיבה"_s.arg(part));
        refuseDetour(target, destination, sourceAbs);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                                std::filesystem::path(destination.toStdU16String()), ec);
        if (ec) fail(u"לא ניתן לשמור את הקובץ %1\n%2"_s.arg(destination, QString::fromStdString(ec.message())));
      } catch (...) {
        RemoveOwnEntry(part);
        throw;
      }
    } catch (const GviaError& e) {
      // A file that went since the listing (another workstation's backup removes the copy it
      // packed) is no longer the office's: it is passed by.
      if (EntryAt(file) == EntryKind::None) {
        if (progress) progress(i + 1, int(files.size()), file);
        continue;
      }
      // The target now holds this backup's files beside an older one's: what was not copied is
      // said with the reason.
      throw GviaError(e.number(), e.description() +
                                      u"\n\nהגיבוי נעצר: הועתקו %1 מתוך %2 הקבצים, ו-%3 קבצים לא הועתקו. "
                                      u"בתיקיית היעד %4 עומדים עתה הקבצים שהועתקו לצד קבצים מגיבוי קודם, ואין בה "
                                      u"גיבוי שלם."_s.arg(copied)
                                          .arg(files.size())
                                          .arg(files.size() - i)
                                          .arg(target));
    }
    ++copied;
    if (progress) progress(i + 1, int(files.size()), file);
  }
  return copied;
}

}  // namespace gvia
