#include "parties/ui/PartyWindows.h"

namespace gvia {

PartyWindows& partyWindows() {
  static PartyWindows windows;
  return windows;
}

}  // namespace gvia
