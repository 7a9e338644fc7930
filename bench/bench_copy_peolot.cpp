// The copy of actions from another office database (CopyPeolotFromDatabase) when many actions
// share one date, the case whose check of alike actions used to grow with their square:
// - Copy/N/0: N actions of one date, over 50 files, copied into an office that holds none of
//   them (each action looked up among those of its date, then numbered on in its file and written);
// - Copy/N/1: the same copy into an office that already holds every one of them (each action
//   found alike and passed over);
// - PlainCopy/N: the baseline: the same rows written into the same office by one
//   INSERT ... SELECT from the attached source, with no check and no numbering.
// Each iteration starts from its own copy of the office database, made before the clock starts.
// The copy writes in steps and pauses between them for the other workstations (about 0.12 s
// after each half second of writing); the baseline does not.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BenchSupport.h"
#include "conversion/CopyPeolot.h"
#include "core/data/Database.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/TableBuilder.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

const QDate kDay(2010, 5, 1);

struct Office {
  QTemporaryDir dir;
  gvia::AppContext context;
  QString emptyMain;  // the office database as a new office starts
};

Office& office() {
  static std::unique_ptr<Office> o;
  if (!o) {
    o = std::make_unique<Office>();
    gvia::AppContext::setCurrent(&o->context);
    gvia::bench::makeOffice(o->dir.path());
    // The 50 files the actions are of, each with its debtor 01, and the action lists: an action
    // of a file the office does not hold, or under a code its list lacks, is set aside.
    const QString main = gvia::ctx().paths.MainMdbPath;
    gvia::FillStarterCodes(main);
    const gvia::Database db = gvia::Database::open(main);
    for (int f = 1; f <= 50; ++f) {
      const QString tik = u"%1"_s.arg(f, 6, 10, QLatin1Char('0'));
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '02')"_s, {tik});
      db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'לוי')"_s, {tik});
    }
    o->emptyMain = o->dir.filePath(u"empty-main.db"_s);
    gvia::Database::closeAll();
    QFile::copy(gvia::ctx().paths.MainMdbPath, o->emptyMain);
  }
  gvia::AppContext::setCurrent(&o->context);
  return *o;
}

// Another office's database of n actions of one date, over 50 files.
QString source(int n) {
  const QString path = office().dir.filePath(u"source-%1.db"_s.arg(n));
  if (QFile::exists(path)) return path;
  gvia::Database::openOrCreate(path);
  gvia::BuildTable(path, gvia::mainBaseTable(u"PEOLOT"_s));
  const gvia::Database db = gvia::Database::open(path);
  gvia::Transaction tx(db);
  for (int i = 0; i < n; ++i)
    db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR)"
            u" VALUES (?, ?, '080', '01', ?, ?, ?)"_s,
            {u"%1"_s.arg(1 + i % 50, 6, 10, QLatin1Char('0')), u"%1"_s.arg(1 + i / 50, 5, 10, QLatin1Char('0')), kDay,
             double(100 + i % 997), u"תשלום %1"_s.arg(i)});
  tx.commit();
  return path;
}

// A fresh copy of the office database, left as `copied` copies of the source made it.
QString freshMain(int n, bool holdingThem) {
  Office& o = office();
  const QString main = gvia::ctx().paths.MainMdbPath;
  gvia::Database::closeAll();
  QFile::remove(main);
  QFile::copy(o.emptyMain, main);
  QFile::setPermissions(main, QFile::ReadOwner | QFile::WriteOwner);
  if (holdingThem) gvia::CopyPeolotFromDatabase(source(n), main, kDay);
  return main;
}

// Arguments: the actions, and whether the office already holds them (1) or none of them (0).
void BM_Copy(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool holding = state.range(1) != 0;
  const QString from = source(n);
  for (auto _ : state) {
    const QString main = freshMain(n, holding);
    const auto start = Clock::now();
    const gvia::CopyPeolotResult r = gvia::CopyPeolotFromDatabase(from, main, kDay);
    state.SetIterationTime(secondsSince(start));
    if (r.copied != (holding ? 0 : n) || r.skipped != (holding ? n : 0))
      state.SkipWithError("an action was copied twice or not at all");
  }
}

void BM_PlainCopy(benchmark::State& state) {
  const int n = int(state.range(0));
  const QString from = source(n);
  for (auto _ : state) {
    const QString main = freshMain(n, false);
    const gvia::Database db = gvia::Database::open(main);
    const auto start = Clock::now();
    db.exec(u"ATTACH DATABASE ? AS plain_source"_s, {from});
    {
      gvia::Transaction tx(db);
      db.execDirect(u"INSERT INTO PEOLOT SELECT * FROM plain_source.PEOLOT WHERE TARPEOLA >= '2010-05-01'"_s);
      tx.commit();
    }
    db.execDirect(u"DETACH DATABASE plain_source"_s);
    state.SetIterationTime(secondsSince(start));
    if (db.scalar(u"SELECT count(*) FROM PEOLOT"_s).toInt() != n) state.SkipWithError("not every row was copied");
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_Copy)->ArgsProduct({{10000, 30000}, {0, 1}})->Apply(settings);
BENCHMARK(BM_PlainCopy)->Arg(10000)->Arg(30000)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_Copy/10000/0", "BM_PlainCopy/10000"},
                              {"BM_Copy/30000/0", "BM_PlainCopy/30000"},
                              {"BM_Copy/10000/1", "BM_PlainCopy/10000"},
                              {"BM_Copy/30000/1", "BM_PlainCopy/30000"}});
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
