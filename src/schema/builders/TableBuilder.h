#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/TableDecl.h"

namespace gvia {

class Database;

enum class BuildMode {
  AddMissingFields,  // a missing table is created; an existing one gains the fields it lacks
  CreateOnly,        // a missing table is created; an existing one is left as it is
};

// Makes one table complete: creates it with its fields in declared order when it is missing,
// appends the declared fields it lacks after the ones it has (an existing field keeps its
// type and size), and creates its declared indexes when they are missing. The whole step is
// one transaction. Returns true when the table was created.
bool BuildTable(const QString& path, const TableDecl& table, BuildMode mode = BuildMode::AddMissingFields);

// Appends one declared field of the table when the table lacks it (the table must exist).
void AddDeclaredField(const QString& path, const TableDecl& table, const QString& field);

// The declaration cut down to the named fields, in declared order.
TableDecl declaredFields(const TableDecl& table, const QStringList& fields);

// The CREATE TABLE text of a declaration.
QString createTableSql(const TableDecl& table);

// Drops a work table when it exists and creates it anew, empty, from its declaration.
void DropAndCreateTable(const QString& path, const TableDecl& table);

// Replaces the target's table by the source's table of the same name, by the declaration: the
// target's table is dropped and created from the declaration with its indexes, and the rows of
// the source's table are copied, declared columns only (a declared column the source lacks
// stays empty), with bound values. Nothing of the source's own schema text is ever run, so a
// source file from outside cannot change what the copy does. One transaction on the target:
// a failure leaves its old table whole. Returns false, changing nothing, when the source has
// no table of that name.
// `kept` names columns whose values the target keeps through the copy: every copied row whose
// `key` the target's old table also held takes those columns' values from the target's first
// such row (the office's own marks on a shared code list); a row with a new key keeps the
// source's values. A column the target's old table lacks is passed over.
struct KeptColumns {
  QString key;
  QStringList columns;
};
bool CopyTableToDatabase(const TableDecl& table, const QString& sourcePath, const QString& targetPath,
                         const KeptColumns& kept = {});
// The same keeping between two tables of one open database: the rows of `toTable` take the
// kept columns' values of the first row of `fromTable` with their key (a table written anew
// beside the one in use, before it takes its place).
void CarryKeptColumns(const Database& db, const QString& fromTable, const QString& toTable,
                      const KeptColumns& kept);

}  // namespace gvia
