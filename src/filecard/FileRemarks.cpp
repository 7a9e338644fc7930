/*
 * Keeps a file's remarks in REMARKS; UpdateRemark and DeleteRemark work on the current row of a
 * Recordset such as FileRemarks returns, while AddRemark needs only the file's number.
 */
#include "filecard/FileRemarks.h"

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}  // namespace

Recordset FileRemarks(const QString& path, const QString& tikNum) {
  return Recordset::openTable(Database::open(path), u"REMARKS"_s, u"TIKNUM = ?"_s, {tikNum}, u"REM_NUM ASC"_s);
}

qint64 AddRemark(const QString& path, const QString& tikNum, const QString& text, const QDate& workDate) {
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  RequireTikOnRecord(db, tikNum);
  const QVariant highest = db.scalar(u"SELECT MAX(REM_NUM) FROM REMARKS WHERE TIKNUM = ?"_s, {tikNum});
  // MAX over no rows is Null, so the first remark gets 1. With 1, 2 and 5 stored the next is 6:
  // gaps are not filled, but the number of a deleted last remark is given again.
  const qint64 number = highest.isNull() ? 1 : highest.toLongLong() + 1;
  db.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES (?, ?, ?, ?)"_s,
          {tikNum, number, workDate.toString(Qt::ISODate), textOrNull(text)});
  transaction.commit();
  return number;
}

void UpdateRemark(Recordset row, const QString& text) {
  row.edit();
  row.setValue(u"REM"_s, textOrNull(text));
  row.update();
}

void DeleteRemark(Recordset row) { row.deleteCurrent(); }

}  // namespace gvia
