#pragma once

#include <QString>
#include <QVariantList>

#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/Recordset.h"

namespace gvia {

// The rows of a query on the database at the path, values bound in order. This is the one
// way to read by SQL: grids, reports and fixes all take their rows from it. An updatable
// view of one table is Recordset::openTable; a search by index is OpenTableIndexed.
Recordset OpenQuery(const QString& path, const QString& sql, const QVariantList& params = {});

// Creates a new empty database file at the path.
void CreateMdbFile(const QString& path);

// Compacts the database in place. The compacted copy is written beside the file as
// "tmp" + its name, checked, and only then put in the file's place in one rename, so the
// database is never missing: a failure at any step leaves the file as it was. The rename is
// made under the file's exclusive lock and only when nothing was written to the file since
// the copy began; otherwise the compaction gives up, says so, and the file stays as it is
// with all that was written. A "tmp" file (and its journal) left by an earlier run that
// stopped midway is removed first; only one that cannot be removed makes the compaction
// fail, the database untouched.
void CompactMdb(const QString& path);

// Removes what a compaction of the database that stopped midway left beside it (the "tmp"
// copy and its journal); throws when one cannot be removed. Only while no compaction runs.
void RemoveCompactionLeftovers(const QString& path);

// The name of the compaction's temporary file for a database path.
QString compactionTempPath(const QString& path);

}  // namespace gvia
