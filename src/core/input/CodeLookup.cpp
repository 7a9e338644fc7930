/*
 * Matches typed codes and identity numbers with stored ones and reads the names that belong to
 * them. Single names come from an index seek or a one-row query, and whole lists from ordered
 * queries. The identity functions share one rule, that leading zeros up to nine digits do not
 * matter, so IdEqualsSql, IdEqualsParams and SameId must change together.
 */
#include "core/input/CodeLookup.h"

#include "core/data/DataAccess.h"
#include "core/data/IndexedTable.h"
#include "core/input/NumberText.h"

namespace gvia {

// Text that is not a number comes back unchanged, so codes with letters still work as keys.
QString codeKey(const QString& text, const QString& pattern) {
  const std::optional<double> value = numericValue(text);
  return value ? formatNumber(*value, pattern) : text;
}

// The two placeholders take the values of IdEqualsParams in that order. The length test is needed
// because substr keeps the last nine characters: without it a stored 1234567890 would match
// 234567890. The column goes into the SQL as it stands, so it must come from the program and not
// from typed text.
QString IdEqualsSql(const QString& column) {
  return QStringLiteral(
             "(trim(%1) = ? OR (length(trim(%1)) <= 9 AND substr('000000000' || trim(%1), -9) = ?))")
      .arg(column);
}

// A typed 12345678 gives 12345678 and 012345678, so it finds the number stored either way. Text
// with other characters, or longer than nine, is given twice and matches only as typed.
QVariantList IdEqualsParams(const QString& typed) {
  const QString id = typed.trimmed();
  bool digits = !id.isEmpty() && id.size() <= 9;
  for (const QChar c : id) digits = digits && c.isDigit();
  return {id, digits ? id.rightJustified(9, QLatin1Char('0')) : id};
}

// The same comparison as IdEqualsSql, for a value already in memory.
bool SameId(const QString& stored, const QString& typed) {
  const QVariantList typedForms = IdEqualsParams(typed);
  const QString id = stored.trimmed();
  return id == typedForms[0].toString() ||
         (id.size() <= 9 && id.rightJustified(9, QLatin1Char('0')) == typedForms[1].toString());
}

// No value means the code was not found, which stays distinct from a row whose name is empty.
std::optional<QString> FindCodeName(const QString& path, const QString& table, const QString& indexName,
                                    const QString& code) {
  IndexedTable codes = OpenTableIndexed(path, table, indexName);
  if (!codes.seek(QStringLiteral("="), {code})) return std::nullopt;
  return codes.text(QStringLiteral("Name"));
}

std::optional<QString> FindPersonName(const QString& path, const QString& table, const QString& indexName,
                                      const QString& number) {
  IndexedTable people = OpenTableIndexed(path, table, indexName);
  if (!people.seek(QStringLiteral("="), {number})) return std::nullopt;
  return people.text(QStringLiteral("LNAME")) + QLatin1Char(' ') + people.text(QStringLiteral("FNAME"));
}

// Here a missing code and an empty name both give the empty text.
QString SeekCodeName(const QString& path, const QString& table, const QString& code) {
  return FindCodeName(path, table, QStringLiteral("CODE"), code).value_or(QString());
}

QString GetCodeName(const QString& path, const QString& table, const QString& code) {
  const Recordset rows = OpenQuery(
      path, QStringLiteral("SELECT Name FROM %1 WHERE CODE = ? LIMIT 1").arg(quoteName(table)), {code});
  return rows.recordCount() > 0 ? rows.text(QStringLiteral("Name")) : QString();
}

// Both values are sought together in the index, in this order, so a code is found only under its
// own sogTik.
QString GetPeolaNameBySogTik(const QString& path, const QString& table, const QString& sogTik,
                             const QString& code) {
  IndexedTable actions = OpenTableIndexed(path, table, QStringLiteral("SogTik_PeolaNum"));
  if (!actions.seek(QStringLiteral("="), {sogTik, code})) return QString();
  return actions.text(QStringLiteral("Name"));
}

// The rowid settles the order of rows with equal codes. Rows with a NULL name are left out, so a
// position in the list is not a row number.
QStringList CodeNames(const QString& path, const QString& table) {
  const Recordset rows =
      OpenQuery(path, QStringLiteral("SELECT Name FROM %1 ORDER BY Code ASC, rowid").arg(quoteName(table)));
  QStringList names;
  for (const QVariantList& row : rows.rows())
    if (!row.first().isNull()) names << row.first().toString();
  return names;
}

QStringList AimdaCodes(const QString& path) {
  const Recordset rows = OpenQuery(path, QStringLiteral("SELECT AIMDA FROM Aimda ORDER BY aimda ASC, rowid"));
  QStringList codes;
  for (const QVariantList& row : rows.rows())
    if (!row.first().isNull()) codes << row.first().toString();
  return codes;
}

// The code must fill the whole compared prefix: with length 2, "07" finds "07 abc" but "7" does
// not. The first match wins, and -1 means none.
int IndexOfItemByCode(const QStringList& items, const QString& code, int length) {
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i).left(length) == code) return i;
  return -1;
}

}  // namespace gvia
