#include "core/files/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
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

FileIdentity CreateScratchFile(const QString& path) {
  // O_EXCL makes the file or fails, whatever stands at the name, and never follows a link
  // there; O_NOFOLLOW says the same for systems that would.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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

bool RemoveOwnEntry(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray name = QFile::encodeName(path);
  struct stat entry {};
  if (::lstat(name.constData(), &entry) != 0) return errno == ENOENT;
  if (S_ISDIR(entry.st_mode)) return false;
  // unlink removes the entry itself: a link goes, what it points at stays.
  if (::unlink(name.constData()) == 0 || errno == ENOENT) return true;
  // A share that keeps a read-only mark refuses to remove the file until the mark is off; the
  // mark is taken off only a plain file, never through a link.
  if ((errno == EACCES || errno == EPERM) && S_ISREG(entry.st_mode) &&
      ::fchmodat(AT_FDCWD, name.constData(), (entry.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0 &&
      ::unlink(name.constData()) == 0)
    return true;
  return EntryAt(path) == EntryKind::None;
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
