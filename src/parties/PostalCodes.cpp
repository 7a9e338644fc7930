#include "parties/PostalCodes.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "parties/PartySearch.h"
#include "reference/TabDat.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
QString orderOf(bool byCode) { return byCode ? u"MIKOD1, rowid"_s : u"ISHUV, rowid"_s; }
}  // namespace

Recordset PostalCodeList(bool byCode) {
  RequireTabDatTables(ctx().paths.KontTvMdbPath, u"MHIR_MSIRA"_s, u"רשימת הערים והמיקודים נלקחת"_s);
  return OpenQuery(
      ctx().paths.KontTvMdbPath,
      u"SELECT rowid AS rowid, * FROM MHIR_MSIRA WHERE TABLE_NUM = '0031' ORDER BY "_s + orderOf(byCode));
}

int FindLocality(const Recordset& list, const QString& text) {
  if (list.recordCount() == 0) return -1;
  // The typed name is a bound value: an apostrophe (a geresh) needs no doubling. The name is
  // found in name order whatever order the list shows: in code order the first row whose name
  // sorts after the text is another locality.
  const Recordset found = OpenQuery(ctx().paths.KontTvMdbPath,
                                    u"SELECT rowid FROM MHIR_MSIRA WHERE TABLE_NUM = '0031' AND ISHUV >= ? "
                                    "ORDER BY "_s +
                                        orderOf(false) + u" LIMIT 1"_s,
                                    {text});
  if (found.recordCount() == 0) return -1;
  return rowOfRowId(list, found.value(0).toLongLong());
}

QString postalCodeText(const QVariant& mikod) { return codeKey(mikod.toString().trimmed(), u"0000000"_s); }

}  // namespace gvia
