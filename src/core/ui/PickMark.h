#pragma once

class QWidget;

namespace gvia {

// The picking mark of a window. A picker button, or F2 in a box, sets it on its own window just
// before it opens the picker, so that the box the picker takes the focus from skips its check on
// leaving while the picker is up. The mark is the window's own (any widget of the window stands
// for it): a picker of one window never quiets the checks of another. It ends as soon as a box of
// that window takes the focus or a key again, however the office comes back: a click, a key, the
// picker giving the focus back, the window brought to the front (FieldNavigation clears it).
void SetInPick(QWidget* w);
void ClearInPick(QWidget* w);
bool InPick(const QWidget* w);

}  // namespace gvia
