/*
 * Holds one process-wide current file, which SelectKontFileInUse replaces after finding the number
 * in TIK with a Null SIMON.
 */
#include "comm/files/CurrentKontFile.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

using namespace Qt::StringLiterals;

CurrentKontFile& currentKontFile() {
  static CurrentKontFile current;
  return current;
}

bool SelectKontFileInUse(const QString& tikNum) {
  const Recordset rs = Database::open(ctx().paths.KontMdbPath)
                           .query(u"SELECT K FROM TIK WHERE SIMON IS NULL AND NUM = ? ORDER BY NUM LIMIT 1"_s,
                                  {tikNum});
  if (rs.eof()) return false;
  const QVariant kind = rs.value(u"K"_s);
  currentKontFile().CurTikHozlp = tikNum;
  // A Null kind becomes empty text, so the previous file's kind does not stay beside the new
  // number.
  currentKontFile().CurTikHozlpK = kind.isNull() ? QString() : kind.toString();
  return true;
}

}  // namespace gvia
