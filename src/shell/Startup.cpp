/*
 * Finds or sets up the folders a workstation works in: it reads the saved data root and mail
 * folders, offers a default root, and lists and creates the folder tree. It also answers whether a
 * root already holds a database and whether the office has its settings row. Folder names are
 * appended to the root as plain text, so a root must end with '/'.
 */
#include "shell/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "schema/builders/LocalTables.h"
#include "core/files/FileSystem.h"

namespace gvia {

QString programVersionText() {
  return QStringLiteral("%1.%2.%3").arg(GVIA_VERSION_MAJOR).arg(GVIA_VERSION_MINOR).arg(GVIA_VERSION_PATCH);
}

QString defaultDataRoot() { return QDir::homePath() + QStringLiteral("/GviaData/"); }

StartupFolders ReadStartupFolders(const QString& localPath) {
  StartupFolders folders;
  Recordset row = Recordset::openTable(Database::open(localPath), QStringLiteral("FOLDERS"));
  if (row.recordCount() == 0) return folders;
  row.moveFirst();
  // A filled DIR_GVIA_DATA wins over DIR_MAIN. The root derived from DIR_MAIN is written back, so
  // the next read takes this first branch.
  if (!row.isNull(QStringLiteral("DIR_GVIA_DATA")) && !row.text(QStringLiteral("DIR_GVIA_DATA")).isEmpty()) {
    folders.dataRoot = row.text(QStringLiteral("DIR_GVIA_DATA"));
  } else if (!row.isNull(QStringLiteral("DIR_MAIN")) && !row.text(QStringLiteral("DIR_MAIN")).isEmpty()) {
    folders.dataRoot = GetDataRootDir(row.text(QStringLiteral("DIR_MAIN")));
    row.edit();
    row.setValue(QStringLiteral("DIR_GVIA_DATA"), folders.dataRoot);
    row.update();
  } else {
    // With neither folder known the mail folders are not read either, and hasDataRoot stays false.
    return folders;
  }
  folders.hasDataRoot = true;
  if (!row.isNull(QStringLiteral("MAIL_IN"))) folders.mailIn = row.text(QStringLiteral("MAIL_IN"));
  if (!row.isNull(QStringLiteral("MAIL_OUT"))) folders.mailOut = row.text(QStringLiteral("MAIL_OUT"));
  return folders;
}

bool OfficeHasUser(const QString& mainPath) {
  return OpenQuery(mainPath, QStringLiteral("SELECT count(*) AS N FROM INFORM")).toInt(QStringLiteral("N")) > 0;
}

QStringList dataFolderTree(const QString& dataRoot) {
  QStringList folders{dataRoot};
  // Parents stand before their children, as in Kont, Kont/Rcv, Kont/Rcv/Old, with the root ahead
  // of them all.
  for (const char* sub : {"Main", "Main/Documents", "Main/FORMS_RTF", "Kont", "Kont/Rcv", "Kont/Rcv/Old", "Kont/Snd",
                          "Kont/Snd/Old", "UpDb", "Solmit"})
    folders << dataRoot + QString::fromLatin1(sub);
  return folders;
}

void CreateDataFolderTree(const QString& dataRoot) {
  for (const QString& folder : dataFolderTree(dataRoot)) {
    // The first folder that fails ends the loop; those made before it remain.
    if (!MakeFolderPath(folder))
      throw GviaError(err::InvalidPath, QStringLiteral("Could not create the folder '%1'.").arg(folder));
  }
}

bool DataRootIsEmpty(const QString& dataRoot) {
  // A separate Paths object derives the two database names from the root. Only these two files
  // count, so a folder holding other files still passes as empty.
  Paths paths;
  paths.SetDataPaths(dataRoot);
  return !QFileInfo::exists(paths.MainMdbPath) && !QFileInfo::exists(paths.KontMdbPath);
}

}  // namespace gvia
