#pragma once

#include <functional>

class QWidget;

namespace gvia {

// Windows of later parts that the party windows open. Each is set by the part that builds the
// window; until then the commands that open it stay disabled.
struct PartyWindows {
  // The internal file card for CurTikNum (filled without revaluation), its PvsForm the caller.
  std::function<void(QWidget* caller)> showFileCard;
};
PartyWindows& partyWindows();

// Hands the file register's guided steps the creditor ("zocim") and debtor ("hiavim") entry
// forms, in add mode for CurTikNum with the next number proposed.
void ConnectPartyWindows();

}  // namespace gvia
