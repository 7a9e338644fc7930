#pragma once

#include <QDate>
#include <QString>

#include "core/data/Recordset.h"

// The free remarks of an internal file (REMARKS of the main database): numbered within the
// file from 1 and dated with the working date on which they were added.

namespace gvia {

// The file's remarks by number.
Recordset FileRemarks(const QString& path, const QString& tikNum);
// Adds a remark (an empty text is stored as Null) numbered one above the file's highest, in
// one transaction that takes the number and writes the row; returns the number.
qint64 AddRemark(const QString& path, const QString& tikNum, const QString& text, const QDate& workDate);
// Writes the text of one remark of the file (empty: Null); its number and date stay.
void UpdateRemark(const QString& path, const QString& tikNum, qint64 remNum, const QString& text);
void DeleteRemark(const QString& path, const QString& tikNum, qint64 remNum);

}  // namespace gvia
