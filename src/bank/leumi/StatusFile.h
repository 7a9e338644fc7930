#pragma once

#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "bank/leumi/BankOutLayout.h"

// The bank status file: what the office reports back to Bank Leumi or the Arab bank on the bank
// files (type 77) it marked. Records of 200 characters: the sender (00), per bank file its
// details (10), balances (20), debtors (30), debts (40), proceedings (50) and money movements
// (60), and the closing record (99). The records are formed from the register, staged in the
// tables ADV_00 to ADV_60 of ADV_BANK.db (one table per kind, one column per field, each
// already formed to its width), which stay as written after the build; the file is written from
// the same formed records, in the order the staged rows give (FillAdvTablesToTxtFile writes the
// same file from the tables alone).

namespace gvia {

class RevaluationRun;

// The layouts of the kinds 00 to 60, in the order a file's records follow one another.
const QList<BankOutLayout>& StatusLayouts();
const BankOutLayout& StatusLayout(const QString& code);  // "00" ... "60"

// The office's sender details (ADV_00 of Main.db, first row), as the bank's header carries them.
struct StatusSender {
  bool found = false;
  QVariantMap row;   // the stored columns
  qint64 number = 0;  // SAPAK_NUM as a whole number, 0 when empty or not found
  QString name;       // SAPAK_NAME as stored
};
StatusSender ReadStatusSender(const QString& mainPath);

// One formed record: its layout and its fields, each formed to its width, joined in the layout's
// order.
struct StatusRecord {
  const BankOutLayout* layout = nullptr;
  QString text;
  const QString& code() const { return layout->code; }
  const QString& line() const { return text; }
  QStringView field(int index) const;  // by its place in the layout
};

// The bank keys of a bank file, from its BANK_11 row.
struct BankKeys {
  QString tikNum;  // the internal file number
  QString numTik;  // the bank's file number
  QString sidori;  // the serial
  QVariant snif;   // the branch code, Null when none
};

// Record 00 of the sender, dated the working date.
StatusRecord StatusSenderRecord(const StatusSender& sender, const QDate& workDate);

// The records 10 to 60 of one bank file: its TIKIM row, its BANK_11 row, the sender's name. The
// sums of record 20 and the interest and linkage of record 60 are revalued to the working date
// through the run. A value that cannot be written throws a GviaError naming the field.
QList<StatusRecord> StatusFileRecords(const QString& mainPath, const QVariantMap& tik, const QVariantMap& bank11,
                                      const QString& senderName, const QDate& workDate, RevaluationRun& run);

// The closing record: "99", the sender number (8 digits), the number of lines of the file with
// itself (10 digits), 180 blanks.
QString StatusTrailer(qint64 senderNumber, int lines);

// The list of bank files (TIKIM rows of type 77 by file number) and their marks: Simon2 "X"
// marks a file; any other value does not.
class Recordset;
Recordset BankFileList(const QString& mainPath);
int CountMarkedBankFiles(const QString& mainPath);
// Empty becomes "X"; any other value (an "X" or another letter) becomes empty.
void ToggleBankFileMark(const QString& mainPath, const QString& tikNum);
void SetAllBankFileMarks(const QString& mainPath, bool marked);

struct StatusBuildResult {
  int files = 0;          // bank files written
  QStringList withoutDetails;  // marked files without a BANK_11 row, which send nothing, in file order
  // Marked files holding a value their records cannot carry, left out of the file: each with its
  // internal file number and every field refused.
  QStringList refused;
  int lines = 0;           // lines of the file, the closing one included
};

// Where the build takes a fast road that stands in for a plain one, which of the two. Each fast
// road gives the very bytes of the plain one (a test builds both ways over the same rows and
// compares them), so a build takes the fast ones; the plain ones stay callable for that test, and
// they are what a library or a machine without the fast road gets.
struct StatusBuildRoads {
  // Each file's principal sums summed as they are read, as the SQLite linked sums them (only with
  // a library whose SUM is known to this program); else SQLite's own SUM over the file's rows.
  bool sumsAsRead = true;
  // The processor's vector instructions (SSE2, where the build has them) where a line is turned
  // into its bytes and its fields are looked through for letters; else character by character.
  bool vectors = true;
  // The marked files read and formed at a time: their register's rows are held together, then let
  // go. Any number gives the same file; a few thousand keep a build of any size in little memory.
  int filesAtOnce = 2048;
};

// The whole build: forms every marked file's records (a file holding a value that cannot be
// written is left out and named in `refused`, with its internal file number and field; the
// sender's record refused, or no file left, refuses the whole build before anything is staged),
// stages them in ADV_BANK.db in one transaction, and writes the file at `outPath` whole (an
// existing file is replaced only once the new one is complete). The marked files are read and
// formed a few thousand at a time, and their records wait for the file in a temporary file in
// its folder, which goes however the build ends: the memory a build takes does not grow with the
// number of marked files. Nothing marked throws "לא סימנתם אף תיק!".
// `progress` hears the number of marked files looked at so far.
StatusBuildResult BuildStatusFile(const QString& mainPath, const QString& advBankPath, const QString& outPath,
                                  const QDate& workDate, RevaluationRun& run,
                                  const std::function<void(int)>& progress = {}, StatusBuildRoads roads = {});

// Writes the staged records: the 00 rows, then each bank file's group (by bank file number and
// serial, each pair once) of 10 to 60 rows, then the closing record. Every line is checked to be
// exactly 200 characters before the first byte is written. Returns the number of lines.
int FillAdvTablesToTxtFile(const QString& advBankPath, qint64 senderNumber, QIODevice& out);

}  // namespace gvia

namespace gvia {

// The six details the office edits in its sender window, in the order of the window's boxes:
// supplier number, lawyer's name, software name, telephone, fax, software version.
const QStringList& SenderDetailColumns();
// The stored texts of the first ADV_00 row (empty texts for Null, or six empty texts when there
// is no row).
QStringList ReadSenderDetails(const QString& mainPath);
// Saves the six texts into the first row, adding it when there is none; TAR_NAKHON and FILLER
// keep their values. The supplier number and the version go into the bank's header as digits,
// so each is refused in Hebrew unless empty or a whole number of at most 8 and 2 digits.
void SaveSenderDetails(const QString& mainPath, const QStringList& values);

}  // namespace gvia
