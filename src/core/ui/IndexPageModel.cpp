/*
 * Keeps a sliding stretch of a table's rows in memory and extends it at either end through an
 * IndexPager. setPager, showFirst and seek replace the stretch; fetchMore and fetchBefore add to
 * it, continuing from its last or first row. Two flags record whether an end of the table has been
 * reached, judged by a page coming back short. followScrolling ties fetchBefore to a view, and
 * followTyping supplies the delayed start of a search.
 */
#include "core/ui/IndexPageModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "core/ui/RecordsetModel.h"

namespace gvia {

QTimer* followTyping(QObject* owner, const QList<QLineEdit*>& boxes, std::function<void()> search) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QStringLiteral("TimerTyping"));
  timer->setInterval(kTypingPauseMs);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, owner, std::move(search));
  // textEdited fires for the user's edits but not for setText, so filling a box from code starts
  // no search. Starting a running timer sets it back to the full pause.
  for (QLineEdit* box : boxes) QObject::connect(box, &QLineEdit::textEdited, timer, qOverload<>(&QTimer::start));
  return timer;
}

IndexPageModel::IndexPageModel(QList<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void IndexPageModel::setPager(std::unique_ptr<IndexPager> pager) {
  pager_ = std::move(pager);
  fieldIndexes_.clear();
  // A recordset without rows serves only to look up field positions. They must be ready before
  // showFirst, because its reset makes attached views read cells.
  const Recordset head(pager_ ? pager_->fieldNames() : QStringList{}, {});
  for (const ListColumn& column : columns_) fieldIndexes_ << head.fieldIndex(column.field);
  showFirst();
}

void IndexPageModel::reset(QList<QVariantList> rows, bool atStart, bool atEnd) {
  beginResetModel();
  rows_ = std::move(rows);
  atStart_ = atStart;
  atEnd_ = atEnd;
  endResetModel();
}

void IndexPageModel::showFirst() {
  if (!pager_) {
    reset({}, true, true);
    return;
  }
  QList<QVariantList> rows = pager_->first(kPage);
  // A short page means the end. With exactly 60 rows in the table the flag stays false until the
  // next fetchMore gets nothing.
  const bool atEnd = rows.size() < kPage;
  reset(std::move(rows), true, atEnd);
}

std::optional<int> IndexPageModel::seek(const QVariantList& keyValues) {
  if (!pager_) return std::nullopt;
  QList<QVariantList> found = pager_->atOrAfter(keyValues, kPage);
  // Leaving before any member is changed is what keeps the current rows in place on a failed
  // search.
  if (found.isEmpty()) return std::nullopt;
  const bool atEnd = found.size() < kPage;
  QList<QVariantList> rows = pager_->before(found.first(), kPageBefore);
  // The rows before the match come first, so their count is the match's row: 30 when a full page
  // precedes it, or 12, with atStart set, when only 12 do.
  const int row = int(rows.size());
  const bool atStart = row < kPageBefore;
  rows << found;
  reset(std::move(rows), atStart, atEnd);
  return row;
}

Recordset IndexPageModel::recordsetAt(int row) const {
  // A row out of range gives a recordset that has the field names but no row.
  Recordset one(pager_ ? pager_->fieldNames() : QStringList{},
                row >= 0 && row < rows_.size() ? QList<QVariantList>{rows_.at(row)} : QList<QVariantList>{});
  return one;
}

void IndexPageModel::setStoredValue(int row, const QString& field, const QVariant& value) {
  const int column = Recordset(pager_ ? pager_->fieldNames() : QStringList{}, {}).fieldIndex(field);
  if (row < 0 || row >= rows_.size() || column < 0) return;
  rows_[row][column] = value;
  // The whole row is announced, since the field may be shown in several columns or in none.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int IndexPageModel::fetchBefore() {
  if (!canFetchBefore()) return 0;
  QList<QVariantList> rows = pager_->before(rows_.first(), kPage);
  // Set even when nothing came, so canFetchBefore turns false and the pager is not asked again.
  atStart_ = rows.size() < kPage;
  if (rows.isEmpty()) return 0;
  const int n = int(rows.size());
  beginInsertRows({}, 0, n - 1);
  rows << rows_;
  rows_ = std::move(rows);
  endInsertRows();
  // Rows already held have moved down by this number, which followScrolling uses to correct the
  // scroll position.
  return n;
}

bool IndexPageModel::canFetchMore(const QModelIndex& parent) const {
  // An empty model has no last row to continue from, so it never asks for more.
  return !parent.isValid() && pager_ && !rows_.isEmpty() && !atEnd_;
}

void IndexPageModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  QList<QVariantList> rows = pager_->after(rows_.last(), kPage);
  atEnd_ = rows.size() < kPage;
  if (rows.isEmpty()) return;
  beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size()) - 1);
  rows_ << rows;
  endInsertRows();
}

// Call this after the view has been given this model: the selection model connected below is the
// one the view has now.
void IndexPageModel::followScrolling(QTableView* view) {
  QScrollBar* bar = view->verticalScrollBar();
  // Checked once the view has settled: a seek passes the top on its way to the row found.
  auto fill = [this, view, bar](bool byScrolling) {
    if (view->model() != this || !canFetchBefore()) return;
    if (byScrolling ? bar->value() != bar->minimum() : view->currentIndex().row() != 0) return;
    const int n = fetchBefore();
    if (n == 0) return;
    // The bar counts rows in one scroll mode and pixels in the other. After 60 new rows it moves
    // by 60, or by 1440 with rows 24 pixels high, so the same rows stay in sight.
    const int step = view->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                         ? 1
                         : qMax(1, view->verticalHeader()->defaultSectionSize());
    bar->setValue(bar->value() + n * step);
  };
  connect(bar, &QScrollBar::valueChanged, this, [this, bar, fill](int value) {
    if (value == bar->minimum()) QTimer::singleShot(0, this, [fill] { fill(true); });
  });
  // Moving to the top row with the keyboard may leave the bar where it was, with no valueChanged,
  // so the current row is watched as well.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, fill](const QModelIndex& current) {
            if (current.row() == 0) QTimer::singleShot(0, this, [fill] { fill(false); });
          });
}

int IndexPageModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int IndexPageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant IndexPageModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.column() >= fieldIndexes_.size()) return {};
  const int field = fieldIndexes_.at(index.column());
  // A column whose field the pager does not supply shows as blank cells.
  if (field < 0) return {};
  return listCellText(rows_.at(index.row()).at(field), columns_.at(index.column()));
}

QVariant IndexPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && section < columns_.size())
    return ListColumnHeading(columns_.at(section));
  // Rows get no heading; a number here would count from the first row held, not from the start of
  // the table.
  return {};
}

}  // namespace gvia
