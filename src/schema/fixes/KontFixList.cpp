// The numbered fixes of the communication database Kont.db.
#include <QLocale>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/KontTvRefresh.h"
#include "schema/fixes/FixList.h"
#include "schema/fixes/FixRunner.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString kontPath() { return ctx().paths.KontMdbPath; }

Database kont() { return Database::open(kontPath()); }

// Takes names only: the field has to be part of the declaration that kontTable returns for the
// table.
void addField(const QString& table, const QString& field) {
  AddDeclaredField(kontPath(), kontTable(table), field);
}

// The refresh of the code tables from KONT_TV.db, shared by twenty numbers: a pass copies at
// most once and marks every pending refresh number done after a copy that reached every
// table. Without KONT_TV.db, while it holds no codes yet (a new office before its first
// TAB.DAT), or after a copy that failed, the numbers stay pending for a later pass.
void refreshKontTv() {
  OfficeSettings& office = ctx().office;
  // The first pending refresh number does the copy; later ones find the flag set and either return
  // at once, and so count as done, or defer. When KONT_TV.db holds no codes the flag stays unset,
  // so each later number looks again.
  if (!office.KontTvUpdated) {
    if (!KontTvHoldsCodes(ctx().paths.KontTvMdbPath)) throw FixDeferred();
    const KontTvRefreshResult result = currentFixNotices().RefreshKontTv();
    // Set only after the copy returns: if it throws, the flag stays false and a later number may
    // try again. A result that is not ok still sets it, so a failed copy is not repeated.
    office.KontTvUpdated = true;
    office.KontTvFailed = !result.ok();
  }
  if (office.KontTvFailed) throw FixDeferred();
}

// Fix 3: event file numbers without their dashes.
void removeDashesFromEvents() {
  // "12-345" becomes "12345". The LIKE leaves rows without a dash untouched, so a second run
  // changes nothing.
  kont().exec(u"UPDATE AV SET TIK = replace(TIK, '-', '') WHERE TIK LIKE '%-%'"_s);
}

// Fix 19: the entities "הודעות" and "מידע" of the file report's section choice.
void addEntities() {
  const Database db = kont();
  // An empty table is left empty, so these two rows never stand there alone. Below, each code is
  // checked by itself, and a database that has just one of them gets the other.
  if (db.scalar(u"SELECT COUNT(*) FROM ISHOYOT"_s).toInt() == 0) return;
  if (db.scalar(u"SELECT CODE FROM ISHOYOT WHERE CODE = '20'"_s).isNull())
    db.exec(u"INSERT INTO ISHOYOT (CODE, ISHOT) VALUES ('20', ?)"_s, {u"הודעות"_s});
  if (db.scalar(u"SELECT CODE FROM ISHOYOT WHERE CODE = '21'"_s).isNull())
    db.exec(u"INSERT INTO ISHOYOT (CODE, ISHOT, SIMON) VALUES ('21', ?, 'X')"_s, {u"מידע"_s});
}

// Fix 21.
void renameOpeningEvents() {
  const Database db = kont();
  // Only the first row of a code is renamed. When the code is absent the subquery gives NULL,
  // which equals no rowid, so nothing is changed or added.
  const QString sql =
      u"UPDATE AIROA SET NAME = ? WHERE rowid = (SELECT rowid FROM AIROA WHERE CODE = ? "
      "ORDER BY rowid LIMIT 1)"_s;
  db.exec(sql, {u"פתיחת תיק תקשורת - נתקבלה"_s, u"1200"_s});
  db.exec(sql, {u"פתיחת תיק תקשורת - נכשלה"_s, u"1201"_s});
}

// Fix 23.
void addFileGroups() {
  // The field has to exist before the UPDATE names it. Null and empty groups both become '00'; a
  // group already set is kept.
  addField(u"TIK"_s, u"CODE_KVUTSA"_s);
  kont().exec(u"UPDATE TIK SET CODE_KVUTSA = '00' WHERE CODE_KVUTSA IS NULL OR CODE_KVUTSA = ''"_s);
  CreateTableKvutsot();
}

// Fix 24: of the rows of one execution-office file number the one with the latest balance
// date stays. Only the repeated rows are deleted; the marks of the rows play no part.
void deleteRepeatedFiles() {
  const Database db = kont();
  // Sorting puts the rows of a number side by side with the latest balance date first; a null date
  // sorts last, and equal dates fall to the lower rowid. The loop keeps the first row of each run:
  // of rows dated 2021 and 2020 under one number, the 2020 row goes. Rows with a null number are
  // not read, so they all stay.
  const Recordset rs =
      db.query(u"SELECT rowid, NUM FROM TIK WHERE NUM IS NOT NULL ORDER BY NUM, IDKUN_DT_S DESC, rowid"_s);
  QString seen;
  // An empty number equals the initial value of seen; without this flag the first row with an
  // empty number would be deleted as a repeat.
  bool first = true;
  for (const QVariantList& row : rs.rows()) {
    const QString num = row.at(1).toString();
    if (first || num != seen) {
      seen = num;
      first = false;
      continue;
    }
    db.exec(u"DELETE FROM TIK WHERE rowid = ?"_s, {row.at(0)});
  }
}

// Fix 25: a debt balance written as 0.14 by mistake takes the balance of the file's last
// account transaction.
void repairBalance014() {
  const Database db = kont();
  const Recordset files =
      db.query(u"SELECT rowid, NUM, SCHUM_HOV FROM TIK WHERE SCHUM_HOV IS NOT NULL ORDER BY NUM"_s);
  for (const QVariantList& file : files.rows()) {
    bool ok = false;
    const double balance = file.at(2).toString().trimmed().toDouble(&ok);
    // The exact comparison works because the text is parsed to the same double as the literal:
    // "0.14" and "0.140" match, "0.141" does not. Text that is no number is skipped.
    if (!ok || balance != 0.14) continue;
    // The last transaction is the one with the highest value date, then time, then rowid. A null
    // file number is bound as an empty string.
    const QVariant last = db.scalar(
        u"SELECT ITRA_HOV FROM TNHSH WHERE TIK_NUM = ? ORDER BY ERECH_DT DESC, TIMEX DESC, rowid DESC LIMIT 1"_s,
        {file.at(1).isNull() ? u""_s : file.at(1).toString()});
    if (last.isNull()) continue;
    const double itra = last.toString().trimmed().toDouble(&ok);
    // Without a readable transaction balance, or when that balance is 0.14 as well, the file keeps
    // what it has.
    if (!ok || itra == balance) continue;
    // The C locale writes a decimal point and no group separators whatever the user's settings:
    // 1234.5 is stored as "1234.50".
    db.exec(u"UPDATE TIK SET SCHUM_HOV = ? WHERE rowid = ?"_s,
            {QLocale::c().toString(itra, 'f', 2), file.at(0)});
  }
}

// Fix 41: the debtors' territories mark as a digit.
void recodeTerritories() {
  // The first bound letter becomes '1' and the other '0'. The WHERE is essential: without it the
  // ELSE would turn every other value, including a '1' already recoded, into '0'.
  kont().exec(
      u"UPDATE HAIAV SET SHTACHEM = CASE SHTACHEM WHEN ? THEN '1' ELSE '0' END "
      "WHERE SHTACHEM IN (?, ?)"_s,
      {u"כ"_s, u"כ"_s, u"ל"_s});
}

// Fix 50.
void dropGormimZoci3Work() {
  // The check lets the fix run on a database that no longer has the field.
  if (FieldExists(kontPath(), u"Gormim_Zoci3"_s, u"Work"_s))
    AppendOrDeleteField(kontPath(), u"Gormim_Zoci3"_s, u"DELETE"_s, u"Work"_s, FieldType::Text);
}

// The list is built from these at the first call of kontFixList, so no static initialiser of
// another source file may call it: they might not be constructed yet.
const QString kRefreshCaption = u"לעדכן את כל הטבלאות שבקוץ KONT_tv.mdb"_s;
const QString kKontTablesCaption = u"בניית טבלאות/שדות בקובץ KONT"_s;
const QString kAimdaTableCaption = u"בניית טבלת עמדות"_s;
const QString kIdListCaption = u"בניית טבלת תיקים מרשימה בתקשורת"_s;

// A number recorded as done is not run again, so work that must be repeated gets a new number: 51
// repeats the work of 10, and 35, 39, 42 and 44 that of 31. runFixes goes no higher than 99.
QList<FixEntry> entries() {
  auto idList = [] {
    CreateTableIdList();
    AddInformIdListFields();
  };
  QList<FixEntry> list{
      {1, u"בניית שדה ת. עדכון אחרון לטבלאות"_s, [] { addField(u"INFORM"_s, u"TABLES_UP_DATE"_s); }},
      {2, u"בניית שדה 'תאריך שליחה' לקובץ העיקולים"_s, [] { addField(u"AICOL"_s, u"SEND_DATE"_s); }},
      {3, u"מחיקת (-) ממס' תיק הוצלפ בארועים"_s, [] { removeDashesFromEvents(); }},
      {5, u"מחיקת X בשדה SIMON בטבלת TIK"_s,
       [] { kont().exec(u"UPDATE TIK SET SIMON = NULL WHERE SIMON = 'X'"_s); }},
      {7, u"בניית שדה תאריך קליטת דואר"_s, [] { addField(u"AV"_s, u"DATEOPEN"_s); }},
      {10, kIdListCaption, idList},
      {12, u"בניית שדה עבודה לפי רשימת לשכות וגם טבלת לשכות אלה"_s,
       [] {
         CreateTableByLishkaList();
         addField(u"INFORM"_s, u"BYLISHKALIST"_s);
       }},
      {16, u"בניית שדה סמון 2 באינדקס תיקים"_s, [] { addField(u"TIK"_s, u"SIMON2"_s); }},
      {17, u"בניית שדה 'עלות גורם' לקובץ העיקולים"_s, [] { addField(u"AICOL"_s, u"SCHOM_GORIM"_s); }},
      {18, u"בניית טבלת מידע"_s, [] { CreateTableMeida(); }},
      {19, u"הוספת ישויות לשאילא 1"_s, [] { addEntities(); }},
      {20, u"בניית שדה קוד אירוע בטבלת הודעות מתקשורת"_s, [] { addField(u"HODAOT"_s, u"CODE_AIROA"_s); }},
      {21, u"תיקון שם גורם 1200/1201 פתיחת תיק בתקשורת"_s, [] { renameOpeningEvents(); }},
      {23, u"סוג קבוצה בתיק הוצל''פ"_s, [] { addFileGroups(); }},
      {24, u"מחיקת תיקים כפולים בטבלת TIK"_s, [] { deleteRepeatedFiles(); }},
      {25, u"תיקון יתרת חוב בבתקשורת בכללי של יתרה 0.14 "_s, [] { repairBalance014(); }},
      {31, kKontTablesCaption, [] { BuildKontTablesAndFields(); }},
      {35, kKontTablesCaption, [] { BuildKontTablesAndFields(); }},
      {38, u"שמירת * בתנועות מס'ב שאין בהם *"_s,
       [] {
         // Only rows with no mark get the '*'; any other mark is kept.
         kont().exec(
             u"UPDATE HODAOT SET SIMON = '*' WHERE CODE_AIROA = '1450' AND (SIMON IS NULL OR SIMON = '')"_s);
       }},
      {39, kKontTablesCaption, [] { BuildKontTablesAndFields(); }},
      {41, u"בטבלת החייבים שינוי ערל 'ל' ל 0 בקוד שטחים"_s, [] { recodeTerritories(); }},
      {42, kAimdaTableCaption, [] { BuildKontTablesAndFields(); }},
      {43, u"הוספת עמדה 00 לתזכורות בתקשורת"_s,
       [] {
         kont().exec(u"UPDATE REMIND SET AIMDA_NUM = '00' WHERE AIMDA_NUM IS NULL OR AIMDA_NUM = ''"_s);
       }},
      {44, kAimdaTableCaption, [] { BuildKontTablesAndFields(); }},
      {45, u"הוספת עמדה 00 להערות בתקשורת"_s,
       [] {
         kont().exec(u"UPDATE REMARKS2 SET AIMDA_NUM = '00' WHERE AIMDA_NUM IS NULL OR AIMDA_NUM = ''"_s);
       }},
      {46, u"שינוי גודל שדות מיקוד ל-7"_s,
       [] {
         // A column already declared TEXT(7) is skipped, so a repeated run does not alter it
         // again.
         for (const QString& table : {u"ZOCI"_s, u"HAIAV"_s})
           if (fieldDeclaredType(kontPath(), table, u"MIKUD"_s) != u"TEXT(7)"_s)
             AlterColumn(kontPath(), table, u"MIKUD"_s, u"TEXT"_s, 7);
       }},
      {47, u"הוספת שדה סימון 2 בטבלת חייבים"_s, [] { addField(u"HAIAV"_s, u"SIMON2"_s); }},
      {48, u"בניית טבלת תיקים לזוכה אם מוגדר לעבוד לפי ת.ז."_s, [] { BuildTikimToZoci(kontPath()); }},
      {49, u"בניית שדה שם זוכה לפי ת.ז."_s, [] { AddInformZociName(); }},
      {50, u"מחיקת שדה WORK מטהלת gormim_zoci3"_s, [] { dropGormimZoci3Work(); }},
      {51, kIdListCaption, idList},
      {52, u"הוספת שדה המציין אם המערכת עובדת נתונים אחד"_s, [] { AddInformMultiKont(); }},
  };
  // These numbers fill the gaps in the list above, so that together they cover 1 to 52 without a
  // repeat.
  for (int number : {4, 6, 8, 9, 11, 13, 14, 15, 22, 26, 27, 28, 29, 30, 32, 33, 34, 36, 37, 40})
    list.append({number, kRefreshCaption, [] { refreshKontTv(); }, true});
  // The refresh numbers were appended at the end; sorting moves them into place, 4 between 3 and
  // 5. As no number occurs twice, the unstable sort still gives one fixed order.
  std::sort(list.begin(), list.end(),
            [](const FixEntry& a, const FixEntry& b) { return a.number < b.number; });
  return list;
}

}  // namespace

const FixList& kontFixList() {
  // The entries are built once, but the path is a function read from the context on each call, so
  // a later change of KontMdbPath is followed.
  static const FixList list{[] { return ctx().paths.KontMdbPath; }, entries(), {}};
  return list;
}

}  // namespace gvia
