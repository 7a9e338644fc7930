// The bank status file for 10,000 marked bank files (one debtor, two debts, a proceeding, a fee
// and a payment each), beside the revaluation it calls, measured two ways in the same run:
// - the calculation alone: the same court-interest calculations as the file makes, four for each
//   bank file (each debt, the fee and the payment, each once: the balances of record 20 and the
//   interest and linkage of record 60 take the same calculation), figures only without their
//   lines as the file makes them, from values held in memory beforehand;
// - the revaluation with its reads: the same calculations, their sums and dates read from Main.db
//   for the marked files first, as any revaluation of those files must.
// Beside them, the floor that the staging and the saving set by themselves: the same rows
// deleted from and inserted into the staging tables in one durable transaction, and the same
// bytes saved to the file, with nothing read from the register, formed or revalued.
// The four are run in turn, several times, so the machine's load falls on each alike; min and
// median printed, of wall time and of the process's CPU time (every thread's: the build stages
// and writes on threads of its own), and the file beside the sum of its floor and the
// revaluation with its reads, the least that the same work can cost.
// Goal: the file within 1.2x of that sum, on wall time and on CPU time.
// Two more measures in each turn tell the file's ratio apart from the machine's: the file again
// held to one processor (its work, without what running its threads side by side costs here),
// and the sum again (the same work twice: how far the load alone moves a ratio of medians in the
// same run).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sched.h>

#include "BenchSupport.h"
#include "bank/leumi/StatusFile.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/Statement.h"
#include "revaluation/RevaluationCore.h"
#include "shell/BankSetup.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kFiles = 10000;
// Eleven turns each. The CPU time of a turn moves by up to a half with the machine's load, in
// spells that fall on some turns and not others; more turns do not steady the ratio of the
// medians much further (with thirty-one it still moved between runs as with eleven): a spell
// slows the file, which works on three threads, more than the single-threaded measures beside
// it (its user time rose by about a tenth where theirs hardly moved).
constexpr int kRuns = 11;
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
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'),
                    80.0 + (y - 2000) * 2.5 + m * 0.2});
      madad.exec(
          u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, 2, 4)"_s,
          {QDate(y, 1, 1), QDate(y, 12, 31)});
    }
    tx.commit();
  }
  const gvia::Database db = gvia::Database::open(main);
  gvia::Transaction tx(db);
  db.exec(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
  db.exec(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('77','160','פסק דין','',''),"
      " ('77','300','שכ\"ט','ח','s1'), ('77','400','תשלום','ז','ts')"_s);
  db.exec(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME) VALUES ('12345','כהן ושות')"_s);
  // The office's one lawyer, whom a file without a lawyer of its own sends.
  db.exec(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('1','כהן','רן')"_s);
  for (int i = 1; i <= kFiles; ++i) {
    const QString tik = QString::number(i).rightJustified(6, u'0');
    const QDate d1 = QDate(2010, 1, 1).addDays(i % 3000);
    const QDate d2 = d1.addDays(200);
    db.exec(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, STATUS, Simon2, REM) VALUES (?, '77', ?, '1', 'X', 'הערה')"_s,
        {tik, u"01"_s + QString::number(i).rightJustified(8, u'0')});
    db.exec(
        u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE, NAME_NETVA) VALUES (?, ?, '001', '12', 'ישראלי')"_s,
        {tik, QString::number(1000000 + i)});
    db.exec(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, CITY) VALUES (?, '01', 'ישראלי', 'ישראל', '12345678', 'חיפה')"_s,
        {tik});
    db.exec(
        u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, '01', ?, ?), (?, '02', ?, ?)"_s,
        {tik, 1000.0 + i, d1, tik, 500.0, d2});
    db.exec(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
        " (?, '00001', '160', ?, NULL, '01'), (?, '00002', '300', ?, 1170, '01'), (?, '00003', '400', ?, -250, '01')"_s,
        {tik, d1, tik, d2, tik, d2.addDays(30)});
    gSums.push_back({1000.0 + i, d1});
    gSums.push_back({500.0, d2});
    gSums.push_back({1170, d2});
    gSums.push_back({-250, d2.addDays(30)});
  }
  tx.commit();
}

// Wall time and the CPU time of the whole process (all its threads), in seconds.
struct Times {
  double wall = 0;
  double cpu = 0;
};

double processCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times what the function does: the wall clock and the CPU time of every thread of the process
// between its start and its end (threads it started and joined included).
template <typename F>
Times timed(F&& work) {
  const double cpu = processCpu();
  const auto start = gvia::bench::Clock::now();
  work();
  return {gvia::bench::secondsSince(start), processCpu() - cpu};
}

Times statusFile(const QString& out) {
  return timed([&] {
    gvia::RevaluationRun run;
    const gvia::StatusBuildResult r = gvia::BuildStatusFile(
        gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.AdvBankMdbPath, out, kWorkDate, run);
    benchmark::DoNotOptimize(r.lines);
  });
}

Times calculationAlone() {
  return timed([&] {
    gvia::RevaluationRun run;
    double total = 0;
    for (const Sum& s : gSums) total += run.CourtInterestTotals(s.amount, s.from, kWorkDate).value;
    benchmark::DoNotOptimize(total);
  });
}

// The sums of the marked files read from Main.db (their principal sums, and their actions with an
// account class or a debit or credit mark), then revalued, figures only: an action with both a
// class and a mark takes one calculation for both, as in the file.
Times revaluationWithReads() {
  return timed([&] {
    gvia::RevaluationRun run;
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    const QString marked = u" JOIN TIKIM T ON T.TikNum = %1.TIKNUM AND T.SOG_TIK = '77' AND T.Simon2 = 'X'"_s;
    double total = 0;
    gvia::Statement& debts = db.prepared(
        u"SELECT KRANOT_TVEA.SCHOM, KRANOT_TVEA.TARKEREN FROM KRANOT_TVEA"_s + marked.arg(u"KRANOT_TVEA"_s));
    debts.bind({});
    while (debts.step()) {
      const QDate from = gvia::dateFromStorage(debts.value(1));
      if (from.isValid()) total += run.CourtInterestTotals(debts.value(0).toDouble(), from, kWorkDate).value;
    }
    debts.reset();
    gvia::Statement& actions = db.prepared(
        u"SELECT PEOLOT.Scom, PEOLOT.TARPEOLA, SOGPEOLA.HATAKH, SOGPEOLA.HOVA_ZCOT FROM PEOLOT JOIN SOGPEOLA "
        u"ON"
        " PEOLOT.CODEPEOLA = SOGPEOLA.CODE AND SOGPEOLA.SOG_TIK = '77'"_s +
        marked.arg(u"PEOLOT"_s) + u" WHERE PEOLOT.Scom IS NOT NULL"_s);
    actions.bind({});
    while (actions.step()) {
      const QDate from = gvia::dateFromStorage(actions.value(1));
      if (!from.isValid()) continue;
      const bool classed = !actions.value(2).toString().trimmed().isEmpty();
      const bool marked = !actions.value(3).toString().trimmed().isEmpty();
      if (!classed && !marked) continue;
      const gvia::Revaluation r = run.CourtInterestTotals(actions.value(0).toDouble(), from, kWorkDate);
      if (classed) total += r.value;
      if (marked) total += r.interest + r.linkage;
    }
    actions.reset();
    benchmark::DoNotOptimize(total);
  });
}

// The staged rows and the file's bytes of a build, kept to be staged and saved again.
struct Staged {
  QString table;
  int columns = 0;
  std::vector<QByteArray> values;  // row after row, column after column
};
std::vector<Staged> gStaged;
QByteArray gFileBytes;

void keepBuild(const QString& file) {
  const gvia::Database adv = gvia::Database::open(gvia::ctx().paths.AdvBankMdbPath);
  for (const QString& table :
       {u"ADV_10"_s, u"ADV_20"_s, u"ADV_30"_s, u"ADV_40"_s, u"ADV_50"_s, u"ADV_60"_s}) {
    Staged s{table, 0, {}};
    gvia::Statement& rows = adv.prepared(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table));
    rows.bind({});
    while (rows.step()) {
      s.columns = rows.columnCount();
      for (int c = 0; c < s.columns; ++c) s.values.push_back(rows.value(c).toString().toUtf8());
    }
    rows.reset();
    gStaged.push_back(std::move(s));
  }
  QFile f(file);
  if (f.open(QIODevice::ReadOnly)) gFileBytes = f.readAll();
}

Times stagingAndSaving(const QString& out) {
  return timed([&] {
    const gvia::Database adv = gvia::Database::open(gvia::ctx().paths.AdvBankMdbPath);
    adv.exec(u"PRAGMA cache_size = -65536"_s);
    {
      gvia::Transaction tx(adv, gvia::Transaction::Mode::Immediate);
      std::vector<QByteArrayView> row;
      for (const Staged& s : gStaged) {
        adv.exec(u"DELETE FROM %1"_s.arg(s.table));
        QStringList marks;
        for (int c = 0; c < s.columns; ++c) marks << u"?"_s;
        gvia::Statement& insert =
            adv.prepared(u"INSERT INTO %1 VALUES (%2)"_s.arg(s.table, marks.join(u',')));
        for (std::size_t at = 0; at < s.values.size(); at += std::size_t(s.columns)) {
          row.assign(s.values.begin() + qsizetype(at), s.values.begin() + qsizetype(at) + s.columns);
          insert.bindUtf8Texts(row);
          while (insert.step()) {
          }
          insert.reset();
        }
      }
      tx.commit();
    }
    adv.exec(u"PRAGMA cache_size = -2000"_s);
    QSaveFile file(out);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(gFileBytes);
      file.commit();
    }
  });
}

// Runs the work with this thread held to the processor it is on (the threads the work starts
// take that from it), then lets it run on all of them again.
template <typename F>
Times onOneProcessor(F&& work) {
  cpu_set_t all, one;
  CPU_ZERO(&one);
  if (sched_getaffinity(0, sizeof all, &all) != 0) return work();
  // The processor it is on, or else the first it may run on.
  int cpu = sched_getcpu();
  for (int c = 0; (cpu < 0 || !CPU_ISSET(cpu, &all)) && c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) cpu = c;
  if (cpu < 0) return work();
  CPU_SET(cpu, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) std::printf("  (could not hold the build to one processor)\n");
  const Times t = work();
  sched_setaffinity(0, sizeof all, &all);
  return t;
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The repetitions of one measure, wall and CPU apart.
struct Series {
  std::vector<double> wall, cpu;
  void add(Times t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
};

void printLine(const char* what, const Series& s) {
  std::printf("  %-38s wall min %7.1f median %7.1f ms   cpu min %7.1f median %7.1f ms\n", what,
              minOf(s.wall) * 1e3, medianOf(s.wall) * 1e3, minOf(s.cpu) * 1e3, medianOf(s.cpu) * 1e3);
}

void BM_StatusFileBesideRevaluation(benchmark::State& state) {
  QTemporaryDir out;
  // Warm-up, untimed: one build, whose staged rows and bytes the floor stages and saves again.
  statusFile(out.filePath(u"status.txt"_s));
  keepBuild(out.filePath(u"status.txt"_s));
  calculationAlone();
  revaluationWithReads();
  stagingAndSaving(out.filePath(u"again.txt"_s));
  Series file, alone, withReads, floor, sum, again, oneCpu;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const Times f = statusFile(out.filePath(u"status.txt"_s));
      file.add(f);
      alone.add(calculationAlone());
      const Times r = revaluationWithReads();
      withReads.add(r);
      const Times s = stagingAndSaving(out.filePath(u"again.txt"_s));
      floor.add(s);
      // The least the same work can cost, in this repetition: staging and saving the same rows
      // and bytes, and revaluing the same sums read from the register.
      sum.add({s.wall + r.wall, s.cpu + r.cpu});
      // The same two measured once more, right after: the ratio of the two sums' medians is
      // that of the very same work, and shows how far the machine's load alone moves a ratio.
      const Times r2 = revaluationWithReads();
      const Times s2 = stagingAndSaving(out.filePath(u"again.txt"_s));
      again.add({s2.wall + r2.wall, s2.cpu + r2.cpu});
      // The file once more held to one processor, its threads taking turns: its work without
      // what running its threads side by side costs on this machine.
      oneCpu.add(onOneProcessor([&] { return statusFile(out.filePath(u"status.txt"_s)); }));
    }
  }
  std::printf("status file for %d bank files, %d runs each, in turn (cpu: every thread of the process):\n",
              kFiles, kRuns);
  printLine("status file", file);
  printLine("staging and saving alone (floor)", floor);
  printLine("revaluation with its reads", withReads);
  printLine("floor + revaluation with reads", sum);
  printLine("revaluation, calculation alone", alone);
  printLine("status file on one processor", oneCpu);
  std::printf(
      "  file/(floor + revaluation with reads): wall min %.2fx median %.2fx;  cpu min %.2fx median %.2fx"
      "  (goal: 1.20x or under)\n",
      minOf(file.wall) / minOf(sum.wall), medianOf(file.wall) / medianOf(sum.wall),
      minOf(file.cpu) / minOf(sum.cpu), medianOf(file.cpu) / medianOf(sum.cpu));
  std::printf(
      "  the same on one processor:            wall min %.2fx median %.2fx;  cpu min %.2fx median %.2fx\n",
      minOf(oneCpu.wall) / minOf(sum.wall), medianOf(oneCpu.wall) / medianOf(sum.wall),
      minOf(oneCpu.cpu) / minOf(sum.cpu), medianOf(oneCpu.cpu) / medianOf(sum.cpu));
  std::printf(
      "  the same sum measured again/first:    wall min %.2fx median %.2fx;  cpu min %.2fx median %.2fx"
      "  (the same work: the spread of a ratio in this run)\n",
      minOf(again.wall) / minOf(sum.wall), medianOf(again.wall) / medianOf(sum.wall),
      minOf(again.cpu) / minOf(sum.cpu), medianOf(again.cpu) / medianOf(sum.cpu));
  state.counters["file_median_ms"] = medianOf(file.wall) * 1e3;
  state.counters["file_cpu_median_ms"] = medianOf(file.cpu) * 1e3;
  state.counters["sum_median_ms"] = medianOf(sum.wall) * 1e3;
  state.counters["sum_cpu_median_ms"] = medianOf(sum.cpu) * 1e3;
}
BENCHMARK(BM_StatusFileBesideRevaluation)->Iterations(1)->Unit(benchmark::kMillisecond);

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
