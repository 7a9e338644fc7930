#pragma once

#include "core/ui/Pickers.h"

class QLabel;
class QPushButton;

namespace gvia {

class MaskEdBox;

// Adds the price index of a month or changes the value of one (ModeMadadim "Add" or
// "Update"): a dialog of the code-tables editor, which it leaves standing on the row written.
class FormMadadim : public PickerForm {
  Q_OBJECT
 public:
  explicit FormMadadim(QWidget* parent = nullptr);

  MaskEdBox* MaskEdBoxMadad[3];  // year, month, value
  QLabel* LabelLastMadad;
  QLabel* LabelStatus;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
