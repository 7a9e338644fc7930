/*
 * Finds which of the office's unmarked files another database also holds and keeps the matches in
 * the local table TIK_COMPARE. CompareTikim and StrikeCommonTikim both begin with OtherTikNumbers,
 * which turns the other database into a set of number strings and throws if that fails or gives
 * nothing, so the table is still untouched at that point. Only then does either open its
 * transaction: the first fills the table afresh, the second narrows what is there, so strikes
 * against several databases add up. LoadCompareResult and ExportCompareResult read the table as it
 * stands.
 */
#include "comm/files/TikCompare.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/export/ExcelExport.h"
#include "core/files/FileSystem.h"
#include "core/readers/MdbSource.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database local() { return Database::open(ctx().paths.LocalMdbPath); }

// The file numbers of an SQLite database, on a read-only connection of its own.
QSet<QString> sqliteTikNumbers(const QString& path) {
  // Qt keeps connection names for the whole process, and adding a name already in use replaces
  // that connection. The counter gives each call its own name, and being atomic it does so for
  // simultaneous calls too.
  static QAtomicInt counter;
  const QString name = u"gvia-compare-%1"_s.arg(counter.fetchAndAddRelaxed(1));
  QSet<QString> numbers;
  QString error;
  bool hasTable = false;
  {
    // The handle and its query live in this inner block because both must be gone before
    // removeDatabase below; otherwise Qt finds the connection still in use. Errors are therefore
    // only noted here and thrown after the connection is removed.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(path);
    db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(Database::busyTimeoutMs()));
    if (!db.open()) {
      error = db.lastError().text();
    } else {
      QSqlQuery q(db);
      hasTable = q.exec(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TIK'"_s) && q.next();
      if (hasTable) {
        if (q.exec(u"SELECT NUM FROM TIK WHERE NUM IS NOT NULL"_s))
          while (q.next()) numbers.insert(q.value(0).toString());
        else
          error = q.lastError().text();
      } else if (q.lastError().isValid()) {
        // No row and no error means the table is absent, which hasTable reports below. An error
        // here means the catalogue itself could not be read.
        error = q.lastError().text();
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  const QString file = QFileInfo(path).fileName();
  // Tested before hasTable, which is false after a failed open as well and would blame a missing
  // table.
  if (!error.isEmpty()) throw GviaError(err::General, u"לא ניתן לקרוא את הקובץ %1\n%2"_s.arg(file, error));
  if (!hasTable) throw GviaError(err::General, u"בקובץ %1 אין טבלת תיקים (TIK)"_s.arg(file));
  return numbers;
}

void insertResult(const Database& db, const QVariantList& row) {
  db.exec(u"INSERT INTO TIK_COMPARE (NUM, OPEN_DT, HAIAV_FNAME, HAIAV_LNAME, ZOCI_FNAME, ZOCI_LNAME) "
          u"VALUES (?, ?, ?, ?, ?, ?)"_s,
          row);
}

}  // namespace

Recordset LoadCompareTikim(CompareOrder order) {
  // Indexed by the value of CompareOrder, so the entries must stay in the order of the enum: Tik
  // 0, Zoci 1, Hiav 2.
  static const QString orders[] = {u" ORDER BY TIK.NUM, TIK.rowid"_s,
                                   u" ORDER BY ZOCI.L_NAME, ZOCI.F_NAME, TIK.NUM"_s,
                                   u" ORDER BY HAIAV.L_NAME, HAIAV.F_NAME, TIK.NUM"_s};
  // CompareTikim reads these columns by position, so a change in their order must be followed
  // there.
  return Database::open(ctx().paths.KontMdbPath)
      .query(u"SELECT TIK.NUM AS NUM, TIK.OPEN_DT AS OPEN_DT, TIK.K AS K, ZOCI.L_NAME AS ZOCI_LNAME, "
             u"ZOCI.F_NAME AS ZOCI_FNAME, HAIAV.L_NAME AS HAIAV_LNAME, HAIAV.F_NAME AS HAIAV_FNAME "
             // Every file in use once, with its lowest-numbered creditor and debtor ("01" when
             // it has them): a file whose "01" is gone is compared all the same.
             u"FROM TIK"_s +
             FirstPartyJoin(u"ZOCI"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
             FirstPartyJoin(u"HAIAV"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
             u" WHERE TIK.SIMON IS NULL"_s + orders[int(order)]);
}

namespace {

QSet<QString> readOtherTikNumbers(const QString& path) {
  const QString file = QFileInfo(path).fileName();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw GviaError(err::FileNotFound, u"לא ניתן לפתוח את הקובץ %1"_s.arg(file));
  // The Access header names its format in bytes 4 to 18.
  const QByteArray head = f.read(19);
  f.close();
  if (head.startsWith("SQLite format 3")) return sqliteTikNumbers(path);
  // Both Access signatures are 15 characters long, from byte 4 on. A file too short to hold one
  // matches nothing and ends in the error below.
  if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB") {
    const MdbTableRows rows = ReadMdbTable(path, u"TIK"_s);
    const int num = int(rows.names.indexOf(u"NUM"_s));
    if (num < 0) throw GviaError(err::General, u"בטבלת התיקים של %1 אין מספר תיק (NUM)"_s.arg(file));
    QSet<QString> numbers;
    for (const QVariantList& row : rows.rows)
      if (!row.at(num).isNull()) numbers.insert(row.at(num).toString());
    return numbers;
  }
  throw GviaError(err::General, u"הקובץ %1 אינו קובץ נתוני תקשורת"_s.arg(file));
}

}  // namespace

QSet<QString> OtherTikNumbers(const QString& path) {
  QSet<QString> numbers = readOtherTikNumbers(path);
  // Without a single file there is nothing to compare with: no file would be found in common
  // and none struck, which would read as an answer.
  if (numbers.isEmpty())
    throw GviaError(err::General, u"בקובץ %1 אין אף תיק: אין עם מה להשוות, ותוצאת ההשוואה לא שונתה"_s.arg(
                                      QDir::toNativeSeparators(path)));
  return numbers;
}

int CompareTikim(const QString& otherPath, CompareOrder order, const CompareProgress& progress) {
  const QSet<QString> other = OtherTikNumbers(otherPath);
  const Recordset ours = LoadCompareTikim(order);
  const Database db = local();
  Transaction tx(db, Transaction::Mode::Immediate);
  BuildTikCompare();
  int added = 0;
  for (int i = 0; i < ours.recordCount(); ++i) {
    const QVariantList& r = ours.rows().at(i);
    // Numbers match as text, character for character: "0123" and "123" are different files.
    if (!r.at(0).isNull() && other.contains(r.at(0).toString())) {
      // The list has last names before first names and the debtor last, while the insert wants the
      // debtor first and first names first; hence 6, 5, 4, 3. Position 2, the column K, is not
      // kept.
      insertResult(db, {r.at(0), r.at(1), r.at(6), r.at(5), r.at(4), r.at(3)});
      ++added;
    }
    if (progress) progress(i + 1, ours.recordCount());
  }
  tx.commit();
  return added;
}

int StrikeCommonTikim(const QString& otherPath, const CompareProgress& progress) {
  const QSet<QString> other = OtherTikNumbers(otherPath);
  const Database db = local();
  Transaction tx(db, Transaction::Mode::Immediate);
  // Deleting by rowid removes exactly the row examined, so rows sharing a number are each judged
  // and counted. Rows without a number stay: of 10 rows with 3 in common, 7 are left.
  const Recordset rows = db.query(u"SELECT rowid, NUM FROM TIK_COMPARE ORDER BY NUM DESC, rowid DESC"_s);
  int left = rows.recordCount();
  for (int i = 0; i < rows.recordCount(); ++i) {
    const QVariantList& r = rows.rows().at(i);
    if (!r.at(1).isNull() && other.contains(r.at(1).toString())) {
      db.exec(u"DELETE FROM TIK_COMPARE WHERE rowid = ?"_s, {r.at(0)});
      --left;
    }
    if (progress) progress(i + 1, rows.recordCount());
  }
  tx.commit();
  return left;
}

Recordset LoadCompareResult() {
  // Before the first comparison the table does not exist, and selecting from it would fail.
  if (!TableExists(ctx().paths.LocalMdbPath, u"TIK_COMPARE"_s)) return {};
  return local().query(
      u"SELECT NUM, OPEN_DT, HAIAV_FNAME, HAIAV_LNAME, ZOCI_FNAME, ZOCI_LNAME FROM TIK_COMPARE ORDER BY NUM, rowid"_s);
}

QString ExportCompareResult(const QDate& workDate) {
  const QString path =
      QDir(WorkingFilesFolder()).filePath(u"רשימת תיקים בהשוואה "_s + workDate.toString(u"dd-MM-yyyy"_s) + u".xls"_s);
  // The caller gets the path the exporter returns, not the one composed above.
  return ExportTableToExcelFile(path, u"רשימת תיקים"_s, ctx().paths.LocalMdbPath, u"TIK_COMPARE"_s);
}

}  // namespace gvia
