// The file and client searches as the user types, on offices of 1,000, 10,000 and 100,000
// files (and as many clients). Each measure is one keystroke:
// - Keystroke: the grid follows the typed execution-office number: a seek on the index, a
//   page of rows around it, the grid's current row set and the grid painted;
// - KeystrokeWholeList: the same keystroke as the search did it before, counting the files
//   before the value and reloading every file with every column (the old way, for the figures);
// - PagerSeek: the data part alone, through the data layer;
// - RawSqlite: the same data part by the cheapest honest means: the same two statements
//   (the page at or after the key, the page before it) prepared once on the same connection,
//   keys bound, the same columns read, no data layer;
// - ClientKeystroke, PartyKeystroke: the client and creditor searches' grids following a
//   typed family name, and the same as they did it before (…WholeList).
// A keystroke should cost the same, under 20 ms, at every size.
#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "core/data/DataAccess.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/RecordsetModel.h"
#include "files/FileSearch.h"
#include "parties/PartySearch.h"
#include "reference/CodePickers.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

const QStringList kNames{u"כהן"_s, u"לוי"_s, u"מזרחי"_s, u"פרץ"_s, u"ביטון"_s, u"דהן"_s, u"אברהם"_s,
                         u"פרידמן"_s, u"אזולאי"_s, u"מלכה"_s, u"חדד"_s, u"גבאי"_s, u"שפירא"_s, u"קליין"_s};

// One office for each size, made once for every benchmark of the run.
struct Office {
  QTemporaryDir dir;
  gvia::AppContext context;
  QStringList typed;      // execution-office numbers as typed, about half of them in the office
  QStringList typedNames;  // family names as typed, from one letter to a whole name
};

Office& office(int files) {
  static std::map<int, std::unique_ptr<Office>> offices;
  std::unique_ptr<Office>& o = offices[files];
  if (o) {
    gvia::AppContext::setCurrent(&o->context);
    return *o;
  }
  o = std::make_unique<Office>();
  gvia::AppContext::setCurrent(&o->context);
  gvia::bench::makeOffice(o->dir.path());
  std::mt19937 rng(17);
  auto digits = [&rng](int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + char16_t(rng() % 10));
    return s;
  };
  const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  gvia::Transaction tx(db);
  for (int i = 1; i <= files; ++i) {
    const QString hozlp = digits(10);
    const QString name = kNames[int(rng() % kNames.size())] + QString::number(rng() % 1000);
    const QString num = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, MAFTEH, TARKAB) VALUES (?, '01', ?, ?, ?, ?)"_s,
            {num, num, hozlp, name, QDate(2020, 1, 1).addDays(i % 2000)});
    db.exec(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES (?, ?, ?, '0')"_s,
            {num, name, kNames[int(rng() % kNames.size())]});
    db.exec(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', ?, ?)"_s,
            {num, name, kNames[int(rng() % kNames.size())]});
    if (i % 2 == 0) o->typed << hozlp;
    else o->typed << digits(10);
    o->typedNames << name.left(1 + int(rng() % name.size()));
  }
  tx.commit();
  return *o;
}

// A grid as the search windows have it, shown off screen so that painting is part of a keystroke.
struct Grid {
  explicit Grid(QAbstractItemModel* model) {
    view.setModel(model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(900, 400);
    view.show();
  }
  void standOn(int row) {
    const QModelIndex index = view.model()->index(row, 0);
    view.setCurrentIndex(index);
    view.scrollTo(index);
    QApplication::processEvents();
  }
  QTableView view;
};

const QList<gvia::ListColumn> kFileColumns{{u"TikNum"_s, u"מס' תיק"_s, {}},
                                           {u"TikHozlpShow"_s, u"תיק הוצל\"פ"_s, {}},
                                           {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                           {u"KISHOR"_s, u"מס' קישור"_s, {}},
                                           {u"MAFTEH"_s, u"מפתח"_s, {}},
                                           {u"TikMikoshar"_s, u"תיק מקושר"_s, {}}};

void BM_Keystroke(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  gvia::IndexPageModel model(kFileColumns);
  model.setPager(gvia::FilesPager(gvia::ctx().paths.MainMdbPath, 1));
  Grid grid(&model);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typed[k++ % o.typed.size()];
    const auto start = Clock::now();
    const std::optional<int> row = model.seek({value});
    if (row) grid.standOn(*row);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_KeystrokeWholeList(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  const QString path = gvia::ctx().paths.MainMdbPath;
  gvia::RecordsetModel model(kFileColumns);
  model.setRecordset(gvia::FilesInKeyOrder(path, 1));
  Grid grid(&model);
  const gvia::Database db = gvia::Database::open(path);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typed[k++ % o.typed.size()];
    const auto start = Clock::now();
    const int before =
        db.scalar(u"SELECT count(*) FROM TIKIM WHERE TikHozlp IS NULL OR TikHozlp < ?"_s, {value}).toInt();
    const int total = db.scalar(u"SELECT count(*) FROM TIKIM"_s).toInt();
    if (before < total) {
      model.setRecordset(gvia::FilesInKeyOrder(path, 1));
      grid.standOn(before);
    }
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_PagerSeek(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  const std::unique_ptr<gvia::IndexPager> pager = gvia::FilesPager(gvia::ctx().paths.MainMdbPath, 1);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typed[k++ % o.typed.size()];
    const auto start = Clock::now();
    const QList<QVariantList> after = pager->atOrAfter({value}, gvia::IndexPageModel::kPage);
    if (!after.isEmpty()) benchmark::DoNotOptimize(pager->before(after.first(), gvia::IndexPageModel::kPageBefore));
    state.SetIterationTime(secondsSince(start));
  }
}

// The same two pages through raw sqlite3 statements on the data layer's own connection.
void BM_RawSqlite(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
  const char* columns =
      "rowid, TikNum, Sog_Tik, LAKOHNUM, TARKAB, KISHOR, TikHozlp, SOGBITMISH, MAFTEH, AodNum, TikMikoshar, "
      "REM, SIMON1, Simon2, CASE WHEN TikHozlp IS NULL THEN NULL ELSE substr(TikHozlp, 1, 2) || '-' || "
      "substr(TikHozlp, 3, 5) || '-' || substr(TikHozlp, 8, 2) || '-' || substr(TikHozlp, 10, 1) END";
  sqlite3_stmt* after = nullptr;
  sqlite3_stmt* before = nullptr;
  sqlite3_prepare_v2(handle,
                     QStringLiteral("SELECT %1 FROM TIKIM WHERE TikHozlp >= ? ORDER BY TikHozlp, rowid LIMIT %2")
                         .arg(QLatin1String(columns))
                         .arg(gvia::IndexPageModel::kPage)
                         .toUtf8(),
                     -1, &after, nullptr);
  // The rows before the first one found: its key, and lower row ids under the same key.
  sqlite3_prepare_v2(handle,
                     QStringLiteral("SELECT %1 FROM TIKIM WHERE TikHozlp < ?1 OR (TikHozlp = ?1 AND rowid < ?2) "
                                    "ORDER BY TikHozlp DESC, rowid DESC LIMIT %2")
                         .arg(QLatin1String(columns))
                         .arg(gvia::IndexPageModel::kPageBefore)
                         .toUtf8(),
                     -1, &before, nullptr);
  auto readAll = [](sqlite3_stmt* s, QByteArray* firstKey, sqlite3_int64* firstRowId) {
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      if (rows == 0 && firstKey) {
        *firstRowId = sqlite3_column_int64(s, 0);
        *firstKey = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 6)));
      }
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
          benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
        else
          benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
      }
      ++rows;
    }
    sqlite3_reset(s);
    return rows;
  };
  int k = 0;
  for (auto _ : state) {
    const QByteArray value = o.typed[k++ % o.typed.size()].toUtf8();
    const auto start = Clock::now();
    sqlite3_bind_text(after, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    QByteArray firstKey;
    sqlite3_int64 firstRowId = 0;
    if (readAll(after, &firstKey, &firstRowId) > 0) {
      sqlite3_bind_text(before, 1, firstKey.constData(), int(firstKey.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(before, 2, firstRowId);
      readAll(before, nullptr, nullptr);
    }
    state.SetIterationTime(secondsSince(start));
  }
  sqlite3_finalize(after);
  sqlite3_finalize(before);
}

// A person grid (the client or the creditor search) following a typed family name.
void nameKeystroke(benchmark::State& state, const QString& table, const QString& numberField) {
  Office& o = office(int(state.range(0)));
  gvia::IndexPageModel model({{numberField, u"מס'"_s, {}}, {u"LNAME"_s, u"משפחה"_s, {}}, {u"FNAME"_s, u"פרטי"_s, {}}});
  model.setPager(std::make_unique<gvia::IndexPager>(gvia::Database::open(gvia::ctx().paths.MainMdbPath), table,
                                                    u"LNAME_FNAME"_s));
  Grid grid(&model);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typedNames[k++ % o.typedNames.size()];
    const auto start = Clock::now();
    const std::optional<int> row = model.seek({value, QString()});
    if (row) grid.standOn(*row);
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_ClientKeystroke(benchmark::State& state) { nameKeystroke(state, u"LAKOH"_s, u"NUM"_s); }
void BM_PartyKeystroke(benchmark::State& state) { nameKeystroke(state, u"ZOCIM"_s, u"TIKNUM"_s); }

// The client search as it was: the whole table held in the grid, a seek, then the row of the
// found row id looked for in the list.
void BM_ClientKeystrokeWholeList(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  const QString path = gvia::ctx().paths.MainMdbPath;
  gvia::RecordsetModel model({{u"NUM"_s, u"מס'"_s, {}}, {u"LNAME"_s, u"משפחה"_s, {}}, {u"FNAME"_s, u"פרטי"_s, {}}});
  model.setRecordset(gvia::OpenPickerList(path, u"LAKOH"_s, u"LNAME_FNAME"_s));
  Grid grid(&model);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typedNames[k++ % o.typedNames.size()];
    const auto start = Clock::now();
    const int row = gvia::FindAtOrAfter(path, u"LAKOH"_s, u"LNAME_FNAME"_s, {value, QString()}, model.recordset());
    if (row >= 0) grid.standOn(row);
    state.SetIterationTime(secondsSince(start));
  }
}

// The creditor search as it was: every creditor reread with every column at each search.
void BM_PartyKeystrokeWholeList(benchmark::State& state) {
  Office& o = office(int(state.range(0)));
  gvia::RecordsetModel model({{u"TIKNUM"_s, u"מס'"_s, {}}, {u"LNAME"_s, u"משפחה"_s, {}}, {u"FNAME"_s, u"פרטי"_s, {}}});
  model.setRecordset(gvia::PartyTableInIndexOrder(gvia::PartyKind::Zoci, u"LNAME_FNAME"_s));
  Grid grid(&model);
  int k = 0;
  for (auto _ : state) {
    const QString& value = o.typedNames[k++ % o.typedNames.size()];
    const auto start = Clock::now();
    if (const std::optional<qint64> found =
            gvia::SeekParty(gvia::PartyKind::Zoci, u"LNAME_FNAME"_s, u">="_s, {value, QString()})) {
      model.setRecordset(gvia::PartyTableInIndexOrder(gvia::PartyKind::Zoci, u"LNAME_FNAME"_s));
      grid.standOn(qMax(0, gvia::rowOfRowId(model.recordset(), *found)));
    }
    state.SetIterationTime(secondsSince(start));
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
  gvia::bench::minAndMedian(b);
}

BENCHMARK(BM_Keystroke)->Apply(sizes);
BENCHMARK(BM_KeystrokeWholeList)->Apply(sizes);
BENCHMARK(BM_PagerSeek)->Apply(sizes);
BENCHMARK(BM_RawSqlite)->Apply(sizes);
BENCHMARK(BM_ClientKeystroke)->Apply(sizes);
BENCHMARK(BM_PartyKeystroke)->Apply(sizes);
BENCHMARK(BM_ClientKeystrokeWholeList)->Apply(sizes);
BENCHMARK(BM_PartyKeystrokeWholeList)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gvia::Database::setDurable(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
