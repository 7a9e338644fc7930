/*
 * Looks up a LAKOH row's name by number, under a reusable SQL condition that leaves out rows whose
 * SIMON2 is '1'.
 */
#include "core/data/LakohClients.h"

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString LakohClientSql(const QString& alias) {
  // Without ifnull, a Null SIMON2 would compare as Null and its row would be dropped.
  return u"ifnull(%1SIMON2, '') <> '1'"_s.arg(alias.isEmpty() ? QString() : alias + u'.');
}

std::optional<QString> FindClientName(const QString& path, const QString& num) {
  const Recordset rs = Database::open(path).query(
      u"SELECT LNAME, FNAME FROM LAKOH WHERE NUM = ? AND %1 LIMIT 1"_s.arg(LakohClientSql()), {num});
  if (rs.eof()) return std::nullopt;
  return rs.text(u"LNAME"_s) + u' ' + rs.text(u"FNAME"_s);
}

}  // namespace gvia
