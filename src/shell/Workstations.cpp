#include "shell/Workstations.h"

#include "core/data/DataAccess.h"
#include "shell/Passwords.h"

namespace gvia {

namespace {

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

QList<Workstation> LoadWorkstations(const QString& mainPath) {
  QList<Workstation> list;
  Recordset rs =
      OpenQuery(mainPath, QStringLiteral("SELECT rowid AS ROW_ID, * FROM AIMDA ORDER BY AIMDA ASC, rowid"));
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    Workstation w;
    w.rowId = rs.value(QStringLiteral("ROW_ID")).toLongLong();
    w.aimda = rs.text(QStringLiteral("AIMDA"));
    w.name = rs.text(QStringLiteral("AIMDA_NAME"));
    w.fullName = rs.text(QStringLiteral("FULL_NAME"));
    w.tel = rs.text(QStringLiteral("TEL"));
    w.email = rs.text(QStringLiteral("EMAIL"));
    w.rem = rs.text(QStringLiteral("REM"));
    w.hasPassword = !rs.text(QStringLiteral("PASS")).isEmpty();
    w.admin = rs.text(QStringLiteral("SIMON")) == QStringLiteral("*");
    list << w;
  }
  return list;
}

WorkstationSave SaveWorkstation(const QString& mainPath, const Workstation& w, PasswordChange password,
                                const QString& newPassword) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  Recordset row = Recordset::openTable(db, QStringLiteral("AIMDA"), QStringLiteral("rowid = ?"), {w.rowId});
  if (row.recordCount() == 0) return WorkstationSave::RowMissing;
  row.moveFirst();
  if (!w.aimda.isEmpty() && w.aimda != row.text(QStringLiteral("AIMDA"))) {
    const bool taken = db.scalar(QStringLiteral("SELECT count(*) FROM AIMDA WHERE AIMDA = ? AND rowid <> ?"),
                                 {w.aimda, w.rowId})
                           .toInt() > 0;
    return taken ? WorkstationSave::NumberTaken : WorkstationSave::NumberUnknown;
  }
  row.edit();
  row.setValue(QStringLiteral("AIMDA_NAME"), textOrNull(w.name));
  row.setValue(QStringLiteral("FULL_NAME"), textOrNull(w.fullName));
  row.setValue(QStringLiteral("TEL"), textOrNull(w.tel));
  row.setValue(QStringLiteral("EMAIL"), textOrNull(w.email));
  row.setValue(QStringLiteral("REM"), textOrNull(w.rem));
  row.setValue(QStringLiteral("SIMON"), w.admin ? QVariant(QStringLiteral("*")) : QVariant());
  if (password == PasswordChange::Set)
    row.setValue(QStringLiteral("PASS"), hashPassword(newPassword));
  else if (password == PasswordChange::Clear)
    row.setValue(QStringLiteral("PASS"), QVariant());
  row.update();
  tx.commit();
  return WorkstationSave::Saved;
}

}  // namespace gvia
