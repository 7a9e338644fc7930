#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QTextEdit;
class QToolBar;

namespace gvia {

class RichTextBar;

// The letterhead editor of the current lawyer (CurAodNum): a rich-text box saved as the
// lawyer's letterhead file under the data root, recorded in the lawyer's Logo.
class FormLogo : public QWidget {
  Q_OBJECT

 public:
  explicit FormLogo(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;

  // What the lawyer picker does on a choice: makes the lawyer current and opens the editor on
  // the lawyer's letterhead with size 8 at the caret.
  static FormLogo* OpenFor(const QString& advNum, QWidget* pvsForm);

  // True when letterheads can be read and written as RTF in this build.

  void loadLetterhead();
  void save();
  void printLetterhead();
  // Bold, italic or underline: on when no part of the selection has it, off otherwise.
  void toggleBold();
  void toggleItalic();
  void toggleUnderline();
  QAction* button(const QString& tag) const;
  QTextEdit* rtbLogo() const { return rtbLogo_; }
  // True while the letterhead shown holds changes not saved.
  bool changed() const;

 protected:
  // Closing (the close box, "Exit") offers to save the changes first.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Offers to save changes not saved before they are dropped; true when they must stay (a Yes
  // whose save wrote nothing).
  bool keepsChanges();

  // The lawyer whose letterhead the editor shows and saves, as it was opened for.
  QString advNum_;
  QTextEdit* rtbLogo_;
  QToolBar* toolbarText_;
  RichTextBar* bar_;
};

}  // namespace gvia
