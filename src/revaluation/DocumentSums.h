#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"

namespace gvia {

// Revalued sums of one file that the execution requests and the reports print. Each revalues by
// court interest in the active RevaluationRun (or a run of its own), reads Main.db and writes
// nothing.

// The balance of a file with a judgment, revalued to the working date: the file's debt as the
// internal card reads it (ReadFileDebt), an ordinary principal of method 0 split at the
// judgment date given (none when it is invalid). A file with no rows gives 0.
double GetYitraPskdin(const QString& tikNum, const QDate& judgmentDate);

// The payments on account of a file: its actions whose code has the payment class "ts" in the
// file's own action-code list (a code kept under several file types counts once), whatever the
// code, in NUMINTIK order. The one rule of what a file was paid, for every document that states
// its payments. Columns: Scom, TARPEOLA, CODEPEOLA, Name (the code's), SIPOR.
Recordset FilePayments(const QString& tikNum, const QString& sogTik);
// The same reading of the file's actions whose code has one of the account classes given (the
// charges a balance counts are "ag", "hz", "s1" and "s2").
Recordset FileActionsOfClasses(const QString& tikNum, const QString& sogTik, const QStringList& classes);

// The sum of a file's bills and cheques: revalued from each due date to the working date, or at
// face value; a cheque without a due date counts at face value either way.
double GetChecksSum(const QString& tikNum, bool revalue);

// The sum of an ordinary file's principal sums (KRANOT) of one kind, whether or not the kinds'
// table names it, as the file's debt counts them: a principal dated before the judgment date
// (calendar days) revalued from its date to `to`, split at the judgment date; one dated on or
// after it, or without a date, at face value. Rows without an amount are left out.
double GetKranotBySog(const QString& tikNum, const QString& kind, const QDate& to, const QDate& judgmentDate);

}  // namespace gvia
