#include "core/data/FileLock.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Another holds the lock, or takes it at this moment.
bool keptOut(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Why what stands at the lock's path cannot serve as the lock: never "another workstation at
// work", which would keep the office waiting for a holder that is not there.
[[noreturn]] void refuseLockFile(const QString& path, const QString& file, int rc, const QString& detail) {
  QString why;
  switch (EntryAt(file)) {
    case EntryKind::Link:
      why = u"במקומו עומד קישור (symbolic link), והתוכנה אינה פותחת קובץ נעילה דרך קישור"_s;
      break;
    case EntryKind::Folder:
      why = u"במקומו עומדת תיקייה"_s;
      break;
    case EntryKind::Other:
      why = u"במקומו עומד דבר שאינו קובץ רגיל"_s;
      break;
    default:
      if (rc == SQLITE_CANTOPEN_SYMLINK)
        why = u"במקומו עומד קישור (symbolic link), והתוכנה אינה פותחת קובץ נעילה דרך קישור"_s;
      else if ((rc & 0xff) == SQLITE_NOTADB)
        why = u"זהו קובץ אחר, שאינו קובץ נעילה של התוכנה"_s;
      else if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM)
        why = u"אין הרשאה לכתוב בו"_s;
      else
        why = u"לא ניתן לפתוח אותו (%1)"_s.arg(detail);
  }
  throw GviaError(err::DiskOrNetwork,
                  u"לא ניתן להשתמש בקובץ הנעילה %1: %2. אין זו עבודה של תחנה אחרת: יש להסיר את מה שעומד "
                  u"בשם זה (או לתקן את ההרשאות) ולנסות שוב."_s
                      .arg(path, why));
}

}  // namespace

FileLock::FileLock(QString path) : path_(std::move(path)) {}

FileLock::~FileLock() { release(); }

bool FileLock::take(Mode mode, int waitMs) {
  if (held()) return true;
  if (path_.isEmpty()) return false;
  // The folder is named as it really is (an office folder may be reached through a link), so
  // that the opening below refuses a link at the file's own name only.
  const QFileInfo given(path_);
  const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
  if (folder.isEmpty())
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את קובץ הנעילה %1: התיקייה %2 אינה קיימת."_s.arg(
                                            path_, given.absolutePath()));
  const QString file = folder + u'/' + given.fileName();
  const EntryKind before = EntryAt(file);
  if (before != EntryKind::None && before != EntryKind::PlainFile) refuseLockFile(path_, file, SQLITE_OK, {});

  sqlite3* handle = nullptr;
  // Never through a link: one put at the name after the look above is refused by the opening.
  int rc = sqlite3_open_v2(file.toUtf8().constData(), &handle,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  const auto fail = [&](int code) {
    const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
    sqlite3_close(handle);
    handle = nullptr;
    if (keptOut(code)) return false;
    refuseLockFile(path_, file, code, detail);
  };
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite opens a file it may not write read-only without a word, and an exclusive
  // transaction there holds only a shared lock: every workstation would hold it at once.
  if (sqlite3_db_readonly(handle, "main") != 0) return fail(SQLITE_READONLY);
  sqlite3_extended_result_codes(handle, 1);
  // SQLite's wait counts only the pauses between its tries, not the time a busy machine keeps
  // this program from running, so a taker held up between two locks of its own still has its
  // tries when it runs again.
  sqlite3_busy_timeout(handle, std::max(waitMs, kSettleMs));
  // A new lock file gets a table first, in a transaction of its own: an exclusive transaction
  // begun on an empty database writes its first page, and would leave a journal behind a holder
  // that dies. A file that has one is not written again.
  if (before == EntryKind::None || QFileInfo(file).size() == 0) {
    rc = sqlite3_exec(handle, "CREATE TABLE IF NOT EXISTS HOLDERS (N INTEGER)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite makes the file writable by its owner alone; the office's other accounts must
    // write it too, or their holds could keep no one out. Whoever may write in the folder may.
    if (before == EntryKind::None) {
      const QFileDevice::Permissions inFolder = QFileInfo(folder).permissions();
      QFileDevice::Permissions mode = QFile::permissions(file);
      if (inFolder & QFileDevice::WriteGroup) mode |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
      if (inFolder & QFileDevice::WriteOther) mode |= QFileDevice::ReadOther | QFileDevice::WriteOther;
      QFile::setPermissions(file, mode);
    }
  }
  // A read inside an open transaction keeps the shared lock until the transaction ends; an
  // exclusive transaction keeps every other holder out from its start. Of two exclusive takers
  // at once, the one that reserves the file first waits the other's passing read out.
  rc = sqlite3_exec(handle,
                    mode == Mode::Shared ? "BEGIN; SELECT count(*) FROM sqlite_master" : "BEGIN EXCLUSIVE",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  handle_ = handle;
  return true;
}

void FileLock::release() {
  if (!handle_) return;
  // The connection's end rolls its transaction back and lets the lock go.
  sqlite3_close(handle_);
  handle_ = nullptr;
}

}  // namespace gvia
