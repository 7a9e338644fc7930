#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "finance/ui/NumberedEntryForm.h"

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
// window keeps its own mode.
class FormChecks : public NumberedEntryForm {
  Q_OBJECT
 public:
  explicit FormChecks(QWidget* parent = nullptr);

  QLabel* LabelSogBank = nullptr;
  QToolButton* ToolbarBank = nullptr;
  QToolButton* ToolbarCheckNum = nullptr;

  MaskEdBox* MaskEdBoxChecks(int index) const { return masks_.value(index); }
  QLineEdit* MyText(int index) const { return texts_.value(index); }

  // Loads the current row of a recordset of CHECKS; a Null column leaves its box as it is.
  void GetFields(const Recordset& row) override;
  void ClearFields() override;

  // The steps the form's events run, public for the windows that drive it.
  void OpenBankPicker();
  // F2 in the serial box or the list button: the file's instruments to pick one from.
  void OpenChecksList();

 protected:
  MaskEdBox* numberBox() const override;
  QLineEdit* firstBoxOnNew() const override;
  QVariantMap columns() const override;
  QList<ShownColumn> shownColumns() const override;
  QList<QLineEdit*> numberBoxes() const override;
  QList<QLineEdit*> dateBoxes() const override;
  void prepareAnother() override;
  bool entryHolds() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fieldLeft(QWidget* field);
  // The day of the month of the series being entered (the due date the office typed last), and
  // the due date last proposed: the next proposal keeps that day, or the month's last day.
  int seriesDay_ = 0;
  QString proposedDue_;
};

}  // namespace gvia
