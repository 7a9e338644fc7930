#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QApplication;
class QWidget;

namespace gvia {

// The rules every window of the program keeps, applied in one place as a window is first
// shown, whichever window it is:
// - boxes of numbers, dates, times, amounts, phones and file numbers read left to right
//   inside the right-to-left window (a time 21:50 must not show as 50:21);
// - the window fits the screen: no larger than its free area, and where its controls
//   cannot shrink that far they scroll inside the window;
// - it opens on the screen, with the size and place it was left with last time.
struct WindowPlaceStore {
  std::function<std::optional<QRect>(const QString& window)> load;
  std::function<void(const QString& window, const QRect& geometry)> save;
};
void InstallWindowRules(QApplication& app, WindowPlaceStore store = {});

// True when a box holds text that reads left to right: a masked box, a box with a number
// validator or an input mask, a spin, date or time box, or a box marked so.
bool HoldsLeftToRightText(const QWidget* box);
// Marks a box whose text reads left to right (an amount or a phone in a plain text box).
void MarkLeftToRight(QWidget* box);
// True when a text box shows numbers, a date or a time (digits with their separators).
bool ShowsNumbers(const QWidget* box);
// Gives every such box of the window, and every text box that opens showing numbers, the
// left-to-right direction.
void ApplyLeftToRightBoxes(QWidget* window);

// Makes the window fit the area: its content scrolls inside it when it cannot shrink enough,
// its size is at most the area and it stands inside the area.
void FitWindowTo(QWidget* window, const QRect& area);

// The area a window of the program may take: the free area of its screen.
QRect WindowArea(const QWidget* window);

}  // namespace gvia
