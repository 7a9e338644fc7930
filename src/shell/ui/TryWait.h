#pragma once

#include <QString>

class QWidget;

namespace gvia {

// True when a password or code may be tried now at the workstation (aimda); otherwise tells
// how many seconds are left of the wait that the last wrong tries set, and returns false.
bool passTryWait(QWidget* parent, const QString& aimda);

// Counts a try made at the workstation in the office's data: a wrong one makes the next try
// wait, a right one ends the wait.
void countTry(const QString& aimda, bool right);

}  // namespace gvia
