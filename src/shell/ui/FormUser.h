#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"
#include "shell/OfficeUser.h"

class QLabel;
class QLineEdit;

namespace gvia {

// The office user's details: the lawyer's name, the company, the licence number and the
// office password. A new office opens here first: the user chooses the office password and
// the office's administrator code, each typed twice, and goes on to the login.
class FormUser : public QWidget {
  Q_OBJECT

 public:
  explicit FormUser(QWidget* parent = nullptr);

  // The first day of a new office: the password and the administrator code must be chosen,
  // and saving goes on to the login.
  void startFirstRun();
  void CmdOkClick();

 private:
  // Shows the office row, holding it as read.
  void showUser(const OfficeUser& user);
  void keepTypedUser();

  QLineEdit* textAdv_;
  QLineEdit* textCompany_;
  QLineEdit* maskEdBoxLisence_;
  QLineEdit* maskEdBoxPassword_;
  QLineEdit* maskEdBoxPassword2_;
  QLineEdit* textAdminCode_;
  QLineEdit* textAdminCode2_;
  QLabel* labelFirstRun_;
  QLabel* labelLicenceDiffers_;
  QLabel* labelRefused_;
  QList<QWidget*> adminCodeRow_;
  bool firstRun_ = false;
  // The office row as the window read it (none when there was none), and what the boxes showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
