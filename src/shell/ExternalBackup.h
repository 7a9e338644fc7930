#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace gvia {

// The copy of the whole data root to another place. The target folder is the destination
// plus the data root's own folder name less anything from its last point: D:/Office/ to E:/
// goes to E:/Office. Files of the source replace files of the same name in the target; files
// only the target has stay.
QString BackupTargetFolder(const QString& dataRoot, const QString& destination);

// What the copy reports after each file: files done, files in all, and the file just copied.
using BackupProgress = std::function<void(int done, int total, const QString& file)>;

// Copies every file under the source to the same place under the target. A database is
// copied from a consistent snapshot the database engine takes (other workstations may be
// writing), never from the live file; its journal is not copied, nor the workstations' lock
// files (*.lock). Every file is written beside its place first and put there by one rename, so
// a failure leaves no half-written file. A file that went since the folder was read is passed
// by. A link in the source (to a file or a folder) is passed over, never read through, and
// named in `linksPassed`. The copy stops at the first failure with a GviaError that says how
// many files were and were not copied; what was copied stays. Returns the number of files copied.
int CopyDataFolder(const QString& source, const QString& target, const BackupProgress& progress = {},
                   QStringList* linksPassed = nullptr);

// True when the file is an SQLite database (by its header).
bool isDatabaseFile(const QString& path);

}  // namespace gvia
