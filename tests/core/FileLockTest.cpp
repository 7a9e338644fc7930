#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/errors/GviaError.h"

// The lock that keeps a run to one workstation at a time: of two workstations that take it at
// the same moment exactly one holds it, and what stands at the lock's name when it is not the
// lock's own file is never opened through nor taken for another workstation at work.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using Mode = FileLock::Mode;

class FileLockTest : public test::TempDirTest {};

// Two workstations (each a connection of its own, on a thread of its own) take the lock at one
// instant, over and over, on a lock file made new each time and on one that is there already.
// Each time exactly one holds it alone, or both share it; never neither.
TEST_F(FileLockTest, OfTwoTakersAtOnceExactlyOneHoldsIt) {
  struct Case {
    const char* name;
    bool newFile;
    Mode first, second;
  };
  const Case cases[] = {
      {"two alone, new file", true, Mode::Exclusive, Mode::Exclusive},
      {"two alone, file there", false, Mode::Exclusive, Mode::Exclusive},
      {"alone and shared, new file", true, Mode::Exclusive, Mode::Shared},
      {"alone and shared, file there", false, Mode::Exclusive, Mode::Shared},
  };
  constexpr int kTrials = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int neither = 0, both = 0, firstWon = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      const QString file = path(u"%1-%2.lock"_s.arg(c.newFile ? u"new"_s : u"there"_s).arg(c.newFile ? trial : 0));
      std::atomic<int> ready{2}, answered{2};
      bool heldA = false, heldB = false;
      // Each workstation's lock lives on its own thread; it lets go only once both have had
      // their answer.
      const auto taker = [&](Mode mode, bool& held) {
        FileLock lock(file);
        ready.fetch_sub(1);
        while (ready.load() > 0) {
        }
        held = lock.take(mode, 0);
        answered.fetch_sub(1);
        while (answered.load() > 0) {
        }
      };
      std::thread one(taker, c.first, std::ref(heldA));
      std::thread two(taker, c.second, std::ref(heldB));
      one.join();
      two.join();
      neither += !heldA && !heldB;
      both += heldA && heldB;
      firstWon += heldA;
    }
    EXPECT_EQ(neither, 0) << "trials in which neither workstation held the lock, of " << kTrials;
    EXPECT_EQ(both, 0) << "trials in which both held it, of " << kTrials;
    EXPECT_GT(firstWon, 0);
  }
}

// A holder keeps every other taker out only while it holds the lock; a shared holder lets other
// shared holders in and keeps one that wants the lock alone out.
TEST_F(FileLockTest, ATakerIsRefusedOnlyWhileAnotherHoldsIt) {
  const QString file = path(u"run.lock"_s);
  FileLock shared1(file), shared2(file), alone(file);
  ASSERT_TRUE(shared1.take(Mode::Shared, 0));
  EXPECT_TRUE(shared2.take(Mode::Shared, 0));
  EXPECT_FALSE(alone.take(Mode::Exclusive, 0));
  shared1.release();
  EXPECT_FALSE(alone.take(Mode::Exclusive, 0));
  shared2.release();
  EXPECT_TRUE(alone.take(Mode::Exclusive, 0));
  EXPECT_FALSE(shared1.take(Mode::Shared, 0));
  // One that waits takes it as soon as the holder lets go.
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    alone.release();
  });
  EXPECT_TRUE(shared1.take(Mode::Shared, 5000));
  letGo.join();
}

// Whatever stands at the lock's name that is not the lock's own file: the taker is told what
// stands there, in Hebrew, never that another workstation is at work; nothing is written
// through a link, and a database a link points at is not held.
TEST_F(FileLockTest, WhatStandsAtTheLockNameIsNamedAndNeverOpenedThrough) {
  QDir().mkpath(path(u"outside"_s));
  const QString missing = path(u"outside/made-there.db"_s);
  const QString empty = path(u"outside/empty.txt"_s);
  const QString database = path(u"outside/Main.db"_s);
  test::makeDatabase(database, {u"CREATE TABLE T (N INTEGER)"_s});
  struct Case {
    const char* name;
    std::function<void(const QString&)> put;
    QString said;
  };
  const auto link = [](const QString& target) {
    return [target](const QString& at) { ASSERT_TRUE(QFile::link(target, at)); };
  };
  const Case cases[] = {
      {"a folder", [](const QString& at) { ASSERT_TRUE(QDir().mkpath(at)); }, u"תיקייה"_s},
      {"a text file",
       [](const QString& at) {
         QFile f(at);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("not a lock, the office's notes\n");
       },
       u"אינו קובץ נעילה"_s},
      {"a link to a missing file outside", link(missing), u"קישור"_s},
      {"a link to an empty file", link(empty), u"קישור"_s},
      {"a link to a database", link(database), u"קישור"_s},
  };
  {
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString at = path(u"lock%1/.hakama.lock"_s.arg(++n));
    QDir().mkpath(QFileInfo(at).absolutePath());
    c.put(at);
    for (const Mode mode : {Mode::Exclusive, Mode::Shared}) {
      FileLock lock(at);
      try {
        lock.take(mode, 0);
        ADD_FAILURE() << "taken or refused as held, not named";
      } catch (const GviaError& e) {
        EXPECT_TRUE(e.description().contains(at)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(c.said)) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(u"תחנה אחרת מקימה"_s)) << e.description().toStdString();
      }
      EXPECT_FALSE(lock.held());
      // The database a link points at stays free: another workstation saves at once.
      EXPECT_EQ(test::otherStation(database, u"INSERT INTO T (N) VALUES (1)"_s), 1);
    }
  }
  EXPECT_FALSE(QFileInfo::exists(missing)) << "a file was made where a link pointed";
  EXPECT_EQ(QFileInfo(empty).size(), 0) << "the file a link pointed at was written";
}

// A lock file this workstation may read but not write (another account's file on a share, or
// one marked read-only) cannot keep anyone out: an exclusive hold on it would be a shared one,
// held by every workstation at once. It is refused in either mode, naming the file and why.
// Run under an account of its own that cannot write the file (a child process when the test
// runs as root, whom no mode keeps from writing).
TEST_F(FileLockTest, ALockFileThatCannotBeWrittenIsRefusedNotShared) {
  const QString at = path(u".hamara.lock"_s);
  {
    FileLock made(at);
    ASSERT_TRUE(made.take(Mode::Exclusive, 0));
  }
  ASSERT_TRUE(QFile::setPermissions(at, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_TRUE(QFile::setPermissions(dir().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
  // 0: both takers refused with the reason; 1: held (by both, or one); 2: another refusal.
  const auto takeBoth = [&at]() -> int {
    int held = 0;
    for (const Mode mode : {Mode::Exclusive, Mode::Exclusive, Mode::Shared}) {
      try {
        static std::list<FileLock> kept;
        if (kept.emplace_back(at).take(mode, 0)) ++held;
      } catch (const GviaError& e) {
        if (!e.description().contains(at) || !e.description().contains(u"אין הרשאה לכתוב בו"_s)) return 2;
      }
    }
    return held > 0 ? 1 : 0;
  };
  int outcome = 0;
  if (::geteuid() != 0) {
    outcome = takeBoth();
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      ::_exit(takeBoth());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    outcome = WEXITSTATUS(status);
  }
  EXPECT_EQ(outcome, 0) << "1: the read-only lock was held; 2: refused for another reason; 3: no account";
}

// A lock file made new is writable by whoever may write in its folder, as the other accounts
// of the office must write it to hold it.
TEST_F(FileLockTest, ANewLockFileIsWritableByThoseWhoMayWriteInItsFolder) {
  using P = QFileDevice::Permission;
  const QFileDevice::Permissions owner = P::ReadOwner | P::WriteOwner | P::ExeOwner;
  const struct {
    const char* name;
    QFileDevice::Permissions folder;
    QFileDevice::Permissions wanted;
  } cases[]{
      {"the office's group", owner | P::ReadGroup | P::WriteGroup | P::ExeGroup, P::WriteGroup},
      {"everyone", owner | P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther,
       P::WriteGroup | P::WriteOther},
      {"the owner alone", owner | P::ReadGroup | P::ExeGroup, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = path(u"f%1"_s.arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
    FileLock lock(folder + u"/.hamara.lock"_s);
    ASSERT_TRUE(lock.take(Mode::Exclusive, 0));
    EXPECT_EQ(QFile::permissions(lock.path()) & (P::WriteGroup | P::WriteOther), c.wanted);
  }
}

// Two accounts of the office take a lock made new at the same moment, in a folder both may write:
// the file the first one makes is another station at work for the second, never a file it may
// not write. Each round a fresh lock file; the second account (a child process under an account
// of its own) waits for the first, and holds the lock once the first lets it go.
TEST_F(FileLockTest, TwoAccountsTakingANewLockAtOnceBothGetIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second account";
  ASSERT_TRUE(QFile::setPermissions(dir().path(), QFileDevice::Permissions(0x7777)));
  int refused = 0, neverHeld = 0;
  for (int round = 0; round < 40; ++round) {
    const QString folder = path(u"r%1"_s.arg(round));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const QString at = folder + u"/Backup.lock"_s;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(4);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      try {
        FileLock lock(at);
        ::_exit(lock.take(Mode::Exclusive, 3000) ? 0 : 1);
      } catch (const GviaError&) {
        ::_exit(2);
      }
    }
    ::close(go[0]);
    FileLock first(at);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    const bool held = first.take(Mode::Exclusive, 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first.release();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "no second account";
    if (WEXITSTATUS(status) == 2) ++refused;
    if (WEXITSTATUS(status) == 1 || !held) ++neverHeld;
  }
  EXPECT_EQ(refused, 0) << "the second account was refused the lock file the first was making";
  EXPECT_EQ(neverHeld, 0);
}

// An office folder reached through a link (a shared folder mounted elsewhere) keeps its locks:
// only a link at the lock's own name is refused.
TEST_F(FileLockTest, ALockInAFolderReachedThroughALinkIsTaken) {
  QDir().mkpath(path(u"real"_s));
  ASSERT_TRUE(QFile::link(path(u"real"_s), path(u"linked"_s)));
  FileLock one(path(u"linked/.hakama.lock"_s)), two(path(u"real/.hakama.lock"_s));
  EXPECT_TRUE(one.take(Mode::Exclusive, 0));
  EXPECT_FALSE(two.take(Mode::Exclusive, 0)) << "the two names are one lock";
}

}  // namespace
}  // namespace gvia
