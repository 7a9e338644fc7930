#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QApplication;
class QWidget;

namespace gvia {

// The rules every window of the program keeps, applied in one place as a window is first
// shown, whichever window it is:
// - boxes of numbers, dates, times, amounts, phones and file numbers, and the same texts in
//   grid cells, read left to right inside the right-to-left window (a time 21:50 must not show
//   as 50:21, nor a file 24680001.H01 as H01.24680001);
// - the window opens at the size its content asks for and grows when its content asks for
//   more, no larger than the screen's free area; where its controls cannot shrink that far
//   they scroll inside the window;
// - it opens on the screen, title bar included, with the place it was left with last time.
// A place is the window's inner rectangle, its frame left out.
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
// Makes the cells of every grid of the window show their numbers, amounts, dates, times, file
// names and paths left to right (a grid with a cell drawing of its own keeps it).
void ApplyLeftToRightCells(QWidget* window);

// Makes the window fit the area: it takes the size its content asks for (or the size it was
// given, when larger), no more than the area; its content scrolls inside it when it cannot
// shrink enough, the rows of buttons at its top and foot staying in view; and its frame, title
// bar included, stands inside the area.
void FitWindowTo(QWidget* window, const QRect& area);

// The frame a window manager puts round the window: what the platform reports, and a typical
// frame and title bar where it reports less (before the window is framed, or with none).
QMargins WindowFrameMargins(const QWidget* window);

// The area a window of the program may take: the free area of its screen.
QRect WindowArea(const QWidget* window);

}  // namespace gvia
