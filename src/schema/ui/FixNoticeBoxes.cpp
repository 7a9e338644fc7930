/*
 * Puts the notices of a system check into message boxes and passes the code-table refresh to a
 * registered window, or to the base class while no window is registered.
 */
#include "schema/ui/FixNoticeBoxes.h"

#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kFixTitle = u"בדיקת המערכת"_s;
}

void ShowFixStartNotice() {
  MsgRtl(u"עכשיו תתבצע בדיקת המערכת ! נא לחכות בסבלנות עד שהבדיקה תסתיים ."_s, kFixTitle, msg::Exclamation);
}

void ShowFixEndNotice(const QStringList& done) {
  QStringList lines{u"בדיקת המערכת הסתיימה בהצלחה ."_s};
  lines << done;
  MsgRtl(lines.join(u'\n'), kFixTitle, msg::Information);
}

void FixNoticeBoxes::ShowFixMessage(const QString& text) { MsgBox(text); }

FixNoticeBoxes::RefreshWindow& FixNoticeBoxes::refreshWindow() {
  // Created on the first call, so a registration made during program start finds it whatever the
  // order of initialisation.
  static RefreshWindow window;
  return window;
}

KontTvRefreshResult FixNoticeBoxes::RefreshKontTv() {
  if (const RefreshWindow& window = refreshWindow()) return window();
  return FixNotices::RefreshKontTv();
}

}  // namespace gvia
