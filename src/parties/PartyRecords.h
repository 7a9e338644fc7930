#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"

// The parties of an internal file: creditors (ZOCIM) and debtors (HIAVIM), numbered within
// their file "01" to "99" in NUMINTIK. The pair (TIKNUM, NUMINTIK) names one party; "01" is
// the main party of its kind. Every value reaches SQL bound.

namespace gvia {

enum class PartyKind { Zoci, Hiav };

// The table of the kind and its two-field index on (TIKNUM, NUMINTIK).
QString partyTable(PartyKind kind);
QString partyNumberIndex(PartyKind kind);

// The number that follows the highest number of a file ("01" when there is none, "07" after
// "06"); nullopt when the highest number is already "99" and no number is left above it.
std::optional<QString> NextNumberAfter(const QString& highest);
// The next number of the file's parties of the kind, by the highest NUMINTIK; for debtors also
// above every debtor number the file's actions name (HiavNum), so that a deleted debtor's
// number is not given to another person.
std::optional<QString> NextPartyNumber(PartyKind kind, const QString& tikNum);

// The party (TIKNUM, NUMINTIK) as one row, or nullopt when the number is free.
std::optional<Recordset> FindParty(PartyKind kind, const QString& tikNum, const QString& numInTik);

// Adds a party with the columns given (TIKNUM and NUMINTIK among them) in one transaction.
// A number that is already taken in the file (another workstation saved under the same
// proposed number in the meantime, or, for a debtor, one deleted whose number the file's
// actions still name) is refused: false, and nothing is written. A file that TIKIM does not
// hold is refused with a GviaError (RequireTikOnRecord).
bool AddParty(PartyKind kind, const QVariantMap& values);
// Rewrites the columns given on the party a window holds (its row id and the row as read) in one
// transaction. A party deleted or changed meanwhile at another workstation, or another party
// that took the row id, is refused (err::RecordDeleted) and nothing is written.
void UpdateParty(PartyKind kind, const HeldRow& party, const QVariantMap& values);
// Deletes the party (TIKNUM, NUMINTIK); false when the number is free. With asRead (the row as a
// window or list read it) only while the row still holds those values: otherwise refused as
// above. Nothing that names the number changes.
bool DeleteParty(PartyKind kind, const QString& tikNum, const QString& numInTik,
                 const QVariantMap& asRead = {});

// The parties of a file ordered by one of the list's sort columns (NUMINTIK, LNAME, FNAME,
// ID), ascending. Any other column is refused.
// Its SQL text, with the file number as its one bound value.
QString partiesOfFileSql(PartyKind kind, const QString& orderColumn = QStringLiteral("NUMINTIK"));
Recordset PartiesOfFile(PartyKind kind, const QString& tikNum,
                        const QString& orderColumn = QStringLiteral("NUMINTIK"));

// Whether a party's row names someone: a family or a first name that is more than blanks.
bool NamesSomeone(const QString& lname, const QString& fname);

// The refusal of a paper that names a file's parties of the kind: for a file that has none
// (numInTik empty), or whose party of that number is stored without a name. The Hebrew text
// names the file, the party and the tab of the file where the party is entered ("זוכים",
// "חייבים"); `notMade` says what was not produced and why ("לא הופק מכתב התראה: המכתב דורש את
// החוב בשם הזוכה"). Every paper that names its parties refuses through it, so that the office
// reads one sentence for one fault.
GviaError PartyRefusal(PartyKind kind, const QString& tikNum, const QString& numInTik, const QString& notMade);
// A paper that names every party of the kind of a file (an execution request lists them all) is
// refused (PartyRefusal, thrown) for a file without one, or with one of them stored without a
// name, the first such in NUMINTIK order.
void RequireNamedParties(PartyKind kind, const QString& tikNum, const QString& notMade);

// The client record (LAKOH) of the file, or nullopt when the file, its client number or the
// client is missing.
std::optional<Recordset> ClientOfFile(const QString& tikNum);

// The kinds of identity number as the entry forms list them, and the code an item stands
// for (its first two characters without blanks).
const QStringList& ZehoiItems();
QString zehoiCode(const QString& item);
// The item of a stored code, or -1. A code is matched by its number, so that the two digits the
// transfers store ("03") name the item the window stores as "3".
int zehoiIndex(const QString& code);

// The legal-capacity list of the debtor form.
const QStringList& KsherotItems();

}  // namespace gvia
