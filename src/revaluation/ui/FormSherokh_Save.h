#pragma once

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gvia {

// "שמירת טבלת חישובים מהשערוך": saves the calculator's calculations as a numbered set in the
// office database, where every workstation sees it, and empties the calculator. The calculator
// proposes the number in TextNum before showing it.
class FormSherokh_Save : public QWidget {
  Q_OBJECT

 public:
  explicit FormSherokh_Save(QWidget* parent = nullptr);

  void CmdOkClick();

  QLineEdit* TextNum = nullptr;
  QLineEdit* TextName = nullptr;
  QDateEdit* DTPickerSave = nullptr;
  QPlainTextEdit* TextRem = nullptr;
  QLabel* LabelStatus = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

 private:
  // Refuses a number that is not a whole number: the message, and the box selected again.
  bool checkNumber();
};

}  // namespace gvia
