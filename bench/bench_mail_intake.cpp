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

// A text as the mail writes it: Hebrew letters as code page 862, in visual order.
QByteArray dos(const QString& visual) {
  QByteArray b;
  for (QChar c : visual)
    b.append(c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA ? char(0x80 + c.unicode() - 0x05D0) : char(c.unicode()));
  return b;
}

QByteArray line(const QString& type, const char* event, const QList<std::pair<QString, QByteArray>>& fields) {
  const gvia::MailRecordLayout* layout = gvia::mailLayout(type);
  QByteArray l(gvia::kMailLineWidth, ' ');
  l.replace(0, 4, event);
  l.replace(4, 2, type.toLatin1());
  for (const auto& [column, value] : fields)
    for (const gvia::MailField& f : layout->fields)
      if (f.column == column) l.replace(f.start - 1, qMin<qsizetype>(value.size(), f.width), value.left(f.width));
  return l;
}

QByteArray num(qint64 n, int width) { return QByteArray::number(n).rightJustified(width, '0'); }

// The 21 lines of one execution-office file, one of each record type, in eight runs of one
// event code each (so eight event rows a file). Texts in Hebrew with digits and blanks among
// them, amounts, dates and codes vary from file to file.
QByteArrayList fileLines(int i) {
  const QByteArray tik = num(1000000000LL + i * 7, 10);
  const QByteArray d1 = "2019" + num(1 + i % 12, 2) + num(1 + i % 28, 2);
  const QByteArray d2 = "2021" + num(1 + (i + 5) % 12, 2) + num(1 + (i + 3) % 28, 2);
  const QByteArray amount = num(100000 + i * 37, 15);
  const QByteArray street = dos(u"%1 לצרה בוחר"_s.arg(i % 200 + 1));
  const QByteArray city = dos(u"הפיח"_s);
  const QByteArray alich = num(i * 3 + 1, 10);
  QByteArrayList l;
  // The file and its parties.
  l << line(u"01"_s, "1000", {{u"NUM"_s, tik}, {u"K"_s, "1"}, {u"OPEN_DT"_s, d1}, {u"OD_NUM"_s, "12345"},
                              {u"OD_BANK"_s, "12"}, {u"OD_SNIF"_s, "600"}, {u"OD_HESHBON"_s, "0000123456"},
                              {u"AGRA"_s, num(3500 + i % 900, 15)}, {u"Status"_s, "1"}, {u"SCHUM_HOV"_s, amount},
                              {u"IDKUN_DT_S"_s, d2}, {u"ITRAT_KSAF"_s, amount}})
    << line(u"02"_s, "1000", {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, num(20000000 + i, 9)}, {u"ID_K"_s, "1"},
                              {u"SHNAT_LIDA"_s, "1970"}, {u"MIN"_s, dos(u"ז"_s)}, {u"F_NAME"_s, dos(u"לארשי"_s)},
                              {u"L_NAME"_s, dos(u"ןהכ-יול"_s)}, {u"ADDRES"_s, street}, {u"ISHUV"_s, city},
                              {u"MIKUD"_s, "31000"}, {u"SHTACHEM"_s, dos(u"כ"_s)}, {u"MESIRA_DT"_s, d1},
                              {u"TZAV_HIOV"_s, amount}})
    << line(u"04"_s, "1000", {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, "520000118"}, {u"ID_K"_s, "3"},
                              {u"L_NAME"_s, dos(u"מ\"עב ימואל קנב"_s)}, {u"ADDRES"_s, dos(u"34 הדוהי ןב"_s)},
                              {u"ISHUV"_s, dos(u"א\"ת"_s)}, {u"MIKUD"_s, "65000"}})
    // Its sums and account.
    << line(u"05"_s, "2000", {{u"TIK_NUM"_s, tik}, {u"KEREN_NUM"_s, "001"}, {u"HOV_DT"_s, d1}, {u"OPEN_DT"_s, d1},
                              {u"HOV_SCHOM"_s, amount}, {u"ITRA_RIB"_s, num(i % 5000, 15)}, {u"IDKU_DT"_s, d2},
                              {u"MESZ_TKUFA"_s, "01"}, {u"OPEN_SCHOM"_s, amount}})
    << line(u"06"_s, "2000", {{u"TIK_NUM"_s, tik}, {u"KER_NUM"_s, "001"}, {u"KLAL_K"_s, "002"}, {u"FROM_DT"_s, d1},
                              {u"UNTIL_DT"_s, d2}, {u"C_TBL_RIB"_s, "0001"}, {u"RIB_AHOZ"_s, "00400"},
                              {u"MADAD_TBL"_s, "0002"}, {u"AHOZ_MAD"_s, "10000"}})
    << line(u"07"_s, "2000", {{u"TIK_NUM"_s, tik}, {u"ERECH_DT"_s, d2}, {u"PAY_DT"_s, d2}, {u"SCHUM"_s, num(25000 + i, 15)},
                              {u"SUG_TNUA"_s, "1"}, {u"KOD_TNUA"_s, "12"}, {u"H_NUM"_s, "01"},
                              {u"TSAD_G"_s, dos(u"ןהכ-יול לארשי"_s)}, {u"ASMACHTA"_s, num(i, 10)},
                              {u"ITRA_HOV"_s, amount}, {u"TIMEX"_s, num(10000000 + i, 8)}})
    // A proceeding, its item and its detail.
    << line(u"08"_s, "3000", {{u"TIK_NUM"_s, tik}, {u"NUM"_s, alich}, {u"K"_s, "5"}, {u"H_NUM"_s, "01"},
                              {u"BAKASHA_DT"_s, d1}, {u"MESIRA_DT"_s, d2}, {u"AFKADA"_s, num(5000, 15)},
                              {u"NAME_TO_DO"_s, dos(u"ןהכ-יול לארשי"_s)}, {u"ADD_TO_DO"_s, street},
                              {u"ISHUV_TO_D"_s, city}, {u"MIK_TO_DO"_s, "31000"}, {u"SCHUM"_s, amount},
                              {u"TEUR"_s, dos(u"םיטלטימ לוקיע"_s)}, {u"STATUS_K"_s, "010"}, {u"ISB_DT"_s, d2},
                              {u"PRIT_ALICH"_s, dos(u"עבטמ תנוכמ"_s)}})
    << line(u"11"_s, "3000", {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"PARIT_K"_s, "0101"},
                              {u"PARIT_TEUR"_s, dos(u"הסיבכ תנוכמ"_s)}, {u"PARIT_DT1"_s, d1},
                              {u"PARIT_SCHUM"_s, num(120000, 15)}, {u"PARIT_NUM"_s, "000001"}})
    << line(u"18"_s, "3000", {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"LINE_NUM"_s, "001"}, {u"PERUT_K"_s, "010"},
                              {u"MELEL_50"_s, dos(u"2 הרידב םיטלטימ לוקיע עוציב"_s)},
                              {u"TEUR_PARIT"_s, dos(u"יוסיכ אלל תוזוחא"_s)}})
    // A request, its decision and the protocol of its hearing.
    << line(u"09"_s, "4000", {{u"TIK_NUM"_s, tik}, {u"H_NUM"_s, "01"}, {u"NUMERATOR"_s, num(i, 10)},
                              {u"BAKASHA_DT"_s, d1}, {u"MEGISH_K"_s, "1"}, {u"GOR_F_NAME"_s, dos(u"השמ"_s)},
                              {u"GOR_L_NAME"_s, dos(u"ןייטשנרב"_s)}, {u"GOR_ID"_s, "012345678"},
                              {u"GOR_ADD"_s, street}, {u"GOR_ISHUV"_s, city}, {u"SIDURI"_s, "001"},
                              {u"TAMTZIT"_s, dos(u"בוכיע וצ ןתמל השקב 12/3 ףיעס יפל"_s)}})
    << line(u"10"_s, "4000", {{u"TIK_NUM"_s, tik}, {u"BAK_NUMR"_s, num(i, 10)}, {u"HAHLATA_DT"_s, d2},
                              {u"HAH_NOSI"_s, dos(u"בוכיע וצ"_s)}, {u"RASHAM_NM"_s, dos(u"ןהכ הנד"_s)},
                              {u"SIDUREI"_s, "001"}, {u"TAMTZIT"_s, dos(u"השקבה לבקתמ"_s)}})
    << line(u"19"_s, "4000", {{u"TIK_NUM"_s, tik}, {u"BAK_NUMER"_s, num(i, 10)}, {u"SIDURI"_s, "001"},
                              {u"PROT_L1"_s, dos(u"ןויד 2021 ראוני 3 םויב"_s)}, {u"PROT_L2"_s, dos(u"בייחה עיפוה אל"_s)},
                              {u"PROT_L3"_s, dos(u"הטלחה הנתינ"_s)}})
    // Investigation, bills, judgment and free text.
    << line(u"03"_s, "5000", {{u"TIK_NUM"_s, tik}, {u"FLD_02"_s, num(20000000 + i, 9)}, {u"H_NUM"_s, "01"},
                              {u"LISHKA_HOK"_s, "01"}, {u"NUM_HAH_RA"_s, num(i, 10)}, {u"TIK_NUM_HA"_s, num(i, 10)},
                              {u"RASHAM_NAM"_s, dos(u"ןהכ הנד"_s)}, {u"STATUS_BIZ"_s, "1"}, {u"HAH_DT"_s, d2}})
    << line(u"12"_s, "5000", {{u"TIK_NUM"_s, tik}, {u"SHTAR_NUM"_s, num(i, 10)}, {u"SHTAR_DT"_s, d1},
                              {u"SHTAR_SCHO"_s, amount}, {u"BANK_NUM"_s, "12"}, {u"SNIF_NUM"_s, "600"},
                              {u"HESHB_NUM"_s, "0000123456"}})
    << line(u"13"_s, "5000", {{u"TIK_NUM"_s, tik}, {u"BMSH_K"_s, "02"}, {u"BM_TIK_NUM"_s, num(i, 15)},
                              {u"YEAR"_s, "2019"}, {u"PD_DT"_s, d1}, {u"PD_K"_s, "1"}, {u"BM_SUG_TIK"_s, dos(u"א\"ת"_s)}})
    << line(u"14"_s, "5000", {{u"TIK_NUM"_s, tik}, {u"MELEL_1"_s, dos(u"הקיתה תא רוגסל השקב הלבקתה"_s)},
                              {u"MELEL_2"_s, dos(u"2021 סרמב 15 דע םולשת"_s)}, {u"ASE_K"_s, "1"}})
    // Assets.
    << line(u"15"_s, "6000", {{u"TIK_NUM"_s, tik}, {u"K_SHTAR"_s, "1"}, {u"NUM_SHTAR"_s, num(i, 10)},
                              {u"DT_SHTAR"_s, d1}, {u"HOV_SHTAR"_s, amount}, {u"K_NEHES"_s, "2"}})
    << line(u"16"_s, "6000", {{u"TIK_NUM"_s, tik}, {u"NUM_IN_TIK"_s, "01"}, {u"NUM_RECHEV"_s, num(1234567 + i, 7)},
                              {u"TYPE_RECHEV"_s, dos(u"הדזמ"_s)}})
    << line(u"17"_s, "6000", {{u"TIK_NUM"_s, tik}, {u"NUM_IN_TIK"_s, "01"}, {u"GUSH"_s, num(6000 + i % 900, 5)},
                              {u"HELKA"_s, num(i % 300, 5)}, {u"1_HELKA"_s, "0000001"}, {u"2_HELKA"_s, "0000004"}})
    // A notice and an information item.
    << line(u"20"_s, "7000", {{u"HODA_NUM"_s, num(i, 8)}, {u"LINE_NUM"_s, "001"}, {u"HODA_DT"_s, d2}, {u"TIK_NUM"_s, tik},
                              {u"ALICH_NUM"_s, alich}, {u"H_NUM"_s, "01"}, {u"SCHOM"_s, amount},
                              {u"MELEL_HOD"_s, dos(u"2021/01/03 םויב הלחה בוכיעה וצ תאצמה לע העדוה"_s)}})
    << line(u"21"_s, "8000", {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"SUG_MEIDA"_s, num(1 + i % 3, 2)},
                              // kind 1
                              {u"MIKUD"_s, "31000"}, {u"ISHUV"_s, city}, {u"ADDRESS"_s, street},
                              // kind 3 (over the same columns; a line of kind 1 reads them as its own)
                              {u"MAAMAD"_s, "02"}});
  return l;
}

QByteArrayList mailLines() {
  QByteArrayList lines;
  for (int i = 0; lines.size() < kLines; ++i) lines << fileLines(i);
  lines.resize(kLines);
  return lines;
}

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
  {
    QFile f(mail);
    f.open(QIODevice::WriteOnly);
    f.write("START\r\n" + lines.join("\r\n") + "\r\nEND\r\n");
  }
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
