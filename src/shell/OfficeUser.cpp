/*
 * Loads and saves the office's details in INFORM. A loaded user carries the row's id and the
 * values as they were read, and the save passes both to the update. A user without them is taken
 * as a new office and inserted, but only into an empty table; otherwise the save returns nothing.
 */
#include "shell/OfficeUser.h"

#include "core/data/DataAccess.h"
#include "schema/builders/MainTables.h"

namespace gvia {

OfficeUser OfficeUserOf(const Recordset& rs) {
  OfficeUser user;
  user.advName = rs.text(QStringLiteral("AdvName"));
  user.companyName = rs.text(QStringLiteral("CompanyName"));
  user.licence = rs.text(QStringLiteral("Lisence"));
  user.hasPassword = rs.value(QStringLiteral("HAS_PASS")).toInt() != 0;
  // The values are kept as the database gave them, not as text, for the update to receive as the
  // row's earlier state.
  HeldRow held{rs.value(QStringLiteral("rowid")).toLongLong(), {}};
  for (const QString& column : {QStringLiteral("AdvName"), QStringLiteral("CompanyName"), QStringLiteral("Lisence")})
    held.asRead.insert(column, rs.value(column));
  user.held = held;
  return user;
}

std::optional<Recordset> FindOfficeUser(const QString& mainPath) {
  // The password itself is never read out, only whether there is one.
  Recordset rs = OpenQuery(mainPath, QStringLiteral("SELECT rowid, AdvName, CompanyName, Lisence, "
                                                    "(COALESCE(Password, '') <> '') AS HAS_PASS "
                                                    "FROM INFORM ORDER BY AdvName LIMIT 1"));
  if (rs.recordCount() == 0) return std::nullopt;
  return rs;
}

OfficeUser LoadOfficeUser(const QString& mainPath) {
  const std::optional<Recordset> row = FindOfficeUser(mainPath);
  // With no row the user has no held row, which sends a later save to the insert.
  return row ? OfficeUserOf(*row) : OfficeUser{};
}

std::optional<QString> SaveOfficeUser(const QString& mainPath, const OfficeUser& user,
                                      const QString& passwordHash, const QString& adminCodeHash) {
  // Done before the transaction opens, so that the column is there when the values name it.
  if (!adminCodeHash.isEmpty()) AddDeclaredField(mainPath, informTable(), QStringLiteral("ADMIN_CODE"));
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  QVariantMap values{{QStringLiteral("AdvName"), user.advName},
                     {QStringLiteral("CompanyName"), user.companyName},
                     {QStringLiteral("Lisence"), user.licence.trimmed()}};
  // An empty hash means no change: the column is left out, and an update keeps what is stored.
  if (!passwordHash.isEmpty()) values.insert(QStringLiteral("Password"), passwordHash);
  if (!adminCodeHash.isEmpty()) values.insert(QStringLiteral("ADMIN_CODE"), adminCodeHash);
  qint64 rowid = 0;
  if (user.held) {
    db.updateRow(QStringLiteral("INFORM"), user.held->rowid, values, user.held->asRead);
    rowid = user.held->rowid;
  } else {
    // Checked under the write lock, so two workstations setting up the office together cannot both
    // insert a row.
    if (db.scalar(QStringLiteral("SELECT 1 FROM INFORM LIMIT 1")).isValid()) return std::nullopt;
    rowid = db.insertRow(QStringLiteral("INFORM"), values);
  }
  // Read back inside the transaction, so the caller gets the password now in the row even when
  // this save did not change it.
  const QString stored =
      db.scalar(QStringLiteral("SELECT Password FROM INFORM WHERE rowid = ?"), {rowid}).toString();
  tx.commit();
  return stored;
}

}  // namespace gvia
