// Time to create a new, empty office and to check an office that is already up to date, as
// every login does; the second should be a small fraction of the first.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"

namespace {

void BM_CreateNewOffice(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    gvia::ScopedContext context;
    context->paths.SetDataPaths(dir.path() + QStringLiteral("/"));
    state.ResumeTiming();
    gvia::CreateNewOffice();
    state.PauseTiming();
    gvia::Database::closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateNewOffice)->Unit(benchmark::kMillisecond);

void BM_CheckUpToDateOffice(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  context->paths.SetDataPaths(dir.path() + QStringLiteral("/"));
  gvia::CreateNewOffice();
  gvia::SilentFixNotices silent;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gvia::BuildMainTables());
    gvia::RunMainFixes(silent);
  }
  gvia::Database::closeAll();
}
BENCHMARK(BM_CheckUpToDateOffice)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
