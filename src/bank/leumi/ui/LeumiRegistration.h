#pragma once

namespace gvia {

// Registers the bank (Leumi) windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterLeumiWindows();

}  // namespace gvia
