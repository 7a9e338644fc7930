/*
 * Describes the communication database's code tables as data and opens them: a fixed list gives
 * each table its browser entry, caption and columns, and one opener turns such an entry into a
 * recordset. The event mark is the one value written here, read and changed inside a single
 * immediate transaction. The two text lookups take no path but open the database named in the
 * application context, so its paths must be filled in before they are called.
 */
#include "reference/KontCodeTables.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "reference/CodePickers.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Built on the first call and shared by reference afterwards. Positions matter: kEventsEntry (1,
// counted from 0) must keep meeting AIROA, so a table put ahead of it means changing that constant
// too.
const QList<KontCodeTable>& kontCodeTables() {
  static const QList<KontCodeTable> tables{
      {u"טבלת ישויות"_s,
       u"ISHOYOT"_s,
       u"ישויות"_s,
       {{u"CODE"_s, u"קוד"_s, {}}, {u"ISHOT"_s, u"ישות"_s, {}}, {u"SIMON"_s, u"סימון"_s, {}}}},
      {u"טבלת ארועים"_s,
       u"AIROA"_s,
       u"(F9) טבלת הארועים מהדואר של הוצל\"פ -  לסימון"_s,
       {{u"CODE"_s, u"קוד"_s, {}}, {u"NAME"_s, u"אירוע"_s, {}}, {u"SIMON"_s, u"סימון"_s, {}}}},
      {u"טבלה 1"_s,
       u"TABLES1"_s,
       u"טבלה 1"_s,
       {{u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"KOD_NUM_1"_s, u"קוד 1"_s, {}},
        {u"KOD_NUM_2"_s, u"קוד 2"_s, {}},
        {u"TEUR"_s, u"תאור"_s, {}}}},
      {u"טבלה 2"_s,
       u"TABLES2"_s,
       u"טבלה 2"_s,
       {{u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"TBL_NUM"_s, u"מס'"_s, {}},
        {u"TOKEF_DT"_s, u"ת. תוקף"_s, u"dd/MM/yyyy"_s},
        {u"UNTIL_DT"_s, u"עד תאריך"_s, u"dd/MM/yyyy"_s},
        {u"MADAD"_s, u"מדד"_s, {}},
        {u"SHAAR"_s, u"$ שער"_s, u"0.00"_s},
        {u"RIBIT"_s, u"% ריבית"_s, u"0.00"_s}}},
      {u"טבלת עו\"ד"_s,
       u"TABLE_OD"_s,
       u"טבלת עורכי דין"_s,
       {{u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"OD_NUM"_s, u"רשיון"_s, {}},
        {u"OD_NAME"_s, u"שם עו\"ד"_s, {}}}},
      // The column "אחוז" shows the first percentage (AHUZ), beside that of the remainder.
      {u"טבלת שכ\"ט"_s,
       u"TABLE_SC"_s,
       {},
       {{u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"TYPE"_s, u"סוג שכ\"ט"_s, {}},
        {u"TIK_K"_s, u"סוג תיק"_s, {}},
        {u"FROM_SCHUM"_s, u"מ- סכום"_s, {}},
        {u"TO_SCHUM"_s, u"עד סכום"_s, {}},
        {u"AHUZ"_s, u"אחוז"_s, {}},
        {u"SCHUM_RISH"_s, u"מסכום ראש"_s, {}},
        {u"AHUZ_MEITR"_s, u"אחוז מהיתרה"_s, {}},
        {u"SCHUM_MIN"_s, u"מינמום"_s, {}}}},
      {u"טבלה 30"_s,
       u"TABLES12"_s,
       u"טבלה 30"_s,
       {{u"SIMON"_s, u"SIMON"_s, {}},
        {u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"KOD_NUM_1"_s, u"קוד 1"_s, {}},
        {u"KOD_NUM_2"_s, u"קוד 2"_s, {}},
        {u"TEUR"_s, u"תאור"_s, {}}}},
      {u"טבלה 31"_s,
       u"TABLES3"_s,
       u"טבלה 31"_s,
       {{u"FILLER"_s, u"FILLER"_s, {}},
        {u"TABLE_NUM"_s, u"טבלה"_s, {}},
        {u"MIKOD1"_s, u"מיקוד 1"_s, {}},
        {u"MIKOD2"_s, u"מיקוד 2"_s, {}},
        {u"ISHUV"_s, u"עיר/ישוב"_s, {}},
        {u"MHIR"_s, u"מחיר"_s, u"0.00"_s}}},
  };
  return tables;
}

Recordset OpenKontCodeTable(const QString& kontPath, const KontCodeTable& table) {
  if (IndexExists(kontPath, table.table, u"INDEX_0"_s))
    return OpenPickerList(kontPath, table.table, u"INDEX_0"_s);
  // SQLite leaves rowid out of "*", so it is selected by name. A table name cannot be bound as a
  // parameter, hence the quoting.
  return OpenQuery(kontPath,
                   u"SELECT rowid AS rowid, * FROM %1 ORDER BY rowid"_s.arg(quoteName(table.table)));
}

QVariant ToggleEventMark(const QString& kontPath, qint64 rowid) {
  const Database db = Database::open(kontPath);
  // The write lock is taken before the mark is read, so two workstations toggling one event take
  // turns instead of both acting on the same old mark.
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant mark = db.scalar(u"SELECT SIMON FROM AIROA WHERE rowid = ?"_s, {rowid});
  QVariant stored = mark;
  if (mark.toString() == u"*"_s)
    stored = QVariant();
  else if (mark.toString().isEmpty())
    stored = u"*"_s;
  // A mark such as "x" matches neither case above, so stored still equals mark and no update runs.
  if (stored != mark) db.exec(u"UPDATE AIROA SET SIMON = ? WHERE rowid = ?"_s, {stored, rowid});
  tx.commit();
  return stored;
}

// The code is compared as passed, without padding or trimming. Where several rows hold it, the
// lowest rowid wins.
QString GetAiroaName(const QString& code) {
  return Database::open(ctx().paths.KontMdbPath)
      .scalar(u"SELECT NAME FROM AIROA WHERE CODE = ? ORDER BY rowid LIMIT 1"_s, {code})
      .toString();
}

// Only the text found is trimmed, not the arguments. KOD_NUM_2 is not compared, so of rows
// differing only there the lowest rowid answers.
QString GetTeurFromTables1(const QString& tableNum, const QString& code) {
  return Database::open(ctx().paths.KontMdbPath)
      .scalar(u"SELECT TEUR FROM TABLES1 WHERE TABLE_NUM = ? AND KOD_NUM_1 = ? ORDER BY rowid LIMIT 1"_s,
              {tableNum, code})
      .toString()
      .trimmed();
}

}  // namespace gvia
