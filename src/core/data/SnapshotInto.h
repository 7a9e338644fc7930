#pragma once

#include <QString>

namespace gvia {

// Writes a snapshot of the database at `source` (VACUUM INTO, on a read-only connection of its
// own, so it never waits on or disturbs the program's own connections) into the empty plain file
// at `target`, which the caller made. The engine reaches the file by that very path, as the
// kernel resolves it: the path is never turned into another name first (a folder's handle,
// /proc/<pid>/fd/<n>/name, stays the folder held), a link at its name is refused, nothing is
// made there anew and no journal or other file is written beside it. Throws GviaError naming the
// source.
void SnapshotDatabaseInto(const QString& source, const QString& target);

}  // namespace gvia
