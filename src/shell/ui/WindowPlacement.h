#pragma once

class QWidget;

#include "core/ui/WindowRules.h"

namespace gvia {

// Puts a settings window at the top of the main window, centred across it; without a main
// window the window stays where it is.
void placeAtTopOfMainWindow(QWidget* window);

// The window places of this workstation's LOCAL.db, for the window rules.
WindowPlaceStore LocalWindowPlaces();

}  // namespace gvia
