#pragma once

#include "core/ui/Pickers.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

class MaskEdBox;

// Adds a bank interest table or changes the name and Execution Office number of one: a dialog
// of the code-tables editor, which tells add from update by its pressed button.
class FormTavlatBank : public PickerForm {
  Q_OBJECT
 public:
  explicit FormTavlatBank(QWidget* parent = nullptr);

  MaskEdBox* MaskEdBoxCode;
  QLineEdit* MyText[2];  // name, Execution Office number
  QLabel* LabelSogName;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void leaveCode();
};

}  // namespace gvia
