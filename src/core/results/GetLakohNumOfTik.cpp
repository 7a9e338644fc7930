/*
 * Reads an internal file's client number from TIKIM; a missing row and a Null both become
 * "000000", while an empty text that is not Null is returned as stored.
 */
#include "core/results/GetLakohNumOfTik.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"

namespace gvia {

QString GetLakohNumOfTik(const QString& tikNum) {
  const Recordset rs = OpenQuery(ctx().paths.MainMdbPath,
                                 QStringLiteral("SELECT LAKOHNUM FROM TIKIM WHERE TikNum = ?"), {tikNum});
  if (rs.eof() || rs.isNull(QStringLiteral("LAKOHNUM"))) return QStringLiteral("000000");
  return rs.text(QStringLiteral("LAKOHNUM"));
}

}  // namespace gvia
