#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvia {

class MaskEdBox;

// "פרטים נוספים עבור תיק מסוג '77' - תיק מהבנק": seven columns of the bank tie row (BANK_11)
// of the current internal file, CurTikNum.
class FormSogTikBank : public QWidget {
  Q_OBJECT
 public:
  explicit FormSogTikBank(QWidget* parent = nullptr);

  QLabel* LabelTikNum;
  QLineEdit* Text_Box[3];  // the bank file number, its serial, the sub-procedure
  MaskEdBox* MaskEdBoxTikIzrahi;
  QComboBox* ComboKodHalikh;
  QComboBox* ComboZehoi;
  QRadioButton* OptionSogTik[2];
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void GetFields();
  // False when a box holds what its column cannot take (a message has been shown).
  bool PutFields();
  void CmdOk_Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace gvia
