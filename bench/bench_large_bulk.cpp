// How the paths that take in or copy a whole body of data grow with it: each measured at two
// sizes ten times apart, beside a baseline that does the same reading and writing plainly in the
// same run. Printed for each: the minimum and median, the ratio to the baseline, the growth (the
// larger size's median over the smaller's: near 10 is linear in the work, near 1 constant) and
// the peak memory of the measure (peak_MB, from the process's own figures). Every turn starts on
// fresh copies made before its clock starts.
// - MailIntake: a mail file of 20,000 and 200,000 lines of every record type taken into an empty
//   communication database; baseline MailLinesOnce, every line read once, cut into its layout's
//   fields and inserted as text into a plain table of its type, in one durable transaction.
// - Backup / ExternalBackup: the backup of each of the office's databases into its archive, and
//   the copy of the whole data folder elsewhere, over two of the large offices (LargeOffice.h;
//   GVIA_LARGE_BACKUP_SIZES, by default 9,999 and 99,999 files: the archive of the office of
//   999,999 files takes some eight minutes a turn); baselines BackupPlain, each
//   database copied, archived and the archive tested by the same archiver, and FolderPlain, every
//   file of the folder copied.
// - StartUp: the start's checks to the login over an office already up to date (the workstation's
//   database, UpgradeOfficeDatabases, the workstations and the office's login row), over two
//   large offices (GVIA_LARGE_SIZES, by default 99,999 and 999,999 files); baseline SchemaRead,
//   the list of every table and index and every table's columns read from each database.
// - NewFileNumber: what the number of a new file is read from (HighestTikNumInUse, the highest
//   number any row of the office names), over the two large offices; baseline HighestFile, the highest file number
//   of the register read through its index.
// Turns: GVIA_LARGE_TURNS, three unless set. The DOS conversion and the list import: bench_large_import.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "LargeBench.h"
#include "LargeOffice.h"
#include "MailOfFiles.h"
#include "comm/mail/MailFile.h"
#include "core/data/Database.h"
#include "core/data/Statement.h"
#include "core/files/Backup.h"
#include "core/files/Processes.h"
#include "core/data/RecordHelpers.h"
#include "formats/MailLayouts.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"
#include "schema/fixes/FixRunner.h"
#include "shell/ExternalBackup.h"
#include "shell/Login.h"
#include "shell/OfficeDatabases.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::large::copyOver;
using gvia::bench::large::kept;
using gvia::bench::large::sizesFrom;
using gvia::bench::large::turn;

// ---- The mail intake

struct Mail {
  QTemporaryDir dir;
  gvia::AppContext context;
  QString empty, mail;
  explicit Mail(int count) {
    gvia::AppContext::setCurrent(&context);
    gvia::Paths& p = context.paths;
    p.SetDataPaths(dir.filePath(u"data/"_s));
    QDir().mkpath(p.KontDirPath + u"/Rcv"_s);
    context.login.WorkDate = QDate(2024, 1, 2);
    empty = dir.filePath(u"empty.db"_s);
    p.KontMdbPath = empty;
    gvia::Database::create(empty);
    gvia::BuildKontTables();
    gvia::BuildKontIndexes();
    gvia::Database::open(empty).exec(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
    gvia::RefusedMailFiles();  // the intake's logs, made on first use: made here
    gvia::Database::closeAll();
    p.KontMdbPath = dir.filePath(u"Kont.db"_s);
    mail = p.KontDirPath + u"/Rcv/12345001.H12"_s;
    gvia::test::writeFile(mail, gvia::test::mailFile(gvia::bench::mailLinesOfFiles(count)));
  }
};

void MailIntake(benchmark::State& state) {
  Mail& m = kept<Mail>(int(state.range(0)));
  turn(state, [&] { copyOver(m.empty, m.context.paths.KontMdbPath); },
       [&] {
         const gvia::MailReadResult r = gvia::ReadMailFile(m.mail, QDate(2024, 1, 1));
         if (r.status != gvia::MailReadStatus::TakenIn) state.SkipWithError(qPrintable(u"intake: "_s + r.message));
       });
}

void MailLinesOnce(benchmark::State& state) {
  Mail& m = kept<Mail>(int(state.range(0)));
  const QString copy = m.dir.filePath(u"plain.db"_s);
  turn(state,
       [&] {
         copyOver(m.empty, copy);
         const gvia::Database db = gvia::Database::open(copy);
         for (const gvia::MailRecordLayout& layout : gvia::mailLayouts()) {
           QStringList columns;
           for (int c = 0; c < layout.fields.size(); ++c) columns << u"f%1 TEXT"_s.arg(c);
           db.exec(u"CREATE TABLE plain_%1 (%2)"_s.arg(layout.type, columns.join(u", "_s)));
         }
         gvia::Database::closeAll();
       },
       [&] {
         const gvia::Database db = gvia::Database::open(copy);
         gvia::Transaction tx(db);
         QFile in(m.mail);
         in.open(QIODevice::ReadOnly);
         while (!in.atEnd()) {
           const QByteArray line = in.readLine();
           const gvia::MailRecordLayout* layout = gvia::mailLayout(QString::fromLatin1(line.mid(4, 2)));
           if (!layout) continue;  // the START and END lines
           QVariantList values;
           QStringList marks;
           for (const gvia::MailField& f : layout->fields) {
             values << QString::fromLatin1(line.mid(f.start - 1, f.width)).trimmed();
             marks << u"?"_s;
           }
           db.exec(u"INSERT INTO plain_%1 VALUES (%2)"_s.arg(layout->type, marks.join(u',')), values);
         }
         tx.commit();
       });
}

// ---- The backups, over the large offices

struct Office {
  gvia::AppContext context;
  QTemporaryDir scratch;
  explicit Office(int files) {
    gvia::AppContext::setCurrent(&context);
    gvia::bench::large::largeOffice(files);
  }
};

// Every archive the backup folders of the office hold, removed (the turns are a minute apart
// by their names, and the disk is not filled).
void removeArchives() {
  for (const QString& db : gvia::AutomaticBackupDatabases(gvia::ctx().paths)) {
    if (db.isEmpty()) continue;
    QDir folder(gvia::BackupFolderOf(db));
    for (const QString& name : folder.entryList({u"*.arj"_s}, QDir::Files)) folder.remove(name);
  }
}

void Backup(benchmark::State& state) {
  kept<Office>(int(state.range(0)));
  static int minute = 0;
  turn(state, removeArchives, [&] {
    const QDateTime at = QDateTime(QDate(2026, 6, 1), QTime(0, 0)).addSecs(60 * ++minute);
    for (const QString& db : gvia::AutomaticBackupDatabases(gvia::ctx().paths)) {
      if (db.isEmpty() || !QFile::exists(db)) continue;
      if (gvia::MakeBackupArchive(db, at).kind != gvia::BackupOutcome::Done) state.SkipWithError("backup not done");
    }
  });
  removeArchives();
}

void run(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(program, arguments);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) throw std::runtime_error("arj failed");
}

void BackupPlain(benchmark::State& state) {
  Office& o = kept<Office>(int(state.range(0)));
  const QString arj = gvia::FindProgram(u"arj"_s);
  const QString folder = o.scratch.path();
  const auto clear = [&] {
    for (const QString& name : QDir(folder).entryList(QDir::Files)) QFile::remove(folder + u'/' + name);
  };
  turn(state, clear, [&] {
    for (const QString& db : gvia::AutomaticBackupDatabases(gvia::ctx().paths)) {
      if (db.isEmpty() || !QFile::exists(db)) continue;
      const QString name = QFileInfo(db).fileName();
      QFile::copy(db, folder + u'/' + name);
      run(arj, {u"a"_s, name + u".arj"_s, name, u"-e"_s, u"-y"_s}, folder);
      run(arj, {u"t"_s, name + u".arj"_s, u"-y"_s}, folder);
      QFile::remove(folder + u'/' + name);
    }
  });
  clear();
}

void ExternalBackup(benchmark::State& state) {
  Office& o = kept<Office>(int(state.range(0)));
  const QString target = o.scratch.filePath(u"external"_s);
  const auto clear = [&] { QDir(target).removeRecursively(); };
  turn(state, clear, [&] {
    gvia::CopyDataFolder(gvia::ctx().paths.DataRootPath, gvia::BackupTargetFolder(gvia::ctx().paths.DataRootPath, target));
  });
  clear();
}

void FolderPlain(benchmark::State& state) {
  Office& o = kept<Office>(int(state.range(0)));
  const QString target = o.scratch.filePath(u"plain"_s);
  const auto clear = [&] { QDir(target).removeRecursively(); };
  turn(state, clear, [&] {
    const QString source = QDir(gvia::ctx().paths.DataRootPath).absolutePath();
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (file.endsWith(u".lock"_s) || file.endsWith(u"-journal"_s)) continue;
      const QString to = target + file.mid(source.size());
      QDir().mkpath(QFileInfo(to).absolutePath());
      QFile::copy(file, to);
    }
  });
  clear();
}

// ---- The start to the login

void StartUp(benchmark::State& state) {
  kept<Office>(int(state.range(0)));
  static std::map<int, bool> warm;  // the first start after the office was made may do work once
  const auto start = [&] {
    gvia::SilentFixNotices notices;
    gvia::PrepareWorkstationDatabase(notices);
    const QStringList problems = gvia::UpgradeOfficeDatabases(notices);
    if (!problems.isEmpty()) state.SkipWithError(qPrintable(u"start: "_s + problems.join(u'\n')));
    benchmark::DoNotOptimize(gvia::FillAimdot(gvia::ctx().paths.MainMdbPath));
    benchmark::DoNotOptimize(gvia::LoadOfficeLoginInfo(gvia::ctx().paths.MainMdbPath).hasRow);
  };
  if (!warm[int(state.range(0))]) {
    start();
    warm[int(state.range(0))] = true;
  }
  turn(state, [] { gvia::Database::closeAll(); }, start);
}

void SchemaRead(benchmark::State& state) {
  kept<Office>(int(state.range(0)));
  turn(state, [] { gvia::Database::closeAll(); }, [&] {
    const gvia::Paths& p = gvia::ctx().paths;
    qint64 read = 0;
    QStringList databases = gvia::AutomaticBackupDatabases(p);
    databases << p.LocalMdbPath;
    for (const QString& path : databases) {
      if (path.isEmpty() || !QFile::exists(path)) continue;
      const gvia::Database db = gvia::Database::open(path);
      const QList<QVariantList> objects =
          db.query(u"SELECT type, name, tbl_name, sql FROM sqlite_master"_s).rows();
      for (const QVariantList& o : objects) {
        read += o.value(3).toString().size();
        if (o.value(0).toString() == u"table"_s)
          read += db.query(u"SELECT * FROM pragma_table_info(?)"_s, {o.value(1)}).rows().size();
      }
    }
    benchmark::DoNotOptimize(read);
  });
}

// ---- The number of a new file

void NewFileNumber(benchmark::State& state) {
  kept<Office>(int(state.range(0)));
  // What NextTikNum reads (the office of 999,999 files has no number left to give).
  turn(state, {}, [&] {
    benchmark::DoNotOptimize(gvia::HighestTikNumInUse(gvia::Database::open(gvia::ctx().paths.MainMdbPath)));
  });
}

void HighestFile(benchmark::State& state) {
  kept<Office>(int(state.range(0)));
  turn(state, {}, [&] {
    benchmark::DoNotOptimize(gvia::Database::open(gvia::ctx().paths.MainMdbPath).scalar(u"SELECT max(TikNum) FROM TIKIM"_s));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  const std::vector<int> offices = sizesFrom("GVIA_LARGE_SIZES", "99999,999999");
  const std::vector<int> backups = sizesFrom("GVIA_LARGE_BACKUP_SIZES", "9999,99999");
  gvia::bench::large::runPaths({
      {"MailIntake", MailIntake, "MailLinesOnce", {20000, 200000}},
      {"MailLinesOnce", MailLinesOnce, nullptr, {20000, 200000}},
      {"Backup", Backup, "BackupPlain", backups},
      {"BackupPlain", BackupPlain, nullptr, backups},
      {"ExternalBackup", ExternalBackup, "FolderPlain", backups},
      {"FolderPlain", FolderPlain, nullptr, backups},
      {"StartUp", StartUp, "SchemaRead", offices},
      {"SchemaRead", SchemaRead, nullptr, offices},
      {"NewFileNumber", NewFileNumber, "HighestFile", offices},
      {"HighestFile", HighestFile, nullptr, offices},
  });
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
