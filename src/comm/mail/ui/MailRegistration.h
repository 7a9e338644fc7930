#pragma once

namespace gvia {

// Registers the execution-office mail windows with the window registry, by their class names; run once when
// the program starts (and by the window tests).
void RegisterMailWindows();

}  // namespace gvia
