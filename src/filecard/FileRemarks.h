#pragma once

#include <QDate>
#include <QString>

#include "core/data/Recordset.h"

// The free remarks of an internal file (REMARKS of the main database): numbered within the
// file from 1 and dated with the working date on which they were added.

namespace gvia {

// The file's remarks by number, updatable: a remark is written back only as it was read.
Recordset FileRemarks(const QString& path, const QString& tikNum);
// Adds a remark (an empty text is stored as Null) numbered one above the file's highest, in
// one transaction that takes the number and writes the row; returns the number.
qint64 AddRemark(const QString& path, const QString& tikNum, const QString& text, const QDate& workDate);
// Writes the text of the remark current in `row` (empty: Null); its number and date stay. The
// remark is written only while it holds what was read: one changed or deleted meanwhile at
// another workstation is refused with err::RecordDeleted and nothing is written.
void UpdateRemark(Recordset row, const QString& text);
// Deletes the remark current in `row`, only while it holds what was read: one changed or
// deleted meanwhile at another workstation is refused with err::RecordDeleted and stays.
void DeleteRemark(Recordset row);

}  // namespace gvia
