#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"
#include "shell/CommUser.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace gvia {

class MaskEdBox;

// "הגדרת משתמש" of the communication side: the lawyer's sender number and name, the
// communication administrator password, the switch for several communication databases and
// the server that receives the missing-files list (its password sealed, never shown).
// Saving reloads the office settings. The stored password is never shown: F11 and "שינוי
// סיסמה" open the frame where a new one is set after the old one is typed. OK writes only over
// the row as the window read it: changed meanwhile at another workstation, it is taken in as it
// stands now with what was typed kept, and the next OK saves.
class FormTUserSetup : public QWidget {
  Q_OBJECT

 public:
  explicit FormTUserSetup(QWidget* parent = nullptr);

  void CmdChngPassClick();
  void CmdOkClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the communication row and the upload server, holding the row as read.
  void showUser(const CommUser& user);
  void keepTypedUser();

  QLineEdit* textAdvName_;
  MaskEdBox* maskEdBoxAdv_;
  QLineEdit* textPass_;
  QGroupBox* frameChngPass_;
  QLineEdit* textPassOld_;
  QLineEdit* textPassNew_;
  QRadioButton* optionYes_;
  QRadioButton* optionNo_;
  QGroupBox* frameFtp_;
  QLineEdit* textFtpHost_;
  QLineEdit* textFtpUser_;
  QLineEdit* textFtpPass_;
  QLabel* labelLicenceDiffers_;
  bool placed_ = false;
  // The row as the window read it (none when the table was empty), and what the boxes showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
