// Converts 10 MB of fixed-width DOS visual records (80-character Hebrew and digit fields) to
// logical text and back, field by field as the file readers and writers do, beside a plain
// byte-copy loop over the same buffer in the same run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <chrono>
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

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double convertRoundTrip(const QByteArray& in, QByteArray& out) {
  const auto start = std::chrono::steady_clock::now();
  char* o = out.data();
  for (qsizetype p = 0; p < in.size(); p += kFieldWidth) {
    const QString logical = gvia::DosVisualToWinLogical(QByteArrayView(in.constData() + p, kFieldWidth));
    const QByteArray back = gvia::WinCharToDos(logical);
    std::memcpy(o + p, back.constData(), size_t(back.size()));
  }
  return seconds(start);
}

double copyLoop(const QByteArray& in, QByteArray& out) {
  const auto start = std::chrono::steady_clock::now();
  const char* s = in.constData();
  char* d = out.data();
  for (qsizetype i = 0; i < in.size(); ++i) d[i] = s[i];
  benchmark::DoNotOptimize(d);
  benchmark::ClobberMemory();
  return seconds(start);
}

const QByteArray& records() {
  static const QByteArray r = makeRecords();
  return r;
}

void BM_ConvertRoundTrip(benchmark::State& state) {
  QByteArray out(records().size(), Qt::Uninitialized);
  for (auto _ : state) state.SetIterationTime(convertRoundTrip(records(), out));
}

// The baseline: a plain byte copy of the same buffer.
void BM_ByteCopy(benchmark::State& state) {
  QByteArray out(records().size(), Qt::Uninitialized);
  for (auto _ : state) state.SetIterationTime(copyLoop(records(), out));
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b);
}
BENCHMARK(BM_ConvertRoundTrip)->Apply(settings);
BENCHMARK(BM_ByteCopy)->Apply(settings);

}  // namespace

BENCHMARK_MAIN();
