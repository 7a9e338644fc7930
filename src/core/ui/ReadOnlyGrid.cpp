#include "core/ui/ReadOnlyGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableView>

namespace gvia {

namespace {

// What a window takes round a grid that spans it: the window manager's frame and the window's
// margins on both sides.
constexpr int kWindowEdges = 60;

// Widens a grid's columns to what they hold each time its rows come, never narrowing a column
// below the width its window gave it. A column of long free text stops at a width of its own
// and shows the rest cut, as a remark does. It works once the event loop turns: a grid's own
// model and header signal while the grid is taken down, when nothing may touch it, and the
// fitter goes with the grid before such a call is delivered.
class ColumnFitter : public QObject {
 public:
  explicit ColumnFitter(QTableView* grid) : QObject(grid), grid_(grid) {
    setObjectName(QStringLiteral("ColumnFitter"));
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
        connect(
            model, &QAbstractItemModel::dataChanged, this, [this] { fit(); }, Qt::QueuedConnection);
      }
    }
    fit();
  }

 public:
  void fit() {
    if (!model_) return;
    const int widest = grid_->fontMetrics().averageCharWidth() * 50;
    const QAbstractItemView* view = grid_;  // the table keeps its measure protected
    const QHeaderView* header = grid_->horizontalHeader();
    int columns = 0;  // the width the columns take at their own widths
    for (int column = 0; column < model_->columnCount(); ++column) {
      if (grid_->isColumnHidden(column)) continue;
      const int wants =
          std::min(widest, std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)));
      if (wants > grid_->columnWidth(column)) grid_->setColumnWidth(column, wants);
      // A column stretched over the rest of the grid counts at the width it asks (a stretched
      // last column keeps at least the width a column starts with).
      if (header->sectionResizeMode(column) == QHeaderView::Stretch)
        columns += std::max(wants, header->minimumSectionSize());
      else if (header->stretchLastSection() && header->visualIndex(column) == header->count() - 1)
        columns += std::max(wants, header->defaultSectionSize());
      else
        columns += grid_->columnWidth(column);
    }
    // The grid is at least as wide as its columns, so the window it stands in opens with every
    // column in view, up to the screen's width less a window's frame and margins (a wider grid
    // scrolls).
    const QScreen* screen = grid_->screen() ? grid_->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() - kWindowEdges : 800;
    // The row header counts at the width its numbers ask, also while the window is yet to be
    // shown (a header not shown yet has no width of its own).
    const QHeaderView* rows = grid_->verticalHeader();
    const int numbers =
        rows->isHidden() ? 0 : std::max(rows->sizeHint().width(), rows->isVisible() ? rows->width() : 0);
    const int frame = 2 * grid_->frameWidth() + numbers +
                      grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    grid_->setMinimumWidth(std::min(columns + frame, most));
  }


 private:
  QTableView* grid_;
  QPointer<QAbstractItemModel> model_;
};

}  // namespace

void SetUpReadOnlyGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid for the window's next box: a grid of whole rows has no cell to tab to
  // (the arrows move between its rows).
  grid->setTabKeyNavigation(false);
  new ColumnFitter(grid);
}

void FitGridNow(QTableView* grid) {
  if (QObject* fitter = grid->findChild<QObject*>(QStringLiteral("ColumnFitter"), Qt::FindDirectChildrenOnly))
    static_cast<ColumnFitter*>(fitter)->fit();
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
