#pragma once

namespace gvia {

// Loads the workstation's saved print settings into the print context, so that the next
// printout uses them without a restart. It is the print engine's LoadPrintSettings; a build
// without the print engine's settings loader reads them at the next start instead.
void ReloadPrintSettings();

}  // namespace gvia
