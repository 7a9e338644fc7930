#include "shell/ui/ShellRegistration.h"

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/WindowRegistry.h"
#include "shell/WindowPlaces.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterShellWindows() {
  // The gate with no window behind it, shown modally: in the "admin" mode it takes the
  // administrator code only, else the entry password or that code. It returns the gate when
  // the right code was typed (closed by then, it goes when events next run), else nullptr.
  WindowRegistry::add(u"FormAdminPass"_s, [](const WindowRequest& r) -> QWidget* {
    auto* gate = new FormAdminPass(r.caller);
    gate->IsFormAdmin = r.mode == u"admin"_s;
    return gate->exec() == QDialog::Accepted ? gate : nullptr;
  });
  // Settings windows open at the top of the main window while it is loaded.
  SetMainWindowLoaded([] { return loadedForm<MDIFormMain>() != nullptr; });
}

WindowPlaceStore LocalWindowPlaces() {
  return {[](const QString& window) { return LoadWindowPlace(ctx().paths.LocalMdbPath, window); },
          [](const QString& window, const QRect& geometry) {
            SaveWindowPlace(ctx().paths.LocalMdbPath, window, geometry);
          }};
}

}  // namespace gvia
