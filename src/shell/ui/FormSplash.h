#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolButton;

namespace gvia {

// The login window: one second after it opens it checks that the office and communication
// databases are there and brings their schema up to date; then the user picks a workstation,
// confirms the working date and types the password.
class FormSplash : public QWidget {
  Q_OBJECT

 public:
  explicit FormSplash(QWidget* parent = nullptr);

  // Checks the date and the password and, when they are right, logs in.
  void EnterProg();
  // Fills the workstation list; hides it when the office has none.
  void FillAimdot();
  // The one-shot data check (also run by the timer one second after loading).
  void RunDataCheck();

 private:
  void showLoginFields(bool shown);
  void refuse(QLineEdit* box, const QString& prompt, const QString& title);

  QLabel* labelVersion_;
  QLabel* labelWait_;
  QLabel* imageUser_;
  QLabel* labelCompany_;
  QLabel* labelAimda_;
  QComboBox* comboAimda_;
  QLabel* labelDate_;
  QLineEdit* maskEdBoxDate_;
  QLabel* labelPass_;
  QLineEdit* textPassword_;
  QToolButton* toolbarOk_;
  QToolButton* toolbarExit_;
  QProgressBar* progress_;
  QTimer* timerBlink_;
  QTimer* timerWait_;
  QString progPassword_;
  bool checkDone_ = false;
};

}  // namespace gvia
