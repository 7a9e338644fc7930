// A thousand seeks by a two-column index on a 100,000-row table, through the data layer and,
// as the baseline, through one raw sqlite3 statement on the same connection.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <random>

#include "BenchSupport.h"

#include "core/data/DataAccess.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;

constexpr int kRows = 100000;
// The length of the key list, not of one iteration: at 1,000 seeks an iteration the list lasts 100
// iterations and then starts over.
constexpr int kSeeks = 100000;

// Four rows share each file number: i = 7 gives "000001" and "04", and the last row gives "024999"
// and "04". No pair repeats, so a seek by both columns matches exactly one row.
QString makeTable(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("bench.db"));
  const gvia::Database db = gvia::Database::openOrCreate(path);
  db.execDirect(QStringLiteral("CREATE TABLE HIAVIM (TikNum TEXT(6), NUMINTIK TEXT(2), NAME TEXT(50), SUM DOUBLE)"));
  db.execDirect(QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(TikNum, NUMINTIK)"));
  // Groups the 100,000 inserts into one commit.
  gvia::Transaction tx(db);
  for (int i = 0; i < kRows; ++i)
    db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?,?)"),
            {QStringLiteral("%1").arg(i / 4, 6, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i % 4 + 1, 2, 10, QLatin1Char('0')),
             QStringLiteral("שם %1").arg(i), i * 1.5});
  tx.commit();
  return path;
}

// The fixed seed gives both benchmarks the same keys in the same order. A key may come up more
// than once.
std::vector<std::pair<QString, QString>> keys() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, kRows - 1);
  std::vector<std::pair<QString, QString>> out;
  for (int i = 0; i < kSeeks; ++i) {
    // The key is formed from a row number just as makeTable forms it, so it must exist: r = 10
    // gives "000002" and "03". The two formulas have to change together.
    const int r = pick(rng);
    out.emplace_back(QStringLiteral("%1").arg(r / 4, 6, 10, QLatin1Char('0')),
                     QStringLiteral("%1").arg(r % 4 + 1, 2, 10, QLatin1Char('0')));
  }
  return out;
}

const QString& tablePath() {
  static QTemporaryDir dir;
  static const QString path = makeTable(dir);
  return path;
}

// Each iteration is a thousand seeks of the random keys, found row read whole.
constexpr int kSeeksPerIteration = 1000;

void BM_DataLayerSeek(benchmark::State& state) {
  static const auto k = keys();
  gvia::IndexedTable table = gvia::OpenTableIndexed(tablePath(), QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav"));
  // Kept outside the timing loop so that each iteration goes on through the list instead of
  // seeking the same first thousand keys again.
  size_t next = 0;
  int found = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kSeeksPerIteration; ++i) {
      const auto& [tik, num] = k[next++ % k.size()];
      if (table.seek(QStringLiteral("="), {tik, num})) ++found;
      benchmark::DoNotOptimize(table.value(QStringLiteral("SUM")));
    }
    state.SetIterationTime(secondsSince(start));
  }
  // Every key exists, so any miss means the time measured is not that of a full seek and read.
  if (found != int(state.iterations()) * kSeeksPerIteration) state.SkipWithError("a key was not found");
}

// The same seeks on the data layer's own connection (its settings) by one raw sqlite3
// statement, prepared once, keys bound as UTF-8 made before the clock starts, each column read
// in its stored type.
void BM_RawSqliteSeek(benchmark::State& state) {
  static const auto k = keys();
  std::vector<std::pair<QByteArray, QByteArray>> utf8;
  for (const auto& [tik, num] : k) utf8.emplace_back(tik.toUtf8(), num.toUtf8());
  const gvia::Database db = gvia::Database::open(tablePath());
  // Qt's driver handle is a QVariant holding a sqlite3*, and data() points at that stored pointer,
  // hence the extra dereference. The connection still belongs to the data layer and must not be
  // closed here.
  sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(handle, "SELECT rowid, * FROM HIAVIM WHERE TikNum=? AND NUMINTIK=? LIMIT 1", -1, &stmt,
                     nullptr);
  size_t next = 0;
  int found = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kSeeksPerIteration; ++i) {
      const auto& [tik, num] = utf8[next++ % utf8.size()];
      // SQLITE_STATIC makes SQLite use the bytes in place without a copy. This holds because utf8
      // is filled before the loop and not changed while the statement is in use.
      sqlite3_bind_text(stmt, 1, tik.constData(), int(tik.size()), SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, num.constData(), int(num.size()), SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        ++found;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
          // The row has five columns: rowid comes back as an integer, SUM as a float and the three
          // text columns through the default case.
          switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
              benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
              break;
            case SQLITE_FLOAT:
              benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
              break;
            default:
              benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
          }
        }
      }
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(stmt);
    }
    state.SetIterationTime(secondsSince(start));
  }
  // Finalized before main closes the connections, as SQLite does not fully close a connection that
  // still has a statement open.
  sqlite3_finalize(stmt);
  if (found != int(state.iterations()) * kSeeksPerIteration) state.SkipWithError("a key was not found");
}

void settings(benchmark::internal::Benchmark* b) {
  // No iteration count is fixed here, which is why the checks above multiply by
  // state.iterations().
  b->Unit(benchmark::kMicrosecond);
  gvia::bench::minAndMedian(b);
}
BENCHMARK(BM_DataLayerSeek)->Apply(settings);
BENCHMARK(BM_RawSqliteSeek)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
