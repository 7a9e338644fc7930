/*
 * Chooses between the account's stated balance and the file record's debt, then lets the caller's
 * `revalue` bring a positive, dated one forward.
 */
#include "revaluation/ExecutionBalance.h"

namespace gvia {

std::optional<ExecutionBalance> ExecutionBalanceAsOf(
    const std::optional<DatedBalance>& lastStated, std::optional<double> schumHov, const QDate& idkunDt,
    const QDate& asOf, const std::function<double(double sum, const QDate& from, const QDate& to)>& revalue) {
  const bool record = schumHov && (!idkunDt.isValid() || idkunDt <= asOf);
  std::optional<DatedBalance> taken;
  // On equal dates the record wins; an undated record is taken only when the account states no
  // balance.
  if (record && (!lastStated || (idkunDt.isValid() && idkunDt >= lastStated->date)))
    taken = DatedBalance{idkunDt, *schumHov};
  else if (lastStated)
    taken = lastStated;
  if (!taken) return std::nullopt;
  ExecutionBalance b{*taken, taken->sum};
  if (taken->sum > 0 && taken->date.isValid()) b.toDate = revalue(taken->sum, taken->date, asOf);
  return b;
}

}  // namespace gvia
