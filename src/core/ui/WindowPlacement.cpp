/*
 * Gates the placing of windows on one shared callback, which the setter replaces and each
 * placement asks afresh.
 */
#include "core/ui/WindowPlacement.h"

#include <QWidget>

#include "core/ui/Pickers.h"

namespace gvia {

namespace {
std::function<bool()>& mainWindowLoaded() {
  static std::function<bool()> loaded;
  return loaded;
}
}  // namespace

void placeAtTopOfMainWindow(QWidget* window) {
  // Calling an empty std::function throws, so it is tested first.
  if (mainWindowLoaded() && mainWindowLoaded()()) PlaceAtTopCentre(window);
}

void SetMainWindowLoaded(std::function<bool()> loaded) { mainWindowLoaded() = std::move(loaded); }

}  // namespace gvia
