#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "parties/PostalCodes.h"
#include "schema/builders/PrincipalTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"
#include "shell/Passwords.h"

namespace gvia::test {

using namespace Qt::StringLiterals;

void TempDirTest::TearDown() {
  Database::closeAll();
}

void OfficeTest::SetUp() {
  Paths& paths = context().paths;
  paths.SetDataPaths(path(QStringLiteral("data/")));
  paths.WorkstationFolder = workingFolder();
  paths.LocalMdbPath = workingFolder() + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(workingFolder());
  BuildLocalTables();
  CreateNewOffice();
  // The office as it stood before its creation made the code-table database: the tests that
  // need one plant it as a TAB.DAT left it, and the empty one a new office starts with is
  // tested where the office is made.
  Database::close(paths.KontTvMdbPath);
  QFile::remove(paths.KontTvMdbPath);
}

void expectOfficeDataHolds(const QList<DataRule>& allowed) {
  const QStringList faults = officeDataFaults(allowed);
  if (!faults.isEmpty())
    ADD_FAILURE() << "the office's data breaks its rules:\n" << faults.join(u'\n').toStdString();
}

void OfficeTest::TearDown() {
  expectOfficeDataHolds(allowed_);
  TempDirTest::TearDown();
}

void OfficeTest::allowInData(DataRule rule, const char* why) {
  EXPECT_TRUE(why != nullptr && *why != '\0') << "a rule is left out of the check with its reason";
  allowed_ << rule;
}

void OfficeTest::mainSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.MainMdbPath).exec(sql, params);
}

void OfficeTest::kontSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.KontMdbPath).exec(sql, params);
}

int otherStation(const QString& dbPath, const QString& sql, const QVariantList& params) {
  static int stations = 0;
  const QString name = QStringLiteral("other-station-%1").arg(++stations);
  int changed = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbPath);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery query(db);
    EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant& value : params) query.addBindValue(value);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    changed = query.numRowsAffected();
    query.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return changed;
}

void makeDatabase(const QString& path, const QStringList& statements) {
  const Database db = Database::openOrCreate(path);
  for (const QString& sql : statements) db.execDirect(sql);
}

void growDatabase(const QString& path, int mib) {
  const Database db = Database::openOrCreate(path);
  db.execDirect(QStringLiteral("CREATE TABLE IF NOT EXISTS BULK (N INTEGER, DATA BLOB)"));
  Transaction tx(db);
  db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO BULK SELECT i, randomblob(1000) FROM n"),
          {mib * 1024});
  tx.commit();
}

QByteArray bytesOfFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray snapshotBytes(const QString& path) {
  const QString taken = path + QStringLiteral(".expected");
  QFile::remove(taken);
  Database::open(path).exec(QStringLiteral("VACUUM INTO ?"), {taken});
  const QByteArray bytes = bytesOfFile(taken);
  QFile::remove(taken);
  return bytes;
}

void fillRisingIndex(const QString& madadDb, int from, int to, double perYear, int percent) {
  const Database madad = Database::open(madadDb);
  Transaction tx(madad);
  for (int y = from; y <= to; ++y) {
    for (int m = 1; m <= 12; ++m)
      madad.exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                 {QString::number(y), QString::number(m).rightJustified(2, QLatin1Char('0')),
                  100.0 + (y - from) * perYear + m});
    madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) "
                              "VALUES (?, ?, 2, ?)"),
               {QDate(y, 1, 1), QDate(y, 12, 31), percent});
  }
  tx.commit();
}

QString oldSharedAdminCode() {
  static const char kKeptAs[] =
      "$argon2id$v=19$m=65536,t=2,p=1$zSsLbv5J1/cxTOFg0kaP8w$us2QkLarFivXaYSCqHmHCTx/tT+r/C2g4WuiQcQRP9I";
  QString code;
  for (int digit = 2; digit < 10; digit += 2) code += QString::number(digit);
  EXPECT_TRUE(verifyPassword(QString::fromLatin1(kKeptAs), code)) << "not the code every office once shared";
  return code;
}

// --- The office's data --------------------------------------------------------------------

const char* dataRuleName(DataRule rule) {
  switch (rule) {
    case DataRule::ActionList: return "ActionList";
    case DataRule::PrincipalTable: return "PrincipalTable";
    case DataRule::OneNumber: return "OneNumber";
    case DataRule::NumberForm: return "NumberForm";
    case DataRule::KnownFile: return "KnownFile";
    case DataRule::KnownParty: return "KnownParty";
    case DataRule::IdentityForm: return "IdentityForm";
    case DataRule::PostalForm: return "PostalForm";
    case DataRule::DateForm: return "DateForm";
    case DataRule::MoneyForm: return "MoneyForm";
  }
  return "?";
}

namespace {

// The faults found, a few of each rule and table named, the rest counted.
class DataFaults {
 public:
  explicit DataFaults(const QList<DataRule>& allowed) : allowed_(allowed) {}
  bool checks(DataRule rule) const { return !allowed_.contains(rule); }
  void add(DataRule rule, const QString& table, const QString& row) {
    if (!checks(rule)) return;
    const QString key = QString::fromLatin1(dataRuleName(rule)) + u' ' + table;
    const int n = ++counts_[key];
    if (n <= 5) lines_ << key + u": "_s + row;
    if (n == 6) order_ << key;
  }
  QStringList lines() const {
    QStringList all = lines_;
    for (const QString& key : order_) all << key + u": "_s + QString::number(counts_.value(key)) + u" rows in all"_s;
    return all;
  }

 private:
  QList<DataRule> allowed_;
  QHash<QString, int> counts_;
  QStringList lines_, order_;
};

// The table's columns by their name in capitals, with the name as stored and the declared type.
struct Column {
  QString name, type;
};
QHash<QString, Column> columnsOf(const Database& db, const QString& table) {
  QHash<QString, Column> columns;
  for (const QVariantList& r : db.query(u"SELECT name, type FROM pragma_table_info(?)"_s, {table}).rows())
    columns.insert(r.at(0).toString().toUpper(), {r.at(0).toString(), r.at(1).toString().toUpper()});
  return columns;
}

QStringList tablesOf(const Database& db) {
  QStringList tables;
  for (const QVariantList& r :
       db.query(u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s)
           .rows())
    tables << r.first().toString();
  return tables;
}

QString shown(const QVariant& v) { return v.isNull() ? u"Null"_s : u'"' + v.toString() + u'"'; }

bool digitsOfWidth(const QString& text, int width) {
  if (text.size() != width) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The columns that hold a number in a stored width: the file numbers, the numbers within a file,
// the two-digit codes.
struct NumberColumn {
  const char* table;  // nullptr: every table that has the column
  const char* column;
  int width;
  bool mayBeEmpty;
};
const NumberColumn kNumberColumns[] = {
    {nullptr, "TIKNUM", 6, false},
    // A file whose type is not given yet (the transfer and the imports make such files) keeps it
    // empty; given, it is two digits.
    {"TIKIM", "Sog_Tik", 2, true},
    {"TIKIM", "LAKOHNUM", 6, true},
    {"LAKOH", "NUM", 6, false},
    {"DOCS", "TIK", 6, true},
    {"DIARY", "TikNum", 6, true},
    {nullptr, "PNIMI_TIK", 6, false},
    {"ZOCIM", "NUMINTIK", 2, false},
    {"HIAVIM", "NUMINTIK", 2, false},
    {"CHECKS", "NUMINTIK", 2, false},
    {"KRANOT", "NUMINTIK", 2, false},
    {"KRANOT_KATZOV", "NUMINTIK", 2, false},
    {"KRANOT_KLALI", "NUMINTIK", 2, false},
    {"KRANOT_TVEA", "NUMINTIK", 2, false},
    {"MIKARKIN", "SIDURI", 2, false},
    {"RCHV", "SIDURI", 2, false},
    {"PEOLOT", "NUMINTIK", 5, false},
    {"PEOLOT", "HiavNum", 2, true},
    {"PEOLOT", "CODEPEOLA", 3, false},
    {"SOGPEOLA", "SOG_TIK", 2, false},
    {"SOGPEOLA", "CODE", 3, false},
};

// The rows numbered within their file, by the file's column and the number's.
struct NumberedRows {
  const char* table;
  const char* file;
  const char* number;
};
const NumberedRows kNumberedRows[] = {
    {"ZOCIM", "TIKNUM", "NUMINTIK"},        {"HIAVIM", "TIKNUM", "NUMINTIK"},
    {"CHECKS", "TIKNUM", "NUMINTIK"},       {"KRANOT", "TIKNUM", "NUMINTIK"},
    {"KRANOT_KATZOV", "TIKNUM", "NUMINTIK"}, {"KRANOT_KLALI", "TIKNUM", "NUMINTIK"},
    {"KRANOT_TVEA", "TIKNUM", "NUMINTIK"},  {"PEOLOT", "TikNum", "NUMINTIK"},
    {"MIKARKIN", "TIKNUM", "SIDURI"},       {"RCHV", "TIKNUM", "SIDURI"},
    {"SOGPEOLA", "SOG_TIK", "CODE"},
};

// The sums kept to the agora.
const NumberColumn kMoneyColumns[] = {
    {"PEOLOT", "Scom", 0, true},        {"CHECKS", "SCHOM", 0, true},      {"KRANOT", "SCHOM", 0, true},
    {"KRANOT_KATZOV", "SCHOM", 0, true}, {"KRANOT_KLALI", "SCHOM", 0, true}, {"KRANOT_TVEA", "SCHOM", 0, true},
    {"MESHKNT", "SHTAR_HOV", 0, true},  {"BANK_11", "SCHOM_TVEA", 0, true}, {"BANK_11", "SCHOM_HOV", 0, true},
};

const char* const kPersonTables[] = {"LAKOH", "ADVOCATE", "ZOCIM", "HIAVIM"};

void checkMain(const Database& db, DataFaults& faults) {
  const QStringList tables = tablesOf(db);
  QHash<QString, QHash<QString, Column>> columns;
  for (const QString& t : tables) columns.insert(t.toUpper(), columnsOf(db, t));
  auto has = [&](const QString& table, const QString& column) {
    return columns.value(table.toUpper()).contains(column.toUpper());
  };
  auto col = [&](const QString& table, const QString& column) {
    return quoteName(columns.value(table.toUpper()).value(column.toUpper()).name);
  };
  auto rowsOf = [&](const QString& table, const QStringList& cols, const QString& where = QString()) {
    QStringList names{u"rowid"_s};
    for (const QString& c : cols) names << col(table, c);
    return db.query(u"SELECT %1 FROM %2%3"_s.arg(names.join(u", "_s), quoteName(table),
                                                  where.isEmpty() ? QString() : u" WHERE "_s + where))
        .rows();
  };
  auto rowText = [](const QVariantList& r, const QStringList& cols) {
    QStringList parts{u"rowid "_s + r.at(0).toString()};
    for (int i = 0; i < cols.size(); ++i) parts << cols.at(i) + u'=' + shown(r.at(i + 1));
    return parts.join(u' ');
  };

  // The register: each file's type.
  QHash<QString, QString> typeOf;
  if (has(u"TIKIM"_s, u"TikNum"_s) && has(u"TIKIM"_s, u"Sog_Tik"_s))
    for (const QVariantList& r : rowsOf(u"TIKIM"_s, {u"TikNum"_s, u"Sog_Tik"_s}))
      typeOf.insert(r.at(1).toString(), r.at(2).toString());

  // Numbers in their stored form.
  for (const NumberColumn& n : kNumberColumns) {
    const QString column = QString::fromLatin1(n.column);
    QStringList inTables;
    if (n.table)
      inTables << QString::fromLatin1(n.table);
    else
      for (const QString& t : tables) {
        // A table named for the column on its own keeps its own form of it (a diary entry of
        // no file, say).
        const bool own = std::any_of(std::begin(kNumberColumns), std::end(kNumberColumns), [&](const NumberColumn& o) {
          return o.table && t.compare(QString::fromLatin1(o.table), Qt::CaseInsensitive) == 0 &&
                 column.compare(QString::fromLatin1(o.column), Qt::CaseInsensitive) == 0;
        });
        if (has(t, column) && !own) inTables << t;
      }
    for (const QString& t : inTables) {
      if (!has(t, column)) continue;
      for (const QVariantList& r : rowsOf(t, {column})) {
        const QString text = r.at(1).toString();
        if (n.mayBeEmpty && text.isEmpty()) continue;
        if (!digitsOfWidth(text, n.width) || r.at(1).typeId() != QMetaType::QString)
          faults.add(DataRule::NumberForm, t, rowText(r, {column}));
      }
    }
  }

  // One number for each row of a file.
  if (has(u"TIKIM"_s, u"TikNum"_s))
    for (const QVariantList& r : db.query(u"SELECT CAST(TikNum AS INTEGER) AS N, count(*) FROM TIKIM GROUP BY N "_s
                                          u"HAVING count(*) > 1"_s)
                                     .rows())
      faults.add(DataRule::OneNumber, u"TIKIM"_s, u"file %1 held by %2 rows"_s.arg(r.at(0).toString(), r.at(1).toString()));
  if (has(u"LAKOH"_s, u"NUM"_s))
    for (const QVariantList& r :
         db.query(u"SELECT CAST(NUM AS INTEGER) AS N, count(*) FROM LAKOH GROUP BY N HAVING count(*) > 1"_s).rows())
      faults.add(DataRule::OneNumber, u"LAKOH"_s, u"client %1 held by %2 rows"_s.arg(r.at(0).toString(), r.at(1).toString()));
  for (const NumberedRows& n : kNumberedRows) {
    const QString t = QString::fromLatin1(n.table);
    if (!has(t, QString::fromLatin1(n.file)) || !has(t, QString::fromLatin1(n.number))) continue;
    const QString file = col(t, QString::fromLatin1(n.file)), number = col(t, QString::fromLatin1(n.number));
    for (const QVariantList& r :
         db.query(u"SELECT %1, CAST(%2 AS INTEGER) AS N, group_concat(%2, ','), count(*) FROM %3 GROUP BY %1, N "_s
                  u"HAVING count(*) > 1"_s.arg(file, number, quoteName(t)))
             .rows())
      faults.add(DataRule::OneNumber, t,
                 u"%1=%2 number %3 held by %4 rows (%5)"_s.arg(QString::fromLatin1(n.file), shown(r.at(0)),
                                                                r.at(1).toString(), r.at(3).toString(),
                                                                r.at(2).toString()));
  }

  // Every row that names a file names one of the register.
  auto knownFile = [&](const QString& t, const QString& column, bool mayBeEmpty) {
    if (!has(t, column)) return;
    for (const QVariantList& r : rowsOf(t, {column})) {
      const QString tik = r.at(1).toString();
      // A diary entry of no file is stored under "000000", as the diary windows give it.
      if (mayBeEmpty && (tik.trimmed().isEmpty() || tik == u"000000"_s)) continue;
      if (!typeOf.contains(tik)) faults.add(DataRule::KnownFile, t, rowText(r, {column}));
    }
  };
  for (const QString& t : tables)
    if (t.compare(u"TIKIM"_s, Qt::CaseInsensitive) != 0) {
      knownFile(t, u"TIKNUM"_s, t.compare(u"DIARY"_s, Qt::CaseInsensitive) == 0);
      knownFile(t, u"PNIMI_TIK"_s, false);
    }
  knownFile(u"DOCS"_s, u"TIK"_s, true);

  // Every action's code in its file's list; every debtor it names one of its file.
  if (has(u"PEOLOT"_s, u"CODEPEOLA"_s) && has(u"SOGPEOLA"_s, u"CODE"_s)) {
    QSet<QString> listed;
    for (const QVariantList& r : rowsOf(u"SOGPEOLA"_s, {u"SOG_TIK"_s, u"CODE"_s}))
      listed.insert(r.at(1).toString() + u'|' + r.at(2).toString());
    QSet<QString> debtors;
    if (has(u"HIAVIM"_s, u"NUMINTIK"_s))
      for (const QVariantList& r : rowsOf(u"HIAVIM"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}))
        debtors.insert(r.at(1).toString() + u'|' + r.at(2).toString());
    const QStringList cols{u"TikNum"_s, u"NUMINTIK"_s, u"CODEPEOLA"_s, u"HiavNum"_s};
    for (const QVariantList& r : rowsOf(u"PEOLOT"_s, cols)) {
      const QString tik = r.at(1).toString();
      if (!typeOf.contains(tik)) continue;
      const QString list = ActionListType(typeOf.value(tik));
      if (!listed.contains(list + u'|' + r.at(3).toString()))
        faults.add(DataRule::ActionList, u"PEOLOT"_s, rowText(r, cols) + u" (list "_s + list + u')');
      const QString debtor = r.at(4).toString();
      if (!debtor.isEmpty() && debtor != u"00"_s && !debtors.contains(tik + u'|' + debtor))
        faults.add(DataRule::KnownParty, u"PEOLOT"_s, rowText(r, cols));
    }
  }

  // Every principal in its file type's table.
  for (const QString& t : {u"CHECKS"_s, u"KRANOT"_s, u"KRANOT_KATZOV"_s, u"MESHKNT"_s, u"KRANOT_TVEA"_s,
                           u"KRANOT_KLALI"_s}) {
    if (!has(t, u"TIKNUM"_s)) continue;
    for (const QVariantList& r : rowsOf(t, {u"TIKNUM"_s})) {
      const QString tik = r.at(1).toString();
      // A bills file (type 02) keeps its bills among the cheques beside its principal lines: the
      // card lists a file's cheques whatever its type, and the transfer writes a bills file so.
      if (t == u"CHECKS"_s && typeOf.value(tik).trimmed().toInt() == 2) continue;
      // A file switched to a bank file (77) has its principal copied into KRANOT_TVEA and keeps
      // the rows it came with as they were (its cheques' bank and address, its sums' methods):
      // no figure of a bank file reads them.
      if (typeOf.value(tik).trimmed() == u"77"_s &&
          (t == u"CHECKS"_s || t == u"KRANOT"_s || t == u"KRANOT_KATZOV"_s))
        continue;
      if (typeOf.contains(tik) && DebtTableOf(typeOf.value(tik)) != t)
        faults.add(DataRule::PrincipalTable, t,
                   rowText(r, {u"TIKNUM"_s}) + u" (type "_s + shown(typeOf.value(tik)) + u" keeps its debt in "_s +
                       DebtTableOf(typeOf.value(tik)) + u')');
    }
  }

  // Identity numbers and postal codes as their readers compare them.
  for (const char* person : kPersonTables) {
    const QString t = QString::fromLatin1(person);
    if (has(t, u"ID"_s))
      for (const QVariantList& r : rowsOf(t, {u"ID"_s}))
        if (!r.at(1).isNull() && r.at(1).toString() != TrimmedIdentity(r.at(1).toString()))
          faults.add(DataRule::IdentityForm, t, rowText(r, {u"ID"_s}));
    for (const QString& c : {u"MIKUD"_s, u"POBZIP"_s}) {
      if (!has(t, c)) continue;
      for (const QVariantList& r : rowsOf(t, {c})) {
        const QString text = r.at(1).toString();
        // The codes of five digits an older office typed before the seven-digit codes stand as
        // they were kept: a reader pads a code to seven digits (postalCodeText) and compares
        // no more than that.
        if (!text.isEmpty() && (text.size() > 7 || !digitsOfWidth(text, text.size())))
          faults.add(DataRule::PostalForm, t, rowText(r, {c}));
      }
    }
  }

  // Money to the agora.
  for (const NumberColumn& m : kMoneyColumns) {
    const QString t = QString::fromLatin1(m.table), c = QString::fromLatin1(m.column);
    if (!has(t, c)) continue;
    for (const QVariantList& r : rowsOf(t, {c})) {
      if (r.at(1).isNull()) continue;
      bool ok = false;
      const double agorot = r.at(1).toDouble(&ok) * 100.0;
      if (!ok || std::fabs(agorot - std::round(agorot)) > 1e-6) faults.add(DataRule::MoneyForm, t, rowText(r, {c}));
    }
  }
}

// Every date column of a database: Null or blank (a date not given, as UndatedSql reads it), or
// ISO text of a real date (with its time where kept). The columns of a time of day alone (their
// names hold TIME) keep the time as text and are no date.
void checkDates(const Database& db, DataFaults& faults) {
  static const QRegularExpression iso(u"^(\\d{4}-\\d{2}-\\d{2})( \\d{2}:\\d{2}:\\d{2})?$"_s);
  for (const QString& t : tablesOf(db)) {
    for (const Column& c : columnsOf(db, t)) {
      if (c.type != u"DATETIME"_s || c.name.contains(u"TIME"_s, Qt::CaseInsensitive)) continue;
      for (const QVariantList& r :
           db.query(u"SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> ''"_s.arg(quoteName(c.name), quoteName(t))).rows()) {
        const QRegularExpressionMatch m = iso.match(r.at(1).toString());
        if (r.at(1).typeId() != QMetaType::QString || !m.hasMatch() ||
            !QDate::fromString(m.captured(1), Qt::ISODate).isValid())
          faults.add(DataRule::DateForm, QFileInfo(db.path()).baseName() + u'.' + t,
                     u"rowid %1 %2=%3"_s.arg(r.at(0).toString(), c.name, shown(r.at(1))));
      }
    }
  }
}

}  // namespace

QStringList officeDataFaults(const QList<DataRule>& allowed) {
  DataFaults faults(allowed);
  const Paths& paths = ctx().paths;
  if (!paths.MainMdbPath.isEmpty() && QFileInfo::exists(paths.MainMdbPath)) {
    const Database main = Database::open(paths.MainMdbPath);
    checkMain(main, faults);
    checkDates(main, faults);
  }
  if (!paths.KontMdbPath.isEmpty() && QFileInfo::exists(paths.KontMdbPath))
    checkDates(Database::open(paths.KontMdbPath), faults);
  return faults.lines();
}

}  // namespace gvia::test
