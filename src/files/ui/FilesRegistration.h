#pragma once

namespace gvia {

// Registers the file register's windows with the window registry, by their class names; run once when the
// program starts (and by the window tests).
void RegisterFilesWindows();

}  // namespace gvia
