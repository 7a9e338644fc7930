#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// Files of the older DOS data in a folder. The DOS names were upper case; copied to Linux
// they are often lower case, so names are matched without regard to letter case.

// The full path of the folder's file of that name in any letter case, or empty.
QString findDosFile(const QString& folder, const QString& name);

// The folder's files whose names match the pattern ("*.DBF", "*.tik") in any letter case,
// sorted by name as the DOS edition's file list showed them.
QStringList listDosFiles(const QString& folder, const QString& pattern);

}  // namespace gvia
