#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/data/BroughtRows.h"
#include "core/data/Recordset.h"

// The actions ledger of an internal file: the PEOLOT rows numbered per file with five digits,
// the rows that some codes bring with them (an opening of the execution-office file with its
// two fees, a payment with its split), and the file's status in TIKIM.Simon1.

namespace gvia {

// The numeric value of a code text ("021" is 21; an empty text 0).
int CodeValue(const QString& code);

// The file statuses, by their position stored in TIKIM.Simon1.
const QStringList& StatusTikItems();

// What the action window saves.
struct ActionEntry {
  QString numInTik;  // the number of the action to rewrite (update)
  QString code;      // "000"
  QString hiavNum;   // "00"
  QDate date;
  double scom = 0;  // the action's amount (for an opening: the total to pay)
  QString sipor;
  QString file;
  // The split of a payment. On an update `split` says the window gave it: the parts the payment
  // brought take these amounts (one of 0 is deleted); without it they keep theirs.
  double deposit = 0, expenses = 0, fee = 0;
  bool split = false;
  // The opening: the fees and the execution-office number (ten digits). An update writes the
  // number only when the boxes hold another than the one they showed (tikHozlpShown), so that a
  // number corrected meanwhile in the file window is not put back.
  double attorneyFee = 0, hozlpFee = 0;
  QString tikHozlp;
  QString tikHozlpShown;
  // The file's status position to write with the action (TIKIM.Simon1), in the same
  // transaction; none leaves the status as it is.
  std::optional<int> status;
  // The position the window showed when it read the file. A status left as shown is written
  // only while the file still holds it (a Null status reads as 0 and becomes 0): a status
  // changed meanwhile (another workstation, the file window) or one outside the list stays.
  std::optional<int> statusAsShown;
  // An update: the action as the window opened it (ActionAsRead), empty for no check.
  QVariantMap asRead;
};

// The action of a row that carries PEOLOT's columns (any list of actions, with or without its
// code's columns), by the columns an update rewrites.
QVariantMap ActionAsRead(const Recordset& row);

// The number of the next action of a file: "00001", or the highest plus one, "00000".
QString NextActionNumber(const QString& mainPath, const QString& tikNum);

// Adds the action with the rows its code brings and the file's status (in one transaction) and
// returns the number of the action itself. For an opening the file's TikHozlp is written too.
// The code goes by what it stands for in the file's own list (FixedCodeOf): in a bank file the
// opening 202 brings its fees as 315 and 289, a payment 275, 276 or 190 (or 080 and the other
// ordinary payments) its parts as 316, 318 and 317 (CodeOfMeaning).
// Refused (GviaError, nothing written), inside the transaction: a code that the action-code list
// of the file's type lacks (the card would never show the action), a debtor that the file lacks
// ("00" is none), a second opening of the file, and an execution-office number whose check digit
// does not fit it (one the file holds already is not checked again).
QString AddAction(const QString& mainPath, const QString& tikNum, const ActionEntry& entry);
// Appends one action under the number given, exactly as given: no rows follow from its code and
// the file's status is left alone. For copies of actions made outside the ledger (the transfer
// of execution-office files, the conversion into a bank file, the copy of actions); runs inside
// the caller's transaction. It writes through the ledger's one writer (InsertActionRow): a code
// that the list of the file's type lacks, or a file the register lacks, is refused with
// ActionCodeRefused naming the file, the code and the list, and nothing is written.
void AddActionRow(const QString& mainPath, const QString& tikNum, const QString& numInTik, const QString& code,
                  const QVariant& hiavNum, const QVariant& date, const QVariant& scom, const QVariant& sipor);
// Rewrites the action of entry.numInTik and the file's status, in one transaction; false when
// the file has no action of that number, and nothing is written. The rows the action brought
// when it was added follow it: an opening's two fees (the 083 and 028 it brought, never
// another fee of the file; in a converted file the 028 moved off it) and a payment's parts
// (entry.split); in a bank file those of its
// bank codes (FixedCodeOf). An opening writes the execution-office number the office typed
// over the one shown, checked as on adding; a number left at zeros never wipes the file's. A
// debtor changed to one the file lacks is refused (GviaError). A split that needs a part
// the payment did not bring is refused (GviaError), and nothing is written. An action of that number that is
// not the one opened (entry.asRead: changed at another workstation, or another action that took the number of
// a deleted one, as after a backup put back) is refused with err::RecordDeleted, and nothing is written
// either.
bool UpdateAction(const QString& mainPath, const QString& tikNum, const ActionEntry& entry);
// Deletes the action of a number; an opening (by the code given, in a bank file by its bank
// code) takes the fees it brought with it, a payment its parts (the 084, 092 and 082 it brought, found by their marks, whatever
// was corrected or deleted among them since).
// False when the file has no action of that number. With asRead (the action as the window read
// it, ActionAsRead) the action goes only while it still holds those values: another action
// under the number (another code: the one read was deleted and the number given again) counts
// as gone, false; one changed meanwhile at another workstation is refused with
// err::RecordDeleted, and nothing is deleted.
bool DeleteAction(const QString& mainPath, const QString& tikNum, const QString& numInTik,
                  const QString& code, const QVariantMap& asRead = {});

// The file's status position (a Null status is 0); empty when the file is not in TIKIM.
std::optional<int> FileStatus(const QString& mainPath, const QString& tikNum);
// Writes the status position; a file that TIKIM lacks is left alone.
void WriteFileStatus(const QString& mainPath, const QString& tikNum, int position);

// Whether the file has an action of the code's meaning: in a bank file the bank list's code for
// it counts too (an opening is 021 or 202 there).
bool FileHasActionCode(const QString& mainPath, const QString& tikNum, const QString& code);

// An action code of the code type in SOGPEOLA.
struct ActionCodeInfo {
  QString name;
  QString hovaZcot;  // "ח", "ז" or empty
  std::optional<double> autoScom;
  QString hatakh;
};
std::optional<ActionCodeInfo> FindActionCodeInfo(const QString& mainPath, const QString& codeType,
                                                 const QString& code);
// "חובה" for "ח", "זכות" for any other non-empty mark, empty for none.
QString HovaZcotCaption(const QString& mark);

// The execution-office number and the opening's fee amounts of a file, as the window shows
// them for a stored opening.
struct OpeningDetails {
  QString tikHozlp;                   // ten digits, empty when none
  std::optional<double> attorneyFee;  // the 028 the opening brought
  std::optional<double> hozlpFee;     // the 083 the opening brought
};
// The opening of the number given, or the file's first opening when none is given.
OpeningDetails ReadOpeningDetails(const QString& mainPath, const QString& tikNum, const QString& numInTik = {});

// The parts a payment brought when it was added (0 for a part it has not); `any` when it has one.
struct PaymentSplit {
  double deposit = 0, expenses = 0, fee = 0;
  bool any = false;
};
PaymentSplit ReadPaymentSplit(const QString& mainPath, const QString& tikNum, const QString& numInTik);

// The file's action list as the number box opens it (by F2 or its toolbar button alike): the
// actions whose code is an action code of the code type, with the code's name, by date and
// code. Bound values: the file number, the code type.
QString ActionsInTikSql();
// The list re-sorted by one of its fields (0 date, 1 number, 2 debtor); one bound value, the file.
QString ActionsInTikSortedSql(int sortEntry);

}  // namespace gvia
