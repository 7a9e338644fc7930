// The general report of internal files over an office of 10,000 files (judgment, bills,
// fixed-sum and other files, each with principals and actions), nominal and revalued to the
// working date, beside a baseline that reads the same amounts in one query and revalues each
// one, with nothing looked up or written. The revalued report must take under 5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "reports/internal/GeneralFilesReport.h"
#include "revaluation/RevaluationCore.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;
constexpr int kFiles = 10000;
// The report gets this date through the login, and the baseline passes it to CourtInterest, so
// both revalue to the same day. It must stay later than every amount made below (the last falls on
// 2020-04-15) and inside the years of the rate tables, 2000 to 2024.
const QDate kWorkDate(2024, 6, 1);

QString iso(int year, int month, int day) { return QDate(year, month, day).toString(Qt::ISODate); }

void fillOffice() {
  using gvia::Database;
  using gvia::Transaction;
  const auto& paths = gvia::ctx().paths;
  const Database madad = Database::open(paths.MadadMdbPath);
  {
    Transaction tx(madad);
    // Both tables are emptied first, so that the rates are exactly the ones inserted here,
    // whatever makeOffice left in them.
    madad.exec(QStringLiteral("DELETE FROM MADADIM"));
    madad.exec(QStringLiteral("DELETE FROM AHOZIRIBIT"));
    for (int y = 2000; y <= 2024; ++y) {
      // The index rises every month, across the turn of the year too: December 2000 gives 80 + 0 +
      // 2.4 = 82.4 and January 2001 gives 80 + 2.5 + 0.2 = 82.7.
      for (int m = 1; m <= 12; ++m)
        madad.exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 80 + (y - 2000) * 2.5 + m * 0.2});
      // The two half-years leave no day of the year without a rate. The first half varies by year
      // (2001 gives 2.0 and 6.0, 2024 gives 4.0 and 5.0), while the second is fixed, so a long
      // span crosses many changes of rate.
      madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?,?,?,?)"),
                 {QDate(y, 1, 1), QDate(y, 6, 30), 2.0 + y % 3, 5.0 + y % 4});
      madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?,?,?,?)"),
                 {QDate(y, 7, 1), QDate(y, 12, 31), 2.5, 6.0});
    }
    tx.commit();
  }
  const Database main = Database::open(paths.MainMdbPath);
  // One transaction holds all the inserts of the office; without it SQLite would commit each
  // statement by itself, which is far slower over this many rows.
  Transaction tx(main);
  const char* types[] = {"02", "01", "07", "08"};
  for (const char* t : types)
    main.exec(QStringLiteral("INSERT INTO SOGTIK (CODE, NAME) VALUES (?, 'סוג')"), {QString::fromLatin1(t)});
  for (const char* list : {"01", "07", "08"}) {
    const QString l = QString::fromLatin1(list);
    main.exec(QStringLiteral("INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES (?, '013', 'הוצאה', 'hz'),"
                             " (?, '020', 'שכט', 's1'), (?, '030', 'תשלום', 'ts'), (?, '050', 'לקוח', 'tl')"),
              {l, l, l, l});
  }
  for (int c = 1; c <= 200; ++c)
    main.exec(QStringLiteral("INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES (?, 'לקוח', ?)"),
              {QString::number(c).rightJustified(6, u'0'), QString::number(c)});
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = QString::number(i).rightJustified(6, u'0');
    // The four types take turns, 2,500 files each: file 4 is 02, file 5 is 01, file 6 is 07 and
    // file 7 is 08. As 4 and 15 share no factor, each type also meets every year from 2005 to
    // 2019.
    const QString type = QString::fromLatin1(types[i % 4]);
    const int y = 2005 + i % 15;
    // The client number stays within the 200 clients made above (file 200 belongs to client
    // 000001), which gives each client 50 files. The execution number is always ten digits: file
    // 42 gets 0100000042.
    main.exec(QStringLiteral("INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp, SIMON1) VALUES (?,?,?,?,'0')"),
              {tik, QString::number(i % 200 + 1).rightJustified(6, u'0'), type,
               QStringLiteral("01%1").arg(i, 8, 10, QLatin1Char('0'))});
    main.exec(QStringLiteral("INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY) VALUES (?, '01', 'חייב', ?, 'עיר')"),
              {tik, tik});
    // The type decides which table holds the principals. File 4, for one, gets 1004, 2004 and
    // 3004, dated the 10th of January, February and March 2009. Type 08 matches no branch and has
    // only the actions below.
    if (type == QStringLiteral("02")) {
      for (int k = 1; k <= 3; ++k)
        main.exec(QStringLiteral("INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES (?,?,?,?,?)"),
                  {tik, QStringLiteral("0%1").arg(k), QStringLiteral("0%1").arg(k), 1000.0 * k + i % 97, iso(y, k, 10)});
    } else if (type == QStringLiteral("01")) {
      for (int k = 1; k <= 2; ++k)
        main.exec(QStringLiteral("INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES (?,?,?,?)"),
                  {tik, QStringLiteral("0%1").arg(k), 800.0 + i % 53, iso(y, k + 2, 1)});
    } else if (type == QStringLiteral("07")) {
      main.exec(QStringLiteral("INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE) VALUES (?,'01',?,?)"),
                {tik, 2500.0 + i % 11, iso(y, 5, 5)});
    }
    const char* codes[] = {"013", "020", "030", "050"};
    // Actions fall in the year after the principals, one a month from January to April, in the
    // order of the codes.
    for (int a = 0; a < 4; ++a)
      main.exec(QStringLiteral("INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES (?,?,?,?,?)"),
                {tik, QStringLiteral("0000%1").arg(a + 1), QString::fromLatin1(codes[a]), iso(y + 1, a + 1, 15),
                 100.0 + a * 10 + i % 7});
  }
  tx.commit();
}

// The office is made once for every benchmark of the run.
void office() {
  // Declared before the flag below, whose initializer needs its path. Being static, the directory
  // lasts until after main returns.
  static QTemporaryDir dir;
  // The initializer of a static local runs once, on the first call, so later benchmarks reuse the
  // same rows, and a run whose filter picks no benchmark builds nothing.
  static const bool made = [] {
    gvia::bench::makeOffice(dir.path());
    gvia::ctx().login.WorkDate = kWorkDate;
    fillOffice();
    return true;
  }();
  (void)made;
}

void runReport(benchmark::State& state, bool revalued) {
  office();
  gvia::GeneralFilesChoice choice;
  choice.revalued = revalued;
  int files = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Made anew inside the timed span, as in the baseline, so that its cost counts on both sides.
    // It is not handed to the report, but stays alive until the iteration ends.
    gvia::RevaluationRun run;
    files =
        gvia::BuildGeneralFilesTable(gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.LocalMdbPath, choice);
    state.SetIterationTime(secondsSince(start));
  }
  state.counters["files"] = files;
}

void BM_GeneralFilesNominal(benchmark::State& state) { runReport(state, false); }
void BM_GeneralFilesRevalued(benchmark::State& state) { runReport(state, true); }

// The baseline: the amounts the revalued report counts (principals and the actions of the
// counted classes), read in one query and each revalued, totalled per file in memory.
void BM_BaselineReadAndRevalue(benchmark::State& state) {
  office();
  const QString main = gvia::ctx().paths.MainMdbPath;
  for (auto _ : state) {
    const auto start = Clock::now();
    gvia::RevaluationRun run;
    // UNION ALL keeps equal rows, which a plain UNION would merge and so lose from the totals.
    // Code 050 is left out. That makes 7,500 + 5,000 + 2,500 + 30,000 = 45,000 amounts, each as
    // file, sum and date, the order in which the loop reads them.
    const gvia::Recordset rows = gvia::OpenQuery(
        main,
        QStringLiteral("SELECT TIKNUM, SCHOM, TARKEREN FROM KRANOT UNION ALL SELECT TIKNUM, SCHOM, TARSHTAR FROM CHECKS"
                       " UNION ALL SELECT TIKNUM, SCHOM, KERENDATE FROM KRANOT_KATZOV UNION ALL"
                       " SELECT TikNum, Scom, TARPEOLA FROM PEOLOT WHERE CODEPEOLA IN ('013','020','030')"));
    QHash<QString, double> totals;
    // A file met for the first time starts from 0.0, as QHash value-initializes a new entry.
    for (const QVariantList& r : rows.rows())
      totals[r[0].toString()] +=
          run.CourtInterest(r[1].toDouble(), gvia::dateFromStorage(r[2]), kWorkDate).value;
    benchmark::DoNotOptimize(totals.size());
    state.SetIterationTime(secondsSince(start));
  }
}

void settings(benchmark::internal::Benchmark* b) {
  // The fixed count stops the library from raising the iterations to fill its minimum time;
  // repetition comes from minAndMedian instead.
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_GeneralFilesNominal)->Apply(settings);
BENCHMARK(BM_GeneralFilesRevalued)->Apply(settings);
BENCHMARK(BM_BaselineReadAndRevalue)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Connections are closed here because the office's directory is removed only after main, when
  // its static is destroyed, and some platforms cannot delete files that are still open.
  gvia::Database::closeAll();
  return 0;
}
