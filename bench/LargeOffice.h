#pragma once

// A large office for the growth benchmarks: a seed and a number of files, written straight into
// the office's SQLite databases (prepared statements, one transaction, no journal) so that an
// office of 999,999 files and 20,000,000 actions is made in minutes. The office is kept on disk
// under GVIA_LARGE_OFFICE_DIR (/tmp/gvia-large-office when unset), one folder for each size and
// seed, and made again only when its folder lacks the mark of a finished office.
//
// Every file has a creditor and a debtor, two principal sums in its type's table (cheques,
// ordinary principals, fixed sums, a mortgage, general principals, in turn), its actions of
// every account class, one diary entry and a judgment date for one file in three; one file in
// ten is a bank file (type 77) with its bank details, its principal and the bank actions, marked
// for the bank's status file; one in twenty has its execution-office file in the communication
// database, with what the Execution Office reported of it (fillExecutionFiles; the execution file
// of file 000020 has 2,000 account lines). File 000001 is of a fixed-sum type with 500 actions:
// the card the benchmarks open.

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/PrincipalTables.h"
#include "shell/BankSetup.h"

namespace gvia::bench {

// The process's peak resident memory since the last reset, in MB (Linux: VmHWM); 0 elsewhere.
inline double peakMemoryMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Starts the peak over from the memory in use now, so that each measure reports its own.
inline void resetPeakMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

namespace large {

// The file types in turn, each with the table of its principal sums.
inline const std::vector<QString>& fileTypes() {
  static const std::vector<QString> types{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("07"),
                                          QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("77")};
  return types;
}

// The action codes of every list, each with its account class (an empty one counts in none).
struct ActionCode {
  const char* code;
  const char* hatakh;
};
constexpr ActionCode kCodes[] = {{"100", "ts"}, {"200", "ag"}, {"300", "s1"}, {"310", "s2"}, {"400", "hz"},
                                 {"500", "tl"}, {"510", "tap"}, {"600", ""},  {"201", ""},  {"110", ""}};

inline QString tikNumber(int file) { return QStringLiteral("%1").arg(file, 6, 10, QLatin1Char('0')); }

inline QString typeOf(int file) {
  if (file == 1) return QStringLiteral("07");
  if (file % 10 == 0) return QStringLiteral("77");
  return fileTypes()[std::size_t(file % 5)];
}

inline int clientOf(int file) { return file % 997 + 1; }  // about a thousand clients

class Sqlite {
 public:
  explicit Sqlite(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path.toStdString());
    exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-400000; BEGIN");
  }
  ~Sqlite() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void commit() { exec("COMMIT"); }
  void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) fail(error ? error : sql);
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db_));
    statements_.push_back(s);
    return s;
  }
  // Binds the values in order (a std::string as text, a double, an int; nullptr as Null) and runs.
  template <typename... V>
  void insert(sqlite3_stmt* s, const V&... values) {
    int i = 0;
    (bindOne(s, ++i, values), ...);
    if (sqlite3_step(s) != SQLITE_DONE) fail(sqlite3_errmsg(db_));
    sqlite3_reset(s);
  }

 private:
  static void bindOne(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
  }
  static void bindOne(sqlite3_stmt* s, int i, const char* v) {
    if (v) sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, i);
  }
  static void bindOne(sqlite3_stmt* s, int i, double v) { sqlite3_bind_double(s, i, v); }
  static void bindOne(sqlite3_stmt* s, int i, int v) { sqlite3_bind_int(s, i, v); }
  [[noreturn]] static void fail(const char* what) { throw std::runtime_error(what); }
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

inline std::string utf8(const QString& s) { return s.toStdString(); }
// The pieces one after another (std::string's own + draws a false warning from GCC 12).
inline std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out.append(p);
  return out;
}
inline std::string isoDay(int dayNumber) {  // days after 2005-01-01
  return utf8(QDate(2005, 1, 1).addDays(dayNumber).toString(Qt::ISODate));
}

inline void fillCodesAndRates(const Paths& paths) {
  Sqlite madad(paths.MadadMdbPath);
  madad.exec("DELETE FROM MADADIM; DELETE FROM AHOZIRIBIT");
  sqlite3_stmt* index = madad.prepare("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)");
  sqlite3_stmt* court = madad.prepare(
      "INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, ?, ?)");
  for (int y = 2000; y <= 2026; ++y) {
    for (int m = 1; m <= 12; ++m)
      madad.insert(index, std::to_string(y), join({m < 10 ? "0" : "", std::to_string(m)}), 80 + (y - 2000) * 2.5 + m * 0.2);
    madad.insert(court, join({std::to_string(y), "-01-01"}), join({std::to_string(y), "-12-31"}), 2.0 + y % 3, 5.0 + y % 4);
  }
  madad.commit();
}

// The execution-office number of file `file` (office 01, a running number of its own).
inline std::string executionNumber(int file) {
  return join({"01", utf8(QStringLiteral("%1").arg(qint64(file) * 7919 % 100000000, 8, 10, QLatin1Char('0')))});
}
// The execution file with many account lines, the one the execution-office card opens: file 000020's.
inline QString executionCardNumber() { return QString::fromStdString(executionNumber(20)); }
constexpr int kCardAccountLines = 2000;

// What the Execution Office reported of each execution file (`numbers`, in TIK already): two
// creditors and two debtors, a judgment, two principals, 40 account lines (the card's file
// kCardAccountLines), three notices, two information items, two requests, two dated remarks, a
// reminder and a free remark; and the code lists the card names the codes by.
inline void fillExecutionFiles(const Paths& paths, const std::vector<std::string>& numbers, unsigned seed) {
  std::mt19937 rng(seed * 31 + 7);
  Sqlite kont(paths.KontMdbPath);
  sqlite3_stmt* code = kont.prepare("INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES (?, ?, ?)");
  for (int table = 1; table <= 18; ++table)
    for (int c = 0; c < 150; ++c) {
      const std::string t = utf8(QStringLiteral("%1").arg(table, 4, 10, QLatin1Char('0')));
      const std::string k = utf8(QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0')));
      kont.insert(code, t, k, join({"קוד ", k}));
    }
  sqlite3_stmt* zoci = kont.prepare(
      "INSERT INTO ZOCI (NUM_TIK, NUM, ID, ID_K, F_NAME, L_NAME) VALUES (?, ?, ?, '0001', 'זוכה', 'בנק')");
  sqlite3_stmt* haiav = kont.prepare(
      "INSERT INTO HAIAV (NUM_TIK, NUM, ID, ID_K, F_NAME, L_NAME, ISHUV) VALUES (?, ?, ?, '0001', 'חייב', 'כהן', 'עיר')");
  sqlite3_stmt* pd = kont.prepare("INSERT INTO PD (TIK_NUM, BMSH_K, PD_DT, PD_K) VALUES (?, '01', ?, '1')");
  sqlite3_stmt* keren = kont.prepare(
      "INSERT INTO KRANOT (TIK_NUM, KEREN_NUM, HOV_DT, HOV_SCHOM, OPEN_SCHOM) VALUES (?, ?, ?, ?, ?)");
  sqlite3_stmt* line = kont.prepare(
      "INSERT INTO TNHSH (TIK_NUM, ERECH_DT, PAY_DT, SCHUM, SUG_TNUA, KOD_TNUA, ASMACHTA, ITRA_HOV, TIMEX)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* hoda = kont.prepare(
      "INSERT INTO HODAOT (HODA_NUM, LINE_NUM, HODA_DT, TIK_NUM, MELEL_HOD, CODE_AIROA) VALUES (?, '001', ?, ?, 'הודעה', '1450')");
  sqlite3_stmt* meida = kont.prepare(
      "INSERT INTO MEIDA (TIK_NUM, ALICH_NUM, RATZ_IN_TIK, SUG_MEIDA, ADDRESS, MAAMAD) VALUES (?, '0000000001', ?, 1, 'רחוב', 1)");
  sqlite3_stmt* bakasha = kont.prepare(
      "INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K, SIDURI, TAMTZIT) VALUES (?, '01', ?, ?, '1', '001', 'בקשה')");
  sqlite3_stmt* remark2 = kont.prepare(
      "INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES (?, 'ח', '01', ?, '10:00', 'שיחה', '01')");
  sqlite3_stmt* remind = kont.prepare(
      "INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:00', 'תזכורת', '01')");
  sqlite3_stmt* remark = kont.prepare("INSERT INTO REMARKS (TIK_NUM, REM) VALUES (?, 'הערה חופשית')");
  const std::string card = executionNumber(20);
  int notice = 0;
  for (const std::string& n : numbers) {
    const int day = int(rng() % 6000);
    for (int k = 1; k <= 2; ++k) {
      const std::string num = join({"0", std::to_string(k)});
      kont.insert(zoci, n, num, utf8(QString::number(100000000 + rng() % 900000000)));
      kont.insert(haiav, n, num, utf8(QString::number(100000000 + rng() % 900000000)));
      kont.insert(keren, n, join({"00", std::to_string(k)}), isoDay(day), 1000.0 + rng() % 9000, 1000.0);
      kont.insert(meida, n, k);
      kont.insert(bakasha, n, join({"00000000", num}), isoDay(day + 40 * k));
      kont.insert(remark2, n, isoDay(day + 50 * k));
    }
    kont.insert(pd, n, isoDay(day));
    for (int k = 1; k <= 3; ++k) kont.insert(hoda, std::to_string(++notice), isoDay(day + 30 * k), n);
    kont.insert(remind, n, isoDay(day + 100));
    kont.insert(remark, n);
    const int lines = n == card ? kCardAccountLines : 40;
    double balance = 10000;
    for (int l = 1; l <= lines; ++l) {
      const bool debit = l % 4 == 1;
      const double sum = double(rng() % 100000) / 100.0;
      balance += debit ? sum : -sum;
      const std::string date = isoDay(day + l);
      kont.insert(line, n, date, date, sum, std::string(debit ? "חיוב" : "זיכוי"),
                  utf8(QStringLiteral("%1").arg(rng() % 150, 4, 10, QLatin1Char('0'))), std::to_string(l), balance,
                  utf8(QStringLiteral("%1").arg(l, 8, 10, QLatin1Char('0'))));
    }
  }
  kont.commit();
}

// Fills the office made at `paths` (a new, empty office) with `files` files.
inline void fillLargeOffice(const Paths& paths, int files, unsigned seed) {
  Database::closeAll();
  fillCodesAndRates(paths);
  std::mt19937 rng(seed);
  static const char* names[] = {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אברהם", "פרידמן", "אזולאי", "מלכה"};
  auto name = [&] { return join({names[rng() % std::size(names)], " ", std::to_string(rng() % 1000)}); };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + rng() % 10);
    return s;
  };

  Sqlite main(paths.MainMdbPath);
  main.exec("DELETE FROM SOGTIK WHERE CODE IN ('01', '02', '07', '08', '09', '77'); DELETE FROM SOGPEOLA");
  sqlite3_stmt* sogTik = main.prepare("INSERT INTO SOGTIK (CODE, NAME) VALUES (?, ?)");
  sqlite3_stmt* sogPeola =
      main.prepare("INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES (?, ?, ?, ?, ?)");
  std::vector<std::string> lists;
  for (const QString& type : fileTypes()) {
    main.insert(sogTik, utf8(type), join({"סוג ", utf8(type)}));
    const std::string list = utf8(ActionListType(type));
    if (std::find(lists.begin(), lists.end(), list) != lists.end()) continue;
    lists.push_back(list);
    for (const ActionCode& c : kCodes)
      main.insert(sogPeola, list, std::string(c.code), join({"פעולה ", c.code}), "ח", std::string(c.hatakh));
  }
  sqlite3_stmt* lakoh = main.prepare("INSERT INTO LAKOH (NUM, LNAME, FNAME, SIMON1) VALUES (?, ?, ?, 'L')");
  for (int c = 1; c <= 997; ++c) main.insert(lakoh, utf8(tikNumber(c)), name(), name());
  main.exec("INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001', 'עורך', 'דין')");
  main.exec("INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME) VALUES ('12345678', 'משרד')");

  sqlite3_stmt* tikim = main.prepare(
      "INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, KISHOR, TikHozlp, MAFTEH, AodNum, SIMON1, Simon2)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, '000001', ?, ?)");
  sqlite3_stmt* zocim = main.prepare("INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', ?, ?)");
  sqlite3_stmt* hiavim = main.prepare(
      "INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, CITY, STREET) VALUES (?, '01', ?, ?, ?, ?, ?)");
  sqlite3_stmt* checks =
      main.prepare("INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES (?, ?, ?, ?, ?)");
  sqlite3_stmt* kranot = main.prepare(
      "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES (?, ?, ?, ?, ?, 0)");
  sqlite3_stmt* katzov = main.prepare(
      "INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH) VALUES (?, ?, '01', ?, ?, '0')");
  sqlite3_stmt* meshknt = main.prepare(
      "INSERT INTO MESHKNT (TIKNUM, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, SHITATHISHOV) VALUES (?, ?, ?, ?, 0)");
  sqlite3_stmt* klali = main.prepare(
      "INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES (?, ?, ?, ?, '01', '0')");
  sqlite3_stmt* tvea = main.prepare(
      "INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV, BANK, SNIF, HISHBON)"
      " VALUES (?, ?, ?, ?, '01', '0', '10', '123', ?)");
  sqlite3_stmt* bank11 = main.prepare(
      "INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE, TIKIZRAHI, SHITAT_ZEHOI, SOG_TIK)"
      " VALUES (?, ?, '01', '123', ?, '1', '1')");
  sqlite3_stmt* pskdin = main.prepare("INSERT INTO PSKDIN (TikNum, TARPSK, CODEPSK) VALUES (?, ?, 1)");
  sqlite3_stmt* peolot = main.prepare(
      "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) VALUES (?, ?, ?, '01', ?, ?, ?)");
  sqlite3_stmt* diary = main.prepare("INSERT INTO DIARY (NUM, TikNum, SOG, TAR, AdvNum, Memo) VALUES (?, ?, '01', ?, '000001', 'דיון')");

  std::vector<std::string> executionFiles;  // of one file in twenty, in the communication database
  for (int f = 1; f <= files; ++f) {
    const std::string tik = utf8(tikNumber(f)), type = utf8(typeOf(f));
    const int day = int(rng() % 6000);
    const bool bank = type == "77";
    // Office 01, a running number of its own (a multiple of a prime, so unique and scattered).
    const std::string hozlp = executionNumber(f);
    if (f % 20 == 0) executionFiles.push_back(hozlp);
    main.insert(tikim, tik, type, utf8(tikNumber(clientOf(f))), isoDay(day), digits(8), hozlp, name(),
                std::to_string(rng() % 3).c_str(), bank ? "X" : nullptr);
    main.insert(zocim, tik, name(), name());
    main.insert(hiavim, tik, name(), name(), digits(9), std::string("עיר"), std::string("רחוב"));
    for (int k = 1; k <= 2; ++k) {
      const std::string n = join({"0", std::to_string(k)});
      const double sum = 1000.0 + double(rng() % 100000) / 10.0;
      const std::string date = isoDay(day + 30 * k);
      if (type == "01") main.insert(checks, tik, n, digits(6), sum, date);
      else if (type == "02") main.insert(kranot, tik, n, sum, date, n);
      else if (type == "07") main.insert(katzov, tik, n, sum, date);
      else if (type == "08" && k == 1) main.insert(meshknt, tik, digits(6), date, sum);
      else if (type == "09") main.insert(klali, tik, n, sum, date);
      else if (bank) main.insert(tvea, tik, n, sum, date, digits(9));
    }
    if (bank) main.insert(bank11, tik, digits(7), digits(6));
    if (f % 3 == 0) main.insert(pskdin, tik, isoDay(day + 200));
    const int actions = f == 1 ? 500 : 20;
    for (int a = 1; a <= actions; ++a) {
      // A bank file opens with its sum (201); the rest of every class.
      const ActionCode& c = bank && a == 1 ? kCodes[8] : kCodes[rng() % 8];
      main.insert(peolot, tik, utf8(QStringLiteral("%1").arg(a, 5, 10, QLatin1Char('0'))), std::string(c.code),
                  isoDay(day + 10 * a), double(rng() % 50000) / 10.0, join({"פעולה ", std::to_string(a)}));
    }
    main.insert(diary, f, tik, isoDay(day + 400));
  }
  main.commit();

  Sqlite kont(paths.KontMdbPath);
  sqlite3_stmt* tik = kont.prepare("INSERT INTO TIK (NUM, OPEN_DT, Status) VALUES (?, ?, '1')");
  for (const std::string& number : executionFiles) kont.insert(tik, number, isoDay(int(rng() % 6000)));
  kont.commit();
  fillExecutionFiles(paths, executionFiles, seed);
}

// The office of `files` files for this seed, made once and kept; its paths set in the context.
inline void largeOffice(int files, unsigned seed = 1) {
  const QByteArray root = qgetenv("GVIA_LARGE_OFFICE_DIR");
  const QString folder = (root.isEmpty() ? QStringLiteral("/tmp/gvia-large-office") : QString::fromLocal8Bit(root)) +
                         QStringLiteral("/%1-%2").arg(files).arg(seed);
  const QString mark = folder + QStringLiteral("/made");
  // An office made before its execution files had their rows gets them now, once.
  const QString executionMark = folder + QStringLiteral("/made-execution-files");
  if (QFile::exists(mark)) {
    setOfficePaths(folder);
    if (!QFile::exists(executionMark)) {
      const auto start = Clock::now();
      Database::closeAll();
      std::vector<std::string> numbers;
      for (int f = 20; f <= files; f += 20) numbers.push_back(executionNumber(f));
      fillExecutionFiles(ctx().paths, numbers, seed);
      std::printf("gave the %zu execution files of %d files their rows in %.1f s\n", numbers.size(), files,
                  secondsSince(start));
      std::fflush(stdout);
      QFile(executionMark).open(QIODevice::WriteOnly);
    }
    // An office kept from an earlier build gets the reading indexes defined since, as the
    // program's start gives them.
    AddMissingReadIndexes();
    return;
  }
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const auto start = Clock::now();
  makeOffice(folder);
  BuildBankNewTables(ctx().paths.MainMdbPath);
  BuildSogTik_Bank_WithKranot(ctx().paths.MainMdbPath);
  fillLargeOffice(ctx().paths, files, seed);
  std::printf("made an office of %d files in %.1f s\n", files, secondsSince(start));
  std::fflush(stdout);
  QFile(mark).open(QIODevice::WriteOnly);
  QFile(executionMark).open(QIODevice::WriteOnly);
}

}  // namespace large
}  // namespace gvia::bench
