#pragma once

namespace gvia {

// Lets the revaluation engine's zero-index warning reach the user: the exclamation box
// "מדדים שגויים" through the shared message parts. Installing it again changes nothing.
void InstallZeroIndexWarning();

}  // namespace gvia
