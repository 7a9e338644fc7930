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
// - ExecutionCard: the execution-office card of the execution file with 2,000 account lines
//   (LoadTikCard: every tab, the figures); baseline ExecutionCardRaw, that file's rows of every
//   table read raw by their file number.
// - ClientCollection: client 000001's collection report (deposits) laid out and printed to PDF;
//   baseline CollectionRaw, the same actions read by one plain query, summed per file and drawn
//   a line a row on PDF pages.
// - HapoalimData: the Bank Hapoalim data file of client 000001's files (the gathering into
//   BPL.db, then the file written from it); baseline HapoalimRaw, those files' rows read once
//   and a line of 300 characters written for each.
// - StageAndLock: in an office of its own (99,999 files, seed 2), 1,000 or 10,000 marked files
//   staged for opening and locked into the request file; baseline StagingRaw, the same files'
//   rows read, written one by one into a scratch database (each file committed on its own, as
//   the staging commits it), read back and written as lines.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "BenchSupport.h"
#include "LargeOffice.h"
#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimGather.h"
#include "bank/hapoalim/HapoalimLayout.h"
#include "bank/leumi/StatusFile.h"
#include "comm/card/TikCard.h"
#include "comm/transmit/FileOpening.h"
#include "comm/transmit/RequestFiles.h"
#include "reports/internal/LakohReports.h"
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


// ---- The execution-office card, the client's collection report, the Hapoalim data file and the
// file-opening staging.

void ExecutionCard(benchmark::State& state) {
  const QString number = gvia::bench::large::executionCardNumber();
  int lines = 0;
  measure(state, [&] {
    const std::optional<gvia::TikCardData> card =
        gvia::LoadTikCard(number, QDate(1900, 1, 1), kWorkDate, gvia::ctx().login, gvia::courtInterestRevalue());
    lines = card ? card->hishbon.recordCount() : -1;
  });
  state.counters["lines"] = lines;
}

void ExecutionCardRaw(benchmark::State& state) {
  const QString number = gvia::bench::large::executionCardNumber();
  measure(state, [&] {
    const gvia::Database kont = gvia::Database::open(gvia::ctx().paths.KontMdbPath);
    qint64 bytes = readAll(gvia::Database::open(gvia::ctx().paths.MainMdbPath),
                           u"SELECT TikNum, Sog_Tik FROM TIKIM WHERE TikHozlp = ?"_s, {number});
    bytes += readAll(kont, u"SELECT * FROM TIK WHERE NUM = ?"_s, {number});
    for (const QString& table : {u"ZOCI"_s, u"HAIAV"_s})
      bytes += readAll(kont, u"SELECT * FROM %1 WHERE NUM_TIK = ?"_s.arg(table), {number});
    for (const QString& table : {u"PD"_s, u"\"CHECK\""_s, u"KRANOT"_s, u"TNHSH"_s, u"BAKASHA"_s, u"HODAOT"_s,
                                 u"MEIDA"_s, u"REMARKS"_s, u"REMARKS2"_s, u"REMIND"_s})
      bytes += readAll(kont, u"SELECT * FROM %1 WHERE TIK_NUM = ?"_s.arg(table), {number});
    benchmark::DoNotOptimize(bytes);
  });
}

const QString kCollectionClient = u"000001"_s;

void ClientCollection(benchmark::State& state) {
  QTemporaryDir dir;
  measure(state, [&] {
    const gvia::report::Report report =
        gvia::LakohReport(gvia::ctx().paths.MainMdbPath, gvia::LakohReportKind::RecozLakohTAP, kCollectionClient,
                          u"000001 - לקוח"_s, QDate(1900, 1, 1), kWorkDate, kWorkDate);
    report.writePdf(dir.filePath(u"collection.pdf"_s));
  });
  state.counters["rows"] = gvia::LakohReportRows(gvia::ctx().paths.MainMdbPath, gvia::LakohReportKind::RecozLakohTAP,
                                                 kCollectionClient, QDate(1900, 1, 1), kWorkDate)
                               .recordCount();
}

void CollectionRaw(benchmark::State& state) {
  QTemporaryDir dir;
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    gvia::Statement& st = db.prepared(
        u"SELECT T.TikNum, T.TikHozlp, H.LNAME, H.FNAME, P.SCOM, P.TARPEOLA FROM TIKIM T"
        " JOIN PEOLOT P ON P.TIKNUM = T.TikNum JOIN SOGPEOLA S ON S.CODE = P.CODEPEOLA AND S.SOG_TIK = '01'"
        " LEFT JOIN HIAVIM H ON H.TIKNUM = T.TikNum AND H.NUMINTIK = '01'"
        " WHERE T.LAKOHNUM = ? AND S.Hatakh = 'tap' ORDER BY T.TikNum"_s);
    st.bind({kCollectionClient});
    struct Row {
      QString tik, hozlp, name, last;
      double sum = 0;
    };
    QList<Row> rows;
    while (st.step()) {
      if (rows.isEmpty() || rows.last().tik != st.value(0).toString())
        rows.append({st.value(0).toString(), st.value(1).toString(),
                     st.value(2).toString() + u' ' + st.value(3).toString(), {}, 0});
      rows.last().sum += st.value(4).toDouble();
      rows.last().last = std::max(rows.last().last, st.value(5).toString().left(10));
    }
    st.reset();
    QPdfWriter writer(dir.filePath(u"plain.pdf"_s));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
    QFont font(u"David CLM"_s);
    font.setPixelSize(228);
    painter.setFont(font);
    painter.setLayoutDirection(Qt::RightToLeft);
    double y = 1440;
    for (const Row& r : rows) {
      if (y > 15000) {
        writer.newPage();
        y = 1440;
      }
      const QString texts[] = {r.tik, r.hozlp, r.name, QString::number(r.sum, 'f', 2), r.last};
      double x = 10400;
      for (const QString& text : texts) {
        painter.drawText(QRectF(x - 1700, y, 1700, 300), Qt::AlignRight, text);
        x -= 1800;
      }
      y += 300;
    }
  });
}

gvia::HapSender hapSender() { return {u"12345"_s, u"54321"_s, u"123456789"_s, u"01"_s}; }

void HapoalimData(benchmark::State& state) {
  QTemporaryDir dir;
  const QString bpl = dir.filePath(u"BPL.db"_s);
  int files = 0, records = 0;
  measure(state, [&] {
    gvia::OpenBplDatabase(bpl);
    gvia::RebuildStagingTables(bpl);
    gvia::RevaluationRun run;
    files = gvia::GatherBankHapFiles({gvia::ctx().paths.MainMdbPath, bpl, kCollectionClient, hapSender(), kWorkDate,
                                      &run.rates(), {}, {}})
                .files;
    QFile out(dir.filePath(u"hb001123.txt"_s));
    out.open(QIODevice::WriteOnly);
    records = gvia::FillPnemiTablesToTxtFile(bpl, hapSender(), {u"20260601"_s, u"1000"_s, u"001"_s, u"2"_s}, out)
                  .records;
  });
  state.counters["files"] = files;
  state.counters["records"] = records;
}

void HapoalimRaw(benchmark::State& state) {
  QTemporaryDir dir;
  measure(state, [&] {
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    QFile out(dir.filePath(u"plain.txt"_s));
    out.open(QIODevice::WriteOnly);
    const QString files = u"FROM TIKIM T JOIN %1 R ON R.TIKNUM = T.TikNum WHERE T.LAKOHNUM = ?"
                          " AND T.Sog_Tik IN ('01','02','03','04','05','06','07','08') ORDER BY T.TikNum"_s;
    for (const QString& sql :
         {u"SELECT T.*, R.* FROM TIKIM T LEFT JOIN PSKDIN R ON R.TikNum = T.TikNum WHERE T.LAKOHNUM = ?"
          " AND T.Sog_Tik IN ('01','02','03','04','05','06','07','08') ORDER BY T.TikNum"_s,
          u"SELECT R.* "_s + files.arg(u"HIAVIM"_s), u"SELECT R.* "_s + files.arg(u"PEOLOT"_s),
          u"SELECT R.* "_s + files.arg(u"CHECKS"_s), u"SELECT R.* "_s + files.arg(u"KRANOT"_s),
          u"SELECT R.* "_s + files.arg(u"KRANOT_KATZOV"_s), u"SELECT R.* "_s + files.arg(u"MESHKNT"_s)}) {
      gvia::Statement& st = db.prepared(sql);
      st.bind({kCollectionClient});
      QByteArray line(300, ' ');
      line += "\r\n";
      while (st.step()) {
        QByteArray values;
        for (int c = 0; c < st.columnCount(); ++c) values += st.value(c).toString().toUtf8();
        line.replace(0, std::min<qsizetype>(values.size(), 300), values.left(300));
        out.write(line);
      }
      st.reset();
    }
  });
}

// The file-opening staging works in an office of its own: it marks, stages, sends and clears.
constexpr int kStagingOfficeFiles = 99999;
const QString kSender = u"40517"_s;

gvia::AppContext& stagingOffice() {
  static std::unique_ptr<gvia::AppContext> c;
  if (!c) {
    c = std::make_unique<gvia::AppContext>();
    gvia::AppContext::setCurrent(c.get());
    gvia::bench::large::largeOffice(kStagingOfficeFiles, 2);
    gvia::ctx().login.WorkDate = kWorkDate;
  }
  gvia::AppContext::setCurrent(c.get());
  return *c;
}

// The first `marked` files of the types a request opens, marked; nothing staged or sent before.
void markForOpening(int marked) {
  gvia::DelAllStaging();
  const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
  db.exec(u"UPDATE TIKIM SET Simon2 = NULL WHERE Simon2 = 'X' AND Sog_Tik <> '77'"_s);
  db.exec(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum IN (SELECT TikNum FROM TIKIM"
          " WHERE Sog_Tik IN ('01','02','07','08') ORDER BY TikNum LIMIT ?)"_s,
          {marked});
  const gvia::Database kont = gvia::Database::open(gvia::ctx().paths.KontMdbPath);
  for (const QString& table : {u"YIZ_F"_s, u"YIZ_F_TIK"_s})
    if (kont.scalar(u"SELECT 1 FROM sqlite_master WHERE name = ?"_s, {table}).isValid())
      kont.exec(u"DELETE FROM %1"_s.arg(table));
  QDir snd(gvia::outgoingFolders().snd);
  for (const QString& name : snd.entryList(QDir::Files)) snd.remove(name);
}

void StageAndLock(benchmark::State& state) {
  stagingOffice();
  const int marked = int(state.range(0));
  int staged = 0;
  gvia::bench::resetPeakMemory();
  for (auto _ : state) {
    markForOpening(marked);
    const auto start = Clock::now();
    staged = gvia::StageMarkedFiles(0, u"00"_s, [](const QString&) { return true; }).staged;
    const gvia::FileOpeningLock lock = gvia::LockFileOpenings(kSender, u"00"_s, kWorkDate);
    state.SetIterationTime(secondsSince(start));
    if (lock.outcome != gvia::FileOpeningLock::Outcome::Written || lock.files.files.isEmpty())
      state.SkipWithError("the lock wrote no request file");
  }
  state.counters["staged"] = staged;
  state.counters["peak_MB"] = gvia::bench::peakMemoryMb();
}

void StagingRaw(benchmark::State& state) {
  stagingOffice();
  const int marked = int(state.range(0));
  QTemporaryDir dir;
  gvia::bench::resetPeakMemory();
  for (auto _ : state) {
    markForOpening(marked);
    const auto start = Clock::now();
    const gvia::Database db = gvia::Database::open(gvia::ctx().paths.MainMdbPath);
    const gvia::Database scratch = gvia::Database::openOrCreate(dir.filePath(u"scratch.db"_s));
    scratch.execDirect(u"DROP TABLE IF EXISTS STAGED"_s);
    scratch.execDirect(u"CREATE TABLE STAGED (TIK TEXT, KIND INTEGER, LINE TEXT)"_s);
    gvia::Statement& insert = scratch.prepared(u"INSERT INTO STAGED VALUES (?, ?, ?)"_s);
    gvia::Statement& files =
        db.prepared(u"SELECT TikNum, Sog_Tik FROM TIKIM WHERE Simon2 = 'X' AND Sog_Tik IN ('01','02','07','08')"
                    " ORDER BY TikNum"_s);
    files.bind({});
    QList<std::pair<QString, QString>> tiks;
    while (files.step()) tiks.append({files.value(0).toString(), files.value(1).toString()});
    files.reset();
    for (const auto& [tik, type] : tiks) {
      gvia::Transaction tx(scratch);  // each file in a transaction of its own, as the staging keeps it
      const QString principals = type == u"01"_s   ? u"CHECKS"_s
                                 : type == u"02"_s ? u"KRANOT"_s
                                 : type == u"07"_s ? u"KRANOT_KATZOV"_s
                                                   : u"MESHKNT"_s;
      int kind = 0;
      for (const QString& table : {u"TIKIM"_s, u"ZOCIM"_s, u"HIAVIM"_s, principals}) {
        gvia::Statement& rows = db.prepared(u"SELECT * FROM %1 WHERE TIKNUM = ?"_s.arg(table));
        rows.bind({tik});
        while (rows.step()) {
          QString line;
          for (int c = 0; c < rows.columnCount(); ++c) line += rows.value(c).toString();
          insert.bind({tik, kind, line});
          insert.step();
          insert.reset();
        }
        rows.reset();
        ++kind;
      }
      tx.commit();
    }
    QFile out(dir.filePath(u"plain.O01"_s));
    out.open(QIODevice::WriteOnly);
    gvia::Statement& back = scratch.prepared(u"SELECT LINE FROM STAGED ORDER BY TIK, KIND, rowid"_s);
    back.bind({});
    QByteArray line(300, ' ');
    line += "\r\n";
    while (back.step()) {
      const QByteArray text = back.value(0).toString().toUtf8();
      line.replace(0, std::min<qsizetype>(text.size(), 300), text.left(300));
      out.write(line);
    }
    back.reset();
    state.SetIterationTime(secondsSince(start));
  }
  state.counters["peak_MB"] = gvia::bench::peakMemoryMb();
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
      {"ExecutionCard", ExecutionCard, "ExecutionCardRaw", 15}, {"ExecutionCardRaw", ExecutionCardRaw, nullptr, 15},
      {"ClientCollection", ClientCollection, "CollectionRaw", 7}, {"CollectionRaw", CollectionRaw, nullptr, 7},
      {"HapoalimData", HapoalimData, "HapoalimRaw", 5},         {"HapoalimRaw", HapoalimRaw, nullptr, 5},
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
  // The staging of 1,000 and of 10,000 marked files, in the staging office.
  const int marked[] = {1000, 10000};
  struct Staging {
    const char* name;
    void (*run)(benchmark::State&);
    const char* baseline;
  };
  for (const auto& [name, run, baseline] :
       {Staging{"StageAndLock", StageAndLock, "StagingRaw"}, Staging{"StagingRaw", StagingRaw, nullptr}}) {
    for (int m : marked) {
      gvia::bench::minAndMedian(
          benchmark::RegisterBenchmark(name, run)->Arg(m)->Unit(benchmark::kMillisecond)->Iterations(1),
          turns > 0 ? turns : 3);
      const std::string at = gvia::bench::large::join({"/", std::to_string(m)});
      if (baseline) ratios.push_back({gvia::bench::large::join({name, at}), gvia::bench::large::join({baseline, at})});
    }
    ratios.push_back({gvia::bench::large::join({name, "/10000"}), gvia::bench::large::join({name, "/1000"})});
  }
  gvia::bench::runWithRatios(ratios);
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
