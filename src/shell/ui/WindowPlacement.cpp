/*
 * Ties the general window rules to this program's main window and local database.
 */
#include "shell/ui/WindowPlacement.h"

#include <QWidget>

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "shell/WindowPlaces.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

void placeAtTopOfMainWindow(QWidget* window) {
  // The main window is only tested for being loaded, not created here.
  if (loadedForm<MDIFormMain>()) PlaceAtTopCentre(window);
}

WindowPlaceStore LocalWindowPlaces() {
  // Both lambdas read LocalMdbPath when they run, so the store holds no path.
  return {[](const QString& window) { return LoadWindowPlace(ctx().paths.LocalMdbPath, window); },
          [](const QString& window, const QRect& geometry) {
            SaveWindowPlace(ctx().paths.LocalMdbPath, window, geometry);
          }};
}

}  // namespace gvia
