#include "core/ui/ReadOnlyGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace gvia {

namespace {

// Widens a grid's columns to what they hold each time its rows come, never narrowing a column
// below the width its window gave it. A column of long free text stops at a width of its own
// and shows the rest cut, as a remark does. It works once the event loop turns: a grid's own
// model and header signal while the grid is taken down, when nothing may touch it, and the
// fitter goes with the grid before such a call is delivered.
class ColumnFitter : public QObject {
 public:
  explicit ColumnFitter(QTableView* grid) : QObject(grid), grid_(grid) {
    connect(
        grid->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { follow(); },
        Qt::QueuedConnection);
    follow();
  }

 private:
  void follow() {
    QAbstractItemModel* model = grid_->model();
    if (model != model_) {
      if (model_) disconnect(model_, nullptr, this, nullptr);
      model_ = model;
      if (model) {
        connect(
            model, &QAbstractItemModel::modelReset, this, [this] { fit(); }, Qt::QueuedConnection);
        connect(
            model, &QAbstractItemModel::rowsInserted, this, [this] { fit(); }, Qt::QueuedConnection);
        connect(
            model, &QAbstractItemModel::layoutChanged, this, [this] { fit(); }, Qt::QueuedConnection);
      }
    }
    fit();
  }
  void fit() {
    if (!model_) return;
    const int widest = grid_->fontMetrics().averageCharWidth() * 50;
    const QAbstractItemView* view = grid_;  // the table keeps its measure protected
    for (int column = 0; column < model_->columnCount(); ++column) {
      if (grid_->isColumnHidden(column)) continue;
      const int wants = std::min(widest, std::max(view->sizeHintForColumn(column),
                                                  grid_->horizontalHeader()->sectionSizeHint(column)));
      if (wants > grid_->columnWidth(column)) grid_->setColumnWidth(column, wants);
    }
  }

  QTableView* grid_;
  QPointer<QAbstractItemModel> model_;
};

}  // namespace

void SetUpReadOnlyGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  new ColumnFitter(grid);
}

int GridRow(const QTableView* grid) {
  const QAbstractItemModel* model = grid->model();
  if (!model || model->rowCount() == 0) return -1;
  const QModelIndex current = grid->currentIndex();
  return current.isValid() ? current.row() : 0;
}

void GoToGridRow(QTableView* grid, int row) {
  const QAbstractItemModel* model = grid->model();
  if (!model || row < 0 || row >= model->rowCount()) return;
  grid->setCurrentIndex(model->index(row, 0));
}

}  // namespace gvia
