// Revaluing the 10,000 principal sums of an office to the working date by each of the five
// methods, beside the time of reading the rows alone: what a method costs is its time less the
// reading. Methods 0 and 2 also rewrite the workstation's line table once per sum.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "revaluation/Operations.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kSums = 10000;

// An office with 10,000 principal sums spread over 2010-2014, the price index of every month,
// yearly court-interest periods and a half-yearly bank table.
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
  for (int y = 2009; y <= 2015; ++y)
    for (int month = 1; month <= 12; ++month)
      madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                 {QString::number(y), QString::number(month).rightJustified(2, u'0'),
                  100.0 + (y - 2009) * 12 + month});
  for (int y = 2009; y <= 2015; ++y)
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
              u"SELECT SCHOM, TARKEREN, AhozRibit, JoinMonths, TAVLARIB FROM KRANOT ORDER BY TIKNUM, NUMINTIK"_s);
  QList<Sum> sums;
  sums.reserve(rs.recordCount());
  for (const QVariantList& r : rs.rows())
    sums.append({r[0].toDouble(), gvia::dateFromStorage(r[1]), r[2].toDouble() / 100.0, r[3].toInt(),
                 r[4].toString().left(2)});
  return sums;
}

void BM_ReadRowsOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readSums());
  state.counters["sums"] = kSums;
}
BENCHMARK(BM_ReadRowsOnly)->Unit(benchmark::kMillisecond);

void BM_Revalue(benchmark::State& state) {
  const int method = int(state.range(0));
  const QDate end = gvia::ctx().login.WorkDate;
  for (auto _ : state) {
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
BENCHMARK(BM_Revalue)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gvia::ScopedContext context;
  makeOffice(dir.path());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
