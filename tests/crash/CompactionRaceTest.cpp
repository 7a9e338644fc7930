#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"

// Another workstation compacts the office's main database (the worker, a program of its own)
// while this one saves into it. A save that has to wait for the compaction's copy and commits
// the moment the copy ends is written to the file after the copy was taken: the compaction must
// notice it and give up, and the save stays.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The byte range whose read locks are SQLite's shared locks on a database file: a process
// holding one has a statement reading the file at this moment.
constexpr off_t kSharedFirst = 0x40000000 + 2;
constexpr off_t kSharedSize = 510;

// Whether another process holds a shared lock on the file open at `fd`. The descriptor stays
// open until no connection of this process holds a lock on the file: closing any descriptor of
// a file lets go of every lock the process holds on it.
bool readByAnotherProcess(int fd) {
  struct flock probe{};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kSharedFirst;
  probe.l_len = kSharedSize;
  return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_RDLCK;
}

class CompactionRaceTest : public test::OfficeTest {};

TEST_F(CompactionRaceTest, ASaveThatWaitedForTheCopyIsKeptAndTheCompactionGivesUp) {
  const QString main = mainDb();
  const QString temp = compactionTempPath(main);
  {
    // Enough data that the copy takes a while.
    const Database db = Database::open(main);
    db.execDirect(u"CREATE TABLE BULK (B BLOB)"_s);
    db.execDirect(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 6000)"
                  " INSERT INTO BULK SELECT randomblob(8000) FROM N"_s);
  }
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  Database::closeAll();
  const int fd = ::open(QFile::encodeName(main).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct Closed {
    int fd;
    ~Closed() {
      Database::closeAll();
      ::close(fd);
    }
  } const closed{fd};

  QProcess worker;
  worker.start(QStringLiteral(GVIA_CRASH_WORKER), {context().paths.DataRootPath, u"compact"_s});
  ASSERT_TRUE(worker.waitForStarted(30000));
  // The copy is being made: its file grows while the worker reads the database (the worker reads
  // it briefly before, too, to open it and to make the copy's file).
  const auto copying = [&] { return QFileInfo(temp).size() > 0 && readByAnotherProcess(fd); };
  QElapsedTimer waited;
  waited.start();
  while (!copying() && worker.state() == QProcess::Running && waited.elapsed() < 60000)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(worker.state(), QProcess::Running) << "the compaction ended before its copy was seen";

  // The save: its row is written while the copy runs; its commit waits for the copy to let go
  // of the file.
  bool copyRunning = false;
  qint64 commitMs = 0;
  {
    const Database db = Database::open(main);
    Transaction tx(db, Transaction::Mode::Immediate);
    db.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM) VALUES ('000001', 1, 'נשמר בזמן הדחיסה')"_s);
    copyRunning = copying();
    QElapsedTimer commit;
    commit.start();
    tx.commit();
    commitMs = commit.elapsed();
  }
  ASSERT_TRUE(copyRunning) << "the copy ended before the save came to commit; make the database larger";
  std::printf("the save waited %lld ms for the copy\n", commitMs);

  ASSERT_TRUE(worker.waitForFinished(120000));
  const QString said = QString::fromUtf8(worker.readAllStandardError());
  EXPECT_EQ(worker.exitCode(), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(u"לא נדחס"_s)) << said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(temp));
  Database::closeAll();
  const Database db = Database::open(main);
  EXPECT_EQ(db.scalar(u"SELECT REM FROM REMARKS WHERE TIKNUM = '000001'"_s).toString(), u"נשמר בזמן הדחיסה"_s);
  EXPECT_EQ(db.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

}  // namespace
}  // namespace gvia
