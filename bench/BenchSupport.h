#pragma once

// What the benchmark programs share: several repetitions of each measure with their minimum and
// median printed (a single run says little on a machine that does other work), and an office
// made from scratch the way a new office starts.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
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

// One timed run: wall time, and the CPU time of the whole process (every thread) over the same span.
struct Sample {
  double wall = 0;
  double cpu = 0;
};

inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times `work` alone; a measure does its set-up before and its checks after.
template <typename Work>
Sample timed(Work&& work) {
  const double cpu = processCpuSeconds();
  const auto wall = Clock::now();
  work();
  return {secondsSince(wall), processCpuSeconds() - cpu};
}

// A measure of a comparison: its name as printed and one run of it, returning the timed part.
struct Measure {
  std::string name;
  std::function<Sample()> run;
};

// The samples of one measure, with their minimum and median.
struct Series {
  std::string name;
  std::vector<double> wall, cpu;
  static double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
  static double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double wallMin() const { return minOf(wall); }
  double wallMedian() const { return medianOf(wall); }
  double cpuMin() const { return minOf(cpu); }
  double cpuMedian() const { return medianOf(cpu); }
};

// Runs every measure once untimed (the warm-up: caches, fonts, prepared statements), then
// `runs` times in turn, so that the machine's load falls on each alike. Prints each measure's
// minimum and median (wall, and CPU when `showCpu`) and its median over the first measure's
// median. The first measure is the baseline.
inline std::vector<Series> compareInTurn(const std::vector<Measure>& measures, int runs, bool showCpu = false) {
  std::vector<Series> out;
  for (const Measure& m : measures) {
    out.push_back({m.name, {}, {}});
    m.run();
  }
  for (int r = 0; r < runs; ++r)
    for (size_t i = 0; i < measures.size(); ++i) {
      const Sample s = measures[i].run();
      out[i].wall.push_back(s.wall);
      out[i].cpu.push_back(s.cpu);
    }
  const Series& base = out.front();
  std::printf("%d runs each after a warm-up, in turn; ratio = median over the first line's median\n", runs);
  for (const Series& s : out) {
    std::printf("  %-44s wall min %9.2f ms median %9.2f ms  %6.2fx", s.name.c_str(), s.wallMin() * 1e3,
                s.wallMedian() * 1e3, s.wallMedian() / base.wallMedian());
    if (showCpu)
      std::printf("   cpu min %9.2f ms median %9.2f ms  %6.2fx", s.cpuMin() * 1e3, s.cpuMedian() * 1e3,
                  s.cpuMedian() / base.cpuMedian());
    std::printf("\n");
  }
  return out;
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
