#pragma once

namespace gvia {

// Fills the window registry: every part of the program registers its windows. Run once when
// the program starts, before the first window (the window tests run it too).
void RegisterAllWindows();

}  // namespace gvia
