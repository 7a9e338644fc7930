#pragma once

#include "core/print/PrintFonts.h"

namespace gvia {

// Tells at start what the workstation lacks of the program's fonts (MissingFontsText): on the
// error output, for whoever started the program from a terminal or a script, and in a window.
// Says nothing when nothing is missing; returns whether it said something.
bool TellMissingFonts(const FontCheck& check);

}  // namespace gvia
