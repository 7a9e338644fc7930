// Writes the file-opening request file of 5,000 staged files (a file, creditor and debtor
// record each, Hebrew names and addresses with house numbers): once the whole lock with its
// database work, once the record writer alone from staged rows in memory to the file, beside a
// plain loop that writes the same bytes from ready lines in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "comm/transmit/FileOpening.h"
#include "comm/transmit/RequestRecordWriter.h"
#include "core/data/Database.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

constexpr int kFiles = 5000;

// Staged rows as a query of a staging table gives them: its column names and one list of
// values per row (columns the record does not write included).
struct StagedTable {
  QStringList columns;
  QList<QVariantList> rows;
  QVariantMap row(qsizetype r) const {
    QVariantMap m;
    for (qsizetype c = 0; c < columns.size(); ++c)
      if (!rows[r][c].isNull()) m.insert(columns[c], rows[r][c]);
    return m;
  }
};
struct StagedFiles {
  StagedTable tik{{u"REC_NO"_s, u"LISHKA"_s, u"K_TIK"_s, u"PNIMI_TIK"_s, u"NUM_REC"_s, u"K_BANK"_s, u"NUM_SNIF"_s,
                   u"NUM_HESHBON"_s}, {}};
  StagedTable zoci{{u"REC_NO"_s, u"PNIMI_TIK"_s, u"ZOCI_NUM"_s, u"NAME_L_Z"_s, u"NAME_F_Z"_s, u"ID_Z"_s, u"K_ID_Z"_s,
                    u"ADDRESS_Z"_s, u"ISHUV_Z"_s, u"MIKUD_Z"_s, u"TELEFON_Z"_s}, {}};
  StagedTable hiav{{u"REC_NO"_s, u"PNIMI_TIK"_s, u"HIAV_NUM"_s, u"NAME_L_H"_s, u"NAME_F_H"_s, u"ID_H"_s, u"K_ID_H"_s,
                    u"ADDRESS_H"_s, u"ISHUV_H"_s, u"MIKUD_H"_s, u"TELEFON_H"_s, u"K_KSHIRUT_H"_s, u"SHTACHIM_H"_s,
                    u"MIN_H"_s, u"LEIDA_SHNAT_H"_s}, {}};
};

StagedFiles makeFiles() {
  StagedFiles files;
  const QVariant none;
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = QString::number(i).rightJustified(6, u'0');
    files.tik.rows << QVariantList{i, u"03"_s, u"3"_s, tik, none, u"12"_s, u"345"_s, u"1234567"_s};
    files.zoci.rows << QVariantList{i, tik, u"01"_s, u"כהן"_s, u"דוד"_s, u"12345678"_s, none, u"הרצל %1"_s.arg(i % 200),
                                    u"חיפה"_s, u"33000"_s, u"041234567"_s};
    files.hiav.rows << QVariantList{i, tik, u"01"_s, u"לוי (בעמ)"_s, u"Ltd"_s, u"87654321"_s, none,
                                    u"רח' בן יהודה 5/12"_s, none, none, none, none, none, none, u"1970"_s};
  }
  return files;
}

// The request file's bytes as the lock makes them: the record lines of every staged file
// written into one buffer reserved once, between the first line and a trailer.
QByteArray writeRecords(const StagedFiles& files) {
  const gvia::ReqRecordWriter tik(gvia::fileOpeningLayout(u"01"_s), files.tik.columns);
  const gvia::ReqRecordWriter zoci(gvia::fileOpeningLayout(u"02"_s), files.zoci.columns);
  const gvia::ReqRecordWriter hiav(gvia::fileOpeningLayout(u"03"_s), files.hiav.columns);
  const qsizetype perFile = tik.layout().length() + zoci.layout().length() + hiav.layout().length() + 6;
  QByteArray bytes;
  bytes.reserve(kFiles * perFile + 32);
  bytes += "START FILE\r\n";
  for (int i = 0; i < kFiles; ++i) {
    const QString label = files.tik.rows[i][3].toString();
    tik.append(bytes, files.tik.rows[i], i + 1, u"07"_s, label);
    bytes += "\r\n";
    zoci.append(bytes, files.zoci.rows[i], i + 1, u"07"_s, label);
    bytes += "\r\n";
    hiav.append(bytes, files.hiav.rows[i], i + 1, u"07"_s, label);
    bytes += "\r\n";
  }
  bytes += "END FILE\r\n";
  return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  out.write(bytes);
}

// The plain loop: ready lines appended with their line ends between the first line and the
// trailer, then written.
void writeFile(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes = "START FILE\r\n";
  for (const QByteArray& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  bytes += "END FILE\r\n";
  writeBytes(path, bytes);
}

void BM_RecordWriter(benchmark::State& state) {
  QTemporaryDir dir;
  const StagedFiles files = makeFiles();
  for (auto _ : state) {
    const auto start = Clock::now();
    writeBytes(dir.filePath(u"40517001.O03"_s), writeRecords(files));
    state.SetIterationTime(secondsSince(start));
  }
}

// The honest baseline: the same bytes, already made as lines, written by a plain loop.
void BM_PlainLoopSameBytes(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray made = writeRecords(makeFiles());
  QList<QByteArray> lines = made.split('\n');
  lines.removeLast();                   // after the last line end
  lines = lines.mid(1, lines.size() - 2);  // the record lines alone
  for (QByteArray& l : lines) l.chop(1);  // the CR
  const QString path = dir.filePath(u"40517001.O03"_s);
  writeFile(path, lines);
  QFile check(path);
  if (!check.open(QIODevice::ReadOnly) || check.readAll() != made) state.SkipWithError("not the same bytes");
  for (auto _ : state) {
    const auto start = Clock::now();
    writeFile(path, lines);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_WholeLockWithDatabase(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::bench::makeOffice(dir.path());
  const gvia::Database main = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  const StagedFiles files = makeFiles();
  for (auto _ : state) {
    {
      gvia::Transaction tx(main);
      for (int r = 0; r < kFiles; ++r) {
        main.insertRow(u"PTIHA_TIK"_s, files.tik.row(r));
        main.insertRow(u"PTIHA_ZOCI"_s, files.zoci.row(r));
        main.insertRow(u"PTIHA_HIAV"_s, files.hiav.row(r));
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
BENCHMARK(BM_WholeLockWithDatabase)->Apply([](benchmark::internal::Benchmark* b) { gvia::bench::minAndMedian(b, 5); })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
