#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "schema/builders/TableBuilder.h"

namespace gvia {

// Runs every step even when one of them fails, then rethrows the first failure: a table that
// cannot be built does not keep the ones after it from being built, and the caller still
// learns that the set is not complete (a numbered fix that ran it stays pending).
void RunEachStep(const QList<std::function<void()>>& steps);

// Makes every table of the set complete in one database, each table in its own transaction,
// in the set's order (see RunEachStep for a failure).
void BuildTableSet(const QString& path, const QList<TableDecl>& tables,
                   BuildMode mode = BuildMode::AddMissingFields);

// Makes sure the database file exists, creating its folder and an empty file when they are
// missing. Used for the workstation's own database, which a new workstation does not have yet.
void EnsureDatabaseFile(const QString& path);

}  // namespace gvia
