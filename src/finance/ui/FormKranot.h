#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "core/data/Recordset.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "קרנות בתיק": the principal sums of an ordinary file (types 02 to 06), one KRANOT row of
// the current file (CurTikNum) under the number in MaskEdBoxKranot(0). Leaving the number box
// switches between adding (a free number) and updating (a stored principal); OK adds or
// rewrites the row, "מחיקה" deletes it. The mode lives in ModeKranot.
class FormKranot : public QWidget {
  Q_OBJECT
 public:
  explicit FormKranot(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;

  QLabel* LabelTikNum = nullptr;
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelAction = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelNoMAM = nullptr;
  QLabel* LabelPitsul = nullptr;
  QLabel* LabelAhozMam = nullptr;
  QComboBox* ComboSogKeren = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QGroupBox* FrameAhozim = nullptr;
  QGroupBox* FrameAhozShnati = nullptr;
  QGroupBox* FrameTvlatBank = nullptr;
  QToolButton* ToolbarKranot = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdDel = nullptr;

  MaskEdBox* MaskEdBoxKranot(int index) const { return masks_.value(index); }
  QLineEdit* MyText(int index) const { return texts_.value(index); }

  // Loads the current row of a recordset that carries the KRANOT columns; a Null column
  // leaves its box as it is. The mode and the labels stay.
  void GetFields(const Recordset& row);
  // Empties the sum and the remarks, puts the working date and a zero percent back and
  // selects the first method and kind; the number, the months and the bank table stay.
  void ClearFields();

  // The openers: a new principal of the current file under its next number (the file entry
  // window, or the card's add command), or the principal of a card's current row.
  void OpenForNew(QWidget* caller, const QString& sogTikText);
  void OpenForUpdate(QWidget* caller, const QString& sogTikText, const Recordset& row);

  // The steps the form's events run, public for the windows that drive it.
  void NumberLeft();
  void CmdOk_Click();
  void CmdDel_Click();
  // F6 in the sum or remarks box: the sum of the third kind without its VAT.
  void SplitVat();
  // F2 in the number box or the list button: the file's principal sums to pick one from.
  void OpenKranotList();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillLists();
  void methodChosen();
  void kindChosen();
  void fieldLeft(QWidget* field);
  bool proposeNextNumber();
  void focusNumberBox();
  QString kindHatakh() const;

  QMap<int, MaskEdBox*> masks_;
  QMap<int, QLineEdit*> texts_;
  QStringList kindClasses_;  // the class (Hatakh) of each entry of the kind list
};

}  // namespace gvia
