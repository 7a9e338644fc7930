#include <QDateTime>
#include <QProcess>
#include <memory>

#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "core/data/Database.h"
#include "schema/fixes/FixRunner.h"
#include "shell/Login.h"
#include "shell/OfficeDatabases.h"
#include "shell/OfficePresence.h"
#include "shell/Passwords.h"

// What one run of the program leaves for the next, and what another workstation's run leaves
// for this one: each of those runs is a worker process of its own.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class RestartTest : public test::OfficeTest {
 protected:
  // Runs the worker on the office and returns the last line it printed. The connections of this
  // process stay open when it plays a workstation that is running meanwhile.
  QString runWorker(const QStringList& args, bool keepConnections = false) {
    if (!keepConnections) Database::closeAll();
    QProcess worker;
    worker.start(QStringLiteral(GVIA_CRASH_WORKER), QStringList{context().paths.DataRootPath} + args);
    EXPECT_TRUE(worker.waitForFinished(60000));
    EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLocal8Bit(worker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.value(lines.size() - 1);
  }
};

TEST_F(RestartTest, WrongPasswordsKeepCountingInTheNextRun) {
  const QDateTime t0(QDate(2026, 1, 1), QTime(10, 0));
  const QString at = t0.toString(Qt::ISODate);
  // Three runs, one wrong password each: every run waits longer than the one before.
  QStringList waits;
  for (int run = 0; run < 3; ++run) waits << runWorker({u"wrong-try"_s, u"02"_s, at});
  EXPECT_EQ(waits, (QStringList{u"0"_s, u"1000"_s, u"2000"_s}));
  // This run too, at the same workstation and at any other.
  EXPECT_EQ(tryWaitMs(mainDb(), u"02"_s, t0.addMSecs(500)), 1500);
  EXPECT_EQ(tryWaitMs(mainDb(), u"07"_s, t0.addMSecs(500)), 1500);
}

// This workstation is at its login window, the office's databases open, while another one
// compacts Main.db (replacing the file by its compacted copy) and then counts a wrong password
// in the new file. Once logged in, with its presence taken, this one reads and writes the
// office's current file: it sees the other's write, and its own saves reach the file every
// workstation opens.
TEST_F(RestartTest, AWorkstationAtTheLoginDuringACompactionWorksOnTheCompactedFile) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, SIMON2) VALUES ('000007', 'לקוח', '0')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000001', '02', '000007')"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '013', 'מכתב'), ('01', '080', 'תשלום')"_s);
  const QDateTime t0(QDate(2026, 1, 1), QTime(10, 0));

  // The login window: the office's databases made complete, the office row and the wait read.
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  LoadOfficeLoginInfo(mainDb());
  EXPECT_EQ(tryWaitMs(mainDb(), u"01"_s, t0), 0);
  // A transaction begun before the compaction (it holds no lock until its first statement):
  // its connection stays with the file it began on.
  auto early = std::make_unique<Transaction>(Database::open(mainDb()));

  // The other workstation, the office to itself, compacts; then a wrong password there.
  runWorker({u"compact"_s}, true);
  runWorker({u"wrong-try"_s, u"05"_s, t0.toString(Qt::ISODate)}, true);

  // A write in that transaction cannot reach the replaced file: it is refused in Hebrew, not
  // in the engine's English.
  try {
    Database::open(mainDb()).exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM) VALUES ('000001', 1)"_s);
    ADD_FAILURE() << "a write reached the replaced file";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"הוחלף"_s)) << e.description().toStdString();
    EXPECT_FALSE(e.description().contains(u"readonly"_s)) << e.description().toStdString();
  }
  early.reset();

  // The login: the password checked and the try counted, then the presence taken.
  LoginCheck check;
  ASSERT_NO_THROW(check = CheckLoginPassword(mainDb(), false, {}, u"1357"_s, hashPassword(u"1357"_s)));
  EXPECT_TRUE(check.accepted);
  ASSERT_NO_THROW(recordGoodTry(mainDb(), check.aimdaCode));
  WorkstationPresence presence(presenceFilePath(context().paths.MainDirPath));
  ASSERT_TRUE(presence.take());

  // The other's count is read from the current file, and an action is saved into it.
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT FAILED FROM LOGIN_TRIES WHERE AIMDA = '05'"_s).toInt(),
            1);
  ActionEntry action;
  action.code = u"013"_s;
  action.date = QDate(2026, 1, 1);
  QString saved;
  try {
    saved = AddAction(mainDb(), u"000001"_s, action);
  } catch (const GviaError& e) {
    ADD_FAILURE() << e.number() << " " << e.description().toStdString();
  }
  EXPECT_EQ(saved, u"00001"_s);

  // What any workstation opening the office now finds.
  presence.release();
  Database::closeAll();
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM PEOLOT WHERE TikNum = '000001'"_s).toInt(),
            1);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM REMARKS"_s).toInt(), 0);
}

}  // namespace
}  // namespace gvia
