#include "bank/arab/ArbFileIndex.h"

#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;

Recordset ArbFileIndex(const QString& mainPath) {
  // A creditor or debtor row whose file is missing cannot meet the other side's row, so the
  // three tables meet as plain joins.
  return Database::open(mainPath).query(
      u"SELECT TIKIM.TikNum AS TikNum, TIKIM.TikHozlp AS TikHozlp,"
      " ZOCIM.NUMINTIK AS ZOCIM_NUMINTIK, ZOCIM.LNAME AS ZOCIM_LNAME, ZOCIM.FNAME AS ZOCIM_FNAME,"
      " HIAVIM.NUMINTIK AS HIAVIM_NUMINTIK, HIAVIM.LNAME AS HIAVIM_LNAME, HIAVIM.FNAME AS HIAVIM_FNAME"
      " FROM TIKIM JOIN ZOCIM ON TIKIM.TikNum = ZOCIM.TIKNUM JOIN HIAVIM ON TIKIM.TikNum = HIAVIM.TIKNUM"
      " WHERE ZOCIM.NUMINTIK = ? AND HIAVIM.NUMINTIK = ?"
      " ORDER BY TIKIM.TikNum, ZOCIM.rowid, HIAVIM.rowid"_s,
      {u"01"_s, u"01"_s});
}

bool ArbTikHozlpExists(const QString& mainPath, const QString& tikHozlp) {
  return Database::open(mainPath)
      .scalar(u"SELECT EXISTS (SELECT 1 FROM TIKIM WHERE TikHozlp = ?)"_s, {tikHozlp})
      .toBool();
}

QStringList ArbFilesOfNumber(const QString& mainPath, const QString& tikHozlp) {
  QStringList files;
  const Recordset rs =
      Database::open(mainPath).query(u"SELECT TikNum FROM TIKIM WHERE TikHozlp = ? ORDER BY TikNum"_s, {tikHozlp});
  for (const QVariantList& row : rs.rows()) files << row.value(0).toString();
  return files;
}

Recordset ArbPreparedFiles(const QString& arbPath) {
  return Database::open(arbPath).query(u"SELECT * FROM ARBTIK ORDER BY NUMTIK, rowid"_s);
}

}  // namespace gvia
