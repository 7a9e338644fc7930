#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/data/Database.h"

namespace gvia {

// A table read in the order of one of its indexes a page at a time, as a search grid shows it.
// A seek reads the rows at or after a key; the rows after and before a page come from the
// key of the row at its edge. Each page is a walk of the index from one position (the key
// columns, then the row id, as the seeks order ties), never a count or an offset, so a page
// costs the same in a table of a thousand rows and of a million. Null keys come first, as
// SQLite orders them. "PrimaryKey" names the table's primary key.
class IndexPager {
 public:
  // The rows carry "rowid" first, then the columns (SQL expressions of the program, each may
  // end in "AS name"); no columns means every column of the table. The key columns are read
  // too, after the others, when the columns leave them out.
  IndexPager(const Database& db, const QString& table, const QString& indexName, QStringList columns = {});

  const QString& table() const { return table_; }
  const QStringList& keyColumns() const { return keys_; }
  const QStringList& fieldNames() const { return names_; }

  // The first rows in the index's order.
  QList<QVariantList> first(int limit);
  // The rows whose key is at or after the values (fewer values than key columns compare the
  // leading columns only), in the index's order.
  QList<QVariantList> atOrAfter(const QVariantList& keyValues, int limit);
  // The rows that follow a row read by this pager, and the rows that come before it (in the
  // index's order too, the nearest last).
  QList<QVariantList> after(const QVariantList& row, int limit);
  QList<QVariantList> before(const QVariantList& row, int limit);

 private:
  // One stretch of the index: equal to the leading values, then one bound on the next column.
  struct Stretch {
    QString where;
    QVariantList params;
  };
  QList<QVariantList> walk(const QList<Stretch>& stretches, bool descending, int limit);
  QList<Stretch> stretchesAfter(const QVariantList& values, bool inclusive) const;
  QList<Stretch> stretchesBefore(const QVariantList& values) const;

  Database db_;
  QString table_;
  QStringList keys_;       // the index's columns, then "rowid"
  QString select_;         // "SELECT rowid AS rowid, ... FROM table"
  QStringList names_;      // the names of the columns a row carries
  QList<int> keyFields_;   // where each key column stands in a row
};

}  // namespace gvia
