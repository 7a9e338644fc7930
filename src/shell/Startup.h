#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

class AppContext;

// "major.minor.revision" of this build.
QString programVersionText();

// The data root offered to a new workstation: a folder in the user's home.
QString defaultDataRoot();

// What start-up reads of the workstation's folder row.
struct StartupFolders {
  bool hasDataRoot = false;
  QString dataRoot;  // ends with '/'
  QString mailIn;
  QString mailOut;
};

// Reads the FOLDERS row of the workstation database. A row of an older edition that has only
// DIR_MAIN gets its data root derived and written back into DIR_GVIA_DATA.
StartupFolders ReadStartupFolders(const QString& localPath);

// True when the office database has its settings row.
bool OfficeHasUser(const QString& mainPath);

// The folders under a data root, in the order they are made.
QStringList dataFolderTree(const QString& dataRoot);
// Makes every missing folder of the tree; throws when one cannot be made.
void CreateDataFolderTree(const QString& dataRoot);

// True when the data root holds neither the office nor the communication database.
bool DataRootIsEmpty(const QString& dataRoot);

}  // namespace gvia
