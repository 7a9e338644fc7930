#pragma once

#include <QDate>
#include <functional>

#include "core/data/Recordset.h"

class QWidget;

namespace gvia {

// Windows of later parts that the main window's checks hand their findings to. Each is set
// by the part that builds the window; until then the check finds its rows and shows nothing.
struct ShellWindows {
  std::function<void(int dueCount)> showDiaryReminders;    // the notice of due diary reminders
  std::function<void(const Recordset& rows)> showExecReminders;  // the list of execution-office reminders
  // The diary index for one day ("לתקופה מסוימת" from and to that day), opened by the calendar.
  std::function<void(const QDate& day, QWidget* caller)> showDiaryIndexForDay;
};
ShellWindows& shellWindows();

}  // namespace gvia
