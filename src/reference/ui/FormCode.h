#pragma once

#include <QWidget>

#include "core/ui/Pickers.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

class MaskEdBox;

// Adds or updates one row of a plain code table (a two-digit CODE and a NAME). Opened by the
// code-tables editor (add with a proposed code, update with the code locked) or by a code
// lookup of an entry window, to add the code typed there. It saves on the table in PickData.
class FormCode : public PickerForm {
  Q_OBJECT
 public:
  explicit FormCode(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox;
  QLineEdit* MyText;
  QLabel* LabelSogName;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool openedFromEditor() const;
};

}  // namespace gvia
