// The custom report of execution-office files over a communication database of 10,000 files,
// each with its main creditor and debtor, ten account lines and two proceedings: the revalued
// balances table (report 2, every figure and the revaluation of each file's balance to the
// working date) and the HTML account page (report 1), beside a baseline that reads the same
// account lines in one query and revalues each file's last stated balance, with nothing looked
// up or written. The revalued table must take under 5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "reports/comm/CustomFilesReport.h"
#include "revaluation/RevaluationCore.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;
constexpr int kFiles = 10000;
const QDate kWorkDate(2024, 6, 1);

// Builds a ten-digit number: two digits that cycle from 01 to 30, then i padded to eight. For i =
// 31 that is 31 % 30 + 1 = 2, so "0200000031". The last eight digits keep every number distinct,
// while the prefix makes text order differ from the order of insertion.
QString tikNum(int i) { return QStringLiteral("%1%2").arg(i % 30 + 1, 2, 10, QLatin1Char('0')).arg(i, 8, 10, QLatin1Char('0')); }

// Inserts rows but creates no tables, so makeOffice must have run on the current context first.
// Each of the two databases gets its own transaction.
void fillOffice() {
  using gvia::Database;
  using gvia::Transaction;
  const auto& paths = gvia::ctx().paths;
  const Database madad = Database::open(paths.MadadMdbPath);
  {
    Transaction tx(madad);
    for (int y = 2000; y <= 2024; ++y) {
      // The index rises every month, across the turn of the year too: December 2000 is 80 + 0 +
      // 2.4 = 82.4 and January 2001 is 80 + 2.5 + 0.2 = 82.7.
      for (int m = 1; m <= 12; ++m)
        madad.exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 80 + (y - 2000) * 2.5 + m * 0.2});
      // One row a calendar year, each starting the day after the last one ends, so no date from
      // 2000 to 2024 lacks a rate. For 2000 the rates are 2.0 + 2 = 4.0 and 5.0 + 0 = 5.0.
      madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?,?,?,?)"),
                 {QDate(y, 1, 1), QDate(y, 12, 31), 2.0 + y % 3, 5.0 + y % 4});
    }
    tx.commit();
  }
  const Database kont = Database::open(paths.KontMdbPath);
  // One transaction holds all the rows, 15 a file and so 150,000 in all; without it SQLite would
  // commit each insert by itself.
  Transaction tx(kont);
  kont.exec(QStringLiteral("INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0001','0001','המחאות'),"
                           " ('0002','0003','פתוח'), ('0009','0100','עיקול')"));
  // Read side by side with codes by the line number l, so both arrays need an entry for each of
  // the ten lines.
  const char* kinds[] = {"חיוב", "חיוב", "חיוב", "זיכוי", "חיוב", "זיכוי", "חיוב", "זיכוי", "זיכוי", "חיוב"};
  const char* codes[] = {"0000", "0010", "0011", "0001", "0012", "0015", "0017", "0016", "0001", "0099"};
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = tikNum(i);
    kont.exec(QStringLiteral("INSERT INTO TIK (NUM, K, Status, OD_NUM, SCHUM_HOV, IDKUN_DT_S) VALUES (?,'1','3',?,?,?)"),
              {tik, QString::number(10000 + i % 50), QString::number(5000 + i % 300) + QStringLiteral(".00"),
               QDate(2015 + i % 8, 1 + i % 12, 1)});
    kont.exec(QStringLiteral("INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES (?,'01',?,'זוכה',?)"),
              {tik, QString::number(i), QString::number(i % 400)});
    // Debtor IDs run from 900001 to 910000 and so never meet the creditors' IDs, which are 1 to
    // 10000.
    kont.exec(QStringLiteral("INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME, F_NAME, OD_NUM) VALUES (?,'01',?,'חייב',?,?)"),
              {tik, QString::number(900000 + i), QString::number(i), QString::number(20000 + i % 30)});
    const int y = 2010 + i % 12;
    for (int l = 0; l < 10; ++l)
      kont.exec(QStringLiteral("INSERT INTO TNHSH (TIK_NUM, ERECH_DT, PAY_DT, TIMEX, SUG_TNUA, KOD_TNUA, SCHUM, ASMACHTA,"
                               " ITRA_HOV) VALUES (?,?,?,?,?,?,?,?,?)"),
                {tik, QDate(y, 1 + l, 10), QDate(y, 1 + l, 10), QStringLiteral("10:00"), QString::fromUtf8(kinds[l]),
                 QString::fromLatin1(codes[l]), 100.0 + l * 10 + i % 13, l == 1 ? QStringLiteral("שכ\"ט") : QString(),
                 l % 3 == 0 ? QVariant(4000.0 + i % 500 - l * 50) : QVariant()});
    for (int a = 0; a < 2; ++a)
      kont.exec(QStringLiteral("INSERT INTO ALICH (TIK_NUM, NUM, K, BAKASHA_DT) VALUES (?,?,'0100',?)"),
                {tik, QString::number(a + 1), QDate(y, 3 + a, 1)});
  }
  tx.commit();
}

// The first benchmark to call this pays for the filling and later calls find it done. Each
// benchmark calls it ahead of its timing loop, so the filling is never measured. They all share
// the one database.
void office() {
  static QTemporaryDir dir;
  // A static's initializer runs once, which is what keeps the rows from being inserted twice. It
  // uses dir, so dir has to be declared above it.
  static const bool made = [] {
    gvia::bench::makeOffice(dir.path());
    gvia::ctx().login.WorkDate = kWorkDate;
    fillOffice();
    return true;
  }();
  (void)made;
}

// All three dates are the working date, the same day the baseline passes to CourtInterest;
// changing one alone would have the two sides revalue to different days.
gvia::TReportsFilter filter() {
  gvia::TReportsFilter f;
  f.workDate = kWorkDate;
  f.tnTo = kWorkDate;
  f.balanceDate = kWorkDate;
  f.sort = 3;
  return f;
}

void BM_CustomReportRevaluedTable(benchmark::State& state) {
  office();
  int files = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const gvia::TReportsFilter f = filter();
    // Selecting the files and writing the table are both inside the clock. The count is kept for
    // the counter below, where a run that wrote fewer files than expected would show.
    files = gvia::WriteTikimMotaam2(gvia::SelectCustomFiles(f, {}), f).written;
    state.SetIterationTime(secondsSince(start));
  }
  state.counters["files"] = files;
}

void BM_CustomReportHtmlPage(benchmark::State& state) {
  office();
  const QString path = gvia::ctx().paths.WorkstationFolder + QStringLiteral("/TReportTikim.html");
  for (auto _ : state) {
    const auto start = Clock::now();
    const gvia::TReportsFilter f = filter();
    benchmark::DoNotOptimize(gvia::WriteCustomHtmlPage(gvia::SelectCustomFiles(f, {}), f, {}, path).files);
    state.SetIterationTime(secondsSince(start));
  }
}

// The baseline: every account line read in one query, each file's last stated balance found in
// memory and revalued to the working date.
void BM_BaselineReadAndRevalue(benchmark::State& state) {
  office();
  const QString kont = gvia::ctx().paths.KontMdbPath;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Made anew in each iteration, within the clock, so that nothing it holds can carry over from
    // one measurement to the next.
    gvia::RevaluationRun run;
    const gvia::Recordset rows = gvia::OpenQuery(
        kont, QStringLiteral("SELECT TIK_NUM, ERECH_DT, ITRA_HOV FROM TNHSH WHERE ITRA_HOV IS NOT NULL"
                             " ORDER BY TIK_NUM, ERECH_DT, TIMEX"));
    // Inserting under a key already present replaces its value, so the last row read for a file
    // wins. That is the latest balance only because the query sorts by date and time within each
    // file.
    QHash<QString, std::pair<double, QDate>> last;
    for (const QVariantList& r : rows.rows())
      last.insert(r[0].toString(), {r[2].toDouble(), gvia::dateFromStorage(r[1])});
    double total = 0;
    for (auto it = last.cbegin(); it != last.cend(); ++it)
      total += run.CourtInterest(it->first, it->second, kWorkDate).value;
    benchmark::DoNotOptimize(total);
    state.SetIterationTime(secondsSince(start));
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_CustomReportRevaluedTable)->Apply(settings);
BENCHMARK(BM_CustomReportHtmlPage)->Apply(settings);
BENCHMARK(BM_BaselineReadAndRevalue)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Connections are closed before main returns, because the static temporary folder that holds the
  // databases is removed after that.
  gvia::Database::closeAll();
  return 0;
}
