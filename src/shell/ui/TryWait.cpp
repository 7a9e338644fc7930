#include "shell/ui/TryWait.h"

#include <QDateTime>

#include "core/ui/MsgBox.h"
#include "shell/Login.h"

namespace gvia {

bool passTryWait(QWidget*) {
  const qint64 wait = tryWaitMs(loginTries(), QDateTime::currentDateTime());
  if (wait <= 0) return true;
  StageAndShowMsg(QStringLiteral("אחרי סיסמה שגויה יש להמתין עוד %1 שניות לפני ניסיון נוסף.").arg((wait + 999) / 1000),
                  msg::Exclamation | msg::Rtl, QStringLiteral("סיסמה"));
  return false;
}

}  // namespace gvia
