#pragma once

#include "core/ui/Pickers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

class MaskEdBox;

// Adds a court-interest period or changes one: a dialog of the code-tables editor, which tells
// add from update by its pressed button and stands on the row written once the dialog has saved
// and closed. The rates are annual percents.
class FormAhoziRibit : public PickerForm {
  Q_OBJECT
 public:
  explicit FormAhoziRibit(QWidget* parent = nullptr);

  QLabel* LabelSogName;
  MaskEdBox* MyMaskEdBox[2];  // first day, last day
  QLineEdit* TextRibit[2];    // linked interest, arrears interest, in percent
  QCheckBox* CheckSimple;     // simple interest (Simon1 "k")
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
