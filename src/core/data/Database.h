#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "core/data/Statement.h"
#include "core/errors/GviaError.h"

namespace gvia {

class Recordset;

// One SQLite database file of the office. A handle is cheap to copy: the connection behind it
// is opened once per file and kept, with its prepared statements, until closeAll() or
// close(path), or until open() finds another file at its path. Every connection is set for a
// data folder that several workstations share: rollback journal, synchronous FULL and a busy
// timeout, so a short lock held by another workstation is waited for instead of failing at once.
class Database {
 public:
  // Opens the database at the path. A missing file is error 3024, never a new empty file.
  // A connection kept from before is checked first: when the file at the path is no longer the
  // one it has open (another workstation compacted it, renaming the compacted copy over it,
  // while this one was outside the office), it is closed and the file opened anew, so no handle
  // taken from here reads or writes a replaced file. One open with a transaction on it stays
  // with its file until the transaction ends; its writes are then refused.
  static Database open(const QString& path);
  // Creates a new empty database file (an existing file is an error) and opens it.
  static Database create(const QString& path);
  // Opens the file, creating it empty when it is missing.
  static Database openOrCreate(const QString& path);

  // Closes the connection to one file (before it is replaced or deleted) or to every file.
  static void close(const QString& path);
  static void closeAll();

  // Whether every commit waits for the disk (synchronous FULL, the default). Only the test
  // programs turn it off, to run their thousands of throw-away databases quickly; it applies to
  // connections opened afterwards.
  static void setDurable(bool durable);

  // The workstation whose connections open() hands out and its handles use. A program is one
  // workstation (1) and never changes it; a test plays a second workstation on the same
  // office in the same process by switching, its connections, locks and transactions apart.
  // A handle keeps the workstation it was opened on.
  static int workstation();
  static void setWorkstation(int id);

  // How long a statement waits for another workstation's lock before it fails, in ms.
  static int busyTimeoutMs();
  static void setBusyTimeoutMs(int ms);

  const QString& path() const { return path_; }
  QSqlDatabase connection() const;

  // A prepared statement for this SQL text, parsed once per connection and reused.
  // The statement is reset and ready to bind.
  Statement& prepared(const QString& sql) const { return *preparedShared(sql); }
  // The same, held by the caller: a statement a caller keeps stays valid even when the
  // connection's cache is emptied.
  std::shared_ptr<Statement> preparedShared(const QString& sql) const;

  // Runs a statement with bound values; returns the number of rows it changed.
  int exec(const QString& sql, const QVariantList& params = {}) const;
  // Runs a statement whose text changes every time (schema statements); not cached.
  void execDirect(const QString& sql) const;
  // The first column of the first row, or an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
  // The whole result of a query as a recordset.
  Recordset query(const QString& sql, const QVariantList& params = {}) const;

  // Row writers used by the updatable recordsets and by whoever holds a row by its id; column
  // names are quoted. A row is rewritten or deleted only while it is still the record the
  // caller read: the row of that id whose columns named in asRead hold the values given there
  // (the columns that tell the record from any other: its key, or the whole row as read). A
  // row id that names no row any more (the record was deleted at another workstation), or a
  // row that took the id over (SQLite gives the largest id again; a backup put back), is
  // refused with err::RecordDeleted in Hebrew and nothing is written.
  qint64 insertRow(const QString& table, const QVariantMap& values) const;
  void updateRow(const QString& table, qint64 rowid, const QVariantMap& values,
                 const QVariantMap& asRead = {}) const;
  void deleteRow(const QString& table, qint64 rowid, const QVariantMap& asRead = {}) const;

  qint64 lastInsertRowId() const;
  bool inTransaction() const;

  // What the engine's own lookup of the main schema finds by a name, in any letter case: a
  // table or view, or an index. Much quicker than a query on sqlite_master, which the engine
  // reads row by row (and parses anew after every schema change), and as current: the lookup
  // checks the file's schema version as a query does. So a "no" is certain, and a caller that
  // needs the exact name or kind asks sqlite_master only on a "yes". A lookup that fails says
  // yes, leaving the error to that query.
  enum class SchemaObject { TableOrView, Index };
  bool schemaHas(SchemaObject kind, const QString& name) const;

 private:
  friend class Transaction;
  static Database openConnection(const QString& path, bool mayCreate);
  Database(QString path, QString key, QString connectionName)
      : path_(std::move(path)), key_(std::move(key)), connectionName_(std::move(connectionName)) {}

  QString path_;
  QString key_;  // the connection's key in the registry
  QString connectionName_;
};

// A row a window holds to write back later: its id and, by column, what it held when read
// (Database::updateRow's asRead), so that the write reaches that record or none.
struct HeldRow {
  qint64 rowid = 0;
  QVariantMap asRead;
  // The columns whose stored value now differs from the value read (of those read).
  QStringList changedIn(const QVariantMap& now) const;
  // A row read through a join, as the columns of one of its tables: that table's qualified
  // columns ("TABLE.COLUMN") by their own name, the unqualified ones as they are, the other
  // tables' left out; so that the write goes to the table's row only as it was read.
  HeldRow ofTable(const QString& table) const;
};

// A transaction as a scope: leaving the scope without commit() rolls back. Nested
// transactions on the same connection become savepoints.
class Transaction {
 public:
  enum class Mode { Deferred, Immediate };
  explicit Transaction(const Database& db, Mode mode = Mode::Deferred);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits; the outermost commit first makes sure the file at the database's path is still
  // the one the transaction wrote (a backup copied back or a compacted copy renamed over it
  // meanwhile): when it is not, the transaction is rolled back and refused in Hebrew, since
  // what it wrote would go to a file no workstation opens any more.
  void commit();
  void rollback();

 private:
  Database db_;
  int depth_ = 0;
  bool open_ = false;
};

// A value as the office's data stores it: dates as ISO text, booleans as 0/1.
QVariant toStorage(const QVariant& value);

// Turns a driver failure into the error the reporter knows (busy and locked databases,
// missing files, I/O failures) with the driver's text as the description.
GviaError toGviaError(const QSqlError& error, const QString& context = {});

// Quotes a table or column name for SQL text.
QString quoteName(const QString& name);

}  // namespace gvia
