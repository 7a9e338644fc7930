#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/data/Database.h"

namespace gvia {

// The rows of a query, held in memory with a current position, as the windows, reports and
// fixes walk them. A recordset opened on a table with openTable() is also updatable: new
// rows, edits and deletions go straight to the table by its row id.
class Recordset {
 public:
  Recordset() = default;
  Recordset(QStringList names, QList<QVariantList> rows);

  // An updatable recordset of one table: "SELECT rowid, * FROM table [WHERE ...] [ORDER BY ...]".
  // One row of a table, updatable, as an indexed table holds its current row.
  static Recordset ofRow(const Database& db, const QString& table, QStringList names, QVariantList row);

  static Recordset openTable(const Database& db, const QString& table, const QString& where = {},
                             const QVariantList& params = {}, const QString& orderBy = {});

  bool eof() const { return position_ >= rows_.size() || rows_.isEmpty(); }
  bool bof() const { return position_ < 0 || rows_.isEmpty(); }
  int recordCount() const { return int(rows_.size()); }
  int absolutePosition() const { return position_; }
  void moveFirst() { position_ = 0; }
  void moveLast() { position_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1; }
  void moveNext() { if (position_ < rows_.size()) ++position_; }
  void movePrevious() { if (position_ >= 0) --position_; }
  void moveTo(int row) { position_ = row; }

  const QStringList& fieldNames() const { return names_; }
  // The field's ordinal without regard to letter case, or -1.
  int fieldIndex(const QString& name) const;

  // Values of the current row. A field that does not exist throws.
  QVariant value(const QString& field) const;
  QVariant value(int column) const;
  bool isNull(const QString& field) const { return value(field).isNull(); }
  QString text(const QString& field) const { return value(field).toString(); }
  int toInt(const QString& field) const { return value(field).toInt(); }
  double toDouble(const QString& field) const { return value(field).toDouble(); }
  QDate date(const QString& field) const;

  // A temporary recordset hands its rows over by value, so that
  // `for (const auto& row : db.query(sql).rows())` never walks rows already freed.
  const QList<QVariantList>& rows() const& { return rows_; }
  QList<QVariantList> rows() && { return std::move(rows_); }

  // Editing (updatable recordsets only). An edit or a deletion goes to the row of the current
  // row's id only while that row still holds what was read. Several tables have no key, and a
  // backup put back hands out ids and numbers again, so only the whole row tells the record
  // read from another: a record deleted since at another workstation, another record that
  // took its id over, or the record changed meanwhile at another workstation (whose edit
  // would be overwritten unseen) is refused (err::RecordDeleted) and nothing is written.
  bool updatable() const { return !table_.isEmpty(); }
  // The table and database of an updatable recordset (empty / throws otherwise).
  const QString& tableName() const { return table_; }
  const Database& database() const;
  void addNew();
  void edit();
  void setValue(const QString& field, const QVariant& value);
  void update();
  void cancelUpdate();
  void deleteCurrent();
  std::optional<qint64> lastModified() const { return lastModified_; }

  // The current row as read, by column, without its id (the column named rowid): what a write
  // by the id checks the row still holds. With its id, for a window that writes it back later.
  QVariantMap currentAsRead() const;
  HeldRow held() const;
  // After an edit of the current row was refused as above: the record as it stands now, a
  // recordset of its one row (updatable, on the same table); nothing when it is gone: no row
  // has the id, or the row there holds other values in the columns of sameRecord (those an
  // edit never changes), so it is another record that took the id over.
  std::optional<Recordset> currentNow(const QStringList& sameRecord = {}) const;
  // The same, taken into the current row's place, for a grid that goes on from there (the edit
  // refused is given up); false, the row left as read, when the record is gone.
  bool takeInCurrent(const QStringList& sameRecord = {});

 private:
  enum class EditMode { None, Add, Edit };
  int requireColumn(const QString& field) const;
  void requireUpdatable() const;
  qint64 currentRowId() const;
  QVariantList readRow(qint64 rowid) const;

  QStringList names_;
  QList<QVariantList> rows_;
  int position_ = 0;

  std::optional<Database> db_;
  QString table_;
  EditMode mode_ = EditMode::None;
  QVariantMap pending_;
  std::optional<qint64> lastModified_;
};

// The current row of a query that read one table's row beside other columns (a list joined to
// its code tables) as that table's row held for a later write: the id the query read as rowid
// (0 without one) and the table's own columns as read. A joined row names the table's columns
// first, so a name it shares with a joined table reads the table's value.
HeldRow HeldRowOf(const Database& db, const QString& table, const Recordset& row);

// Reads a stored date (ISO text, with or without a time) back into a QDate.
QDate dateFromStorage(const QVariant& value);
// The same for a stored text.
QDate dateFromStoredText(QStringView text);

}  // namespace gvia
