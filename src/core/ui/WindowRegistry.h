#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "core/ui/FormInstance.h"

class QApplication;
class QWidget;

namespace gvia {

class Recordset;

// What a window is opened with: the window that asks (the one to return to), the way to open
// it where it has several (a menu's mode, "new" or "update"), a text it needs (a file type's
// caption, a file number), the row it opens on, a value it is handed (an amount), and what to
// run each time the window changes what the caller shows (a document saved).
struct WindowRequest {
  QWidget* caller = nullptr;
  QString mode;
  QString text;
  const Recordset* row = nullptr;
  QVariant value;
  std::function<void()> changed;
};

// Opens a window for a request and returns it (nullptr when it did not open, e.g. it said why).
using WindowOpener = std::function<QWidget*(const WindowRequest& request)>;

// The one place where windows open one another. Each part of the program registers its
// windows by name when the program starts; a window of another part, a card or the main menus
// open them by that name without knowing the window's class. The names are the windows' class
// names; a part that opens one window in several ways registers it once and reads the mode.
class WindowRegistry {
 public:
  // Registers (or replaces) the opener of a name; `instance` gives the window without showing
  // it (for a caller that guards it behind a password first), where it has one.
  static void add(const QString& name, WindowOpener opener, std::function<QWidget*()> instance = {});
  // Forgets a name, so that it opens nothing again (a test's stand-in taken away).
  static void remove(const QString& name);
  static bool has(const QString& name);
  static QStringList names();
  // Opens the window of a name; an unknown name opens nothing and returns nullptr.
  static QWidget* open(const QString& name, const WindowRequest& request = {});
  static QWidget* open(const QString& name, QWidget* caller, const QString& mode = {});
  // The window of a name, made when needed but not shown; nullptr for an unknown name.
  static QWidget* instance(const QString& name);
};

// Shows a window modeless, or brings it to the front with its state kept, and returns it.
QWidget* ShowWindow(QWidget* form);

// Shows a window that answers another window's question (the code form of a lookup's "add",
// a person's entry form for a number not found) in front of the window that asked, and
// returns it. It stands over that window under any window manager (it is the asking window's
// transient) and takes the keyboard; the asking window takes no typing until it closes.
QWidget* ShowInFrontOf(QWidget* form, QWidget* asking);

// The window a question or a notice belongs to: the modal window in front, else the active
// window, else the window the office last worked in (the last of the program's windows other
// than the main window to be active, still open), else the window holding the keyboard, else
// the program's main window. A box made the child of that window is its transient and stands
// in front of it under any window manager, also when the desktop has activated no window of
// the program at that moment (a file dialog just closed, a document just written): the main
// window is not raised over the card or the list the office works in.
QWidget* QuestionOwner();

// Gives the keyboard back to the window a question belonged to once the question is answered,
// raised in front, so that the office goes on where it was. The main window is left where it
// stands: raised, it would cover every window open over it.
void ReturnToWindow(QWidget* owner);

// The open windows that work on one internal file: those whose file label (LabelTikNum, LabelTik,
// or the card's LabelTik(0)) shows its number, or whose `shownTik` property names it (a window
// whose number box may hold a number being typed, as the file window). A file deleted takes them
// with it: left open, they would go on writing under a number that no file holds.
QList<QWidget*> WindowsOfFile(const QString& tikNum);

// Follows which window the office works in, for QuestionOwner; installed once as the program
// starts.
void FollowWorkingWindows(QApplication& app);

// Registers a single-instance form: by default opening shows it; `open` does more (sets the
// window to return to, a mode, the focus).
template <class Form>
void RegisterForm(const QString& name, WindowOpener open = {}) {
  if (!open) open = [](const WindowRequest&) { return ShowWindow(formInstance<Form>()); };
  WindowRegistry::add(name, std::move(open), [] { return static_cast<QWidget*>(formInstance<Form>()); });
}

}  // namespace gvia
