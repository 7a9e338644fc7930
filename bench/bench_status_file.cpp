// The bank status file for 10,000 marked bank files (one debtor, two debts, a proceeding, a fee
// and a payment each), beside the revaluation it calls: the same court-interest calculations
// (each debt, the fee and the payment for the balances, the fee and the payment again for their
// interest and linkage) from values read beforehand. Several repetitions; min and median printed.
// Goal: writing adds under 20% to the revaluation time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "bank/leumi/StatusFile.h"
#include "core/data/Database.h"
#include "revaluation/RevaluationCore.h"
#include "shell/BankSetup.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kFiles = 10000;
const QDate kWorkDate(2024, 5, 1);

struct Sum {
  double amount;
  QDate from;
};
std::vector<Sum> gSums;  // every court-interest calculation the file makes, in order

void fillOffice() {
  const QString main = gvia::ctx().paths.MainMdbPath;
  gvia::BuildBankNewTables(main);
  gvia::BuildSogTik_Bank_WithKranot(main);
  const gvia::Database madad = gvia::Database::open(gvia::ctx().paths.MadadMdbPath);
  {
    gvia::Transaction tx(madad);
    for (int y = 2000; y <= 2024; ++y) {
      for (int m = 1; m <= 12; ++m)
        madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 80.0 + (y - 2000) * 2.5 + m * 0.2});
      madad.exec(u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, 2, 4)"_s,
                 {QDate(y, 1, 1), QDate(y, 12, 31)});
    }
    tx.commit();
  }
  const gvia::Database db = gvia::Database::open(main);
  gvia::Transaction tx(db);
  db.exec(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
  db.exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('77','160','פסק דין','',''),"
          " ('77','300','שכ\"ט','ח','s1'), ('77','400','תשלום','ז','ts')"_s);
  db.exec(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME) VALUES ('12345','כהן ושות')"_s);
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = QString::number(i).rightJustified(6, u'0');
    const QDate d1 = QDate(2010, 1, 1).addDays(i % 3000);
    const QDate d2 = d1.addDays(200);
    db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, STATUS, Simon2, REM) VALUES (?, '77', ?, '1', 'X', 'הערה')"_s,
            {tik, u"01"_s + QString::number(i).rightJustified(8, u'0')});
    db.exec(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE, NAME_NETVA) VALUES (?, ?, '001', '12', 'ישראלי')"_s,
            {tik, QString::number(1000000 + i)});
    db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, CITY) VALUES (?, '01', 'ישראלי', 'ישראל', '12345678', 'חיפה')"_s,
            {tik});
    db.exec(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, '01', ?, ?), (?, '02', ?, ?)"_s,
            {tik, 1000.0 + i, d1, tik, 500.0, d2});
    db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
            " (?, '00001', '160', ?, NULL, '01'), (?, '00002', '300', ?, 1170, '01'), (?, '00003', '400', ?, -250, '01')"_s,
            {tik, d1, tik, d2, tik, d2.addDays(30)});
    gSums.push_back({1000.0 + i, d1});
    gSums.push_back({500.0, d2});
    gSums.push_back({1170, d2});
    gSums.push_back({-250, d2.addDays(30)});
    gSums.push_back({1170, d2});
    gSums.push_back({-250, d2.addDays(30)});
  }
  tx.commit();
}

void BM_StatusFile10000(benchmark::State& state) {
  QTemporaryDir out;
  for (auto _ : state) {
    const auto start = gvia::bench::Clock::now();
    gvia::RevaluationRun run;
    const gvia::StatusBuildResult r =
        gvia::BuildStatusFile(gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.AdvBankMdbPath,
                              out.filePath(u"status.txt"_s), kWorkDate, run);
    benchmark::DoNotOptimize(r.lines);
    state.SetIterationTime(gvia::bench::secondsSince(start));
  }
}

void BM_RevaluationItCalls(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = gvia::bench::Clock::now();
    gvia::RevaluationRun run;
    double total = 0;
    for (const Sum& s : gSums) total += run.CourtInterest(s.amount, s.from, kWorkDate).value;
    benchmark::DoNotOptimize(total);
    state.SetIterationTime(gvia::bench::secondsSince(start));
  }
}

BENCHMARK(BM_StatusFile10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](auto* b) {
  gvia::bench::minAndMedian(b, 5);
});
BENCHMARK(BM_RevaluationItCalls)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](auto* b) {
  gvia::bench::minAndMedian(b, 5);
});

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::bench::makeOffice(dir.path());
  gvia::ctx().login.WorkDate = kWorkDate;
  fillOffice();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
