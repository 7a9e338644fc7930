// Loading the execution-office file card for a file of 500 account lines, 50 principal sums
// and 200 proceedings (with its parties, requests and notices):
// - Load: the card's data read whole and its figures computed, without revaluation;
// - LoadRevalued: the same with the three balances revalued by court interest over a price
//   index that moves every month;
// - Window: the card window loading the file and painting every tab's current row;
// - RawQueries: the baseline: the same tables of the file read by one prepared statement each,
//   every column, on the same connection, without the data layer or the figures.
// The goal: a load under 50 ms without revaluation and under 100 ms with it.
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "BenchSupport.h"
#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TikCardAlichTab.h"
#include "comm/card/ui/TikCardBakashaTab.h"
#include "comm/card/ui/TikCardKranotTab.h"
#include "comm/card/ui/TikCardNoticesTabs.h"
#include "comm/card/ui/TikCardPartiesTab.h"
#include "core/data/Database.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

// This one number keys the filling in office() and the reads in all four measures, so a change
// here moves them together.
const QString kTik = u"0112345671"_s;

// Members are destroyed in reverse order, so the context goes before the temporary directory,
// whose destructor deletes the files.
struct Office {
  QTemporaryDir dir;
  gvia::AppContext context;
};

// Builds the filled office on the first call and hands the same one to later calls, so the
// measures share one set of rows and the filling is done once per run. The static lives until
// after main returns.
Office& office() {
  static std::unique_ptr<Office> o;
  if (o) {
    // A reused office must be made current again, since the measures find their paths and login
    // through ctx().
    gvia::AppContext::setCurrent(&o->context);
    return *o;
  }
  o = std::make_unique<Office>();
  // Has to come before the lines below, which write the login and read the paths through ctx().
  gvia::AppContext::setCurrent(&o->context);
  gvia::bench::makeOffice(o->dir.path());
  gvia::ctx().login.WorkDate = QDate(2024, 6, 1);
  gvia::ctx().login.IsAdmin = true;
  {
    const gvia::Database madad = gvia::Database::open(gvia::ctx().paths.MadadMdbPath);
    gvia::Transaction tx(madad);
    // The index rises every month, across year ends too: December 2000 gives 100 + 0 + 2.4 =
    // 102.4, January 2001 gives 100 + 2.5 + 0.2 = 102.7, and December 2024 ends at 162.4.
    for (int y = 2000; y <= 2024; ++y)
      for (int m = 1; m <= 12; ++m)
        madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100 + (y - 2000) * 2.5 + m * 0.2});
    // One row a year, each starting the day after the previous one ends, so the rates cover 2000
    // to 2024 without a gap or an overlap.
    for (int y = 2000; y <= 2024; ++y)
      madad.exec(u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, 3, 6)"_s,
                 {QDate(y, 1, 1), QDate(y, 12, 31)});
    tx.commit();
  }
  const gvia::Database db = gvia::Database::open(gvia::ctx().paths.KontMdbPath);
  // All the file's rows go in under one transaction; otherwise SQLite would commit each insert by
  // itself and the filling would be much slower.
  gvia::Transaction tx(db);
  db.exec(u"INSERT INTO TIK (NUM, K, Status, SCHUM_HOV, IDKUN_DT_S) VALUES (?, '2', '1', '15000.00', ?)"_s,
          {kTik, QDate(2023, 1, 1)});
  for (int i = 1; i <= 5; ++i) {
    db.exec(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID_K, L_NAME, F_NAME) VALUES (?, ?, '0001', 'לוי', 'דן')"_s,
            {kTik, QString::number(i).rightJustified(2, u'0')});
    db.exec(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID_K, L_NAME, F_NAME, HAKIRA) VALUES (?, ?, '0001', 'כהן', 'רות', '1')"_s,
            {kTik, QString::number(i).rightJustified(2, u'0')});
  }
  // Lines fall a week apart, the last 499 * 7 = 3493 days after the first, in July 2019. That is
  // before the work date of June 2024, so the range the loads ask for covers them all. Every third
  // line is a credit, 167 of the 500.
  for (int i = 0; i < 500; ++i)
    db.exec(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA, ASMACHTA, ITRA_HOV) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {kTik, QDate(2010, 1, 1).addDays(i * 7), QString::number(i).rightJustified(8, u'0'),
             i % 3 == 0 ? u"זיכוי"_s : u"חיוב"_s, 100.0 + i, u"%1"_s.arg(i % 25, 4, 10, QLatin1Char('0')),
             i % 2 ? u"שכט"_s : u"הוצאה"_s, 10000.0 + i});
  for (int i = 0; i < 50; ++i)
    db.exec(u"INSERT INTO KRANOT (TIK_NUM, KEREN_NUM, OPEN_SCHOM, HOV_SCHOM) VALUES (?, ?, ?, ?)"_s,
            {kTik, u"%1"_s.arg(i, 4, 10, QLatin1Char('0')), 1000.0 * i, 900.0 * i});
  // Each proceeding gets one detail row, tied to it by the same ten-digit padded number. The K
  // codes wrap at 60, so proceeding 60 has 0000 again.
  for (int i = 0; i < 200; ++i) {
    db.exec(u"INSERT INTO ALICH (TIK_NUM, NUM, K, H_NUM, BAKASHA_DT, SCHUM) VALUES (?, ?, ?, '01', ?, 500)"_s,
            {kTik, QString::number(i).rightJustified(10, u'0'), u"%1"_s.arg(i % 60, 4, 10, QLatin1Char('0')),
             QDate(2015, 1, 1).addDays(i)});
    db.exec(u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50, TEUR_PARIT) VALUES (?, ?, '001', 'א', 'ב')"_s,
            {kTik, QString::number(i).rightJustified(10, u'0')});
  }
  for (int i = 0; i < 20; ++i) {
    db.exec(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, SIDURI, TAMTZIT) VALUES (?, '01', ?, ?, '001', 'בקשה')"_s,
            {kTik, QString::number(i), QDate(2016, 1, 1).addDays(i)});
    db.exec(u"INSERT INTO HODAOT (TIK_NUM, HODA_NUM, HODA_DT, SCHOM) VALUES (?, ?, ?, 10)"_s,
            {kTik, QString::number(i), QDate(2016, 1, 1).addDays(i)});
  }
  // Codes run from 0000 to count - 1 in the same four-digit form as the rows above; the counts 25,
  // 50 and 60 equal the ranges used for KOD_TNUA, KEREN_NUM and the K of ALICH.
  for (const auto& [table, count] : {std::pair{"0003", 5}, std::pair{"0004", 50}, std::pair{"0006", 25},
                                     std::pair{"0009", 60}})
    for (int i = 0; i < count; ++i)
      db.exec(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES (?, ?, 'תאור')"_s,
              {QString::fromLatin1(table), u"%1"_s.arg(i, 4, 10, QLatin1Char('0'))});
  tx.commit();
  return *o;
}

// A revaluation that returns the sum unchanged whatever the dates, so BM_Load goes through the
// same call as BM_LoadRevalued without the interest work.
gvia::Revalue none() {
  return [](double sum, const QDate&, const QDate&) { return sum; };
}

void BM_Load(benchmark::State& state) {
  office();
  for (auto _ : state) {
    // The clock starts after office() has filled the data and stops before the card is destroyed
    // at the end of the loop body, so neither is counted.
    const auto start = Clock::now();
    auto card = gvia::LoadTikCard(kTik, QDate(1900, 1, 1), gvia::ctx().login.WorkDate, gvia::ctx().login, none());
    benchmark::DoNotOptimize(card);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_LoadRevalued(benchmark::State& state) {
  office();
  for (auto _ : state) {
    const auto start = Clock::now();
    // The revaluation is created anew inside the timed span, so whatever it costs to set up counts
    // in every iteration.
    auto card = gvia::LoadTikCard(kTik, QDate(1900, 1, 1), gvia::ctx().login.WorkDate, gvia::ctx().login,
                                  gvia::courtInterestRevalue());
    benchmark::DoNotOptimize(card);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_Window(benchmark::State& state) {
  office();
  gvia::FormTQuery2 card;
  // The window is built and shown once, untimed. It must be visible, because Qt's repaint() does
  // nothing on a hidden widget.
  card.show();
  card.CurTikHozlp = kTik;
  for (auto _ : state) {
    const auto start = Clock::now();
    card.GetTables();
    // The tabs' own refreshes of their current rows, then the paint.
    for (QTimer* t : card.findChildren<QTimer*>()) t->stop();
    // No event loop runs between iterations, so the refreshes are called directly and their cost
    // falls inside the measured time.
    card.hiavim->refreshHiav();
    card.kranot->refreshKlal();
    card.alich->refreshAlich();
    card.bakasha->BakashaView();
    card.meida->refreshMeida();
    // repaint() paints at once, whereas update() would only queue a paint event that this loop
    // never processes.
    card.repaint();
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_RawQueries(benchmark::State& state) {
  office();
  sqlite3* db = nullptr;
  sqlite3_open_v2(gvia::ctx().paths.KontMdbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const char* sqls[] = {"SELECT * FROM TIK WHERE NUM = ?",        "SELECT * FROM ZOCI WHERE NUM_TIK = ?",
                        "SELECT * FROM HAIAV WHERE NUM_TIK = ?",  "SELECT * FROM KRANOT WHERE TIK_NUM = ?",
                        "SELECT * FROM TNHSH WHERE TIK_NUM = ?",  "SELECT * FROM ALICH WHERE TIK_NUM = ?",
                        "SELECT * FROM BAKASHA WHERE TIK_NUM = ?", "SELECT * FROM HODAOT WHERE TIK_NUM = ?",
                        "SELECT * FROM MEIDA WHERE TIK_NUM = ?",  "SELECT * FROM REMIND WHERE TIK_NUM = ?"};
  // Statements are prepared once before the loop, so the baseline times only binding, stepping and
  // reading columns.
  std::vector<sqlite3_stmt*> statements;
  for (const char* sql : sqls) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    statements.push_back(s);
  }
  // Must outlive the loop: SQLITE_STATIC tells SQLite to keep the pointer without copying the
  // text.
  const QByteArray tik = kTik.toUtf8();
  for (auto _ : state) {
    const auto start = Clock::now();
    qint64 bytes = 0;
    for (sqlite3_stmt* s : statements) {
      // A statement already stepped must be reset before SQLite accepts a new binding; on the
      // first pass this has no effect.
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, tik.constData(), int(tik.size()), SQLITE_STATIC);
      // Asking for the byte length makes SQLite fetch each column, turning numbers into text, and
      // the sum passed to DoNotOptimize keeps the reads from being dropped.
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) bytes += sqlite3_column_bytes(s, c);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetIterationTime(secondsSince(start));
  }
  // Finalizing comes first, since sqlite3_close refuses to close a connection that still has open
  // statements.
  for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
  sqlite3_close(db);
}

void unit(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
  gvia::bench::minAndMedian(b);
}

BENCHMARK(BM_Load)->Apply(unit);
BENCHMARK(BM_LoadRevalued)->Apply(unit);
BENCHMARK(BM_Window)->Apply(unit);
BENCHMARK(BM_RawQueries)->Apply(unit);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when QApplication is constructed, so this must precede it. A value
  // already set is kept; otherwise the run needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Set before the benchmarks run, since the first of them opens the databases through office().
  gvia::Database::setDurable(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Closes the databases while their directory still exists; the static office removes it only
  // after main returns.
  gvia::Database::closeAll();
  return 0;
}
