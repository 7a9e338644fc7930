#pragma once

#include "core/ui/Pickers.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// Adds an action code to the list of a file type, or updates the name, default sum, debit or
// credit mark and account class of one (ModePeolot "Add" or "Update"). Opened by the
// code-tables editor and by the action screen for a code its list lacks, to which it hands
// the new code's name, sum and mark back.
class FormCodePeola : public PickerForm {
  Q_OBJECT
 public:
  explicit FormCodePeola(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[2];  // file type, code
  QToolBar* ToolbarSogTik;
  QAction* ButtonSogTik;
  QLabel* LabelSogTik;
  QLabel* LabelSogName;
  QLineEdit* MyText[2];         // name, default sum
  QCheckBox* CheckHovaZcot[2];  // "זכות", "חובה"
  QComboBox* ComboHatakh;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();
  void openSogTikPicker();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool fromEditor() const;
  void leaveFileType();
  void leaveCode();
};

}  // namespace gvia
