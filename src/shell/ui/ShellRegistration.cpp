#include "shell/ui/ShellRegistration.h"

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/WindowPlacement.h"
#include "shell/WindowPlaces.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

void RegisterShellWindows() {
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
