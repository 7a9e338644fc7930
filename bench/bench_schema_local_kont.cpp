// Time to give a new workstation and a new communication database (with the main database's
// staging tables) all their tables, against the time to check databases already up to date.
// The check runs at every start, so it should be a small fraction of the first build.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/StagingTables.h"

namespace {

double buildAll() {
  const auto start = std::chrono::steady_clock::now();
  gvia::BuildLocalTables();
  gvia::BuildKontTables();
  gvia::BuildStagingTables();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildThenCheck(benchmark::State& state) {
  double first = 0, check = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    gvia::ScopedContext context;
    context->paths.LocalMdbPath = dir.filePath(QStringLiteral("ws/LOCAL.db"));
    context->paths.KontMdbPath = dir.filePath(QStringLiteral("Kont.db"));
    context->paths.MainMdbPath = dir.filePath(QStringLiteral("Main.db"));
    gvia::Database::create(context->paths.KontMdbPath);
    gvia::Database::create(context->paths.MainMdbPath);
    first = buildAll();
    check = buildAll();
    gvia::Database::closeAll();
  }
  state.counters["first_build_ms"] = first;
  state.counters["check_ms"] = check;
  std::printf("LOCAL, Kont and staging tables: first build %.1f ms, check %.1f ms (%.0f%%)\n", first, check,
              100.0 * check / first);
}
BENCHMARK(BM_BuildThenCheck)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
