#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "../conversion/ConversionFixtures.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "comm/transmit/Attachments.h"
#include "comm/transmit/FileOpening.h"
#include "comm/transmit/RequestFiles.h"
#include "conversion/DosConversion.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/files/Backup.h"
#include "core/files/Processes.h"
#include "files/FileNumbers.h"
#include "reference/TabDat.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/NewOffice.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"

// Each write that must survive a crash is run in a worker process that is killed in the middle
// of it: at its named crash points and at random moments over the time a whole run takes. After
// every kill the databases must pass their integrity check and hold either the state before the
// write or the state after it, once start-up's recovery has run.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Random kills per write. The seed is printed, so a failing run can be repeated.
constexpr int kRandomKills = 8;

void copyTree(const QString& from, const QString& to) {
  QDir(to).removeRecursively();
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
    if (QFileInfo(source).isDir())
      QDir().mkpath(target);
    else
      QFile::copy(source, target);
  }
}

class CrashSafetyTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    const unsigned seed = std::random_device{}();
    std::printf("random kills seeded with %u\n", seed);
    rng_.seed(seed);
  }

  QString root() { return context().paths.DataRootPath; }
  // The data folder as it stands becomes the state every run starts from.
  void keepAsStart() {
    Database::closeAll();
    copyTree(root(), path(u"start"_s));
  }
  void restoreStart() {
    Database::closeAll();
    copyTree(path(u"start"_s), root());
  }

  // Runs the worker on the office; a delay of zero or more kills it that many microseconds
  // after it starts its write. True when it ran its write to the end.
  bool runWorker(const QStringList& args, qint64 killAfterUs = -1, const QByteArray& crashAt = {},
                 qint64* elapsedUs = nullptr) {
    Database::closeAll();
    QProcess worker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!crashAt.isEmpty()) env.insert(u"GVIA_CRASH_AT"_s, QString::fromLatin1(crashAt));
    worker.setProcessEnvironment(env);
    worker.start(QStringLiteral(GVIA_CRASH_WORKER), QStringList{root()} + args);
    EXPECT_TRUE(worker.waitForStarted(30000));
    while (!worker.canReadLine() && worker.state() == QProcess::Running) worker.waitForReadyRead(100);
    QElapsedTimer timer;
    timer.start();
    if (killAfterUs >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
      worker.kill();
    }
    worker.waitForFinished(60000);
    if (elapsedUs) *elapsedUs = timer.nsecsElapsed() / 1000;
    return worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0;
  }

  // Runs the worker on the office in a process group of its own and kills the group (the worker
  // and any program it started) once the condition holds, which must come before its end.
  void killWorkerWhen(const QStringList& args, const std::function<bool()>& condition) {
    Database::closeAll();
    QProcess worker;
    worker.setChildProcessModifier([] { ::setpgid(0, 0); });
    worker.start(QStringLiteral(GVIA_CRASH_WORKER), QStringList{root()} + args);
    ASSERT_TRUE(worker.waitForStarted(30000));
    while (!condition() && worker.state() == QProcess::Running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(worker.state(), QProcess::Running) << "the worker ended before the moment to kill it";
    // A group of number 0 or 1 would be this test's own group or every process there is.
    const pid_t group = pid_t(worker.processId());
    ASSERT_GT(group, 1);
    ::kill(-group, SIGKILL);
    worker.waitForFinished(60000);
  }

  // Kills the worker at each crash point and at random moments, restoring the start before
  // each run; `check` judges what every kill left. The uninterrupted run comes first, to time
  // the write and to let `check` learn the state after it.
  void killEverywhere(const QStringList& args, const QList<QByteArray>& points,
                      const std::function<void(const char* when)>& check) {
    QElapsedTimer total;
    total.start();
    restoreStart();
    std::printf("restoring the start takes %lld ms\n", qint64(total.elapsed()));
    qint64 whole = 0;
    ASSERT_TRUE(runWorker(args, -1, {}, &whole));
    std::printf("%s: the whole write takes %lld us\n", qPrintable(args.first()), qint64(whole));
    check("uninterrupted");
    for (const QByteArray& point : points) {
      restoreStart();
      EXPECT_FALSE(runWorker(args, -1, point)) << point.constData();
      check(point.constData());
    }
    std::uniform_int_distribution<qint64> moment(0, std::max<qint64>(whole, 1));
    for (int i = 0; i < kRandomKills; ++i) {
      restoreStart();
      const qint64 at = moment(rng_);
      runWorker(args, at);
      check(qPrintable(u"killed after %1 us of %2"_s.arg(at).arg(whole)));
    }
  }

  static void expectWhole(const QString& db) {
    EXPECT_EQ(Database::open(db).scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s) << db.toStdString();
  }

  // Every row of the named tables (all tables when none are named), in a stable order.
  static QStringList dump(const QString& db, QStringList tables = {}) {
    if (tables.isEmpty()) {
      const Recordset all = OpenQuery(db, u"SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"_s);
      for (const QVariantList& row : all.rows()) tables << row.first().toString();
    }
    QStringList out;
    for (const QString& table : tables) {
      if (!TableExists(db, table)) {
        out << table + u" missing"_s;
        continue;
      }
      const Recordset rows = OpenQuery(db, u"SELECT * FROM %1 ORDER BY rowid"_s.arg(quoteName(table)));
      out << table + u" "_s + QString::number(rows.recordCount());
      for (const QVariantList& row : rows.rows()) {
        QStringList values;
        for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
        out << values.join(u"|"_s);
      }
    }
    return out;
  }

  // An empty data folder with a workstation of its own, the paths pointing at it.
  QString emptyDataFolder() {
    Database::closeAll();
    Paths& paths = context().paths;
    const QString fresh = path(u"fresh/"_s);
    paths.SetDataPaths(fresh);
    paths.WorkstationFolder = fresh + u"ws"_s;
    paths.LocalMdbPath = paths.WorkstationFolder + u"/LOCAL.db"_s;
    QDir().mkpath(paths.WorkstationFolder);
    BuildLocalTables();
    keepAsStart();
    return fresh;
  }

  // Two dumps of dumpAll the same, or the first lines where they part.
  static void expectSameDump(const QStringList& now, const QStringList& whole) {
    qsizetype at = 0;
    while (at < now.size() && at < whole.size() && now[at] == whole[at]) ++at;
    EXPECT_EQ(now.size(), whole.size());
    EXPECT_EQ(now.mid(at, 3), whole.mid(at, 3)) << "the first difference, at line " << at;
  }

  // Every database file under the folder, by its path relative to it: its schema and its rows.
  static QStringList dumpAll(const QString& folder) {
    QStringList out;
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      QFile f(file);
      if (f.open(QIODevice::ReadOnly) && f.read(16).startsWith("SQLite format 3")) files << file;
    }
    files.sort();
    for (const QString& db : files) {
      out << QDir(folder).relativeFilePath(db);
      expectWhole(db);
      const Recordset schema =
          OpenQuery(db, u"SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"_s);
      for (const QVariantList& row : schema.rows()) out << row.at(0).toString() + u' ' + row.at(1).toString() + u' ' + row.at(3).toString();
      out << dump(db);
    }
    return out;
  }

  std::mt19937 rng_;
};

TEST_F(CrashSafetyTest, CompactionKeepsTheDatabaseWhole) {
  const QString main = mainDb();
  FillStarterCodes(main);
  {
    // Letters (013) in 300 files of the register.
    const Database db = Database::open(main);
    Transaction tx(db);
    for (int f = 1; f <= 300; ++f)
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '02')"_s, {u"%1"_s.arg(f, 6, 10, QLatin1Char('0'))});
    for (int i = 0; i < 6000; ++i)
      db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, SIPOR) VALUES (?, ?, '013', ?)"_s,
              {u"%1"_s.arg(i % 300 + 1, 6, 10, QLatin1Char('0')), u"%1"_s.arg(i, 5, 10, QLatin1Char('0')),
               QString(120, QChar(0x05D0 + i % 27))});
    db.exec(u"DELETE FROM PEOLOT WHERE NUMINTIK LIKE '%3'"_s);
    tx.commit();
  }
  const QStringList before = dump(main);
  const QString temp = compactionTempPath(main);
  keepAsStart();
  int kills = 0;
  killEverywhere({u"compact"_s}, {"compact:copy-checked", "compact:file-locked"}, [&](const char* when) {
    SCOPED_TRACE(when);
    expectWhole(main);
    EXPECT_EQ(dump(main), before);
    if (QByteArray(when).startsWith("compact:")) {
      EXPECT_TRUE(QFileInfo::exists(temp)) << "the kill left no copy";
    }
    // What the killed run left goes at the office's start (every other kill), or else at the
    // next compaction's start; it never stops that compaction.
    if (++kills % 2 == 0) {
      EXPECT_TRUE(RemoveOfficeLeftovers().isEmpty());
      EXPECT_FALSE(QFileInfo::exists(temp));
    }
    Database::closeAll();
    EXPECT_NO_THROW(CompactMdb(main));
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(dump(main), before);
  });
}

// A backup killed at each of its steps, and while ARJ packs, leaves its files in the backup
// folder: the snapshot being taken, the plain copy of the database, ARJ's temporary archive.
// They go at the office's next start, or else at the next backup's start, which then makes
// its archive as usual.
TEST_F(CrashSafetyTest, WhatAKilledBackupLeftGoesAtTheNextStart) {
  const QString main = mainDb();
  {
    // Enough data that ARJ packs for a while: letters (013) of one file.
    FillStarterCodes(main);
    const Database db = Database::open(main);
    Transaction tx(db);
    db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
    std::mt19937 words(7);
    for (int i = 0; i < 12000; ++i) {
      QString text;
      for (int w = 0; w < 30; ++w) text += QChar(0x05D0 + int(words() % 27)) + QString::number(words() % 1000) + u' ';
      db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, SIPOR) VALUES ('000001', ?, '013', ?)"_s,
              {u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), text});
    }
    tx.commit();
  }
  keepAsStart();
  const QString folder = BackupFolderOf(main);
  // The files of the backup folder other than its archives and its lock.
  const auto leftovers = [&] {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return name.endsWith(u".arj"_s) || name == u"Backup.lock"_s; });
    return names;
  };
  struct Kill {
    const char* at;  // a crash point, or "packing": the worker and ARJ are killed while ARJ writes
    QStringList left;
  };
  const Kill kills[] = {
      {"backup:snapshot-written", {u"Main.db.snapshot"_s}},
      {"backup:copy-taken", {u"Main.db"_s}},
      {"packing", {u"ARJTEMP.$00"_s, u"Main.db"_s}},
      {"backup:archived", {u"Main.db"_s}},
  };
  QDateTime next(QDate(2030, 1, 1), QTime(12, 0));
  for (const Kill& kill : kills) {
    for (const bool officeStarts : {true, false}) {
      SCOPED_TRACE(std::string(kill.at) + (officeStarts ? ", then the office starts" : ", then a backup"));
      restoreStart();
      if (kill.at == std::string("packing"))
        killWorkerWhen({u"backup"_s}, [&] { return QFileInfo::exists(folder + u"/ARJTEMP.$00"_s); });
      else
        EXPECT_FALSE(runWorker({u"backup"_s}, -1, kill.at));
      EXPECT_EQ(leftovers(), kill.left);
      if (officeStarts) {
        EXPECT_TRUE(RemoveOfficeLeftovers().isEmpty());
      } else {
        next = next.addSecs(60);
        const BackupOutcome outcome = MakeBackupArchive(main, next);
        EXPECT_EQ(outcome.kind, BackupOutcome::Done);
      }
      EXPECT_EQ(leftovers(), QStringList{});
      expectWhole(main);
    }
  }
}

// The same for every database the backup takes, not the main one alone: the copy of the price
// indices or of a bank's database left in its backup folder goes at the office's next start.
TEST_F(CrashSafetyTest, TheStartRemovesWhatAKilledBackupLeftOfEveryDatabase) {
  const Paths& paths = context().paths;
  keepAsStart();
  for (const QString& db : {paths.MadadMdbPath, paths.AdvBankMdbPath, paths.ArbBnkMdbPath, paths.KontMdbPath}) {
    const QString name = QFileInfo(db).fileName();
    ASSERT_TRUE(QFileInfo::exists(db)) << name.toStdString();
    const QString folder = BackupFolderOf(db);
    const struct {
      const char* at;
      QString left;
    } kills[] = {{"backup:snapshot-written", name + u".snapshot"_s}, {"backup:copy-taken", name}};
    for (const auto& kill : kills) {
      SCOPED_TRACE(name.toStdString() + " killed at " + kill.at);
      restoreStart();
      EXPECT_FALSE(runWorker({u"backup"_s, db}, -1, kill.at));
      ASSERT_TRUE(QFileInfo::exists(folder + u'/' + kill.left)) << "the kill left no copy";
      EXPECT_EQ(RemoveOfficeLeftovers(), QStringList{});
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                QStringList{u"Backup.lock"_s});
    }
  }
}

TEST_F(CrashSafetyTest, DeletingAFileTakesItsRowsAndFolderTogether) {
  const QString main = mainDb();
  FillStarterCodes(main);
  {
    const Database db = Database::open(main);
    Transaction tx(db);
    for (const QString& tik : {u"000007"_s, u"000008"_s}) {
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '02')"_s, {tik});
      for (int i = 1; i <= 1500; ++i)
        db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES (?, ?, '013')"_s,
                {tik, u"%1"_s.arg(i, 5, 10, QLatin1Char('0'))});
      db.exec(u"INSERT INTO HIAVIM (TikNum, NUMINTIK) VALUES (?, '01')"_s, {tik});
    }
    tx.commit();
  }
  const QString documents = context().paths.DocumentsPath;
  for (const QString& tik : {u"000007"_s, u"000008"_s}) {
    QDir().mkpath(QDir(documents).filePath(tik));
    for (int i = 0; i < 40; ++i) {
      QFile doc(QDir(documents).filePath(tik + u"/%1.pdf"_s.arg(i)));
      ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
      doc.write("%PDF");
    }
  }
  const auto rowsOf = [&](const QString& tik) {
    int n = 0;
    for (const char* table : {"TIKIM", "PEOLOT", "HIAVIM"})
      n += OpenQuery(main, u"SELECT count(*) AS N FROM %1 WHERE TikNum = ?"_s.arg(QLatin1String(table)), {tik})
               .toInt(u"N"_s);
    return n;
  };
  const auto documentsOf = [&](const QString& tik) {
    return int(QDir(QDir(documents).filePath(tik)).entryList(QDir::Files).size());
  };
  keepAsStart();
  killEverywhere({u"delete-file"_s, u"000007"_s},
                 {"delete-file:folder-aside", "delete-file:rows", "delete-file:committed"}, [&](const char* when) {
                   SCOPED_TRACE(when);
                   FinishTikDeletions();  // what start-up does
                   expectWhole(main);
                   const bool before = rowsOf(u"000007"_s) == 1502 && documentsOf(u"000007"_s) == 40;
                   const bool after = rowsOf(u"000007"_s) == 0 && !QDir(QDir(documents).filePath(u"000007"_s)).exists();
                   EXPECT_TRUE(before || after) << rowsOf(u"000007"_s) << " rows, " << documentsOf(u"000007"_s)
                                                << " documents";
                   EXPECT_FALSE(QDir(QDir(documents).filePath(u".000007.deleted"_s)).exists());
                   EXPECT_EQ(rowsOf(u"000008"_s), 1502);
                   EXPECT_EQ(documentsOf(u"000008"_s), 40);
                 });
}

// A deletion killed after its commit leaves the deleted file's documents folder aside. Another
// station opens the next file before any start finishes the deletion: the number stays taken
// while the folder stands aside, and the start then removes the deleted file's documents,
// never handing them to the new file.
TEST_F(CrashSafetyTest, ADeletionKilledAfterItsCommitKeepsItsNumberFromTheNextFile) {
  const QString main = mainDb();
  FillStarterCodes(main);
  // The deleted file is the office's last: the next file's number would be its own.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000122', '02'), ('000123', '02')"_s, {});
  const QString documents = context().paths.DocumentsPath;
  QDir().mkpath(QDir(documents).filePath(u"000123"_s));
  {
    QFile doc(QDir(documents).filePath(u"000123/0001.pdf"_s));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("%PDF");
  }
  EXPECT_FALSE(runWorker({u"delete-file"_s, u"000123"_s}, -1, "delete-file:committed"));
  ASSERT_TRUE(QDir(QDir(documents).filePath(u".000123.deleted"_s)).exists());
  Database::closeAll();
  // Another station's next file, then the next start.
  const QString next = NextTikNum(main);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '02')"_s, {next});
  FinishTikDeletions();
  EXPECT_EQ(next, u"000124"_s);
  EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(next + u"/0001.pdf"_s)))
      << "the new file " << next.toStdString() << " holds the deleted file's letter";
  EXPECT_FALSE(QDir(QDir(documents).filePath(u".000123.deleted"_s)).exists());
  expectWhole(main);
}

// The file-opening lock writes each office's request file as a pending file, commits its
// number in the communication database, gives the file its name, then empties the staging in
// the main database. Killed at any of these steps, the next lock sends every staged file
// exactly once: a pending file whose number was not committed is dropped and written again
// under the same number; one whose number was committed takes its name; and a prepare between
// the two never packs a file whose number is not recorded.
TEST_F(CrashSafetyTest, AFileOpeningLockKilledMidwaySendsEachFileOnce) {
  const QStringList tiks{u"000001"_s, u"000002"_s, u"000003"_s};
  for (int i = 0; i < tiks.size(); ++i) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, '03', ?, 'X')"_s,
            {tiks[i], i == 1 ? u"0500000000"_s : u"0300000000"_s});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', ?)"_s, {tiks[i], u"לוי"_s});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', ?)"_s, {tiks[i], u"כהן"_s});
  }
  ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 3);
  keepAsStart();
  const QString snd = context().paths.KontDirPath + u"/Snd"_s;
  const auto requestFiles = [&] { return QDir(snd).entryList(QDir::Files, QDir::Name); };
  const auto bytesOf = [&](const QString& name) {
    QFile file(snd + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
  };
  // How many times each internal file went out, over every request file waiting.
  const auto timesSent = [&] {
    QMap<QString, int> times;
    for (const QString& name : requestFiles())
      for (const QByteArray& line : bytesOf(name).split('\n'))
        if (line.mid(5, 4) == "1001") ++times[QString::fromLatin1(line.mid(14, 6))];
    return times;
  };
  const QMap<QString, int> once{{tiks[0], 1}, {tiks[1], 1}, {tiks[2], 1}};
  const auto staged = [&] {
    return Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM PTIHA_TIK"_s).toInt();
  };
  const auto numbers = [&] {
    return Database::open(context().paths.KontMdbPath)
        .scalar(u"SELECT group_concat(LISHKA || '/' || MIS) FROM (SELECT * FROM YIZ_F ORDER BY LISHKA)"_s)
        .toString();
  };

  restoreStart();
  ASSERT_TRUE(runWorker({u"lock-openings"_s, u"40517"_s}));
  EXPECT_EQ(requestFiles(), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
  EXPECT_EQ(timesSent(), once);
  EXPECT_EQ(staged(), 0);
  const QByteArray office03 = bytesOf(u"40517001.O03"_s);
  const QByteArray office05 = bytesOf(u"40517001.O05"_s);

  struct Case {
    const char* point;
    QString leftInSnd;   // after the kill, in the first office
    QString numbered;    // the numbers recorded after the kill
    bool sentBefore;     // whether the next lock finds the first office's files sent
  };
  const Case cases[] = {
      {"request-file:written", u"40517001.O03.new"_s, u""_s, false},
      {"request-file:committed", u"40517001.O03.new"_s, u"03/001"_s, true},
      {"file-opening:office-written", u"40517001.O03"_s, u"03/001"_s, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    restoreStart();
    EXPECT_FALSE(runWorker({u"lock-openings"_s, u"40517"_s}, -1, c.point));
    expectWhole(mainDb());
    expectWhole(context().paths.KontMdbPath);
    EXPECT_EQ(requestFiles(), QStringList{c.leftInSnd});
    EXPECT_EQ(numbers(), c.numbered);
    EXPECT_EQ(staged(), 3) << "the main database rolled back";
    if (!c.sentBefore) {
      // Nothing numbered waits: a prepare packs nothing and drops the pending file.
      context().paths.MailOutPath = path(u"mailout"_s);
      EXPECT_TRUE(PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies).noFiles);
      EXPECT_TRUE(requestFiles().isEmpty());
    }

    const FileOpeningLock next = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
    QStringList sentBefore;
    for (const FileOpeningLock::SentBefore& s : next.sentBefore) sentBefore << s.tikNum + u' ' + s.requestFile;
    EXPECT_EQ(sentBefore, c.sentBefore ? (QStringList{u"000001 40517001.O03"_s, u"000003 40517001.O03"_s}) : QStringList{});
    EXPECT_EQ(requestFiles(), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
    EXPECT_EQ(bytesOf(u"40517001.O03"_s), office03);
    EXPECT_EQ(bytesOf(u"40517001.O05"_s), office05);
    EXPECT_EQ(timesSent(), once);
    EXPECT_EQ(numbers(), u"03/001,05/001"_s);
    EXPECT_EQ(staged(), 0);
    EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s).toInt(), 0);
  }
}

// The attachment lock marks its rows and numbers its files in one transaction and names the
// files after its commit. Killed before the commit, its pending file is dropped and the rows go
// out with the next lock under the same number; killed after it, the next lock names the files
// and sends nothing again.
TEST_F(CrashSafetyTest, AnAttachmentLockKilledMidwaySendsEachRowOnce) {
  const QString kont = context().paths.KontMdbPath;
  int siduri = 0;
  for (const QString& tik : {u"0312345671"_s, u"0500000011"_s, u"0300000021"_s}) {
    Database::open(kont).exec(
        u"INSERT INTO AICOL (SIDURI_NUM, SUG_PEULA, YESHUT_NUM, TIK_NUM, LISHKA, H_NUM, SCHUM, DO_PRINT, KOD_TO_DO,"
        " KOD_IKUL, SUG_IKUL, MEZ_TKUF, SCHOM_GORIM) VALUES (?, '56', '01', ?, ?, '01', 0, 2, '0123', 2, 0, 0, 8)"_s,
        {++siduri, tik, tik.left(2)});
    Database::open(kont).exec(u"INSERT INTO ZOCI (NUM_TIK, NUM) VALUES (?, '01')"_s, {tik});
    Database::open(kont).exec(u"INSERT INTO HAIAV (NUM_TIK, NUM) VALUES (?, '01')"_s, {tik});
  }
  keepAsStart();
  const QString snd = context().paths.KontDirPath + u"/Snd"_s;
  const auto requestFiles = [&] { return QDir(snd).entryList(QDir::Files, QDir::Name); };
  const auto marked = [&] {
    return Database::open(kont).scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON = '*' AND MIS = '001'"_s).toInt();
  };
  const auto numbers = [&] { return Database::open(kont).scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(); };

  struct Case {
    const char* point;
    QStringList leftInSnd;
    int marked;
  };
  const Case cases[] = {
      {"request-file:written", {u"40517001.O03.new"_s}, 0},
      {"request-file:committed", {u"40517001.O03.new"_s, u"40517001.O05.new"_s}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    restoreStart();
    EXPECT_FALSE(runWorker({u"lock-attachments"_s, u"40517"_s}, -1, c.point));
    expectWhole(kont);
    EXPECT_EQ(requestFiles(), c.leftInSnd);
    EXPECT_EQ(marked(), c.marked);
    EXPECT_EQ(numbers(), c.marked ? 2 : 0);
    const AttachmentLock next = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
    EXPECT_EQ(next.files.files.size(), c.marked ? 0 : 2);
    EXPECT_EQ(requestFiles(), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
    EXPECT_EQ(marked(), 3);
    EXPECT_EQ(numbers(), 2);
    EXPECT_EQ(Database::open(kont).scalar(u"SELECT COUNT(*) FROM AICOL"_s).toInt(), 3);
  }
}

// Creating an office writes each of its databases in one transaction, the main database last.
// Killed at any moment, every database is whole, and creating the office again (it only adds
// what is missing) makes it the same as an office created at one go.
TEST_F(CrashSafetyTest, ANewOfficeKilledMidwayIsCompletedByCreatingItAgain) {
  const QString fresh = emptyDataFolder();
  QStringList whole;
  killEverywhere({u"new-office"_s, context().paths.LocalMdbPath}, {"new-office:last-commit"}, [&](const char* when) {
    SCOPED_TRACE(when);
    if (whole.isEmpty()) {  // the uninterrupted run
      whole = dumpAll(fresh);
      ASSERT_TRUE(whole.contains(u"Main/Main.db"_s));
      ASSERT_TRUE(whole.contains(u"Kont/Kont.db"_s));
      return;
    }
    dumpAll(fresh);  // each database whole as the kill left it
    CreateNewOffice();
    Database::closeAll();
    expectSameDump(dumpAll(fresh), whole);
  });
}

// The folder settings' OK on an empty data folder, killed at any moment: the folder is left
// empty, or a whole office, or one whose creation is marked cut short, which both the next
// start and the next OK finish, the same as an office made at one go, with nothing left of the
// creation. Never an office that neither starts nor can be created.
TEST_F(CrashSafetyTest, ANewOfficeCutShortIsFinishedByTheNextStartOrOk) {
  const QString fresh = emptyDataFolder();
  const QString killed = path(u"killed/"_s);
  QStringList whole;
  killEverywhere({u"empty-office"_s, context().paths.LocalMdbPath},
                 {"new-office:marked", "new-office:last-commit", "new-office:built", "new-office:filled"},
                 [&](const char* when) {
                   SCOPED_TRACE(when);
                   if (whole.isEmpty()) {  // the uninterrupted run
                     whole = dumpAll(fresh);
                     ASSERT_TRUE(whole.contains(u"Main/Main.db"_s));
                     EXPECT_FALSE(OfficeCreationCutShort(fresh));
                     EXPECT_FALSE(CreateOfficeWhereNone(fresh));
                     return;
                   }
                   Database::closeAll();
                   const bool cutShort = OfficeCreationCutShort(fresh);
                   copyTree(fresh, killed);
                   const auto expectWholeOffice = [&](const char* after) {
                     SCOPED_TRACE(after);
                     Database::closeAll();
                     EXPECT_FALSE(OfficeCreationCutShort(fresh));
                     expectSameDump(dumpAll(fresh), whole);
                   };
                   // Killed before its first write, the folder is as it was: the start finds
                   // no office to finish (it reports the missing database), the OK makes one.
                   const bool untouched = !cutShort && DataRootIsEmpty(fresh);
                   EXPECT_EQ(FinishCutShortOffice(fresh), cutShort);
                   if (untouched)
                     EXPECT_TRUE(DataRootIsEmpty(fresh));
                   else
                     expectWholeOffice("the next start");
                   Database::closeAll();
                   copyTree(killed, fresh);
                   EXPECT_EQ(CreateOfficeWhereNone(fresh), cutShort || untouched);
                   expectWholeOffice("the next OK");
                 });
}

TEST_F(CrashSafetyTest, TheCodeTableImportReplacesAllTablesOrNone) {
  const QString kontTv = context().paths.KontTvMdbPath;
  if (!QFileInfo::exists(kontTv)) CreateMdbFile(kontTv);
  QStringList tables;
  for (const TableDecl& t : tabDatTables()) tables << t.name;
  TabDatChoice all;
  all.fill(true);
  ImportTabDat(kontTv, QStringLiteral(GVIA_FIXTURES_DIR "/reference/TAB.DAT"), all);
  const QStringList before = dump(kontTv, tables);

  // A newer file: many code lines, a range of table 4, index and fee lines.
  const QString newer = path(u"TAB-new.DAT"_s);
  {
    QFile file(newer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3000; ++i)
      file.write(u"0001%1%2%3\r\n"_s.arg(i % 9999 + 1, 4, 10, QLatin1Char('0'))
                     .arg(i / 9999, 4, 10, QLatin1Char('0'))
                     .arg(u"CODE %1"_s.arg(i), -40)
                     .toLatin1());
    file.write("000400011999RANGE\r\n");
    file.write("0025"
               "0001"
               "20210115"
               "20210131"
               "000000105200000"
               "000000000036500"
               "00525\r\n");
    file.write("0029"
               "12"
               "0000000000000"
               "0000000010000"
               "01000"
               "0000000001000"
               "00550"
               "0000000000250"
               "20190301\r\n");
  }
  QStringList after;
  keepAsStart();
  killEverywhere({u"tabdat"_s, newer}, {"tabdat:table-written"}, [&](const char* when) {
    SCOPED_TRACE(when);
    expectWhole(kontTv);
    const QStringList now = dump(kontTv, tables);
    if (after.isEmpty()) {  // the uninterrupted run
      after = now;
      ASSERT_NE(after, before);
      return;
    }
    EXPECT_TRUE(now == before || now == after) << now.mid(0, 3).join(u"; "_s).toStdString();
  });
}

// The DOS edition's conversion writes its tables in steps. Killed at the end of a step or at
// any moment, the office is whole, and the next run finishes the conversion: the office then
// holds what one run that was never cut short gives, opening sums moved once.
TEST_F(CrashSafetyTest, AConversionCutShortIsFinishedByTheNextRun) {
  const QString folder = path(u"dos"_s);
  QDir().mkpath(folder);
  test::writeDosFilesWithActions(folder, 60, 80);
  const QString main = mainDb();
  FillStarterCodes(main);
  const QStringList tables{u"TIKIM"_s, u"PEOLOT"_s};
  keepAsStart();
  QStringList after;
  killEverywhere({u"dos-office"_s, folder, u"500"_s}, {"import:step-committed"}, [&](const char* when) {
    SCOPED_TRACE(when);
    expectWhole(main);
    if (after.isEmpty()) {  // the uninterrupted run
      after = dump(main, tables);
      ASSERT_EQ(after.size(), 2 + 60 + 60 * 81);
      return;
    }
    const DosRunResult again = RunOfficeConversion(folder, main);
    EXPECT_TRUE(again.marked || again.alreadyDone) << again.report().toStdString();
    EXPECT_EQ(dump(main, tables), after);
    Database::closeAll();
  });
}

// A conversion cut short, then a file it brought worked on by the office, then the run again
// killed in its undo of the cut run (once the undo has let go of the cut run's notes) and run to
// its end: the file the office worked on stays once, as the office left it, and no file is
// converted twice.
TEST_F(CrashSafetyTest, AConversionKilledInItsUndoKeepsTheWorkedOnFileOnce) {
  const QString folder = path(u"dos"_s);
  QDir().mkpath(folder);
  test::writeDosFilesWithActions(folder, 60, 3);
  const QString main = mainDb();
  FillStarterCodes(main);
  {
    const test::SmallImportSteps small(20);
    struct CutShort {};
    EXPECT_THROW(RunOfficeConversion(folder, main,
                                     [](const QString& file, int done, int total) {
                                       if (file == u"TIKIM.DBF"_s && done < total) throw CutShort{};
                                     }),
                 CutShort);
  }
  ASSERT_EQ(Database::open(main).scalar(u"SELECT COUNT(*) FROM TIKIM"_s).toInt(), 20);
  Database::open(main).exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, Scom, TARPEOLA)"
                            " VALUES ('000001', '00099', '080', '01', 100, '2006-04-01')"_s);
  Database::closeAll();
  keepAsStart();
  killEverywhere({u"dos-office"_s, folder, u"500"_s}, {"import:undo-step-committed"}, [&](const char* when) {
    SCOPED_TRACE(when);
    expectWhole(main);
    RunOfficeConversion(folder, main);
    const Database db = Database::open(main);
    EXPECT_EQ(db.query(u"SELECT COUNT(*), COUNT(DISTINCT TikNum) FROM TIKIM"_s).rows().value(0),
              (QVariantList{60, 60}));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PEOLOT WHERE TikNum = '000001' AND NUMINTIK = '00099'"_s).toInt(), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) - COUNT(DISTINCT TikNum || '/' || NUMINTIK) FROM PEOLOT"_s).toInt(), 0)
        << "an action converted twice";
    Database::closeAll();
  });
}

// The mail preparation copies each archive into the receiving folder and unpacks it there in
// work folders of its own. Killed after the copy, while the archiver writes a mail file, after
// the archiver, and between two mail files moved into place, it leaves a work folder; the
// next preparation (or, every other time, the office's start before it) removes it, and the
// mail files stand in the receiving folder once each, whole.
TEST_F(CrashSafetyTest, APreparationKilledMidwayLeavesNoWorkFolderAndOffersEachFileOnce) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  const QString mailIn = root() + u"/MailIn"_s;
  context().paths.MailInPath = mailIn;
  const MailFolders f = mailFolders();
  // A mail file large enough that the archiver writes it for a while, and a small one.
  const auto mailOf = [](int lines) {
    QByteArray bytes = "START 12345 20240101\r\n";
    for (int i = 0; i < lines; ++i)
      bytes += ("300020" + QByteArray::number(i)).leftJustified(256, ' ') + "\r\n";
    return bytes + "END 000003\r\n";
  };
  const QMap<QString, QByteArray> members{{u"12345001.H12"_s, mailOf(60000)}, {u"12345002.H12"_s, mailOf(1)}};
  const QString work = path(u"pack"_s);
  QDir().mkpath(work);
  QDir().mkpath(mailIn);
  QStringList args{u"a"_s, mailIn + u"/12345001.A12"_s};
  for (auto it = members.begin(); it != members.end(); ++it) {
    QFile file(work + u'/' + it.key());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(it.value());
    file.close();
    args << file.fileName();
  }
  args << u"-e"_s << u"-y"_s;
  ASSERT_EQ(RunProgram(u"arj"_s, args).exitCode, 0);
  keepAsStart();

  const auto workFolders = [&] {
    return QDir(f.rcv).entryList({u".unpack-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const auto archiverWrites = [&] {
    for (const QString& folder : workFolders())
      if (!QDir(f.rcv + u'/' + folder).entryList({u"*.H12"_s}, QDir::Files).isEmpty()) return true;
    return false;
  };
  const QStringList prepare{u"prepare-mail"_s, mailIn};
  const char* kills[] = {"prepare:archive-copied", "archiver writing", "prepare:unpacked",
                         "prepare:member-moved"};
  for (const char* kill : kills) {
    for (const bool officeStarts : {false, true}) {
      SCOPED_TRACE(std::string(kill) + (officeStarts ? ", then the office starts" : ""));
      restoreStart();
      if (kill == std::string("archiver writing"))
        killWorkerWhen(prepare, archiverWrites);
      else
        EXPECT_FALSE(runWorker(prepare, -1, kill));
      EXPECT_FALSE(workFolders().isEmpty()) << "the kill left no work folder";
      if (officeStarts) {
        EXPECT_TRUE(RemoveOfficeLeftovers().isEmpty());
        EXPECT_EQ(workFolders(), QStringList{});
      }
      const MailPrepareResult next = PrepareMail(u"12345"_s);
      EXPECT_TRUE(next.failures.isEmpty()) << next.failures.join(u'\n').toStdString();
      EXPECT_EQ(workFolders(), QStringList{});
      EXPECT_EQ(lawyerMailFiles(f.rcv, u"12345"_s), members.keys());
      for (auto it = members.begin(); it != members.end(); ++it) {
        QFile file(f.rcv + u'/' + it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == it.value()) << it.key().toStdString() << " is not whole";
      }
      EXPECT_EQ(lawyerArchives(f.rcv, u"12345"_s), QStringList{});
      EXPECT_EQ(lawyerArchives(mailIn, u"12345"_s), QStringList{});
      EXPECT_TRUE(QFileInfo::exists(f.old + u"/12345001.A12"_s));
      EXPECT_EQ(archivesWithNewMail(u"12345"_s), QStringList{});
      EXPECT_TRUE(PrepareMail(u"12345"_s).extracted.isEmpty()) << "nothing is offered twice";
    }
  }
}

}  // namespace
}  // namespace gvia
