#pragma once

#include <QWidget>

class QTableView;
class QToolBar;

namespace gvia {

class RecordsetModel;

// "אינדקס חישובים": the saved sets of calculations. Showing one (a double click, Enter or
// "הצגה") replaces the calculator's calculations with it and opens the calculator again.
class FormSherokh_Index : public QWidget {
  Q_OBJECT

 public:
  explicit FormSherokh_Index(QWidget* parent = nullptr);

  // Loads the set of the grid's current row into the calculator.
  void PicSherokhTable();

  RecordsetModel* DataSaves = nullptr;
  QTableView* DBGrid1 = nullptr;
  QToolBar* Toolbar1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace gvia
