#pragma once

namespace gvia {

// Registers the clients' and lawyers' windows with the window registry, by their class names; run once when
// the program starts (and by the window tests).
void RegisterClientsWindows();

}  // namespace gvia
