/*
 * Proposes, checks, loads and saves the action codes of SOGPEOLA, where a row is identified by a
 * padded file type and a padded code together. Each entry point that takes typed text pads it
 * through typeKey and actionKey before it reaches SQL, since the columns are compared as text.
 * SaveActionCode judges the input first, then takes a transaction and either inserts into the
 * shared list of the type or updates the row that was read. A refusal comes back as text and
 * leaves the table untouched.
 */
#include "reference/ActionCodes.h"

#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "reference/CodePickers.h"
#include "reference/CodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
QString typeKey(const QString& sogTik) { return codeKey(sogTik); }
QString actionKey(const QString& code) { return codeKey(code, u"000"_s); }

// Expects keys that are already padded; a lone "7" would not match a stored "007".
bool held(const Database& db, const QString& sogTik, const QString& code) {
  return !db.scalar(u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ? LIMIT 1"_s, {sogTik, code})
              .isNull();
}
}  // namespace

// Filled once at program start, so the message names the classes hatakhPeola() gave then.
const QString kUnknownActionClass =
    u"חתך לא חוקי ! יש לבחור חתך מהרשימה (%1) או להשאיר ריק."_s.arg(hatakhPeola().join(u", "_s));

std::optional<QString> SogTikName(const QString& mainPath, const QString& sogTik) {
  return FindCodeName(mainPath, u"SOGTIK"_s, u"CODE"_s, typeKey(sogTik));
}

QString ProposeActionCode(const QString& mainPath, const QString& sogTik) {
  // Text order equals number order only because the codes are padded to three digits, which makes
  // the last row the highest code.
  const Recordset rows = OpenQuery(
      mainPath, u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = ? ORDER BY CODE ASC"_s, {typeKey(sogTik)});
  if (rows.recordCount() == 0) return u"001"_s;
  QStringList codes;
  for (const QVariantList& row : rows.rows()) codes << row.first().toString();
  // A highest code of "041" gives 42 and so "042"; "999" gives 1000, which fails the range test
  // and leads to the search for a gap.
  const int next = int(leadingValue(codes.last())) + 1;
  if (next >= 1 && next <= 999) return formatNumber(next, u"000"_s);
  for (int code = 1; code <= 999; ++code) {
    const QString text = formatNumber(code, u"000"_s);
    if (!codes.contains(text)) return text;
  }
  return {};
}

bool ActionCodeExists(const QString& mainPath, const QString& sogTik, const QString& code) {
  return held(Database::open(mainPath), typeKey(sogTik), actionKey(code));
}

std::optional<Recordset> StoredActionCode(const QString& mainPath, const QString& sogTik,
                                          const QString& code) {
  const Database db = Database::open(mainPath);
  // A file type 05 is looked up under "05" first and then under the shared "01", so a row stored
  // under the type itself wins.
  for (const QString& type : {typeKey(sogTik), ActionListType(typeKey(sogTik))}) {
    Recordset row = Recordset::openTable(db, u"SOGPEOLA"_s, u"SOG_TIK = ? AND CODE = ?"_s,
                                         {type, actionKey(code)}, u"rowid"_s);
    if (!row.eof()) return row;
  }
  return std::nullopt;
}

ActionCodeSave SaveActionCode(const QString& mainPath, bool adding, const ActionCodeRow& row,
                              const std::optional<HeldRow>& asRead) {
  // No sum typed is no fixed sum (0).
  const NumberReading autoScom =
      row.autoScom.trimmed().isEmpty() ? NumberReading{0.0} : readNumber(row.autoScom);
  if (!autoScom.value) return {autoScom.refusal(u"סכום לא חוקי ! הכנס סכום כמו 150.00."_s)};
  // A class the list does not know would count the code's actions in no total of the file.
  const std::optional<QString> hatakh = ActionClassOf(row.hatakh);
  if (!hatakh) return {kUnknownActionClass};
  // A code without a name shows as nothing wherever it is chosen.
  const bool nameless = row.name.trimmed().isEmpty();
  const Database db = Database::open(mainPath);
  // The write lock is taken before the duplicate check, so no other writer can add the same code
  // between that check and the insert.
  Transaction tx(db, Transaction::Mode::Immediate);
  QVariantMap values{{u"Name"_s, row.name},
                     {u"AutoScom"_s, *autoScom.value},
                     {u"HOVA_ZCOT"_s, row.hovaZcot},
                     {u"Hatakh"_s, *hatakh}};
  const QString code = actionKey(row.code);
  if (adding) {
    // The type as typed must exist, even where the row is then stored under another key: 05 is
    // looked up in SOGTIK, while its code goes under "01".
    if (!SogTikName(mainPath, row.sogTik)) return {u"סוג לא קיים! נסה שוב."_s};
    // Every new code goes to the list the action screens read for its file type.
    const QString list = ActionListType(typeKey(row.sogTik));
    const std::optional<QString> typed = readCode(row.code, 3);
    if (!typed || *typed == u"000"_s) return {u"קוד לא חוקי ! הכנס קוד בן שלוש ספרות."_s};
    if (nameless) return {kCodeWithoutName};
    // A clash is judged within one list; the same code in the list of another type is no obstacle.
    if (held(db, list, code)) return {u"סוג קיים! נסה שוב."_s};
    // The two key columns are set only when adding, so an update leaves the type and code of the
    // row as they are.
    values.insert(u"SOG_TIK"_s, list);
    values.insert(u"CODE"_s, code);
    db.insertRow(u"SOGPEOLA"_s, values);
  } else {
    if (nameless) return {kCodeWithoutName};
    // An update writes only over the row as read; with none read nothing is written over.
    const HeldRow over = asRead.value_or(HeldRow{});
    db.updateRow(u"SOGPEOLA"_s, over.rowid, values, over.asRead);
  }
  tx.commit();
  return {};
}

}  // namespace gvia
