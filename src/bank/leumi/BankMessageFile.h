#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/errors/GviaError.h"

// The message file a collecting bank (Leumi or the Arab bank) sends the office: lines of
// fixed-column records of 200 columns in DOS code page 862, Hebrew in visual order. Columns
// 1-2 hold the record kind: "01" header, "02" the office's reference of a bank file, "11" a new
// bank file, "31" its debtor, "41" its debt, "51" a message of the bank, "91" trailer. Every
// kind but the header and the trailer carries the bank file's number (columns 3-9) and serial
// (columns 10-12).
//
// Each kind is one layout of fields (start column, width, rule, column of its table in the bank
// exchange database); the reader files a line by its layout, in one transaction for the file. A
// value one field's rule refuses never refuses the whole file: the bank file whose line it is
// waits, whole, for the bank to send it again, and the rest is filed; only a header or trailer
// that cannot be read refuses the file, with its line number.

namespace gvia {

// How a field's characters become its column's value.
enum class BankRule {
  AsRead,     // the characters unchanged, blanks and leading zeros included
  Hebrew,     // DOS visual Hebrew to logical text, trimmed
  HebrewRaw,  // the same, not trimmed
  Date,       // yyyyMMdd: blank or zero is no date (Null); digits that form no date refuse the line
  Number,     // the whole number the field begins with, 0 when it holds none
  Amount,     // ten digits, a point and two decimals ("0000001234.50"), kept as read; blank is
              // allowed, anything else refuses the line (its scale could not be known)
};

struct BankField {
  int start = 0;  // first column, counted from 1
  int width = 0;
  BankRule rule = BankRule::AsRead;
  QString column;
};

struct BankRecordLayout {
  QString kind;    // "01" ... "91"
  QString table;   // the bank exchange table it fills
  QList<BankField> fields;
  QString logRem;  // the text of its LOG_ARV row; empty: the kind is not logged
};

// The layouts of the kinds, in file order ("01", "02", "11", "31", "41", "51", "91").
const QList<BankRecordLayout>& bankMessageLayouts();
// The layout of a kind, or nullptr for any other text.
const BankRecordLayout* bankMessageLayout(QStringView kind);

// A field whose characters its rule refuses: a Hebrew message naming the column and the text.
class BankFieldError : public GviaError {
 public:
  BankFieldError(QString column, QString value, const QString& reason);
  const QString& column() const { return column_; }
  const QString& value() const { return value_; }

 private:
  QString column_;
  QString value_;
};

// One field's value as its column takes it. Throws BankFieldError for characters the rule refuses.
QVariant convertBankField(const BankField& field, QByteArrayView line);

// The value of a received amount as the layout writes it ("0000001234.50" is 1234.5); a
// blank amount has none. Anything else is no amount either.
std::optional<double> bankAmountValue(const QString& text);

// A header or trailer line of a bank message file that cannot be filed; the file is refused for it.
class BankLineError : public GviaError {
 public:
  BankLineError(int line, const QString& reason);
  int line() const { return line_; }

 private:
  int line_;
};

// The transmission date and time of the last header read. Messages and log rows take them;
// they carry over from one file to the next while the reception window stays open, and are
// empty (Null) until a header has been read.
struct BankReceptionState {
  QVariant recvDate;  // "yyyy-MM-dd"
  QVariant recvTime;  // "HH:mm:ss"
};

struct BankReceptionResult {
  int lines = 0;   // lines of the file, empty ones included
  int stored = 0;  // lines filed (lines of other kinds and empty lines are skipped)
  // The lines of a kind the file's layout does not have, each by its line number and kind: not
  // filed, and named to the office.
  QStringList unknownKinds;
  // The bank files and lines not filed for a value their fields' rules refuse, each named with
  // its line, field and value (also kept in BANK_RECV_LEFT_OUT): a bank file with such a value
  // in one of its records (new file, debtor, debt) is left out whole, a line with no bank file
  // number alone.
  QStringList leftOut;
  int linesLeftOut = 0;  // the lines those hold
};

// Reads the message file and files every line into the bank exchange database in one
// transaction: a header or trailer replaces the one row of BANK_01 or BANK_91; a new bank file
// ("11") replaces its earlier row and clears its debtors and debts (its messages stay);
// debtors, debts, messages and references are added; the kinds 11, 31, 41 and 51 are logged in
// LOG_ARV; the file is noted in BANK_RECV_FILES. `filePath` is written into the messages'
// FILE_NAME. A bank file with a value its field's rule refuses in its new-file, debtor or debt
// records is not filed at all (an earlier reception of it stays as it was), nor a line with no
// bank file number: each is named in `leftOut` and in BANK_RECV_LEFT_OUT, and the other lines
// are filed. A missing or unreadable file, a file with no header (no message file of the bank)
// and a file received before (the same bytes, under any name: so nothing of it is taken in
// twice) throw GviaError naming it, a header or trailer that cannot be filed BankLineError;
// either way nothing is written and the state is as it was.
// `progress` is told the lines done and the lines of the file.
BankReceptionResult ReceiveBankMessageFile(const QString& advBankPath, const QString& filePath,
                                           BankReceptionState& state,
                                           const std::function<void(int, int)>& progress = {});

}  // namespace gvia
