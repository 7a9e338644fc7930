#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace gvia {

// One value to bind as it stands, without a QVariant: Null, a whole number, a real or a UTF-8
// text. A text is a view: its bytes must stay as they are until the run ends.
struct SqlValue {
  enum class Type : unsigned char { Null, Integer, Real, Text };
  Type type = Type::Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView text;

  static SqlValue ofInteger(qint64 v) { return {Type::Integer, v, 0, {}}; }
  static SqlValue ofReal(double v) { return {Type::Real, 0, v, {}}; }
  // An empty view is the empty text, never Null.
  static SqlValue ofText(QByteArrayView v) { return {Type::Text, 0, 0, v}; }
};

// One prepared SQLite statement on a connection. The data layer keeps these and reuses
// them, so a statement run in a loop is parsed once; values are always bound, never
// written into the SQL text.
class Statement {
 public:
  Statement(sqlite3* connection, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const QString& sql() const { return sql_; }

  // Resets the statement and binds the values in order (dates as ISO text, booleans 0/1).
  void bind(const QVariantList& values);
  // The same for UTF-8 texts only, each as it stands (a null view binds Null): no value is made
  // for a text that is a piece of a longer one. The bytes are not copied: they must stay as they
  // are until the run ends (step() gave false, or reset()).
  void bindUtf8Texts(std::span<const QByteArrayView> values);
  // The same for values of every type, each bound as it stands (texts not copied, as above).
  void bindValues(std::span<const SqlValue> values);
  // Runs to the next row; false when there is none. A failure throws.
  bool step();
  // Ends a run and releases the statement's read lock.
  void reset();
  // Forgets the bound values (Null in their place), so no bytes bound without a copy are kept.
  void clearBindings();

  int columnCount() const;
  QString columnName(int column) const;
  QStringList columnNames() const;
  QVariant value(int column) const;
  // The storage class of the column in the current row (SQLITE_INTEGER, SQLITE_FLOAT,
  // SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL), and its value read as that class.
  int columnType(int column) const;
  QVariant value(int column, int type) const;
  // The same for a column's value as columnValue() gives it, of the class `type`
  // (sqlite3_value_type of it).
  static QVariant valueOf(sqlite3_value* v, int type);
  // The text of a column whose class is SQLITE_TEXT as its UTF-8 bytes, as stored (valid until
  // the next step or reset).
  QByteArrayView utf8Text(int column) const;
  // The value of a column whose class is SQLITE_INTEGER or SQLITE_BLOB, read as that class
  // without a QVariant (the blob's bytes valid until the next step or reset).
  qint64 integer(int column) const;
  QByteArrayView blob(int column) const;
  // The column's value in the current row as SQLite holds it (valid until the next step or
  // reset), for a reader that takes its class, then its value, of many columns: the
  // sqlite3_value_* calls on it skip the look-up each sqlite3_column_* call makes again. The
  // connections are opened without a mutex of their own (each is used by one thread at a time),
  // so the value may be read with those calls as it stands.
  sqlite3_value* columnValue(int column) const;

  // Rows changed by the last run of an INSERT, UPDATE or DELETE.
  int changes() const;

 private:
  sqlite3* connection_;
  sqlite3_stmt* statement_ = nullptr;
  QString sql_;
  // The texts of the last bind(), as UTF-8; SQLite reads them where they lie.
  std::vector<char> utf8_;
  QStringEncoder utf8Encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// The reporter's error for an SQLite result code and message.
class GviaError;
GviaError errorForSqliteCode(int code, const QString& message, const QString& context);
// The refusal of a write whose database file was replaced under its connection (compacted at
// another workstation, or a backup copied back), in Hebrew.
GviaError replacedFileError();

}  // namespace gvia
