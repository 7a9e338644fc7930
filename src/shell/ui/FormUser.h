#pragma once

#include <QWidget>

class QLineEdit;

namespace gvia {

// The office user's details: the lawyer's name, the company, the licence number and the
// office password. A new office opens here first, with the default first-run password offered.
class FormUser : public QWidget {
  Q_OBJECT

 public:
  explicit FormUser(QWidget* parent = nullptr);

  // Offers the default first-run password (kept unless the user types another).
  void offerFirstRunPassword();
  void CmdOkClick();

 private:
  QLineEdit* textAdv_;
  QLineEdit* textCompany_;
  QLineEdit* maskEdBoxLisence_;
  QLineEdit* maskEdBoxPassword_;
  bool usingDefaultPassword_ = false;
};

}  // namespace gvia
