#include "bank/arab/ArbFileIndex.h"

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

Recordset ArbFileIndex(const QString& mainPath) {
  // Each file once, with its lowest-numbered creditor and debtor ("01" when it has them): a file
  // whose "01" was deleted is listed all the same; one without a creditor or a debtor is not.
  return Database::open(mainPath).query(
      u"SELECT TIKIM.TikNum AS TikNum, TIKIM.TikHozlp AS TikHozlp,"
      " ZOCIM.NUMINTIK AS ZOCIM_NUMINTIK, ZOCIM.LNAME AS ZOCIM_LNAME, ZOCIM.FNAME AS ZOCIM_FNAME,"
      " HIAVIM.NUMINTIK AS HIAVIM_NUMINTIK, HIAVIM.LNAME AS HIAVIM_LNAME, HIAVIM.FNAME AS HIAVIM_FNAME"
      " FROM TIKIM"_s +
      FirstPartyJoin(u"ZOCIM"_s, u"TIKIM.TikNum"_s) + FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) +
      u" WHERE ZOCIM.rowid IS NOT NULL AND HIAVIM.rowid IS NOT NULL ORDER BY TIKIM.TikNum"_s);
}

bool ArbTikHozlpExists(const QString& mainPath, const QString& tikHozlp) {
  return Database::open(mainPath)
      .scalar(u"SELECT EXISTS (SELECT 1 FROM TIKIM WHERE TikHozlp = ? OR (? = '' AND TikHozlp IS NULL))"_s,
              {tikHozlp, tikHozlp})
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
