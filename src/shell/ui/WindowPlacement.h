#pragma once

class QWidget;

namespace gvia {

// Puts a settings window at the top of the main window, centred across it; without a main
// window the window stays where it is.
void placeAtTopOfMainWindow(QWidget* window);

}  // namespace gvia
