// Converts a DOS office of 100,000 actions (PEOLOT.DBF, with its Hebrew stories) into a fresh
// copy of an empty office database, and prints it beside raw inserts of the same finished rows
// into another copy, in the same run. Each is run five times; the minimum and the median are
// printed.
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "conversion/DosConversion.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/text/HebrewText.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kActions = 100000;
// The runs are counted by a loop inside the benchmark, not by the library.
constexpr int kRuns = 5;

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so the caller's order of runs is kept. With five runs it picks index 2, the third
// smallest; an even count would give the upper of the two middle values. The list must not be
// empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One action as the DBF holds it: the story in DOS characters and the date as yyyyMMdd. Both sides
// of the comparison start from these rows.
struct Action {
  QByteArray tik, code, date, sipor;
  int num;
  double sum;
};

// Twenty actions go to each of 5,000 files, and the first of each twenty has code 021. For i = 45
// the file is "100002", the code "080", the number 6, the date "20000215" and the sum 45.5.
std::vector<Action> actions() {
  std::vector<Action> out;
  const QByteArray story = gvia::WinCharToDos(u"תשלום על חשבון החוב"_s);
  for (int i = 0; i < kActions; ++i)
    out.push_back({QByteArray::number(100000 + i / 20).right(6), i % 20 == 0 ? "021" : "080",
                   QDate(2000, 1, 1).addDays(i % 3000).toString(u"yyyyMMdd"_s).toLatin1(), story, i % 20 + 1,
                   double(i % 997) + 0.5});
  return out;
}

void writeDbf(const QString& folder, const std::vector<Action>& rows) {
  DBFHandle h = DBFCreate(QFile::encodeName(folder + u"/PEOLOT"_s).constData());
  // The order of these calls sets the field numbers 0 to 7 used in the writes below, so a field
  // added or moved here must be moved there too.
  DBFAddNativeFieldType(h, "TIKNUM", 'C', 6, 0);
  DBFAddNativeFieldType(h, "NUMINTIK", 'N', 5, 0);
  DBFAddNativeFieldType(h, "CODEPEOLA", 'C', 3, 0);
  DBFAddNativeFieldType(h, "HIAVNUM", 'C', 2, 0);
  DBFAddNativeFieldType(h, "TARPEOLA", 'D', 8, 0);
  DBFAddNativeFieldType(h, "SCOM", 'N', 12, 2);
  DBFAddNativeFieldType(h, "HOVAZCOT", 'C', 1, 0);
  DBFAddNativeFieldType(h, "SIPOR", 'C', 40, 0);
  for (int r = 0; r < int(rows.size()); ++r) {
    const Action& a = rows[r];
    DBFWriteStringAttribute(h, r, 0, a.tik.constData());
    DBFWriteIntegerAttribute(h, r, 1, a.num);
    DBFWriteStringAttribute(h, r, 2, a.code.constData());
    DBFWriteStringAttribute(h, r, 3, "01");
    // DBFWriteAttributeDirectly takes a pointer to non-const data, so it gets a local copy and the
    // shared row stays untouched. The eight characters fill the field's width exactly.
    QByteArray date = a.date;
    DBFWriteAttributeDirectly(h, r, 4, date.data());
    DBFWriteDoubleAttribute(h, r, 5, a.sum);
    DBFWriteNULLAttribute(h, r, 6);
    DBFWriteStringAttribute(h, r, 7, a.sipor.constData());
  }
  DBFClose(h);
  // The library writes the extension in lower case, which is a different name where file names are
  // case-sensitive. The rename waits until DBFClose has written the file out.
  QFile::rename(folder + u"/PEOLOT.dbf"_s, folder + u"/PEOLOT.DBF"_s);
}

// The same finished rows, inserted with one prepared statement in one transaction.
double rawInserts(const QString& path, const std::vector<Action>& rows) {
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     -1, &s, nullptr);
  // Opening the file and preparing the statement are left out of the time, but the text, number
  // and date changes inside the loop are counted in it.
  const auto start = std::chrono::steady_clock::now();
  // Takes the write lock at once and leaves a single commit for all the rows.
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const Action& a : rows) {
    const QString sipor = gvia::DosVisualToWinLogical(a.sipor).trimmed();
    // The finished form differs from the DBF's: 6 becomes "00006", and below it "20000215" becomes
    // "2000-02-15".
    const QString num = QString::number(a.num).rightJustified(5, u'0');
    const QString date = QDate::fromString(QString::fromLatin1(a.date), u"yyyyMMdd"_s).toString(u"yyyy-MM-dd"_s);
    sqlite3_bind_text(s, 1, a.tik.constData(), -1, SQLITE_TRANSIENT);
    // The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
    // text, as num lasts only for this pass of the loop.
    sqlite3_bind_text16(s, 2, num.utf16(), int(num.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, a.code.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, "01", -1, SQLITE_STATIC);
    sqlite3_bind_text16(s, 5, date.utf16(), int(date.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_double(s, 6, a.sum);
    sqlite3_bind_text16(s, 7, sipor.utf16(), int(sipor.size() * 2), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Read after COMMIT, so writing the rows to the file is counted while finalizing and closing are
  // not.
  const double t = seconds(start);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

void BM_DosOfficeConversion(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  context->paths.SetDataPaths(dir.path() + u"/"_s);
  context->paths.WorkstationFolder = dir.path();
  context->paths.LocalMdbPath = dir.filePath(u"LOCAL.db"_s);
  QDir().mkpath(context->paths.KontDirPath);
  gvia::BuildLocalTables();
  gvia::CreateNewOffice();
  // The empty database is copied as a plain file below, so no connection may still hold it open
  // with changes not yet in that file.
  gvia::Database::closeAll();
  const QString empty = context->paths.MainMdbPath;
  const QString folder = dir.filePath(u"dos"_s);
  QDir().mkpath(folder);
  const std::vector<Action> rows = actions();
  writeDbf(folder, rows);

  std::vector<double> conversion, raw;
  // The library's own time for this loop also covers the file copies and both sides together; the
  // counters and the printed line are the figures to compare.
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      // Each run gets its own pair of copies, so neither side meets rows left by an earlier run.
      const QString a = dir.filePath(u"conv%1.db"_s.arg(run)), b = dir.filePath(u"raw%1.db"_s.arg(run));
      QFile::copy(empty, a);
      QFile::copy(empty, b);
      const auto start = std::chrono::steady_clock::now();
      const gvia::DosRunResult r = gvia::RunOfficeConversion(folder, a);
      conversion.push_back(seconds(start));
      // An unmarked result is only reported on stderr; its time has already been added and still
      // counts in the minimum and the median.
      if (!r.marked) std::fprintf(stderr, "conversion not whole:\n%s\n", qPrintable(r.report()));
      // Closes the conversion's connections after its time is taken, so this cost falls on neither
      // side.
      gvia::Database::closeAll();
      raw.push_back(rawInserts(b, rows));
    }
  }
  state.counters["conversion_median_s"] = median(conversion);
  state.counters["raw_median_s"] = median(raw);
  std::printf("%d actions, %d runs: conversion (reading the DBF, treating every value, the 021 split, written "
              "in steps with the pauses that let other workstations save) min %.3f s median %.3f s; raw inserts "
              "of the same rows (one transaction) min %.3f s median %.3f s\n",
              kActions, kRuns, *std::min_element(conversion.begin(), conversion.end()), median(conversion),
              *std::min_element(raw.begin(), raw.end()), median(raw));
}
// Fixed at one iteration, since each already makes all five runs; more would repeat them under the
// same file names.
BENCHMARK(BM_DosOfficeConversion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
