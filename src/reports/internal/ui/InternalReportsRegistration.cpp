#include "reports/internal/ui/InternalReportsRegistration.h"

#include "clients/ui/FormIndexLakoh.h"
#include "core/ui/WindowRegistry.h"
#include "reports/internal/LakohReports.h"
#include "reports/internal/ui/FormPreLakohRprt.h"
#include "reports/internal/ui/FormReportFiles.h"
#include "reports/internal/ui/FormReportMPeula.h"
#include "reports/internal/ui/FormReportTikiPskdin.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterInternalReportsWindows() {
  RegisterForm<FormReportFiles>(u"FormReportFiles"_s);
  RegisterForm<FormReportMPeula>(u"FormReportMPeula"_s);
  RegisterForm<FormReportTikiPskdin>(u"FormReportTikiPskdin"_s);
  // A client's report of a kind (the mode) for the client's number (the text), its caption
  // the value.
  RegisterForm<FormPreLakohRprt>(u"FormPreLakohRprt"_s, [](const WindowRequest& r) {
    FormPreLakohRprt* form = formInstance<FormPreLakohRprt>();
    form->Preset(r.mode, r.text, r.value.toString());
    return form;
  });
  // The client search of the main window opens it for a client's report of a kind.
  for (const QString& mode : LakohReportModes()) FormIndexLakoh::OpenOnChoice(mode, u"FormPreLakohRprt"_s);
}

}  // namespace gvia
