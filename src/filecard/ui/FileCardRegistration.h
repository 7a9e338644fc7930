#pragma once

namespace gvia {

// Registers the file card's windows with the window registry, by their class names; run once
// when the program starts (and by the window tests).
void RegisterFileCardWindows();

}  // namespace gvia
