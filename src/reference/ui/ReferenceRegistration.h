#pragma once

namespace gvia {

// Registers the code tables' windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterReferenceWindows();

}  // namespace gvia
