#pragma once

#include <QString>

#include "core/data/Recordset.h"

// The Execution Office's list of localities and their postal codes (code list "0031" of
// MHIR_MSIRA in KONT_TV.db), as the postal-code list shows it and looks a name up in it.

namespace gvia {

// The list sorted by postal code (byCode) or by locality name, with rowid as a column. It is one
// of the Execution Office's tables: before TAB.DAT is taken in, a refusal that says so.
Recordset PostalCodeList(bool byCode);
// The position, in a list read by PostalCodeList in either order, of the first locality in name
// order whose name is at or after the text in the database's comparison; -1 when there is none.
int FindLocality(const Recordset& list, const QString& text);
// A postal code as the address boxes hold it: seven digits with leading zeros.
QString postalCodeText(const QVariant& mikod);

}  // namespace gvia
