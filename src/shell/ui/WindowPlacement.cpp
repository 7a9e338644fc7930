#include "shell/ui/WindowPlacement.h"

#include <QWidget>

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "shell/WindowPlaces.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

void placeAtTopOfMainWindow(QWidget* window) {
  const MDIFormMain* main = loadedForm<MDIFormMain>();
  if (!main) return;
  window->move(main->x() + (main->width() - window->width()) / 2, main->y());
}

WindowPlaceStore LocalWindowPlaces() {
  return {[](const QString& window) { return LoadWindowPlace(ctx().paths.LocalMdbPath, window); },
          [](const QString& window, const QRect& geometry) {
            SaveWindowPlace(ctx().paths.LocalMdbPath, window, geometry);
          }};
}

}  // namespace gvia
