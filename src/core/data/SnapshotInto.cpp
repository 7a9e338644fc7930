#include "core/data/SnapshotInto.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/data/Database.h"
#include "core/errors/GviaError.h"

namespace gvia {

namespace {

// The engine's own file layer resolves every link on a path into the name it leads to before
// it opens the file, a process's folder handle among them. This one opens the database file at
// the path exactly as given and nothing else: the snapshot's target, made empty by its caller.
constexpr const char* kVfsName = "gvia-given-path";

struct GivenFile {
  sqlite3_file base;
  int fd;
};

int fdOf(sqlite3_file* file) { return reinterpret_cast<GivenFile*>(file)->fd; }

int closeFile(sqlite3_file* file) {
  auto* given = reinterpret_cast<GivenFile*>(file);
  if (given->fd >= 0) ::close(given->fd);
  given->fd = -1;
  return SQLITE_OK;
}

int readFile(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  auto* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < amount) {
    const ssize_t got = ::pread(fdOf(file), out + done, size_t(amount - done), off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SQLITE_IOERR_READ;
    if (got == 0) break;
    done += int(got);
  }
  if (done == amount) return SQLITE_OK;
  std::memset(out + done, 0, size_t(amount - done));
  return SQLITE_IOERR_SHORT_READ;
}

int writeFile(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  const auto* in = static_cast<const char*>(buffer);
  int done = 0;
  while (done < amount) {
    const ssize_t wrote = ::pwrite(fdOf(file), in + done, size_t(amount - done), off_t(offset + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    done += int(wrote);
  }
  return SQLITE_OK;
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
  return ::ftruncate(fdOf(file), off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int syncFile(sqlite3_file* file, int) { return ::fsync(fdOf(file)) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC; }

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  struct stat st {};
  if (::fstat(fdOf(file), &st) != 0) return SQLITE_IOERR_FSTAT;
  *size = st.st_size;
  return SQLITE_OK;
}

// The file is new and this connection's alone: there is no one to lock against.
int lockFile(sqlite3_file*, int) { return SQLITE_OK; }
int checkReserved(sqlite3_file*, int* reserved) {
  *reserved = 0;
  return SQLITE_OK;
}
int fileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int sectorSize(sqlite3_file*) { return 4096; }
int deviceCharacteristics(sqlite3_file*) { return 0; }

// The journal of the new file, which the engine keeps while it writes the snapshot: held in
// memory, as a file of a name beside the target would be one more file written by a name. The
// target is new, so there is never anything to roll back from it after a stop; a snapshot cut
// short leaves a part its caller removes.
struct MemoryFile {
  sqlite3_file base;
  QByteArray* bytes;
};

QByteArray& bytesOf(sqlite3_file* file) { return *reinterpret_cast<MemoryFile*>(file)->bytes; }

int closeMemory(sqlite3_file* file) {
  delete reinterpret_cast<MemoryFile*>(file)->bytes;
  reinterpret_cast<MemoryFile*>(file)->bytes = nullptr;
  return SQLITE_OK;
}

int readMemory(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  const QByteArray& bytes = bytesOf(file);
  const qint64 have = std::clamp<qint64>(bytes.size() - offset, 0, amount);
  if (have > 0) std::memcpy(buffer, bytes.constData() + offset, size_t(have));
  if (have == amount) return SQLITE_OK;
  std::memset(static_cast<char*>(buffer) + have, 0, size_t(amount - have));
  return SQLITE_IOERR_SHORT_READ;
}

int writeMemory(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  QByteArray& bytes = bytesOf(file);
  if (bytes.size() < offset + amount) bytes.resize(qsizetype(offset + amount), '\0');
  std::memcpy(bytes.data() + offset, buffer, size_t(amount));
  return SQLITE_OK;
}

int truncateMemory(sqlite3_file* file, sqlite3_int64 size) {
  if (bytesOf(file).size() > size) bytesOf(file).resize(qsizetype(size));
  return SQLITE_OK;
}

int syncMemory(sqlite3_file*, int) { return SQLITE_OK; }

int memorySize(sqlite3_file* file, sqlite3_int64* size) {
  *size = bytesOf(file).size();
  return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    .iVersion = 1,
    .xClose = closeFile,
    .xRead = readFile,
    .xWrite = writeFile,
    .xTruncate = truncateFile,
    .xSync = syncFile,
    .xFileSize = fileSize,
    .xLock = lockFile,
    .xUnlock = lockFile,
    .xCheckReservedLock = checkReserved,
    .xFileControl = fileControl,
    .xSectorSize = sectorSize,
    .xDeviceCharacteristics = deviceCharacteristics,
};

const sqlite3_io_methods kMemoryMethods = {
    .iVersion = 1,
    .xClose = closeMemory,
    .xRead = readMemory,
    .xWrite = writeMemory,
    .xTruncate = truncateMemory,
    .xSync = syncMemory,
    .xFileSize = memorySize,
    .xLock = lockFile,
    .xUnlock = lockFile,
    .xCheckReservedLock = checkReserved,
    .xFileControl = fileControl,
    .xSectorSize = sectorSize,
    .xDeviceCharacteristics = deviceCharacteristics,
};

sqlite3_vfs* base() { return sqlite3_vfs_find(nullptr); }

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  file->pMethods = nullptr;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
    reinterpret_cast<MemoryFile*>(file)->bytes = new QByteArray;
    file->pMethods = &kMemoryMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
  }
  // The database file and its journal only: any other would be made by a name beside it.
  if (!name || !(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
  const int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return SQLITE_CANTOPEN;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return SQLITE_CANTOPEN;
  }
  reinterpret_cast<GivenFile*>(file)->fd = fd;
  file->pMethods = &kMethods;
  if (outFlags) *outFlags = flags & ~SQLITE_OPEN_CREATE;
  return SQLITE_OK;
}

// Only the journal is ever deleted, and it went with its closing.
int deleteFile(sqlite3_vfs*, const char*, int) { return SQLITE_OK; }
int accessFile(sqlite3_vfs*, const char*, int, int* result) {
  *result = 0;
  return SQLITE_OK;
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  if (int(std::strlen(name)) >= size) return SQLITE_CANTOPEN;
  std::strcpy(out, name);
  return SQLITE_OK;
}
int randomness(sqlite3_vfs*, int size, char* out) { return base()->xRandomness(base(), size, out); }
int sleepFor(sqlite3_vfs*, int microseconds) { return base()->xSleep(base(), microseconds); }
int currentTime(sqlite3_vfs*, double* now) { return base()->xCurrentTime(base(), now); }
int lastError(sqlite3_vfs*, int size, char* out) { return base()->xGetLastError(base(), size, out); }

sqlite3_vfs* givenPathVfs() {
  static sqlite3_vfs vfs{};
  static std::once_flag registered;
  std::call_once(registered, [] {
    vfs.iVersion = 1;
    vfs.szOsFile = int(std::max(sizeof(GivenFile), sizeof(MemoryFile)));
    vfs.mxPathname = 4096;
    vfs.zName = kVfsName;
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    vfs.xAccess = accessFile;
    vfs.xFullPathname = fullPathname;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleepFor;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    sqlite3_vfs_register(&vfs, 0);
  });
  return &vfs;
}

}  // namespace

void SnapshotDatabaseInto(const QString& source, const QString& target) {
  givenPathVfs();
  QString error;
  sqlite3* db = nullptr;
  // The source is a plain path (a URI is made only of the target); URIs are taken on this
  // connection so that the target names its file layer.
  int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, Database::busyTimeoutMs());
    const QByteArray into = "file:" + QUrl::toPercentEncoding(target, "/") + "?vfs=" + kVfsName;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text(statement, 1, into.constData(), int(into.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
  } else {
    error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  }
  sqlite3_close_v2(db);
  if (!error.isEmpty())
    throw GviaError(err::DiskOrNetwork,
                    QStringLiteral("לא ניתן לגבות את קובץ הנתונים %1\n%2").arg(source, error));
}

}  // namespace gvia
