/*
 * Loads AIMDA rows as Workstation records and writes an edited one back. Both loading functions
 * build on kSelect, and WorkstationOf keeps the shown columns as read in held. SaveWorkstation
 * hands that copy to updateRow, so that a row changed since it was read is refused instead of
 * overwritten.
 */
#include "shell/Workstations.h"

#include "core/data/DataAccess.h"
#include "shell/Passwords.h"

namespace gvia {

namespace {

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

namespace {

// The columns the workstation dialog shows, which a save checks are still as read.
const QStringList& shownColumns() {
  // Each name here must also be selected by kSelect, because WorkstationOf reads them all from the
  // row it is given.
  static const QStringList columns{QStringLiteral("AIMDA"), QStringLiteral("AIMDA_NAME"),
                                   QStringLiteral("FULL_NAME"), QStringLiteral("TEL"),
                                   QStringLiteral("EMAIL"), QStringLiteral("REM"), QStringLiteral("SIMON")};
  return columns;
}

// The rows read with the shown columns and whether a password is stored; the password itself
// is never read out.
const QString kSelect = QStringLiteral(
    "SELECT rowid, AIMDA, AIMDA_NAME, FULL_NAME, TEL, EMAIL, REM, SIMON, "
    "(COALESCE(PASS, '') <> '') AS HAS_PASS FROM AIMDA");

}  // namespace

Workstation WorkstationOf(const Recordset& rs) {
  Workstation w;
  w.rowId = rs.value(QStringLiteral("rowid")).toLongLong();
  w.aimda = rs.text(QStringLiteral("AIMDA"));
  w.name = rs.text(QStringLiteral("AIMDA_NAME"));
  w.fullName = rs.text(QStringLiteral("FULL_NAME"));
  w.tel = rs.text(QStringLiteral("TEL"));
  w.email = rs.text(QStringLiteral("EMAIL"));
  w.rem = rs.text(QStringLiteral("REM"));
  w.hasPassword = rs.value(QStringLiteral("HAS_PASS")).toInt() != 0;
  w.admin = rs.text(QStringLiteral("SIMON")) == QStringLiteral("*");
  w.held.rowid = w.rowId;
  // held takes the values as the recordset gives them, not the converted fields above, because a
  // save compares them with the stored row.
  for (const QString& column : shownColumns()) w.held.asRead.insert(column, rs.value(column));
  return w;
}

QList<Workstation> LoadWorkstations(const QString& mainPath) {
  QList<Workstation> list;
  // The rowid settles the order of rows with equal numbers, so the list comes out the same on each
  // load.
  Recordset rs = OpenQuery(mainPath, kSelect + QStringLiteral(" ORDER BY AIMDA ASC, rowid"));
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) list << WorkstationOf(rs);
  return list;
}

std::optional<Recordset> FindWorkstation(const QString& mainPath, qint64 rowId) {
  Recordset rs = OpenQuery(mainPath, kSelect + QStringLiteral(" WHERE rowid = ?"), {rowId});
  if (rs.recordCount() == 0) return std::nullopt;
  return rs;
}

WorkstationSave SaveWorkstation(const QString& mainPath, const Workstation& w, PasswordChange password,
                                const QString& newPassword) {
  const Database db = Database::open(mainPath);
  // Taking the write lock before the checks keeps another workstation from changing the row
  // between the checks and the update.
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant stored = db.scalar(QStringLiteral("SELECT AIMDA FROM AIMDA WHERE rowid = ?"), {w.rowId});
  if (!stored.isValid()) return WorkstationSave::RowMissing;
  // The number is only compared, and it is absent from the values written below. With 03 stored,
  // 05 gives NumberTaken when another row has 05 and NumberUnknown when none has; an empty number
  // skips the test.
  if (!w.aimda.isEmpty() && w.aimda != stored.toString()) {
    const bool taken = db.scalar(QStringLiteral("SELECT count(*) FROM AIMDA WHERE AIMDA = ? AND rowid <> ?"),
                                 {w.aimda, w.rowId})
                           .toInt() > 0;
    return taken ? WorkstationSave::NumberTaken : WorkstationSave::NumberUnknown;
  }
  QVariantMap values{{QStringLiteral("AIMDA_NAME"), textOrNull(w.name)},
                     {QStringLiteral("FULL_NAME"), textOrNull(w.fullName)},
                     {QStringLiteral("TEL"), textOrNull(w.tel)},
                     {QStringLiteral("EMAIL"), textOrNull(w.email)},
                     {QStringLiteral("REM"), textOrNull(w.rem)},
                     {QStringLiteral("SIMON"), w.admin ? QVariant(QStringLiteral("*")) : QVariant()}};
  // Keep adds no PASS entry, so the stored password is left alone. Clear writes Null, which
  // HAS_PASS then reports as no password.
  if (password == PasswordChange::Set)
    values.insert(QStringLiteral("PASS"), hashPassword(newPassword));
  else if (password == PasswordChange::Clear)
    values.insert(QStringLiteral("PASS"), QVariant());
  // The comparison covers the shown columns; PASS is not among them, since it is never read out. A
  // refusal here means the commit below is not reached.
  db.updateRow(QStringLiteral("AIMDA"), w.rowId, values, w.held.asRead);
  tx.commit();
  return WorkstationSave::Saved;
}

}  // namespace gvia
