// How each everyday path grows with the office: each measured on two offices ten times apart
// (GVIA_LARGE_SIZES, by default 99,999 and 999,999 files with 20 actions a file; see
// LargeOffice.h), beside a baseline that does the same work plainly in the same run. Printed for
// each: the minimum and median, the ratio to the baseline, the growth (the larger office's median
// over the smaller's: near 10 is linear in the work, near 1 constant) and the peak memory of the
// measure (peak_MB, from the process's own figures). The paths over every file take three turns
// each, or GVIA_LARGE_TURNS.
// - SearchPager: the file search's keystroke, the page of files at and before the typed
//   execution-office number; baseline SearchRaw, the same two pages by raw statements.
// - FileCard: the internal card of file 000001 (fixed sums, 500 actions), every tab; baseline
//   CardRaw, the card's rows read raw.
// - GeneralFiles/Revalued: the general files report (the balance of every file), nominal and
//   revalued; baseline EveryRowOnce, every principal and action row read once and summed per file.
// - ClientFiles: the balances of client 000001's files stored (one file in 997); baseline
//   ClientRowsOnce, those files' principal and action rows read once.
// - LeumiStatus: the bank's status file over every marked bank file (one file in ten); baseline
//   BankRowsOnce, those files' rows read once and a line of 200 characters written for each.
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "LargeOffice.h"
#include "bank/leumi/StatusFile.h"
#include "clients/ClientFiles.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/IndexPager.h"
#include "core/data/Recordset.h"
#include "core/data/Statement.h"
#include "core/ui/IndexPageModel.h"
#include "filecard/CardLists.h"
#include "filecard/ui/FormQuery2.h"
#include "files/FileSearch.h"
#include "reports/internal/GeneralFilesReport.h"
#include "revaluation/RevaluationCore.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;
const QDate kWorkDate(2026, 6, 1);
const QString kCardTik = u"000001"_s;

std::vector<int> sizes() {
  std::vector<int> out;
  const QByteArray given = qgetenv("GVIA_LARGE_SIZES");
  for (const QByteArray& n : (given.isEmpty() ? QByteArray("99999,999999") : given).split(','))
    if (n.toInt() > 0) out.push_back(std::min(n.toInt(), 999999));
  return out;
}

// One context for each office, its paths set once.
gvia::AppContext& office(int files) {
  static std::map<int, std::unique_ptr<gvia::AppContext>> contexts;
  std::unique_ptr<gvia::AppContext>& c = contexts[files];
  if (!c) {
    c = std::make_unique<gvia::AppContext>();
    gvia::AppContext::setCurrent(c.get());
    gvia::bench::large::largeOffice(files);
    gvia::ctx().login.WorkDate = kWorkDate;
  }
  gvia::AppContext::setCurrent(c.get());
  return *c;
}

// Runs the measure once a turn, its time and peak memory reported.
template <typename F>
void measure(benchmark::State& state, F&& work) {
  office(int(state.range(0)));
  gvia::bench::resetPeakMemory();
  for (auto _ : state) {
    const auto start = Clock::now();
    work();
    state.SetIterationTime(secondsSince(start));
  }
  state.counters["peak_MB"] = gvia::bench::peakMemoryMb();
}

// A statement of its own on the office's Main database, run to its end; the bytes it read.
qint64 readAll(const gvia::Database& db, const QString& sql, const QVariantList& params = {}) {
  gvia::Statement& st = db.prepared(sql);
  st.bind(params);
  qint64 bytes = 0;
  while (st.step())
    for (int c = 0; c < st.columnCount(); ++c) bytes += st.value(c).toString().size();
  st.reset();
  return bytes;
}

QStringList typedNumbers() {
  std::mt19937 rng(7);
  QStringList typed;
  for (int i = 0; i < 64; ++i) typed << u"01"_s + QString::number(10000000 + rng() % 90000000);
  return typed;
}

void SearchPager(benchmark::State& state) {
  const QStringList typed = typedNumbers();
  int k = 0;
  std::unique_ptr<gvia::IndexPager> pager;
  measure(state, [&] {
    if (!pager) pager = gvia::FilesPager(gvia::ctx().paths.MainMdbPath, 1);
    const QList<QVariantList> after = pager->atOrAfter({typed[k++ % typed.size()]}, gvia::IndexPageModel::kPage);
    if (!after.isEmpty()) benchmark::DoNotOptimize(pager->before(after.first(), gvia::IndexPageModel::kPageBefore));
  });
}

void SearchRaw(benchmark::State& state) {
  const QStringList typed = typedNumbers();
  int k = 0;
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    const QString value = typed[k++ % typed.size()];
    benchmark::DoNotOptimize(readAll(db, u"SELECT * FROM TIKIM WHERE TikHozlp >= ? ORDER BY TikHozlp, rowid LIMIT 60"_s,
                                     {value}));
    benchmark::DoNotOptimize(readAll(
        db, u"SELECT * FROM TIKIM WHERE TikHozlp < ? ORDER BY TikHozlp DESC, rowid DESC LIMIT 30"_s, {value}));
  });
}

void FileCard(benchmark::State& state) {
  std::unique_ptr<gvia::FormQuery2> card;
  measure(state, [&] {
    gvia::ctx().file.CurTikNum = kCardTik;
    gvia::ctx().file.CurSogTik = u"07"_s;
    if (!card) card = std::make_unique<gvia::FormQuery2>();
    card->Fill_Query(false);
  });
}

void CardRaw(benchmark::State& state) {
  using gvia::CardList;
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    qint64 bytes = readAll(db, u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {kCardTik});
    for (CardList l : {CardList::Zocim, CardList::Hiavim, CardList::Actions, CardList::Principal, CardList::Diary}) {
      const gvia::ListQuery q = gvia::CardListQuery(l, kCardTik, u"07"_s);
      bytes += readAll(db, q.sql, q.params);
    }
    benchmark::DoNotOptimize(bytes);
  });
}

void generalFiles(benchmark::State& state, bool revalued) {
  gvia::GeneralFilesChoice choice;
  choice.revalued = revalued;
  int files = 0;
  measure(state, [&] {
    gvia::RevaluationRun run;
    files = gvia::BuildGeneralFilesTable(gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.LocalMdbPath, choice);
  });
  state.counters["files"] = files;
}
void GeneralFiles(benchmark::State& state) { generalFiles(state, false); }
void GeneralFilesRevalued(benchmark::State& state) { generalFiles(state, true); }

// Every principal and action row of the office read once, in file order, summed per file.
const QString kEveryRow =
    u"SELECT TIKNUM, SCHOM FROM CHECKS UNION ALL SELECT TIKNUM, SCHOM FROM KRANOT UNION ALL"
    " SELECT TIKNUM, SCHOM FROM KRANOT_KATZOV UNION ALL SELECT TIKNUM, SHTAR_HOV FROM MESHKNT UNION ALL"
    " SELECT TIKNUM, SCHOM FROM KRANOT_KLALI UNION ALL SELECT TIKNUM, SCHOM FROM KRANOT_TVEA UNION ALL"
    " SELECT TikNum, Scom FROM PEOLOT"_s;

void EveryRowOnce(benchmark::State& state) {
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    gvia::Statement& st = db.prepared(kEveryRow);
    st.bind({});
    QHash<QString, double> totals;
    while (st.step()) totals[st.value(0).toString()] += st.value(1).toDouble();
    benchmark::DoNotOptimize(totals.size());
  });
}

gvia::ClientFilesFilter clientFilter() {
  gvia::ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromTik = u"000001"_s;
  f.toTik = u"999999"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = kWorkDate;
  return f;
}

void ClientFiles(benchmark::State& state) {
  int files = 0;
  measure(state, [&] {
    files = gvia::StoreClientFileBalances(gvia::ctx().paths.MainMdbPath, clientFilter(), false, {});
  });
  state.counters["files"] = files;
}

void ClientRowsOnce(benchmark::State& state) {
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    benchmark::DoNotOptimize(readAll(db, u"SELECT R.* FROM TIKIM T JOIN ("_s + kEveryRow +
                                             u") R ON R.TIKNUM = T.TikNum WHERE T.LAKOHNUM = ?"_s,
                                     {u"000001"_s}));
  });
}

void LeumiStatus(benchmark::State& state) {
  QTemporaryDir dir;
  int files = 0;
  measure(state, [&] {
    gvia::RevaluationRun run;
    files = gvia::BuildStatusFile(gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.AdvBankMdbPath,
                                  dir.filePath(u"status.txt"_s), kWorkDate, run)
                .files;
  });
  state.counters["files"] = files;
}

void BankRowsOnce(benchmark::State& state) {
  QTemporaryDir dir;
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    QFile out(dir.filePath(u"plain.txt"_s));
    out.open(QIODevice::WriteOnly);
    for (const QString& sql :
         {u"SELECT T.* FROM TIKIM T WHERE T.Simon2 = 'X' AND T.Sog_Tik = '77'"_s,
          u"SELECT B.* FROM TIKIM T JOIN BANK_11 B ON B.TIKNUM = T.TikNum WHERE T.Simon2 = 'X'"_s,
          u"SELECT H.* FROM TIKIM T JOIN HIAVIM H ON H.TIKNUM = T.TikNum WHERE T.Simon2 = 'X'"_s,
          u"SELECT K.* FROM TIKIM T JOIN KRANOT_TVEA K ON K.TIKNUM = T.TikNum WHERE T.Simon2 = 'X'"_s,
          u"SELECT P.* FROM TIKIM T JOIN PEOLOT P ON P.TikNum = T.TikNum WHERE T.Simon2 = 'X'"_s}) {
      gvia::Statement& st = db.prepared(sql);
      st.bind({});
      QByteArray line(200, ' ');
      line += "\r\n";
      while (st.step()) {
        const QByteArray first = st.value(0).toString().toUtf8();
        line.replace(0, std::min<qsizetype>(first.size(), 200), first.left(200));
        out.write(line);
      }
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  const std::vector<int> n = sizes();
  // GVIA_LARGE_TURNS: the turns of the paths over every file, three unless set.
  const int turns = qEnvironmentVariableIntValue("GVIA_LARGE_TURNS");
  // The quick paths take many turns; those over every file three (each is seconds or minutes).
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
    const char* baseline;
    int repetitions;
  } paths[] = {
      {"SearchPager", SearchPager, "SearchRaw", 15},       {"SearchRaw", SearchRaw, nullptr, 15},
      {"FileCard", FileCard, "CardRaw", 15},               {"CardRaw", CardRaw, nullptr, 15},
      {"GeneralFiles", GeneralFiles, "EveryRowOnce", 3},   {"GeneralFilesRevalued", GeneralFilesRevalued, "EveryRowOnce", 3},
      {"EveryRowOnce", EveryRowOnce, nullptr, 3},          {"ClientFiles", ClientFiles, "ClientRowsOnce", 5},
      {"ClientRowsOnce", ClientRowsOnce, nullptr, 5},      {"LeumiStatus", LeumiStatus, "BankRowsOnce", 3},
      {"BankRowsOnce", BankRowsOnce, nullptr, 3},
  };
  std::vector<gvia::bench::Ratio> ratios;
  for (const auto& p : paths) {
    for (int files : n) {
      auto* b = benchmark::RegisterBenchmark(p.name, p.run)->Arg(files)->Unit(benchmark::kMillisecond);
      if (p.repetitions > 3) b->MinWarmUpTime(0.1);
      else b->Iterations(1);
      gvia::bench::minAndMedian(b, p.repetitions == 3 && turns > 0 ? turns : p.repetitions);
      const std::string at = gvia::bench::large::join({"/", std::to_string(files)});
      if (p.baseline) ratios.push_back({gvia::bench::large::join({p.name, at}), gvia::bench::large::join({p.baseline, at})});
    }
    for (std::size_t i = 1; i < n.size(); ++i)
      ratios.push_back({gvia::bench::large::join({p.name, "/", std::to_string(n[i])}),
                        gvia::bench::large::join({p.name, "/", std::to_string(n[i - 1])})});
  }
  gvia::bench::runWithRatios(ratios);
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
