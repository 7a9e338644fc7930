// The numbered fixes of the office database Main.db. A few of them work on the workstation's
// LOCAL.db or on the communication database; they are registered in Main.db all the same, so
// they run once per office.
#include "schema/fixes/MainFixList.h"

#include <QDir>
#include <QRegularExpression>

#include "core/context/AppContext.h"
#include "core/data/ActionMeanings.h"
#include "core/data/DataAccess.h"
#include "core/data/DataCleanup.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/files/FileSystem.h"
#include "core/text/TextHelpers.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/PrincipalTables.h"
#include "schema/builders/StagingTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/FixList.h"
#include "schema/fixes/FixRunner.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

// Runs the work in one transaction on another database than the list's own.
void inTransaction(const QString& path, const std::function<void(const Database&)>& work) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  work(db);
  tx.commit();
}

// Fix 16: the folder of the rich-text form templates under the Main folder. The folder
// settings of the workstation name the Main folder; without them the office's own paths do.
void makeFormsFolder() {
  QString dirMain;
  const QString local = ctx().paths.LocalMdbPath;
  if (!local.isEmpty() && TableExists(local, u"FOLDERS"_s)) {
    const Recordset row = OpenQuery(local, u"SELECT DIR_MAIN FROM FOLDERS LIMIT 1"_s);
    if (row.recordCount() > 0) {
      if (row.isNull(u"DIR_MAIN"_s)) return;
      dirMain = row.text(u"DIR_MAIN"_s);
    }
  }
  if (dirMain.isEmpty()) dirMain = ctx().paths.MainDirPath;
  if (dirMain.isEmpty()) return;
  const QString folder = QDir(dirMain).filePath(u"FORMS_RTF"_s);
  if (!MakeFolderPath(folder))
    throw GviaError(err::InvalidPath, u"לא ניתן ליצור את התיקיה: %1"_s.arg(folder));
}

// Fix 23: the nine staging tables start empty again with their current fields; PTIHA_KATZOV
// keeps its rows.
void rebuildPtihaTables() {
  for (const QString& table :
       {u"PTIHA_TIK"_s, u"PTIHA_ZOCI"_s, u"PTIHA_HIAV"_s, u"PTIHA_SHTAR"_s, u"PTIHA_PSKDIN"_s,
        u"PTIHA_MSHKNT"_s, u"PTIHA_REKHEV"_s, u"PTIHA_MKRKIN"_s, u"PTIHA_KEREN"_s})
    if (TableExists(mainPath(), table)) DropTable(mainPath(), table);
  BuildPtihaTables();
}

void checkMainTables() {
  const QList<TableBuildFailure> failures = BuildMainTables();
  if (!failures.isEmpty()) throw GviaError(failures.first().number, failures.first().description);
}

// The action list of a file type a fix or the repair form adds, as a new office has it. A
// database without any action code is a new office's, whose starter codes come whole after its
// fixes.
void addListOfNewType(const Database& db, const QString& sogTik) {
  if (db.scalar(u"SELECT 1 FROM SOGPEOLA LIMIT 1"_s).isValid()) AddStarterActionList(db, sogTik);
}

// Gives a code its new type at the start (fixes 26 and 30), as the repair form does: an older
// type under the code moves with its files to `preferred`, or, that code being taken, to the
// next free one, and the office is told where. A code that cannot be freed (files of both
// kinds, no free code left) is left as it is, the files named; the fix waits for the next start.
void claimSogTikAtStart(const QString& code, const QString& preferred,
                        const std::function<SogTikResult(const QString&)>& claim) {
  FixNotices& notices = currentFixNotices();
  SogTikResult result = claim(preferred);
  if (result.outcome == SogTikResult::CodeTaken) {
    const QString other = FreeSogTikCode(preferred);
    if (other.isEmpty()) {
      notices.ShowFixMessage(result.message + u" אין קוד סוג תיק פנוי שאליו יעבור סוג תיק %1 ('%2') עם תיקיו, "
                                              u"ולכן לא שונה דבר."_s.arg(code, result.oldName));
      throw FixDeferred();
    }
    result = claim(other);
    if (result.outcome == SogTikResult::Moved)
      notices.ShowFixMessage(u"סוג תיק: (%1) תפוס כבר, ולכן סוג תיק %2 ('%3') עבר עם %4 תיקיו וקודי הפעולה "
                             u"שלו לקוד %5."_s.arg(preferred, code, result.oldName)
                                 .arg(result.files)
                                 .arg(other));
    return;
  }
  if (!result.message.isEmpty()) notices.ShowFixMessage(result.message);
  if (result.outcome == SogTikResult::Mixed) throw FixDeferred();
}

// Fix 26. The new type comes with its action list, as a new office has it: without one its
// files would take no action at all. An older type 08 moves to 18 first, as box (15) moves it.
void addSogTik08() {
  claimSogTikAtStart(u"08"_s, u"18"_s, [](const QString& newCode) {
    return ClaimSogTikCode(u"08"_s, u"משכנתא"_s, newCode, QString());
  });
}

// Fix 27: the judgment month from the judgment date ("00" without a date). A month already
// written, by an earlier run or by the judgment screen, is kept.
void fillJudgmentMonths() {
  AddDeclaredField(mainPath(), mainBaseTable(u"PSKDIN"_s), u"Month"_s);
  Database::open(mainPath())
      .exec(
          u"UPDATE PSKDIN SET Month = COALESCE(strftime('%m', TARPSK), '00') "
          "WHERE Month IS NULL OR Month = ''"_s);
}

// Fix 29: the VAT rate rises to 15.5; a rate the office has set since (15.5 or more) stays.
void raiseVatRate() {
  const Database db = Database::open(mainPath());
  const QVariant first = db.scalar(u"SELECT rowid FROM KVOIEM ORDER BY rowid LIMIT 1"_s);
  if (first.isNull()) return;
  db.exec(u"UPDATE KVOIEM SET Maam = 15.5 WHERE rowid = ? AND (Maam IS NULL OR Maam < 15.5)"_s, {first});
}

// Fix 30.
void addSogTik07() {
  claimSogTikAtStart(u"07"_s, u"17"_s, [](const QString& newCode) { return AddSogTik07(newCode); });
}

// Fix 32: this workstation prints to PDF.
void printToPdf() {
  inTransaction(ctx().paths.LocalMdbPath, [](const Database& db) {
    const QVariant first = db.scalar(u"SELECT rowid FROM SETTING ORDER BY rowid LIMIT 1"_s);
    if (first.isNull())
      db.exec(u"INSERT INTO SETTING (Printer, PRINT_WAY) VALUES (0, 1)"_s);
    else
      db.exec(u"UPDATE SETTING SET Printer = 0, PRINT_WAY = 1 WHERE rowid = ?"_s, {first});
  });
}

// Fix 35: postal codes of seven characters. A column that is already that wide is left alone.
void widenPostalCodes() {
  for (const QString& table : {u"ZOCIM"_s, u"HIAVIM"_s, u"LAKOH"_s, u"ADVOCATE"_s})
    for (const QString& field : {u"MIKUD"_s, u"POBZIP"_s})
      if (fieldDeclaredType(mainPath(), table, field) != u"TEXT(7)"_s &&
          FieldExists(mainPath(), table, field))
        AlterColumn(mainPath(), table, field, u"TEXT"_s, 7);
}

// Fix 39: a bank file's civil court file converted in an older edition as the court file and
// the year's four digits ("01232009": 123 of 2009) takes the bank's form, the court file then
// the year's last two digits ("012309"), as the conversion writes it now. A row is changed only
// when its eight digits are the file's judgment court file and four-digit year (a six-digit
// court file and a two-digit year look the same); a file without a judgment row, only when
// they end in a year of 19xx or 20xx.
void shortenBankCourtYears() {
  if (!TableExists(mainPath(), u"BANK_11"_s)) return;
  const Database db = Database::open(mainPath());
  const Recordset rows = db.query(
      u"SELECT BANK_11.rowid, trim(BANK_11.TIKIZRAHI), PSKDIN.TIKBITMISH, trim(PSKDIN.Year),"
      " PSKDIN.rowid IS NOT NULL FROM BANK_11 LEFT JOIN PSKDIN ON PSKDIN.rowid = (SELECT P.rowid FROM PSKDIN "
      "P"
      " WHERE P.TIKNUM = BANK_11.TIKNUM ORDER BY P.rowid LIMIT 1)"
      " WHERE length(trim(BANK_11.TIKIZRAHI)) = 8 AND trim(BANK_11.TIKIZRAHI) NOT GLOB '*[^0-9]*'"_s);
  static const QRegularExpression leading(u"^\\s*(\\d+)"_s);
  for (const QVariantList& r : rows.rows()) {
    const QString stored = r.at(1).toString();
    bool older = false;
    if (r.at(4).toBool()) {
      const QRegularExpressionMatch court = leading.match(r.at(2).toString());
      const QString year = r.at(3).toString();
      older = court.hasMatch() && year.size() == 4 &&
              stored == QString::number(court.captured(1).toLongLong()).rightJustified(4, u'0') + year;
    } else {
      older = stored.mid(4, 2) == u"19"_s || stored.mid(4, 2) == u"20"_s;
    }
    if (older)
      db.exec(u"UPDATE BANK_11 SET TIKIZRAHI = ? WHERE rowid = ?"_s,
              {stored.left(4) + stored.right(2), r.at(0)});
  }
}

// Fix 36. Run again, it finds the code it added before instead of adding one more. The list of
// the types 01 to 07 takes the code; every file's negative receipts from the client take the
// "transferred to the client" code of the list the file reads, so that none falls outside its
// list; a file whose list has no such code keeps them, and the office is told which.
void addPeolaTransferredToClient() {
  const QString name = u"הועבר ללקוח"_s;
  const QVariant added =
      Database::open(mainPath())
          .scalar(u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = '01' AND Name = ? AND Hatakh = 'tal' "
                  "ORDER BY rowid LIMIT 1"_s,
                  {name});
  const QString code =
      added.isNull() ? AddSogPeola(u"099"_s, u"01"_s, name, 0.0, u"ח"_s, u"tal"_s) : added.toString();
  const NegativeActionsMove move = MovePeolotNegToCode(u"tl"_s, u"tal"_s, code);
  if (!move.filesLeft.isEmpty())
    currentFixNotices().ShowFixMessage(
        u"בתיקים הבאים נשארו פעולות \"התקבל מהלקוח\" בסכום שלילי כפי שהיו, כי ברשימת קודי הפעולות של סוג "
        u"התיק אין קוד בחתך tal (הועבר ללקוח): %1. יש לפתוח קוד כזה ולתקן את הפעולות ידנית."_s.arg(
            move.filesLeft.join(u", "_s)));
}

// Fix 37.
void buildDiaryTables() {
  AddAimdaField(mainPath(), u"DIARY"_s);
  CreateCodeNameTable(mainPath(), u"SOGDIARY_STATUS"_s);
  FillSogDiary(mainPath(), u"SOGDIARY"_s);
  FillSogDiaryStatus(mainPath(), u"SOGDIARY_STATUS"_s);
}

}  // namespace

void BuildPtihaTables() { BuildStagingTables(); }

void FillAicolLishka() {
  Database::open(ctx().paths.KontMdbPath)
      .exec(
          u"UPDATE AICOL SET LISHKA = substr(TIK_NUM, 1, 2) WHERE LISHKA IS NULL AND TIK_NUM IS NOT NULL"_s);
}

void FillSogHishov() {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"DELETE FROM SOGHISHOV"_s);
  const QStringList names{u"פסיקת ריבית"_s, u"הלנת שכר"_s, u"ריבית בנקאית"_s, u"דריבית לא צמודה"_s,
                          u"דריבית צמודה"_s};
  for (int code = 0; code < names.size(); ++code)
    db.exec(u"INSERT INTO SOGHISHOV (Code, Name) VALUES (?, ?)"_s, {QString::number(code), names.at(code)});
  tx.commit();
}

namespace {

// Copies every action code of one list into another, a code the other list holds aside.
void copyActionList(const Database& db, const QString& from, const QString& to) {
  QStringList columns;
  for (const QVariantList& column : db.query(u"SELECT name FROM pragma_table_info('SOGPEOLA')"_s).rows())
    if (column.at(0).toString().compare(u"SOG_TIK"_s, Qt::CaseInsensitive) != 0)
      columns << quoteName(column.at(0).toString());
  const QString list = columns.join(u", "_s);
  db.exec(u"INSERT INTO SOGPEOLA (SOG_TIK, %1) SELECT ?, %1 FROM SOGPEOLA s WHERE s.SOG_TIK = ? AND NOT EXISTS "
          "(SELECT 1 FROM SOGPEOLA t WHERE t.SOG_TIK = ? AND t.CODE = s.CODE) ORDER BY s.CODE, s.rowid"_s.arg(list),
          {to, from, to});
}

// No type, file, action list or principal kind stands under the code: an older type moves
// there whole, mixing with nothing.
bool sogTikCodeFree(const Database& db, const QString& code) {
  for (const QString& sql : {u"SELECT 1 FROM SOGTIK WHERE CODE = ? LIMIT 1"_s,
                             u"SELECT 1 FROM TIKIM WHERE Sog_Tik = ? LIMIT 1"_s,
                             u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? LIMIT 1"_s})
    if (db.scalar(sql, {code}).isValid()) return false;
  return !TableExistsIn(db, u"SOGKEREN_KLALI"_s) ||
         !db.scalar(u"SELECT 1 FROM SOGKEREN_KLALI WHERE SOG_TIK = ? LIMIT 1"_s, {code}).isValid();
}

// A code whose files read what an older general type's files read: the principal from
// KRANOT_KLALI and an action list of their own. Under any other code (01 to 08, 77) the moved
// files would read another type's tables; "00" is a file of no type.
bool isGeneralSogTikCode(const QString& code) {
  return isSogTikCode(code) && code != u"00"_s && DebtTableOf(code) == u"KRANOT_KLALI"_s &&
         ActionListType(code) == code;
}

// The files of the type whose principal rows stand in the table, by number.
QStringList filesOfTypeWithRowsIn(const Database& db, const QString& sogTik, const QString& table) {
  QStringList files;
  if (!TableExistsIn(db, table)) return files;
  for (const QVariantList& row :
       db.query(u"SELECT t.TikNum FROM TIKIM t WHERE t.Sog_Tik = ? AND EXISTS "
                "(SELECT 1 FROM %1 k WHERE k.TIKNUM = t.TikNum) ORDER BY t.TikNum"_s.arg(quoteName(table)),
                {sogTik})
           .rows())
    files << row.at(0).toString();
  return files;
}

}  // namespace

bool isSogTikCode(const QString& code) {
  static const QRegularExpression twoDigits(u"^[0-9]{2}$"_s);
  return twoDigits.match(code).hasMatch();
}

QString FreeSogTikCode(const QString& after) {
  const Database db = Database::open(mainPath());
  const int from = after.toInt();
  for (int step = 1; step < 100; ++step) {
    const QString code = QString::number((from + step) % 100).rightJustified(2, u'0');
    if (isGeneralSogTikCode(code) && sogTikCodeFree(db, code)) return code;
  }
  return {};
}

SogTikResult ClaimSogTikCode(const QString& code, const QString& name, const QString& newCode,
                             const QString& alreadyThereMessage, bool dryRun) {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  SogTikResult result;
  if (db.scalar(u"SELECT COUNT(*) FROM SOGTIK"_s).toInt() == 0) return result;
  const Recordset holder =
      db.query(u"SELECT rowid, NAME FROM SOGTIK WHERE CODE = ? ORDER BY rowid LIMIT 1"_s, {code});
  if (holder.recordCount() == 0) {
    result.outcome = SogTikResult::Added;
    if (dryRun) return result;
    db.exec(u"INSERT INTO SOGTIK (CODE, NAME) VALUES (?, ?)"_s, {code, name});
    addListOfNewType(db, code);
    tx.commit();
    return result;
  }
  const QString oldName = holder.text(u"NAME"_s);
  result.oldName = oldName;
  // Which type the code holds is read from where its files keep their principal: in the code's
  // own table (the new type's, whatever the office named it), or in the general table, as the
  // files of an older general type under the code keep it (whatever its name).
  const QString table = DebtTableOf(code);
  const QStringList own = filesOfTypeWithRowsIn(db, code, table);
  QStringList older = filesOfTypeWithRowsIn(db, code, u"KRANOT_KLALI"_s);
  for (const QString& tik : own) older.removeAll(tik);
  if (!own.isEmpty() && !older.isEmpty()) {
    result.outcome = SogTikResult::Mixed;
    result.files = older.size();
    result.message =
        u"סוג תיק %1 ('%2'): בקוד זה תיקים של סוג התיק '%3' (קרנות בטבלה %4) וגם %5 תיקים של סוג ישן "
        u"(קרנות בטבלה KRANOT_KLALI): %6. לא שונה דבר: יש להעביר את התיקים הישנים לסוג תיק אחר."_s
            .arg(code, oldName, name, table)
            .arg(older.size())
            .arg(SomeOf(older));
    return result;
  }
  if (older.isEmpty() && oldName == name) {
    result.outcome = SogTikResult::AlreadyThere;
    result.message = alreadyThereMessage;
    return result;
  }
  if (!own.isEmpty()) {
    result.files = own.size();
    result.outcome = SogTikResult::OwnType;
    result.message =
        u"סוג תיק %1 ('%2') הוא סוג התיקים של המשרד: ל-%3 מתיקיו קרנות בטבלה %4. הסוג ותיקיו "
        u"נשארו בקוד %1, ולא נוסף סוג תיק '%5'."_s.arg(code, oldName)
            .arg(result.files)
            .arg(table, name);
    return result;
  }
  if (!isSogTikCode(newCode))
    throw GviaError(err::General, u"קוד סוג תיק חייב להיות בן שתי ספרות: (%1)"_s.arg(newCode));
  if (!isGeneralSogTikCode(newCode))
    throw GviaError(err::General, u"קוד סוג תיק (%1) שמור לסוג שתיקיו קוראים את קרנותיהם מטבלה %2: תיקי סוג תיק "
                                  u"%3 לא יעברו אליו. יש לבחור קוד אחר."_s.arg(newCode, DebtTableOf(newCode), code));
  if (!sogTikCodeFree(db, newCode)) {
    result.outcome = SogTikResult::CodeTaken;
    result.message = u"סוג תיק: (%1) תפוס כבר בחר קוד אחר !"_s.arg(newCode);
    return result;
  }
  result.outcome = SogTikResult::Moved;
  result.files = db.scalar(u"SELECT COUNT(*) FROM TIKIM WHERE Sog_Tik = ?"_s, {code}).toInt();
  result.actionCodes = db.scalar(u"SELECT COUNT(*) FROM SOGPEOLA WHERE SOG_TIK = ?"_s, {code}).toInt();
  if (dryRun) return result;
  db.exec(u"INSERT INTO SOGTIK (CODE, NAME) VALUES (?, ?)"_s, {newCode, oldName});
  db.exec(u"UPDATE SOGTIK SET NAME = ? WHERE rowid = ?"_s, {name, holder.value(0)});
  db.exec(u"UPDATE SOGPEOLA SET SOG_TIK = ? WHERE SOG_TIK = ?"_s, {newCode, code});
  // Under a code that shares a list (07 reads list 01) the older type's actions were recorded
  // under that shared list's codes; under its new code it reads a list of its own, which takes
  // them, beside the codes that moved, so that its files keep every action and balance.
  if (const QString shared = ActionListType(code); shared != code && ActionListType(newCode) == newCode)
    copyActionList(db, shared, newCode);
  // The older type is a general one: its files name their principal kinds from its own list,
  // which goes with it.
  if (TableExistsIn(db, u"SOGKEREN_KLALI"_s))
    db.exec(u"UPDATE SOGKEREN_KLALI SET SOG_TIK = ? WHERE SOG_TIK = ?"_s, {newCode, code});
  db.exec(u"UPDATE TIKIM SET Sog_Tik = ? WHERE Sog_Tik = ?"_s, {newCode, code});
  // The new type under the code starts with the action list a new office gives it.
  addListOfNewType(db, code);
  tx.commit();
  return result;
}

SogTikResult AddSogTik07(const QString& newCode, bool dryRun) {
  return ClaimSogTikCode(u"07"_s, u"סכום קצוב"_s, newCode, u"סוג תיק 07-סכום קצוב  קיים כבר "_s, dryRun);
}

SogTikResult AddSogTik08AndChngOldTo18(const QString& newCode, bool dryRun) {
  return ClaimSogTikCode(u"08"_s, u"משכנתא"_s, newCode, u"סוג תיק 08 קיים כבר "_s, dryRun);
}

const FixList& mainFixList() {
  auto main = [] { return ctx().paths.MainMdbPath; };
  static const FixList list{
      main,
      {
          {1,
           u"ALL TABLES: בניית טבלאות בסיסיות"_s,
           {},
           false,
           [](bool firstTime) { BuildBasicTables(firstTime); }},
          {2, u"LOCAL: בניית שדות בקובץ המקומי"_s, [] { BuildLocalScratchTables(); }},
          {3, u"MAIN: בניית טבלאות/שדות פתיחת תיק"_s, [] { BuildPtihaTables(); }},
          {4, u"MAIN: בניית טבלאות/שדות שמירת שערוכים"_s, [] { CreateTablesSherokhSaves(); }},
          {7, u"KONT: מילוי שדה לשכה בקובץ העיקולים כשהשדה ריק"_s, [] { FillAicolLishka(); }},
          {8, u"MAIN: הוספת טבלת קרנות כללי וסוגי הפעולה שלה"_s, [] { CreateTableKranotKlali(); }},
          {9, u"MAIN: ביצוע שני לקוד מספר 8 "_s, [] { CreateTableKranotKlali(); }},
          {10, u"MAIN: עדכון סוגי תיק בטבלת קרנות כללי "_s, [] { AddKerenKlaliPerSogTik(); }},
          {11, u"MAIN: ביצוע שלישי לקוד מספר 8 "_s, [] { CreateTableKranotKlali(); }},
          {12, u"בניית טבלת אחוזי הריביות"_s, [] { CreateTableTavlatBankAhozim(); }},
          {13, u"מחיקת טבלאות שערוך מיותרות"_s, [] { DropOldSherokhTables(); }},
          {14, u"בניית טבלת שיטת חישוב"_s, [] { FillSogHishov(); }},
          {15, u"בניית טבלת תיקים מרשימה בתקשורת"_s,
           [] {
             CreateTableIdList();
             AddInformIdListFields();
           }},
          {16, u"בניית תיקיית FORMS_RTF שתכיל קבצי RTF לטפסים"_s, [] { makeFormsFolder(); }},
          {23, u"בניית טבלאות מחדש לפתיחת תיקים"_s, [] { rebuildPtihaTables(); }},
          {24, u"בניית שדה רשימה לעורך דין"_s, [] { checkMainTables(); }},
          {25, u"שמירת 0 בשיטת חישוב אם היא ריקה בטבלת קרנות"_s,
           [] {
             FillNullField(mainPath(), u"KRANOT"_s, u"SHITATHISHOV"_s, 0);
             FillNullField(mainPath(), u"KRANOT_KATZOV"_s, u"SHITAHISH"_s, 0);
             FillNullField(mainPath(), u"KRANOT_KLALI"_s, u"SHITATHISHOV"_s, 0);
           }},
          {26, u"הוספת סוג תיק 08-משכנתא"_s, [] { addSogTik08(); }},
          {27, u"סידור מס' תיק פסק דין ל: חודש-שנה"_s, [] { fillJudgmentMonths(); }},
          {28, u"עדכון 0 בסוג לקוחות הוצל'פ"_s, [] { FixLakohSimon2(); }},
          {29, u"עדכון ערך המע'מ ל 15.5"_s, [] { raiseVatRate(); }},
          {30, u"בניית סוג תיק 07-סכום קצוב"_s, [] { addSogTik07(); }},
          {31, u"עדכון 0 בסוג לקוחות הוצל'פ"_s, [] { FixLakohSimon2(); }},
          {32, u"שינוי שיטת ההדפסה ל PDF"_s, [] { printToPdf(); }},
          {33, u"הוספת שדות לטבלת עמדות משומשים"_s, [] { BuildAimdaFields(mainPath()); }},
          {34, u"MAIN: בניית טבלאות/שדות פתיחת תיק"_s, [] { CreateTablePtihaKatzov(); }},
          {35, u"שינוי גודל שדות מיקוד ל-7"_s, [] { widenPostalCodes(); }},
          {36, u"הוספת קוד פעולה 99=הועבר ללקוח"_s, [] { addPeolaTransferredToClient(); }},
          {37, u"בניית טבלת/שדות DIARY"_s, [] { buildDiaryTables(); }},
          {38, u"מילוי ערך 01 חשדה עמדה אם ריק DIARY"_s,
           [] { FillNullField(mainPath(), u"DIARY"_s, u"AIMDA"_s, u"01"_s); }},
          {39, u"תיק אזרחי של תיקי בנק: שנה בשתי ספרות"_s, [] { shortenBankCourtYears(); }},
      },
      {}};
  return list;
}

}  // namespace gvia
