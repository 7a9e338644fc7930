#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "schema/builders/TableBuilder.h"

namespace gvia {

// The database file an index definition lives in.
enum class IndexHome {
  Main,   // MainMdbPath
  Madad,  // MadadMdbPath: the price indices
  Kont,   // KontMdbPath
  Alich,  // AlichMdbPath: the proceedings database (Kont.db when none is set)
};

// One named index of the office's databases. Every table that is opened by index name
// chooses one of these; a non-unique index may be called "PrimaryKey".
struct IndexDefinition {
  IndexHome home;
  QString table;
  QString name;
  QStringList fields;
  bool unique = false;
};

// The index lists in the order the rebuild creates them.
const QList<IndexDefinition>& mainIndexDefinitions();
const QList<IndexDefinition>& kontIndexDefinitions();

// The indexes a list defines for one table, as a table declaration holds them.
QList<IndexDecl> indexesOf(const QList<IndexDefinition>& list, const QString& table);

// The database path of an index's home in the current context.
QString indexHomePath(IndexHome home);

// A definition the rebuild could not create, with the engine's error.
struct IndexFailure {
  QString table;
  QString index;
  int number = 0;
  QString description;
};

// Create every missing index of the list, each on its own: a definition that fails (its
// table is missing, the rows break a unique index, the database is locked) is listed and the
// walk goes on. Existing indexes are left as they are, whatever their fields.
QList<IndexFailure> BuildMainIndexes();
QList<IndexFailure> BuildKontIndexes();
QList<IndexFailure> buildIndexes(const QList<IndexDefinition>& list);

// Creates the indexes that only speed reading (every index but the unique ones) on the tables an
// office has: an office made before an index was defined gets it at start. A unique index is left
// to the rebuild, where rows that break it are shown to the office.
QList<IndexFailure> AddMissingReadIndexes();

}  // namespace gvia
