// Converts 10 MB of fixed-width DOS visual records (80-character Hebrew and digit fields) to
// logical text and back, field by field as the file readers and writers do, and prints the
// speed beside a plain byte-copy loop over the same buffer in the same run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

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

void BM_DosRecordsToLogicalAndBack(benchmark::State& state) {
  const QByteArray records = makeRecords();
  QByteArray out(records.size(), Qt::Uninitialized);
  double convert = 1e9, copy = 1e9;
  for (auto _ : state) {
    // The best of a few runs of each, so a busy machine does not decide the ratio.
    for (int i = 0; i < 3; ++i) {
      convert = std::min(convert, convertRoundTrip(records, out));
      copy = std::min(copy, copyLoop(records, out));
    }
  }
  const double mb = double(records.size()) / (1024 * 1024);
  state.counters["convert_MBps"] = mb / convert;
  state.counters["copy_MBps"] = mb / copy;
  state.counters["ratio"] = copy / convert;
  std::printf(
      "10 MB of 80-character DOS fields: conversion both ways %.0f MB/s, byte copy %.0f MB/s, "
      "conversion at 1/%.1f of the copy\n",
      mb / convert, mb / copy, convert / copy);
}
BENCHMARK(BM_DosRecordsToLogicalAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
