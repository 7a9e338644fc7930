#pragma once

namespace gvia {

// Reads the print mode and the margins of this workstation's printer from SETTING and PRINTER
// of LOCAL.db into ctx().print. PrintWay starts at 0; a Null field or a missing printer row
// leaves the margin as it was.
void LoadPrintSettings();

}  // namespace gvia
