#pragma once

namespace gvia {

// A named moment inside a write that must survive the process dying there (a power cut, a
// killed program): between a documents folder and its rows, between a compacted copy and its
// rename. The crash-safety tests run a worker with GVIA_CRASH_AT set to a point's name, and
// reaching that point ends the process at once, with no clean-up, as a power cut would.
// Without the variable a point does nothing.
void crashPoint(const char* name);

}  // namespace gvia
