#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// The frame shared by the two windows that start an office's numbering again at 001 (incoming
// mail and outgoing requests): the office box with its picker and name, two checks for what to
// empty, the office's own three folders (shown, never typed: a typed path would steer the
// deletion anywhere) and the start / cancel buttons. The window itself decides what starting
// does.
struct OfficeResetTexts {
  QString objectName;
  QString title;
  QString checks[2];
  QString folderFrame;
  QString folderCaptions[3];
  QString folders[3];
  QString allOfficesCode;  // the reserved office number that means "every office"
};

class OfficeResetForm : public QWidget {
  Q_OBJECT
 public:
  virtual void CmdZero_Click() = 0;

  QLineEdit* MyMaskEdBox4 = nullptr;
  QLabel* LabelSogHozlp = nullptr;
  QCheckBox* CheckMail[2] = {};
  QCheckBox* CheckDir[3] = {};
  QLineEdit* TextMail[3] = {};
  QPushButton* CmdZero = nullptr;
  QPushButton* CmdCancel = nullptr;

 protected:
  OfficeResetForm(const OfficeResetTexts& texts, QWidget* parent);
  // The office typed, two digits.
  QString office() const;

 private:
  void showOfficeName();
  QString allOfficesCode_;
};

}  // namespace gvia
