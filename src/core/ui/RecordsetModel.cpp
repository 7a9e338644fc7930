#include "core/ui/RecordsetModel.h"

#include "core/input/NumberText.h"
#include "core/report/Report.h"

namespace gvia {

QString listCellText(const QVariant& value, const ListColumn& column) {
  if (value.isNull()) return QString();
  const QString& format = column.format;
  if (format.isEmpty()) return value.toString();
  if (format.contains(QLatin1Char('d'))) {
    const QDate date = dateFromStorage(value);
    return date.isValid() ? date.toString(format) : value.toString();
  }
  // Digit masks and times are written as the reports write them: a blank text shows blank
  // and a text that is not all digits shows as it stands (never as "00-00000-00-0").
  const report::ValueFormat rule(format);
  if (rule.isMask() || rule.isDateOrTime()) return rule.text(value);
  // A number pattern writes numbers; a stored text that is blank or no number stays as it is.
  if (value.typeId() == QMetaType::QString) {
    bool number = false;
    const double v = value.toString().toDouble(&number);
    if (number) return formatNumber(v, format);
    return value.toString().trimmed().isEmpty() ? QString() : value.toString();
  }
  return formatNumber(value.toDouble(), format);
}

RecordsetModel::RecordsetModel(QList<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RecordsetModel::setRecordset(Recordset rows) {
  beginResetModel();
  rows_ = std::move(rows);
  fieldIndexes_.clear();
  for (const ListColumn& column : columns_) fieldIndexes_ << rows_.fieldIndex(column.field);
  endResetModel();
}

Recordset& RecordsetModel::recordsetAt(int row) {
  rows_.moveTo(row);
  return rows_;
}

void RecordsetModel::rowChanged(int row) {
  if (row >= 0 && row < rows_.recordCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_.recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.column() >= fieldIndexes_.size()) return {};
  const int field = fieldIndexes_.at(index.column());
  if (field < 0) return {};
  return listCellText(rows_.rows().at(index.row()).at(field), columns_.at(index.column()));
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && section < columns_.size())
    return ListColumnHeading(columns_.at(section));
  return {};
}

}  // namespace gvia
