#include "core/data/IndexedTable.h"

#include <QMutex>

#include "core/data/SchemaHelpers.h"

namespace gvia {

namespace {

// What a table's index is, learned from the schema: its key columns and the table's columns.
// It is kept per connection and schema version, so that opening the same table and index again
// (a code looked up for every label of a form) costs one read of the schema version instead of
// the schema queries. Another connection (the file closed and opened again, another
// workstation) or any change of the file's schema, by whoever made it, learns it anew.
struct LearnedIndex {
  QString connection;
  qint64 schemaVersion = -1;
  QStringList keys;
  QStringList columns;
};

QMutex learnedMutex;

QHash<QString, LearnedIndex>& learnedIndexes() {
  static QHash<QString, LearnedIndex> learned;  // by path, table and index name
  return learned;
}

QString learnedKey(const QString& path, const QString& table, const QString& indexName) {
  return path + QChar(u'\0') + table + QChar(u'\0') + indexName;
}

}  // namespace

IndexedTable::IndexedTable(const Database& db, const QString& table, const QString& indexName)
    : db_(db), table_(table) {
  const QString connection = db_.connection().connectionName();
  const qint64 schemaVersion = db_.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
  const QString key = learnedKey(db_.path(), table, indexName);
  {
    const QMutexLocker lock(&learnedMutex);
    const auto it = learnedIndexes().constFind(key);
    if (it != learnedIndexes().cend() && it->connection == connection && it->schemaVersion == schemaVersion) {
      keys_ = it->keys;
      columns_ = it->columns;
    }
  }
  if (keys_.isEmpty()) {
    learn(indexName);
    const QMutexLocker lock(&learnedMutex);
    learnedIndexes().insert(key, {connection, schemaVersion, keys_, columns_});
  }
  row_ = Recordset::ofRow(db_, table_, columns_, {});
}

void IndexedTable::learn(const QString& indexName) {
  const QString& table = table_;
  // Names are matched as stored, letter case included.
  const QVariant stored = db_.scalar(
      QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table});
  if (stored.isNull()) {
    const QVariant other = db_.scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
        {table});
    if (!other.isNull())
      throw GviaError(err::ObjectRequired,
                      QStringLiteral("Object required: table '%1' is stored as '%2'.")
                          .arg(table, other.toString()));
    throw GviaError(err::General + 1, QStringLiteral("no such table: %1").arg(table));
  }

  // A named index is stored under its table's name and its own; a primary key may also be
  // asked for by the name "PrimaryKey".
  const QVariant index = db_.scalar(
      QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND (name=? OR name=?)"),
      {table, physicalIndexName(table, indexName), indexName});
  if (!index.isNull()) {
    const Recordset info = db_.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                     {index.toString()});
    for (const QVariantList& row : info.rows()) keys_ << row.first().toString();
  } else if (indexName == QStringLiteral("PrimaryKey")) {
    const Recordset pk = db_.query(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"), {table});
    for (const QVariantList& row : pk.rows()) keys_ << row.first().toString();
  }
  if (keys_.isEmpty())
    throw GviaError(err::General + 1,
                    QStringLiteral("Index '%1' not found on table '%2'.").arg(indexName, table));

  const Recordset head = db_.query(selectHead() + QStringLiteral(" LIMIT 0"));
  columns_ = head.fieldNames();
}

QString IndexedTable::selectHead() const {
  return QStringLiteral("SELECT rowid AS rowid, * FROM ") + quoteName(table_);
}

QString IndexedTable::orderBy(bool descending) const {
  QStringList parts;
  const QString dir = descending ? QStringLiteral(" DESC") : QString();
  for (const QString& key : keys_) parts << quoteName(key) + dir;
  parts << QStringLiteral("rowid") + dir;
  return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

void IndexedTable::load(const QString& sql, const QVariantList& params) { load(db_.prepared(sql), params); }

void IndexedTable::load(Statement& s, const QVariantList& params) {
  s.bind(params);
  QVariantList values;
  if (s.step()) {
    values.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) values << s.value(i);
  }
  s.reset();
  noMatch_ = values.isEmpty();
  row_ = Recordset::ofRow(db_, table_, columns_, std::move(values));
}

namespace {
// The position of a comparison in the statement table, or -1.
int comparisonSlot(const QString& comparison) {
  static const QString names[] = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                  QStringLiteral("<="), QStringLiteral("<")};
  for (int i = 0; i < 5; ++i)
    if (comparison == names[i]) return i;
  return -1;
}
}  // namespace

const std::shared_ptr<Statement>& IndexedTable::seekStatement(const QString& comparison, int n) {
  const int slot = comparisonSlot(comparison);
  if (slot < 0)
    throw GviaError(err::General + 25, QStringLiteral("Invalid seek comparison '%1'.").arg(comparison));
  std::shared_ptr<Statement>& cached = seekStatements_[slot][n];
  if (cached) return cached;

  QStringList cols;
  QStringList marks;
  for (int i = 0; i < n; ++i) {
    cols << quoteName(keys_.at(i));
    marks << QStringLiteral("?");
  }
  QString where;
  if (slot == 0) {
    QStringList terms;
    for (const QString& c : cols) terms << c + QStringLiteral("=?");
    where = terms.join(QStringLiteral(" AND "));
  } else {
    where = QStringLiteral("(%1) %2 (%3)").arg(cols.join(QLatin1Char(',')), comparison,
                                               marks.join(QLatin1Char(',')));
  }
  const bool descending = comparison.startsWith(QLatin1Char('<'));
  cached = db_.preparedShared(selectHead() + QStringLiteral(" WHERE ") + where + orderBy(descending) +
                              QStringLiteral(" LIMIT 1"));
  return cached;
}

bool IndexedTable::seek(const QString& comparison, const QVariantList& keyValues) {
  const int n = int(std::min<qsizetype>(keyValues.size(), keys_.size()));
  if (n == 0 || n > kMaxKeys)
    throw GviaError(err::General + 25, QStringLiteral("Seek takes 1 to %1 key values.").arg(kMaxKeys));
  const std::shared_ptr<Statement>& statement = seekStatement(comparison, n);
  load(*statement, n == keyValues.size() ? keyValues : keyValues.mid(0, n));
  return !noMatch_;
}

void IndexedTable::moveFirst() {
  load(selectHead() + orderBy(false) + QStringLiteral(" LIMIT 1"), {});
}

void IndexedTable::moveLast() { load(selectHead() + orderBy(true) + QStringLiteral(" LIMIT 1"), {}); }

void IndexedTable::moveNext() { step(true); }

void IndexedTable::movePrevious() { step(false); }

void IndexedTable::step(bool forward) {
  if (row_.eof()) return;
  // The next row in index order comes after the current key and row id.
  QStringList cols;
  QStringList marks;
  QVariantList params;
  for (const QString& key : keys_) {
    cols << quoteName(key);
    marks << QStringLiteral("?");
    params << row_.value(key);
  }
  cols << QStringLiteral("rowid");
  marks << QStringLiteral("?");
  params << row_.value(0);
  const QString where = QStringLiteral(" WHERE (%1) %2 (%3)")
                            .arg(cols.join(QLatin1Char(',')), forward ? QStringLiteral(">") : QStringLiteral("<"),
                                 marks.join(QLatin1Char(',')));
  load(selectHead() + where + orderBy(!forward) + QStringLiteral(" LIMIT 1"), params);
}

IndexedTable OpenTableIndexed(const QString& path, const QString& table, const QString& indexName) {
  return IndexedTable(Database::open(path), table, indexName);
}

}  // namespace gvia
