#pragma once

// What the growth benchmarks of the bulk paths share: turns that start on fresh copies made
// before the clock starts, each with its peak memory, and the run of a table of paths, each at
// its sizes beside its baseline, printing the ratios to the baseline and the growth between sizes.

#include <malloc.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LargeOffice.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"

namespace gvia::bench::large {

// The sizes in the variable ("99999,999999"), else those given.
inline std::vector<int> sizesFrom(const char* variable, const char* otherwise) {
  std::vector<int> out;
  const QByteArray given = qgetenv(variable);
  for (const QByteArray& n : (given.isEmpty() ? QByteArray(otherwise) : given).split(','))
    if (n.toInt() > 0) out.push_back(n.toInt());
  return out;
}

// A turn: `prepare` (untimed: the fresh copies), then `work` timed, its peak memory over the
// memory in use when it starts (freed memory handed back first, so the set-up's is not counted).
inline void turn(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& work) {
  double peak = 0;
  for (auto _ : state) {
    if (prepare) prepare();
    malloc_trim(0);
    resetPeakMemory();
    const auto start = Clock::now();
    work();
    state.SetIterationTime(secondsSince(start));
    peak = std::max(peak, peakMemoryMb());
  }
  state.counters["peak_MB"] = peak;
}

// A file put in place of another, as a fresh copy.
inline void copyOver(const QString& from, const QString& to) {
  Database::closeAll();
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
}

// The set-up of a piece of work at a size (a type with its own `context`), made once and kept;
// its context made the current one.
template <typename Setup>
Setup& kept(int size) {
  static std::map<int, std::unique_ptr<Setup>> made;
  std::unique_ptr<Setup>& s = made[size];
  if (!s) s = std::make_unique<Setup>(size);
  AppContext::setCurrent(&s->context);
  return *s;
}

// A path at its sizes, and the name of its baseline (none for a baseline).
struct Path {
  const char* name;
  void (*run)(benchmark::State&);
  const char* baseline;
  std::vector<int> sizes;
};

// Runs the paths the command line selects, each size GVIA_LARGE_TURNS times (three unless set),
// and prints each path's ratio to its baseline and its growth from one size to the next.
inline void runPaths(const std::vector<Path>& paths) {
  const int asked = qEnvironmentVariableIntValue("GVIA_LARGE_TURNS");
  const int turns = asked > 0 ? asked : 3;
  std::vector<Ratio> ratios;
  for (const Path& p : paths) {
    for (int size : p.sizes) {
      auto* b = benchmark::RegisterBenchmark(p.name, p.run)->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(1);
      minAndMedian(b, turns);
      const std::string at = join({"/", std::to_string(size)});
      if (p.baseline) ratios.push_back({join({p.name, at}), join({p.baseline, at})});
    }
    for (std::size_t i = 1; i < p.sizes.size(); ++i)
      ratios.push_back({join({p.name, "/", std::to_string(p.sizes[i])}), join({p.name, "/", std::to_string(p.sizes[i - 1])})});
  }
  runWithRatios(ratios);
}

}  // namespace gvia::bench::large
