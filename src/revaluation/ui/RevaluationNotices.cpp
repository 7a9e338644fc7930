/*
 * Passes revaluation warnings to message boxes, either through a callback placed in the
 * application context or directly from a list.
 */
#include "revaluation/ui/RevaluationNotices.h"

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"

#include <algorithm>

namespace gvia {

void InstallZeroIndexWarning() {
  ctx().sherokh.ZeroIndexWarning = [](const QString& prompt) {
    StageAndShowMsg(prompt, msg::Exclamation | msg::OkOnly | msg::Rtl, QStringLiteral("מדדים שגויים"));
  };
}

void ShowRevaluationWarnings(const QList<RevaluationWarning>& warnings) {
  if (warnings.isEmpty()) return;
  // The index title needs every warning to be ZeroIndex; one of another kind switches the whole
  // box to the partial-revaluation title.
  const bool indexOnly = std::all_of(warnings.begin(), warnings.end(), [](const RevaluationWarning& w) {
    return w.kind == RevaluationWarning::Kind::ZeroIndex;
  });
  StageAndShowMsg(RevaluationWarningsText(warnings), msg::Exclamation | msg::OkOnly | msg::Rtl,
                  indexOnly ? QStringLiteral("מדדים שגויים") : QStringLiteral("שערוך חלקי"));
}

}  // namespace gvia
