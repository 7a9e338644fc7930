#pragma once

#include <QString>

namespace gvia {

// The balance of an internal file at the working date, as text with two decimals ("0.00", a
// leading minus when negative): the file's debt as the internal card reads it (ReadFileDebt):
// its principal from the table its type keeps it in, plus the fees, expenses and attorney fees
// of its actions, less its payments; with `revalue` on, each amount brought to the working date
// (principal rows by their own method, charging actions by court interest, each payment set
// against the debt it paid at its own date: SettledPaymentsToday), nominal otherwise.
QString Get_YetraTik(const QString& tikNum, const QString& sogTik, bool revalue);

}  // namespace gvia
