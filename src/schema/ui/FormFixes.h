#pragma once

#include <QWidget>

#include "core/data/Recordset.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace gvia {

// The registry of one database's numbered fixes, where the user marks fixes with F9 to be
// carried out again at the next start. Closing it after a change ends the program, so the
// marked fixes run at the next start.
class FormFixes : public QWidget {
  Q_OBJECT
 public:
  explicit FormFixes(QWidget* parent = nullptr);

  // Shows the FIXES registry of the database at the path.
  void LoadTable(const QString& MyMdb);

  bool changed() const { return changed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillRow(int row);
  void toggleCurrent();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelMdb = nullptr;
  QTableView* DBGridFixes = nullptr;
  QStandardItemModel* DataFixes = nullptr;
  QPushButton* CmdCancel = nullptr;
  Recordset fixes_;
  bool changed_ = false;
};

}  // namespace gvia
