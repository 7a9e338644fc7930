#include "shell/ExternalBackup.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

#include "core/data/SnapshotInto.h"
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

// The identity of the plain file standing at the path itself; none for a link or anything else.
std::optional<FileIdentity> plainFileAt(const QString& path) {
  struct stat entry {};
  if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISREG(entry.st_mode)) return std::nullopt;
  return FileIdentity{quint64(entry.st_dev), quint64(entry.st_ino)};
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

// The identities of the source's folders, the source itself among them: no folder the copy
// writes into may be one of them, by whatever road it was reached.
QSet<QPair<quint64, quint64>> folderIdentities(const QString& source) {
  QSet<QPair<quint64, quint64>> found;
  const auto add = [&found](const QString& folder) {
    struct stat here {};
    if (::stat(QFile::encodeName(folder).constData(), &here) == 0)
      found.insert({quint64(here.st_dev), quint64(here.st_ino)});
  };
  add(source);
  QDirIterator it(source, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) add(it.next());
  return found;
}

// The folder of the target that a file of the source goes into, walked down from the target's
// own folder by handles, each level opened without following a link (and made when missing):
// a level exchanged for a link to the live data meanwhile is refused, never written through.
HeldFolder targetFolder(const HeldFolder& top, const QStringList& levels,
                        const QSet<QPair<quint64, quint64>>& sourceFolders, bool make) {
  HeldFolder at = top.sub(u"."_s, false);
  for (const QString& level : levels) {
    at = at.sub(level, make);
    const FileIdentity id = at.identity();
    if (sourceFolders.contains({id.device, id.inode}))
      fail(u"התיקייה %1 בתיקיית היעד הוחלפה בקישור לתיקיית הנתונים עצמה, ולכן הגיבוי נעצר."_s.arg(at.path()));
  }
  return at;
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
  // Its first bytes are read where it stands itself, never through a link.
  if (EntryAt(path) != EntryKind::PlainFile) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

int CopyDataFolder(const QString& source, const QString& target, const BackupProgress& progress,
                   QStringList* linksPassed) {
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

  // A link in the source may lead anywhere, outside the office too: it is passed over and
  // named, and what it points at is never read (a private file elsewhere would land in the copy).
  QStringList files, links;
  QDirIterator it(source, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const EntryKind kind = EntryAt(file);
    if (kind == EntryKind::Link) links << file;
    // A part is a copy under way, never the office's data.
    if (kind == EntryKind::PlainFile && !isJournal(file) && !isLockFile(file) && !file.endsWith(u".part"_s))
      files << file;
  }
  links.sort();
  if (linksPassed) *linksPassed = links;
  files.sort();
  const QSet<QPair<quint64, quint64>> sourceFolders = folderIdentities(source);
  if (!MakeFolderPath(target)) fail(u"לא ניתן ליצור את תיקיית היעד %1"_s.arg(target));
  // The target's own folder is held from here on; everything below it is reached through it.
  const HeldFolder top = HeldFolder::open(QDir::cleanPath(QDir(target).absolutePath()));
  {
    const FileIdentity id = top.identity();
    if (sourceFolders.contains({id.device, id.inode}))
      fail(u"נתיב היעד %1 נמצא בתוך תיקיית הנתונים עצמה"_s.arg(target));
  }
  const auto levelsOf = [&from](const QString& path) {
    return from.relativeFilePath(path).split(u'/', Qt::SkipEmptyParts);
  };
  // Folders are made too, empty ones included.
  QDirIterator folders(source, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
  while (folders.hasNext()) targetFolder(top, levelsOf(folders.next()), sourceFolders, true);

  int copied = 0;
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files.at(i);
    const QString destination = QDir(target).filePath(from.relativeFilePath(file));
    QStringList levels = levelsOf(file);
    const QString name = levels.takeLast();
    const QString part = name + u".part"_s;
    try {
      const HeldFolder into = targetFolder(top, levels, sourceFolders, true);
      // A part left by a run cut short goes, a link as a link; the part is made new, and the
      // copy goes into that file and no other.
      if (!into.remove(part)) fail(u"לא ניתן למחוק את הקובץ %1"_s.arg(destination + u".part"_s));
      try {
        if (isDatabaseFile(file)) {
          // The engine opens the database by its name: the snapshot counts only when the name
          // held the same plain file before and after it, never a link put there meanwhile.
          const std::optional<FileIdentity> before = plainFileAt(file);
          if (!before) fail(u"במקום הקובץ %1 נמצא קישור או דבר שאינו קובץ, ולכן הוא לא הועתק."_s.arg(file));
          // The snapshot is written straight into the part, made here and reached through the
          // target's handle.
          if (!into.makeEmptyFile(part)) fail(u"לא ניתן ליצור את הקובץ %1"_s.arg(destination + u".part"_s));
          SnapshotDatabaseInto(file, into.handlePath() + u'/' + part);
          if (!PlainFileUnchanged(file, *before))
            fail(u"הקובץ %1 הוחלף בזמן הגיבוי (בקישור או בקובץ אחר), ולכן הוא לא הועתק."_s.arg(file));
        } else {
          into.writeNewFile(part, file);
        }
        into.rename(part, name);
      } catch (...) {
        into.remove(part);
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
