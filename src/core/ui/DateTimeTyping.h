#pragma once

class QWidget;

namespace gvia {

// Typing into the date and time boxes of a window as into the office's pickers: a digit typed
// over a selection of the whole date or time (select all) starts at its first part (the day,
// the hour), and a click puts the cursor on a whole part so that the digits typed next replace
// it. Qt's own box refuses both, keeping the day or hour it had. A separator typed just after
// a part filled whole (01/10/2026 typed out) is passed over, not taken as a step to the part
// after the next.
void KeepTypedDatesAndTimes(QWidget* window);

}  // namespace gvia
