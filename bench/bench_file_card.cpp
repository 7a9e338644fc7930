// Loading the internal file card for a judgment file of 500 actions (of every account class,
// lawyer-client ones among them) and 50 principal sums, with its parties, judgment, diary and
// remarks:
// - Load: the card window's load of every tab, nominal (arg 0) and revalued to the working date
//   by court interest over a price index that moves every month (arg 1);
// - RawRows: the baseline: the rows the card reads, each once, read raw with one prepared
//   statement per list on its own connection, every column touched: the file, the names of its
//   type and client, its parties, its actions joined to their codes, its cheques, judgment,
//   principal sums with their kinds, diary and remarks. The lists run the card's own SQL texts
//   with the card's bound values, so that the baseline reads the same columns and joins.
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "BenchSupport.h"
#include "core/data/Database.h"
#include "core/ui/RecordsetModel.h"
#include "filecard/CardLists.h"
#include "filecard/ui/FormQuery2.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::Clock;
using gvia::bench::secondsSince;

const QString kTik = u"000001"_s;

struct Office {
  QTemporaryDir dir;
  gvia::AppContext context;
};

// Codes of group 01 by account class (and two without one), each with its debit/credit mark.
struct Code {
  const char* code;
  const char* mark;
  const char* hatakh;
};
constexpr Code kCodes[] = {{"100", "ז", "ts"},  {"110", "ז", "ts"},  {"200", "ח", "ag"},  {"300", "ח", "s1"},
                           {"310", "ח", "s2"},  {"400", "ח", "hz"},  {"410", "", "hz"},   {"500", "ז", "tl"},
                           {"510", "ז", "tap"}, {"520", "ח", "tas"}, {"530", "ח", "tah"}, {"540", "ח", "tal"},
                           {"600", "", ""},     {"610", "", ""}};

Office& office() {
  static std::unique_ptr<Office> o;
  if (o) {
    gvia::AppContext::setCurrent(&o->context);
    return *o;
  }
  o = std::make_unique<Office>();
  gvia::AppContext::setCurrent(&o->context);
  gvia::bench::makeOffice(o->dir.path());
  gvia::ctx().login.WorkDate = QDate(2024, 6, 1);
  gvia::ctx().file.CurTikNum = kTik;
  gvia::ctx().file.CurSogTik = u"03"_s;
  {
    const gvia::Database madad = gvia::Database::open(gvia::ctx().paths.MadadMdbPath);
    gvia::Transaction tx(madad);
    for (int y = 1999; y <= 2024; ++y)
      for (int m = 1; m <= 12; ++m)
        madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100 + (y - 1999) * 2.5 + m * 0.2});
    for (int y = 2000; y <= 2024; ++y)
      madad.exec(u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1) VALUES (?, ?, 3, 6, ?)"_s,
                 {QDate(y, 1, 1), QDate(y, 12, 31), y % 2 ? u"k"_s : QString()});
    tx.commit();
  }
  const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  gvia::Transaction tx(db);
  db.exec(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין')"_s);
  db.exec(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000012', 'כהן', 'דוד')"_s);
  db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB) VALUES (?, '03', '000012', '2010-01-01')"_s, {kTik});
  for (const Code& c : kCodes)
    db.exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', ?, ?, ?, ?)"_s,
            {QString::fromLatin1(c.code), u"פעולה %1"_s.arg(QLatin1String(c.code)), QString::fromUtf8(c.mark),
             QString::fromLatin1(c.hatakh)});
  for (int i = 1; i <= 3; ++i) {
    const QString n = QString::number(i).rightJustified(2, u'0');
    db.exec(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, ?, 'לוי', 'דן')"_s, {kTik, n});
    db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, ?, 'כהן', 'רות')"_s, {kTik, n});
  }
  for (int i = 0; i < 500; ++i)
    db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {kTik, QString::number(i + 1).rightJustified(5, u'0'),
             QString::fromLatin1(kCodes[(i * 5) % std::size(kCodes)].code), QDate(2010, 1, 1).addDays((i * 37) % 5000),
             i % 11 == 0 ? 0.0 : 50.0 + i * 3.25, u"פעולה מספר %1 בתיק"_s.arg(i)});
  for (int i = 0; i < 50; ++i)
    db.exec(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES (?, ?, ?, ?, ?, 0)"_s,
            {kTik, QString::number(i + 1).rightJustified(2, u'0'), 1000.0 + 37.5 * i, QDate(2010, 1, 1).addDays(90 * i),
             QString::number(i % 3 + 1).rightJustified(2, u'0')});
  db.exec(u"INSERT INTO PSKDIN (TikNum, TARPSK, CODEPSK) VALUES (?, '2012-03-01', 1)"_s, {kTik});
  for (int i = 1; i <= 20; ++i)
    db.exec(u"INSERT INTO DIARY (NUM, TikNum, TAR, Memo) VALUES (?, ?, ?, 'דיון')"_s, {i, kTik, QDate(2015, 1, 1).addDays(i)});
  for (int i = 1; i <= 10; ++i)
    db.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES (?, ?, ?, 'הערה')"_s, {kTik, i, QDate(2016, 1, 1).addDays(i)});
  tx.commit();
  return *o;
}

void BM_Load(benchmark::State& state) {
  office();
  const bool revalue = state.range(0) != 0;
  gvia::FormQuery2 card;
  for (auto _ : state) {
    const auto start = Clock::now();
    card.Fill_Query(revalue);
    state.SetIterationTime(secondsSince(start));
  }
  if (card.DataPeolot->rowCount() == 0) state.SkipWithError("the card loaded no action");
  state.SetLabel(revalue ? "revalued" : "nominal");
}

void BM_RawRows(benchmark::State& state) {
  office();
  sqlite3* db = nullptr;
  sqlite3_open_v2(gvia::ctx().paths.MainMdbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const QString sogTik = gvia::ctx().file.CurSogTik;
  using gvia::CardList;
  auto list = [&](CardList l) { return gvia::CardListQuery(l, kTik, sogTik); };
  // In the card's order; the file's type and client are looked up by their codes (the card's
  // lookups read the whole code row).
  const std::vector<gvia::ListQuery> queries{
      {u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {kTik}},
      {u"SELECT * FROM SOGTIK WHERE CODE = ? LIMIT 1"_s, {sogTik}},
      {u"SELECT * FROM LAKOH WHERE NUM = ? LIMIT 1"_s, {u"000012"_s}},
      list(CardList::Zocim),
      list(CardList::Hiavim),
      list(CardList::Actions),
      list(CardList::Cheques),
      {u"SELECT * FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {kTik}},
      list(CardList::Principal),
      list(CardList::Diary),
      list(CardList::Remarks)};
  struct Raw {
    sqlite3_stmt* statement = nullptr;
    QList<QByteArray> params;
  };
  std::vector<Raw> statements;
  for (const gvia::ListQuery& q : queries) {
    Raw raw;
    if (sqlite3_prepare_v2(db, q.sql.toUtf8().constData(), -1, &raw.statement, nullptr) != SQLITE_OK)
      state.SkipWithError(sqlite3_errmsg(db));
    for (const QVariant& p : q.params) raw.params << p.toString().toUtf8();
    statements.push_back(raw);
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    qint64 bytes = 0;
    for (const Raw& raw : statements) {
      sqlite3_stmt* s = raw.statement;
      sqlite3_reset(s);
      for (int p = 0; p < raw.params.size(); ++p)
        sqlite3_bind_text(s, p + 1, raw.params[p].constData(), int(raw.params[p].size()), SQLITE_STATIC);
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) bytes += sqlite3_column_bytes(s, c);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetIterationTime(secondsSince(start));
  }
  for (const Raw& raw : statements) sqlite3_finalize(raw.statement);
  sqlite3_close(db);
  state.SetLabel("baseline: the card's rows read raw");
}

// Each measure runs untimed for a moment first (the rate tables, the statements' cache). A load
// takes about 2 ms, so each takes fifteen turns among the others: a spell of load on the machine
// that falls on a few turns of one of them does not make its median.
void unit(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);
  gvia::bench::minAndMedian(b, 15);
}

BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Apply(unit);
BENCHMARK(BM_RawRows)->Apply(unit);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_Load/0", "BM_RawRows"}, {"BM_Load/1", "BM_RawRows"}});
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
