// Time to create a new, empty office, beside its baseline: the same office replayed from a dump
// (the SQL text of every database the creation writes, made from an office it created), in this
// process, each database in one transaction with the same durable settings (rollback journal,
// synchronous FULL). And the time to check an office that is already up to date, as every login
// does; that should be a small fraction of the creation.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

// One new office in a folder of its own; the time of the creation alone.
double createOffice() {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::bench::setOfficePaths(dir.path());
  const auto start = Clock::now();
  gvia::CreateNewOffice();
  const double seconds = secondsSince(start);
  gvia::Database::closeAll();
  return seconds;
}

void BM_CreateNewOffice(benchmark::State& state) {
  static const bool warm = (createOffice(), true);  // once, untimed, before the first repetition
  benchmark::DoNotOptimize(warm);
  for (auto _ : state) state.SetIterationTime(createOffice());
}

// ---- The baseline: the office replayed from its dump --------------------------------------

sqlite3* openRaw(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK)
    qFatal("cannot open %s", qPrintable(path));
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  return db;
}

QStringList column(sqlite3* db, const QString& sql) {
  QStringList out;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return out;
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }

// The statements that make the database as it stands: each table with its rows, then its
// indexes, views and triggers, as the sqlite3 shell's .dump writes them.
QStringList dumpStatements(const QString& path) {
  sqlite3* db = openRaw(path);
  QStringList out;
  for (const QString& table :
       column(db, u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"_s)) {
    out << column(db, u"SELECT sql FROM sqlite_master WHERE type='table' AND name=%1"_s.arg(u'\'' + table + u'\''));
    QStringList values;
    for (const QString& c : column(db, u"SELECT name FROM pragma_table_info(%1)"_s.arg(u'\'' + table + u'\'')))
      values << u"quote(%1)"_s.arg(quoted(c));
    out << column(db, u"SELECT 'INSERT INTO ' || %1 || ' VALUES(' || %2 || ')' FROM %3"_s.arg(
                          u'\'' + QString(quoted(table)).replace(u'\'', u"''"_s) + u'\'',
                          values.join(u" || ',' || "_s), quoted(table)));
  }
  out << column(db, u"SELECT sql FROM sqlite_master WHERE type IN ('index','view','trigger') AND sql IS NOT NULL "
                    "ORDER BY rowid"_s);
  sqlite3_close(db);
  return out;
}

// Every database file under a folder, by its path relative to the folder.
QStringList databasesUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3"))
      files << QDir(root).relativeFilePath(path);
  }
  files.sort();
  return files;
}

// The dump of what one creation writes: every database of the data folder whole, and what it
// adds to the workstation's LOCAL.db (made before the creation, as at every start).
struct OfficeDump {
  QList<std::pair<QString, QByteArray>> databases;  // relative path, SQL text
  QByteArray localAdded;
  QByteArray localBefore;  // the file as the creation found it
};

const OfficeDump& officeDump() {
  static const OfficeDump dump = [] {
    OfficeDump d;
    QTemporaryDir dir;
    gvia::ScopedContext context;
    gvia::bench::setOfficePaths(dir.path());
    const QString local = gvia::ctx().paths.LocalMdbPath;
    gvia::Database::closeAll();
    {
      QFile before(local);
      before.open(QIODevice::ReadOnly);
      d.localBefore = before.readAll();
    }
    const QStringList localBefore = dumpStatements(local);
    gvia::CreateNewOffice();
    gvia::Database::closeAll();
    const QString data = dir.path() + u"/data"_s;
    for (const QString& relative : databasesUnder(data))
      d.databases.append({relative, dumpStatements(data + u'/' + relative).join(u";\n"_s).toUtf8() + ";\n"});
    const QSet<QString> had(localBefore.begin(), localBefore.end());
    QStringList added;
    for (const QString& s : dumpStatements(local))
      if (!had.contains(s)) added << s;
    if (!added.isEmpty()) d.localAdded = added.join(u";\n"_s).toUtf8() + ";\n";
    return d;
  }();
  return dump;
}

void replay(const QString& path, const QByteArray& sql) {
  sqlite3* db = openRaw(path);
  char* error = nullptr;
  if (sqlite3_exec(db, ("BEGIN;\n" + sql + "COMMIT;").constData(), nullptr, nullptr, &error) != SQLITE_OK)
    qFatal("replaying %s: %s", qPrintable(path), error);
  sqlite3_close(db);
}

// The office replayed into a folder of its own; the time of the replay alone.
double replayOffice(const OfficeDump& dump) {
  QTemporaryDir dir;
  const QString data = dir.path() + u"/data"_s;
  for (const auto& [relative, sql] : dump.databases) QDir().mkpath(QFileInfo(data + u'/' + relative).absolutePath());
  QDir().mkpath(dir.path() + u"/ws"_s);
  const QString local = dir.path() + u"/ws/LOCAL.db"_s;
  {
    QFile file(local);
    file.open(QIODevice::WriteOnly);
    file.write(dump.localBefore);
  }
  const auto start = Clock::now();
  for (const auto& [relative, sql] : dump.databases) replay(data + u'/' + relative, sql);
  if (!dump.localAdded.isEmpty()) replay(local, dump.localAdded);
  return secondsSince(start);
}

void BM_ReplayDump(benchmark::State& state) {
  const OfficeDump& dump = officeDump();
  static const bool warm = (replayOffice(dump), true);  // once, untimed, before the first repetition
  benchmark::DoNotOptimize(warm);
  for (auto _ : state) state.SetIterationTime(replayOffice(dump));
  state.counters["databases"] = double(dump.databases.size());
  state.SetLabel("baseline: the office's dump replayed");
}

void BM_CheckUpToDateOffice(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::bench::makeOffice(dir.path());
  gvia::SilentFixNotices silent;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(gvia::BuildMainTables());
    gvia::RunMainFixes(silent);
    state.SetIterationTime(secondsSince(start));
  }
  gvia::Database::closeAll();
}

void slow(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(3);
  gvia::bench::minAndMedian(b, 5);
}
BENCHMARK(BM_CreateNewOffice)->Apply(slow);
BENCHMARK(BM_ReplayDump)->Apply(slow);
BENCHMARK(BM_CheckUpToDateOffice)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  gvia::bench::minAndMedian(b);
});

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_CreateNewOffice", "BM_ReplayDump"}});
  benchmark::Shutdown();
  return 0;
}
