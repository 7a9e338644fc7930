#pragma once

#include <QString>

namespace gvia {

// Loads the header block of the execution-office forms (ctx().madbika) for an internal file
// and one of its debtors: the file, its execution-office number and office, the file type,
// the main creditor, the debtor, the lawyer and the date of delivery to the debtor. Every
// value is cleared first, so nothing of an earlier file or debtor is left; a missing row or
// field leaves its values empty.
void BuildFormFieldData(const QString& tikNum, const QString& hiavNum);

// The execution-office file number laid out as 00-00000-00-0 (leading zeros written); a
// text that is not a number comes back unchanged.
QString FormatTikHozlp(const QString& tikHozlp);

}  // namespace gvia
