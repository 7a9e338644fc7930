#include "core/files/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"

namespace gvia {

QString WorkingFilesFolder() {
  const Paths& paths = ctx().paths;
  QString folder = paths.WorkstationFolder;
  if (folder.isEmpty() && !paths.LocalMdbPath.isEmpty()) folder = QFileInfo(paths.LocalMdbPath).absolutePath();
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  QDir().mkpath(folder);
  return folder;
}

bool IsFileExist(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

QString FileDigest(const QString& path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
    throw GviaError(err::FileNotFound, QStringLiteral("הקובץ %1 לא נמצא או אינו ניתן לקריאה").arg(path));
  return QString::fromLatin1(hash.result().toHex());
}

QString GetParentPath(const QString& path) {
  const qsizetype at = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return at < 0 ? QString() : path.left(at);
}

QString FileNameFromCaption(const QString& caption) {
  QString name = caption.trimmed();
  name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  name.replace(QLatin1Char('"'), kGershayim);
  return name;
}

void CopyFileWhole(const QString& from, const QString& to) {
  RefuseLinkAt(to);
  QFile in(from);
  QSaveFile out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
    throw GviaError(err::General, QStringLiteral("לא ניתן להעתיק את המסמך אל %1").arg(to));
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      break;
    }
  }
  if (!out.commit() || !IsFileExist(to)) {
    throw GviaError(err::General, QStringLiteral("לא ניתן להעתיק את המסמך אל %1").arg(to));
  }
}

bool MakeFolderPath(const QString& path) {
  if (path.isEmpty()) return false;
  return QDir().mkpath(path);
}

bool RemoveFolderTree(const QString& path) {
  if (path.isEmpty()) return false;
  // The standard library's removal looks at each entry itself, never at what a link points
  // to: a link is unlinked, a real folder emptied and removed.
  const std::filesystem::path target(path.toStdU16String());
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  if (ec) return false;
  return EntryAt(path) == EntryKind::None;
}

FileIdentity CreateScratchFile(const QString& path, ScratchAccess access) {
  // O_EXCL makes the file or fails, whatever stands at the name, and never follows a link
  // there; O_NOFOLLOW says the same for systems that would. The mode is given to the creation
  // itself: the mask can only take bits away, so an owner-only file is never readable by others.
  const QByteArray name = QFile::encodeName(path);
  const mode_t mode = access == ScratchAccess::OwnerOnly ? 0600 : 0644;
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0)
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן ליצור את הקובץ %1: %2")
                                            .arg(path, errno == EEXIST ? QStringLiteral("כבר יש דבר בשם זה")
                                                                       : QString::fromLocal8Bit(strerror(errno))));
  struct stat made {};
  const bool known = ::fstat(fd, &made) == 0;
  ::close(fd);
  if (!known) {
    RemoveOwnEntry(path);
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן ליצור את הקובץ %1").arg(path));
  }
  return {quint64(made.st_dev), quint64(made.st_ino)};
}

bool PlainFileUnchanged(const QString& path, const FileIdentity& identity) {
  struct stat now {};
  if (::lstat(QFile::encodeName(path).constData(), &now) != 0) return false;
  return S_ISREG(now.st_mode) && FileIdentity{quint64(now.st_dev), quint64(now.st_ino)} == identity;
}

std::optional<FileIdentity> OwnFolderAt(const QString& path) {
  struct stat entry {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISDIR(entry.st_mode))
    return std::nullopt;
  return FileIdentity{quint64(entry.st_dev), quint64(entry.st_ino)};
}

EntryKind EntryAt(const QString& path) {
  struct stat entry {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &entry) != 0) return EntryKind::None;
  if (S_ISREG(entry.st_mode)) return EntryKind::PlainFile;
  if (S_ISDIR(entry.st_mode)) return EntryKind::Folder;
  return S_ISLNK(entry.st_mode) ? EntryKind::Link : EntryKind::Other;
}

void RefuseLinkAt(const QString& path) {
  if (EntryAt(path) == EntryKind::Link)
    throw GviaError(err::DiskOrNetwork,
                    QStringLiteral("במקום הקובץ %1 נמצא קישור לקובץ אחר, ולכן הקובץ לא נכתב. יש להסיר את הקישור "
                                   "ולנסות שוב.")
                        .arg(path));
}

namespace {

// Removes the entry `name` of the folder `dir` (AT_FDCWD: a path), never looking through a link.
bool removeEntryAt(int dir, const char* name) {
  struct stat entry {};
  if (::fstatat(dir, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(entry.st_mode)) return false;
  // unlinkat removes the entry itself: a link goes, what it points at stays.
  if (::unlinkat(dir, name, 0) == 0 || errno == ENOENT) return true;
  // A share that keeps a read-only mark refuses to remove the file until the mark is off; the
  // mark is taken off only a plain file, never through a link.
  if ((errno == EACCES || errno == EPERM) && S_ISREG(entry.st_mode) &&
      ::fchmodat(dir, name, (entry.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0 &&
      ::unlinkat(dir, name, 0) == 0)
    return true;
  return ::fstatat(dir, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace

bool RemoveOwnEntry(const QString& path) {
  if (path.isEmpty()) return false;
  return removeEntryAt(AT_FDCWD, QFile::encodeName(path).constData());
}

QStringList RemoveOwnEntriesIn(const QString& folder, const std::function<bool(const QString&)>& matches) {
  QStringList removed;
  if (folder.isEmpty()) return removed;
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return removed;
    if (EntryAt(folder) == EntryKind::Link)
      throw GviaError(err::DiskOrNetwork,
                      QStringLiteral("התיקייה %1 היא קישור למקום אחר, ולכן לא נמחק בה דבר.").arg(folder));
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1: %2")
                                            .arg(folder, QString::fromLocal8Bit(strerror(errno))));
  }
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1").arg(folder));
  }
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != ".." && matches(QFile::decodeName(name))) names << name;
  }
  QStringList stayed;
  for (const QByteArray& name : names)
    (removeEntryAt(::dirfd(dir), name.constData()) ? removed : stayed) << QFile::decodeName(name);
  ::closedir(dir);
  if (!stayed.isEmpty())
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן למחוק בתיקייה %1 את: %2")
                                            .arg(folder, stayed.join(QStringLiteral(", "))));
  return removed;
}

void DeletePdfFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  QStringList failed;
  // System lists links to nothing as well: they go too, as links.
  const QStringList pdfs = dir.entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : pdfs)
    if (!RemoveOwnEntry(dir.filePath(name))) failed << name;
  if (!failed.isEmpty())
    throw GviaError(err::General,
                    QStringLiteral("לא ניתן למחוק את הקבצים: %1").arg(failed.join(QStringLiteral(", "))));
}

}  // namespace gvia
