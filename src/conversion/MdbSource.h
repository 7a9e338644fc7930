#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gvia {

// One table of an older office database in the Access format (".mdb"), read only with
// mdbtools' libmdb: its column names in table order and its rows (Null, a double for a
// number, a QDate for a date, a QString for text). Throws a GviaError with a Hebrew
// description when the file is not an Access database or has no such table.
struct MdbTableRows {
  QStringList names;
  QList<QVariantList> rows;
};
MdbTableRows ReadMdbTable(const QString& path, const QString& table);

}  // namespace gvia
