#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QApplication;
class QLabel;
class QWidget;

namespace gvia {

// The rules every window of the program keeps, applied in one place as a window is first
// shown, whichever window it is:
// - boxes of numbers, dates, times, amounts, phones, file numbers, paths and addresses, the
//   same texts in grid cells, and the rows of boxes that make one number, read left to right
//   inside the right-to-left window (a time 21:50 must not show as 50:21, nor a file
//   24680001.H01 as H01.24680001, nor an execution-office number with its office at the right);
// - every text the style draws (labels, combo boxes, buttons, check boxes, tabs, headers)
//   shows such stretches in their own order inside its right-to-left text;
// - the lines of every multi-line box start at the right, as Hebrew is written, and Tab leaves
//   a note box for the next box;
// - a label of one line keeps its height whether it shows a text or none;
// - the window opens at the size its content asks for and grows when its content asks for
//   more, no larger than the screen's free area; where its controls cannot shrink that far
//   they scroll inside the window;
// - it opens on the screen, title bar included, with the place it was left with last time;
// - Enter on a button that has the focus presses it;
// - every label shows its text as written, never read as markup (a stored name holding "<b>"
//   or "&lt;" shows so); a label that shows the program's own markup (a link) is given
//   Qt::RichText where it is made.
// A place is the window's inner rectangle, its frame left out.
struct WindowPlaceStore {
  std::function<std::optional<QRect>(const QString& window)> load;
  std::function<void(const QString& window, const QRect& geometry)> save;
};
void InstallWindowRules(QApplication& app, WindowPlaceStore store = {});

// How every window of the program looks, the same in the program and in its window tests:
// right to left, in the office's Hebrew font, with Hebrew words where Qt writes its own.
void InstallOfficeLook(QApplication& app);

// Qt reads the desktop's locale once, while the application is made, for what its own windows
// write from it (the file dialog names the months of its dates in that language). Made just
// before the QApplication and ended once it stands, this has Qt read Hebrew whatever the
// desktop's locale, and gives the desktop's locale back to the C library and to the programs
// the office starts.
class HebrewLocaleWhileStarting {
 public:
  HebrewLocaleWhileStarting();
  ~HebrewLocaleWhileStarting() { end(); }
  HebrewLocaleWhileStarting(const HebrewLocaleWhileStarting&) = delete;
  HebrewLocaleWhileStarting& operator=(const HebrewLocaleWhileStarting&) = delete;
  void end();

 private:
  bool desktopSetsAll_;  // whether the desktop set LC_ALL, and to what
  QByteArray desktops_;
  bool ended_ = false;
};

// True when a box holds text that reads left to right: a masked box, a box with a number
// validator or an input mask, a spin, date or time box, or a box marked so.
bool HoldsLeftToRightText(const QWidget* box);
// Marks a box whose text reads left to right (an amount or a phone in a plain text box).
void MarkLeftToRight(QWidget* box);
// True when a text box shows text that reads left to right as a whole: numbers, a date or a
// time (digits with their separators), a file name, a path or an address.
bool ShowsLeftToRightText(const QWidget* box);
// Gives every such box of the window, and every text box that shows such text (when it opens
// or when the program fills it later), the left-to-right direction.
void ApplyLeftToRightBoxes(QWidget* window);
// Makes Tab leave every note box (a multi-line plain text box) of the window for the next box,
// as it leaves every other box: a note holds no tab. Enter in a note stays its new line.
void LeaveNotesByTab(QWidget* window);
// Makes every multi-line text box of a right-to-left window start its lines at the right,
// also a line that opens with a date, a number or a Latin word (a paragraph aligned by its
// writer keeps its alignment).
void ApplyRightToLeftNotes(QWidget* window);
// The boxes of the window that together hold one number (an execution-office number, a court
// file number): two or more boxes of left-to-right text side by side in a row with nothing
// between them but separators ("-", "/"), each number's boxes in the order it is written.
// Rows of a box layout and rows of a grid alike.
QList<QList<QWidget*>> NumberRows(QWidget* window);
// Lays every row of a box layout that holds such a number and nothing else from the left, its
// first part leftmost, as the number is written (the boxes of a grid row stand where their
// columns are).
void ApplyLeftToRightRows(QWidget* window);
// Makes the cells of every grid of the window show their numbers, amounts, dates, times, file
// names and paths left to right (a grid with a cell drawing of its own keeps it).
void ApplyLeftToRightCells(QWidget* window);

// Gives every label of one line in the window the height it has showing a text, also while
// it shows none: a status or a name that comes or goes moves no box below it.
void KeepLabelHeights(QWidget* window);

// Makes the window fit the area: it takes the size its content asks for (or the size it was
// given, when larger), no more than the area; its content scrolls inside it when it cannot
// shrink enough, the rows of buttons at its top and foot staying in view; and its frame, title
// bar included, stands inside the area.
void FitWindowTo(QWidget* window, const QRect& area);

// The frame a window manager puts round the window: what the platform reports, and a typical
// frame and title bar where it reports less (before the window is framed, or with none).
QMargins WindowFrameMargins(const QWidget* window);

// The area a window of the program may take: the free area of its screen, below the main
// window's menu bar and toolbar while the main window is shown (the main window itself takes the
// whole free area, as every window does while the main window leaves less than half of it).
QRect WindowArea(const QWidget* window);
// The main window's client area on the screen, under its menu bar and toolbar, where the work
// windows stand; nothing while no main window (other than `except`) is shown.
std::optional<QRect> MainWindowClientArea(const QWidget* except = nullptr);

// Gives a label that shows a name found for a box (a client's, a code's) a fixed room of about
// `characters` letters and a line's height, taken whether a name stands there or not, and has
// the layout it stands in keep that room (the grid column it ends in, or the spare width of its
// row): a name that comes or goes neither widens the window nor moves or narrows its boxes. A
// longer name shows its beginning, and whole in a tip as the pointer rests on it. Called once
// the label stands in its place in the window's layout.
void ReserveNameRoom(QLabel* label, int characters);

// Keeps the places of widgets that a choice shows and hides (a row a file type brings) while
// they are hidden, so that the other boxes of their window never move when they come or go.
void KeepPlacesWhenHidden(const QList<QWidget*>& widgets);

}  // namespace gvia
