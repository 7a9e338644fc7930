#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

// Small record-level services shared by the entry forms, the indexes, the menus and the fix
// lists. Table and field names come from the calling code, never from the user; every value
// is bound.

namespace gvia {

// The field's value in the first row of the table as text; empty when the table has no rows,
// has no such field or the value is Null.
QString GetFirstRecordField(const QString& path, const QString& table, const QString& field);

// Adds a row (or edits the current row) of an updatable recordset under a write lock: the
// lock is taken before the row is written and held until it is saved, as one short
// transaction. fill sets the fields; a failure in it, or in the save or its commit, leaves
// the table as it was and the recordset out of edit mode with the row as the table holds it.
void AddNewLocked(Recordset& rs, const std::function<void(Recordset&)>& fill);
void EditLocked(Recordset& rs, const std::function<void(Recordset&)>& fill);

// Fills the Null text and memo fields of the current row of an updatable recordset with one
// blank, saved at once. A Null that means something stays Null: numbers, yes/no and dates
// (no zero or date is invented), every mark field (a name beginning with SIMON) and the
// fields the caller names (codes whose blank would mean another code, numbers kept as text).
// Returns the number of fields filled.
int FillNullFields(Recordset& rs, const QStringList& keepNull = {});

// Deletes the rows of the table that meet the condition; returns how many.
int DeleteQueryRows(const QString& path, const QString& table, const QString& where,
                    const QVariantList& params = {});

// Deletes the rows of one execution-office file (NUM_TIK) from a table of the communication
// database.
void DeleteTikRows(const QString& table, const QString& tikNum);

// Sets ("X", flag 1) or clears (Null, any other flag) the mark of the first row whose key
// field holds the value. No matching row changes nothing.
void SetSimonX(const QString& path, const QString& table, const QString& markField, const QString& keyField,
               const QVariant& keyValue, int flag);
// The same for every row of the table.
void SetSimonXAll(const QString& path, const QString& table, const QString& orderField,
                  const QString& markField, int flag);

// The SQL text of a LEFT JOIN of a party table to the file that `fileExpr` names, taking of the
// file's parties the one with the lowest number: its main party "01" when it has one. A file
// whose "01" was deleted, or that has no party yet, still stands in a list, with its first
// party or with none. `alias` names the joined table in the rest of the query (the table's
// own name when empty); `fileColumn` and `numberColumn` are the party table's file and number
// columns (TIKNUM and NUMINTIK in the register, NUM_TIK and NUM on the Execution-Office side).
QString FirstPartyJoin(const QString& table, const QString& fileExpr, const QString& alias = QString(),
                       const QString& fileColumn = QStringLiteral("TIKNUM"),
                       const QString& numberColumn = QStringLiteral("NUMINTIK"));

// Whether a file is not yet opened at the Execution Office, as SQL over its TikHozlp column: a
// number whose serial is "00000" ("0000000000", as the bank conversion and the list import store
// it) or no number at all (Null or blank, as a file typed without one, or imported before the
// number was stored, holds). The column's name comes from the program.
QString NotOpenedAtHozlpSql(const QString& column);

// An identity number as two of them are compared: as TrimmedIdentity gives it, a number of
// digits and separators as its digits (DigitsOfSeparatedNumber: "12345678-9", "12 345 678",
// with a no-break space, a maqaf or a minus sign), and a number of digits alone written with nine
// digits, so that "11111111" kept by one screen and "011111111" sent by the Execution Office are
// one person. Any other text (a passport, a company number with letters) stands as it is, never
// cut. The key of a key is itself, so a key stored once is compared as it was made.
QString IdentityKey(const QString& id);
// Whether an identity number names someone: an empty one, blanks or zeros alone ("000000000",
// which the windows store for an ID left empty) name no one, and two of them are never taken for
// one person.
bool IdentityNamesSomeone(const QString& id);
// An identity number as it is stored: the text read without the characters that show nothing,
// wherever they stand (the format marks: direction marks, zero-width spaces, word joiner,
// byte-order mark; and every other default-ignorable character, judged by its Unicode class),
// its digits of any script written as ASCII digits, and the blanks around it trimmed; never
// padded or cut.
QString TrimmedIdentity(const QString& id);
// The same over a column of a query, as SQL text: every connection the program opens knows
// the function, which is TrimmedIdentity itself, so both sides give one text.
QString TrimmedIdentitySql(const QString& column);
// IdentityKey over a column of a query, as SQL text (the same function on the connection);
// the column's name comes from the program.
QString IdentityKeySql(const QString& column);
// The identity number typed as the table's ID column stores it, for a seek on that column: the
// stored text of the first row (in ID order) that holds the same number (IdentityKey), so that
// a number stored with or without its leading zeros is found; the text as typed when no row
// holds it or nothing is typed.
QString StoredIdentity(const QString& path, const QString& table, const QString& typed);

// The office's licence as the user settings keep it (INFORM.Lisence of the first row), trimmed;
// empty when there is none.
QString OfficeLicence(const Database& db);
// The office's lawyer (ADVOCATE.NUM), as the office's own data names him. The user settings
// keep the office's licence (INFORM.Lisence, five digits); the lawyer is the one whose row keeps
// that licence as his own (ADVOCATE.Lisence), else, among the rows that keep no licence of their
// own, the one numbered by it (the lawyers window offers the licence as the first lawyer's
// number), else the office's only lawyer. Empty when the data names none: never a number that
// no lawyer row holds.
QString OfficeLawyerRow(const Database& db);
// The lawyer row (ADVOCATE.NUM) of a file's lawyer number, the one reader of it for every paper,
// bank file and window: the number as stored, or the same number by value (lawyers are numbered
// with six digits; an older edition kept fewer); for a file that names none ("" or all zeros),
// or names the office's licence (as imports and transfers stored it), the office's lawyer
// (OfficeLawyerRow). Empty when no lawyer row holds it.
QString FileLawyerRow(const Database& db, const QString& aodNum);
// Why a file's lawyer number finds no lawyer row (FileLawyerRow empty), in Hebrew, for the
// refusal of a paper or a record signed by him: a file naming none while the office's data names
// no lawyer of its own, or a number no lawyer row holds.
QString FileLawyerMissingText(const QString& aodNum);
// The bar licence a lawyer's papers print (the requests' "מס' רשיון עו\"ד", the forms' "מ.ר."):
// his row's own (ADVOCATE.Lisence), or, for the office's lawyer whose row keeps none, the
// office's licence; five digits. Empty when neither holds one: never his running number.
QString LawyerLicence(const Database& db, const QString& advRow);

// The first day of the ranges of dates that the screens offer as "every date".
inline const QDate kFirstDayOfRanges{1900, 1, 1};
// Whether a range of dates is a screen's whole range: from its first day (or before) to the
// working date (or after). A row without a date (an emptied box, a transfer or a mail line that
// brought none) is an ordinary row that the whole range takes; a narrower range cannot tell
// whether it is inside and leaves it out.
bool IsWholeDateRange(const QDate& from, const QDate& to, const QDate& workDate);
// SQL: the date column (its first ten characters) between two bound values (ISO dates) and,
// with `undatedToo`, a row whose date is Null or blank as well.
QString DateInRangeSql(const QString& column, bool undatedToo);
// SQL: the date column is Null or blank.
QString UndatedSql(const QString& column);

// Writes the value into every Null of the field.
void FillNullField(const QString& path, const QString& table, const QString& field, const QVariant& value);

// Deletes an internal file with everything that hangs on it, in one transaction on the main
// database: its row in every table that carries TIKNUM, its rows staged for an opening request
// (every table that carries PNIMI_TIK), its documents (DOCS), its rows prepared for the Arab
// bank (every table of ctx().paths.ArbBnkMdbPath that carries NUMTIK), the opening requests
// recorded as having carried it (YIZ_F_TIK of ctx().paths.KontMdbPath, committed just after the
// main database: a failure there keeps those rows only) and, once the rows are gone, its
// documents folder. Any other failure leaves the file as it was. A number that
// is not all digits is refused; a number without rows changes nothing. While the rows go, the
// folder stands aside as ".<number>.deleted"; a crash leaves it for FinishTikDeletions.
// Given the file's TIKIM row as a window read it, the file is deleted only while that row still
// holds what was read: changed or deleted meanwhile at another workstation, it is refused with
// err::RecordDeleted and the file, its rows and its folder stay as they are. A held row of
// another file than the number given is refused and nothing is deleted.
void DeleteTikAllData(const QString& tikNum, const HeldRow& asRead = {});

// Refuses a row written under an internal file that TIKIM does not hold (a file deleted while
// a window of it stayed open): GviaError with a Hebrew message naming the file, so that nothing
// is stored under a number the next new file would take. Run it inside the writer's
// transaction, so that the file cannot go between the check and the write.
void RequireTikOnRecord(const Database& db, const QString& tikNum);

// Refuses to rewrite a row numbered within its file (TIKNUM, NUMINTIK) under a file and number
// that another row of the table holds: the row of `rowid`, written with `values` (which may name
// TIKNUM and NUMINTIK, in any case; a column left out keeps the row's own), would stand beside
// that row under one number. GviaError with a Hebrew refusal; run it inside the writer's
// transaction, before the write.
void RequireOwnNumberInFile(const Database& db, const QString& table, qint64 rowid, const QVariantMap& values);

// Whether any row of the main database names the file number (its TIKIM row, or rows that a
// file deleted left behind): the tables DeleteTikAllData clears, and DOCS; or the Arab bank's
// export database (ctx().paths.ArbBnkMdbPath) holds rows prepared under it.
bool TikHasRows(const Database& db, const QString& tikNum);
// The tables of the database that have the column given (in capitals), by name.
QStringList TablesWithColumn(const Database& db, const QString& column);

// The highest internal file number (1 to 999999) that any row of the main database names: the
// files themselves and every table that DeleteTikAllData clears by file number. A number under
// which rows remain (written by an import, or before deletes were guarded) is never given to a
// new file, which would take them over; 0 when none. The numbers of the rows prepared for the
// Arab bank count too (rows of a file deleted before a deletion took them with it).
// A file whose deletion left its documents folder aside counts too while the folder stands.
qlonglong HighestTikNumInUse(const Database& db);
// Whether a deleted file's documents folder of the number stands aside (DeleteTikAllData): the
// number is taken until the folder goes, so that the start's finishing of the deletion never
// hands the deleted file's documents to a new file of that number.
bool TikFolderAside(const QString& tikNum);

// Finishes or undoes the deletions a crash interrupted, by the folders left aside in the
// documents folder: a file whose rows are gone loses its folder, a file whose rows are still
// there gets its folder back. Start-up runs it. Returns the file numbers it settled.
QStringList FinishTikDeletions();

// Every client without a kind (LAKOH.Simon2 Null) becomes a client ("0").
void FixLakohSimon2();

}  // namespace gvia
