// Writes the file-opening request file of 5,000 staged files (a file, creditor and debtor
// record each, Hebrew names and addresses with house numbers): once the whole lock with its
// database work, once the record writer alone from rows in memory to the file, beside a plain
// loop that writes the same bytes from ready lines in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "comm/transmit/FileOpening.h"
#include "comm/transmit/RequestLayouts.h"
#include "core/data/Database.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

constexpr int kFiles = 5000;

struct StagedFile {
  QVariantMap tik, zoci, hiav;
};

QList<StagedFile> makeFiles() {
  QList<StagedFile> files;
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = QString::number(i).rightJustified(6, u'0');
    StagedFile f;
    f.tik = {{u"K_TIK"_s, u"3"_s}, {u"PNIMI_TIK"_s, tik}, {u"K_BANK"_s, u"12"_s}, {u"NUM_SNIF"_s, u"345"_s},
             {u"NUM_HESHBON"_s, u"1234567"_s}};
    f.zoci = {{u"NAME_L_Z"_s, u"כהן"_s}, {u"NAME_F_Z"_s, u"דוד"_s}, {u"ID_Z"_s, u"12345678"_s},
              {u"ADDRESS_Z"_s, u"הרצל %1"_s.arg(i % 200)}, {u"ISHUV_Z"_s, u"חיפה"_s}, {u"MIKUD_Z"_s, u"33000"_s},
              {u"TELEFON_Z"_s, u"041234567"_s}};
    f.hiav = {{u"NAME_L_H"_s, u"לוי (בעמ)"_s}, {u"NAME_F_H"_s, u"Ltd"_s}, {u"ID_H"_s, u"87654321"_s},
              {u"ADDRESS_H"_s, u"רח' בן יהודה 5/12"_s}, {u"LEIDA_SHNAT_H"_s, u"1970"_s}};
    files << f;
  }
  return files;
}

QList<QByteArray> writeLines(const QList<StagedFile>& files) {
  QList<QByteArray> lines;
  int seq = 0;
  for (const StagedFile& f : files) {
    ++seq;
    const QString label = f.tik.value(u"PNIMI_TIK"_s).toString();
    lines << gvia::writeReqRecord(gvia::fileOpeningLayout(u"01"_s), seq, [&](const QString& c) { return f.tik.value(c); }, u"07"_s, label);
    lines << gvia::writeReqRecord(gvia::fileOpeningLayout(u"02"_s), seq, [&](const QString& c) { return f.zoci.value(c); }, u"07"_s, label);
    lines << gvia::writeReqRecord(gvia::fileOpeningLayout(u"03"_s), seq, [&](const QString& c) { return f.hiav.value(c); }, u"07"_s, label);
  }
  return lines;
}

void writeFile(const QString& path, const QList<QByteArray>& lines) {
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  // As the request file writer does: each line and its line end appended in place.
  QByteArray bytes = "START FILE\r\n";
  for (const QByteArray& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  bytes += "END FILE\r\n";
  out.write(bytes);
}

void BM_RecordWriter(benchmark::State& state) {
  QTemporaryDir dir;
  const QList<StagedFile> files = makeFiles();
  for (auto _ : state) {
    const auto start = Clock::now();
    writeFile(dir.filePath(u"40517001.O03"_s), writeLines(files));
    state.SetIterationTime(secondsSince(start));
  }
}

// The honest baseline: the same bytes, already made, written by a plain loop.
void BM_PlainLoopSameBytes(benchmark::State& state) {
  QTemporaryDir dir;
  const QList<QByteArray> lines = writeLines(makeFiles());
  for (auto _ : state) {
    const auto start = Clock::now();
    writeFile(dir.filePath(u"40517001.O03"_s), lines);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_WholeLockWithDatabase(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::bench::makeOffice(dir.path());
  const gvia::Database main = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  const QList<StagedFile> files = makeFiles();
  for (auto _ : state) {
    {
      gvia::Transaction tx(main);
      int rec = 0;
      for (const StagedFile& f : files) {
        ++rec;
        QVariantMap t = f.tik, z = f.zoci, h = f.hiav;
        t[u"REC_NO"_s] = rec;
        t[u"LISHKA"_s] = u"03"_s;
        z[u"REC_NO"_s] = rec;
        z[u"PNIMI_TIK"_s] = t.value(u"PNIMI_TIK"_s);
        z[u"ZOCI_NUM"_s] = u"01"_s;
        h[u"REC_NO"_s] = rec;
        h[u"PNIMI_TIK"_s] = t.value(u"PNIMI_TIK"_s);
        h[u"HIAV_NUM"_s] = u"01"_s;
        main.insertRow(u"PTIHA_TIK"_s, t);
        main.insertRow(u"PTIHA_ZOCI"_s, z);
        main.insertRow(u"PTIHA_HIAV"_s, h);
      }
      tx.commit();
    }
    QDir(gvia::ctx().paths.KontDirPath + u"/Snd"_s).removeRecursively();
    gvia::Database::open(gvia::ctx().paths.KontMdbPath).exec(u"DELETE FROM YIZ_F"_s);
    const auto start = Clock::now();
    gvia::LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
    state.SetIterationTime(secondsSince(start));
  }
}

}  // namespace

BENCHMARK(BM_RecordWriter)->Apply([](benchmark::internal::Benchmark* b) { gvia::bench::minAndMedian(b); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopSameBytes)->Apply([](benchmark::internal::Benchmark* b) { gvia::bench::minAndMedian(b); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLockWithDatabase)->Apply([](benchmark::internal::Benchmark* b) { gvia::bench::minAndMedian(b, 3); })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
