#pragma once

#include "core/ui/WindowRules.h"

namespace gvia {

// The main window's part of start-up: what lower parts ask of it by name (RegisterAllWindows
// runs it with the other parts).
void RegisterShellWindows();

// The window places of this workstation's LOCAL.db, for the window rules.
WindowPlaceStore LocalWindowPlaces();

}  // namespace gvia
