#pragma once

class QWidget;

namespace gvia {

struct Login;

// True when a password or code may be tried now; otherwise tells how many seconds are left
// of the wait that the last wrong tries set, and returns false.
bool passTryWait(const Login& login, QWidget* parent);

}  // namespace gvia
