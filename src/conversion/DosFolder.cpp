/*
 * Looks up a folder's files by name or wildcard pattern, ignoring letter case.
 */
#include "conversion/DosFolder.h"

#include <QDir>

namespace gvia {

QString findDosFile(const QString& folder, const QString& name) {
  const QDir dir(folder);
  // Entries are compared one by one, since a case-sensitive file system would not find "tikim.dbf"
  // under "TIKIM.DBF".
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

QStringList listDosFiles(const QString& folder, const QString& pattern) {
  QDir dir(folder);
  dir.setNameFilters({pattern});
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  return dir.entryList();
}

}  // namespace gvia
