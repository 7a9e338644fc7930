/*
 * Describes the tables of the code editor as data and runs the shared actions on them: listing,
 * proposing a code, deleting and saving. An EditorTable carries the database, the SQL and the grid
 * field that holds the code, and the functions work from those instead of knowing each table. The
 * position ties the parts together: it is the index into editorTables() and also selects in usesOf
 * the places that may refer to a code. A delete or save does its check and its write inside one
 * immediate transaction, so the answer still holds when the row is written.
 */
#include "reference/CodeTables.h"

#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QList<ListColumn> kCodeNameColumns{{u"CODE"_s, u"קוד"_s, {}}, {u"NAME"_s, u"תאור"_s, {}}};

// Builds the entry of a table that has just a code and a name, with "00" as its reserved code. The
// table name goes into the SQL unquoted, so it has to be a plain identifier.
EditorTable plainTable(int position, const QString& caption, const QString& table, bool indexed,
                       CodeDatabase database = CodeDatabase::Main) {
  // Tables read by their index CODE are in code order; the others by their SQL's ORDER BY CODE.
  const QString order = indexed ? u"CODE, rowid"_s : u"CODE ASC, rowid"_s;
  return {position,
          caption,
          database,
          table,
          u"SELECT rowid AS rowid, * FROM "_s + table + u" ORDER BY "_s + order,
          kCodeNameColumns,
          u"CODE"_s,
          u"00"_s,
          CodeDialog::Code};
}

}  // namespace

// Built at the first call and shared afterwards. Entries must be appended in the order of their
// positions, without gaps, because editorTable finds them by index.
const QList<EditorTable>& editorTables() {
  static const QList<EditorTable> tables = [] {
    QList<EditorTable> list;
    list << plainTable(1, u"בתי משפט"_s, u"SOGBITMISHPT"_s, true)
         << plainTable(2, u"בתי הוצל\"פ"_s, u"SOGBITHZLP"_s, true)
         << plainTable(3, u"בנקים"_s, u"SOGBANK"_s, true) << plainTable(4, u"סוגי תיק"_s, u"SOGTIK"_s, true)
         << plainTable(5, u"סוגי קרנות"_s, u"SOGKEREN"_s, true);
    // Both joined tables have CODE and NAME, so the columns are given aliases with the table name,
    // and codeField must repeat the alias exactly. The join leaves out action codes whose file
    // type is not in SOGTIK.
    list << EditorTable{
        6,
        u"סוגי פעולות"_s,
        CodeDatabase::Main,
        u"SOGPEOLA"_s,
        u"SELECT SOGPEOLA.rowid AS rowid, SOGPEOLA.SOG_TIK AS \"SOGPEOLA.SOG_TIK\", "
        "SOGPEOLA.CODE AS \"SOGPEOLA.CODE\", SOGPEOLA.NAME AS \"SOGPEOLA.NAME\", "
        "SOGPEOLA.AUTOSCOM AS AUTOSCOM, SOGPEOLA.HOVA_ZCOT AS HOVA_ZCOT, SOGPEOLA.HATAKH AS HATAKH, "
        "SOGPEOLA.SIMON2 AS SIMON2, SOGTIK.CODE AS \"SOGTIK.CODE\", SOGTIK.NAME AS \"SOGTIK.NAME\" "
        "FROM SOGTIK, SOGPEOLA WHERE SOGPEOLA.SOG_TIK = SOGTIK.CODE "
        "ORDER BY SOGPEOLA.SOG_TIK, SOGPEOLA.CODE ASC, SOGPEOLA.rowid"_s,
        {{u"SIMON2"_s, u"סימון"_s, {}},
         {u"SOGTIK.CODE"_s, u"סוג תיק"_s, {}},
         {u"SOGTIK.NAME"_s, u"שם סוג תיק"_s, {}},
         {u"SOGPEOLA.CODE"_s, u"קוד"_s, {}},
         {u"SOGPEOLA.NAME"_s, u"תאור"_s, {}},
         {u"AUTOSCOM"_s, u"סכום אוט."_s, {}},
         {u"HOVA_ZCOT"_s, u"ח/ז"_s, {}},
         {u"HATAKH"_s, u"חתך"_s, {}}},
        u"SOGPEOLA.CODE"_s,
        u"000"_s,
        CodeDialog::CodePeola};
    // Without a code field CodeInUse has nothing to look for, so a row here is deleted without a
    // search for uses; the same holds for the other entries that leave the field empty.
    list << EditorTable{
        7,
        u"מדדים"_s,
        CodeDatabase::Madad,
        u"MADADIM"_s,
        u"SELECT rowid AS rowid, * FROM MADADIM ORDER BY YEAR, MONTH, rowid"_s,
        {{u"YEAR"_s, u"שנה"_s, {}}, {u"MONTH"_s, u"חודש"_s, {}}, {u"MADAD"_s, u"ערך מדד"_s, u"0.00"_s}},
        {},
        {},
        CodeDialog::Madadim};
    // CODEHOZLP is the number from which UpdateBankInterestPeriods finds the series that fills the
    // periods of this table.
    list << EditorTable{
        8,
        u"טבלאות בנק"_s,
        CodeDatabase::Main,
        u"TAVLATBANK"_s,
        u"SELECT rowid AS rowid, * FROM TAVLATBANK ORDER BY CODE, rowid"_s,
        {{u"CODE"_s, u"קוד"_s, {}}, {u"NAME"_s, u"תאור"_s, {}}, {u"CODEHOZLP"_s, u"קוד בהוצל\"פ"_s, {}}},
        u"CODE"_s,
        u"00"_s,
        CodeDialog::TavlatBank};
    // TABLE_NUM holds the CODE of a TAVLATBANK row. UpdateBankInterestPeriods replaces all periods
    // of a table for which it finds a series, including those entered by hand.
    list << EditorTable{
        9,
        u"אחוזי ריביות"_s,
        CodeDatabase::Main,
        u"TAVLATBANK_AHOZIM"_s,
        u"SELECT rowid AS rowid, * FROM TAVLATBANK_AHOZIM ORDER BY TABLE_NUM, FROM_DT ASC, rowid"_s,
        {{u"TABLE_NUM"_s, u"טבלה"_s, {}},
         {u"FROM_DT"_s, u"מ-תאריך"_s, u"dd/MM/yyyy"_s},
         {u"TO_DT"_s, u"עד-תאריך"_s, u"dd/MM/yyyy"_s},
         {u"AHOZ_RIBIT"_s, u"ריב. %"_s, {}}},
        {},
        {},
        CodeDialog::AhozRebit};
    list << plainTable(10, u"קרנות סכום קצוב"_s, u"SOGKERENKATZOV"_s, false);
    // SOG_TIK keeps its plain alias although no column shows it: fileTypeOf reads the file type of
    // the row under that name.
    list << EditorTable{
        11,
        u"סוגי קרנות כללי"_s,
        CodeDatabase::Main,
        u"SOGKEREN_KLALI"_s,
        u"SELECT SOGKEREN_KLALI.rowid AS rowid, SOGKEREN_KLALI.SOG_TIK AS SOG_TIK, "
        "SOGKEREN_KLALI.CODE AS \"SOGKEREN_KLALI.CODE\", SOGKEREN_KLALI.NAME AS \"SOGKEREN_KLALI.NAME\", "
        "SOGKEREN_KLALI.HATAKH AS HATAKH, SOGTIK.CODE AS \"SOGTIK.CODE\", SOGTIK.NAME AS \"SOGTIK.NAME\" "
        "FROM SOGTIK, SOGKEREN_KLALI WHERE SOGKEREN_KLALI.SOG_TIK = SOGTIK.CODE "
        "ORDER BY SOGKEREN_KLALI.SOG_TIK, SOGKEREN_KLALI.CODE ASC, SOGKEREN_KLALI.rowid"_s,
        // (The kind's own file type is the joined type's code, shown once.)
        {{u"SOGTIK.CODE"_s, u"סוג תיק"_s, {}},
         {u"SOGTIK.NAME"_s, u"שם סוג תיק"_s, {}},
         {u"SOGKEREN_KLALI.CODE"_s, u"קוד"_s, {}},
         {u"SOGKEREN_KLALI.NAME"_s, u"תאור"_s, {}},
         {u"HATAKH"_s, u"חתך"_s, {}}},
        u"SOGKEREN_KLALI.CODE"_s,
        u"00"_s,
        CodeDialog::SogKerenKlali};
    list << plainTable(12, u"קודי קבוצות תיקים בתקשורת"_s, u"KVUTSOT"_s, false, CodeDatabase::Kont);
    // The court-interest periods the revaluation cuts a span at: the office enters them as it
    // enters the price indices.
    list << EditorTable{13,
                        u"ריבית פסוקה"_s,
                        CodeDatabase::Madad,
                        u"AHOZIRIBIT"_s,
                        u"SELECT rowid AS rowid, * FROM AHOZIRIBIT ORDER BY FROM_DT, rowid"_s,
                        {{u"FROM_DT"_s, u"מ-תאריך"_s, u"dd/MM/yyyy"_s},
                         {u"TO_DT"_s, u"עד-תאריך"_s, u"dd/MM/yyyy"_s},
                         {u"RIBIT_TSMODA"_s, u"ריבית צמודה %"_s, u"0.00"_s},
                         {u"AHOZ_RIBIT_PIGOR"_s, u"ריבית פיגורים %"_s, u"0.00"_s},
                         {u"Simon1"_s, u"ריבית פשוטה (k)"_s, {}}},
                        {},
                        {},
                        CodeDialog::CourtPeriods};
    return list;
  }();
  return tables;
}

// Position 6 is index 5. A position outside the list breaks the precondition of QList::at, so
// callers must pass a valid one.
const EditorTable& editorTable(int position) { return editorTables().at(position - 1); }

// The name is compared without regard to case. A table the editor does not list gets the short
// notice, without directions to a menu.
QString EmptyListNotice(const QString& table) {
  for (const EditorTable& t : editorTables())
    if (t.table.compare(table, Qt::CaseInsensitive) == 0)
      return u"הרשימה ריקה: ממלאים אותה בתפריט מערכת ← טבלאות ← \"%1\"."_s.arg(t.caption);
  return u"הרשימה ריקה."_s;
}

QString numberedCaption(const EditorTable& table) {
  return QString::number(table.position) + u" - "_s + table.caption;
}

// The path is read from the context at each call, so a change of paths takes effect from the next
// one.
QString editorPath(const EditorTable& table) {
  switch (table.database) {
    case CodeDatabase::Madad:
      return ctx().paths.MadadMdbPath;
    case CodeDatabase::Kont:
      return ctx().paths.KontMdbPath;
    case CodeDatabase::Main:
      break;
  }
  return ctx().paths.MainMdbPath;
}

Recordset OpenEditorTable(const EditorTable& table) { return OpenQuery(editorPath(table), table.select); }

// Relies on padded codes in ascending order, because only the last one is taken as the highest.
// From "01", "02", "99" the next would be 100, which is out of range, so the search for a gap
// returns "03".
QString ProposeNextCode(const QStringList& codesInOrder) {
  if (codesInOrder.isEmpty()) return u"01"_s;
  const int next = int(leadingValue(codesInOrder.last())) + 1;
  if (next >= 1 && next <= 99) return formatNumber(next, u"00"_s);
  // The highest code is 99: the lowest code not yet taken.
  for (int code = 1; code <= 99; ++code) {
    const QString text = formatNumber(code, u"00"_s);
    if (!codesInOrder.contains(text)) return text;
  }
  return {};
}

// The codes keep the grid's order. For a table sorted by file type first, the last code is
// therefore that of the last type and not the highest of all.
QStringList codesOf(const EditorTable& table, const Recordset& rows) {
  QStringList codes;
  const int column = rows.fieldIndex(table.codeField);
  // A table without a code column gives an empty list, not an error.
  if (column < 0) return codes;
  for (const QVariantList& row : rows.rows()) codes << row.at(column).toString();
  return codes;
}

// Before the first row or past the last there is no current row to read, so the answer is no.
// DeleteEditorRow does not ask this question itself.
bool HoldsReservedCode(const EditorTable& table, const Recordset& rows) {
  if (table.reservedCode.isEmpty() || rows.eof() || rows.bof()) return false;
  return rows.text(table.codeField) == table.reservedCode;
}

namespace {

// A place where rows point to a code of an editor table.
struct CodeUse {
  QString table;
  QString column;
  QString what;  // the rows, in Hebrew, as the refusal names them
  // Equal compares the whole column; OfficePrefix only its first two characters. The two file-type
  // kinds of match also join the row's file, because the same code can exist under several types.
  // ListOfFileType looks for rows whose type is the code itself, leaving out the reserved one.
  enum class Match { Equal, OfficePrefix, ActionOfFileType, KerenOfFileType, ListOfFileType } match = Match::Equal;
  QString reserved;  // ListOfFileType: the list's reserved code, which holds no office data
};

// The numbers are the positions given in editorTables(), so a table that moves there must move
// here too. Positions not named have no known uses, and their rows are deleted without a refusal.
// Earlier entries are tested first and so decide which reason the user sees.
QList<CodeUse> usesOf(int position) {
  using M = CodeUse::Match;
  switch (position) {
    case 1:
      return {{u"TIKIM"_s, u"SOGBITMISH"_s, u"תיקים"_s},
              {u"PSKDIN"_s, u"SOGBITMISHPT"_s, u"פסקי דין"_s},
              {u"DIARY"_s, u"SOGBITMISH"_s, u"יומן"_s}};
    // An execution file number starts with the code of its office, so there is no separate column
    // to compare.
    case 2:
      return {{u"TIKIM"_s, u"TikHozlp"_s, u"תיקים"_s, M::OfficePrefix},
              {u"KVOIEM"_s, u"BITHOZLP"_s, u"קבועי המערכת"_s}};
    case 3:
      return {{u"LAKOH"_s, u"BANK"_s, u"לקוחות"_s},     {u"ADVOCATE"_s, u"BANK"_s, u"עורכי דין"_s},
              {u"ZOCIM"_s, u"BANK"_s, u"זוכים"_s},      {u"HIAVIM"_s, u"BANK"_s, u"חייבים"_s},
              {u"CHECKS"_s, u"BANK"_s, u"שיקים"_s},     {u"KRANOT_KLALI"_s, u"BANK"_s, u"קרנות"_s},
              {u"KRANOT_TVEA"_s, u"BANK"_s, u"קרנות"_s}};
    case 4:
      // A type's own action codes and principal kinds are shown only while the type is there,
      // and would pass to the next type given its code: they are deleted first.
      return {{u"TIKIM"_s, u"Sog_Tik"_s, u"תיקים"_s},
              {u"SOGPEOLA"_s, u"SOG_TIK"_s, u"קודי פעולות של סוג תיק זה (יש למחוק אותם קודם)"_s, M::ListOfFileType,
               u"000"_s},
              {u"SOGKEREN_KLALI"_s, u"SOG_TIK"_s, u"סוגי קרנות של סוג תיק זה (יש למחוק אותם קודם)"_s,
               M::ListOfFileType, u"00"_s}};
    case 5:
      return {{u"KRANOT"_s, u"SOGKRN"_s, u"קרנות"_s}};
    // An action row stores just the code; which list it came from follows from the type of its
    // file.
    case 6:
      return {{u"PEOLOT"_s, u"CODEPEOLA"_s, u"פעולות"_s, M::ActionOfFileType}};
    // The rate periods in TAVLATBANK_AHOZIM are not named as a use, since DeleteEditorRow removes
    // them together with the bank table.
    case 8:
      return {{u"KRANOT"_s, u"TAVLARIB"_s, u"קרנות"_s},
              {u"KRANOT_KLALI"_s, u"TAVLARIB"_s, u"קרנות"_s},
              {u"KRANOT_TVEA"_s, u"TAVLARIB"_s, u"קרנות"_s},
              {u"KRANOT_KATZOV"_s, u"TAVLAMAT"_s, u"קרנות"_s},
              {u"MESHKNT"_s, u"TAVLARIB"_s, u"שטרי משכנתא"_s}};
    case 10:
      return {{u"KRANOT_KATZOV"_s, u"SOGKRN"_s, u"קרנות"_s}};
    case 11:
      return {{u"KRANOT_KLALI"_s, u"SOGHOV"_s, u"קרנות"_s, M::KerenOfFileType}};
    // TIK is looked up in the same database as the code table itself, because CodeInUse passes on
    // the path from editorPath.
    case 12:
      return {{u"TIK"_s, u"CODE_KVUTSA"_s, u"תיקי הוצל\"פ"_s}};
    default:
      return {};
  }
}

// Answers whether at least one row points to the code. The values in params must follow the order
// of the question marks in the SQL, with the code first; fileType matters only to the two matches
// that join TIKIM.
bool used(const QString& path, const CodeUse& use, const QString& code, const QString& fileType) {
  // A database without the table or column holds no use of the code; without this test the query
  // would fail on the missing name.
  if (!TableExists(path, use.table) || !FieldExists(path, use.table, use.column)) return false;
  const QString column = quoteName(use.column);
  const QString table = quoteName(use.table);
  QString sql;
  QVariantList params{code};
  switch (use.match) {
    case CodeUse::Match::Equal:
      sql = u"SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1"_s.arg(table, column);
      break;
    case CodeUse::Match::ListOfFileType:
      if (!FieldExists(path, use.table, u"CODE"_s)) return false;
      // A type whose list holds just the reserved row can still be deleted. A row with a null CODE
      // is not counted either, because SQL does not treat the comparison as true.
      sql = u"SELECT 1 FROM %1 WHERE %2 = ? AND CODE <> ? LIMIT 1"_s.arg(table, column);
      params << use.reserved;
      break;
    case CodeUse::Match::OfficePrefix:
      sql = u"SELECT 1 FROM %1 WHERE substr(%2, 1, 2) = ? LIMIT 1"_s.arg(table, column);
      break;
    case CodeUse::Match::ActionOfFileType:
      // Files of types 01 to 07 take their actions from the list of type 01.
      if (!TableExists(path, u"TIKIM"_s)) return false;
      // The type of the file is turned into the key of its list before it is compared. An action
      // in a file of type 05 thus counts as a use of the code under "01", and not of the same code
      // stored under "05"; type 08 is compared as it is.
      sql =
          u"SELECT 1 FROM %1 AS P JOIN TIKIM AS T ON T.TikNum = P.TikNum WHERE P.%2 = ? AND "
          "(CASE WHEN CAST(T.Sog_Tik AS INTEGER) BETWEEN 1 AND 7 THEN '01' ELSE T.Sog_Tik END) = ? LIMIT 1"_s
              .arg(table, column);
      params << fileType;
      break;
    case CodeUse::Match::KerenOfFileType:
      if (!TableExists(path, u"TIKIM"_s)) return false;
      // Principal kinds are not shared between types, so the file's own type is compared without
      // the mapping used for actions.
      sql =
          u"SELECT 1 FROM %1 AS K JOIN TIKIM AS T ON T.TikNum = K.TIKNUM WHERE K.%2 = ? AND T.Sog_Tik = ? LIMIT 1"_s
              .arg(table, column);
      params << fileType;
      break;
  }
  return !Database::open(path).scalar(sql, params).isNull();
}

// Only two tables repeat a code under several file types. The field names are the aliases of their
// grid SQL, and a change there must be made here as well.
QString fileTypeOf(const EditorTable& table, const Recordset& rows) {
  if (table.position == 6) return rows.text(u"SOGPEOLA.SOG_TIK"_s);
  if (table.position == 11) return rows.text(u"SOG_TIK"_s);
  return {};
}

}  // namespace

// Works on the grid's current row and stops at the first use found, so the reason names one place
// even if there are more.
std::optional<QString> CodeInUse(const EditorTable& table, const Recordset& rows) {
  if (table.codeField.isEmpty() || rows.eof() || rows.bof()) return std::nullopt;
  const QString code = rows.text(table.codeField);
  const QString fileType = fileTypeOf(table, rows);
  const QString path = editorPath(table);
  for (const CodeUse& use : usesOf(table.position))
    if (used(path, use, code, fileType)) return u"לא ניתן למחוק קוד זה: הוא בשימוש ב"_s + use.what + u"."_s;
  return std::nullopt;
}

// Makes the same test as CodeInUse without needing a grid row. Type and code are compared as
// given, so the caller must pass them in their stored, padded form.
std::optional<QString> KerenKlaliInUse(const QString& mainPath, const QString& sogTik, const QString& code) {
  for (const CodeUse& use : usesOf(11))
    if (used(mainPath, use, code, sogTik)) return u"לא ניתן למחוק קוד זה: הוא בשימוש ב"_s + use.what + u"."_s;
  return std::nullopt;
}

DeleteResult DeleteEditorRow(const EditorTable& table, const Recordset& rows) {
  if (rows.eof() || rows.bof()) return {};
  const Database db = Database::open(editorPath(table));
  // The write lock comes before the search for uses. If it came after, another user could start
  // using the code between the search and the delete.
  Transaction tx(db, Transaction::Mode::Immediate);
  // Returns before anything is deleted, and the transaction ends without a commit.
  if (std::optional<QString> reason = CodeInUse(table, rows)) return {DeleteOutcome::InUse, *reason};
  // The row is deleted by its id: an action code of one file type leaves the same code of
  // another type, and a general principal type only its own file type's row.
  const int changed =
      db.exec(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(quoteName(table.table)), {rows.value(u"rowid"_s)});
  // A bank table takes its rate periods with it: a new table under the same code starts empty.
  if (changed > 0 && table.table == u"TAVLATBANK"_s && TableExists(editorPath(table), u"TAVLATBANK_AHOZIM"_s))
    db.exec(u"DELETE FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = ?"_s, {rows.text(u"CODE"_s)});
  tx.commit();
  // No row changed means that the row was already gone when the delete ran, for example after
  // another user removed it from a list still on screen.
  return {changed > 0 ? DeleteOutcome::Deleted : DeleteOutcome::NotFound, {}};
}

CodeSave SaveCodeRow(const PickTable& table, std::optional<HeldRow> update, const QString& code,
                     const QString& name) {
  // Two digits, and "00" stands for no code wherever one is chosen: a row under it would show as
  // none, and the editor could neither change nor delete it.
  const std::optional<QString> typed = readCode(code, 2);
  if (!typed || *typed == u"00"_s) return {std::nullopt, u"קוד לא חוקי ! הכנס קוד בן שתי ספרות."_s};
  // A code without a name shows as nothing wherever it is chosen.
  if (name.trimmed().isEmpty()) return {std::nullopt, kCodeWithoutName};
  // The form readCode returned is what gets stored, so the duplicate check and the other tables
  // see the same two-digit text.
  const QString stored = *typed;
  const Database db = Database::open(table.path);
  // Holding the write lock from here on keeps another writer from taking the code after the check
  // below has found it free.
  Transaction tx(db, Transaction::Mode::Immediate);
  // An update leaves its own row out of the duplicate check; otherwise changing just the name
  // would be refused, because the row already holds the code.
  const QString others = update ? u" AND rowid <> ?"_s : QString();
  QVariantList params{stored};
  if (update) params << update->rowid;
  const QVariant taken = db.scalar(
      u"SELECT 1 FROM %1 WHERE CODE = ?"_s.arg(quoteName(table.table)) + others + u" LIMIT 1"_s, params);
  if (!taken.isNull()) return {std::nullopt, u"קוד כבר קיים , נסה שוב !"_s};
  // The name is stored as typed; trimming served only to tell whether it was blank.
  const QVariantMap values{{u"CODE"_s, stored}, {u"NAME"_s, name}};
  qint64 rowid = 0;
  if (update) {
    // The values read earlier go along, so that a row changed by someone else in the meantime is
    // refused instead of overwritten.
    db.updateRow(table.table, update->rowid, values, update->asRead);
    rowid = update->rowid;
  } else {
    rowid = db.insertRow(table.table, values);
  }
  // A file type comes with its action list, as a new office's types do: without one its files
  // would take no action at all. A database without any action code is a new office's, whose
  // starter codes come whole.
  if (table.table.compare(u"SOGTIK"_s, Qt::CaseInsensitive) == 0 && TableExistsIn(db, u"SOGPEOLA"_s) &&
      db.scalar(u"SELECT 1 FROM SOGPEOLA LIMIT 1"_s).isValid())
    AddStarterActionList(db, stored);
  // The row and any starter list become visible together; if adding the list fails, the file type
  // is not left behind without one.
  tx.commit();
  return {rowid, {}};
}

}  // namespace gvia
