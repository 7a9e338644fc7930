#pragma once

// What the benchmark programs share: several repetitions of each measure with their minimum and
// median printed (a single run says little on a machine that does other work), and an office
// made from scratch the way a new office starts.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/context/AppContext.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"

namespace gvia::bench {

// Runs a benchmark `repetitions` times and prints only the aggregates: the minimum beside the
// median (and Google Benchmark's mean and spread). The times are those the benchmark sets with
// SetIterationTime, so set-up inside the loop is left out.
inline benchmark::internal::Benchmark* minAndMedian(benchmark::internal::Benchmark* b, int repetitions = 7) {
  return b->UseManualTime()
      ->Repetitions(repetitions)
      ->ComputeStatistics("min",
                          [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true);
}

// A measure and the baseline that does the same work plainly, by their benchmark names (the
// function's name, then "/" and the arguments when it has any).
struct Ratio {
  std::string measure;
  std::string baseline;
};

// Runs the benchmarks the command line selects, printing them as usual, then the ratio of each
// measure to its baseline in this run: of their medians and of their minimums. A pair whose
// two sides did not both run is left out.
inline void runWithRatios(const std::vector<Ratio>& ratios) {
  class Collector : public benchmark::ConsoleReporter {
   public:
    // In colour on a terminal only, so that a saved or filtered output is plain text.
    Collector() : ConsoleReporter(colourful() ? OO_Defaults : OO_Tabular) {}
    static bool colourful() {
#ifdef _WIN32
      return false;
#else
      return isatty(fileno(stdout)) != 0;
#endif
    }
    std::map<std::string, double> median, minimum;  // seconds, by benchmark name
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.error_occurred) continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.aggregate_name == "median") median[name] = seconds;
        if (run.aggregate_name == "min") minimum[name] = seconds;
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  for (const Ratio& r : ratios) {
    const auto m = collector.median.find(r.measure), mb = collector.median.find(r.baseline);
    const auto n = collector.minimum.find(r.measure), nb = collector.minimum.find(r.baseline);
    if (m == collector.median.end() || mb == collector.median.end() || n == collector.minimum.end() ||
        nb == collector.minimum.end())
      continue;
    std::printf("ratio %s / %s: median %.2fx (%.3f ms / %.3f ms), min %.2fx (%.3f ms / %.3f ms)\n",
                r.measure.c_str(), r.baseline.c_str(), m->second / mb->second, m->second * 1e3,
                mb->second * 1e3, n->second / nb->second, n->second * 1e3, nb->second * 1e3);
  }
  std::fflush(stdout);
}

// Reads the command line as Google Benchmark does, with the repetitions of all the benchmarks run
// in a random order among one another unless the command line says otherwise: a measure and its
// baseline then take their turns side by side, so a spell of load on the machine falls on both
// alike instead of on every repetition of one of them. `argc` and `argv` are left with what the
// library did not take, as benchmark::Initialize leaves them.
inline void initialize(int* argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + *argc);
  const bool given = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
  });
  if (!given) args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
  int left = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&left, args.data());
  // What is left came from the command line (the library took its own flags, this one among
  // them), so it fits where the command line was.
  for (int i = 0; i < left; ++i) argv[i] = args[std::size_t(i)];
  argv[left] = nullptr;
  *argc = left;
}

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The paths of an office under the folder, with its workstation folder (and its LOCAL
// database, which creating an office writes to) beside it, set in the current context.
inline void setOfficePaths(const QString& root) {
  Paths& paths = ctx().paths;
  paths.SetDataPaths(root + QStringLiteral("/data/"));
  paths.WorkstationFolder = root + QStringLiteral("/ws");
  paths.LocalMdbPath = paths.WorkstationFolder + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(paths.WorkstationFolder);
  BuildLocalTables();
}

// A new, empty office under the folder, as setOfficePaths places it.
inline void makeOffice(const QString& root) {
  setOfficePaths(root);
  CreateNewOffice();
}

}  // namespace gvia::bench
