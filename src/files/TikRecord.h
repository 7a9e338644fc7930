#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/data/Database.h"

// The internal file record (TIKIM) as the file entry window reads and writes it: its
// columns, the status list, the layout that follows the file type, the type-change guard and
// the numbers proposed for a new file's rows. Every value from the user is bound.

namespace gvia {

// The file statuses in the order stored in SIMON1 ("0" to "7").
const QStringList& StatusTik();

// A typed number in its stored form: the digits padded with zeros to the width ("12" with 6
// gives "000012"), an empty text all zeros; a text that is not digits stays trimmed as it is.
QString digitsText(const QString& text, int width);

// The columns of TIKIM that the file entry window reads and writes.
struct TikRecord {
  QString TikNum;    // six digits
  QString Sog_Tik;   // two digits, "00" for no type
  QString LAKOHNUM;  // six digits
  QVariant TARKAB;   // a QDate, or Null
  QString KISHOR;
  QString TikHozlp;    // ten characters: office, serial, year, check digit
  QString SOGBITMISH;  // two digits
  QString MAFTEH;
  QString AodNum;       // six digits
  QString TikMikoshar;  // six digits, "000000" for none
  QString REM;
  QString SIMON1;  // the status position, "0" to "7"
  // The claim of a fixed-sum file (type 07); unset leaves the stored value as it is.
  std::optional<QString> SOG_TVEA;
  std::optional<QString> TVEA_HOZI;
  // The row as read: its id and the stored values of the columns above. An update writes only
  // over that, so that another workstation's change to them meanwhile is not overwritten; the
  // file's other columns (its balances, the bank's marks) are not held, since the window
  // neither shows nor writes them and their change is no conflict with what was typed here.
  HeldRow held;
};

// The execution-office number's four parts as the entry window's boxes hold them, each
// padded with zeros: office (2), serial (5), year (2) and check digit (1).
struct HozlpParts {
  QString office, serial, year, check;
};
HozlpParts SplitTikHozlp(const QString& tikHozlp);

// The position of a stored status (SIMON1) in StatusTik(); 0 for a value that is not one.
int StatusIndex(const QString& simon1);
// A file's status in SQL, as the file card reads it: the stored SIMON1 of `column` read as a
// whole number, 0 ("פעיל") where none was written (Null, blank or not a number). A selection by
// status compares it with the status's position, so that a file shown as active on its card is
// not left out of the active files.
QString FileStatusSql(const QString& column);
// The position of a stored claim kind (SOG_TVEA, "01" the first) among `count` kinds; -1 for
// a kind outside them.
int ClaimKindIndex(const QString& sogTvea, int count);
// Writes the claim of a fixed-sum file (type 07) into the record: the kind by its position
// (-1: none chosen) and the contract text as typed (empty stored empty). Other types leave
// both.
void SetClaim(TikRecord& record, const QString& sogTik, int kindIndex, const QString& hozi);

// The file's row, or nullopt when no file has the number. Empty columns come back empty.
std::optional<TikRecord> ReadTik(const QString& path, const QString& tikNum);
bool TikExists(const QString& path, const QString& tikNum);

// Adds a new file's TIKIM row (columns by name) on the caller's connection, inside the caller's
// transaction. Every new file is written through here, so that each has a status in SIMON1: a
// row that brings none gets the position of the status its STATUS text names, or "0" ("פעיל",
// what the file window shows for a file without one). The reports that select files by status
// then find every file the window calls active.
void InsertNewTik(const Database& db, QVariantMap row);

enum class TikSave { Saved, NumberTaken, NotFound };
// Adds a new file; a number that another file already has (also one that another workstation
// took a moment ago), or under which rows of a file no longer there remain, is NumberTaken and
// nothing is written.
TikSave AddTik(const QString& path, const TikRecord& record);
// Writes the file's columns over the row held (record.held), only while its columns still hold
// what was read: one changed or deleted meanwhile at another workstation is refused with
// err::RecordDeleted and nothing is written. A record never read (no row held) is written over
// the row of record.TikNum; NotFound when there is none. A file whose client changes takes its
// documents to the new client in the same transaction (GiveFileTo).
TikSave UpdateTik(const QString& path, const TikRecord& record);

// The table that holds the debt of a file type (DebtTableOf): 1 CHECKS, 2 to 6 KRANOT, 7
// KRANOT_KATZOV, 8 the deed in MESHKNT, 77 KRANOT_TVEA, any other KRANOT_KLALI.
QString PrincipalTableOf(const QString& sogTik);
// The type-change guard: true when the type is being changed (newSogTik differs from the
// stored curSogTik) and the file has rows in the principal-sum table of the stored type that the
// new type does not read as they stand (another table, or another general type's kinds).
bool FoundKranot(const QString& path, const QString& tikNum, const QString& curSogTik,
                 const QString& newSogTik);

// The second type-change guard: the file's actions that a change of type would drop from every
// list and figure of the file, the card's actions and accounts, letters, requests and reports
// (each reads a file's actions through the action-code list of its type, ActionListType). They
// are the actions whose code is in the stored type's list and not in the new type's. Each as
// "number - date - code name", by date; empty when the type stays, when both types share one
// list, or when every action keeps its code.
QStringList ActionsLeftByTypeChange(const QString& path, const QString& tikNum, const QString& curSogTik,
                                    const QString& newSogTik);

// What the file entry window shows for a file type.
struct TypeLayout {
  QString button1, button3, button5, button7;  // captions of the guided-step buttons
  bool button5Enabled = true;                  // false for types 01 and 07
  bool courtShown = false;                     // types 01, 07 and 77
  std::optional<QString> courtCaption;         // unset: the caption stays as it is
  bool claimShown = false;                     // type 07
  QString remCaption;
};
TypeLayout LayoutOfType(const QString& sogTik);

// The claim kinds of a fixed-sum file as the list shows them: "CODE - NAME" in stored order.
QStringList SogTveaItems(const QString& path);

// The first other file of the client that carries the link number ("" when none); the file
// being edited (excludeTik) does not count.
QString KishorOwner(const QString& path, const QString& lakohNum, const QString& kishor,
                    const QString& excludeTik);

// The number proposed for a new row of a file in one of its tables (parties, principal sums,
// actions): "01" ("00001" for width 5) when the file has none, else the highest plus one. A
// file whose numbers are used up is a GviaError.
QString NextNumInTik(const QString& path, const QString& table, const QString& tikNum, int width);

// The number a guided step proposes for the new row of the file: creditors ("zocim") and
// debtors ("hiavim") two digits, principal sums ("kranot") two digits in CHECKS for type 01
// and KRANOT for types 02 to 06, actions ("peolot") five digits; empty for the other steps.
QString GuidedStepNumber(const QString& path, const QString& tag, const QString& tikNum,
                         const QString& sogTik);


// What a new file starts with: the office's default execution office and its lawyer.
struct NewFileDefaults {
  QString bitHozlp;  // empty when the rule constants name none
  QString advNum;    // the office's lawyer (OfficeLawyerRow); empty when the office names none
  QString advName;   // "LNAME FNAME", empty when either part is empty
};
NewFileDefaults ReadNewFileDefaults(const QString& path);

}  // namespace gvia
