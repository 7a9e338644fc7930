#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"

// The bank files received from the bank (the bank exchange database) and their tie to the
// internal files of type 77 (BANK_11 of the office database): what the reception, query and
// index windows show, and the transfer of a bank file into the register.

namespace gvia {

class Database;

// --- What the bank sent ------------------------------------------------------------------------

// The header and trailer of the last file received, in the order of the reception window's
// labels: BANK, Version, SAPAK, NAME, RECV_DATE (dd/MM/yyyy), RECV_TIME (HH:mm), FILLER,
// REC_COUNT, FILES_COUNT. A value the database does not have (no row, or Null) is nullopt.
QList<std::optional<QString>> BankInformValues(const QString& advBankPath);

// The bank's messages, oldest first (by date, then time), with their rowid as RID and their
// checked mark as "כן" or "לא" in NIVDAK_SHOWN.
Recordset BankMessages(const QString& advBankPath);
// The row a messages list opens on: the oldest unchecked message, or the newest when all are
// checked; -1 for no messages.
int BankMessagesStartRow(const Recordset& messages);
// Marks the message checked; a message checked already is not written again.
void MarkBankMessageChecked(const QString& advBankPath, qint64 rowid);

// The debtors, debts and messages of one bank file.
struct BankFileRows {
  Recordset debtors;
  Recordset debts;
  Recordset messages;
};
BankFileRows BankFileDetails(const QString& advBankPath, const QString& number, const QString& serial);

// The received bank files by number and serial.
Recordset BankFileIndex(const QString& advBankPath);

// --- Their tie to the register -----------------------------------------------------------------

// A bank file's number and serial as the bank writes them, and as they are stored and compared:
// digits padded with zeros to seven and three places ("4567" is "0004567"); a text that is no
// number stays as it is.
QString BankFileNumber(const QString& typed);
QString BankFileSerial(const QString& typed);

// The internal file tied to the bank file (the TIKNUM of its BANK_11 row in the office
// database), or the empty text. A tie stored without its zeros counts as the same bank file.
QString LinkedInternalFile(const QString& mainPath, const QString& number, const QString& serial);
// A bank file number and serial belong to one internal file: the status file gathers a bank
// file's records by the pair. The internal file other than `tikNum` that the pair is tied to
// already (blanks around the values do not count), or the empty text; an empty or all-zero
// number ties nothing. Run it inside the
// transaction that writes the tie, so that two workstations cannot both take the pair.
QString FileTiedToBankNumber(const Database& db, const QString& number, const QString& serial,
                             const QString& tikNum);
// The refusal when the pair is taken: names the bank file and both internal files.
QString BankNumberTakenMessage(const QString& number, const QString& serial, const QString& other,
                               const QString& tikNum);
// True when TIKIM has the file.
bool InternalFileExists(const QString& mainPath, const QString& tikNum);

// Transfers one received bank file into the register as an internal file of type 77, in one
// transaction of the office database: its TIKIM row, its BANK_11 tie, its debtors (HIAVIM) and
// its debts (KRANOT_TVEA). A bank file transferred before is written over its internal file
// only when `confirmOverwrite` (given that file's number) says yes; the overwrite keeps what
// the office recorded in the file since (its execution-office number, status, client and the
// rest, its lawyer among them), and replaces debtors and debts only where the bank sent some.
// `aodNum` is the lawyer of a new file (and of one that names none). A new file's number is
// taken inside the transaction. Returns the internal file number, or the empty text when the
// overwrite was declined. Throws GviaError (Hebrew) when the bank file is not in the bank
// exchange database or a received value cannot be stored; nothing is written then.
QString TransfareTik(const QString& mainPath, const QString& advBankPath, const QString& number,
                     const QString& serial, const QString& aodNum,
                     const std::function<bool(const QString& tikNum)>& confirmOverwrite);

// --- The extra details of a file of type 77 ---------------------------------------------------

// The columns of the tie row that the office edits by hand.
struct BankTieDetails {
  QVariant numTik;       // NUMTIK
  QVariant tikSidori;    // TIKSIDORI
  QVariant tikIzrahi;    // TIKIZRAHI
  QVariant halikh;       // HALIKH
  QVariant tatHalikh;    // TAT_HALIKH
  QVariant shitatZehoi;  // SHITAT_ZEHOI
  QVariant sogTik;       // SOG_TIK
  // The row as read, by the columns the details write (id 0: the file had no tie row).
  HeldRow held;
};
// The tie row of the internal file as it stands (with its id), or nullopt when it has none.
std::optional<Recordset> BankTieRow(const QString& mainPath, const QString& tikNum);
// The details of a tie row read by BankTieRow.
BankTieDetails BankTieOf(const Recordset& row);
// The tie row of the internal file, or nullopt when it has none.
std::optional<BankTieDetails> LoadBankTie(const QString& mainPath, const QString& tikNum);
// Writes the seven columns into the tie row of the internal file, creating the row when there
// is none, the bank file's number and serial padded with zeros; nothing else of the row changes. It writes only over the row as read (details.held):
// one changed or deleted meanwhile at another workstation, or one stored there where none was
// read, is refused with err::RecordDeleted and nothing is written.
void SaveBankTie(const QString& mainPath, const QString& tikNum, const BankTieDetails& details);

}  // namespace gvia
