// Time to create a new, empty office and to check an office that is already up to date, as
// every login does; the second should be a small fraction of the first.
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;

void BM_CreateNewOffice(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    gvia::ScopedContext context;
    gvia::bench::setOfficePaths(dir.path());
    const auto start = Clock::now();
    gvia::CreateNewOffice();
    state.SetIterationTime(secondsSince(start));
    gvia::Database::closeAll();
  }
}
BENCHMARK(BM_CreateNewOffice)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply([](benchmark::internal::Benchmark* b) {
  gvia::bench::minAndMedian(b, 5);
});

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
BENCHMARK(BM_CheckUpToDateOffice)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  gvia::bench::minAndMedian(b);
});

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
