/*
 * Looks up one code's name with a single query. The table name is quoted into the SQL, the code
 * travels as a bound value.
 */
#include "core/input/GetCodeName.h"

#include "core/data/DataAccess.h"

namespace gvia {

QString GetCodeName(const QString& path, const QString& table, const QString& code) {
  const Recordset rs =
      OpenQuery(path, QStringLiteral("SELECT Name FROM %1 WHERE CODE = ?").arg(quoteName(table)), {code});
  if (rs.eof() || rs.isNull(QStringLiteral("Name"))) return {};
  return rs.text(QStringLiteral("Name"));
}

}  // namespace gvia
