// Seeks by a two-column index on a 100,000-row table, through the data layer and through a
// raw sqlite3 prepared statement on the same file, and prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>

#include "core/data/DataAccess.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSeeks = 100000;

QString makeTable(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("bench.db"));
  const gvia::Database db = gvia::Database::openOrCreate(path);
  db.execDirect(QStringLiteral("CREATE TABLE HIAVIM (TikNum TEXT(6), NUMINTIK TEXT(2), NAME TEXT(50), SUM DOUBLE)"));
  db.execDirect(QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(TikNum, NUMINTIK)"));
  gvia::Transaction tx(db);
  for (int i = 0; i < kRows; ++i)
    db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?,?)"),
            {QStringLiteral("%1").arg(i / 4, 6, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i % 4 + 1, 2, 10, QLatin1Char('0')),
             QStringLiteral("שם %1").arg(i), i * 1.5});
  tx.commit();
  return path;
}

std::vector<std::pair<QString, QString>> keys() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, kRows - 1);
  std::vector<std::pair<QString, QString>> out;
  for (int i = 0; i < kSeeks; ++i) {
    const int r = pick(rng);
    out.emplace_back(QStringLiteral("%1").arg(r / 4, 6, 10, QLatin1Char('0')),
                     QStringLiteral("%1").arg(r % 4 + 1, 2, 10, QLatin1Char('0')));
  }
  return out;
}

double seekThroughDataLayer(const QString& path, const std::vector<std::pair<QString, QString>>& k) {
  gvia::IndexedTable table = gvia::OpenTableIndexed(path, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav"));
  int found = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [tik, num] : k) {
    if (table.seek(QStringLiteral("="), {tik, num})) ++found;
    benchmark::DoNotOptimize(table.value(QStringLiteral("SUM")));
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (found != kSeeks) std::fprintf(stderr, "data layer found %d of %d\n", found, kSeeks);
  return s;
}

double seekRaw(const QString& path, const std::vector<std::pair<QString, QString>>& k) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT rowid, * FROM HIAVIM WHERE TikNum=? AND NUMINTIK=? ORDER BY TikNum, NUMINTIK, rowid LIMIT 1",
                     -1, &stmt, nullptr);
  int found = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [tik, num] : k) {
    // Keys come in as text of the program, as the data layer gets them.
    const QByteArray a = tik.toUtf8();
    const QByteArray b = num.toUtf8();
    sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      ++found;
      // Read the whole row, as the data layer does.
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_reset(stmt);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (found != kSeeks) std::fprintf(stderr, "raw found %d of %d\n", found, kSeeks);
  return s;
}

void BM_SeekTwoColumnIndex(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = makeTable(dir);
  const auto k = keys();
  double layer = 0, raw = 0;
  for (auto _ : state) {
    layer = seekThroughDataLayer(path, k);
    raw = seekRaw(path, k);
  }
  state.counters["data_layer_s"] = layer;
  state.counters["raw_sqlite_s"] = raw;
  state.counters["ratio"] = layer / raw;
  std::printf("100000 seeks: data layer %.3f s, raw sqlite3 %.3f s, ratio %.2f\n", layer, raw, layer / raw);
  gvia::Database::closeAll();
}
BENCHMARK(BM_SeekTwoColumnIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
