/*
 * Picks a principal table by the file type's numeric value, not its text.
 */
#include "schema/builders/PrincipalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString DebtTableOf(const QString& sogTik) {
  bool ok = false;
  // "1" and " 01 " both give CHECKS; a blank or non-numeric code leaves ok false and falls through
  // to KRANOT_KLALI.
  const int type = sogTik.trimmed().toInt(&ok);
  if (ok && type == 1) return u"CHECKS"_s;
  if (ok && type >= 2 && type <= 6) return u"KRANOT"_s;
  if (ok && type == 7) return u"KRANOT_KATZOV"_s;
  if (ok && type == 8) return u"MESHKNT"_s;
  if (ok && type == 77) return u"KRANOT_TVEA"_s;
  return u"KRANOT_KLALI"_s;
}

}  // namespace gvia
