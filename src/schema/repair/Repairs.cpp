#include "schema/repair/Repairs.h"

#include <QHash>
#include <QLocale>

#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

// A declaration under another table name (the repair form always passes the table's own).
TableDecl renamed(TableDecl table, const QString& name) {
  table.name = name;
  return table;
}

// A stored value that reads as a number, in the C locale with blanks around it allowed.
bool readsAsNumber(const QVariant& value, double* number) {
  if (value.isNull()) return false;
  bool ok = false;
  *number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
  return ok;
}

QString fiveDigits(qint64 n) {
  const QString digits = u"%1"_s.arg(n < 0 ? -n : n, 5, 10, QLatin1Char('0'));
  return n < 0 ? u"-"_s + digits : digits;
}

// Ends the progress whatever way the repair leaves.
class ProgressScope {
 public:
  ProgressScope(RepairProgress& progress, int maximum) : progress_(progress) { progress_.begin(maximum); }
  ~ProgressScope() { progress_.end(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  RepairProgress& progress_;
};

}  // namespace

void BuildFields() {
  BuildTable(mainPath(),
             declaredFields(tikimTable(),
                            {u"KEREN"_s, u"AGRA"_s, u"HOZAOT"_s, u"SCT"_s, u"YETRA"_s, u"TSHLOMIM"_s,
                             u"STATUS"_s, u"SHOLAM_TO_PKDON"_s, u"SHOLAM_TO_SCT"_s, u"SHOLAM_TO_HOZAOT"_s,
                             u"HETABIL_M_LAKOH"_s, u"HOHZAR_L_LAKOH"_s, u"YETRAT_HOZAOT"_s, u"YETRAT_PKDON"_s,
                             u"YETRAT_SCT"_s, u"YETRAT_TIK"_s}));
}

void CreateTableRemarks2(const QString& path, const QString& table) {
  BuildTable(path, renamed(kontTable(u"REMARKS2"_s), table));
}

void AddDateToAv() { AddDeclaredField(ctx().paths.KontMdbPath, kontTable(u"AV"_s), u"TARAIROA"_s); }

void CreateTableKerenKatzov(const QString& path, const QString& table) {
  BuildTable(path, renamed(kranotKatzovTable(), table));
}

void CreateTableSogKerenKatzov(const QString& path, const QString& table) {
  BuildTable(path, renamed(sogKerenKatzovTable(), table));
}

void AddDefaultKerenKatzov() {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT CODE FROM SOGKERENKATZOV WHERE CODE = '01'"_s).isNull())
    db.exec(u"INSERT INTO SOGKERENKATZOV (CODE, NAME, HATAKH) VALUES ('01', ?, 'hv')"_s, {u"קרן חוב"_s});
  tx.commit();
}

void FixPeolot() {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rs = db.query(u"SELECT rowid, NUMINTIK FROM PEOLOT"_s);
  for (const QVariantList& row : rs.rows()) {
    double number = 0;
    if (!readsAsNumber(row.at(1), &number)) continue;
    const QString formatted = fiveDigits(qRound64(number));
    if (formatted != row.at(1).toString())
      db.exec(u"UPDATE PEOLOT SET NUMINTIK = ? WHERE rowid = ?"_s, {formatted, row.at(0)});
  }
  tx.commit();
}

void SetCloseStatus() {
  Database::open(mainPath())
      .exec(
          u"UPDATE TIKIM SET SIMON1 = '1' WHERE TikNum IN (SELECT TikNum FROM PEOLOT WHERE CODEPEOLA = "
          u"'042') "
          "AND (SIMON1 IS NULL OR SIMON1 <> '1')"_s);
}

void FixZociID() {
  const QString trimmed = u"UPDATE %1 SET ID = trim(ID, ' ') WHERE ID IS NOT NULL AND ID <> trim(ID, ' ')"_s;
  for (const auto& [path, tables] : {std::pair{ctx().paths.KontMdbPath, QStringList{u"ZOCI"_s, u"HAIAV"_s}},
                                     std::pair{mainPath(), QStringList{u"ZOCIM"_s, u"HIAVIM"_s}}}) {
    const Database db = Database::open(path);
    Transaction tx(db, Transaction::Mode::Immediate);
    for (const QString& table : tables) db.exec(trimmed.arg(table));
    tx.commit();
  }
}

void SetOpenen_21_To_TarKab() {
  // The last opening action of a file by its number gives the date.
  Database::open(mainPath())
      .exec(
          u"UPDATE TIKIM SET TARKAB = (SELECT p.TARPEOLA FROM PEOLOT p WHERE p.TikNum = TIKIM.TikNum "
          "AND p.CODEPEOLA = '021' AND p.TARPEOLA IS NOT NULL "
          "ORDER BY CAST(p.NUMINTIK AS INTEGER) DESC, p.rowid DESC LIMIT 1) "
          "WHERE EXISTS (SELECT 1 FROM PEOLOT p WHERE p.TikNum = TIKIM.TikNum AND p.CODEPEOLA = '021' "
          "AND p.TARPEOLA IS NOT NULL)"_s);
}

void DellDoublePeolot(RepairProgress& progress) {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rs =
      Recordset::openTable(db, u"PEOLOT"_s, {}, {}, u"TikNum, CAST(NUMINTIK AS INTEGER), rowid"_s);
  if (rs.recordCount() == 0) return;
  const int numintik = rs.fieldIndex(u"NUMINTIK"_s);
  const int tarpeola = rs.fieldIndex(u"TARPEOLA"_s);
  ProgressScope scope(progress, rs.recordCount());
  QHash<QString, bool> seen;
  for (int i = 0; i < rs.recordCount(); ++i) {
    progress.step(i + 1);
    const QVariantList& row = rs.rows().at(i);
    if (row.at(tarpeola).isNull()) continue;
    // Every stored field but the row id and the number within the file; Null is told apart
    // from an empty text.
    QString key;
    for (int column = 1; column < row.size(); ++column) {
      if (column == numintik) continue;
      key += row.at(column).isNull() ? u"\x01"_s : row.at(column).toString();
      key += QChar(0x1f);
    }
    if (seen.contains(key))
      db.exec(u"DELETE FROM PEOLOT WHERE rowid = ?"_s, {row.first()});
    else
      seen.insert(key, true);
  }
  tx.commit();
}

int MoveOpeningFeesTo028(const Database& db, const QVariant& tikNum) {
  if (tikNum.isNull()) return 0;
  if (db.scalar(u"SELECT 1 FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA = '028' LIMIT 1"_s, {tikNum}).isValid())
    return 0;  // the fee is there already; the opening actions keep their amounts
  const Recordset openings = db.query(
      u"SELECT rowid, TARPEOLA, Scom FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA = '021'"
      " ORDER BY CAST(NUMINTIK AS INTEGER), rowid"_s,
      {tikNum});
  qint64 highest = -1;
  int added = 0;
  for (const QVariantList& row : openings.rows()) {
    const double amount = row.at(2).toDouble();
    if (row.at(2).isNull() || amount == 0.0) continue;  // no fee to move
    if (highest < 0)
      highest = db.scalar(u"SELECT MAX(CAST(NUMINTIK AS INTEGER)) FROM PEOLOT WHERE TikNum = ?"_s, {tikNum})
                    .toLongLong();
    db.exec(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) "
        "VALUES (?, ?, '028', ?, ?, '01')"_s,
        {tikNum, fiveDigits(++highest), row.at(1), amount});
    db.exec(u"UPDATE PEOLOT SET Scom = 0 WHERE rowid = ?"_s, {row.at(0)});
    ++added;
  }
  return added;
}

void AddPeola28FromHamara(RepairProgress& progress) {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset files =
      db.query(u"SELECT DISTINCT TikNum FROM PEOLOT WHERE CODEPEOLA = '021' AND TikNum IS NOT NULL ORDER BY TikNum"_s);
  if (files.recordCount() == 0) return;
  ProgressScope scope(progress, files.recordCount());
  for (int i = 0; i < files.recordCount(); ++i) {
    progress.step(i + 1);
    MoveOpeningFeesTo028(db, files.rows().at(i).first());
  }
  tx.commit();
}

int SwitchAlichNum(RepairProgress& progress) {
  const QString path = alichDatabasePath();
  const Database db = Database::open(path);
  // The mark is read under the write lock: two workstations pressing at once would otherwise
  // both find it unset and move the digit twice.
  Transaction tx(db, Transaction::Mode::Immediate);
  if (TableExists(path, u"FIXES"_s) && fixStatus(path, kSwitchAlichNumMark)) return 0;
  const Recordset rs = db.query(u"SELECT rowid, NUM FROM ALICH ORDER BY TIK_NUM, NUM"_s);
  ProgressScope scope(progress, rs.recordCount());
  int switched = 0;
  for (int i = 0; i < rs.recordCount(); ++i) {
    progress.step(i + 1);
    const QVariantList& row = rs.rows().at(i);
    double number = 0;
    const QString num = row.at(1).toString();
    if (!readsAsNumber(row.at(1), &number) || num.size() < 2) continue;
    db.exec(u"UPDATE ALICH SET NUM = ? WHERE rowid = ?"_s,
            {num.right(1) + num.left(num.size() - 1), row.at(0)});
    ++switched;
  }
  recordFixDone(path, kSwitchAlichNumMark, u"תיקון מס' הליך בתקשורת: הספרה האחרונה לראש"_s);
  tx.commit();
  return switched;
}

void DelPeolot_34_83_86_WhenNoHozlp(RepairProgress& progress) {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset files = db.query(
      u"SELECT TikNum FROM TIKIM WHERE TikHozlp = '0000000000' OR TikHozlp IS NULL ORDER BY TikNum"_s);
  if (files.recordCount() == 0) return;
  ProgressScope scope(progress, files.recordCount());
  for (int i = 0; i < files.recordCount(); ++i) {
    db.exec(u"DELETE FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA IN ('034', '083', '086')"_s,
            {files.rows().at(i).first()});
    progress.step(i + 1);
  }
  tx.commit();
}

}  // namespace gvia
