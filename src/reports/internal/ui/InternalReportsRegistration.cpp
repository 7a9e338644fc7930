#include "reports/internal/ui/InternalReportsRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "reports/internal/ui/FormReportFiles.h"
#include "reports/internal/ui/FormReportMPeula.h"
#include "reports/internal/ui/FormReportTikiPskdin.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterInternalReportsWindows() {
  RegisterForm<FormReportFiles>(u"FormReportFiles"_s);
  RegisterForm<FormReportMPeula>(u"FormReportMPeula"_s);
  RegisterForm<FormReportTikiPskdin>(u"FormReportTikiPskdin"_s);
}

}  // namespace gvia
