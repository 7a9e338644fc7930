// The intake of one mail file of 20,000 lines holding every record type, "01" to "21" (every
// line converted, looked up by its key, filed, its events logged, the file recorded), beside its
// floor: raw prepared sqlite3 inserts of the very rows the intake stored, into the same tables
// of the same empty database, in one durable transaction, in the order the intake wrote them.
// The baseline's rows are those a warm-up intake left, read back before anything is timed;
// each repetition runs both on fresh copies of the same empty database, one after the other,
// so the machine's load falls on each alike. Min and median of each and their ratio printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "MailOfFiles.h"
#include "comm/mail/MailFile.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "formats/MailLayouts.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kLines = 20000;
constexpr int kRuns = 7;

QByteArrayList mailLines() { return gvia::bench::mailLinesOfFiles(kLines); }

// A value as stored, kept to be bound again as it was.
struct Value {
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0;
  QByteArray text;
};

struct Table {
  QByteArray insert;  // every column, in order
  int columns = 0;
  std::vector<std::vector<Value>> rows;
};

// Every row a warm-up intake added (rowids past those of the empty database), table by table.
std::map<QByteArray, Table> rowsAdded(const QString& empty, const QString& takenIn) {
  std::map<QByteArray, Table> tables;
  sqlite3* db = nullptr;
  sqlite3_open(takenIn.toUtf8().constData(), &db);
  sqlite3_exec(db, ("ATTACH DATABASE '" + empty.toUtf8() + "' AS empty").constData(), nullptr, nullptr, nullptr);
  std::vector<QByteArray> names;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &s,
                     nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  for (const QByteArray& name : names) {
    const QByteArray select = "SELECT * FROM main.\"" + name + "\" WHERE rowid > (SELECT coalesce(max(rowid), 0) FROM empty.\"" +
                              name + "\") ORDER BY rowid";
    sqlite3_prepare_v2(db, select.constData(), -1, &s, nullptr);
    Table t;
    t.columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<Value> row(std::size_t(t.columns));
      for (int c = 0; c < t.columns; ++c) {
        Value& v = row[std::size_t(c)];
        v.type = sqlite3_column_type(s, c);
        if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(s, c);
        if (v.type == SQLITE_FLOAT) v.real = sqlite3_column_double(s, c);
        if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
          v.text = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
      }
      t.rows.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    if (t.rows.empty()) continue;
    QByteArray marks;
    for (int c = 0; c < t.columns; ++c) marks += c ? ",?" : "?";
    t.insert = "INSERT INTO \"" + name + "\" VALUES (" + marks + ")";
    tables.emplace(name, std::move(t));
  }
  sqlite3_close(db);
  return tables;
}

// The rows in the order the intake writes them: each line's row, an event row after each run of
// one file number and event code, the file's own rows at the end.
std::vector<std::pair<const Table*, const std::vector<Value>*>> inIntakeOrder(const std::map<QByteArray, Table>& tables,
                                                                           const QByteArrayList& lines) {
  std::map<QByteArray, std::size_t> next;
  std::vector<std::pair<const Table*, const std::vector<Value>*>> order;
  const auto take = [&](const QByteArray& table) {
    const auto t = tables.find(table);
    if (t == tables.end()) return;
    std::size_t& at = next[table];
    if (at < t->second.rows.size()) order.emplace_back(&t->second, &t->second.rows[at++]);
  };
  QString group;
  for (const QByteArray& l : lines) {
    const QString key = gvia::mailLineFileNumber(l) + QString::fromLatin1(l.left(4));
    if (key != group && !group.isEmpty()) take("AV");
    group = key;
    take(gvia::mailLayout(QString::fromLatin1(l.mid(4, 2)))->table.toUtf8());
  }
  take("AV");
  // Whatever is left (the file's record in HAK_F, any row of a table written otherwise).
  for (const auto& [name, t] : tables)
    while (next[name] < t.rows.size()) take(name);
  return order;
}

// The raw floor: the rows bound as stored, one prepared INSERT per table, one durable
// transaction on a connection set as the program sets its own (rollback journal, full sync).
double rawInserts(const QString& path, const std::vector<std::pair<const Table*, const std::vector<Value>*>>& rows) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  std::map<const Table*, sqlite3_stmt*> statements;
  const auto start = gvia::bench::Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& [table, row] : rows) {
    sqlite3_stmt*& s = statements[table];
    if (!s) sqlite3_prepare_v2(db, table->insert.constData(), -1, &s, nullptr);
    for (int c = 0; c < table->columns; ++c) {
      const Value& v = (*row)[std::size_t(c)];
      switch (v.type) {
        case SQLITE_INTEGER:
          sqlite3_bind_int64(s, c + 1, v.integer);
          break;
        case SQLITE_FLOAT:
          sqlite3_bind_double(s, c + 1, v.real);
          break;
        case SQLITE_TEXT:
          sqlite3_bind_text(s, c + 1, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
          break;
        case SQLITE_BLOB:
          sqlite3_bind_blob(s, c + 1, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
          break;
        default:
          sqlite3_bind_null(s, c + 1);
      }
    }
    if (sqlite3_step(s) != SQLITE_DONE) std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double s = gvia::bench::secondsSince(start);
  for (auto& [t, st] : statements) sqlite3_finalize(st);
  sqlite3_close(db);
  return s;
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_MailIntakeBesideRawInserts(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::Paths& p = context->paths;
  p.SetDataPaths(dir.filePath(u"data/"_s));
  QDir().mkpath(p.KontDirPath + u"/Rcv"_s);
  context->login.WorkDate = QDate(2024, 1, 2);
  const QString empty = dir.filePath(u"empty.db"_s);
  p.KontMdbPath = empty;
  gvia::Database::create(empty);
  gvia::BuildKontTables();
  gvia::BuildKontIndexes();
  gvia::Database::open(empty).exec(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
  // The intake's own logs are made on its first use: made here, so every run finds them.
  gvia::RefusedMailFiles();
  gvia::Database::closeAll();

  const QByteArrayList lines = mailLines();
  const QString mail = p.KontDirPath + u"/Rcv/12345001.H12"_s;
  gvia::test::writeFile(mail, gvia::test::mailFile(lines));
  const auto intakeInto = [&](const QString& db) {
    QFile::remove(db);
    QFile::copy(empty, db);
    p.KontMdbPath = db;
    const auto start = gvia::bench::Clock::now();
    const gvia::MailReadResult r = gvia::ReadMailFile(mail, QDate(2024, 1, 1));
    const double s = gvia::bench::secondsSince(start);
    if (r.status != gvia::MailReadStatus::TakenIn) std::fprintf(stderr, "intake failed: %s\n", qPrintable(r.message));
    gvia::Database::closeAll();
    return s;
  };
  const auto rawInto = [&](const QString& db, const auto& rows) {
    QFile::remove(db);
    QFile::copy(empty, db);
    return rawInserts(db, rows);
  };

  // Warm-up, untimed: one intake, whose rows become the baseline's, and one raw run.
  const QString warm = dir.filePath(u"warm.db"_s);
  intakeInto(warm);
  const std::map<QByteArray, Table> tables = rowsAdded(empty, warm);
  const auto rows = inIntakeOrder(tables, lines);
  rawInto(dir.filePath(u"raw.db"_s), rows);

  std::vector<double> intake, raw;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      intake.push_back(intakeInto(dir.filePath(u"intake.db"_s)));
      raw.push_back(rawInto(dir.filePath(u"raw.db"_s), rows));
    }
  }
  std::printf("mail file of %d lines, %zu record types, %zu rows stored; %d runs each, in turn:\n", kLines,
              std::size_t(gvia::mailLayouts().size()), rows.size(), kRuns);
  std::printf("  intake                        min %8.1f ms  median %8.1f ms\n", minOf(intake) * 1e3,
              medianOf(intake) * 1e3);
  std::printf("  raw prepared inserts, same rows min %6.1f ms  median %8.1f ms\n", minOf(raw) * 1e3,
              medianOf(raw) * 1e3);
  std::printf("  intake/raw: min %.2fx, median %.2fx (goal: median 2.00x or under)\n", minOf(intake) / minOf(raw),
              medianOf(intake) / medianOf(raw));
  state.counters["intake_median_ms"] = medianOf(intake) * 1e3;
  state.counters["raw_median_ms"] = medianOf(raw) * 1e3;
  state.counters["ratio_median"] = medianOf(intake) / medianOf(raw);
}
BENCHMARK(BM_MailIntakeBesideRawInserts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
