#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// Starts an office's incoming mail numbering again at 001 once its file 999 was taken in:
// removes the office's received-files rows, optionally its events and its mail files in the
// mail folders. The reserved office number 99 clears the mail files of every office instead.
class FormLishkaZeroMail : public QWidget {
  Q_OBJECT
 public:
  explicit FormLishkaZeroMail(QWidget* parent = nullptr);
  void CmdZero_Click();

 private:
  void showOfficeName();

  QLineEdit* MyMaskEdBox4 = nullptr;
  QLabel* LabelSogHozlp = nullptr;
  QCheckBox* CheckMail0 = nullptr;
  QCheckBox* CheckMail1 = nullptr;
  QCheckBox* CheckDir[3] = {};
  QLineEdit* TextMail[3] = {};
  QPushButton* CmdZero = nullptr;
  QPushButton* CmdCancel = nullptr;
};

}  // namespace gvia
