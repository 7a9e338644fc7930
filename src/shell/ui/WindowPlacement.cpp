#include "shell/ui/WindowPlacement.h"

#include <QWidget>

#include "core/ui/FormInstance.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

void placeAtTopOfMainWindow(QWidget* window) {
  const MDIFormMain* main = loadedForm<MDIFormMain>();
  if (!main) return;
  window->move(main->x() + (main->width() - window->width()) / 2, main->y());
}

}  // namespace gvia
