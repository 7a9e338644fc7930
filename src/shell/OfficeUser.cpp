#include "shell/OfficeUser.h"

#include "core/data/DataAccess.h"
#include "schema/builders/MainTables.h"

namespace gvia {

OfficeUser LoadOfficeUser(const QString& mainPath) {
  OfficeUser user;
  const Recordset rs = OpenQuery(mainPath, QStringLiteral("SELECT * FROM INFORM ORDER BY AdvName LIMIT 1"));
  if (rs.recordCount() == 0) return user;
  user.advName = rs.text(QStringLiteral("AdvName"));
  user.companyName = rs.text(QStringLiteral("CompanyName"));
  user.licence = rs.text(QStringLiteral("Lisence"));
  user.hasPassword = !rs.text(QStringLiteral("Password")).isEmpty();
  return user;
}

QString SaveOfficeUser(const QString& mainPath, const OfficeUser& user, const QString& passwordHash,
                       const QString& adminCodeHash) {
  if (!adminCodeHash.isEmpty()) AddDeclaredField(mainPath, informTable(), QStringLiteral("ADMIN_CODE"));
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  Recordset row = Recordset::openTable(db, QStringLiteral("INFORM"), {}, {}, QStringLiteral("AdvName"));
  if (row.recordCount() == 0) {
    row.addNew();
  } else {
    row.moveFirst();
    row.edit();
  }
  row.setValue(QStringLiteral("AdvName"), user.advName);
  row.setValue(QStringLiteral("CompanyName"), user.companyName);
  row.setValue(QStringLiteral("Lisence"), user.licence.trimmed());
  if (!passwordHash.isEmpty()) row.setValue(QStringLiteral("Password"), passwordHash);
  if (!adminCodeHash.isEmpty()) row.setValue(QStringLiteral("ADMIN_CODE"), adminCodeHash);
  row.update();
  const QString stored = db.scalar(QStringLiteral("SELECT Password FROM INFORM WHERE rowid = ?"),
                                   {*row.lastModified()})
                             .toString();
  tx.commit();
  return stored;
}

}  // namespace gvia
