#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

#include "core/data/Recordset.h"

namespace gvia {

// Whatever the program hands to the desktop (a file, a folder, a web address) or starts beside
// itself goes through these: each one that cannot open says so in Hebrew, with the path or the
// address to reach by hand, and the program goes on.

// Opens a file with the desktop's program for its kind; a missing file shows
// "קובץ לא קיים!" and opens nothing.
void ShellOpenFile(const QString& path);

// Opens a document whose path was stored with a record (an action's linked file), so typed or
// browsed at any workstation of the office. Only a plain document is handed to the desktop: a
// program (by its contents or its kind of name) or anything that is not a file is refused in
// Hebrew with its path, as is a missing file, and nothing is started.
void OpenLinkedDocument(const QString& path);

// Shows a folder in the desktop's file manager. The program does not wait. Returns whether it
// opened.
bool OpenFolderInExplorer(const QString& folder);
// The same where a file manager is a courtesy: false, and nothing said, when the desktop has none.
bool TryOpenFolder(const QString& folder);

// Opens a web address in the desktop's browser. A desktop without one is told so in Hebrew,
// under the title, with the address to open by hand; returns whether it opened.
bool OpenWebAddress(const QString& url, const QString& title);

// Starts the desktop's calculator: the first of CalculatorPrograms() that `find` finds, started
// by `start` (FindProgram and StartProgram unless a caller has its own). A workstation without
// one is told so under the title. Returns whether one started.
bool StartCalculator(const QString& title,
                     const std::function<QString(const QString&)>& find = {},
                     const std::function<void(const QString&, const QStringList&)>& start = {});

// Backs a database up into its Backup folder (MakeBackupArchive) with the busy pointer, and
// tells the user what came of it. A failure is reported and never ends the program.
void ArjBackup(const QString& dbPath);
// The same for each database in turn, what was archived told in one notice; a failure is told
// as it comes, and a missing archiver once, after which no other database is tried.
void ArjBackup(const QStringList& dbPaths);

// Writes the rows of a grid's query into a new workbook in the workstation's Excel folder
// and opens it with the desktop's spreadsheet program. Returns the row after the last one
// written.
int ExportQueryToExcel(int firstRow, const QString& dbPath, const QString& sql,
                       const QVariantList& params = {});
// The same for rows already read.
int ExportRowsToExcel(int firstRow, const Recordset& rows);

}  // namespace gvia
