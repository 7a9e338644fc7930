// Revaluation, each figure beside an honest baseline in the same run (several repetitions; the
// min and the median are printed):
// - the 10,000 principal sums of an office by each of the five methods through the engine's entry
//   points, beside reading the rows alone;
// - a file card with 50 principal sums over 20 years loaded with revaluation (goal under 20 ms),
//   beside the same load without revaluation;
// - the balance of 1,000 files with 5 sums each, revalued (goal under 2 s), beside the nominal one;
// - 10,000 sums by court interest over 100 periods with the computing core (goal within 5x),
//   beside a plain loop doing the same arithmetic on plain arrays, prepared as the core is
//   prepared: the index of every day and every interest factor a line can need computed in
//   advance, outside the timed region, as the core has its whole-period factors from its rate
//   book and its part-period ones from a cache that outlasts a repetition (its total checked
//   equal to the core's).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "clients/FileBalance.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/results/Rounding.h"
#include "filecard/FileAccount.h"
#include "revaluation/Operations.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

constexpr int kSums = 10000;

// An office with 10,000 principal sums spread over 2010-2014, the price index of every month
// and yearly court-interest periods from 1990, and a half-yearly bank table.
void makeOffice(const QString& root) {
  gvia::Paths& paths = gvia::ctx().paths;
  paths.SetDataPaths(root + u"/data/"_s);
  paths.WorkstationFolder = root + u"/ws"_s;
  paths.LocalMdbPath = paths.WorkstationFolder + u"/LOCAL.db"_s;
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(paths.WorkstationFolder);
  gvia::BuildLocalTables();
  gvia::CreateNewOffice();
  gvia::ctx().login.WorkDate = QDate(2015, 6, 1);
  gvia::ctx().sherokh.ZeroIndexWarning = {};

  const gvia::Database madad = gvia::Database::open(paths.MadadMdbPath);
  gvia::Transaction m(madad);
  for (int y = 1989; y <= 2015; ++y)
    for (int month = 1; month <= 12; ++month)
      madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                 {QString::number(y), QString::number(month).rightJustified(2, u'0'),
                  100.0 + (y - 1989) * 12 + month});
  for (int y = 1990; y <= 2015; ++y)
    madad.exec(
        u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1) VALUES (?, ?, ?, ?, ?)"_s,
        {QDate(y, 1, 1), QDate(y, 12, 31), 2.0 + y % 3, 4.0 + y % 4, y % 2 ? u"k"_s : QString()});
  m.commit();

  const gvia::Database main = gvia::Database::open(paths.MainMdbPath);
  gvia::Transaction t(main);
  for (int y = 2009; y <= 2015; ++y) {
    main.exec(
        u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES ('01', ?, ?, 6)"_s,
        {QDate(y, 1, 1), QDate(y, 6, 30)});
    main.exec(
        u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES ('01', ?, ?, 8)"_s,
        {QDate(y, 7, 1), QDate(y, 12, 31)});
  }
  for (int i = 0; i < kSums; ++i)
    main.exec(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, AhozRibit, "
        u"JoinMonths, "
        "TAVLARIB) VALUES (?, ?, ?, ?, '01', 0, 5, '03', '01')"_s,
        {QString::number(i / 50).rightJustified(6, u'0'), QString::number(i % 50 + 1).rightJustified(2, u'0'),
         1000.0 + i * 1.37, QDate(2010, 1, 1).addDays(i % 1800)});
  t.commit();
}

struct Sum {
  double amount;
  QDate date;
  double rate;
  int months;
  QString table;
};

QList<Sum> readSums() {
  const gvia::Recordset rs =
      gvia::Database::open(gvia::ctx().paths.MainMdbPath)
          .query(
              u"SELECT SCHOM, TARKEREN, AhozRibit, JoinMonths, TAVLARIB FROM KRANOT WHERE TIKNUM < '700000' "
              "ORDER BY TIKNUM, NUMINTIK"_s);
  QList<Sum> sums;
  sums.reserve(rs.recordCount());
  for (const QVariantList& r : rs.rows())
    sums.append({r[0].toDouble(), gvia::dateFromStorage(r[1]), r[2].toDouble() / 100.0, r[3].toInt(),
                 r[4].toString().left(2)});
  return sums;
}

// Min and median over the repetitions, beside the mean.
double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
template <class B>
B* repeated(B* b, int repetitions) {
  return b->Repetitions(repetitions)->ReportAggregatesOnly(true)->ComputeStatistics("min", minOf);
}

void BM_ReadRowsOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readSums());
  state.counters["sums"] = kSums;
}
BENCHMARK(BM_ReadRowsOnly)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { repeated(b, 5); });

void BM_Revalue(benchmark::State& state) {
  const int method = int(state.range(0));
  const QDate end = gvia::ctx().login.WorkDate;
  for (auto _ : state) {
    gvia::RevaluationRun run;  // one reading of the rate tables for the whole pass
    double total = 0.0;
    for (const Sum& s : readSums()) {
      switch (gvia::SherokhMethod(method)) {
        case gvia::SherokhMethod::PsikatRibit:
          total += gvia::SherokhPsikatRibit(s.amount, s.date, end, false, false, QDate());
          break;
        case gvia::SherokhMethod::HalanatSakhar:
          total += gvia::SherokhHalanatSakhar(s.amount, s.date, end, false);
          break;
        case gvia::SherokhMethod::RibitBankait:
          total += gvia::SherokhRibitBankait(s.amount, s.date, end, s.table, s.months, false);
          break;
        case gvia::SherokhMethod::RibitLoTsmoda:
          total += gvia::SherokhRibitLoTsmoda(s.amount, s.rate, s.date, end, s.months, false);
          break;
        case gvia::SherokhMethod::RibitTsmoda:
          total += gvia::SherokhRibitTsmoda(s.amount, s.rate, s.date, end, s.months, false);
          break;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetLabel(gvia::SherokhMethodCaption(method).toStdString());
  state.counters["sums"] = kSums;
}
BENCHMARK(BM_Revalue)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](auto* b) {
  repeated(b, 5);
});

// ---- A card of 50 sums over 20 years -------------------------------------------------------

// File 900000 of type 05: 50 principal sums, one every 146 days from 01/01/1995, kinds 01 to 03,
// all by court interest; the office's periods and indices cover 1990-2015 (the working date is
// 01/06/2015).
void addCardFile() {
  const gvia::Database main = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  gvia::Transaction t(main);
  for (int i = 0; i < 50; ++i)
    main.exec(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES "
        "('900000', ?, ?, ?, ?, 0)"_s,
        {QString::number(i + 1).rightJustified(2, u'0'), 1000.0 + 37.5 * i,
         QDate(1995, 1, 1).addDays(146 * i), QString::number(i % 3 + 1).rightJustified(2, u'0')});
  t.commit();
}

void BM_Card50Sums(benchmark::State& state) {
  const bool revalue = state.range(0) != 0;
  for (auto _ : state) {
    gvia::RevaluationRun run;
    benchmark::DoNotOptimize(
        gvia::PrincipalTotal(gvia::ctx().paths.MainMdbPath, u"900000"_s, u"05"_s, revalue, QDate()));
  }
  state.SetLabel(revalue ? "revalued (goal < 20 ms)" : "baseline: the same load, nominal");
}
BENCHMARK(BM_Card50Sums)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
  repeated(b, 7);
});

// ---- The balance of 1,000 files with 5 sums each -------------------------------------------

// Files 700000-700999 of type 05, 5 principal sums each from 2009-2014 (addBalanceFiles).
void BM_Balance1000Files(benchmark::State& state) {
  const bool revalue = state.range(0) != 0;
  const QString path = gvia::ctx().paths.MainMdbPath;
  for (auto _ : state) {
    gvia::RevaluationRun run;
    double total = 0.0;
    for (int f = 0; f < 1000; ++f)
      total += gvia::CalcHeshbon(path, QString::number(700000 + f), u"05"_s, revalue).YETRA();
    benchmark::DoNotOptimize(total);
  }
  state.SetLabel(revalue ? "revalued (goal < 2 s)" : "baseline: the same balances, nominal");
}
BENCHMARK(BM_Balance1000Files)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply([](auto* b) { repeated(b, 5); });

void addBalanceFiles() {
  const gvia::Database main = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  gvia::Transaction t(main);
  for (int f = 0; f < 1000; ++f)
    for (int i = 0; i < 5; ++i)
      main.exec(
          u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES (?, ?, ?, ?, ?, 0)"_s,
          {QString::number(700000 + f), QString::number(i + 1).rightJustified(2, u'0'), 500.0 + f + 10.0 * i,
           QDate(2009, 1, 1).addDays((f * 7 + i * 300) % 2000),
           QString::number(i % 3 + 1).rightJustified(2, u'0')});
  t.commit();
}

// ---- 10,000 sums by court interest over 100 periods ---------------------------------------

// 100 quarterly periods 1990-2014 and a monthly index that moves, in memory; 10,000 sums that
// start in the first period and end on 31/12/2014, so every sum crosses all 100.
struct HundredPeriods {
  std::shared_ptr<const gvia::RateBook> rates;
  std::vector<double> sums;
  std::vector<QDate> starts;
  QDate end{2014, 12, 31};
};

const HundredPeriods& hundredPeriods() {
  static const HundredPeriods data = [] {
    HundredPeriods h;
    QList<gvia::IndexRow> indices;
    for (int y = 1989; y <= 2015; ++y)
      for (int m = 1; m <= 12; ++m)
        indices.append({QString::number(y), QString::number(m).rightJustified(2, u'0'),
                        100.0 + (y - 1989) * 9.1 + m * 0.73});
    QList<gvia::RatePeriod> periods;
    for (int q = 0; q < 100; ++q) {
      const QDate from = QDate(1990, 1, 1).addMonths(3 * q);
      periods.append(
          {from, from.addMonths(3).addDays(-1), 2.0 + q % 5, 4.0 + q % 7, q % 4 == 0 ? u"k"_s : QString()});
    }
    h.rates =
        std::make_shared<const gvia::RateBook>(indices, periods, QHash<QString, QList<gvia::RatePeriod>>());
    for (int i = 0; i < 10000; ++i) {
      h.sums.push_back(1000.0 + i * 1.37);
      h.starts.push_back(QDate(1990, 1, 1).addDays(i % 80));
    }
    return h;
  }();
  return data;
}

// The computing core's total of the 10,000 sums, and the plain loop's, which must be the same.
double coreTotal(const HundredPeriods& h) {
  double total = 0.0;
  for (size_t i = 0; i < h.sums.size(); ++i)
    total += gvia::RevalueCourtInterest(*h.rates, h.sums[i], h.starts[i], h.end).value;
  return total;
}

void BM_Court10000Sums100Periods(benchmark::State& state) {
  const HundredPeriods& h = hundredPeriods();
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(coreTotal(h));
    state.SetIterationTime(secondsSince(start));
  }
  state.SetLabel("computing core");
}
BENCHMARK(BM_Court10000Sums100Periods)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1)->Apply([](auto* b) {
  gvia::bench::minAndMedian(b);
});

// The same walk and arithmetic over plain arrays, prepared as the core is: the index of every
// day and the interest factor of every line computed in advance. The core takes a whole
// period's factor from its rate book (made once, before the timed region) and a part period's
// from a cache kept across calculations and repetitions, so after the first repetition it
// computes no power at all; the loop likewise takes each factor from a table made before the
// timed region, by the period and the line's days. Per sum: the rounding to cents, then per
// period the linkage by the index of its two ends, the interest factor (the period's own for a
// whole period, else by the days) and the running sum, its linkage and interest kept as the core
// keeps them. Its total must equal the core's.
struct PlainPeriod {
  qint64 from, to;           // its first day and where its days end (the day after its last)
  double whole;              // the factor from the period's first day to where its days end
  std::vector<double> part;  // the factor over a line of n days, at n
};

double plainTotal(const HundredPeriods& h, const std::vector<PlainPeriod>& periods, const std::vector<double>& dayIndex,
                  qint64 firstDay) {
  const qint64 end = h.end.toJulianDay();
  double total = 0.0;
  for (size_t i = 0; i < h.sums.size(); ++i) {
    double running = gvia::RoundCents(h.sums[i]);
    double linkage = 0.0, interest = 0.0;
    qint64 from = h.starts[i].toJulianDay();
    for (const PlainPeriod& p : periods) {
      if (p.to <= from) continue;
      const qint64 to = std::min(p.to, end);
      const double linked = running * dayIndex[size_t(to - firstDay)] / dayIndex[size_t(from - firstDay)];
      const double grown = linked * (from == p.from && to == p.to ? p.whole : p.part[size_t(to - from)]);
      linkage += linked - running;
      interest += grown - linked;
      running += (linked - running) + (grown - linked);
      if (to == end) break;
      from = to;
    }
    benchmark::DoNotOptimize(linkage + interest);
    total += running;
  }
  return total;
}

void BM_Court10000Sums100PeriodsPlainLoop(benchmark::State& state) {
  const HundredPeriods& h = hundredPeriods();
  // Every period's factors: its whole span's as the rate book keeps it, and one for each length
  // of a line inside it, at its arrears percent (no sum has a judgment date).
  std::vector<PlainPeriod> periods;
  const QList<gvia::RatePeriod>& court = h.rates->CourtPeriods();
  for (qsizetype i = 0; i < court.size(); ++i) {
    const gvia::RatePeriod& p = court[i];
    PlainPeriod plain{p.from.toJulianDay(), h.rates->CourtPeriodEnds()[size_t(i)].toJulianDay(),
                      h.rates->CourtPeriodFactors()[size_t(i)].arrears, {}};
    for (qint64 days = 0; days <= plain.to - plain.from; ++days)
      plain.part.push_back(gvia::CourtInterestFactor(days, p.arrearsPercent / 100.0, p.mark == u"k"_s));
    periods.push_back(std::move(plain));
  }
  // The index of every day from the first start to the end, by the rule of the 15th.
  const qint64 firstDay = QDate(1990, 1, 1).toJulianDay();
  std::vector<double> dayIndex;
  for (qint64 d = firstDay; d <= h.end.toJulianDay(); ++d) dayIndex.push_back(h.rates->Index(QDate::fromJulianDay(d)).value);
  if (plainTotal(h, periods, dayIndex, firstDay) != coreTotal(h)) state.SkipWithError("the totals differ");
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(plainTotal(h, periods, dayIndex, firstDay));
    state.SetIterationTime(secondsSince(start));
  }
  state.SetLabel("baseline: plain loop, the index of each day and every factor in advance");
}
BENCHMARK(BM_Court10000Sums100PeriodsPlainLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1)->Apply([](auto* b) {
  gvia::bench::minAndMedian(b);
});

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gvia::ScopedContext context;
  makeOffice(dir.path());
  addCardFile();
  addBalanceFiles();
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_Court10000Sums100Periods", "BM_Court10000Sums100PeriodsPlainLoop"}});
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
