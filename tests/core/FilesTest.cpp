#include <grp.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/SnapshotInto.h"
#include "core/files/Backup.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"
#include "shell/ExternalBackup.h"

namespace gvia {
namespace {

using namespace std::chrono_literals;

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

TEST(FileSystem, ParentPaths) {
  struct Case {
    const char* path;
    const char* parent;
  } cases[] = {{"C:\\Docs\\a.pdf", "C:\\Docs"},
               {"C:\\a.pdf", "C:"},
               {"/data/Main/Main.db", "/data/Main"},
               {"a.pdf", ""},
               {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetParentPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent));
  }
  // A path longer than 255 characters keeps its whole folder.
  const QString deep = QString(300, QLatin1Char('a')) + QStringLiteral("/b.pdf");
  EXPECT_EQ(GetParentPath(deep), QString(300, QLatin1Char('a')));
}

// A report's caption suggested as the name of its file: a slash would put the file in a folder
// of that name (the card's cheque report), so the name keeps none.
TEST(FileSystem, CaptionsMadeFileNames) {
  struct Case {
    const char* caption;
    const char* name;
  } cases[] = {{"צ'יקים/שטרות בתיק", "צ'יקים-שטרות בתיק"},
               {"אינדקס שטרות\\שיקים", "אינדקס שטרות-שיקים"},
               {" דו\"ח הודעות ", "דו״ח הודעות"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(FileNameFromCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name));
  }
}

class FilesTest : public test::TempDirTest {};

TEST_F(FilesTest, FoldersAndWorkingPdfs) {
  const QString nested = path(QStringLiteral("א ב/C/D"));
  EXPECT_TRUE(MakeFolderPath(nested));
  EXPECT_TRUE(QDir(nested).exists());
  EXPECT_TRUE(MakeFolderPath(nested));  // an existing path changes nothing

  EXPECT_NO_THROW(DeletePdfFiles(path(QStringLiteral("none"))));
  touch(path(QStringLiteral("a.pdf")));
  touch(path(QStringLiteral("B.PDF")));
  touch(path(QStringLiteral("keep.txt")));
  QFile::setPermissions(path(QStringLiteral("a.pdf")), QFileDevice::ReadOwner);
  EXPECT_TRUE(IsFileExist(path(QStringLiteral("a.pdf"))));
  EXPECT_FALSE(IsFileExist(dir().path()));
  // A working PDF that is a link to a read-only file elsewhere goes as a link: what it points
  // at keeps its permissions.
  const QString elsewhere = path(QStringLiteral("א ב/elsewhere.txt"));
  touch(elsewhere);
  ASSERT_TRUE(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner));
  ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral("c.pdf"))));
  DeletePdfFiles(dir().path());
  EXPECT_FALSE(QFileInfo(path(QStringLiteral("c.pdf"))).isSymLink());
  EXPECT_FALSE(QFile::permissions(elsewhere) & QFileDevice::WriteOwner) << "made writable through the link";
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.pdf"))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("B.PDF"))));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("keep.txt"))));
}

// A folder the program makes keeps what the kernel gave it beyond 0777 (the set-group-id bit a
// shared folder passes on) and takes its parent's group and the group's bits; the others get no
// more than the mask allows, whatever the parent: a sticky target open to everyone is no reason
// for the office's backup folder to be one anybody may empty. Both roads in: by path, and
// within a folder held.
TEST_F(FilesTest, AFolderMadeKeepsTheSharesGroupAndNeverOpensToOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give the share a group of its own";
  const struct {
    const char* name;
    mode_t parent;
    mode_t mask;
    mode_t made;
  } cases[]{
      {"a set-group-id share", 02775, 022, 02775},
      {"a set-group-id share under a private mask", 02775, 077, 02770},
      {"a sticky target open to everyone", 01777, 022, 0775},
      {"a folder open to everyone", 0777, 022, 0775},
      {"a folder its owner alone writes", 0755, 022, 0755},
      {"a folder its owner alone reads", 0700, 0, 0707},
  };
  ASSERT_TRUE(QFile::setPermissions(dir().path(), QFileDevice::Permissions(0x7755)));
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString root = path(QStringLiteral("share%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(::chown(QFile::encodeName(root).constData(), 0, 4100), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), c.parent), 0);
    const mode_t mask = ::umask(c.mask);
    const bool madeByPath = MakeFolderPath(root + QStringLiteral("/Main/Backup"));
    std::optional<HeldFolder> held;
    try {
      held.emplace(HeldFolder::open(root).sub(QStringLiteral("Kont"), true));
    } catch (const GviaError& e) {
      ADD_FAILURE() << e.description().toStdString();
    }
    ::umask(mask);
    ASSERT_TRUE(madeByPath);
    for (const char* made : {"Main", "Main/Backup", "Kont"}) {
      struct stat st {};
      ASSERT_EQ(::lstat(QFile::encodeName(root + u'/' + QLatin1String(made)).constData(), &st), 0) << made;
      EXPECT_EQ(st.st_mode & 07777, c.made) << made << std::oct << ": " << (st.st_mode & 07777);
      EXPECT_EQ(st.st_gid, gid_t(4100)) << made;
    }
  }
}

// The accounts of the office in the tests: two workstations' accounts, each of a primary group
// of its own, and both in the share's group.
struct Account {
  uid_t uid;
  gid_t gid;
};
constexpr gid_t kShareGroup = 4100;
constexpr Account kFirst{4101, 4101}, kSecond{4102, 4102};

// Runs `work` in a child process under the account (the share's group among its groups), with
// the mask given, and returns what it told: empty when all went well.
QString asAccount(Account account, mode_t mask, const std::function<QString()>& work) {
  Database::closeAll();
  int out[2];
  if (::pipe(out) != 0) return QStringLiteral("no pipe");
  const pid_t child = ::fork();
  if (child < 0) return QStringLiteral("no child");
  if (child == 0) {
    ::close(out[0]);
    QByteArray told;
    const gid_t groups[]{kShareGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(account.gid, account.gid, account.gid) != 0 ||
        ::setresuid(account.uid, account.uid, account.uid) != 0) {
      told = "no account";
    } else {
      // A process that changed its account is kept from its own /proc entries until it says
      // otherwise; one started under the account is not.
      ::prctl(PR_SET_DUMPABLE, 1);
      ::umask(mask);
      try {
        told = work().toUtf8();
      } catch (const GviaError& e) {
        told = e.description().toUtf8();
      }
    }
    for (qsizetype done = 0; done < told.size();) {
      const ssize_t wrote = ::write(out[1], told.constData() + done, size_t(told.size() - done));
      if (wrote <= 0) break;
      done += wrote;
    }
    ::_exit(0);
  }
  ::close(out[1]);
  QByteArray told;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) told.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return QStringLiteral("the account's work died");
  return QString::fromUtf8(told);
}

// What an account can read of a file: empty when it reads it whole.
QString readable(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly) || f.readAll().isEmpty()) return QStringLiteral("cannot read ") + file;
  return {};
}

// Every entry under the folder that is not of the share's group, and every folder that lost
// the set-group-id bit.
QStringList outsideTheShare(const QString& root) {
  QStringList found;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString entry = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(entry).constData(), &st) != 0) continue;
    if (st.st_gid != kShareGroup) found << QStringLiteral("%1 of group %2").arg(entry).arg(st.st_gid);
    if (S_ISDIR(st.st_mode) && !(st.st_mode & S_ISGID)) found << entry + QStringLiteral(" without set-group-id");
  }
  return found;
}

class ShareTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    if (FindProgram(QStringLiteral("arj")).isEmpty()) GTEST_SKIP() << "arj is not installed";
    ASSERT_TRUE(QFile::setPermissions(dir().path(), QFileDevice::Permissions(0x7755)));
  }

  // A share of the two accounts: the tree 2775, the database 0664, all of the share's group.
  QString makeShare(const QString& name) {
    const QString root = path(name);
    const QString main = root + QStringLiteral("/Main");
    for (const QString& folder : {root, main}) {
      EXPECT_TRUE(QDir().mkpath(folder));
      EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kShareGroup), 0);
      EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    }
    const QString db = main + QStringLiteral("/Main.db");
    test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
    Database::closeAll();
    EXPECT_EQ(::chown(QFile::encodeName(db).constData(), 0, kShareGroup), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(db).constData(), 0664), 0);
    return root;
  }

  static QString backupAt(const QString& db, int minute) {
    const BackupOutcome outcome = MakeBackupArchive(db, QDateTime(QDate(2014, 5, 15), QTime(10, minute)));
    if (outcome.kind != BackupOutcome::Done) return QStringLiteral("backup outcome %1").arg(int(outcome.kind));
    return {};
  }
};

// Two accounts of a set-group-id share, at the usual mask and at a private one: each one's
// backups, external copies and documents are the other's to read, and every folder and file
// either makes keeps the share's group.
TEST_F(ShareTest, TwoAccountsOfAShareUseEachOthersBackupsCopiesAndDocuments) {
  int n = 0;
  for (const mode_t mask : {mode_t(022), mode_t(077)}) {
    SCOPED_TRACE(mask == 022 ? "mask 022" : "mask 077");
    const QString root = makeShare(QStringLiteral("office%1").arg(++n));
    // The external copies go to a shared target of their own, outside the data folder.
    const QString copies = makeShare(QStringLiteral("copies%1").arg(n));
    const QString db = root + QStringLiteral("/Main/Main.db");
    const QString backups = root + QStringLiteral("/Main/Backup/");
    const QString document = root + QStringLiteral("/Main/Documents/000001/letter.pdf");
    const QString source = path(QStringLiteral("letter%1.pdf").arg(n));
    touch(source);
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::Permissions(0x6444)));
    EXPECT_EQ(asAccount(kFirst, mask,
                        [&] {
                          QString told = backupAt(db, 0);
                          if (!MakeFolderPath(QFileInfo(document).absolutePath())) told += QStringLiteral("no folder");
                          CopyFileWhole(source, document);
                          return told;
                        }),
              QString());
    EXPECT_EQ(asAccount(kSecond, mask,
                        [&] {
                          QString told = backupAt(db, 1) + readable(backups + QStringLiteral("Main_20140515-1000.arj")) +
                                         readable(document);
                          // The external copy reads every file of the share, the first one's
                          // archive among them.
                          CopyDataFolder(root, copies + QStringLiteral("/second"));
                          return told;
                        }),
              QString());
    EXPECT_EQ(asAccount(kFirst, mask,
                        [&] {
                          return readable(backups + QStringLiteral("Main_20140515-1001.arj")) +
                                 readable(copies + QStringLiteral("/second/Main/Backup/Main_20140515-1000.arj"));
                        }),
              QString());
    EXPECT_EQ(outsideTheShare(root) + outsideTheShare(copies), QStringList());
    // A file one account made its own alone by hand stops the other's copy, named as a file
    // that cannot be read, not as a write that failed.
    const QString own = root + QStringLiteral("/Main/own.txt");
    touch(own);
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kFirst.uid, kShareGroup), 0);
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString stopped = asAccount(kSecond, mask, [&] {
      CopyDataFolder(root, copies + QStringLiteral("/again"));
      return QString();
    });
    EXPECT_TRUE(stopped.contains(QStringLiteral("לא ניתן לקרוא את הקובץ ") + own)) << stopped.toStdString();
  }
}

// A Backup folder and its lock that an earlier build made one account's alone (0755, 0644):
// the other account is told the lock is another account's (not to remove it, as though no
// station were at work), and once the first account's station starts (or takes the lock) the
// folder and the lock have the share's bits and the other account backs up.
TEST_F(ShareTest, AnOlderBackupFolderAndLockArePutRightByTheirOwner) {
  const QString root = makeShare(QStringLiteral("office"));
  const QString db = root + QStringLiteral("/Main/Main.db");
  const QString backup = root + QStringLiteral("/Main/Backup");
  const QString lockFile = backup + QStringLiteral("/Backup.lock");
  ASSERT_TRUE(QDir().mkpath(backup));
  {
    FileLock made(lockFile);
    ASSERT_TRUE(made.take(FileLock::Mode::Exclusive, 0));
  }
  for (const auto& [entry, mode] : {std::pair{backup, mode_t(0755)}, std::pair{lockFile, mode_t(0644)}}) {
    ASSERT_EQ(::chown(QFile::encodeName(entry).constData(), kFirst.uid, kFirst.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), mode), 0);
  }
  const QString refused = asAccount(kSecond, 022, [&] { return backupAt(db, 0); });
  EXPECT_TRUE(refused.contains(QStringLiteral("שייך לחשבון אחר"))) << refused.toStdString();
  EXPECT_FALSE(refused.contains(QStringLiteral("יש להסיר"))) << refused.toStdString();
  // The first account's station starts: its clean-up puts its folder and lock right.
  EXPECT_EQ(asAccount(kFirst, 022, [&] {
              RemoveBackupLeftovers(db);
              return QString();
            }),
            QString());
  EXPECT_EQ(asAccount(kSecond, 022, [&] { return backupAt(db, 1); }), QString());
  struct stat folder {}, lock {};
  ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &folder), 0);
  ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &lock), 0);
  EXPECT_EQ(folder.st_mode & 07777, mode_t(02775));
  EXPECT_EQ(lock.st_mode & 07777, mode_t(0664));
  EXPECT_EQ(lock.st_gid, kShareGroup);
  EXPECT_EQ(outsideTheShare(root), QStringList());
}

TEST(Processes, WaitKeepsTheEventLoopRunningAndEndsWithTheProgram) {
  QProcess process;
  process.start(QStringLiteral("sleep"), {QStringLiteral("0.3")});
  ASSERT_TRUE(process.waitForStarted());
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QElapsedTimer clock;
  clock.start();
  WaitProcessEnd(process, 10s);
  EXPECT_EQ(process.state(), QProcess::NotRunning);
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_GE(ticks, 5);  // timers (and so painting) ran while waiting

  clock.restart();
  WaitProcessEnd(process, 10s);  // already ended: back at once, not after the ten seconds' limit
  EXPECT_LT(clock.elapsed(), 2000);
}

TEST(Processes, TheLimitStopsTheProgramWithAClearMessage) {
  QProcess process;
  process.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(process.waitForStarted());
  QElapsedTimer clock;
  clock.start();
  try {
    WaitProcessEnd(process, 300ms);
    FAIL() << "the limit passed without an error";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.description(), QStringLiteral("התוכנית sleep לא הסתיימה בתוך 1 שניות ולכן הופסקה."));
  }
  EXPECT_EQ(process.state(), QProcess::NotRunning);
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST(Processes, ArgumentsTravelApartWithoutAShell) {
  const ProgramRun run =
      RunProgram(QStringLiteral("printf"),
                 {QStringLiteral("[%s]"), QStringLiteral("a b; rm -rf x"), QStringLiteral("קובץ $HOME")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, QStringLiteral("[a b; rm -rf x][קובץ $HOME]"));
  EXPECT_THROW(RunProgram(QStringLiteral("no-such-program-here"), {}), GviaError);
}

// A reader that swells without end is held to its memory ceiling: it ends without its answer long
// before its time is up; the same reader asked for little under the same ceiling answers.
TEST_F(FilesTest, AReaderThatGrowsIsStoppedAtItsMemoryCeiling) {
  // Doubles a text as often as asked, then prints its length.
  const QString reader = path(QStringLiteral("grows.sh"));
  QFile script(reader);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("exec awk -v n=\"$1\" 'BEGIN { s = \"x\"; for (i = 0; i < n; i++) s = s s; print length(s) }'\n");
  script.close();
  const ReaderLimits limits{60s, 64 * 1024 * 1024};
  QElapsedTimer clock;
  clock.start();
  const ReaderRun swollen = RunReaderProgram(QStringLiteral("/bin/sh"), reader, {QStringLiteral("28")}, limits,
                                             QStringLiteral("קבצים"));
  EXPECT_TRUE(swollen.crashed || swollen.exitCode != 0) << swollen.output.toStdString();
  EXPECT_FALSE(swollen.output.contains("268435456")) << "the reader took 256 MB under a ceiling of 64 MB";
  EXPECT_LT(clock.elapsed(), 30000);
  const ReaderRun small = RunReaderProgram(QStringLiteral("/bin/sh"), reader, {QStringLiteral("20")}, limits,
                                           QStringLiteral("קבצים"));
  EXPECT_EQ(small.exitCode, 0);
  EXPECT_EQ(small.output.trimmed(), QByteArray("1048576"));
}

TEST(Backup, ArchiveNames) {
  struct Case {
    const char* name;
    const char* db;
    QDateTime at;
    const char* archive;
  } cases[] = {
      {"afternoon", "/D/Data/Main/Main.db", QDateTime(QDate(2014, 5, 15), QTime(14, 32)),
       "/D/Data/Main/Backup/Main_20140515-1432.arj"},
      {"morning keeps its zero", "/D/Data/Kont/Kont.db", QDateTime(QDate(2014, 5, 15), QTime(9, 5)),
       "/D/Data/Kont/Backup/Kont_20140515-0905.arj"},
      {"24-hour clock", "/D/Data/Main/Main.db", QDateTime(QDate(2014, 12, 31), QTime(23, 59)),
       "/D/Data/Main/Backup/Main_20141231-2359.arj"},
      {"base up to the first dot", "/D/x/KONT_TV.old.db", QDateTime(QDate(2014, 1, 2), QTime(0, 0)),
       "/D/x/Backup/KONT_TV_20140102-0000.arj"},
      {"name without a dot", "/D/x/DATA", QDateTime(QDate(2014, 1, 2), QTime(0, 1)),
       "/D/x/Backup/DATA_20140102-0001.arj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BackupArchiveName(QString::fromUtf8(c.db), c.at), QString::fromUtf8(c.archive));
  }
}

class BackupTest : public test::TempDirTest {};

// A second connection keeps writing pairs of rows while the backup runs; the restored copy
// must be whole and hold only complete pairs.
TEST_F(BackupTest, ArchiveRestoresAConsistentSnapshotWhileAnotherConnectionWrites) {
  const QString folder = path(QStringLiteral("נתונים משרד/Main"));
  ASSERT_TRUE(MakeFolderPath(folder));
  const QString db = folder + QStringLiteral("/Main.db");
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER, PAD TEXT)")});
  {
    const Database d = Database::open(db);
    Transaction t(d);
    for (int i = 0; i < 2000; ++i)
      d.exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {i / 2, QString(200, QLatin1Char('x'))});
    t.commit();
  }

  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    sqlite3* h = nullptr;
    if (sqlite3_open(db.toUtf8().constData(), &h) != SQLITE_OK) return;
    sqlite3_busy_timeout(h, 5000);
    for (int i = 1000; !stop; ++i) {
      const QByteArray sql =
          QStringLiteral("BEGIN; INSERT INTO T VALUES (%1,'y'); INSERT INTO T VALUES (%1,'y'); COMMIT;")
              .arg(i)
              .toUtf8();
      if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        ++written;
      else
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
      // Another workstation writes often, but not without a pause: a writer in a tight loop
      // would keep every reader out of a rollback-journal database.
      std::this_thread::sleep_for(2ms);
    }
    sqlite3_close(h);
  });
  while (written < 5) std::this_thread::sleep_for(1ms);
  const QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  BackupOutcome outcome;
  try {
    outcome = MakeBackupArchive(db, at);
  } catch (...) {
    stop = true;
    writer.join();
    throw;
  }
  stop = true;
  writer.join();
  ASSERT_EQ(outcome.kind, BackupOutcome::Done);
  EXPECT_EQ(outcome.archivePath, folder + QStringLiteral("/Backup/Main_20140515-1432.arj"));
  EXPECT_FALSE(IsFileExist(folder + QStringLiteral("/Backup/Main.db")));  // no plain copy beside it

  const QString restoreDir = path(QStringLiteral("שחזור"));
  ASSERT_TRUE(MakeFolderPath(restoreDir));
  const ProgramRun extract = RunProgram(
      QStringLiteral("arj"),
      {QStringLiteral("e"), outcome.archivePath, restoreDir + QLatin1Char('/'), QStringLiteral("-y")});
  ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
  const Database restored = Database::open(restoreDir + QStringLiteral("/Main.db"));
  EXPECT_EQ(restored.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  EXPECT_GE(restored.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2000);
  EXPECT_EQ(
      restored
          .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT N FROM T GROUP BY N HAVING COUNT(*) <> 2)"))
          .toInt(),
      0);

  // A second backup in the same minute reports the archive is there and leaves no copy.
  Database::open(db).exec(QStringLiteral("INSERT INTO T VALUES (-1, 'late')"));
  const BackupOutcome again = MakeBackupArchive(db, at);
  EXPECT_EQ(again.kind, BackupOutcome::AlreadyExists);
  EXPECT_FALSE(IsFileExist(folder + QStringLiteral("/Backup/Main.db")));

  EXPECT_EQ(MakeBackupArchive(path(QStringLiteral("missing.db")), at).kind, BackupOutcome::NoDatabase);
}

// One backup at a time writes into a backup folder: while another workstation's backup holds
// it, a backup does nothing, and the files the running one is writing are not taken for
// leftovers; once it is done, they are.
TEST_F(BackupTest, ABackupRunningElsewhereKeepsItsFilesAndTheFolder) {
  const QString db = path(QStringLiteral("Main/Main.db"));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("Main/Backup"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)")});
  const QString temp = path(QStringLiteral("Main/Backup/ARJTEMP.$00"));
  const QString copy = path(QStringLiteral("Main/Backup/Main.db"));
  for (const QString& file : {temp, copy}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("being written");
  }
  const QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  {
    FileLock other(path(QStringLiteral("Main/Backup/Backup.lock")));
    ASSERT_TRUE(other.take(FileLock::Mode::Exclusive, 0));
    EXPECT_EQ(MakeBackupArchive(db, at).kind, BackupOutcome::Busy);
    RemoveBackupLeftovers(db);
    EXPECT_TRUE(IsFileExist(temp));
    EXPECT_TRUE(IsFileExist(copy));
    EXPECT_FALSE(IsFileExist(BackupArchiveName(db, at)));
  }
  RemoveBackupLeftovers(db);
  EXPECT_FALSE(IsFileExist(temp));
  EXPECT_FALSE(IsFileExist(copy));
  EXPECT_EQ(MakeBackupArchive(db, at).kind, BackupOutcome::Done);
}

// The archiver is a script of the test's own while the object lives; "$ARJ" in its body runs
// the real one.
class ArchiverStandIn {
 public:
  ArchiverStandIn(const QString& bin, const QByteArray& body) : searched_(qgetenv("PATH")) {
    MakeFolderPath(bin);
    QFile script(bin + QStringLiteral("/arj"));
    if (script.open(QIODevice::WriteOnly))
      script.write("#!/bin/sh\nARJ='" + FindProgram(QStringLiteral("arj")).toLocal8Bit() + "'\n" + body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.toLocal8Bit() + ':' + searched_);
  }
  ~ArchiverStandIn() { qputenv("PATH", searched_); }
  ArchiverStandIn(const ArchiverStandIn&) = delete;
  ArchiverStandIn& operator=(const ArchiverStandIn&) = delete;

 private:
  QByteArray searched_;
};

// A database of several MiB, a working office's size, goes into the archive whole: restored,
// it is the database's snapshot byte for byte (cut at its first MiB it would be malformed).
TEST_F(BackupTest, ADatabaseOfSeveralMiBIsRestoredByteForByte) {
  const QString folder = path(QStringLiteral("Main"));
  ASSERT_TRUE(MakeFolderPath(folder));
  const QString db = folder + QStringLiteral("/Main.db");
  test::growDatabase(db, 5);
  ASSERT_GT(QFileInfo(db).size(), 5 << 20);
  const BackupOutcome outcome = MakeBackupArchive(db, QDateTime(QDate(2014, 5, 15), QTime(14, 32)));
  ASSERT_EQ(outcome.kind, BackupOutcome::Done);
  const QString restoreDir = path(QStringLiteral("restored"));
  ASSERT_TRUE(MakeFolderPath(restoreDir));
  const ProgramRun extract = RunProgram(
      QStringLiteral("arj"), {QStringLiteral("e"), outcome.archivePath, restoreDir + QLatin1Char('/'), QStringLiteral("-y")});
  ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
  const QByteArray restored = test::bytesOfFile(restoreDir + QStringLiteral("/Main.db"));
  const QByteArray expected = test::snapshotBytes(db);
  ASSERT_GT(expected.size(), 5 << 20);
  EXPECT_EQ(restored.size(), expected.size());
  EXPECT_TRUE(restored == expected) << "the restored database differs from the one backed up";
}

// An archive whose test fails is no backup: it does not stay in the Backup folder, and the next
// backup of that minute, the archiver mended, is done (not refused as already there).
TEST_F(BackupTest, AFailedArchiveLeavesNothingAndTheNextBackupThatMinuteIsDone) {
  const QString db = path(QStringLiteral("Main/Main.db"));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("Main"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (1)")});
  const QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  {
    const ArchiverStandIn failing(path(QStringLiteral("bin")),
                                  "case \"$1\" in t) echo 'CRC error'; exit 3;; esac\nexec \"$ARJ\" \"$@\"\n");
    EXPECT_THROW(MakeBackupArchive(db, at), GviaError);
    EXPECT_FALSE(IsFileExist(BackupArchiveName(db, at))) << "the failed archive stayed";
    EXPECT_FALSE(IsFileExist(path(QStringLiteral("Main/Backup/Main.db")))) << "the plain copy stayed";
  }
  EXPECT_EQ(MakeBackupArchive(db, at).kind, BackupOutcome::Done);
}

// A link left at a name the backup or the compaction writes its copy under (a dangling one
// above all: the leftover check of old looked through it and found nothing) must not carry a
// copy of the office's data to where it points. The copy is made new at its name, and a link
// standing there is removed as a link.
TEST_F(BackupTest, ACopyIsNeverWrittenThroughALinkAtItsName) {
  const QString db = path(QStringLiteral("Main/Main.db"));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("Main/Backup"))));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("outside"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
  QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  const struct {
    const char* name;
    QString link;
    std::function<void()> copy;
  } cases[] = {
      {"backup snapshot", path(QStringLiteral("Main/Backup/Main.db.snapshot")),
       [&] { EXPECT_EQ(MakeBackupArchive(db, at = at.addSecs(60)).kind, BackupOutcome::Done); }},
      {"backup copy", path(QStringLiteral("Main/Backup/Main.db")),
       [&] { EXPECT_EQ(MakeBackupArchive(db, at = at.addSecs(60)).kind, BackupOutcome::Done); }},
      {"backup snapshot's journal", path(QStringLiteral("Main/Backup/Main.db.snapshot-journal")),
       [&] { EXPECT_EQ(MakeBackupArchive(db, at = at.addSecs(60)).kind, BackupOutcome::Done); }},
      {"compacted copy", compactionTempPath(db), [&] { CompactMdb(db); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = path(QStringLiteral("outside/copy%1.db").arg(++n));
    ASSERT_TRUE(QFile::link(target, c.link));
    Database::closeAll();
    c.copy();
    EXPECT_FALSE(QFileInfo::exists(target)) << "the copy went through the link";
    EXPECT_EQ(EntryAt(c.link), EntryKind::None);
    EXPECT_EQ(EntryAt(db), EntryKind::PlainFile);
    EXPECT_EQ(Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt(), 7);
  }

  // A document copied whole into the office's folders, over a link left at its name.
  const QString document = path(QStringLiteral("Main/0001.pdf"));
  const QString pointedAt = path(QStringLiteral("outside/document.pdf"));
  ASSERT_TRUE(QFile::link(pointedAt, document));
  EXPECT_THROW(CopyFileWhole(db, document), GviaError);
  EXPECT_FALSE(QFileInfo::exists(pointedAt)) << "the copy went through the link";

  // Where the archive goes the archiver writes by the name: a link there stops the backup.
  at = at.addSecs(60);
  const QString target = path(QStringLiteral("outside/archive.arj"));
  ASSERT_TRUE(QFile::link(target, BackupArchiveName(db, at)));
  EXPECT_THROW(MakeBackupArchive(db, at), GviaError);
  EXPECT_FALSE(QFileInfo::exists(target));
}

// The backup removes what a backup cut short left in its folder, under the database's own
// name among others. A folder "Backup" that is a link (to the database's own folder above all,
// or to a folder where a file of that name lies) would carry those removals to where it points:
// the backup and the clean-up at start-up refuse it, and nothing is removed or written there.
TEST_F(BackupTest, ABackupFolderThatIsALinkIsNeitherCleanedNorWrittenThrough) {
  const QString db = path(QStringLiteral("Main/Main.db"));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("Main"))));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("elsewhere"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
  const QString othersFile = path(QStringLiteral("elsewhere/Main.db"));
  touch(othersFile);
  const QString backup = path(QStringLiteral("Main/Backup"));
  const QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  const struct {
    const char* name;
    QString pointsAt;
    QString mustStay;
  } cases[] = {
      {"the database's own folder", path(QStringLiteral("Main")), db},
      {"a folder holding a file of the database's name", path(QStringLiteral("elsewhere")), othersFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveOwnEntry(backup));
    ASSERT_TRUE(QFile::link(c.pointsAt, backup));
    Database::closeAll();
    RemoveBackupLeftovers(db);
    EXPECT_EQ(EntryAt(c.mustStay), EntryKind::PlainFile) << "removed at start-up through the link";
    try {
      MakeBackupArchive(db, at);
      ADD_FAILURE() << "a backup into a linked folder ran";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(QStringLiteral("קישור"))) << e.description().toStdString();
    }
    EXPECT_EQ(EntryAt(c.mustStay), EntryKind::PlainFile) << "removed by the backup through the link";
    EXPECT_EQ(EntryAt(backup), EntryKind::Link);
    EXPECT_FALSE(QFileInfo::exists(c.pointsAt + QStringLiteral("/Main_20140515-1432.arj")));
    EXPECT_EQ(Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt(), 7);
  }
}

// "Backup" swapped for a link while the backup waits for another workstation's backup to end:
// the folder looked at before the wait is not the folder after it. Nothing is removed or
// written through the link, and the backup is refused saying so.
TEST_F(BackupTest, ABackupFolderSwappedForALinkDuringTheWaitIsRefused) {
  const QString db = path(QStringLiteral("Main/Main.db"));
  const QString backup = path(QStringLiteral("Main/Backup"));
  ASSERT_TRUE(MakeFolderPath(backup));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("elsewhere"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
  const QString othersFile = path(QStringLiteral("elsewhere/Main.db"));
  touch(othersFile);
  const QDateTime at(QDate(2014, 5, 15), QTime(14, 32));
  int n = 0;
  for (const QString& pointsAt : {path(QStringLiteral("Main")), path(QStringLiteral("elsewhere"))}) {
    SCOPED_TRACE(pointsAt.toStdString());
    Database::closeAll();
    auto other = std::make_unique<FileLock>(backup + QStringLiteral("/Backup.lock"));
    ASSERT_TRUE(other->take(FileLock::Mode::Exclusive, 0));
    std::thread swap([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      ASSERT_TRUE(QDir().rename(backup, path(QStringLiteral("Backup.moved%1").arg(++n))));
      ASSERT_TRUE(QFile::link(pointsAt, backup));
      other.reset();
    });
    try {
      const BackupOutcome outcome = MakeBackupArchive(db, at);
      ADD_FAILURE() << "the backup ran through the link: " << int(outcome.kind);
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(QStringLiteral("קישור"))) << e.description().toStdString();
    }
    swap.join();
    EXPECT_EQ(EntryAt(db), EntryKind::PlainFile);
    EXPECT_EQ(EntryAt(othersFile), EntryKind::PlainFile);
    EXPECT_FALSE(QFileInfo::exists(pointsAt + QStringLiteral("/Main_20140515-1432.arj")));
    EXPECT_FALSE(QFileInfo::exists(pointsAt + QStringLiteral("/Main.db.snapshot")));
    EXPECT_EQ(Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt(), 7);
    ASSERT_TRUE(RemoveOwnEntry(backup));
    ASSERT_TRUE(MakeFolderPath(backup));
  }
}

// "Backup" exchanged for a link (to the database's own folder, or to a folder outside) over
// and over while backups run: whatever the moment, the live database stays whole and nothing is
// written outside the backup folder; a backup told done has its archive in the backup folder.
TEST_F(BackupTest, ABackupFolderExchangedForALinkAgainAndAgainWritesOnlyInItself) {
  if (FindProgram(QStringLiteral("arj")).isEmpty()) GTEST_SKIP() << "arj is not installed";
  const QString db = path(QStringLiteral("Main/Main.db"));
  const QString backup = path(QStringLiteral("Main/Backup"));
  const QString real = path(QStringLiteral("Backup.real"));
  ASSERT_TRUE(MakeFolderPath(backup));
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("outside"))));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
  const auto outsideEntries = [&] {
    QStringList names = QDir(path(QStringLiteral("Main"))).entryList(QDir::Files | QDir::Hidden);
    names += QDir(path(QStringLiteral("outside"))).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
  };
  const QStringList before = outsideEntries();
  int minute = 0;  // each backup its own archive name, across both rounds
  for (const QString& pointsAt : {path(QStringLiteral("Main")), path(QStringLiteral("outside"))}) {
    SCOPED_TRACE(pointsAt.toStdString());
    std::atomic<bool> stop{false};
    std::thread exchange([&] {
      while (!stop) {
        if (::rename(QFile::encodeName(backup).constData(), QFile::encodeName(real).constData()) != 0) continue;
        ::symlink(QFile::encodeName(pointsAt).constData(), QFile::encodeName(backup).constData());
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        ::unlink(QFile::encodeName(backup).constData());
        ::rename(QFile::encodeName(real).constData(), QFile::encodeName(backup).constData());
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
    QStringList done;
    for (int i = 0; i < 40; ++i) {
      try {
        const BackupOutcome outcome =
            MakeBackupArchive(db, QDateTime(QDate(2014, 5, 15), QTime(10, 0)).addSecs(60 * minute++));
        if (outcome.kind == BackupOutcome::Done) done << QFileInfo(outcome.archivePath).fileName();
      } catch (const GviaError&) {
      }
    }
    stop = true;
    exchange.join();
    std::printf("%lld of 40 backups told done\n", qint64(done.size()));
    // A backup that made the folder anew while the real one stood aside left two folders that
    // each were "Backup" in their turn: their archives are gathered into the one at the name.
    if (EntryAt(backup) != EntryKind::Folder) {
      ASSERT_TRUE(QDir().rename(real, backup));
    }
    if (EntryAt(real) == EntryKind::Folder) {
      // Each folder had its own lock file while it was "Backup"; the archives move over.
      for (const QString& name : QDir(real).entryList(QDir::Files | QDir::Hidden)) {
        if (name == u"Backup.lock" && QFileInfo::exists(backup + u'/' + name)) {
          ASSERT_TRUE(QFile::remove(real + u'/' + name));
          continue;
        }
        ASSERT_TRUE(QDir().rename(real + u'/' + name, backup + u'/' + name)) << name.toStdString();
      }
      ASSERT_TRUE(QDir().rmdir(real));
    }
    ASSERT_EQ(EntryAt(backup), EntryKind::Folder);
    EXPECT_EQ(Database::open(db).scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt(), 7);
    Database::closeAll();
    EXPECT_EQ(outsideEntries(), before) << "a file was written or removed outside the backup folder";
    for (const QString& archive : done)
      EXPECT_TRUE(QFileInfo::exists(backup + u'/' + archive)) << "told done, but not in the backup folder: "
                                                              << archive.toStdString();
  }
}

// The Main folder standing exchanged for a link through a station's start and a backup: the
// link leads to a folder whose "Backup" is the real Main folder. The start's clean-up and the
// backup find no database where the link leads, and the real folder keeps every database.
TEST_F(BackupTest, AMainFolderStandingExchangedForALinkKeepsItsDatabases) {
  const QString main = path(QStringLiteral("office/Main"));
  const QString db = main + QStringLiteral("/Main.db");
  ASSERT_TRUE(MakeFolderPath(main + QStringLiteral("/Backup")));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
  touch(main + QStringLiteral("/MADAD.db"));
  Database::closeAll();
  ASSERT_TRUE(MakeFolderPath(path(QStringLiteral("office/swap"))));
  const QString real = path(QStringLiteral("office/swap/Backup"));
  ASSERT_TRUE(QDir().rename(main, real));
  ASSERT_TRUE(QFile::link(path(QStringLiteral("office/swap")), main));
  RemoveBackupLeftovers(db);
  if (!FindProgram(QStringLiteral("arj")).isEmpty()) {
    EXPECT_EQ(MakeBackupArchive(db, QDateTime(QDate(2014, 5, 15), QTime(10, 0))).kind, BackupOutcome::NoDatabase);
  }
  EXPECT_EQ(QDir(real).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("MADAD.db"), QStringLiteral("Main.db")}));
  ASSERT_TRUE(RemoveOwnEntry(main));
  ASSERT_TRUE(QDir().rename(real, main));
  EXPECT_EQ(Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt(), 7);
}

// The Main folder, or the whole data folder, exchanged for a link over and over while backups
// and starts' clean-ups run, after the office opened (its databases' folders held). Main.db stays
// whole, nothing is written or removed where the links lead, and every archive told done is in
// the office's own Backup folder.
TEST_F(BackupTest, AMainFolderExchangedForALinkAgainAndAgainLosesNothing) {
  if (FindProgram(QStringLiteral("arj")).isEmpty()) GTEST_SKIP() << "arj is not installed";
  const struct {
    const char* name;
    const char* exchanged;  // under the test's folder
    const char* aside;      // where the real folder stands while the link is at its name
    const char* linkTo;
  } cases[]{
      {"the Main folder, for a link to a folder whose Backup is the real Main", "office1/Main", "office1/swap/Backup",
       "office1/swap"},
      {"the data folder, for a link to another office", "office2", "office2.real", "other"},
  };
  int minute = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString exchanged = path(QLatin1String(c.exchanged)), aside = path(QLatin1String(c.aside));
    const QString root = QLatin1String(c.exchanged).endsWith(QLatin1String("/Main"))
                             ? QFileInfo(exchanged).absolutePath()
                             : exchanged;
    const QString db = root + QStringLiteral("/Main/Main.db");
    ASSERT_TRUE(MakeFolderPath(root + QStringLiteral("/Main/Backup")));
    ASSERT_TRUE(MakeFolderPath(QFileInfo(aside).absolutePath()));
    test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (7)")});
    // The other office the data folder's link leads to has a database of its own.
    const QString other = path(QStringLiteral("other/Main/Main.db"));
    ASSERT_TRUE(MakeFolderPath(QFileInfo(other).absolutePath()));
    if (!QFileInfo::exists(other))
      test::makeDatabase(other, {QStringLiteral("CREATE TABLE T (N INTEGER)")});
    Database::closeAll();
    HoldDatabaseFolders({db});
    const auto elsewhere = [&] {
      QStringList names;
      QDirIterator it(path(QLatin1String(c.linkTo)), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) names << it.next();
      names.sort();
      return names;
    };
    const QStringList before = elsewhere();
    std::atomic<bool> stop{false};
    std::atomic<int> exchanges{0};
    const QByteArray from = QFile::encodeName(exchanged), to = QFile::encodeName(aside),
                     link = QFile::encodeName(path(QLatin1String(c.linkTo)));
    std::thread exchange([&] {
      while (!stop) {
        if (::rename(from.constData(), to.constData()) != 0) continue;
        ::symlink(link.constData(), from.constData());
        ++exchanges;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        ::unlink(from.constData());
        ::rename(to.constData(), from.constData());
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
    QStringList done;
    int tries = 0;
    for (int i = 0; i < 40; ++i) {
      ++tries;
      try {
        RemoveBackupLeftovers(db);
        const BackupOutcome outcome =
            MakeBackupArchive(db, QDateTime(QDate(2014, 5, 15), QTime(10, 0)).addSecs(60 * minute++));
        if (outcome.kind == BackupOutcome::Done) done << QFileInfo(outcome.archivePath).fileName();
      } catch (const GviaError&) {
      }
    }
    stop = true;
    exchange.join();
    ASSERT_EQ(EntryAt(exchanged), EntryKind::Folder);
    const bool whole = EntryAt(db) == EntryKind::PlainFile &&
                       Database::open(db).scalar(QStringLiteral("SELECT N FROM T")).toInt() == 7;
    int lost = 0;
    for (const QString& archive : done)
      if (!QFileInfo::exists(root + QStringLiteral("/Main/Backup/") + archive)) ++lost;
    std::printf("%s: %d tries, %d exchanges, %lld backups told done, Main.db %s, %d archives not in the office\n",
                c.name, tries, int(exchanges), qint64(done.size()), whole ? "whole" : "lost", lost);
    EXPECT_TRUE(whole);
    EXPECT_EQ(lost, 0);
    Database::closeAll();
    EXPECT_EQ(elsewhere(), before) << "a file was written or removed where a link led";
  }
}

// The primitives the two tests above rest on, on the cases a plain check gets wrong.
TEST_F(FilesTest, OwnEntriesAreMadeAndRemovedWithoutFollowingALink) {
  const QString outside = path(QStringLiteral("outside.txt"));
  touch(outside);
  ASSERT_TRUE(QFile::setPermissions(outside, QFileDevice::ReadOwner));
  const QString toFile = path(QStringLiteral("to-file"));
  const QString toNothing = path(QStringLiteral("to-nothing"));
  ASSERT_TRUE(QFile::link(outside, toFile));
  ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), toNothing));
  EXPECT_EQ(EntryAt(toNothing), EntryKind::Link);
  EXPECT_EQ(EntryAt(outside), EntryKind::PlainFile);
  EXPECT_EQ(EntryAt(dir().path()), EntryKind::Folder);
  EXPECT_EQ(EntryAt(path(QStringLiteral("none"))), EntryKind::None);

  for (const QString& link : {toFile, toNothing}) EXPECT_THROW(CreateScratchFile(link), GviaError);
  EXPECT_THROW(CreateScratchFile(outside), GviaError);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nowhere"))));
  const QString scratch = path(QStringLiteral("scratch"));
  const FileIdentity made = CreateScratchFile(scratch);
  EXPECT_TRUE(PlainFileUnchanged(scratch, made));
  EXPECT_FALSE(PlainFileUnchanged(outside, made));

  for (const QString& entry : {toFile, toNothing, scratch, path(QStringLiteral("none"))}) {
    EXPECT_TRUE(RemoveOwnEntry(entry)) << entry.toStdString();
    EXPECT_EQ(EntryAt(entry), EntryKind::None);
  }
  EXPECT_FALSE(QFile::permissions(outside) & QFileDevice::WriteOwner) << "made writable through the link";
  EXPECT_FALSE(RemoveOwnEntry(dir().path()));
  EXPECT_TRUE(RemoveOwnEntry(outside));  // a read-only file of the program's own goes
}

// The snapshot goes into the file made for it through a folder's handle and nowhere else: a
// link at the target's name is refused and what it leads to stays as it was (the engine's own
// file layer would resolve the link and write the snapshot there), and the file made gets the
// database's snapshot byte for byte, with nothing written beside it.
TEST_F(FilesTest, ASnapshotIsWrittenIntoTheFileMadeForItAndNeverThroughALink) {
  const QString source = path(QStringLiteral("source.db"));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(source).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE T (a TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                           " INSERT INTO T SELECT printf('%.*c', 200 + i % 7, 'x') FROM n;"
                           "DELETE FROM T WHERE rowid % 3 = 0;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("target"))));
  const HeldFolder into = HeldFolder::open(path(QStringLiteral("target")));

  const QString elsewhere = path(QStringLiteral("elsewhere.db"));
  ASSERT_TRUE(QFile(elsewhere).open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral("target/linked.part"))));
  EXPECT_THROW(SnapshotDatabaseInto(source, into.handlePath() + QStringLiteral("/linked.part")), GviaError);
  EXPECT_EQ(QFileInfo(elsewhere).size(), 0) << "the snapshot went through the link";

  ASSERT_TRUE(into.makeEmptyFile(QStringLiteral("copy.part")));
  SnapshotDatabaseInto(source, into.handlePath() + QStringLiteral("/copy.part"));
  EXPECT_TRUE(test::bytesOfFile(path(QStringLiteral("target/copy.part"))) == test::snapshotBytes(source));
  EXPECT_EQ(QDir(path(QStringLiteral("target"))).entryList(QDir::Files | QDir::System | QDir::Hidden),
            (QStringList{QStringLiteral("copy.part"), QStringLiteral("linked.part")}));
}

}  // namespace
}  // namespace gvia
