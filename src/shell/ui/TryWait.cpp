/*
 * Keeps the wait after wrong tries in the main database under aimda: a caller asks passTryWait
 * before it checks a password and reports the outcome to countTry afterwards.
 */
#include "shell/ui/TryWait.h"

#include <QDateTime>

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/Login.h"

namespace gvia {

bool passTryWait(QWidget*, const QString& aimda) {
  qint64 wait = 0;
  // A wait that can't be read refuses the try.
  if (!runReported([&] { wait = tryWaitMs(ctx().paths.MainMdbPath, aimda, QDateTime::currentDateTime()); }))
    return false;
  if (wait <= 0) return true;
  // Rounds up, so 1 ms left shows as 1 second and 1001 ms as 2, never as 0.
  StageAndShowMsg(QStringLiteral("אחרי סיסמה שגויה יש להמתין עוד %1 שניות לפני ניסיון נוסף.").arg((wait + 999) / 1000),
                  msg::Exclamation | msg::Rtl, QStringLiteral("סיסמה"));
  return false;
}

void countTry(const QString& aimda, bool right) {
  runReported([&] {
    if (right)
      recordGoodTry(ctx().paths.MainMdbPath, aimda);
    else
      recordFailedTry(ctx().paths.MainMdbPath, aimda, QDateTime::currentDateTime());
  });
}

}  // namespace gvia
