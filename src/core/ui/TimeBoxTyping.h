#pragma once

class QWidget;

namespace gvia {

// Typing into the time boxes of a window as into the office's time pickers: a digit typed
// over a selection of the whole time (select all) starts at the hour, and a click puts the
// cursor on a whole part (the hour or the minutes) so that the digits typed next replace it.
// Qt's own box refuses both, keeping the hour it had. Date boxes keep Qt's own typing.
void KeepTypedTimes(QWidget* window);

}  // namespace gvia
