// Converts 10 MB of fixed-width DOS visual records (80-character Hebrew and digit fields) to
// logical text (one way, as the readers do) and back (as the writers do), field by field,
// beside a plain byte-copy loop over the same buffer in the same run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstring>
#include <random>

#include "BenchSupport.h"
#include "core/text/HebrewText.h"

namespace {

constexpr qsizetype kFieldWidth = 80;
constexpr qsizetype kBytes = 10 * 1024 * 1024;

// Fields of Hebrew words, numbers, dates and blanks, as the mail files and bank files hold.
QByteArray makeRecords() {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> letter(0x80, 0x9A);
  std::uniform_int_distribution<int> digit('0', '9');
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> length(2, 9);
  QByteArray buf;
  buf.reserve(kBytes);
  while (buf.size() < kBytes) {
    QByteArray field;
    while (field.size() < kFieldWidth) {
      const int k = kind(rng);
      const int n = length(rng);
      for (int i = 0; i < n; ++i) {
        if (k == 0)
          field.append(char(digit(rng)));
        else if (k == 1)
          field.append(i == 2 || i == 5 ? '/' : char(digit(rng)));
        else
          field.append(char(letter(rng)));
      }
      field.append(' ');
    }
    buf.append(field.left(kFieldWidth));
  }
  buf.truncate(kBytes);
  return buf;
}

void convertRoundTrip(const QByteArray& in, QByteArray& out) {
  char* o = out.data();
  for (qsizetype p = 0; p < in.size(); p += kFieldWidth) {
    const QString logical = gvia::DosVisualToWinLogical(QByteArrayView(in.constData() + p, kFieldWidth));
    const QByteArray back = gvia::WinCharToDos(logical);
    std::memcpy(o + p, back.constData(), size_t(back.size()));
  }
}

// One way, as the file readers do: each field to its own string.
void visualToLogical(const QByteArray& in) {
  for (qsizetype p = 0; p < in.size(); p += kFieldWidth) {
    const QString logical = gvia::DosVisualToWinLogical(QByteArrayView(in.constData() + p, kFieldWidth));
    benchmark::DoNotOptimize(logical.constData());
  }
}

void copyLoop(const QByteArray& in, QByteArray& out) {
  const char* s = in.constData();
  char* d = out.data();
  for (qsizetype i = 0; i < in.size(); ++i) d[i] = s[i];
  benchmark::DoNotOptimize(d);
  benchmark::ClobberMemory();
}

const QByteArray& records() {
  static const QByteArray r = makeRecords();
  return r;
}

template <typename Work>
void timed(benchmark::State& state, Work&& work) {
  for (auto _ : state) {
    const auto start = gvia::bench::Clock::now();
    work();
    state.SetIterationTime(gvia::bench::secondsSince(start));
  }
}

void BM_VisualToLogical(benchmark::State& state) { timed(state, [] { visualToLogical(records()); }); }

void BM_ConvertRoundTrip(benchmark::State& state) {
  QByteArray out(records().size(), Qt::Uninitialized);
  timed(state, [&] { convertRoundTrip(records(), out); });
}

// The baseline: a plain byte copy of the same buffer.
void BM_ByteCopy(benchmark::State& state) {
  QByteArray out(records().size(), Qt::Uninitialized);
  timed(state, [&] { copyLoop(records(), out); });
}

// Each measure runs untimed for a moment first.
void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);
  gvia::bench::minAndMedian(b, 9);
}
BENCHMARK(BM_VisualToLogical)->Apply(settings);
BENCHMARK(BM_ConvertRoundTrip)->Apply(settings);
BENCHMARK(BM_ByteCopy)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_VisualToLogical", "BM_ByteCopy"}, {"BM_ConvertRoundTrip", "BM_ByteCopy"}});
  benchmark::Shutdown();
  return 0;
}
