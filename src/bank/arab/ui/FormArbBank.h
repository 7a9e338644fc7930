#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// "פרטי המשרד לבנק הערבי": the office's details that head and end the Arab bank's file
// (ARBBANK), entered and changed by the office. Opens on the stored details, if any.
class FormArbBank : public QDialog {
  Q_OBJECT

 public:
  explicit FormArbBank(QWidget* parent = nullptr);

  // Saves the details, or says why not and keeps the dialog open.
  void CmdOkClick();

  // Opens the dialog modally; true when the details were saved.
  static bool EditOfficeDetails(QWidget* parent);

  QLabel* LabelNote = nullptr;
  QLineEdit* TextId = nullptr;
  QLineEdit* TextName = nullptr;
  QLineEdit* TextProgram = nullptr;
  QLineEdit* TextTel = nullptr;
  QLineEdit* TextFax = nullptr;
  QLineEdit* TextBank = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
};

}  // namespace gvia
