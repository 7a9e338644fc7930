#pragma once

#include <QDate>
#include <QString>

#include "revaluation/RevaluationCore.h"

namespace gvia {

// The revaluation engine's entry points by method, as the calculator and the older callers call
// them: what a sum has grown to between two dates by one of the five methods (the method number
// is SHITATHISHOV of a principal-sum row). Each returns the revalued sum and never changes its
// arguments. The arithmetic is the computing core's (RevaluationCore.h), on the rate tables of
// the active RevaluationRun, or of RateBook::Current() outside one; a caller that needs lines,
// totals or warnings, or revalues many sums, uses the core directly.
//
// With `record` on, and only then, a method writes the workstation's work tables of LOCAL.db in
// one transaction: methods 0 and 2 replace SHEROKH_TMP with their lines, and every method adds
// its lines to SHEROKH_DETAILS and one line to SHEROKH_TABLE under the context's SherokhNum and
// SherokhShitaName, with the method's number in SHITA_CODE and, for methods 3 and 4, the annual
// rate as a percent in AHOZ_RIBIT. A failure (a database error, months 0, a SherokhNum already recorded) throws
// a GviaError and leaves the work tables as they were. Without `record` nothing is written.
//
// The switches DoHatsmada / DoRibit of ctx().sherokh apply; SherokhHatsmadaTotal /
// SherokhRibitTotal hold the totals after methods 0 and 1. A price index of 0 is added to the
// active run's warnings, or outside a run calls the context's ZeroIndexWarning once for each
// linkage step that met it, and the calculation goes on unlinked.

enum class SherokhMethod {
  PsikatRibit = 0,
  HalanatSakhar = 1,
  RibitBankait = 2,
  RibitLoTsmoda = 3,
  RibitTsmoda = 4
};

// The captions of the methods in the calculator's list, by method number.
QString SherokhMethodCaption(int method);

// The price index that applies to the date (the rule of the 15th, the latest earlier month
// when the month sought has none), rounded to cents; 0 when there is none. Sets MadadYear
// and MadadMonth to the month sought.
double GetMadad(const QDate& date);

// The sum linked by two index values; with a value of 0 the warning and the sum unchanged, and
// with DoHatsmada off the sum unchanged (after the warning when due).
double LinkSumByMadad(double sum, double fromIndex, double toIndex);

// Method 0, court interest: the span cut at the periods of AHOZIRIBIT, each line linked and
// then bearing interest, compounding from line to line; linked interest up to the judgment
// date (when `judgment` is on and the date is a judgment date) and arrears interest after it.
// A recorded calculation keeps the judgment date in PSKDIN whenever it is a judgment date, with
// `judgment` on or off.
double SherokhPsikatRibit(double sum, const QDate& start, const QDate& end, bool record, bool judgment,
                          const QDate& judgmentDate);

// Method 1, delayed wages: the larger of the weekly compensation on the sum and the monthly
// one on the linked sum.
double SherokhHalanatSakhar(double sum, const QDate& start, const QDate& end, bool record);

// Method 2, a bank's interest table: the span cut at the table's periods, compounded every
// `months` months.
double SherokhRibitBankait(double sum, const QDate& start, const QDate& end, const QString& tableNum,
                           int months, bool record);

// Methods 3 and 4, compound interest at one annual rate (a fraction), on the sum or on the
// linked sum.
double SherokhRibitLoTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                            bool record);
double SherokhRibitTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                          bool record);

}  // namespace gvia
