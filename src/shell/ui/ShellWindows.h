#pragma once

#include <functional>

#include "core/data/Recordset.h"

namespace gvia {

// Windows of later parts that the main window's checks hand their findings to. Each is set
// by the part that builds the window; until then the check finds its rows and shows nothing.
struct ShellWindows {
  std::function<void(int dueCount)> showDiaryReminders;    // the notice of due diary reminders
  std::function<void(const Recordset& rows)> showExecReminders;  // the list of execution-office reminders
};
ShellWindows& shellWindows();

}  // namespace gvia
