#pragma once

#include <QMap>

#include "finance/ui/GridEditorForm.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace gvia {

// "קרנות בתיק": the principal sums of a general file in KRANOT_KLALI, each with its type of
// the file type (SOGKEREN_KLALI), bank details, bill number, foreign sum, remark and
// revaluation method with its parameters. The types of the file type are kept from a small
// toolbar while a principal is edited.
class FormKranotKlali : public GridEditorForm {
  Q_OBJECT
 public:
  explicit FormKranotKlali(QWidget* parent = nullptr);

  QString SogKerenCode;
  QLabel* LabelTikNum = nullptr;
  QLabel* LabelSogTikNum = nullptr;
  QLabel* LabelSogTikName = nullptr;
  QComboBox* ComboSogKeren = nullptr;
  QComboBox* ComboMatbea = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QWidget* FrameAhozim = nullptr;
  QWidget* FrameTvlatBank = nullptr;
  QWidget* FrameAhozShnati = nullptr;
  QToolBar* ToolbarSogKeren = nullptr;
  QAction* ButtonDelSog = nullptr;
  QAction* ButtonUpSog = nullptr;
  QAction* ButtonAddSog = nullptr;
  QPlainTextEdit* TextSipor = nullptr;  // box 7 of Text_Box

  QLineEdit* Text_Box(int index) const { return boxes_.value(index); }

  void ClearFields() override;
  void GetFields() override;
  void FillSogKeren();
  void FillSogTvlaBank();

  // The check of the serial box when it is left.
  void SerialLeft();
  void DeleteSogKeren();
  void UpdateSogKeren();
  void AddSogKeren();

 protected:
  QString gridSql() const override;
  QVariantList gridParams() const override;
  QString serial() const override;
  void setSerial(const QString& serial) override;
  bool typeRefused() const override;
  QString typeRefusedText() const override;
  void focusTypeControl() override;
  QList<QWidget*> detailFields() const override;
  QVariantMap columns() const override;
  QList<QLineEdit*> numberBoxes() const override;
  QList<ShownColumn> shownColumns() const override;
  bool entryHolds() override;
  // Before a new principal is saved: its serial is a number of 1 to 99, written with two digits,
  // that no principal of the file holds; false, the box refused and focused, otherwise. The
  // serial the window proposed, taken meanwhile at another station, passes: the save then
  // offers the next free one.
  bool SerialHolds();
  void lastRowDeleted() override { ClearFields(); }
  void rowSaved() override;

 private:
  void methodChosen();
  void fieldLeft(QWidget* field);
  QMap<int, QLineEdit*> boxes_;
  // The fund kinds the list shows, as read, in its order: a kind is deleted only as read.
  QList<HeldRow> kinds_;
  // What this window last opened the kind dialog for: after an add the list stands on the kind
  // added, else on the kind the principal holds, whatever the code tables opened the dialog for
  // meanwhile.
  QString kindDialogMode_;
  // The serial last proposed for a new principal.
  QString proposedSerial_;
};

}  // namespace gvia
