#pragma once

#include <QString>
#include <QStringList>

#include "core/data/DataAccess.h"
#include "schema/builders/TableBuilder.h"

namespace gvia::test {

// The columns of a table as SQLite reports them, "NAME:TYPE" in table order.
inline QStringList columnsOf(const QString& path, const QString& table) {
  QStringList out;
  const Recordset rs =
      OpenQuery(path, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
  for (const QVariantList& row : rs.rows())
    out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
  return out;
}

// The columns a declaration asks for, in the same form.
inline QStringList columnsOf(const TableDecl& table) {
  QStringList out;
  for (const FieldDecl& f : table.fields) out << f.name + QLatin1Char(':') + declaredType(f.type, f.size);
  return out;
}

// Every schema statement of a database, to show that a second build changed nothing.
inline QStringList schemaOf(const QString& path) {
  QStringList out;
  const Recordset rs = OpenQuery(
      path, QStringLiteral(
                "SELECT type || ' ' || name || ' ' || ifnull(sql,'') AS s FROM sqlite_master ORDER BY name"));
  for (const QVariantList& row : rs.rows()) out << row.first().toString();
  return out;
}

inline int rowCount(const QString& path, const QString& table) {
  return OpenQuery(path, QStringLiteral("SELECT count(*) AS N FROM ") + quoteName(table))
      .toInt(QStringLiteral("N"));
}

}  // namespace gvia::test
