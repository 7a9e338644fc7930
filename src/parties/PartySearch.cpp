/*
 * Supports the searches over the parties of all files. PartyTableInIndexOrder loads a table in an
 * index's order, SeekParty finds a row id through the same index, and rowOfRowId turns that id
 * into a position in the loaded rows. Marks go straight to the main database: WritePartyMark for
 * one row, MarkAllParties for a whole table. The selection mark in SIMON2 is also what
 * CreditorIndexRows filters by when only marked creditors are wanted.
 */
#include "parties/PartySearch.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/RecordHelpers.h"
#include "core/input/NumberText.h"
#include "core/report/Report.h"

namespace gvia {

using namespace Qt::StringLiterals;

Recordset PartyTableInIndexOrder(PartyKind kind, const QString& indexName) {
  // The index's key columns, as the seeks read them.
  const IndexedTable index = OpenTableIndexed(ctx().paths.MainMdbPath, partyTable(kind), indexName);
  // The sort follows the index's own key columns. With any other order, the row that a ">=" seek
  // finds would not be the first one at or after the key in the loaded rows.
  QStringList order;
  for (const QString& key : index.keyColumns()) order << quoteName(key);
  order << u"rowid"_s;
  return Recordset::openTable(Database::open(ctx().paths.MainMdbPath), partyTable(kind), {}, {},
                              order.join(u','));
}

std::optional<qint64> SeekParty(PartyKind kind, const QString& indexName, const QString& comparison,
                                const QVariantList& key) {
  IndexedTable index = OpenTableIndexed(ctx().paths.MainMdbPath, partyTable(kind), indexName);
  if (!index.seek(comparison, key)) return std::nullopt;
  return index.value(u"rowid"_s).toLongLong();
}

// Scans from the top. -1 also covers a row added after the recordset was read.
int rowOfRowId(const Recordset& rows, qint64 rowid) {
  const int column = rows.fieldIndex(u"rowid"_s);
  if (column < 0) return -1;
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows().at(i).at(column).toLongLong() == rowid) return i;
  return -1;
}

// Keys are padded because text is compared character by character: "123" has to become "000123" to
// meet the stored number.
QString fileNumberKey(const QString& text) { return formatNumber(leadingValue(text), u"000000"_s); }

QString creditorIdKey(const QString& text) { return formatNumber(leadingValue(text), u"000000000"_s); }

std::optional<QString> FileOfHozlp(const QString& hozlp) {
  IndexedTable files = OpenTableIndexed(ctx().paths.MainMdbPath, u"TIKIM"_s, u"TikHozlp"_s);
  if (!files.seek(u"="_s, {hozlp})) return std::nullopt;
  return files.text(u"TikNum"_s);
}

std::optional<QString> MainPartyName(PartyKind kind, const QString& tikNum) {
  // The index that starts with the file number has a different name in each of the two tables.
  const QString index = kind == PartyKind::Zoci ? u"TIKNUM"_s : u"PrimaryKey"_s;
  IndexedTable parties = OpenTableIndexed(ctx().paths.MainMdbPath, partyTable(kind), index);
  if (!parties.seek(u"="_s, {tikNum})) return std::nullopt;
  // The blank is added even when one of the names is empty, so the result can start or end with
  // it.
  return parties.text(u"FNAME"_s) + u' ' + parties.text(u"LNAME"_s);
}

std::optional<FileBrief> BriefOfFile(const QString& tikNum) {
  IndexedTable files = OpenTableIndexed(ctx().paths.MainMdbPath, u"TIKIM"_s, u"PrimaryKey"_s);
  if (!files.seek(u"="_s, {tikNum})) return std::nullopt;
  return FileBrief{files.text(u"Sog_Tik"_s), files.text(u"TikHozlp"_s)};
}

// The mask groups ten digits as 2, 5, 2 and 1: "1234567890" is shown as "12-34567-89-0". A blank
// number returns early and never meets the mask.
QString hozlpText(const QString& tikHozlp) {
  if (tikHozlp.trimmed().isEmpty()) return {};
  return report::formatValue(tikHozlp, u"00-00000-00-0"_s);
}

// Each letter answers to two codes, the Latin key and the Hebrew character on the same key, so the
// marks work in either keyboard layout. Space gives a filled optional holding Null, which means
// "clear the mark"; callers have to test the optional itself to tell that from a key that sets no
// mark.
std::optional<QVariant> stateMarkForKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_X:
    case 0x05E1:
      return QVariant(u"ס"_s);
    case Qt::Key_N:
    case 0x05DE:
      return QVariant(u"מ"_s);
    case Qt::Key_T:
    case 0x05D0:
      return QVariant(u"א"_s);
    case Qt::Key_G:
    case 0x05E2:
      return QVariant(u"ע"_s);
    case Qt::Key_V:
    case 0x05D4:
      return QVariant(u"ה"_s);
    case Qt::Key_Space:
      return QVariant();
    default:
      return std::nullopt;
  }
}

namespace {
// StoredPartyMark puts the column name into its SQL text, where it cannot be bound, so any name
// but these two is refused first.
void requireMarkColumn(const QString& column) {
  if (column != u"SIMON1"_s && column != u"SIMON2"_s)
    throw GviaError(err::General + 1, u"Not a mark column: %1"_s.arg(column));
}
}  // namespace

// The recordset shown is not changed: after a write it still holds the old mark, and a second
// write from it would be compared with that old value unless the caller reads the row again.
void WritePartyMark(PartyKind kind, const Recordset& shown, const QString& column, const QVariant& value) {
  requireMarkColumn(column);
  Database::open(ctx().paths.MainMdbPath)
      .updateRow(partyTable(kind), shown.value(u"rowid"_s).toLongLong(), {{column, value}},
                 {{u"TIKNUM"_s, shown.value(u"TIKNUM"_s)},
                  {u"NUMINTIK"_s, shown.value(u"NUMINTIK"_s)},
                  {column, shown.value(column)}});
}

std::optional<QVariant> StoredPartyMark(PartyKind kind, const Recordset& shown, const QString& column) {
  requireMarkColumn(column);
  // IS is used instead of = so that a Null file number or number in the file matches a Null in the
  // row.
  const Recordset now = OpenQuery(
      ctx().paths.MainMdbPath,
      u"SELECT %1 FROM %2 WHERE rowid = ? AND TIKNUM IS ? AND NUMINTIK IS ?"_s.arg(column, partyTable(kind)),
      {shown.value(u"rowid"_s), shown.value(u"TIKNUM"_s), shown.value(u"NUMINTIK"_s)});
  if (now.recordCount() == 0) return std::nullopt;
  return now.value(column);
}

// Leaves the table's current row on the row written.
void WritePartyMark(Recordset& table, int row, const QString& column, const QVariant& value) {
  requireMarkColumn(column);
  table.moveTo(row);
  table.edit();
  table.setValue(column, value);
  table.update();
}

QVariant toggledSelection(PartyKind kind, const QVariant& current, bool byF9) {
  const QString text = current.isNull() ? QString() : current.toString();
  if (kind == PartyKind::Zoci) return text == u"X"_s ? QVariant() : QVariant(u"X"_s);
  // A debtor marked with another letter, say "A", is cleared by F9 and turned to "X" otherwise.
  // Creditors have returned above, so byF9 makes no difference to them.
  const bool clears = byF9 ? !text.isEmpty() : text == u"X"_s;
  return clears ? QVariant(QString(u""_s)) : QVariant(u"X"_s);
}

// Nothing is compared with what a grid showed, unlike in WritePartyMark. Debtors are cleared to
// Null here, which toggledSelection reads the same as empty text.
void MarkAllParties(PartyKind kind, bool mark) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  db.exec(u"UPDATE %1 SET SIMON2 = ?"_s.arg(partyTable(kind)), {mark ? QVariant(u"X"_s) : QVariant()});
  transaction.commit();
}

QStringList TownNames() {
  const Recordset rows = OpenQuery(ctx().paths.MainMdbPath, u"SELECT CITY FROM CITY ORDER BY CITY, rowid"_s);
  QStringList names;
  for (const QVariantList& row : rows.rows()) names << row.at(0).toString();
  return names;
}

// The type name comes from a subselect of one row, not from a join: a file of an unlisted type
// keeps its creditors, and a code listed twice in SOGTIK does not print them twice.
Recordset CreditorIndexRows(bool markedOnly) {
  // Every file's creditors, whatever its type: a file brought in with type "00" or none, or of a
  // type the office's list lacks, is listed with the type's name empty.
  QString sql =
      u"SELECT TIKIM.TikNum AS TIKNUM, TIKIM.TikHozlp AS TIKHOZLP, ZOCIM.LNAME AS ZOCI_LNAME, "
      "ZOCIM.FNAME AS ZOCI_FNAME, ZOCIM.NUMINTIK AS NUMINTIK, HIAVIM.LNAME AS HIAV_LNAME, "
      "HIAVIM.FNAME AS HIAV_FNAME, (SELECT SOGTIK.NAME FROM SOGTIK WHERE SOGTIK.CODE = TIKIM.Sog_Tik "
      "ORDER BY SOGTIK.rowid LIMIT 1) AS NAME "
      "FROM (TIKIM INNER JOIN ZOCIM ON TIKIM.TikNum = ZOCIM.TIKNUM) "_s +
      // Each creditor with its file's main debtor: a file whose debtor 01 was deleted or not
      // typed yet still lists its creditors, beside its first debtor or none.
      FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s);
  // "X" is the value that toggledSelection and MarkAllParties set. The appended clauses start with
  // a blank so that they do not run into the join text.
  if (markedOnly) sql += u" WHERE ZOCIM.SIMON2 = 'X'"_s;
  sql += u" ORDER BY TIKIM.TikNum, ZOCIM.NUMINTIK, ZOCIM.rowid"_s;
  return OpenQuery(ctx().paths.MainMdbPath, sql);
}

}  // namespace gvia
