#include "schema/builders/TableBuilder.h"

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"

#include <stdexcept>

namespace gvia {

QString createTableSql(const TableDecl& table) {
  QString sql;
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
    const bool exists =
        created ? made.contains(physical) || made.contains(index.name) : IndexExistsIn(db, table.name, index.name);
    if (exists) continue;
    QStringList fields;
    for (const QString& f : index.fields) fields << quoteName(f);
    db.execDirect(QStringLiteral("CREATE%1INDEX %2 ON %3(%4)")
                      .arg(index.unique ? QStringLiteral(" UNIQUE ") : QStringLiteral(" "), quoteName(physical),
                           quoteName(table.name), fields.join(QLatin1Char(','))));
    made << physical;
  }
}

}  // namespace

bool BuildTable(const QString& path, const TableDecl& table, BuildMode mode) {
  const Database db = Database::open(path);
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
      have << field.name;
    }
  }
  createIndexes(db, table, !exists);
  tx.commit();
  return !exists;
}

void AddDeclaredField(const QString& path, const TableDecl& table, const QString& field) {
  for (const FieldDecl& f : table.fields)
    if (f.name == field)
      return AppendOrDeleteField(path, table.name, QStringLiteral("APPEND"), f.name, f.type, f.size);
  throw std::logic_error("no declaration of the field " + table.name.toStdString() + "." +
                         field.toStdString());
}

TableDecl declaredFields(const TableDecl& table, const QStringList& fields) {
  TableDecl part{table.name, {}, {}};
  for (const FieldDecl& f : table.fields)
    if (fields.contains(f.name)) part.fields << f;
  if (part.fields.size() != fields.size())
    throw std::logic_error("a field is not declared in " + table.name.toStdString());
  return part;
}

void DropAndCreateTable(const QString& path, const TableDecl& table) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  db.execDirect(QStringLiteral("DROP TABLE IF EXISTS ") + quoteName(table.name));
  db.execDirect(createTableSql(table));
  createIndexes(db, table, true);
  tx.commit();
}

bool CopyTableToDatabase(const TableDecl& table, const QString& sourcePath, const QString& targetPath) {
  const Database source = Database::open(sourcePath);
  if (!TableExistsIn(source, table.name)) return false;
  QStringList sourceColumns;
  const Recordset info = source.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name});
  for (const QVariantList& row : info.rows()) sourceColumns << row.first().toString();

  // The names in both statements come from the declaration, never from the source file.
  QStringList selected, targetNames, marks;
  for (const FieldDecl& field : table.fields) {
    selected << (sourceColumns.contains(field.name, Qt::CaseInsensitive) ? quoteName(field.name)
                                                                         : QStringLiteral("NULL"));
    targetNames << quoteName(field.name);
    marks << QStringLiteral("?");
  }
  const Recordset rows = source.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                          .arg(selected.join(QLatin1Char(',')), quoteName(table.name)));

  const Database target = Database::open(targetPath);
  Transaction tx(target, Transaction::Mode::Immediate);
  target.execDirect(QStringLiteral("DROP TABLE IF EXISTS ") + quoteName(table.name));
  target.execDirect(createTableSql(table));
  createIndexes(target, table, true);
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteName(table.name), targetNames.join(QLatin1Char(',')),
                                  marks.join(QLatin1Char(',')));
  for (const QVariantList& row : rows.rows()) target.exec(insert, row);
  tx.commit();
  return true;
}

}  // namespace gvia
