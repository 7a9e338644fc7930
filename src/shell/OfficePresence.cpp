#include "shell/OfficePresence.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString newConnectionName() {
  static QAtomicInt counter;
  return u"gvia-presence-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

// A connection of its own, apart from the data connections, so its lock is its own.
QSqlDatabase openLockConnection(const QString& name, const QString& path, int waitMs) {
  QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
  db.setDatabaseName(path);
  db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(waitMs));
  db.open();
  return db;
}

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

QString presenceFilePath(const QString& mainDirPath) { return QDir(mainDirPath).filePath(u"Presence.db"_s); }

WorkstationPresence::WorkstationPresence(QString path) : path_(std::move(path)) {}

WorkstationPresence::~WorkstationPresence() { release(); }

bool WorkstationPresence::take(int waitMs) {
  if (held_) return true;
  if (path_.isEmpty()) return false;
  connection_ = newConnectionName();
  bool ok = false;
  {
    QSqlDatabase db = openLockConnection(connection_, path_, waitMs);
    QSqlQuery q(db);
    // A read inside an open transaction keeps the shared lock until the transaction ends.
    ok = db.isOpen() && q.exec(u"CREATE TABLE IF NOT EXISTS PRESENCE (AIMDA TEXT)"_s) && q.exec(u"BEGIN"_s) &&
         q.exec(u"SELECT count(*) FROM PRESENCE"_s) && q.next();
    q.finish();
  }
  if (!ok) {
    dropConnection(connection_);
    connection_.clear();
  }
  held_ = ok;
  return held_;
}

void WorkstationPresence::release() {
  if (!connection_.isEmpty()) dropConnection(connection_);
  connection_.clear();
  held_ = false;
}

OtherWorkstationsLoggedIn::OtherWorkstationsLoggedIn()
    : GviaError(err::General, u"עמדות אחרות מחוברות כעת לתוכנה. יש לצאת מהתוכנה בשאר העמדות ולנסות שוב."_s) {}

OfficeToItself::OfficeToItself(const QString& path, WorkstationPresence* own, int waitMs)
    : connection_(newConnectionName()), own_(own) {
  if (own_) own_->release();
  bool ok = false;
  {
    QSqlDatabase db = openLockConnection(connection_, path, waitMs);
    QSqlQuery q(db);
    ok = db.isOpen() && q.exec(u"CREATE TABLE IF NOT EXISTS PRESENCE (AIMDA TEXT)"_s) &&
         q.exec(u"BEGIN EXCLUSIVE"_s);
  }
  if (!ok) {
    dropConnection(connection_);
    if (own_) own_->take();
    throw OtherWorkstationsLoggedIn();
  }
}

OfficeToItself::~OfficeToItself() {
  dropConnection(connection_);
  if (own_) own_->take();
}

}  // namespace gvia
