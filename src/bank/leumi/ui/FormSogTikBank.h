#pragma once

#include <QWidget>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvia {

class MaskEdBox;
struct BankTieDetails;

// "פרטים נוספים עבור תיק מסוג '77' - תיק מהבנק": seven columns of the bank tie row (BANK_11)
// of an internal file: the current one (CurTikNum) when it is opened, held until it is opened
// for another file, which it then shows afresh.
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
  // Shows the window for a file: loaded afresh when it shows another one (or none yet).
  void OpenForFile(const QString& tikNum);
  QString shownTik() const { return tik_; }
  // False when a box holds what its column cannot take (a message has been shown).
  bool PutFields();
  void CmdOk_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString tik_;        // the internal file shown: what the save writes to
  HeldRow held_;       // the tie row as the window read it (id 0: the file had none)
  TypedWork typed_;    // what the office typed since
  // A stored court file the "####/##" box cannot show whole (not six digits), and the box's
  // text as it was shown: the save keeps the stored value unless the box was typed over.
  QVariant unsplitIzrahi_;
  QString izrahiShown_;
  void showTie(const BankTieDetails& tie);
  void clearBoxes();
  QList<QWidget*> boxes() const;
  // After a save refused because another workstation changed the tie row meanwhile.
  void keepTypedTie();
};

}  // namespace gvia
