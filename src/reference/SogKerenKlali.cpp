/*
 * Looks up, proposes, saves and deletes the rows of SOGKEREN_KLALI, which are told apart by file
 * type and code together. Saving and deleting run their checks and their write inside one
 * immediate transaction, and a refusal returns before the commit. Changes to an existing row go
 * through a HeldRow, its rowid with the values as read, so the caller must have read the row
 * first.
 */
#include "reference/SogKerenKlali.h"

#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "reference/CodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

std::optional<QString> FileTypeName(const QString& mainPath, const QString& sogTik) {
  return FindCodeName(mainPath, u"SOGTIK"_s, u"CODE"_s, sogTik);
}

QString ProposeKerenKlaliCode(const QString& mainPath, const QString& sogTik) {
  const Recordset rows =
      OpenQuery(mainPath, u"SELECT CODE FROM SOGKEREN_KLALI WHERE SOG_TIK = ? ORDER BY CODE ASC, rowid"_s,
                {codeKey(sogTik)});
  QStringList codes;
  for (const QVariantList& row : rows.rows()) codes << row.first().toString();
  return ProposeNextCode(codes);
}

bool KerenKlaliExists(const QString& mainPath, const QString& sogTik, const QString& code) {
  // The constant 1 is never Null, so a Null result means that no row matched and the code is free.
  return !Database::open(mainPath)
              .scalar(u"SELECT 1 FROM SOGKEREN_KLALI WHERE SOG_TIK = ? AND CODE = ? LIMIT 1"_s,
                      {codeKey(sogTik), codeKey(code)})
              .isNull();
}

KerenKlaliSave SaveKerenKlali(const QString& mainPath, const std::optional<KerenKlaliRow>& updateKey,
                              const KerenKlaliRow& row, const std::optional<HeldRow>& held) {
  using O = KerenKlaliSaveOutcome;
  // A kind without a name is a blank line in every list of principals.
  const bool nameless = row.name.trimmed().isEmpty();
  const Database db = Database::open(mainPath);
  // Immediate takes SQLite's write lock at the start, so no other connection can add the same code
  // between the check below and the insert.
  Transaction tx(db, Transaction::Mode::Immediate);
  QVariantMap values;
  if (!row.name.isEmpty()) values.insert(u"NAME"_s, row.name);
  if (!row.hatakh.isEmpty()) values.insert(u"HATAKH"_s, row.hatakh);
  // Only the presence of updateKey counts here: the row is found by the rowid held, and the file
  // type and code in `row` are not written.
  if (updateKey) {
    if (nameless) return {O::Refused, kCodeWithoutName};
    // An update writes only over the row as read; with none read nothing is written over.
    const HeldRow over = held.value_or(HeldRow{});
    if (!values.isEmpty()) db.updateRow(u"SOGKEREN_KLALI"_s, over.rowid, values, over.asRead);
  } else {
    const QString sogTik = codeKey(row.sogTik);
    // Text that readCode does not accept becomes an empty code, which is refused below together
    // with "00".
    const QString code = readCode(row.code, 2).value_or(QString());
    if (!FileTypeName(mainPath, sogTik)) return {O::Refused, u"סוג לא קיים! נסה שוב."_s};
    if (code.isEmpty() || code == u"00"_s) return {O::Refused, u"קוד לא חוקי ! הכנס קוד בן שתי ספרות."_s};
    if (nameless) return {O::Refused, kCodeWithoutName};
    if (KerenKlaliExists(mainPath, sogTik, code)) return {O::Refused, u"סוג קרן קיים! הכנס קוד אחר."_s};
    values.insert(u"SOG_TIK"_s, sogTik);
    values.insert(u"CODE"_s, code);
    db.insertRow(u"SOGKEREN_KLALI"_s, values);
  }
  tx.commit();
  return {O::Saved, {}};
}

std::optional<QString> DeleteKerenKlali(const QString& mainPath, const HeldRow& kind) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Asked inside the transaction, so no principal can start using the kind between this answer and
  // the delete.
  if (std::optional<QString> reason = KerenKlaliInUse(mainPath, kind.asRead.value(u"SOG_TIK"_s).toString(),
                                                      kind.asRead.value(u"CODE"_s).toString()))
    return reason;
  db.deleteRow(u"SOGKEREN_KLALI"_s, kind.rowid, kind.asRead);
  tx.commit();
  return std::nullopt;
}

std::optional<Recordset> KerenKlaliNow(const QString& mainPath, const HeldRow& held) {
  Recordset now = OpenQuery(
      mainPath, u"SELECT rowid AS rowid, * FROM SOGKEREN_KLALI WHERE rowid = ? LIMIT 1"_s, {held.rowid});
  if (now.recordCount() == 0) return std::nullopt;
  // The dialog never changes a row's file type or code.
  if (!held.changedIn({{u"SOG_TIK"_s, now.value(u"SOG_TIK"_s)}, {u"CODE"_s, now.value(u"CODE"_s)}}).isEmpty())
    return std::nullopt;
  return now;
}

}  // namespace gvia
