#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "core/data/Recordset.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "שטר/שיק": the bills and cheques of a file of type 01, one CHECKS row of the current file
// (CurTikNum) under the serial in MaskEdBoxChecks(0). Leaving the serial box switches between
// adding (a free serial) and updating (a stored instrument); OK adds or rewrites the row and,
// after an addition, can prepare the next instrument of a series; "מחיקה" deletes it. The
// mode lives in ModeChecks.
class FormChecks : public QWidget {
  Q_OBJECT
 public:
  explicit FormChecks(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;

  QLabel* LabelTikNum = nullptr;
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelAction = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelSogBank = nullptr;
  QToolButton* ToolbarBank = nullptr;
  QToolButton* ToolbarCheckNum = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdDel = nullptr;

  MaskEdBox* MaskEdBoxChecks(int index) const { return masks_.value(index); }
  QLineEdit* MyText(int index) const { return texts_.value(index); }

  // Loads the current row of a recordset of CHECKS; a Null column leaves its box as it is.
  void GetFields(const Recordset& row);

  // The openers: a new instrument of the current file under its next serial, or the
  // instrument of a card's current row.
  void OpenForNew(QWidget* caller, const QString& sogTikText);
  void OpenForUpdate(QWidget* caller, const QString& sogTikText, const Recordset& row);

  // The steps the form's events run, public for the windows that drive it.
  void NumberLeft();
  void CmdOk_Click();
  void CmdDel_Click();
  void OpenBankPicker();
  // F2 in the serial box or the list button: the file's instruments to pick one from.
  void OpenChecksList();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void fieldLeft(QWidget* field);
  bool proposeNextNumber();
  void prepareNextInSeries();
  void focusNumberBox();

  QMap<int, MaskEdBox*> masks_;
  QMap<int, QLineEdit*> texts_;
};

}  // namespace gvia
