/*
 * Turns a file's debt into balance text, rounding halves away from zero, so -0.125 becomes
 * "-0.13".
 */
#include "revaluation/FileBalance.h"

#include <optional>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString Get_YetraTik(const QString& tikNum, const QString& sogTik, bool revalue) {
  std::optional<ActiveOrOwnRun> revaluing;
  // Held outside the `if` so that the run lasts through the whole reading; a nominal balance opens
  // none.
  if (revalue) revaluing.emplace();
  const FileDebt debt = ReadFileDebt(ctx().paths.MainMdbPath, tikNum, sogTik, revalue);
  return formatNumber(RoundCents(debt.Yetra(revalue), RoundMode::HalfAwayFromZero), u"0.00"_s);
}

}  // namespace gvia
