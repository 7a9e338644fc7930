#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <span>

// The rows of the actions ledger (PEOLOT) that an action brings with it when it is saved: an
// opening of the execution-office file its two fees, a payment whose amount is split its parts.
// The ledger writes and follows them; the repairs compare an action with them as one.

namespace gvia {

class Database;

// Codes with a fixed meaning, by numeric value.
namespace peola {
constexpr int Opening = 21;      // opening of the execution-office file
constexpr int AttorneyFee = 28;  // attorney fee of the opening
constexpr int HozlpFee = 83;     // execution-office fee of the opening
constexpr int Deposit = 84;      // deposit part of a payment
constexpr int Expenses = 92;     // expenses part of a payment
constexpr int FeePart = 82;      // fee part of a payment
constexpr int CloseFile = 42;    // closes the file
}  // namespace peola

// The payments whose amount is split: 80, 85 and 87 to 91.
bool IsSplitCode(int code);

// A bank file (type 77) holds the ledger's actions under the bank list's codes, as converting a
// file into a bank file renumbers them: an opening 202 with its fees 315 (office) and 289
// (attorney), a payment 275, 276 or 190 with its parts 316 (deposit), 318 (expenses) and 317
// (fee), the closing of the file 271. The fixed meaning of a stored code in a file of the type,
// as a value above (a bank payment as 80); every other code, and every code of another type,
// is its own value.
int FixedCodeOf(int code, const QString& sogTik);
// The code, as "000", under which a file of the type records an action of a fixed meaning (a
// value above): in a bank file the bank list's code for it (202 for the opening, 315 and 289
// for its fees, 316, 318 and 317 for a payment's parts), in any other file the meaning's own
// code. FixedCodeOf reads it back as the meaning.
QString CodeOfMeaning(int meaning, const QString& sogTik);
// The type of a file as TIKIM holds it; empty when the register lacks the file.
QString StoredFileType(const Database& db, const QString& tikNum);

// What an action saved by the ledger carries in its one-letter mark SIMON2: the action itself
// kOwnActionMark, each row it brought kBroughtRowMark. Rows written elsewhere, and those saved
// before the mark was kept, carry none.
inline const QString kOwnActionMark = QStringLiteral("A");
inline const QString kBroughtRowMark = QStringLiteral("B");

// The codes an action of the code brings, in the order they follow it: an opening its fees
// (083, 028), a split payment its parts (084, 092, 082); none for any other code.
std::span<const int> BroughtCodesOf(int code);

// A row that an action brought with it when it was added.
struct BroughtRow {
  QVariant rowid;
  int code = 0;  // its fixed meaning (FixedCodeOf), whatever the file's type calls it
  double scom = 0;
};

// The rows an action (by its rowid) brought with it when it was added, whose codes come in the
// order of `codes` (each at most once). An action saved with the marks owns the rows marked as
// brought that follow it in the file's numbering, up to the first row that is not one: nothing
// else is ever numbered between an action and its parts, since a new action takes the highest
// number plus one; a row of such a code typed by hand after it is an action of its own (marked
// so). An action saved before the marks were kept has unmarked parts, found by their place
// alone: the actions numbered right after it, one number each, that still carry its date and
// debtor; a row saved since as an action of its own is never one of them. An opening that
// brought no attorney fee so owns the fee the DOS conversion moved off it (MoveOpeningFeesTo028):
// the file's unmarked 028 of the opening's date numbered after it that no opening brought by
// place (several fee-less openings of one date take such fees in order). `codes` are fixed
// meanings: a bank file's rows are read by what their bank codes stand for.
QList<BroughtRow> BroughtRows(const Database& db, const QString& tikNum, const QVariant& actionRowId,
                              std::span<const int> codes);

}  // namespace gvia
