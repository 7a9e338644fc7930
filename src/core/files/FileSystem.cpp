#include "core/files/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <atomic>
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
  // Written beside its place through the target's folder held, and renamed over the name at the
  // end: the copy gets the folder's group and bits, as the office's other accounts must read it.
  static std::atomic<unsigned> counter{0};
  const QFileInfo target(to);
  const QString name = target.fileName();
  const QString part = u'.' + name + QStringLiteral(".%1-%2.part").arg(::getpid()).arg(counter++);
  try {
    RefuseLinkAt(to);
    const QString folderPath = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folderPath.isEmpty())
      throw GviaError(err::InvalidPath, QStringLiteral("התיקייה %1 אינה קיימת").arg(target.absolutePath()));
    const HeldFolder folder = HeldFolder::open(folderPath);
    folder.writeNewFile(part, from);
    try {
      folder.rename(part, name);
    } catch (...) {
      folder.remove(part);
      throw;
    }
  } catch (const GviaError& e) {
    throw GviaError(err::General,
                    QStringLiteral("לא ניתן להעתיק את המסמך אל %1\n%2").arg(to, e.description()));
  }
}

namespace {

// The bits a folder made in the folder `parent` keeps: what the kernel gave it beyond 0777
// (the set-group-id bit a shared folder passes on), the owner's full rights, the group's bits
// of the folder it is made in, and for the others no more than the mask allowed. The others'
// bits of a parent are never taken: a shared target (sticky and open to everyone) would make
// the office's folder one anybody may empty.
mode_t madeFolderMode(mode_t made, mode_t parent) {
  return (made & 07777 & ~mode_t(S_IRWXG)) | S_IRWXU | (parent & (S_IRWXG | S_ISGID));
}

// Gives the folder open at `fd`, made by this account or its own, the group and bits it takes
// from its parent; an older folder gains bits only, it loses none.
void giveParentBits(int fd, const struct stat& parent, bool made) {
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !S_ISDIR(now.st_mode) || now.st_uid != ::geteuid()) return;
  // The group's bits are those of the parent's group: a folder of another group (the maker's
  // own, where the parent passes none on) is given the parent's; an account outside that group
  // is refused the change, and the folder stays as it was.
  if (now.st_gid != parent.st_gid && ::fchown(fd, uid_t(-1), parent.st_gid) == 0) ::fstat(fd, &now);
  const mode_t wanted = made ? madeFolderMode(now.st_mode, parent.st_mode)
                             : mode_t((now.st_mode & 07777) | S_IRWXU | (parent.st_mode & (S_IRWXG | S_ISGID)));
  if ((now.st_mode & 07777) != wanted) ::fchmod(fd, wanted);
}

// The read and write bits a file the program makes in a folder is given, for the group and
// the others alike: those of the folder it stands in. The office's accounts that may work in
// the folder read (and replace) its backups, copies and documents, whatever the mask of the
// account that made them.
// In a sticky folder open to everyone, the others' write is only the right to make entries of
// their own there: a file is not given it.
mode_t sharedFileMode(mode_t folder) {
  const mode_t others = (folder & S_ISVTX) ? S_IROTH : (S_IROTH | S_IWOTH);
  return S_IRUSR | S_IWUSR | (folder & (S_IRGRP | S_IWGRP | others));
}

// Gives the plain file open at `fd`, this account's own, the group and the read and write bits
// of the folder it stands in (held at `dir`); the bits it has already stay.
void shareWithFolder(int fd, int dir) {
  struct stat file {}, folder {};
  if (::fstat(fd, &file) != 0 || ::fstat(dir, &folder) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
    return;
  if (file.st_gid != folder.st_gid) ::fchown(fd, uid_t(-1), folder.st_gid);
  const mode_t wanted = (file.st_mode & 07777) | sharedFileMode(folder.st_mode);
  if ((file.st_mode & 07777) != wanted) ::fchmod(fd, wanted);
}

}  // namespace

bool MakeFolderPath(const QString& path) {
  if (path.isEmpty()) return false;
  // Each missing level is given the group bits of the folder it is made in: in a data folder
  // the office's accounts all write, the folders the program adds (backups, mail, sends) stay
  // writable by all of them, whichever account's station made them first.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList missing;
  QString at = QDir::cleanPath(absolute);
  while (!at.isEmpty() && EntryAt(at) == EntryKind::None) {
    missing.prepend(at);
    const QString up = QFileInfo(at).absolutePath();
    if (up == at) break;
    at = up;
  }
  for (const QString& folder : missing) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) return false;
    // The mask takes bits off the making; the folder gets its parent's group bits all the same,
    // set on the folder opened without following a link.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat parent {};
    if (::stat(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), &parent) == 0)
      giveParentBits(fd, parent, true);
    ::close(fd);
  }
  return QFileInfo(absolute).isDir();
}

void MendFolderBits(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat parent {};
  const QString up = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath();
  if (::stat(QFile::encodeName(up).constData(), &parent) == 0) giveParentBits(fd, parent, false);
  ::close(fd);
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

namespace {

// Lists the entries of the folder open at `fd` that `matches` accepts and removes them there;
// the handle stays open. `folder` names the folder in a message.
QStringList removeMatchingAt(int fd, const QString& folder, const std::function<bool(const QString&)>& matches) {
  QStringList removed;
  const int listing = ::dup(fd);
  DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!dir) {
    if (listing >= 0) ::close(listing);
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1").arg(folder));
  }
  ::rewinddir(dir);
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != ".." && matches(QFile::decodeName(name))) names << name;
  }
  ::closedir(dir);
  QStringList stayed;
  for (const QByteArray& name : names)
    (removeEntryAt(fd, name.constData()) ? removed : stayed) << QFile::decodeName(name);
  if (!stayed.isEmpty())
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן למחוק בתיקייה %1 את: %2")
                                            .arg(folder, stayed.join(QStringLiteral(", "))));
  return removed;
}

[[noreturn]] void failIn(const QString& folder, const QString& name, const QString& what) {
  throw GviaError(err::DiskOrNetwork, QStringLiteral("%1 %2/%3: %4")
                                          .arg(what, folder, name, QString::fromLocal8Bit(strerror(errno))));
}

}  // namespace

QStringList RemoveOwnEntriesIn(const QString& folder, const std::function<bool(const QString&)>& matches) {
  if (folder.isEmpty()) return {};
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (EntryAt(folder) == EntryKind::Link)
      throw GviaError(err::DiskOrNetwork,
                      QStringLiteral("התיקייה %1 היא קישור למקום אחר, ולכן לא נמחק בה דבר.").arg(folder));
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1: %2")
                                            .arg(folder, QString::fromLocal8Bit(strerror(errno))));
  }
  try {
    const QStringList removed = removeMatchingAt(fd, folder, matches);
    ::close(fd);
    return removed;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

HeldFolder HeldFolder::open(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (EntryAt(path) == EntryKind::Link || errno == ELOOP)
      throw GviaError(err::DiskOrNetwork,
                      QStringLiteral("במקום התיקייה %1 נמצא קישור, והתוכנה אינה כותבת דרך קישור.").arg(path));
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1: %2")
                                            .arg(path, QString::fromLocal8Bit(strerror(errno))));
  }
  return HeldFolder(fd, QDir::cleanPath(path));
}

HeldFolder HeldFolder::openReached(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לפתוח את התיקייה %1: %2")
                                            .arg(path, QString::fromLocal8Bit(strerror(errno))));
  return HeldFolder(fd, QDir::cleanPath(path));
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

FileIdentity HeldFolder::identity() const {
  struct stat here {};
  if (::fstat(fd_, &here) != 0) return {};
  return {quint64(here.st_dev), quint64(here.st_ino)};
}

HeldFolder HeldFolder::sub(const QString& name, bool make) const {
  const QByteArray n = QFile::encodeName(name);
  if (make) {
    if (::mkdirat(fd_, n.constData(), 0777) == 0) {
      const int made = ::openat(fd_, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (made >= 0) {
        struct stat here {};
        if (::fstat(fd_, &here) == 0) giveParentBits(made, here, true);
        return HeldFolder(made, path_ + u'/' + name);
      }
    } else if (errno != EEXIST) {
      failIn(path_, name, QStringLiteral("לא ניתן ליצור את התיקייה"));
    }
  }
  const int fd = ::openat(fd_, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (entryAt(name) == EntryKind::Link || errno == ELOOP)
      throw GviaError(err::DiskOrNetwork,
                      QStringLiteral("במקום התיקייה %1/%2 נמצא קישור, והתוכנה אינה כותבת דרך קישור.")
                          .arg(path_, name));
    failIn(path_, name, QStringLiteral("לא ניתן לפתוח את התיקייה"));
  }
  return HeldFolder(fd, name == QStringLiteral(".") ? path_ : path_ + u'/' + name);
}

EntryKind HeldFolder::entryAt(const QString& name) const {
  struct stat entry {};
  if (::fstatat(fd_, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::None;
  if (S_ISREG(entry.st_mode)) return EntryKind::PlainFile;
  if (S_ISDIR(entry.st_mode)) return EntryKind::Folder;
  return S_ISLNK(entry.st_mode) ? EntryKind::Link : EntryKind::Other;
}

void HeldFolder::writeNewFile(const QString& name, const QString& from) const {
  // The source is read only where it stands itself: a link at its name may lead anywhere,
  // outside the office too, and what it points at is never copied in.
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat source {};
  if (in < 0 || ::fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
    const bool link = errno == ELOOP || EntryAt(from) == EntryKind::Link;
    const QString why = in >= 0 ? QStringLiteral("אינו קובץ רגיל")
                        : link  ? QStringLiteral("הוא קישור למקום אחר, והתוכנה אינה קוראת דרך קישור")
                                : QString::fromLocal8Bit(strerror(errno));
    if (in >= 0) ::close(in);
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לקרוא את הקובץ %1: %2").arg(from, why));
  }
  const QByteArray n = QFile::encodeName(name);
  const int out = ::openat(fd_, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int saved = errno;
    ::close(in);
    errno = saved;
    failIn(path_, name, QStringLiteral("לא ניתן ליצור את הקובץ"));
  }
  shareWithFolder(out, fd_);
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  bool ok = true, readFailed = false;
  while (ok) {
    const ssize_t got = ::read(in, chunk.data(), size_t(chunk.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false, readFailed = true;
    if (got <= 0) break;
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t wrote = ::write(out, chunk.constData() + done, size_t(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) ok = false;
      else done += wrote;
    }
  }
  if (ok && ::fsync(out) != 0) ok = false;
  const int saved = errno;
  ::close(out);
  ::close(in);
  if (!ok) {
    removeEntryAt(fd_, n.constData());
    errno = saved;
    if (readFailed)
      throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לקרוא את הקובץ %1: %2")
                                              .arg(from, QString::fromLocal8Bit(strerror(saved))));
    failIn(path_, name, QStringLiteral("כתיבת הקובץ נכשלה"));
  }
}

bool HeldFolder::makeEmptyFile(const QString& name) const {
  const int fd = ::openat(fd_, QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
  if (fd < 0) return false;
  shareWithFolder(fd, fd_);
  ::close(fd);
  return true;
}

void HeldFolder::shareFile(const QString& name) const {
  const int fd = ::openat(fd_, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  shareWithFolder(fd, fd_);
  ::close(fd);
}

void HeldFolder::mendBits() const {
  const int up = ::openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (up < 0) return;
  struct stat parent {};
  if (::fstat(up, &parent) == 0) giveParentBits(fd_, parent, false);
  ::close(up);
}

void HeldFolder::rename(const QString& from, const QString& to) const {
  if (::renameat(fd_, QFile::encodeName(from).constData(), fd_, QFile::encodeName(to).constData()) != 0)
    failIn(path_, to, QStringLiteral("לא ניתן לשמור את הקובץ"));
}

bool HeldFolder::remove(const QString& name) const { return removeEntryAt(fd_, QFile::encodeName(name).constData()); }

QStringList HeldFolder::removeMatching(const std::function<bool(const QString&)>& matches) const {
  return removeMatchingAt(fd_, path_, matches);
}

QString HeldFolder::handlePath() const {
  // Without a process file system the folder can only be named by its path.
  if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir()) return path_;
  return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd_);
}

void ShareWithFolder(const QString& path) {
  const QFileInfo file(path);
  const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) return;
  try {
    HeldFolder::open(folder).shareFile(file.fileName());
  } catch (const GviaError&) {
    // A folder that cannot be opened leaves the file as its writer made it.
  }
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
