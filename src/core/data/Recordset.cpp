/*
 * Walks query rows held in memory and writes changes back one row at a time by row id. openTable
 * and ofRow attach a database and a table to the rows; without a table name the editing calls
 * throw. A write runs from addNew or edit through setValue, which gathers values in pending_, to
 * update, which sends them to the database and reads the row again; cancelUpdate drops them. The
 * values read earlier go along with an edit or a deletion, as the check that the row has not
 * changed.
 */
#include "core/data/Recordset.h"

#include <QDateTime>

namespace gvia {

namespace {
const QString kRowId = QStringLiteral("rowid");
}

Recordset::Recordset(QStringList names, QList<QVariantList> rows)
    : names_(std::move(names)), rows_(std::move(rows)) {}

// The row id is selected first, under a fixed name, so column 0 is the id: currentRowId reads it
// there and setValue refuses to write it. where and orderBy join the SQL as they stand; only
// params are bound.
Recordset Recordset::openTable(const Database& db, const QString& table, const QString& where,
                               const QVariantList& params, const QString& orderBy) {
  QString sql = QStringLiteral("SELECT rowid AS rowid, * FROM ") + quoteName(table);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
  Recordset rs = db.query(sql, params);
  rs.db_ = db;
  rs.table_ = table;
  return rs;
}

// names must begin with the row id, as openTable's do, since currentRowId reads column 0. An empty
// row gives a recordset without rows, at eof from the start.
Recordset Recordset::ofRow(const Database& db, const QString& table, QStringList names,
                           QVariantList row) {
  QList<QVariantList> rows;
  if (!row.isEmpty()) rows << std::move(row);
  Recordset rs(std::move(names), std::move(rows));
  rs.db_ = db;
  rs.table_ = table;
  return rs;
}

int Recordset::fieldIndex(const QString& name) const {
  // Letters fold one UTF-16 unit to one, so names of other lengths never match.
  for (int i = 0; i < names_.size(); ++i)
    if (names_.at(i).size() == name.size() && names_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int Recordset::requireColumn(const QString& field) const {
  const int column = fieldIndex(field);
  if (column < 0)
    throw GviaError(err::General + 265, QStringLiteral("Item not found in this collection: %1").arg(field));
  return column;
}

QVariant Recordset::value(const QString& field) const {
  const int column = requireColumn(field);
  // While adding, a field not yet set reads as Null and no current row is needed; while editing,
  // it falls back to the value read.
  if (mode_ != EditMode::None) {
    auto it = pending_.constFind(names_.at(column));
    if (it != pending_.constEnd()) return it.value();
    if (mode_ == EditMode::Add) return QVariant();
  }
  return value(column);
}

QVariant Recordset::value(int column) const {
  if (eof() || bof())
    throw GviaError(err::General + 21, QStringLiteral("No current record."));
  // An ordinal outside the row gives an invalid QVariant instead of throwing.
  return rows_.at(position_).value(column);
}

QDate Recordset::date(const QString& field) const { return dateFromStorage(value(field)); }

void Recordset::requireUpdatable() const {
  if (!updatable())
    throw GviaError(err::General + 27, QStringLiteral("Database or object is read-only."));
}

const Database& Recordset::database() const {
  requireUpdatable();
  return *db_;
}

qint64 Recordset::currentRowId() const { return value(0).toLongLong(); }

// Reads a row again after a write, so that column defaults and values SQLite converted appear as
// stored. Empty when no row has the id.
QVariantList Recordset::readRow(qint64 rowid) const {
  Recordset one = db_->query(
      QStringLiteral("SELECT rowid AS rowid, * FROM ") + quoteName(table_) + QStringLiteral(" WHERE rowid=?"),
      {rowid});
  if (one.recordCount() == 0) return {};
  return one.rows_.first();
}

std::optional<Recordset> Recordset::currentNow(const QStringList& sameRecord) const {
  requireUpdatable();
  Recordset now = openTable(*db_, table_, QStringLiteral("rowid=?"), {currentRowId()});
  if (now.recordCount() == 0) return std::nullopt;
  QVariantMap identity;
  for (const QString& column : sameRecord) identity.insert(column, now.value(column));
  if (!held().changedIn(identity).isEmpty()) return std::nullopt;
  return now;
}

bool Recordset::takeInCurrent(const QStringList& sameRecord) {
  const std::optional<Recordset> now = currentNow(sameRecord);
  // The open edit is dropped whether or not the record is still there.
  cancelUpdate();
  if (!now) return false;
  rows_[position_] = now->rows_.first();
  return true;
}

QVariantMap Recordset::currentAsRead() const {
  QVariantMap row;
  // The ordinal overload of value passes over pending_, so even during an edit the row comes out
  // as read, which the check in update depends on.
  for (int column = 0; column < names_.size(); ++column)
    if (names_.at(column).compare(kRowId, Qt::CaseInsensitive) != 0) row.insert(names_.at(column), value(column));
  return row;
}

HeldRow Recordset::held() const { return {value(kRowId).toLongLong(), currentAsRead()}; }

void Recordset::addNew() {
  requireUpdatable();
  mode_ = EditMode::Add;
  pending_.clear();
}

void Recordset::edit() {
  requireUpdatable();
  currentRowId();  // throws without a current row
  mode_ = EditMode::Edit;
  pending_.clear();
}

void Recordset::setValue(const QString& field, const QVariant& value) {
  if (mode_ == EditMode::None)
    throw GviaError(err::General + 20, QStringLiteral("Update without AddNew or Edit."));
  const int column = requireColumn(field);
  if (column == 0) throw GviaError(err::General + 27, QStringLiteral("The row id cannot be changed."));
  // Keyed by the column's own spelling, so that "num" and "NUM" set one entry and value finds it
  // again.
  pending_.insert(names_.at(column), toStorage(value));
}

// The mode and pending_ are cleared only after both the write and the re-read; if either throws,
// the edit stays open until cancelUpdate or a new addNew or edit.
void Recordset::update() {
  if (mode_ == EditMode::None)
    throw GviaError(err::General + 20, QStringLiteral("Update without AddNew or Edit."));
  qint64 rowid = 0;
  if (mode_ == EditMode::Add) {
    rowid = db_->insertRow(table_, pending_);
    rows_.append(readRow(rowid));
    // A new row goes to the end whatever the sort order, and the position stays: with 3 rows,
    // position 1 remains 1, while position 3 (eof) now stands on the new row.
    if (rows_.size() == 1) position_ = 0;
  } else {
    rowid = currentRowId();
    db_->updateRow(table_, rowid, pending_, currentAsRead());
    rows_[position_] = readRow(rowid);
  }
  lastModified_ = rowid;
  mode_ = EditMode::None;
  pending_.clear();
}

void Recordset::cancelUpdate() {
  mode_ = EditMode::None;
  pending_.clear();
}

void Recordset::deleteCurrent() {
  requireUpdatable();
  const qint64 rowid = currentRowId();
  db_->deleteRow(table_, rowid, currentAsRead());
  // The position stays and the following row moves into it: after deleting row 1 of rows 0 to 2,
  // the old row 2 is current. A loop that deletes must not call moveNext as well.
  rows_.removeAt(position_);
}

// The table's own column list decides what is kept, so columns found only in joined tables are
// left out, and columns the query did not select are absent.
HeldRow HeldRowOf(const Database& db, const QString& table, const Recordset& row) {
  if (row.eof()) return {};
  HeldRow held;
  const Recordset own = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
  for (const QVariantList& column : own.rows()) {
    const QString name = column.first().toString();
    if (row.fieldIndex(name) >= 0) held.asRead.insert(name, row.value(name));
  }
  if (row.fieldIndex(kRowId) >= 0) held.rowid = row.value(kRowId).toLongLong();
  return held;
}

QDate dateFromStorage(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.metaType().id() == QMetaType::QDate) return value.toDate();
  if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().date();
  return dateFromStoredText(value.toString());
}

QDate dateFromStoredText(QStringView text) {
  // The stored form, "yyyy-MM-dd" (a time may follow), is read straight: the format parser costs
  // more than the rest of a date's use where many are read.
  if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-') {
    int digits[8];
    int n = 0;
    // Skips the dashes at 4 and 7: "2024-03-05 14:30" gives 2024, 3 and 5. A non-digit stops the
    // loop short of 8 and leaves the text to the parser below.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
      const char16_t c = text.at(i).unicode();
      if (c < u'0' || c > u'9') break;
      digits[n++] = c - u'0';
    }
    if (n == 8) {
      const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
      if (year >= 1) return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    }
  }
  return QDate::fromString(text.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace gvia
