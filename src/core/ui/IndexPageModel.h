#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/IndexPager.h"
#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"

class QLineEdit;
class QTableView;
class QTimer;

namespace gvia {

// A read-only grid model over a whole table in the order of one of its indexes, read a page at
// a time: the grid holds the rows around the one sought and reads more as it is scrolled
// towards either end. A search costs a seek and a page, whatever the size of the table, and
// nothing counts the rows. Columns as RecordsetModel shows them.
// (No Q_OBJECT: the model adds no signals or slots of its own.)
class IndexPageModel : public QAbstractTableModel {
 public:
  // Rows read at a time after a row, and before it.
  static constexpr int kPage = 60;
  static constexpr int kPageBefore = 30;

  explicit IndexPageModel(QList<ListColumn> columns, QObject* parent = nullptr);

  // Shows the table through the pager, from its first row.
  void setPager(std::unique_ptr<IndexPager> pager);
  IndexPager* pager() const { return pager_.get(); }

  // Rereads the rows from the first one.
  void showFirst();
  // Rereads the rows around the first row whose key is at or after the values and gives its
  // place; nullopt, with the rows left as they were, when every key is before the values.
  std::optional<int> seek(const QVariantList& keyValues);

  // The row as a recordset of one row.
  Recordset recordsetAt(int row) const;
  // Puts a value just written to the table into the row held, and redraws the row.
  void setStoredValue(int row, const QString& field, const QVariant& value);

  // Reads the rows before the first one held; gives how many came.
  int fetchBefore();
  bool canFetchBefore() const { return pager_ && !rows_.isEmpty() && !atStart_; }

  // Keeps the view's rows coming when it reaches the first row held (more come at the end
  // through fetchMore, as Qt asks for them).
  void followScrolling(QTableView* view);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  void reset(QList<QVariantList> rows, bool atStart, bool atEnd);

  QList<ListColumn> columns_;
  QList<int> fieldIndexes_;
  std::unique_ptr<IndexPager> pager_;
  QList<QVariantList> rows_;
  bool atStart_ = true;
  bool atEnd_ = true;
};

// How long typing must pause before a search grid follows it.
constexpr int kTypingPauseMs = 150;

// A one-shot timer that runs the search once typing in any of the boxes pauses: each edit by
// the user starts it again. Named TimerTyping; the search should stop it when run another way.
QTimer* followTyping(QObject* owner, const QList<QLineEdit*>& boxes, std::function<void()> search);

}  // namespace gvia
