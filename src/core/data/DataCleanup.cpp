#include "core/data/DataCleanup.h"

#include <QHash>

#include "core/context/AppContext.h"
#include "core/data/ActionMeanings.h"
#include "core/data/ActionRows.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

int AlignActionClasses(const QString& mainPath) {
  const Database db = Database::open(mainPath);
  if (!TableExistsIn(db, u"SOGPEOLA"_s)) return 0;
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rows = db.query(u"SELECT rowid, Hatakh FROM SOGPEOLA WHERE Hatakh IS NOT NULL"_s);
  int changed = 0;
  for (const QVariantList& row : rows.rows()) {
    const QString stored = row.at(1).toString();
    const std::optional<QString> named = ActionClassOf(stored);
    if (!named || *named == stored) continue;
    db.exec(u"UPDATE SOGPEOLA SET Hatakh = ? WHERE rowid = ?"_s, {*named, row.at(0)});
    ++changed;
  }
  tx.commit();
  return changed;
}

QString alichDatabasePath() {
  const Paths& p = ctx().paths;
  return p.AlichMdbPath.isEmpty() ? p.KontMdbPath : p.AlichMdbPath;
}

namespace {

// The fields of a row as texts, by position: the row id and SIMON give nothing, a Null gives
// the empty text.
QStringList comparable(const Recordset& rs, const QVariantList& row) {
  QStringList out;
  for (int column = 1; column < row.size(); ++column) {
    if (rs.fieldNames().at(column).compare(u"SIMON"_s, Qt::CaseInsensitive) == 0) continue;
    out << (row.at(column).isNull() ? QString() : row.at(column).toString());
  }
  return out;
}

int deleteRepeatedRows(const QString& path, const QString& table, const QString& orderField,
                       const QString& tikNum) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"UPDATE %1 SET SIMON = NULL WHERE TIK_NUM = ?"_s.arg(table), {tikNum});
  const Recordset rs = Recordset::openTable(db, table, u"TIK_NUM = ?"_s, {tikNum},
                                            quoteName(orderField) + u" ASC, rowid ASC"_s);
  int deleted = 0;
  for (int i = 1; i < rs.recordCount(); ++i) {
    if (comparable(rs, rs.rows().at(i)) != comparable(rs, rs.rows().at(i - 1))) continue;
    db.exec(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(table), {rs.rows().at(i).first()});
    ++deleted;
  }
  tx.commit();
  return deleted;
}

void fillCodeTable(const QString& path, const QString& table, const QList<QStringList>& rows) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT COUNT(*) FROM "_s + quoteName(table)).toInt() > 0) return;
  for (const QStringList& row : rows)
    db.exec(u"INSERT INTO %1 (Code, Name) VALUES (?, ?)"_s.arg(quoteName(table)), {row.at(0), row.at(1)});
  tx.commit();
}

}  // namespace

int AlichDelDoubleRecs(const QString& tikNum) {
  return deleteRepeatedRows(alichDatabasePath(), u"ALICH"_s, u"NUM"_s, tikNum);
}

int HahlataDelDoubleRecs(const QString& tikNum) {
  return deleteRepeatedRows(ctx().paths.KontMdbPath, u"HAHLATA"_s, u"BAK_NUMR"_s, tikNum);
}

QString AddSogPeola(const QString& code, const QString& sogTik, const QString& name, double autoScom,
                    const QString& hovaZcot, const QString& hatakh) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT COUNT(*) FROM SOGPEOLA"_s).toInt() == 0) return code;
  QString used = code;
  // A code is taken only in its own list: the lists of other file types hold the same codes with
  // meanings of their own, and a file reads its own list only.
  if (!db.scalar(u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK IS ? AND CODE = ?"_s, {sogTik, code}).isNull()) {
    const int highest =
        db.scalar(u"SELECT MAX(CAST(CODE AS INTEGER)) FROM SOGPEOLA WHERE SOG_TIK IS ?"_s, {sogTik}).toInt();
    used = u"%1"_s.arg(highest + 1, 3, 10, QLatin1Char('0'));
  }
  auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  db.exec(
      u"INSERT INTO SOGPEOLA (Sog_Tik, Code, Name, AutoScom, HOVA_ZCOT, Hatakh) VALUES (?, ?, ?, ?, ?, ?)"_s,
      {orNull(sogTik), used, orNull(name), autoScom, orNull(hovaZcot), orNull(hatakh)});
  tx.commit();
  return used;
}

NegativeActionsMove MovePeolotNegToCode(const QString& hatakh, const QString& toHatakh, const QString& code) {
  NegativeActionsMove result;
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Each action is judged in its own file's list: a code that stands in several lists may have
  // another class in each, and a file of another list does not read it at all.
  const Recordset found = db.query(
      u"SELECT DISTINCT P.rowid, P.TikNum, S.SOG_TIK FROM PEOLOT P JOIN TIKIM T ON T.TikNum = P.TikNum "
      "JOIN SOGPEOLA S ON S.SOG_TIK = %1 AND S.CODE = P.CODEPEOLA "
      "WHERE S.HATAKH = ? AND P.Scom < 0 ORDER BY P.TikNum, P.NUMINTIK, P.rowid"_s.arg(
          ActionListTypeSql(u"T.Sog_Tik"_s)),
      {hatakh});
  QHash<QString, QVariant> targetOf;  // list -> its code of the class moved to (Null: none)
  for (const QVariantList& row : found.rows()) {
    const QString list = row.at(2).toString();
    if (!targetOf.contains(list))
      targetOf.insert(list, db.scalar(u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = ? AND HATAKH = ? "
                                      "ORDER BY CODE = ? DESC, CODE, rowid LIMIT 1"_s,
                                      {list, toHatakh, code}));
    const QVariant target = targetOf.value(list);
    if (target.isNull()) {
      if (!result.filesLeft.contains(row.at(1).toString())) result.filesLeft << row.at(1).toString();
      continue;
    }
    // The code is one of the action's own list, written as every code of an action is.
    WriteActionCode(db, row.at(0), row.at(1).toString(), target.toString());
    result.moved += db.exec(u"UPDATE PEOLOT SET Scom = abs(Scom) WHERE rowid = ?"_s, {row.at(0)});
  }
  tx.commit();
  return result;
}

void FillSogDiary(const QString& path, const QString& table) {
  fillCodeTable(path, table,
                {{u"00"_s, u"כללי"_s},
                 {u"01"_s, u"הופעה בבימ'ש"_s},
                 {u"02"_s, u"פגישה בחוץ"_s},
                 {u"03"_s, u"פגישה במשרד"_s},
                 {u"04"_s, u"סגירת חשבון"_s},
                 {u"05"_s, u"יציאה לחופש"_s}});
}

void FillSogDiaryStatus(const QString& path, const QString& table) {
  fillCodeTable(path, table,
                {{u"0"_s, u"פתוחה"_s}, {u"1"_s, u"בוצעה"_s}, {u"2"_s, u"נדחתה"_s}, {u"3"_s, u"בוטלה"_s}});
}

}  // namespace gvia
