#pragma once

#include <functional>

class QWidget;

namespace gvia {

// Puts a settings window at the top of the main window, centred across it; while the
// program's main window is not loaded the window stays where it is.
void placeAtTopOfMainWindow(QWidget* window);

// Tells whether the program's main window is loaded. The main window's part sets it when the
// program starts; until then no main window counts as loaded.
void SetMainWindowLoaded(std::function<bool()> loaded);

}  // namespace gvia
