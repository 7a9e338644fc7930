/*
 * Registers four windows by name, so that other code opens them through a request instead of their
 * classes. Two openers record the caller, and one picks a report by the request's mode.
 */
#include "reports/comm/ui/CommReportsRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "reports/comm/ui/FormHatakhDate.h"
#include "reports/comm/ui/FormReportRemarks2.h"
#include "reports/comm/ui/FormTReportAlich.h"
#include "reports/comm/ui/FormTReports.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterCommReportsWindows() {
  RegisterForm<FormTReports>(u"FormTReports"_s, [](const WindowRequest& r) {
    FormTReports* form = formInstance<FormTReports>();
    // Set before the window is shown, so the form already knows its caller when it appears.
    form->PvsForm = r.caller;
    return ShowWindow(form);
  });
  RegisterForm<FormTReportAlich>(u"FormTReportAlich"_s, [](const WindowRequest& r) {
    FormTReportAlich* form = formInstance<FormTReportAlich>();
    form->PvsForm = r.caller;
    return ShowWindow(form);
  });
  // The report by date of the notices, or ("movements") of the movements.
  RegisterForm<FormHatakhDate>(u"FormHatakhDate"_s, [](const WindowRequest& r) {
    // Both ShowFor methods show and raise the form themselves, so ShowWindow is not called here.
    // Any mode other than "movements" opens the notices.
    FormHatakhDate* form = formInstance<FormHatakhDate>();
    if (r.mode == u"movements"_s)
      form->ShowForMovements();
    else
      form->ShowForNotices();
    return form;
  });
  RegisterForm<FormReportRemarks2>(u"FormReportRemarks2"_s);
}

}  // namespace gvia
