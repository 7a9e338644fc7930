#include "core/data/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sqlite3.h>

#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"

namespace gvia {

namespace {

// An identity number of a query's column as the program compares and stores it: the SQL side of
// IdentityKey and TrimmedIdentity is the same code, so a number is one key on both sides.
template <QString (*Fn)(const QString&)>
void identityFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray out = Fn(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
  sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void addIdentityFunctions(sqlite3* handle) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  if (sqlite3_create_function_v2(handle, "gvia_identity_key", 1, flags, nullptr, &identityFunction<IdentityKey>,
                                 nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(handle, "gvia_identity_text", 1, flags, nullptr,
                                 &identityFunction<TrimmedIdentity>, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw GviaError(err::General, QStringLiteral("The identity-number functions could not be added."));
}

// One open connection per database file, with its prepared statements and the depth of the
// transaction open on it.
// The file's change counter (4 bytes, big-endian, at offset 24 of the database header) as the
// file holds it now, read from the file through the connection's own descriptor but not from
// its page cache. Every commit by any connection moves it; while this connection holds the
// write lock no other connection can, so a change seen then means the file was written
// without the engine: a backup copied over it in place.
std::optional<quint32> changeCounterOnDisk(sqlite3* handle) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return std::nullopt;
  unsigned char bytes[4] = {};
  // A file cut shorter than its header reads as zeros, which is a change too.
  const int rc = file->pMethods->xRead(file, bytes, 4, 24);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return std::nullopt;
  return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

// The change counter a transaction found when it first held a lock on the file: from the start
// of an immediate transaction; in a deferred one from the end of its first statement that read
// the file (the engine's statement-end trace, the read lock then held until the transaction
// ends) or, were none, from its first row written (the engine's update hook, called with the
// write lock held). A copy written over the file after the transaction read it is then seen
// at the commit, also when the transaction writes only later.
struct WriteWatch {
  sqlite3* handle = nullptr;
  bool armed = false;  // an outermost transaction is open
  std::optional<quint32> counter;

  void begin(bool lockHeld) {
    armed = true;
    counter = lockHeld ? changeCounterOnDisk(handle) : std::nullopt;
  }
  void end() {
    armed = false;
    counter.reset();
  }
  // Whether the file was written by something other than the engine since the lock was taken.
  bool overwritten() const { return counter && changeCounterOnDisk(handle) != counter; }

  static void rowWritten(void* self, int, const char* database, const char*, sqlite3_int64) {
    auto* watch = static_cast<WriteWatch*>(self);
    if (watch->armed && !watch->counter && qstrcmp(database, "main") == 0)
      watch->counter = changeCounterOnDisk(watch->handle);
  }
  static int statementEnded(unsigned, void* self, void*, void*) {
    auto* watch = static_cast<WriteWatch*>(self);
    if (watch->armed && !watch->counter && sqlite3_txn_state(watch->handle, "main") != SQLITE_TXN_NONE)
      watch->counter = changeCounterOnDisk(watch->handle);
    return 0;
  }
};

struct Connection {
  QString name;
  QString path;
  sqlite3* handle = nullptr;
  int transactionDepth = 0;
  QHash<QString, std::shared_ptr<Statement>> statements;
  std::shared_ptr<WriteWatch> watch;
};

// Past this many distinct statements the cache is emptied; statements whose text is built
// anew each time must not grow it without end.
constexpr int kStatementCacheLimit = 256;

// SQLite counts the memory it holds (for its status and heap-limit calls, which nothing here
// uses) under a lock that every connection of the process shares, taken on each of its
// allocations: threads working on connections of their own at once (a bank file staged on one
// while the next records are read on another) then wait on each other. The count is turned off
// once, as the program loads, before SQLite starts.
[[maybe_unused]] const int kSqliteMemoryCountOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

int busyTimeout = 10000;
bool durableCommits = true;
int connectionCounter = 0;
int currentWorkstation = 1;

// The open connections by registry key: the file's path for workstation 1, the path behind
// the workstation's number for any other.
QHash<QString, Connection>& registry() {
  static QHash<QString, Connection> connections;
  return connections;
}

QString keyFor(const QString& path) {
  // The same few files are opened over and over; an absolute path's key depends on nothing but
  // the path, so the last ones are kept.
  static thread_local QString lastPath[4];
  static thread_local QString lastKey[4];
  static thread_local int next = 0;
  for (int i = 0; i < 4; ++i)
    if (!lastPath[i].isNull() && lastPath[i] == path) return lastKey[i];
  const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QDir::isAbsolutePath(path)) {
    lastPath[next] = path;
    lastKey[next] = key;
    next = (next + 1) % 4;
  }
  return key;
}

QString registryKey(const QString& key) {
  return currentWorkstation == 1 ? key : QStringLiteral("%1|%2").arg(currentWorkstation).arg(key);
}

Connection& connectionFor(const QString& key) {
  auto it = registry().find(key);
  if (it == registry().end())
    throw GviaError(err::ObjectNotSet, QStringLiteral("The database is not open: %1").arg(key));
  return it.value();
}

// Closes one connection of the registry; returns the entry after it.
QHash<QString, Connection>::iterator dropConnection(QHash<QString, Connection>::iterator it) {
  const QString name = it->name;
  it->statements.clear();
  it = registry().erase(it);
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return it;
}

// Whether the file at the path the connection opened is now another file, or none: SQLite
// compares the file it holds with the one the path names (on Unix by inode), one stat as a
// check that the file exists would take.
bool fileReplaced(sqlite3* handle) {
  int moved = 0;
  return sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void runPragma(QSqlDatabase& db, const QString& pragma) {
  QSqlQuery q(db);
  if (!q.exec(pragma)) throw toGviaError(q.lastError(), pragma);
  q.finish();
}

}  // namespace

Database Database::openConnection(const QString& path, bool mayCreate) {
  const QString key = keyFor(path);
  const QFileInfo info(key);
  if (!mayCreate && !info.exists()) {
    const bool folderExists = info.absoluteDir().exists();
    throw GviaError(folderExists ? err::DbNotFound : err::InvalidPath,
                    folderExists ? QStringLiteral("קובץ מסד הנתונים %1 לא נמצא.").arg(QDir::toNativeSeparators(path))
                                 : QStringLiteral("תיקיית מסד הנתונים %1 לא נמצאה.")
                                       .arg(QDir::toNativeSeparators(info.absolutePath())));
  }
  if (mayCreate && !info.absoluteDir().exists())
    throw GviaError(err::InvalidPath, QStringLiteral("תיקיית מסד הנתונים %1 לא נמצאה.")
                                          .arg(QDir::toNativeSeparators(info.absolutePath())));

  const QString name = QStringLiteral("gvia-%1").arg(++connectionCounter);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw opens an existing file only, so a file that vanished after the check above is
    // reported instead of silently replaced by an empty database.
    QString uri = QUrl::fromLocalFile(key).toString(QUrl::FullyEncoded);
    uri += mayCreate ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout));
    if (!db.open()) {
      GviaError error = toGviaError(db.lastError(), key);
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw error;
    }
    try {
      runPragma(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
      runPragma(db, durableCommits ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=OFF"));
      runPragma(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
      // Touch the schema so that a file that is not a database fails here, not later.
      runPragma(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw;
    }
  }
  Connection connection;
  connection.name = name;
  connection.path = key;
  {
    // Our statements run on the same SQLite connection that Qt opened, so grids built on Qt's
    // models and the data layer see one database with one set of locks.
    const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
      throw GviaError(err::General, QStringLiteral("The SQLite driver gave no connection handle."));
    connection.handle = *static_cast<sqlite3* const*>(handle.data());
  }
  addIdentityFunctions(connection.handle);
  connection.watch = std::make_shared<WriteWatch>();
  connection.watch->handle = connection.handle;
  sqlite3_update_hook(connection.handle, &WriteWatch::rowWritten, connection.watch.get());
  sqlite3_trace_v2(connection.handle, SQLITE_TRACE_PROFILE, &WriteWatch::statementEnded, connection.watch.get());
  registry().insert(registryKey(key), connection);
  return Database(key, registryKey(key), name);
}

Database Database::open(const QString& path) {
  const QString key = keyFor(path);
  auto it = registry().find(registryKey(key));
  if (it == registry().end()) return openConnection(key, false);
  if (fileReplaced(it->handle)) {
    // The file at the path is no longer the one the connection has open: another workstation
    // compacted it (the compacted copy renamed over it) while this one was not yet in the
    // office, or it went away (a lost share, a moved data folder). The connection would go on
    // reading the old file and could not write. It is dropped and the path opened anew, unless
    // a transaction is open on it: that transaction stays with its file, and its writes are
    // refused (errorForSqliteCode says why).
    if (it->transactionDepth == 0 || !QFileInfo::exists(key)) {
      dropConnection(it);
      return openConnection(key, false);
    }
  }
  return Database(key, it.key(), it->name);
}

Database Database::create(const QString& path) {
  if (QFileInfo::exists(path))
    throw GviaError(err::General, QStringLiteral("Database '%1' already exists.").arg(path));
  return openConnection(path, true);
}

Database Database::openOrCreate(const QString& path) {
  const QString key = keyFor(path);
  if (registry().contains(registryKey(key))) return open(key);
  return openConnection(key, !QFileInfo::exists(key));
}

void Database::close(const QString& path) {
  // Every workstation's connection to the file closes: the file is about to be replaced.
  const QString key = keyFor(path);
  for (auto it = registry().begin(); it != registry().end();) {
    if (it->path != key)
      ++it;
    else
      it = dropConnection(it);
  }
}

void Database::closeAll() {
  while (!registry().isEmpty()) close(registry().begin()->path);
}

int Database::workstation() { return currentWorkstation; }
void Database::setWorkstation(int id) { currentWorkstation = id; }

void Database::setDurable(bool durable) { durableCommits = durable; }

int Database::busyTimeoutMs() { return busyTimeout; }
void Database::setBusyTimeoutMs(int ms) { busyTimeout = ms; }

QSqlDatabase Database::connection() const { return QSqlDatabase::database(connectionName_, false); }

std::shared_ptr<Statement> Database::preparedShared(const QString& sql) const {
  Connection& c = connectionFor(key_);
  auto it = c.statements.find(sql);
  if (it == c.statements.end()) {
    if (c.statements.size() >= kStatementCacheLimit) c.statements.clear();
    it = c.statements.insert(sql, std::make_shared<Statement>(c.handle, sql));
  } else {
    it.value()->reset();
  }
  return it.value();
}

int Database::exec(const QString& sql, const QVariantList& params) const {
  Statement& s = prepared(sql);
  s.bind(params);
  while (s.step()) {
  }
  const int changed = s.changes();
  s.reset();
  return changed;
}

void Database::execDirect(const QString& sql) const {
  Connection& c = connectionFor(key_);
  const QByteArray text = sql.toUtf8();
  char* message = nullptr;
  const int rc = sqlite3_exec(c.handle, text.constData(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const QString what = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    throw errorForSqliteCode(rc, what, sql);
  }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
  Statement& s = prepared(sql);
  s.bind(params);
  QVariant value;
  if (s.step()) value = s.value(0);
  s.reset();
  return value;
}

namespace {

// The texts one column of a result has read, so that a text that comes again down the column (the
// file's number, an action's code and its name) shares the string read first instead of making
// another. A column whose texts keep differing (numbers, dates, free text) soon stops looking.
class ColumnTexts {
 public:
  // The text `bytes` (UTF-8, as stored) as a value.
  QVariant take(QByteArrayView bytes) {
    if (off_) return QVariant(QString::fromUtf8(bytes));
    for (const Kept& k : kept_)
      if (qsizetype(k.bytes.size()) == bytes.size() && std::memcmp(k.bytes.data(), bytes.data(), size_t(bytes.size())) == 0) {
        ++hits_;
        return QVariant(k.text);
      }
    QString text = QString::fromUtf8(bytes);
    if (kept_.size() < kKept) {
      kept_.push_back({std::string(bytes.data(), size_t(bytes.size())), text});
    } else if (++misses_ > 2 * int(kKept) && misses_ > 2 * hits_) {
      off_ = true;
      kept_.clear();
    }
    return QVariant(text);
  }

 private:
  static constexpr size_t kKept = 8;
  struct Kept {
    std::string bytes;
    QString text;
  };
  std::vector<Kept> kept_;
  int hits_ = 0;
  int misses_ = 0;
  bool off_ = false;
};

// A text column's bytes as stored.
QByteArrayView textOf(sqlite3_value* v) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return QByteArrayView(text, sqlite3_value_bytes(v));
}

}  // namespace

Recordset Database::query(const QString& sql, const QVariantList& params) const {
  Statement& s = prepared(sql);
  s.bind(params);
  // The columns are read after the first step: a kept statement is prepared again there when
  // the schema changed since (a field added), and "SELECT *" then has the new column.
  bool more = s.step();
  QStringList names = s.columnNames();
  const int columns = names.size();
  QList<QVariantList> rows;
  // The first row is read as it stands; from the second on, texts that repeat are shared.
  std::vector<ColumnTexts> texts;
  for (; more; more = s.step()) {
    QVariantList row;
    row.reserve(columns);
    const bool first = rows.isEmpty();
    if (!first && texts.empty()) texts.resize(size_t(columns));
    for (int i = 0; i < columns; ++i) {
      // Each column looked up once, its class and value then read from it.
      sqlite3_value* const v = s.columnValue(i);
      const int type = sqlite3_value_type(v);
      if (type == SQLITE_TEXT && !first)
        row.append(texts[size_t(i)].take(textOf(v)));
      else
        row.append(Statement::valueOf(v, type));
    }
    rows.append(std::move(row));
  }
  s.reset();
  return Recordset(std::move(names), std::move(rows));
}

qint64 Database::insertRow(const QString& table, const QVariantMap& values) const {
  QStringList columns;
  QStringList marks;
  QVariantList params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    columns << quoteName(it.key());
    marks << QStringLiteral("?");
    params << it.value();
  }
  QString sql;
  if (columns.isEmpty())
    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table));
  else
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteName(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  exec(sql, params);
  return lastInsertRowId();
}

namespace {

// The condition that finds a row only while it is the record its caller read: its id, and the
// columns read holding what they held (IS, so that a Null read matches a Null stored).
QString sameRecord(qint64 rowid, const QVariantMap& asRead, QVariantList& params) {
  QString where = QStringLiteral("rowid=?");
  params << rowid;
  for (auto it = asRead.cbegin(); it != asRead.cend(); ++it) {
    where += QStringLiteral(" AND ") + quoteName(it.key()) + QStringLiteral(" IS ?");
    params << it.value();
  }
  return where;
}

GviaError recordGoneError() {
  return GviaError(err::RecordDeleted,
                   QStringLiteral("הרשומה נמחקה או שונתה בינתיים בתחנה אחרת (או שרשומה אחרת באה במקומה), "
                                  "ולכן דבר לא נשמר. יש לסגור את החלון ולפתוח את הרשומה מחדש."));
}

}  // namespace

void Database::updateRow(const QString& table, qint64 rowid, const QVariantMap& values,
                         const QVariantMap& asRead) const {
  if (values.isEmpty()) return;
  QStringList sets;
  QVariantList params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    sets << quoteName(it.key()) + QStringLiteral("=?");
    params << it.value();
  }
  const QString where = sameRecord(rowid, asRead, params);
  // One statement finds and writes the row: when it finds none, it wrote nothing.
  if (exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoteName(table), sets.join(QLatin1Char(',')), where),
           params) == 0)
    throw recordGoneError();
}

void Database::deleteRow(const QString& table, qint64 rowid, const QVariantMap& asRead) const {
  QVariantList params;
  const QString where = sameRecord(rowid, asRead, params);
  if (exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteName(table), where), params) == 0)
    throw recordGoneError();
}

QStringList HeldRow::changedIn(const QVariantMap& now) const {
  QStringList changed;
  for (auto it = now.cbegin(); it != now.cend(); ++it) {
    if (!asRead.contains(it.key())) continue;
    const QVariant& was = asRead.value(it.key());
    // Null against Null is no change; a value against another of the same text neither (a
    // number read once as an integer and once as text).
    if (was.isNull() != it.value().isNull() ||
        (!was.isNull() && was != it.value() && was.toString() != it.value().toString()))
      changed << it.key();
  }
  return changed;
}

HeldRow HeldRow::ofTable(const QString& table) const {
  HeldRow own{rowid, {}};
  for (auto it = asRead.cbegin(); it != asRead.cend(); ++it) {
    const qsizetype dot = it.key().indexOf(QLatin1Char('.'));
    if (dot < 0)
      own.asRead.insert(it.key(), it.value());
    else if (it.key().left(dot).compare(table, Qt::CaseInsensitive) == 0)
      own.asRead.insert(it.key().mid(dot + 1), it.value());
  }
  return own;
}

bool Database::schemaHas(SchemaObject kind, const QString& name) const {
  Connection& c = connectionFor(key_);
  // The pragma lists the table's (or view's) columns or the index's keys: a row for each, and
  // none when there is nothing of that name.
  const QByteArray sql = ((kind == SchemaObject::Index ? QStringLiteral("PRAGMA main.index_info(")
                                                        : QStringLiteral("PRAGMA main.table_info(")) +
                          quoteName(name) + QLatin1Char(')'))
                             .toUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(c.handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return true;
  }
  const int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rc != SQLITE_DONE;
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(connectionFor(key_).handle); }

bool Database::inTransaction() const { return connectionFor(key_).transactionDepth > 0; }

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(const Database& db, Mode mode) : db_(db) {
  Connection& c = connectionFor(db_.key_);
  depth_ = c.transactionDepth + 1;
  if (depth_ == 1) {
    db_.exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    c.watch->begin(mode == Mode::Immediate);
  } else
    db_.execDirect(QStringLiteral("SAVEPOINT gvia_sp%1").arg(depth_));
  c.transactionDepth = depth_;
  open_ = true;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    rollback();
  } catch (...) {
    // A destructor must not throw; the connection is left as the engine left it.
  }
}

void Transaction::commit() {
  if (!open_) return;
  if (depth_ == 1) {
    // A file replaced under the open transaction (a backup copied back, a compacted copy
    // renamed over it) would take the commit into the file it replaced, which no workstation
    // opens any more: SQLite reports success, or a failure to remove a journal that went with
    // the old file. The transaction is rolled back and refused instead.
    // A file written over in place (a backup copied onto it, keeping the file) is seen by its
    // change counter: the commit would mix this transaction's pages into the other file's.
    Connection& c = connectionFor(db_.key_);
    sqlite3* const handle = c.handle;
    const auto refuse = [this] {
      try {
        rollback();
      } catch (const GviaError&) {
        // The engine ended the transaction itself.
      }
      return replacedFileError();
    };
    if (fileReplaced(handle) || c.watch->overwritten()) throw refuse();
    c.watch->end();
    try {
      db_.exec(QStringLiteral("COMMIT"));
    } catch (const GviaError&) {
      if (fileReplaced(handle)) throw refuse();
      throw;
    }
  } else {
    db_.execDirect(QStringLiteral("RELEASE gvia_sp%1").arg(depth_));
  }
  open_ = false;
  connectionFor(db_.key_).transactionDepth = depth_ - 1;
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  connectionFor(db_.key_).transactionDepth = depth_ - 1;
  if (depth_ == 1) {
    connectionFor(db_.key_).watch->end();
    db_.execDirect(QStringLiteral("ROLLBACK"));
  } else {
    db_.execDirect(QStringLiteral("ROLLBACK TO gvia_sp%1").arg(depth_));
    db_.execDirect(QStringLiteral("RELEASE gvia_sp%1").arg(depth_));
  }
}

// ---------------------------------------------------------------------------------------------

QVariant toStorage(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::QDate:
      return value.isNull() ? QVariant() : QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
      return value.isNull()
                 ? QVariant()
                 : QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::Bool:
      return QVariant(value.toBool() ? 1 : 0);
    default:
      return value;
  }
}

GviaError toGviaError(const QSqlError& error, const QString& context) {
  bool ok = false;
  const int native = error.nativeErrorCode().toInt(&ok);
  const QString description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  return errorForSqliteCode(ok ? native : SQLITE_ERROR, description, context);
}

QString quoteName(const QString& name) {
  QString quoted;
  quoted.reserve(name.size() + 2);
  quoted += QLatin1Char('"');
  if (name.contains(QLatin1Char('"')))
    quoted += QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""));
  else
    quoted += name;
  quoted += QLatin1Char('"');
  return quoted;
}

}  // namespace gvia
