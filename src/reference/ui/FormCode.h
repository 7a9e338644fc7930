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
// lookup of an entry window, to add the code typed there. It saves on the table it was opened
// for: the editor's row, or the lookup's table, box and label, kept by openForLookup.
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
  // Opened by a code box's lookup to add the code typed there: the table, the box and its label
  // are the form's own from now on, whatever another picker or the code tables take meanwhile.
  void openForLookup(const PickTable& table, QLineEdit* box, QLabel* label);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool openedFromEditor() const;

  PickTable lookupTable_;
};

}  // namespace gvia
