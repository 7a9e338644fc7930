#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"

namespace gvia {

// A value as a list's column shows it: as stored, or a date, time, digit mask or number
// written in the column's pattern; Null and a blank text are the empty text, and a text that
// the pattern cannot write (no number, or not all digits for a mask) stands as stored.
QString listCellText(const QVariant& value, const ListColumn& column);

// A read-only grid model over a recordset: one column per ListColumn, numbers and dates
// written with the column's pattern. The grids of the lists and the code-table editor show
// their rows through it.
class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordsetModel(QList<ListColumn> columns, QObject* parent = nullptr);

  void setRecordset(Recordset rows);
  const Recordset& recordset() const { return rows_; }
  // The recordset stands on the row (the grid's current row).
  Recordset& recordsetAt(int row);
  // Tells the grid that the row's values changed in the recordset (an edit through recordsetAt).
  void rowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QList<ListColumn> columns_;
  QList<int> fieldIndexes_;
  Recordset rows_;
};

}  // namespace gvia
