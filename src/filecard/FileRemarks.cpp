#include "filecard/FileRemarks.h"

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "filecard/CardLists.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}  // namespace

Recordset FileRemarks(const QString& path, const QString& tikNum) {
  const ListQuery q = CardListQuery(CardList::Remarks, tikNum);
  return OpenQuery(path, q.sql, q.params);
}

qint64 AddRemark(const QString& path, const QString& tikNum, const QString& text, const QDate& workDate) {
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const QVariant highest = db.scalar(u"SELECT MAX(REM_NUM) FROM REMARKS WHERE TIKNUM = ?"_s, {tikNum});
  const qint64 number = highest.isNull() ? 1 : highest.toLongLong() + 1;
  db.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES (?, ?, ?, ?)"_s,
          {tikNum, number, workDate.toString(Qt::ISODate), textOrNull(text)});
  transaction.commit();
  return number;
}

void UpdateRemark(const QString& path, const QString& tikNum, qint64 remNum, const QString& text) {
  Database::open(path).exec(u"UPDATE REMARKS SET REM = ? WHERE TIKNUM = ? AND REM_NUM = ?"_s,
                            {textOrNull(text), tikNum, remNum});
}

void DeleteRemark(const QString& path, const QString& tikNum, qint64 remNum) {
  Database::open(path).exec(u"DELETE FROM REMARKS WHERE TIKNUM = ? AND REM_NUM = ?"_s, {tikNum, remNum});
}

}  // namespace gvia
