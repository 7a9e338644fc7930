#pragma once

#include <QString>
#include <QStringList>

#include "core/data/Database.h"

namespace gvia {

// Field types by the numbers the schema declarations use.
enum class FieldType {
  Boolean = 1,
  Byte = 2,
  Integer = 3,
  Long = 4,
  Double = 7,
  DateTime = 8,
  Text = 10,
  Memo = 12,
};

// The declared SQLite type of a field: "BIT", "BYTE", "SHORT", "LONG", "DOUBLE", "DATETIME",
// "TEXT(n)", "LONGTEXT". Each keeps the storage class its values need (a memo or a text of
// digits stays text; a date is ISO text).
QString declaredType(FieldType type, int size = 0);
// The field type of a declared SQLite type; unknown types read as Text.
FieldType fieldTypeOfDeclared(const QString& declared);
// The size of a declared "TEXT(n)", or 0.
int declaredSize(const QString& declared);

// Index names belong to a table, and two tables may both have an index called "CODE"; in
// the database file each index is stored under its table's name and its own.
QString physicalIndexName(const QString& table, const QString& index);

// Existence tests. Names are compared as stored, letter case included.
bool TableExists(const QString& path, const QString& table);
bool FieldExists(const QString& path, const QString& table, const QString& field);
bool IndexExists(const QString& path, const QString& table, const QString& index);
// TableExists and IndexExists on a database already open (inside its transaction, say).
bool TableExistsIn(const Database& db, const QString& table);
bool IndexExistsIn(const Database& db, const QString& table, const QString& index);
// Whether the database file is there and its table holds a row: a table made empty at an
// office's first start, before its rows are taken in, holds none.
bool TableHoldsRows(const QString& path, const QString& table);

// "APPEND" adds the field when the table lacks it; "DELETE" removes it. Any other action,
// small letters included, does nothing.
void AppendOrDeleteField(const QString& path, const QString& table, const QString& action,
                         const QString& field, FieldType type, int size = 0);

// The statements the two column helpers run, as text, for a table, field, type word and size.
QString addColumnSql(const QString& table, const QString& field, const QString& typeWord,
                     bool withSize, int size);
QString alterColumnType(const QString& typeWord, int size);

// Adds a column by SQL when FieldExists says it is missing ("TEXT" with a size, "DATETIME",
// "BIT", "BYTE").
void AddColumnIfMissing(const QString& path, const QString& table, const QString& field,
                        const QString& typeWord, bool withSize, int size);
// Changes a column's declared type (only "TEXT" and "BINARY" take the size). The table is
// rebuilt in one transaction with its rows, constraints and indexes.
void AlterColumn(const QString& path, const QString& table, const QString& field,
                 const QString& typeWord, int size);

void DropTable(const QString& path, const QString& table);

// Creates the index when IndexExists says it is missing. kind is " " or " UNIQUE "; the
// field list is names joined by commas ("TIK_NUM,H_NUM").
void CreateIndexIfMissing(const QString& path, const QString& index, const QString& table,
                          const QString& kind, const QString& fieldList);

// Copying a table between databases is schema/builders' CopyTableToDatabase: it needs the
// table's declaration.

void DeleteAllRecords(const QString& path, const QString& table);

// The next running number of a table's REC_NO: the highest plus one, 1 for an empty table.
int GetNextRecNo(const QString& path, const QString& table);

// The declared type of a field as stored, or an empty string.
QString fieldDeclaredType(const QString& path, const QString& table, const QString& field);

// A display format for a field type: "0" for whole numbers, "0.00" for Double,
// "dd/MM/yyyy" for dates, empty otherwise.
QString FieldFormatByType(FieldType type);

}  // namespace gvia
