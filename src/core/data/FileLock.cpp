#include "core/data/FileLock.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

void dropConnection(const QString& name) {
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) {
      QSqlQuery(db).exec(u"ROLLBACK"_s);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace

FileLock::FileLock(QString path) : path_(std::move(path)) {}

FileLock::~FileLock() { release(); }

bool FileLock::take(Mode mode, int waitMs) {
  if (held()) return true;
  if (path_.isEmpty()) return false;
  static QAtomicInt counter;
  const QString name = u"gvia-lock-%1"_s.arg(counter.fetchAndAddRelaxed(1));
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(path_);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(waitMs));
    QSqlQuery q(db);
    // A new lock file gets a table first: an exclusive transaction begun on an empty database
    // writes its first page, and would leave a journal behind a holder that dies.
    ok = db.open() && q.exec(u"SELECT count(*) FROM sqlite_master"_s) && q.next();
    if (ok && q.value(0).toInt() == 0) ok = q.exec(u"CREATE TABLE IF NOT EXISTS HOLDERS (N INTEGER)"_s);
    // A read inside an open transaction keeps the shared lock until the transaction ends; an
    // exclusive transaction keeps every other holder out from its start.
    if (mode == Mode::Shared)
      ok = ok && q.exec(u"BEGIN"_s) && q.exec(u"SELECT count(*) FROM sqlite_master"_s) && q.next();
    else
      ok = ok && q.exec(u"BEGIN EXCLUSIVE"_s);
    q.finish();
  }
  if (!ok) {
    dropConnection(name);
    return false;
  }
  connection_ = name;
  return true;
}

void FileLock::release() {
  if (!held()) return;
  dropConnection(connection_);
  connection_.clear();
}

}  // namespace gvia
