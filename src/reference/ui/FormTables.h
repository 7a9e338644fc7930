#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;

namespace gvia {

class RecordsetModel;

// The Execution Office's lists in the communication database, one table at a time, read only;
// F9 on the events table marks or clears the event kinds the mail intake lists.
class FormTables : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTables = 8;
  explicit FormTables(QWidget* parent = nullptr);

  QComboBox* ComboTables;
  QTableView* DBGridTables[kTables];
  RecordsetModel* DataTables[kTables];
  QLabel* GridCaption[kTables];
  int CurTable = 0;

  // Shows the table of an entry (0 to 7), read afresh.
  void ComboTablesClick(int index);
  // F9 on the events grid: toggles the mark of its current row.
  void ToggleMark();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the browser (the Communication menu's "טבלאות") on its first table, also when it is
// already open.
FormTables* ShowExecutionCodeTables();

}  // namespace gvia
