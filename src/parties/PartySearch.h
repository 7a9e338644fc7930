#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/data/Recordset.h"
#include "parties/PartyRecords.h"

// The searches over the parties of all files: the whole party table in the order of one of
// its indexes, a seek to the first row at or after a key, the details of a row's file, and
// the marks (SIMON1, the one-letter state; SIMON2, the selection "X") written at once.

namespace gvia {

// The whole party table in the order of the named index (its key columns, then rowid, as the
// seeks walk it), updatable, with rowid as its first column.
Recordset PartyTableInIndexOrder(PartyKind kind, const QString& indexName);

// The rowid of the first row of the party table, in the index's order, whose key meets the
// comparison ("=" or ">="); nullopt when there is none.
std::optional<qint64> SeekParty(PartyKind kind, const QString& indexName, const QString& comparison,
                                const QVariantList& key);

// The position of the row with the rowid in a recordset read with rowid as a column, or -1.
int rowOfRowId(const Recordset& rows, qint64 rowid);

// The search keys that are numbers: the file number as six digits, an identity number as
// nine (the creditor search; the debtor search seeks its text unchanged).
QString fileNumberKey(const QString& text);
QString creditorIdKey(const QString& text);

// The internal file whose execution-office number is the ten digits, or nullopt.
std::optional<QString> FileOfHozlp(const QString& hozlp);

// The file's first party of the kind in the one-field index on TIKNUM, "FNAME LNAME"; nullopt
// when the file has none.
std::optional<QString> MainPartyName(PartyKind kind, const QString& tikNum);

// The file's type and execution-office number, or nullopt when the file is missing.
struct FileBrief {
  QString sogTik;    // as stored; empty when the file has no type
  QString tikHozlp;  // as stored
};
std::optional<FileBrief> BriefOfFile(const QString& tikNum);
// An execution-office number written 00-00000-00-0; empty for an empty number.
QString hozlpText(const QString& tikHozlp);

// The state marks: the letter a key gives with Shift alone held (X ס, N מ, T א, G ע, V ה),
// a Null QVariant for Space; nullopt for any other key.
std::optional<QVariant> stateMarkForKey(int qtKey);
// Writes a value into a mark column (SIMON1 or SIMON2) of one row of the table as read by
// PartyTableInIndexOrder; the row in memory shows the stored value afterwards.
void WritePartyMark(Recordset& table, int row, const QString& column, const QVariant& value);
// The same for a row of the party table as a search grid holds it (shown: its row id and what
// the grid read): written only while the row is still that party (file and number) holding in
// the mark column what the grid showed; otherwise refused (err::RecordDeleted) and nothing is
// written, so a mark set meanwhile at another workstation is never overwritten unseen.
void WritePartyMark(PartyKind kind, const Recordset& shown, const QString& column, const QVariant& value);
// The mark column of that party as stored now; nullopt when the party is gone (no row has the
// id, or the row there is another file's or number's).
std::optional<QVariant> StoredPartyMark(PartyKind kind, const Recordset& shown, const QString& column);
// The selection mark after a toggle: "X" becomes cleared, anything else "X". The creditor
// search clears to Null; the debtor search clears to the empty text, and by F9 it also clears
// any mark that is not empty.
QVariant toggledSelection(PartyKind kind, const QVariant& current, bool byF9);
// "X" into SIMON2 of every row of the table, or Null into every row, in one transaction.
void MarkAllParties(PartyKind kind, bool mark);

// The town names of CITY in the order of its index, for the town key's list.
QStringList TownNames();

// The rows of the creditor index report: one row per creditor whose file has a type found in
// SOGTIK, with the file's debtor "01" (its lowest-numbered debtor when it has no "01", none
// when it has no debtor); only creditors marked "X" when markedOnly.
Recordset CreditorIndexRows(bool markedOnly);

}  // namespace gvia
