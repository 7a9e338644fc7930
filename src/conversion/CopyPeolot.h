#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace gvia {

// Copies the actions dated on or after `from` from another office database (a Gvia database,
// or an older Access ".mdb" read only) into the office database. Each copied action keeps its
// file number and every other value, and takes the next free action number of its file,
// the actions of a file numbered on in their source order. One transaction: the copy is
// whole or nothing. Returns the number of actions copied.
//
// Refused with a GviaError (Hebrew description, nothing written): a source that does not
// exist, the office database itself, a source without an actions table, and a source whose
// actions table does not list the office's columns in the office's order.
int CopyPeolotFromDatabase(const QString& sourcePath, const QString& mainPath, const QDate& from,
                           const std::function<void(int done, int total)>& progress = {});

}  // namespace gvia
