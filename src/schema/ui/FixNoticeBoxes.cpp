#include "schema/ui/FixNoticeBoxes.h"

#include <QPointer>

#include "comm/files/ui/FormUpTablesKontTV.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kFixTitle = u"בדיקת המערכת"_s;
}

void ShowFixStartNotice() {
  MsgRtl(u"עכשיו תתבצע בדיקת המערכת ! נא לחכות בסבלנות עד שהבדיקה תסתיים ."_s, kFixTitle, msg::Exclamation);
}

void ShowFixEndNotice() { MsgRtl(u"בדיקת המערכת הסתיימה בהצלחה ."_s, kFixTitle, msg::Information); }

void FixNoticeBoxes::ShowFixMessage(const QString& text) { MsgBox(text); }

KontTvRefreshResult FixNoticeBoxes::RefreshKontTv() {
  QPointer<FormUpTablesKontTV> form = formInstance<FormUpTablesKontTV>();
  form->show();
  form->CmdStart_Click();
  // The window closes itself at the end; it is deleted only when the event loop comes back.
  return form ? form->result() : KontTvRefreshResult{};
}

}  // namespace gvia
