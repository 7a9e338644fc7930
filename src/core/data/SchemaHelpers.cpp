/*
 * Inspects and changes the structure of SQLite tables: their columns, declared types and indexes.
 * Field types live in the database as declared type words, which declaredType writes and
 * fieldTypeOfDeclared and declaredSize read back. Functions given a path open the database
 * themselves, while those given a Database work on the caller's connection. The calls that add a
 * column or an index if missing look first and return when it is there. SQLite has no statement
 * that changes a column's type, so AlterColumn rebuilds the table from its own CREATE text, using
 * the splitting and retyping helpers.
 */
#include "core/data/SchemaHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/data/Recordset.h"

namespace gvia {

// Only Text uses the size, and a size of 0 or less becomes 255, so the 0 that declaredSize gives
// for an unsized type turns into TEXT(255).
QString declaredType(FieldType type, int size) {
  switch (type) {
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SHORT");
    case FieldType::Long: return QStringLiteral("LONG");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
  }
  return QStringLiteral("TEXT(255)");
}

// Compares whole words without regard to case; only INT is a prefix test, so that INT and INTEGER
// both give Long. SMALLINT is caught before it as Integer. Whatever matches nothing is Text, which
// is how TEXT(50), with its size, and an empty declaration come out.
FieldType fieldTypeOfDeclared(const QString& declared) {
  const QString t = declared.trimmed().toUpper();
  if (t == QStringLiteral("BIT") || t == QStringLiteral("BOOLEAN") || t == QStringLiteral("YESNO"))
    return FieldType::Boolean;
  if (t == QStringLiteral("BYTE")) return FieldType::Byte;
  if (t == QStringLiteral("SHORT") || t == QStringLiteral("SMALLINT")) return FieldType::Integer;
  if (t == QStringLiteral("LONG") || t.startsWith(QStringLiteral("INT")) || t == QStringLiteral("COUNTER"))
    return FieldType::Long;
  if (t == QStringLiteral("DOUBLE") || t == QStringLiteral("REAL") || t == QStringLiteral("FLOAT") ||
      t == QStringLiteral("CURRENCY"))
    return FieldType::Double;
  if (t == QStringLiteral("DATETIME") || t == QStringLiteral("DATE")) return FieldType::DateTime;
  if (t == QStringLiteral("LONGTEXT") || t == QStringLiteral("MEMO")) return FieldType::Memo;
  return FieldType::Text;
}

// Gives 50 for "TEXT(50)" or "text ( 50 )" and 0 for other types. The anchor at the start keeps
// LONGTEXT from matching.
int declaredSize(const QString& declared) {
  static const QRegularExpression re(QStringLiteral("^\\s*TEXT\\s*\\(\\s*(\\d+)\\s*\\)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(declared);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Index names are unique across a whole SQLite database, not within a table, so the table's name
// goes in front: index KEY of table DOCS is stored as DOCS$KEY, and another table can have a KEY
// too.
QString physicalIndexName(const QString& table, const QString& index) {
  return table + QLatin1Char('$') + index;
}

// schemaHas accepts a view as well; the query on sqlite_master is what limits the answer to real
// tables. It compares the name exactly, letter case included.
bool TableExistsIn(const Database& db, const QString& table) {
  return db.schemaHas(Database::SchemaObject::TableOrView, table) &&
         !db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table}).isNull();
}

bool TableHoldsRows(const QString& path, const QString& table) {
  // Checked before opening, so that a missing file simply means no rows.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  const Database db = Database::open(path);
  // Selects a constant rather than a column, so a row full of Nulls still counts, and LIMIT 1
  // stops at the first row instead of counting them all.
  return TableExistsIn(db, table) &&
         db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoteName(table))).isValid();
}

// Accepts the index under its prefixed name or its bare one. The tbl_name condition keeps a bare
// name that belongs to another table from counting as this table's index.
bool IndexExistsIn(const Database& db, const QString& table, const QString& index) {
  const QString physical = physicalIndexName(table, index);
  if (!db.schemaHas(Database::SchemaObject::Index, physical) && !db.schemaHas(Database::SchemaObject::Index, index))
    return false;
  return !db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND "
                                   "(name=? OR name=?)"),
                    {table, physical, index})
              .isNull();
}

namespace {

// Columns come in table order; a table that does not exist gives an empty list, not an error.
QStringList fieldNamesOf(const Database& db, const QString& table) {
  QStringList names;
  const Recordset rs = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
  for (const QVariantList& row : rs.rows()) names << row.first().toString();
  return names;
}

// Splits the column list of a CREATE TABLE text at its top-level commas.
QStringList splitTopLevel(const QString& body) {
  QStringList parts;
  int depth = 0;
  QChar quote;
  QString current;
  for (const QChar c : body) {
    // Inside quotes or brackets commas and parentheses are plain text. A doubled quote closes and
    // reopens at once, so it needs no case of its own.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`') ||
               c == QLatin1Char('[')) {
      quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (c == QLatin1Char(',') && depth == 0) {
      // Only commas outside parentheses split: "A TEXT(50), B DECIMAL(10,2)" gives two parts,
      // since the comma in (10,2) is met at depth 1. The parts keep their blanks and quotes, so
      // joining them with commas restores the text.
      parts << current;
      current.clear();
      continue;
    }
    current += c;
  }
  // No comma follows the last definition, so it is added here.
  if (!current.trimmed().isEmpty()) parts << current;
  return parts;
}

QString unquote(QString name) {
  if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('`') ||
                           name.front() == QLatin1Char('[')))
    name = name.mid(1, name.size() - 2);
  return name;
}

// Replaces the declared type of one column definition, keeping its constraints.
QString retypeColumnDefinition(const QString& definition, const QString& newType) {
  // Group 1 is the column name, which may contain blanks when quoted; group 2 is the type with its
  // constraints, across line breaks too.
  static const QRegularExpression head(
      QStringLiteral("^\\s*(\"[^\"]*\"|`[^`]*`|\\[[^\\]]*\\]|\\S+)\\s*(.*)$"),
      QRegularExpression::DotMatchesEverythingOption);
  // The old type ends where the first of these words begins. The word boundaries keep a longer
  // word that merely contains one from matching.
  static const QRegularExpression constraint(
      QStringLiteral("\\b(CONSTRAINT|PRIMARY|NOT|NULL|DEFAULT|UNIQUE|CHECK|REFERENCES|COLLATE|"
                     "GENERATED|AS)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = head.match(definition);
  const QString name = m.captured(1);
  const QString rest = m.captured(2);
  const auto c = constraint.match(rest);
  // With the new type TEXT(20), the definition NUM TEXT(10) NOT NULL keeps "NOT NULL" and becomes
  // NUM TEXT(20) NOT NULL. Without a constraint, everything after the name is replaced.
  const QString constraints = c.hasMatch() ? rest.mid(c.capturedStart()) : QString();
  return QStringLiteral(" ") + name + QLatin1Char(' ') + newType +
         (constraints.isEmpty() ? QString() : QLatin1Char(' ') + constraints);
}

}  // namespace

bool TableExists(const QString& path, const QString& table) {
  return TableExistsIn(Database::open(path), table);
}

// The field must match in letter case too, unlike the test in AppendOrDeleteField. A missing table
// gives false.
bool FieldExists(const QString& path, const QString& table, const QString& field) {
  const Database db = Database::open(path);
  if (!TableExistsIn(db, table)) return false;
  return fieldNamesOf(db, table).contains(field, Qt::CaseSensitive);
}

bool IndexExists(const QString& path, const QString& table, const QString& index) {
  return IndexExistsIn(Database::open(path), table, index);
}

// An action other than APPEND or DELETE changes nothing. DELETE ignores type and size, and SQLite
// refuses to drop a column that belongs to the primary key or to an index.
void AppendOrDeleteField(const QString& path, const QString& table, const QString& action,
                         const QString& field, FieldType type, int size) {
  const Database db = Database::open(path);
  if (action == QStringLiteral("APPEND")) {
    // Column names do not differ by letter case alone in the database file.
    if (fieldNamesOf(db, table).contains(field, Qt::CaseInsensitive)) return;
    db.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(quoteName(table), quoteName(field), declaredType(type, size)));
  } else if (action == QStringLiteral("DELETE")) {
    db.execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteName(table), quoteName(field)));
  }
}

// typeWord enters the SQL unquoted, so it must be a type name from the program. With withSize and
// size 50, TEXT becomes TEXT(50); otherwise size is ignored.
QString addColumnSql(const QString& table, const QString& field, const QString& typeWord, bool withSize,
                     int size) {
  QString sql = QStringLiteral("ALTER TABLE ") + quoteName(table) + QStringLiteral(" ADD COLUMN ") +
                quoteName(field) + QLatin1Char(' ') + typeWord;
  if (withSize) sql += QLatin1Char('(') + QString::number(size) + QLatin1Char(')');
  return sql;
}

// Only BINARY and TEXT, in capitals, carry a size, and it is used as given, without the 255 that
// declaredType falls back on.
QString alterColumnType(const QString& typeWord, int size) {
  if (typeWord == QStringLiteral("BINARY") || typeWord == QStringLiteral("TEXT"))
    return typeWord + QLatin1Char('(') + QString::number(size) + QLatin1Char(')');
  return typeWord;
}

void AddColumnIfMissing(const QString& path, const QString& table, const QString& field,
                        const QString& typeWord, bool withSize, int size) {
  if (FieldExists(path, table, field)) return;
  Database::open(path).execDirect(addColumnSql(table, field, typeWord, withSize, size));
}

// Rewrites one definition in the stored CREATE text, builds a second table from it, copies the
// rows, and puts the new table in the old one's place. In a table without an INTEGER PRIMARY KEY
// the copied rows get new row ids, so a Recordset or HeldRow read before must be read again.
void AlterColumn(const QString& path, const QString& table, const QString& field, const QString& typeWord,
                 int size) {
  const Database db = Database::open(path);
  const QString createSql =
      db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"), {table}).toString();
  if (createSql.isEmpty()) throw GviaError(err::General + 1, QStringLiteral("no such table: %1").arg(table));
  const int open = createSql.indexOf(QLatin1Char('('));
  const int close = createSql.lastIndexOf(QLatin1Char(')'));
  QStringList definitions = splitTopLevel(createSql.mid(open + 1, close - open - 1));
  bool found = false;
  for (QString& definition : definitions) {
    const QString first = definition.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    if (unquote(first).compare(field, Qt::CaseInsensitive) == 0) {
      definition = retypeColumnDefinition(definition, alterColumnType(typeWord, size));
      found = true;
      break;
    }
  }
  if (!found)
    throw GviaError(err::General + 1, QStringLiteral("no such column: %1.%2").arg(table, field));

  const QString temp = table + QStringLiteral("$rebuild");
  // Read before the table is dropped, because its indexes go with it. Indexes without SQL text are
  // those SQLite makes for PRIMARY KEY and UNIQUE; the new CREATE TABLE makes them again by
  // itself.
  const Recordset indexes = db.query(
      QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"),
      {table});
  // Everything from here to the commit belongs in one transaction: between the DROP and the RENAME
  // the rows exist only under the temporary name.
  Transaction tx(db, Transaction::Mode::Immediate);
  // The text from the last parenthesis on is carried over, so table options after it, such as
  // WITHOUT ROWID, are kept.
  db.execDirect(QStringLiteral("CREATE TABLE ") + quoteName(temp) + QLatin1Char('(') +
                definitions.join(QLatin1Char(',')) + createSql.mid(close));
  // Columns are matched by position, which holds because the definition was changed in its place.
  // Values are converted as the new type asks: the text "007" copied into a LONG column becomes 7.
  db.execDirect(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoteName(temp), quoteName(table)));
  db.execDirect(QStringLiteral("DROP TABLE ") + quoteName(table));
  db.execDirect(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(temp), quoteName(table)));
  for (const QVariantList& row : indexes.rows()) db.execDirect(row.first().toString());
  tx.commit();
}

void DropTable(const QString& path, const QString& table) {
  Database::open(path).execDirect(QStringLiteral("DROP TABLE ") + quoteName(table));
}

// kind stands directly between CREATE and INDEX and must bring its own blanks: " " for a plain
// index, " UNIQUE " for a unique one. Each piece of fieldList is trimmed and quoted as a column
// name, so it cannot carry a word such as DESC.
void CreateIndexIfMissing(const QString& path, const QString& index, const QString& table,
                          const QString& kind, const QString& fieldList) {
  if (IndexExists(path, table, index)) return;
  QStringList fields;
  for (const QString& f : fieldList.split(QLatin1Char(','), Qt::SkipEmptyParts)) fields << quoteName(f.trimmed());
  Database::open(path).execDirect(QStringLiteral("CREATE") + kind + QStringLiteral("INDEX ") +
                                  quoteName(physicalIndexName(table, index)) + QStringLiteral(" ON ") +
                                  quoteName(table) + QLatin1Char('(') + fields.join(QLatin1Char(',')) +
                                  QStringLiteral(");"));
}

void DeleteAllRecords(const QString& path, const QString& table) {
  Database::open(path).execDirect(QStringLiteral("DELETE FROM ") + quoteName(table));
}

int GetNextRecNo(const QString& path, const QString& table) {
  const QVariant max =
      Database::open(path).scalar(QStringLiteral("SELECT MAX(REC_NO) AS MAX_REC_NO FROM ") + quoteName(table));
  // MAX over an empty table, or over Nulls alone, is Null, so numbering starts at 1. Rows 1, 2 and
  // 7 give 8; gaps are not filled.
  return max.isNull() ? 1 : max.toInt() + 1;
}

// Empty when the table or field is not found. fieldTypeOfDeclared would take that for Text, so
// test for it before converting.
QString fieldDeclaredType(const QString& path, const QString& table, const QString& field) {
  return Database::open(path)
      .scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=?"), {table, field})
      .toString();
}

QString FieldFormatByType(FieldType type) {
  switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
      return QStringLiteral("0");
    case FieldType::Double:
      return QStringLiteral("0.00");
    case FieldType::DateTime:
      // Qt's pattern letters depend on case: MM is the month, mm would be minutes.
      return QStringLiteral("dd/MM/yyyy");
    // Boolean, Text and Memo have no format of their own and give an empty string.
    default:
      return QString();
  }
}

}  // namespace gvia
