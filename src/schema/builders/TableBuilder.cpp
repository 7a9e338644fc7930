/*
 * Turns table declarations into SQLite tables and indexes, and reloads a declared table from
 * another database. BuildTable, DropAndCreateTable and CopyTableToDatabase share createTableSql
 * and then createIndexes, each inside an Immediate transaction that commits last, so an exception
 * on the way undoes the whole step. Values to be kept travel in two halves: readKeptValues gathers
 * them in memory by key, and writeKeptValues puts them back by key. The copy does its drop and
 * reload between those halves, while CarryKeptColumns runs them back to back on two tables.
 */
#include "schema/builders/TableBuilder.h"

#include <QHash>
#include <stdexcept>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

QString createTableSql(const TableDecl& table) {
  QString sql;
  // The reserve is only an estimate; a longer text still grows as needed.
  sql.reserve(16 + table.name.size() + 24 * table.fields.size());
  sql += QStringLiteral("CREATE TABLE ") + quoteName(table.name) + QLatin1Char('(');
  for (qsizetype i = 0; i < table.fields.size(); ++i) {
    const FieldDecl& field = table.fields.at(i);
    if (i > 0) sql += QStringLiteral(", ");
    sql += quoteName(field.name) + QLatin1Char(' ') + declaredType(field.type, field.size);
  }
  sql += QLatin1Char(')');
  return sql;
}

namespace {

// Creates the declared indexes the table lacks. When the table was `created` just now, its only
// indexes are those made here, so the schema is not asked.
void createIndexes(const Database& db, const TableDecl& table, bool created = false) {
  QStringList made;
  for (const IndexDecl& index : table.indexes) {
    const QString physical = physicalIndexName(table.name, index.name);
    // An index counts as present under its declared or its physical name. For a new table, the
    // list of those just made stops an index declared twice from being created twice.
    const bool exists =
        created ? made.contains(physical) || made.contains(index.name) : IndexExistsIn(db, table.name, index.name);
    if (exists) continue;
    QStringList fields;
    for (const QString& f : index.fields) fields << quoteName(f);
    // The spaces around UNIQUE travel in the argument, so the plain form still reads "CREATE
    // INDEX".
    db.execDirect(QStringLiteral("CREATE%1INDEX %2 ON %3(%4)")
                      .arg(index.unique ? QStringLiteral(" UNIQUE ") : QStringLiteral(" "), quoteName(physical),
                           quoteName(table.name), fields.join(QLatin1Char(','))));
    made << physical;
  }
}

}  // namespace

bool BuildTable(const QString& path, const TableDecl& table, BuildMode mode) {
  const Database db = Database::open(path);
  // The write lock is taken before the table is looked for, so two workstations cannot both find
  // it missing and both create it.
  Transaction tx(db, Transaction::Mode::Immediate);
  const bool exists = TableExistsIn(db, table.name);
  if (!exists) {
    db.execDirect(createTableSql(table));
  } else if (mode == BuildMode::AddMissingFields) {
    QStringList have;
    const Recordset info = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name});
    for (const QVariantList& row : info.rows()) have << row.first().toString();
    for (const FieldDecl& field : table.fields) {
      // A field that exists under the same name, in any letter case, keeps its type and size.
      if (have.contains(field.name, Qt::CaseInsensitive)) continue;
      db.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(quoteName(table.name), quoteName(field.name), declaredType(field.type, field.size)));
      // The list grows with each added column, so a name declared twice, even in another letter
      // case, is not added again.
      have << field.name;
    }
  }
  // Indexes come after the columns, since one may cover a field appended just above. An existing
  // table gets its missing indexes in CreateOnly mode too.
  createIndexes(db, table, !exists);
  tx.commit();
  return !exists;
}

void AddDeclaredField(const QString& path, const TableDecl& table, const QString& field) {
  // The name must match the declaration's letter case exactly; one that is not declared throws
  // before the database is touched.
  for (const FieldDecl& f : table.fields)
    if (f.name == field)
      return AppendOrDeleteField(path, table.name, QStringLiteral("APPEND"), f.name, f.type, f.size);
  throw std::logic_error("no declaration of the field " + table.name.toStdString() + "." +
                         field.toStdString());
}

TableDecl declaredFields(const TableDecl& table, const QStringList& fields) {
  // The part carries no indexes, so building from it creates none.
  TableDecl part{table.name, {}, {}};
  for (const FieldDecl& f : table.fields)
    if (fields.contains(f.name)) part.fields << f;
  // Comparing counts also rejects a name passed twice: asking for A, A finds one field against two
  // names and throws.
  if (part.fields.size() != fields.size())
    throw std::logic_error("a field is not declared in " + table.name.toStdString());
  return part;
}

void DropAndCreateTable(const QString& path, const TableDecl& table) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  db.execDirect(QStringLiteral("DROP TABLE IF EXISTS ") + quoteName(table.name));
  db.execDirect(createTableSql(table));
  // Dropping the table dropped its indexes as well, so all are made without asking the schema.
  createIndexes(db, table, true);
  tx.commit();
}

namespace {

QStringList columnNamesIn(const Database& db, const QString& table) {
  QStringList names;
  for (const QVariantList& row :
       db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}).rows())
    names << row.first().toString();
  return names;
}

// The kept columns the target's table holds, and their values by key (the first row of each key).
struct KeptValues {
  QStringList columns;
  // Each list holds its values in the order of `columns`.
  QHash<QString, QVariantList> byKey;
};

KeptValues readKeptValues(const Database& target, const QString& table, const KeptColumns& kept) {
  KeptValues values;
  // This and the two returns below give an empty result, which writeKeptValues takes as nothing to
  // do.
  if (kept.key.isEmpty() || !TableExistsIn(target, table)) return values;
  const QStringList have = columnNamesIn(target, table);
  if (!have.contains(kept.key, Qt::CaseInsensitive)) return values;
  for (const QString& column : kept.columns)
    if (have.contains(column, Qt::CaseInsensitive)) values.columns << column;
  if (values.columns.isEmpty()) return values;
  QStringList quoted;
  for (const QString& column : values.columns) quoted << quoteName(column);
  const Recordset rows =
      target.query(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid")
                       .arg(quoteName(kept.key), quoted.join(QLatin1Char(',')), quoteName(table)));
  for (const QVariantList& row : rows.rows()) {
    // A null key could never match the "= ?" of the later update.
    if (row.first().isNull()) continue;
    const QString key = row.first().toString();
    // The key sits at position 0, so the kept values start at 1. Rows come in rowid order and
    // later duplicates are passed over. A null in the first row is kept as well, and will
    // overwrite the new row's value.
    if (!values.byKey.contains(key)) values.byKey.insert(key, row.mid(1));
  }
  return values;
}

void writeKeptValues(const Database& target, const QString& table, const QString& key,
                     const KeptValues& values) {
  if (values.byKey.isEmpty()) return;
  QStringList assignments;
  for (const QString& column : values.columns) assignments << quoteName(column) + QStringLiteral(" = ?");
  const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                             .arg(quoteName(table), assignments.join(QLatin1Char(',')), quoteName(key));
  // Values bind first and the key last, as the placeholders stand: columns A, B with key 01 bind
  // a, b, 01. A key with no row in the table updates nothing.
  for (auto it = values.byKey.cbegin(); it != values.byKey.cend(); ++it)
    target.exec(update, it.value() + QVariantList{it.key()});
}

}  // namespace

void CarryKeptColumns(const Database& db, const QString& fromTable, const QString& toTable,
                      const KeptColumns& kept) {
  // The values are read in full before the first update. No transaction is opened here, so the
  // caller must hold one if the updates are to stand or fall together.
  writeKeptValues(db, toTable, kept.key, readKeptValues(db, fromTable, kept));
}

bool CopyTableToDatabase(const TableDecl& table, const QString& sourcePath, const QString& targetPath,
                         const KeptColumns& kept) {
  const Database source = Database::open(sourcePath);
  if (!TableExistsIn(source, table.name)) return false;
  const QStringList sourceColumns = columnNamesIn(source, table.name);

  // The names in both statements come from the declaration, never from the source file.
  QStringList selected, targetNames, marks;
  for (const FieldDecl& field : table.fields) {
    // NULL holds the place of a missing column so that each row stays as wide as the insert's
    // placeholders: declared A, B, C without B in the source selects A, NULL, C.
    selected << (sourceColumns.contains(field.name, Qt::CaseInsensitive) ? quoteName(field.name)
                                                                         : QStringLiteral("NULL"));
    targetNames << quoteName(field.name);
    marks << QStringLiteral("?");
  }
  const Recordset rows = source.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                          .arg(selected.join(QLatin1Char(',')), quoteName(table.name)));

  const Database target = Database::open(targetPath);
  Transaction tx(target, Transaction::Mode::Immediate);
  // This must come before the drop, which destroys the values to be kept.
  const KeptValues keptValues = readKeptValues(target, table.name, kept);
  target.execDirect(QStringLiteral("DROP TABLE IF EXISTS ") + quoteName(table.name));
  target.execDirect(createTableSql(table));
  // A unique index is in place before the rows arrive, so a duplicate in the source fails the
  // insert and the old table stays.
  createIndexes(target, table, true);
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteName(table.name), targetNames.join(QLatin1Char(',')),
                                  marks.join(QLatin1Char(',')));
  for (const QVariantList& row : rows.rows()) target.exec(insert, row);
  // The kept values go in last, because they replace what the inserted rows brought.
  writeKeptValues(target, table.name, kept.key, keptValues);
  tx.commit();
  return true;
}

}  // namespace gvia
