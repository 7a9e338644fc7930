#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace gvia::test {

// A small Access database (".mdb", the Jet 4 format of Access 2000) written by the tests from
// the format's layout: the database page, the catalogue table with one entry per table (its
// properties a long value of two links, as Access keeps them), and for each table its
// definition page and one data page of rows. No indexes; text and numbers only in the tables.
struct MdbColumnSpec {
  enum class Type { Text, Long, Double, Date, Money };
  QString name;
  Type type = Type::Text;
};
struct MdbTableSpec {
  QString name;
  QList<MdbColumnSpec> columns;
  // A row's values in column order: Null, a QString, a number, a QDate.
  QList<QVariantList> rows;
};

QByteArray mdbFileBytes(const QList<MdbTableSpec>& tables);
// Writes the database at the path; returns the path.
QString writeMdbFile(const QString& path, const QList<MdbTableSpec>& tables);

}  // namespace gvia::test
