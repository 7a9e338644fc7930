// The intake of one mail file of 20,000 lines (every line converted, looked up by its key,
// filed, its events logged, the file recorded), beside raw prepared sqlite3 inserts of the same
// converted rows into the same tables in one transaction. Each is run several times on a fresh
// copy of the same empty database; the minimum and the median are printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "comm/mail/MailFile.h"
#include "comm/mail/MailRecordReader.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "formats/MailLayouts.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kLines = 20000;
constexpr int kRuns = 5;

QByteArray dosVisual(const QString& visual) {
  QByteArray b;
  for (QChar c : visual) b.append(c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA ? char(0x80 + c.unicode() - 0x05D0) : char(c.unicode()));
  return b;
}

QByteArray line(const QString& type, const QString& event, const QList<std::pair<QString, QByteArray>>& fields) {
  const gvia::MailRecordLayout* layout = gvia::mailLayout(type);
  QByteArray l(256, ' ');
  l.replace(0, 4, event.toLatin1());
  l.replace(4, 2, type.toLatin1());
  for (const auto& [column, value] : fields)
    for (const gvia::MailField& f : layout->fields)
      if (f.column == column) l.replace(f.start - 1, value.size(), value);
  return l;
}

// Eight lines a file: the file, a debtor, a creditor, a principal, two account movements, a
// proceeding and a notice.
QByteArrayList mailLines() {
  QByteArrayList lines;
  for (int i = 0; lines.size() < kLines; ++i) {
    const QByteArray tik = QByteArray::number(1000000000 + i);
    lines << line(u"01"_s, u"1000"_s, {{u"NUM"_s, tik}, {u"OPEN_DT"_s, "20200101"}, {u"SCHUM_HOV"_s, "000000001234567"}})
          << line(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, "123456789"},
                                       {u"L_NAME"_s, dosVisual(u"ןהכ-יול"_s)}, {u"ADDRES"_s, dosVisual(u"2 לצרה בוחר"_s)}})
          << line(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dosVisual(u"ימואל קנב"_s)}})
          << line(u"05"_s, u"1000"_s, {{u"TIK_NUM"_s, tik}, {u"KEREN_NUM"_s, "001"}, {u"HOV_SCHOM"_s, "000000000050000"}})
          << line(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, tik}, {u"ERECH_DT"_s, "20200201"}, {u"TIMEX"_s, "10000000"}})
          << line(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, tik}, {u"ERECH_DT"_s, "20200301"}, {u"TIMEX"_s, "10000001"}})
          << line(u"08"_s, u"1000"_s, {{u"TIK_NUM"_s, tik}, {u"NUM"_s, "0000000001"}, {u"TEUR"_s, dosVisual(u"לוקיע"_s)}})
          << line(u"20"_s, u"1000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, tik}, {u"MELEL_HOD"_s, dosVisual(u"העדוה"_s)}});
  }
  return lines;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The raw baseline: the same converted values, one prepared INSERT per table, one transaction.
double rawInserts(const QString& path, const QByteArrayList& lines) {
  struct Row {
    QByteArray sql;
    QVariantList values;
  };
  std::vector<Row> rows;
  for (const QByteArray& l : lines) {
    const gvia::MailRecordLayout* layout = gvia::mailLayout(QString::fromLatin1(l.mid(4, 2)));
    Row r;
    QStringList cols, marks;
    for (qsizetype i = 0; i < layout->fields.size(); ++i) {
      const gvia::MailField& f = layout->fields[i];
      cols << f.column;
      marks << u"?"_s;
      r.values << gvia::convertMailField(f, gvia::cutMailField(l, f, i == layout->fields.size() - 1)).value_or(QVariant());
    }
    r.sql = u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(layout->table, cols.join(u','), marks.join(u',')).toUtf8();
    rows.push_back(r);
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  std::map<QByteArray, sqlite3_stmt*> statements;
  const auto start = std::chrono::steady_clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const Row& r : rows) {
    sqlite3_stmt*& s = statements[r.sql];
    if (!s) sqlite3_prepare_v2(db, r.sql.constData(), -1, &s, nullptr);
    for (int i = 0; i < r.values.size(); ++i) {
      const QVariant& v = r.values[i];
      if (v.isNull())
        sqlite3_bind_null(s, i + 1);
      else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(s, i + 1, v.toDouble());
      else {
        const QString t = v.toString();
        sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
      }
    }
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double s = seconds(start);
  for (auto& [sql, st] : statements) sqlite3_finalize(st);
  sqlite3_close(db);
  return s;
}

void BM_MailIntake(benchmark::State& state) {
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
  gvia::Database::closeAll();

  const QByteArrayList lines = mailLines();
  const QString mail = p.KontDirPath + u"/Rcv/12345001.H12"_s;
  {
    QFile f(mail);
    f.open(QIODevice::WriteOnly);
    f.write("START\r\n" + lines.join("\r\n") + "\r\nEND\r\n");
  }
  std::vector<double> intake, raw;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const QString a = dir.filePath(u"intake%1.db"_s.arg(run)), b = dir.filePath(u"raw%1.db"_s.arg(run));
      QFile::copy(empty, a);
      QFile::copy(empty, b);
      p.KontMdbPath = a;
      const auto start = std::chrono::steady_clock::now();
      const gvia::MailReadResult r = gvia::ReadMailFile(mail, QDate(2024, 1, 1));
      intake.push_back(seconds(start));
      if (r.status != gvia::MailReadStatus::TakenIn) std::fprintf(stderr, "intake failed: %s\n", qPrintable(r.message));
      gvia::Database::closeAll();
      raw.push_back(rawInserts(b, lines));
    }
  }
  const double ratio = median(raw) / median(intake);
  state.counters["intake_median_s"] = median(intake);
  state.counters["raw_median_s"] = median(raw);
  state.counters["speed_vs_raw"] = ratio;
  std::printf("%d mail lines, %d runs: intake min %.3f s median %.3f s; raw inserts min %.3f s median %.3f s; "
              "intake at %.0f%% of raw speed (goal: 50%%)\n",
              kLines, kRuns, *std::min_element(intake.begin(), intake.end()), median(intake),
              *std::min_element(raw.begin(), raw.end()), median(raw), 100 * ratio);
}
BENCHMARK(BM_MailIntake)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
