/*
 * Prepares SQL once on an open connection and runs it as often as needed, turning SQLite's result
 * codes into GviaError. A run goes in a fixed order: bind values, step until there is no further
 * row, and read columns between the steps. The bind methods reset the statement themselves, so a
 * new run may begin while the last is unfinished. Texts are handed to SQLite by pointer where
 * possible, so their bytes must outlive the run. The connection is borrowed: the destructor
 * finalizes the statement and leaves the connection open.
 */
#include "core/data/Statement.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

#include "core/errors/GviaError.h"

namespace gvia {

// Only the low byte of the code chooses the case, because SQLite's extended codes keep their
// primary code there: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. A non-empty
// context, the SQL text when Statement calls this, is added to the message in brackets.
GviaError errorForSqliteCode(int code, const QString& message, const QString& context) {
  QString description = message;
  if (!context.isEmpty()) description += QStringLiteral(" [") + context + QLatin1Char(']');
  switch (code & 0xff) {
    case SQLITE_BUSY:  // another workstation holds the database
      return GviaError(err::DbLockedByUser, description);
    case SQLITE_LOCKED:  // a table is locked by another statement or connection
      return GviaError(err::TableLocked, description);
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return GviaError(err::DiskOrNetwork, description);
    case SQLITE_CANTOPEN:
      // The engine's text ("unable to open database file") names neither the cause nor the file.
      return GviaError(err::DbNotFound,
                       QStringLiteral("לא ניתן לפתוח את קובץ הנתונים: הקובץ חסר או שאין הרשאה לפתוח אותו.") +
                           (context.isEmpty() ? QString() : QStringLiteral(" [") + context + QLatin1Char(']')));
    case SQLITE_READONLY:
      // The connection's file was replaced under it (compacted by another workstation), or the
      // file may not be written. The engine's text says neither to an office's staff.
      return replacedFileError();
    default:
      // Other codes keep their primary number as an offset, so callers can still tell them apart:
      // a unique violation, 2067, becomes err::General + 19 (SQLITE_CONSTRAINT).
      return GviaError(err::General + (code & 0xff), description);
  }
}

GviaError replacedFileError() {
  return GviaError(err::General + SQLITE_READONLY,
                   QStringLiteral("לא ניתן לשמור בקובץ הנתונים: הקובץ הוחלף בינתיים (נדחס או הוחזר מגיבוי "
                                  "בעמדה אחרת) או שאין הרשאה לכתוב בו. דבר לא נשמר. יש לנסות שוב, ואם "
                                  "הבעיה חוזרת - לצאת מהתוכנה ולהיכנס אליה שוב."));
}

namespace {
// The connection holds only its latest error, so this must be read before another SQLite call on
// it can replace the text.
QString lastMessage(sqlite3* connection) { return QString::fromUtf8(sqlite3_errmsg(connection)); }
}  // namespace

// The length goes to SQLite in bytes, two for each UTF-16 unit. A constructor that throws gets no
// destructor call, so the failure path finalizes the statement itself.
Statement::Statement(sqlite3* connection, const QString& sql) : connection_(connection), sql_(sql) {
  const int rc =
      sqlite3_prepare16_v2(connection_, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement_, nullptr);
  if (rc != SQLITE_OK) {
    // Built before the finalize below, which may change the connection's error text.
    const GviaError error = errorForSqliteCode(rc, lastMessage(connection_), sql);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    throw error;
  }
  // SQLite reports success but gives no statement for SQL that is empty or only a comment;
  // refusing it here keeps statement_ non-null for the other methods.
  if (!statement_)
    throw GviaError(err::General + SQLITE_MISUSE, QStringLiteral("Empty statement [%1]").arg(sql));
}

Statement::~Statement() { sqlite3_finalize(statement_); }

// SQLite refuses to bind to a statement in mid-run, hence the reset first. Clearing the bindings
// makes parameters beyond the end of the list Null instead of leaving values from the last run.
void Statement::bind(const QVariantList& values) {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  // Texts are bound as UTF-8, the database's own encoding, from one buffer that the statement
  // keeps until it is bound again: SQLite neither converts nor copies them first. The buffer is
  // sized for every text before the first is encoded, so no text moves once bound.
  qsizetype room = 0;
  // One UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its
  // two units. Two Hebrew letters reserve 6 bytes and use 4.
  for (const QVariant& v : values)
    if (v.metaType().id() == QMetaType::QString)
      room += static_cast<const QString*>(v.constData())->size() * 3;
  // The extra byte keeps data() non-null even when every text is empty, so an empty text is bound
  // as a text and not as Null.
  utf8_.resize(std::size_t(room) + 1);
  char* free = utf8_.data();
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values.at(i);
    // SQLite numbers parameters from 1, the list from 0.
    const int index = i + 1;
    int rc = SQLITE_OK;
    // In Qt 6 a variant holding a null QString is not itself null, so it goes on to the text case
    // and binds as empty text.
    if (v.isNull()) {
      rc = sqlite3_bind_null(statement_, index);
    } else {
      switch (v.metaType().id()) {
        case QMetaType::Bool:
          rc = sqlite3_bind_int(statement_, index, v.toBool() ? 1 : 0);
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
          rc = sqlite3_bind_int64(statement_, index, v.toLongLong());
          break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
          rc = sqlite3_bind_int64(statement_, index, qint64(v.toULongLong()));
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(statement_, index, v.toDouble());
          break;
        case QMetaType::QByteArray: {
          const QByteArray bytes = v.toByteArray();
          // The local array ends with this case, so SQLite must take its own copy; the date and
          // default cases do so for the same reason.
          rc = sqlite3_bind_blob(statement_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QDate: {
          // Year first with padded parts, so four-digit years sort as text in date order: 5 March
          // 2024 becomes 2024-03-05.
          const QString text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
          rc = sqlite3_bind_text16(statement_, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QDateTime: {
          // Whole seconds only: milliseconds and the time zone are not written.
          const QString text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
          rc = sqlite3_bind_text16(statement_, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QString: {
          const QString& text = *static_cast<const QString*>(v.constData());
          char* const start = free;
          // The encoder returns the position after the last byte written, which gives this text's
          // length and the start of the next. No terminator is written between texts.
          free = utf8Encoder_.appendToBuffer(free, text);
          rc = sqlite3_bind_text(statement_, index, start, int(free - start), SQLITE_STATIC);
          break;
        }
        default: {
          const QString text = v.toString();
          rc = sqlite3_bind_text16(statement_, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
          break;
        }
      }
    }
    // More values than parameters also ends here, with SQLITE_RANGE.
    if (rc != SQLITE_OK) throw errorForSqliteCode(rc, lastMessage(connection_), sql_);
  }
}

void Statement::bindUtf8Texts(std::span<const QByteArrayView> values) {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  for (int i = 0; i < int(values.size()); ++i) {
    const QByteArrayView text = values[i];
    // A null view and an empty one differ: the first binds Null, the second, with a non-null
    // pointer, an empty text.
    const int rc = text.isNull()
                       ? sqlite3_bind_null(statement_, i + 1)
                       : sqlite3_bind_text(statement_, i + 1, text.data(), int(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) throw errorForSqliteCode(rc, lastMessage(connection_), sql_);
  }
}

void Statement::bindValues(std::span<const SqlValue> values) {
  sqlite3_reset(statement_);
  // Values for every parameter replace all that was bound before; fewer leave the rest Null.
  if (int(values.size()) < sqlite3_bind_parameter_count(statement_)) sqlite3_clear_bindings(statement_);
  for (int i = 0; i < int(values.size()); ++i) {
    const SqlValue& v = values[std::size_t(i)];
    int rc = SQLITE_OK;
    switch (v.type) {
      case SqlValue::Type::Null:
        rc = sqlite3_bind_null(statement_, i + 1);
        break;
      case SqlValue::Type::Integer:
        rc = sqlite3_bind_int64(statement_, i + 1, v.integer);
        break;
      case SqlValue::Type::Real:
        rc = sqlite3_bind_double(statement_, i + 1, v.real);
        break;
      case SqlValue::Type::Text:
        // SQLite binds Null for a null pointer: an empty text gets one that is not.
        rc = sqlite3_bind_text(statement_, i + 1, v.text.data() ? v.text.data() : "", int(v.text.size()),
                               SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) throw errorForSqliteCode(rc, lastMessage(connection_), sql_);
  }
}

bool Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The error is taken before the reset, which ends the failed run so the statement can be used
  // again.
  const GviaError error = errorForSqliteCode(rc, lastMessage(connection_), sql_);
  sqlite3_reset(statement_);
  throw error;
}

// Bound values survive a reset, so the next step() runs the statement again with the same ones.
void Statement::reset() { sqlite3_reset(statement_); }

void Statement::clearBindings() { sqlite3_clear_bindings(statement_); }

int Statement::columnCount() const { return sqlite3_column_count(statement_); }

QString Statement::columnName(int column) const {
  return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(statement_, column)));
}

QStringList Statement::columnNames() const {
  QStringList names;
  const int n = columnCount();
  names.reserve(n);
  for (int i = 0; i < n; ++i) names << columnName(i);
  return names;
}

// The class is read before the value, since reading a value in another form may convert it and
// leave its reported type undefined.
QVariant Statement::value(int column) const { return value(column, columnType(column)); }

int Statement::columnType(int column) const { return sqlite3_column_type(statement_, column); }

QVariant Statement::value(int column, int type) const { return valueOf(columnValue(column), type); }

QVariant Statement::valueOf(sqlite3_value* v, int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
      // Texts are kept as UTF-8: read as stored, without SQLite making a UTF-16 copy first.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
      // The byte count is asked for after the text, so it measures the UTF-8 form. The QString is
      // a copy and outlives the row.
      return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
      return QVariant(QByteArray(data, sqlite3_value_bytes(v)));
    }
    default:
      return QVariant();
  }
}

// A Null column gives a null view, which bindUtf8Texts() binds as Null again.
QByteArrayView Statement::utf8Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

qint64 Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

QByteArrayView Statement::blob(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  return QByteArrayView(data, sqlite3_column_bytes(statement_, column));
}

sqlite3_value* Statement::columnValue(int column) const { return sqlite3_column_value(statement_, column); }

// SQLite keeps this count for the connection, not the statement, so read it before another
// statement there changes rows. Rows changed by triggers are not counted.
int Statement::changes() const { return sqlite3_changes(connection_); }

}  // namespace gvia
