#pragma once

#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>

class QAction;
class QComboBox;

namespace gvia {

struct IncompleteRequest;

// The sending toolbar that the file-opening window and the attachment window share: "נעילה "
// writes the request files (the window's own step), "הכנה למשלוח" packs them for the mail
// program (with the menu entries "הכנה למשלוח" and "הכנה למשלוח 2"), "שליחה" starts the mail
// program, "סיום" closes the window; beside it the list of files waiting to be sent.
class SendToolbar : public QToolBar {
  Q_OBJECT
 public:
  // `openingWindow` chooses the messages of the file-opening window ("פתיחת תיקים") or of the
  // attachment window ("עיקול").
  SendToolbar(QWidget* window, bool openingWindow);

  // Runs before every button (not before the menu entries); false stops the click.
  std::function<bool()> beforeButton;
  // The window's lock step.
  std::function<void()> lock;
  // The window's sender number, read when a button needs it.
  std::function<QString()> sender;
  // Starts the mail program; tests put their own in place.
  static std::function<void(const QString& program, const QStringList& arguments)>& startMailProgram();

  QComboBox* ComboFiles = nullptr;
  QAction* Lock = nullptr;
  QAction* Prepare = nullptr;
  QAction* Prepare1 = nullptr;
  QAction* Prepare2 = nullptr;
  QAction* Send = nullptr;
  QAction* End = nullptr;

  // Puts the step markers "(first)", "(first+1)" and "(first+2)" beside the lock, prepare and
  // send buttons, for a window that numbers its steps.
  void addStepMarkers(int first);

  // Lists the sender's request files waiting in Snd; an empty list leaves the combo as it is.
  void FillFiles();
  // The lock's report of the requests it kept back, each with what it lacks.
  void showIncomplete(const QList<IncompleteRequest>& incomplete) const;
  // The same report as text (empty for none), for a message that says more.
  QString incompleteText(const QList<IncompleteRequest>& incomplete) const;
  void prepare(bool keepCopies, bool checked);
  void send();

 private:
  QWidget* window_;
  bool opening_;
};

}  // namespace gvia
