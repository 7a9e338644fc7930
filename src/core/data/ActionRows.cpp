/*
 * Checks an action's code against the list of its file's type before writing it to PEOLOT. Both
 * writers, InsertActionRow and WriteActionCode, first call RequireListedActionCode, which finds
 * the list through the file's row in TIKIM and then looks the code up in SOGPEOLA. A refusal
 * leaves as an ActionCodeRefused exception, so the write after it is not reached.
 */
#include "core/data/ActionRows.h"

#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The list is left out of the text for an unregistered file, since without a register row there is
// no type to take it from.
QString refusalText(const QString& tikNum, const QString& code, const QString& list, bool registered) {
  if (!registered)
    return u"התיק %1 אינו רשום במשרד, ולא ניתן לרשום בו פעולה (קוד %2); הפעולה לא נקלטה."_s.arg(tikNum, code);
  return u"קוד הפעולה %1 אינו קיים בטבלת קודי הפעולות של סוג התיק (%2), ופעולה בקוד זה בתיק %3 לא תופיע בכרטיס "
         u"התיק. יש לבחור קוד קיים או לפתוח את הקוד; הפעולה לא נקלטה."_s.arg(code, list, tikNum);
}

// A column's value by its name in any letter case.
QVariant valueOf(const QVariantMap& values, const QString& column) {
  // Keys are compared one by one because a map lookup would be case-sensitive. A missing column
  // gives an invalid value, which InsertActionRow passes on to the check as empty text.
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
  return {};
}

}  // namespace

ActionCodeRefused::ActionCodeRefused(const QString& tikNum, const QString& code, const QString& list,
                                     bool registered)
    : GviaError(err::General, refusalText(tikNum, code, list, registered)), tikNum_(tikNum), code_(code), list_(list) {}

std::optional<QString> ActionListOfFile(const Database& db, const QString& tikNum) {
  // All columns are selected so that a TIKIM table without Sog_Tik can still be read; naming the
  // column would make the query fail there.
  const Recordset r = db.query(u"SELECT * FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum});
  if (r.eof()) return std::nullopt;
  // A register kept without the type holds files of the shared list.
  const QString sogTik = r.fieldIndex(u"Sog_Tik"_s) < 0 ? QString() : r.text(u"Sog_Tik"_s).trimmed();
  return ActionListType(sogTik);
}

bool ActionListHolds(const Database& db, const QString& list, const QString& code) {
  return db.scalar(u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ? LIMIT 1"_s, {list, code}).isValid();
}

void RequireListedActionCode(const Database& db, const QString& tikNum, const QString& code) {
  const std::optional<QString> list = ActionListOfFile(db, tikNum);
  // The missing file is tested first, as the list may be dereferenced only when it has a value.
  if (!list) throw ActionCodeRefused(tikNum, code, {}, false);
  if (!ActionListHolds(db, *list, code)) throw ActionCodeRefused(tikNum, code, *list);
}

qint64 InsertActionRow(const Database& db, const QVariantMap& values) {
  // The check and the insert are separate statements, so only a transaction of the caller's joins
  // them into one unit.
  RequireListedActionCode(db, valueOf(values, u"TikNum"_s).toString(), valueOf(values, u"CODEPEOLA"_s).toString());
  return db.insertRow(u"PEOLOT"_s, values);
}

// The file number serves the check alone; the update goes by row id. The caller must therefore
// pass the number of the file that owns the row, or the code is tested against another file's
// list.
void WriteActionCode(const Database& db, const QVariant& rowid, const QString& tikNum, const QString& code) {
  RequireListedActionCode(db, tikNum, code);
  db.exec(u"UPDATE PEOLOT SET CODEPEOLA = ? WHERE rowid = ?"_s, {code, rowid});
}

}  // namespace gvia
