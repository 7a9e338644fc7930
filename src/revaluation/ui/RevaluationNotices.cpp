#include "revaluation/ui/RevaluationNotices.h"

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"

namespace gvia {

void InstallZeroIndexWarning() {
  ctx().sherokh.ZeroIndexWarning = [](const QString& prompt) {
    StageAndShowMsg(prompt, msg::Exclamation | msg::OkOnly | msg::Rtl, QStringLiteral("מדדים שגויים"));
  };
}

}  // namespace gvia
