#pragma once

class QWidget;

namespace gvia {

// True when a password or code may be tried now; otherwise tells how many seconds are left
// of the wait that the last wrong tries set (loginTries), and returns false.
bool passTryWait(QWidget* parent);

}  // namespace gvia
