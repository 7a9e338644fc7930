#pragma once

namespace gvia {

// Registers the repair and fix windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterSchemaWindows();

}  // namespace gvia
