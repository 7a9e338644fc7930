#pragma once

namespace gvia {

// Registers the conversion and import windows with the window registry, by their class names; run once when
// the program starts (and by the window tests).
void RegisterConversionWindows();

}  // namespace gvia
