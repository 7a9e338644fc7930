#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <thread>

#include "../comm/mail/MailSamples.h"
#include "TestSupport.h"
#include "Workstations.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "core/data/Database.h"

// Two workstations of the office on the mail side at one moment, each a program of its own (the
// worker) over the same data folder: building the communication database from the same full
// dump, and taking in the same mail files.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::mailFile;
using test::mailLine;

class MailRaceTest : public test::OfficeTest {
 protected:
  QString root() { return context().paths.DataRootPath; }
  QString kontFigure(const QString& sql) {
    return Database::open(context().paths.KontMdbPath).scalar(sql).toString();
  }
  // Starts the worker as another workstation; it has started its work once it says "ready".
  void start(QProcess& worker, const QStringList& args) {
    worker.start(QStringLiteral(GVIA_CRASH_WORKER), QStringList{root()} + args);
    ASSERT_TRUE(worker.waitForStarted(30000));
  }
  static QString finish(QProcess& worker) {
    EXPECT_TRUE(worker.waitForFinished(120000));
    return QString::fromUtf8(worker.readAllStandardOutput() + worker.readAllStandardError());
  }
  // A full dump of notices of one file, each of its own number.
  QString noticeDump(int notices) {
    QByteArrayList lines;
    for (int i = 1; i <= notices; ++i)
      lines << mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, QByteArray::number(i)}, {u"TIK_NUM"_s, "0112345145"}});
    const QString dump = path(u"COM12345.H01"_s);
    test::writeFile(dump, mailFile(lines));
    return dump;
  }
};

// Two workstations start the build from one dump at the same moment: one builds it, the other
// is told in Hebrew that another builds it, and the notices are stored once. Both are let go
// together once both are set up, however long a busy machine takes to start them.
TEST_F(MailRaceTest, TwoWorkstationsBuildingOneDumpStoreItOnce) {
  const int notices = 2000;
  const QString dump = noticeDump(notices);
  Database::closeAll();
  test::Workstations stations;
  stations.start(root(), {{u"build-dumps"_s, dump, u"50"_s}, {u"build-dumps"_s, dump, u"50"_s}});
  const QString said = stations.finish().join(u"\n---\n"_s);
  EXPECT_EQ(stations.ended(0), 1) << said.toStdString();
  EXPECT_EQ(stations.ended(1), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(u"תחנה אחרת מקימה כעת"_s)) << said.toStdString();
  EXPECT_EQ(kontFigure(u"SELECT count(*) || '/' || count(DISTINCT HODA_NUM) FROM HODAOT"_s),
            u"%1/%1"_s.arg(notices));
  EXPECT_EQ(kontFigure(u"SELECT count(*) FROM MAIL_TAKEN WHERE KIND = 'D'"_s), u"1"_s);
}

// A build killed midway leaves no lock behind: the next workstation builds at once, going on
// where the killed one stopped.
TEST_F(MailRaceTest, ABuildKilledMidwayLeavesNoLockBehind) {
  const int notices = 2000;
  const QString dump = noticeDump(notices);
  Database::closeAll();
  QProcess worker;
  start(worker, {u"build-dumps"_s, dump, u"50"_s});
  // Killed once it has written a few steps.
  QElapsedTimer waited;
  waited.start();
  const auto written = [&] { return kontFigure(u"SELECT count(*) FROM HODAOT"_s).toInt() >= 200; };
  while (!written() && worker.state() == QProcess::Running && waited.elapsed() < 60000)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Database::closeAll();
  ASSERT_EQ(worker.state(), QProcess::Running) << "the build ended before it was killed";
  worker.kill();
  worker.waitForFinished(30000);

  const QList<DumpResult> r = BuildFromDumps({dump});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  EXPECT_EQ(kontFigure(u"SELECT count(*) || '/' || count(DISTINCT HODA_NUM) FROM HODAOT"_s),
            u"%1/%1"_s.arg(notices));
}

// Two workstations take in the same mail files at once: each file is taken in once, and the
// archive folder holds each under its own name, none renamed aside.
TEST_F(MailRaceTest, TwoWorkstationsTakingInTheSameMailLeaveEachFileInTheArchiveUnderItsName) {
  const MailFolders f = mailFolders();
  QDir().mkpath(f.rcv);
  QStringList names;
  for (int mis = 1; mis <= 40; ++mis) {
    names << mailFileNameOf(u"12345"_s, mis, 12);
    const QByteArray number = "01" + QByteArray::number(10000 + mis) + "24" + "5";
    test::writeFile(f.rcv + u'/' + names.last(), mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, number}})}));
  }
  Database::closeAll();
  QProcess first, second;
  start(first, {u"auto-mail"_s, u"12345"_s});
  start(second, {u"auto-mail"_s, u"12345"_s});
  const QString said = finish(first) + finish(second);
  EXPECT_EQ(first.exitCode() + second.exitCode(), 0) << said.toStdString();
  EXPECT_EQ(kontFigure(u"SELECT count(*) || '/' || count(DISTINCT MIS) FROM HAK_F"_s), u"40/40"_s);
  EXPECT_EQ(kontFigure(u"SELECT count(*) FROM TIK"_s), u"40"_s);
  EXPECT_EQ(QDir(f.rcv).entryList(QDir::Files), QStringList{});
  EXPECT_EQ(QDir(f.old).entryList(QDir::Files), names);
}

}  // namespace
}  // namespace gvia
