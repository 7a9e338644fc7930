#pragma once

#include <QList>
#include <QWidget>

#include "shell/Workstations.h"

class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace gvia {

// "הגדרת עמדות": the office's workstations in a grid, with the remark of the current one.
// "עדכן", a double-click or Enter opens the dialog for the current workstation; adding and
// deleting workstations is not offered (the rows come with the database).
class FormAimdot : public QWidget {
  Q_OBJECT

 public:
  explicit FormAimdot(QWidget* parent = nullptr);

  // Opens the dialog for the grid's current workstation and disables this window until the
  // dialog closes. Nothing happens with no workstations.
  void UpAimda();
  // Reads the workstations again and stands on the row at the position.
  void refresh(int position);
  int currentPosition() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fillGrid();
  void showRemark();

  QTableView* grid_;
  QStandardItemModel* model_;
  QLineEdit* textRem_;
  QList<Workstation> rows_;  // the rows of the grid, in its order
  bool placed_ = false;
};

}  // namespace gvia
