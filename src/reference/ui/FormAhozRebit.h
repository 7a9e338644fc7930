#pragma once

#include "core/ui/Pickers.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QToolBar;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// Adds rate periods of a bank interest table one after another, or changes one period: a
// dialog of the code-tables editor, which tells add from update by its pressed button.
class FormAhozRebit : public PickerForm {
  Q_OBJECT
 public:
  explicit FormAhozRebit(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[4];  // table code, first day, last day, percent
  QLabel* LabelTavlaBank;
  QLabel* LabelSogName;
  QToolBar* ToolbarTvltBnk;
  QAction* ButtonTvltBnk;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();
  void openTablePicker();
  // The rates of the older per-table rate table for the table in box 0.
  void openOlderRates();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void leaveTableCode();
};

// The rates of the older per-table rate table (AHOZIRIBIT) for one table, read only, shown
// from the rate-period dialog; closing gives the dialog's field the focus back.
class FormAhozimInTavla : public PickerForm {
  Q_OBJECT
 public:
  explicit FormAhozimInTavla(QWidget* parent = nullptr);

  QTableView* DBGridTable;
  RecordsetModel* DataList;

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
