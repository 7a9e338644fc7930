#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/SchemaHelpers.h"

// The words a table is declared in. The schema's builders make the tables from declarations
// (schema/builders/TableBuilder.h); the record layouts of formats/ declare the tables their
// records fill in the same words.

namespace gvia {

// One field of a table declaration: its name, type and (for text) its size in characters.
struct FieldDecl {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;
};

// One named index of a table: " UNIQUE " or plain, over its fields in order.
struct IndexDecl {
  QString name;
  QStringList fields;
  bool unique = false;
};

// A table as the schema declares it. The builder makes the table complete from this.
struct TableDecl {
  QString name;
  QList<FieldDecl> fields;
  QList<IndexDecl> indexes;
};

// Shorthands that keep a declaration one line a field.
inline FieldDecl textField(const QString& name, int size) { return {name, FieldType::Text, size}; }
inline FieldDecl memoField(const QString& name) { return {name, FieldType::Memo, 0}; }
inline FieldDecl boolField(const QString& name) { return {name, FieldType::Boolean, 0}; }
inline FieldDecl byteField(const QString& name) { return {name, FieldType::Byte, 0}; }
inline FieldDecl intField(const QString& name) { return {name, FieldType::Integer, 0}; }
inline FieldDecl longField(const QString& name) { return {name, FieldType::Long, 0}; }
inline FieldDecl doubleField(const QString& name) { return {name, FieldType::Double, 0}; }
inline FieldDecl dateField(const QString& name) { return {name, FieldType::DateTime, 0}; }

}  // namespace gvia
