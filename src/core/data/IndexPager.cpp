#include "core/data/IndexPager.h"

#include "core/data/IndexedTable.h"
#include "core/data/Recordset.h"

namespace gvia {

using namespace Qt::StringLiterals;

IndexPager::IndexPager(const Database& db, const QString& table, const QString& indexName, QStringList columns)
    : db_(db), table_(table) {
  // The index's columns as its seeks read them (the table and the index are checked there).
  keys_ = IndexedTable(db, table, indexName).keyColumns();
  QStringList select{u"rowid AS rowid"_s};
  if (columns.isEmpty()) select << u"*"_s;
  select << columns;
  select_ = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + quoteName(table);
  names_ = db_.query(select_ + u" LIMIT 0"_s).fieldNames();
  QStringList missing;
  for (const QString& key : keys_)
    if (!names_.contains(key, Qt::CaseInsensitive)) missing << quoteName(key);
  if (!missing.isEmpty()) {
    select_ = u"SELECT "_s + (select + missing).join(u", "_s) + u" FROM "_s + quoteName(table);
    names_ = db_.query(select_ + u" LIMIT 0"_s).fieldNames();
  }
  const Recordset head(names_, {});
  for (const QString& key : keys_) keyFields_ << head.fieldIndex(key);
  keyFields_ << 0;  // the row id
}

QList<QVariantList> IndexPager::first(int limit) { return walk({Stretch{}}, false, limit); }

QList<QVariantList> IndexPager::atOrAfter(const QVariantList& keyValues, int limit) {
  return walk(stretchesAfter(keyValues.mid(0, keys_.size()), true), false, limit);
}

QList<QVariantList> IndexPager::after(const QVariantList& row, int limit) {
  QVariantList values;
  for (int field : keyFields_) values << row.value(field);
  return walk(stretchesAfter(values, false), false, limit);
}

QList<QVariantList> IndexPager::before(const QVariantList& row, int limit) {
  QVariantList values;
  for (int field : keyFields_) values << row.value(field);
  QList<QVariantList> rows = walk(stretchesBefore(values), true, limit);
  std::reverse(rows.begin(), rows.end());
  return rows;
}

namespace {

// The key column at a position of the walk's order: the index's columns, then the row id.
QString orderColumn(const QStringList& keys, int position) {
  return position < keys.size() ? quoteName(keys.at(position)) : u"rowid"_s;
}

// The terms that hold the leading columns equal to the values (a Null value as IS NULL), and
// their bound values.
QStringList equalTerms(const QStringList& keys, const QVariantList& values, int count, QVariantList* params) {
  QStringList terms;
  for (int i = 0; i < count; ++i) {
    if (values.at(i).isNull()) {
      terms << orderColumn(keys, i) + u" IS NULL"_s;
    } else {
      terms << orderColumn(keys, i) + u" = ?"_s;
      *params << values.at(i);
    }
  }
  return terms;
}

}  // namespace

// The stretches that follow the values in the index's order (and the rows equal to them when
// inclusive), nearest first: the rows equal on every value but the last and after it there,
// then equal on one value fewer, and so on. A Null value is passed by every value.
QList<IndexPager::Stretch> IndexPager::stretchesAfter(const QVariantList& values, bool inclusive) const {
  QList<Stretch> out;
  const int n = int(values.size());
  auto prefix = [&](int count) {
    Stretch s;
    s.where = equalTerms(keys_, values, count, &s.params).join(u" AND "_s);
    return s;
  };
  if (inclusive) out << prefix(n);
  for (int j = n - 1; j >= 0; --j) {
    Stretch s = prefix(j);
    const QString bound = values.at(j).isNull() ? orderColumn(keys_, j) + u" IS NOT NULL"_s
                                                : orderColumn(keys_, j) + u" > ?"_s;
    if (!values.at(j).isNull()) s.params << values.at(j);
    s.where = s.where.isEmpty() ? bound : s.where + u" AND "_s + bound;
    out << s;
  }
  return out;
}

// The stretches before the values, nearest first (the walk goes down the index): below the
// last value and then its Nulls, equal on the others; then the same one value further up.
QList<IndexPager::Stretch> IndexPager::stretchesBefore(const QVariantList& values) const {
  QList<Stretch> out;
  const int n = int(values.size());
  for (int j = n - 1; j >= 0; --j) {
    if (values.at(j).isNull()) continue;  // nothing comes before a Null
    QVariantList params;
    const QStringList terms = equalTerms(keys_, values, j, &params);
    const QString column = orderColumn(keys_, j);
    out << Stretch{(terms + QStringList{column + u" < ?"_s}).join(u" AND "_s), params + QVariantList{values.at(j)}};
    if (j < keys_.size()) out << Stretch{(terms + QStringList{column + u" IS NULL"_s}).join(u" AND "_s), params};
  }
  return out;
}

QList<QVariantList> IndexPager::walk(const QList<Stretch>& stretches, bool descending, int limit) {
  QStringList order;
  const QString direction = descending ? u" DESC"_s : QString();
  for (int i = 0; i <= keys_.size(); ++i) order << orderColumn(keys_, i) + direction;
  const QString tail = u" ORDER BY "_s + order.join(u", "_s) + u" LIMIT ?"_s;
  QList<QVariantList> rows;
  const int width = int(names_.size());
  for (const Stretch& stretch : stretches) {
    if (rows.size() >= limit) break;
    Statement& statement =
        db_.prepared(select_ + (stretch.where.isEmpty() ? QString() : u" WHERE "_s + stretch.where) + tail);
    statement.bind(stretch.params + QVariantList{limit - int(rows.size())});
    while (statement.step()) {
      QVariantList row;
      row.reserve(width);
      for (int c = 0; c < width; ++c) row << statement.value(c);
      rows << std::move(row);
    }
    statement.reset();
  }
  return rows;
}

}  // namespace gvia
