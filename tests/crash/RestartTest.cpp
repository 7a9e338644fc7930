#include <QProcess>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "shell/Login.h"

// What one run of the program leaves for the next: each run is a worker process of its own.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class RestartTest : public test::OfficeTest {
 protected:
  // Runs the worker on the office and returns the last line it printed.
  QString runWorker(const QStringList& args) {
    Database::closeAll();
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

}  // namespace
}  // namespace gvia
