#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

namespace gvia {

// The top of the document windows: the toolbar and the fields they all show.
struct DocWindowHeader {
  QToolBar* toolbar = nullptr;
  QLabel* card = nullptr;
  QLabel* tik = nullptr;
  QLineEdit* boxes[4] = {};
  QFormLayout* form = nullptr;  // holds the card and file rows; the window adds the rest
};

// Adds to the layout the toolbar "Toolbar1": the window's command (caption, action named tag)
// and "ביטול", which closes the window. Makes the card and file labels and the four boxes
// "TextYes(0..3)" on the owner: box 2, the subject, takes what DOCS holds (50 characters); box
// 3, the documents folder, is read-only. The form is not yet in the layout.
DocWindowHeader buildDocWindowHeader(QWidget* owner, QBoxLayout* layout, const QString& caption, const QString& tag,
                                     const std::function<void()>& command);

}  // namespace gvia
