#include "comm/files/ui/KontFilesRegistration.h"

#include <QPointer>

#include "comm/files/KontIndexes.h"
#include "comm/files/ui/FormAdminKont.h"
#include "comm/files/ui/FormIndexTFiles.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/files/ui/FormIndexTZocim.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormTCompareTikim.h"
#include "comm/files/ui/FormTInform.h"
#include "comm/files/ui/FormTransfare.h"
#include "comm/files/ui/FormUpTablesKontTV.h"
#include "core/ui/WindowRegistry.h"
#include "schema/ui/FixNoticeBoxes.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterKontFilesWindows() {
  RegisterForm<FormUpTablesKontTV>(u"FormUpTablesKontTV"_s);
  // The system check's code-table refresh shows this window while it copies.
  FixNoticeBoxes::refreshWindow() = [] {
    QPointer<FormUpTablesKontTV> form = formInstance<FormUpTablesKontTV>();
    form->show();
    form->CmdStart_Click();
    // The window closes itself at the end; it is deleted only when the event loop comes back.
    return form ? form->result() : KontTvRefreshResult{};
  };
  RegisterForm<FormPickTik>(u"FormPickTik"_s,
                            [](const WindowRequest&) -> QWidget* { return FormPickTik::ShowPicker(); });
  RegisterForm<FormTransfare>(
      u"FormTransfare"_s, [](const WindowRequest&) -> QWidget* { return FormTransfare::ShowTransfare(); });
  RegisterForm<FormIndexTFiles>(u"FormIndexTFiles"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexTFiles::OpenFromMain(r.caller);
  });
  // The archive's index of files by their mark (the mode, "A" the archived ones).
  RegisterForm<FormIndexTFilesSimon>(u"FormIndexTFilesSimon"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexTFilesSimon::Open(r.mode, r.caller);
  });
  // The creditors' index by name, or ("TikimToZoci") the files of a creditor; from a card
  // ("card") the list stays sorted as it stands.
  RegisterForm<FormIndexTZocim>(u"FormIndexTZocim"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"TikimToZoci"_s) return FormIndexTZocim::OpenTikimToZoci(r.caller);
    return FormIndexTZocim::OpenFor(r.caller, r.mode == u"card"_s ? -1 : int(ZociByName));
  });
  RegisterForm<FormIndexTHiavim>(u"FormIndexTHiavim"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexTHiavim::OpenFor(r.caller, r.mode == u"card"_s ? -1 : int(HaiavByName));
  });
  RegisterForm<FormTInform>(u"FormTInform"_s);
  RegisterForm<FormTCompareTikim>(u"FormTCompareTikim"_s);
  RegisterForm<FormAdminKont>(u"FormAdminKont"_s);
}

}  // namespace gvia
