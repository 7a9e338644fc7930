#pragma once

#include <QDate>
#include <functional>
#include <optional>

namespace gvia {

// A balance at its date.
struct DatedBalance {
  QDate date;  // empty for a file record's debt without an update date
  double sum = 0;
};

// An execution-office file's balance as of a date, brought to that date.
struct ExecutionBalance {
  DatedBalance stated;  // the balance taken, as stated
  double toDate = 0;    // that balance brought to the date asked
};

// The balance of an execution-office file as of a date, one rule for its card, its reports and
// the documents that print it: of the latest balance its account states on or before that date
// (`lastStated`, a line without a balance states none) and the file record's debt (`schumHov` at
// its update date `idkunDt`), the record's when it is of that line's date or later, or there is
// no such line; a record updated after the date asked is no balance then. A balance above 0 is
// revalued from its date to the date asked by `revalue`; one of 0 or less, an overpayment, stands
// as it is (nothing owed grows no interest), and so does a record's debt without its date.
// Nothing when there is neither.
std::optional<ExecutionBalance> ExecutionBalanceAsOf(
    const std::optional<DatedBalance>& lastStated, std::optional<double> schumHov, const QDate& idkunDt,
    const QDate& asOf, const std::function<double(double sum, const QDate& from, const QDate& to)>& revalue);

}  // namespace gvia
