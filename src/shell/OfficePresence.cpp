#include "shell/OfficePresence.h"

#include <QDir>

namespace gvia {

using namespace Qt::StringLiterals;

QString presenceFilePath(const QString& mainDirPath) { return QDir(mainDirPath).filePath(u"Presence.db"_s); }

QString officeHeldByAnotherText() {
  return u"עמדה אחרת מבצעת כעת פעולה שדורשת את המשרד לעצמה (דחיסה או ניקוי של קבצי הנתונים). "
         "עד לסיומה לא ניתן להיכנס לתוכנה, כדי שדבר שיישמר בינתיים לא יאבד. "
         "יש להמתין ולנסות שוב, או לצאת."_s;
}

OtherWorkstationsLoggedIn::OtherWorkstationsLoggedIn()
    : GviaError(err::General, u"עמדות אחרות מחוברות כעת לתוכנה. יש לצאת מהתוכנה בשאר העמדות ולנסות שוב."_s) {}

OfficeToItself::OfficeToItself(const QString& path, WorkstationPresence* own, int waitMs)
    : lock_(path), own_(own) {
  if (own_) own_->release();
  bool alone = false;
  try {
    alone = lock_.take(FileLock::Mode::Exclusive, waitMs);
  } catch (const GviaError&) {
    // The presence file cannot serve as a lock: said as it is, and this workstation keeps
    // what it held.
    retakeOwn();
    throw;
  }
  if (!alone) {
    retakeOwn();
    throw OtherWorkstationsLoggedIn();
  }
}

OfficeToItself::~OfficeToItself() {
  lock_.release();
  retakeOwn();
}

void OfficeToItself::retakeOwn() {
  if (!own_) return;
  try {
    own_->take();
  } catch (const GviaError&) {
    // Taken again later (the main window retries).
  }
}

}  // namespace gvia
