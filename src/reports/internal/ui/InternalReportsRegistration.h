#pragma once

namespace gvia {

// Registers the internal reports' windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterInternalReportsWindows();

}  // namespace gvia
