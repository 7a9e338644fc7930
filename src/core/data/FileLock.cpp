#include "core/data/FileLock.h"

#include <sqlite3.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
      else if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM) {
        // Another account's lock file may be held by that account's station at this moment:
        // it is not to be removed, only given the bits that let this account write it.
        const QFileInfo info(file);
        const QString owner = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
        if (info.exists() && info.ownerId() != ::geteuid())
          throw GviaError(err::DiskOrNetwork,
                          u"לא ניתן להשתמש בקובץ הנעילה %1: הוא שייך לחשבון אחר (%2), ואין הרשאה לכתוב בו. ייתכן "
                          u"שתחנה של אותו חשבון עובדת בו כעת, ולכן אין להסירו: יש להפעיל את התוכנה פעם אחת "
                          u"באותו חשבון (התוכנה נותנת אז לקובץ את הרשאות התיקייה), או לבקש ממנהל המערכת לתת "
                          u"לקבוצת המשרד הרשאת כתיבה בו."_s.arg(path, owner));
        why = u"אין הרשאה לכתוב בו"_s;
      }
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

FileLock::FileLock(const HeldFolder& folder, const QString& name)
    : path_(folder.path() + u'/' + name), in_(&folder), name_(name) {}

FileLock::~FileLock() { release(); }

namespace {

// A lock file another account is making at this moment: made a moment ago, empty, and not yet
// given the mode that lets the others write it. Another workstation at work, not a file to
// remove; an empty file left so for long is no one's making.
bool beingMadeByAnother(const QString& file) {
  struct stat at {};
  if (::lstat(QFile::encodeName(file).constData(), &at) != 0 || !S_ISREG(at.st_mode)) return false;
  return at.st_size == 0 && at.st_uid != ::geteuid() && std::abs(::time(nullptr) - at.st_mtime) < 10;
}

}  // namespace

bool FileLock::take(Mode mode, int waitMs) {
  if (held()) return true;
  if (path_.isEmpty()) return false;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const Attempt got = attempt(mode, waitMs);
    if (got == Attempt::Held) return true;
    if (got == Attempt::KeptOut) return false;
    // Another account's station is making the file: wait for it as for any other holder.
    if (waited.elapsed() >= std::max(waitMs, kSettleMs)) return false;
    QThread::msleep(10);
  }
}

FileLock::Attempt FileLock::attempt(Mode mode, int waitMs) {
  // The folder is named as it really is (an office folder may be reached through a link), so
  // that the opening below refuses a link at the file's own name only.
  const QFileInfo given(path_);
  // A held folder is named by where it stands now, reached through its handle.
  const QString folder = QFileInfo(in_ ? in_->handlePath() : given.absolutePath()).canonicalFilePath();
  if (folder.isEmpty())
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את קובץ הנעילה %1: התיקייה %2 אינה קיימת."_s.arg(
                                            path_, given.absolutePath()));
  const QString file = folder + u'/' + given.fileName();
  // The file is made, and its bits put right, only through the folder held, never where its
  // name may lead once a link is put in the folder's place.
  std::optional<HeldFolder> own;
  if (!in_) own.emplace(HeldFolder::open(folder));
  const HeldFolder& at = in_ ? *in_ : *own;
  const QString name = in_ ? name_ : given.fileName();
  EntryKind before = at.entryAt(name);
  if (before != EntryKind::None && before != EntryKind::PlainFile) refuseLockFile(path_, file, SQLITE_OK, {});
  // A new lock file is made here, with the folder's group and writable from its first moment by
  // the accounts that may write in the folder; SQLite would make it its owner's alone. A lock file
  // of this account's that an earlier build left its own alone is given those bits now.
  if (before == EntryKind::None) {
    at.makeEmptyFile(name);
    before = at.entryAt(name);
    if (before != EntryKind::PlainFile) refuseLockFile(path_, file, SQLITE_OK, {});
  } else {
    at.shareFile(name);
  }

  sqlite3* handle = nullptr;
  // Never through a link: one put at the name after the look above is refused by the opening.
  // The file was made through the folder's handle; the opening, which goes by the name, makes
  // nothing where the name may lead by now.
  int rc = sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  const auto fail = [&](int code) {
    const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
    sqlite3_close(handle);
    handle = nullptr;
    if (keptOut(code)) return Attempt::KeptOut;
    if (beingMadeByAnother(file)) return Attempt::BeingMade;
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
  if (QFileInfo(file).size() == 0) {
    rc = sqlite3_exec(handle, "CREATE TABLE IF NOT EXISTS HOLDERS (N INTEGER)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // A read inside an open transaction keeps the shared lock until the transaction ends; an
  // exclusive transaction keeps every other holder out from its start. Of two exclusive takers
  // at once, the one that reserves the file first waits the other's passing read out.
  rc = sqlite3_exec(handle,
                    mode == Mode::Shared ? "BEGIN; SELECT count(*) FROM sqlite_master" : "BEGIN EXCLUSIVE",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  handle_ = handle;
  return Attempt::Held;
}

void FileLock::release() {
  if (!handle_) return;
  // The connection's end rolls its transaction back and lets the lock go.
  sqlite3_close(handle_);
  handle_ = nullptr;
}

}  // namespace gvia
