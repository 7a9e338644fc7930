#pragma once

#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariantList>
#include <memory>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

// One table searched by one of its named indexes, as the forms look up a code, a file or a
// party: seek by the index's key (=, >=, >, <=, <), then walk on in index order. The search
// statements are prepared once per connection, so a seek in a loop costs no re-parse.
// "PrimaryKey" names the table's primary key.
class IndexedTable {
 public:
  IndexedTable(const Database& db, const QString& table, const QString& indexName);

  const QString& table() const { return table_; }
  const QStringList& keyColumns() const { return keys_; }

  // Seeks the first row (in index order, or the last for <= and <) that meets the
  // comparison; fewer values than key columns compare the leading columns only.
  bool seek(const QString& comparison, const QVariantList& keyValues);
  bool noMatch() const { return noMatch_; }

  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  bool eof() const { return row_.eof(); }

  QVariant value(const QString& field) const { return row_.value(field); }
  QString text(const QString& field) const { return row_.text(field); }

  // The current row, updatable: edit(), setValue(), update(), deleteCurrent().
  Recordset& current() { return row_; }
  const Recordset& current() const { return row_; }

 private:
  // Reads the key columns and the table's columns from the schema.
  void learn(const QString& indexName);
  void step(bool forward);
  void load(const QString& sql, const QVariantList& params);
  void load(Statement& statement, const QVariantList& params);
  const std::shared_ptr<Statement>& seekStatement(const QString& comparison, int keyCount);
  QString selectHead() const;
  QString orderBy(bool descending) const;

  Database db_;
  QString table_;
  QStringList keys_;
  QStringList columns_;
  Recordset row_;
  // Seek statements by comparison (=, >=, >, <=, <) and number of key values, prepared on
  // first use.
  static constexpr int kComparisons = 5;
  static constexpr int kMaxKeys = 10;
  std::shared_ptr<Statement> seekStatements_[kComparisons][kMaxKeys + 1];
  bool noMatch_ = true;
};

// Opens a table with the named index current. The table name must be spelled as stored.
IndexedTable OpenTableIndexed(const QString& path, const QString& table, const QString& indexName);

}  // namespace gvia
