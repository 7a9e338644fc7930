#pragma once

namespace gvia {

// Registers the Arab bank's windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterArabBankWindows();

}  // namespace gvia
