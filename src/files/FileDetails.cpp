/*
 * Gathers the display details of one file from its TIKIM row. The status comes from the row
 * itself; the type, client and lawyer are looked up by the codes the row holds, and the main
 * creditor and debtor by its file number. A lookup that finds nothing leaves its field empty or
 * unset and the rest are still filled.
 */
#include "files/FileDetails.h"

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/results/SharedLookups.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// With both parts empty the result is a single blank, not an empty string, so an empty name from
// the callers here means that no row was found.
QString joinName(const Recordset& rs, NameOrder order) {
  const QString lname = rs.text(u"LNAME"_s), fname = rs.text(u"FNAME"_s);
  return order == NameOrder::LastFirst ? lname + u" "_s + fname : fname + u" "_s + lname;
}

// The name of the person whose NUM is the number, nullopt when there is none.
std::optional<QString> personName(const Database& db, const QString& table, const QString& num,
                                  NameOrder order) {
  const Recordset rs = db.query(u"SELECT LNAME, FNAME FROM %1 WHERE NUM = ?"_s.arg(table), {num});
  if (rs.eof()) return std::nullopt;
  return joinName(rs, order);
}

}  // namespace

QString MainPartyName(const QString& path, const QString& table, const QString& tikNum, NameOrder order) {
  // A table name can't be a bound parameter, so it goes into the text quoted, while the file
  // number is bound.
  const Recordset rs = Database::open(path).query(
      u"SELECT LNAME, FNAME FROM %1 WHERE TIKNUM = ? ORDER BY NUMINTIK LIMIT 1"_s.arg(quoteName(table)),
      {tikNum});
  return rs.eof() ? QString() : joinName(rs, order);
}

FileDetails ReadFileDetails(const QString& path, const Recordset& tikRow, NameOrder order) {
  const Database db = Database::open(path);
  FileDetails d;
  const QVariant simon = tikRow.value(u"SIMON1"_s);
  bool isNumber = false;
  const int status = simon.toString().trimmed().toInt(&isNumber);
  // The flag is needed because toInt gives 0 for text that is no number, and 0 is a valid status:
  // "3" sets 3, while "X" or a blank leaves the status unset.
  if (!simon.isNull() && isNumber && status >= 0 && status < StatusTik().size()) d.status = status;

  const Recordset type =
      db.query(u"SELECT CODE, NAME FROM SOGTIK WHERE CODE = ?"_s, {tikRow.text(u"Sog_Tik"_s)});
  if (!type.eof()) d.sogTik = type.text(u"CODE"_s) + u" - "_s + type.text(u"NAME"_s);

  const QString lakohNum = tikRow.text(u"LAKOHNUM"_s);
  // The number is kept only together with a found row, so a file whose client is not in LAKOH
  // shows neither number nor name.
  if (const auto name = personName(db, u"LAKOH"_s, lakohNum, order)) {
    d.lakohNum = lakohNum;
    d.lakohName = *name;
  }
  // The file's own lawyer, found as its papers find him (a file naming none shows none).
  if (const QString aodNum = tikRow.text(u"AodNum"_s); !NamesNoLawyer(aodNum))
    d.adv = personName(db, u"ADVOCATE"_s, FileLawyerRow(db, aodNum), order).value_or(QString());
  const QString tikNum = tikRow.text(u"TikNum"_s);
  d.zoci = MainPartyName(path, u"ZOCIM"_s, tikNum, order);
  d.hiav = MainPartyName(path, u"HIAVIM"_s, tikNum, order);
  return d;
}

}  // namespace gvia
