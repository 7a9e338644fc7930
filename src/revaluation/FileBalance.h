#pragma once

#include <QString>

namespace gvia {

// The balance of an internal file at the working date, as text with two decimals ("0.00", a
// leading minus when negative): its principal sums of kinds 01 to 03 (in a file of bills and
// cheques, its bills and cheques), plus the fees, expenses and attorney fees of its actions,
// less its payments. With `revalue` on, each amount is brought from its own date to the working
// date by court interest (method 0, arrears interest throughout, nothing recorded). A row
// without an amount or a date is left out.
QString Get_YetraTik(const QString& tikNum, const QString& sogTik, bool revalue);

}  // namespace gvia
