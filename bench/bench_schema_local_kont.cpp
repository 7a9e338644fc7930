// Time to give a new workstation and a new communication database (with the main database's
// staging tables) all their tables, against the time to check databases already up to date.
// The check runs at every start, so it should be a small fraction of the first build.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/StagingTables.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;

// A workstation and a communication database just created, set as the context's paths.
struct FreshDatabases {
  FreshDatabases() {
    context->paths.LocalMdbPath = dir.filePath(QStringLiteral("ws/LOCAL.db"));
    context->paths.KontMdbPath = dir.filePath(QStringLiteral("Kont.db"));
    context->paths.MainMdbPath = dir.filePath(QStringLiteral("Main.db"));
    gvia::Database::create(context->paths.KontMdbPath);
    gvia::Database::create(context->paths.MainMdbPath);
  }
  ~FreshDatabases() { gvia::Database::closeAll(); }
  QTemporaryDir dir;
  gvia::ScopedContext context;
};

void buildAll() {
  gvia::BuildLocalTables();
  gvia::BuildKontTables();
  gvia::BuildStagingTables();
}

void BM_FirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    FreshDatabases fresh;
    const auto start = Clock::now();
    buildAll();
    state.SetIterationTime(secondsSince(start));
  }
}

// The check at every start, on databases already up to date.
void BM_CheckUpToDate(benchmark::State& state) {
  FreshDatabases fresh;
  buildAll();
  for (auto _ : state) {
    const auto start = Clock::now();
    buildAll();
    state.SetIterationTime(secondsSince(start));
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b);
}
BENCHMARK(BM_FirstBuild)->Apply(settings);
BENCHMARK(BM_CheckUpToDate)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
