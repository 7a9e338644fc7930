#pragma once

#include <QDialog>

class QLineEdit;

namespace gvia {

// Sets the office's own administrator code, typed twice. Opened when the code that every
// office once shared is typed in an office that has not chosen its own: that code opens
// nothing else.
class FormAdminCode : public QDialog {
  Q_OBJECT

 public:
  explicit FormAdminCode(QWidget* parent = nullptr);
  void CmdOkClick();

  // Opens the prompt modally; true when the office now has its own code.
  static bool ChooseOwnCode(QWidget* parent);

 private:
  QLineEdit* textAdminCode_;
  QLineEdit* textAdminCode2_;
};

}  // namespace gvia
