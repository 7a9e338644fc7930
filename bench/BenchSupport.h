#pragma once

// What the benchmark programs share: several repetitions of each measure with their minimum and
// median printed (a single run says little on a machine that does other work), and an office
// made from scratch the way a new office starts.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>
#include <vector>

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
