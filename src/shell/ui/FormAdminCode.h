#pragma once

#include <QDialog>

class QLineEdit;

namespace gvia {

// Sets the office's own administrator code, typed twice. Opened after a login in an office
// that has not chosen its code; the office password is asked for too unless the login itself
// was made with it, so that no one sets the code without it.
class FormAdminCode : public QDialog {
  Q_OBJECT

 public:
  explicit FormAdminCode(QWidget* parent = nullptr, bool askOfficePassword = false);
  void CmdOkClick();

  // Opens the prompt modally; true when the office now has its own code.
  static bool ChooseOwnCode(QWidget* parent, bool askOfficePassword);

 private:
  QLineEdit* textOfficePassword_ = nullptr;
  QLineEdit* textAdminCode_;
  QLineEdit* textAdminCode2_;
};

}  // namespace gvia
