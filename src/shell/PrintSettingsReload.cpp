/*
 * Calls the print engine's loader when its header is found at compile time; otherwise does
 * nothing.
 */
#include "shell/PrintSettingsReload.h"

#if __has_include("core/print/PrintSettings.h")
#include "core/print/PrintSettings.h"
#define GVIA_HAS_PRINT_SETTINGS_LOADER 1
#endif

namespace gvia {

void ReloadPrintSettings() {
#ifdef GVIA_HAS_PRINT_SETTINGS_LOADER
  LoadPrintSettings();
#endif
}

}  // namespace gvia
