#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "schema/builders/TableBuilder.h"

// The Bank Hapoalim data file and the side database BPL.db that stages it. Every record of the
// file is one staging table of BPL.db whose columns are, in order, the record's fields: one list
// of fields (name, width, Hebrew or plain) drives both the table's declaration and the writer,
// so the two cannot drift apart.

namespace gvia {

struct HapField {
  QString name;
  int width = 0;
  // DOS visual Hebrew, blanks on the left, a longer text cut as typed (it keeps its beginning);
  // else zeros on the left.
  bool hebrew = false;
};

struct HapRecord {
  QString table;
  int kind = 0;             // SUG_REC: 10000 to 10005
  QList<HapField> fields;   // after the five prefix columns
  QString childOrder;       // the column that orders a file's rows (child records)
};

// The five columns every record starts with (positions 1-40).
const QList<HapField>& hapPrefix();
// ADV_INFO: the office's details for the bank and the last send (record 10000, its first
// four fields written as the header).
const HapRecord& hapAdvInfo();
// The staging tables in the order a file's records follow one another:
// TIKIM, HIAVIM, PEOLOT, TNUOT_KASPEOT, KRANOT.
const QList<HapRecord>& hapStagingRecords();
const HapRecord& hapStagingRecord(const QString& table);
// SENDS: one row per transmission.
const TableDecl& hapSendsTable();

// The declaration of a record's table: the prefix, then its fields, each a text column of its
// width. ADV_INFO's ADV_PASS holds the sealed secret, so it is wider than the record's field. A
// staging table is indexed by its file number (MISRAD_TIK).
TableDecl hapTableDecl(const HapRecord& record);

// The sender's part of every line: the office's three numbers as the window holds them
// (five, five and nine digits) and the software code (two digits).
struct HapSender {
  QString office;    // ADV_MISRAD
  QString lawyer;    // ADV_NUM
  QString secret;    // ADV_PASS, in clear, only in memory
  QString software;  // BET_TOKHNA_NUM
};

// The header's values (record 10000).
struct HapHeader {
  QString shedurDate;  // yyyyMMdd
  QString shedurTime;  // hhmm
  QString seduriNum;   // the running number
  QString shetatIsof;  // 1 DELTA, 2 full
};

// Names of one send: "hb", the running number and the office number each with at least three
// digits, ".txt"; the archive keeps the whole name (so offices of 1,000 and over differ) with
// ".zip".
QString hapTextFileName(int seduri, int office);
QString hapArchiveName(int seduri, int office);
// Whether a name is one hapTextFileName gives for some running number and office, whatever the
// office number's length (hb001123.txt, hb00712345.txt), letters in either case.
bool isHapTextFileName(const QString& name);

// The Bank Hapoalim amount form: the sign column (" " or "-") and the amount in agorot as
// plain digits, the magnitude only (1234.5 gives "123450", -99.999 gives "-" and "10000").
QString hapAmountSign(double value);
QString hapAmountDigits(double value);

// One line of the file (without its line end): the fields padded to their widths, then blanks
// up to 300. A plain value wider than its field, or a character without a byte of its own in
// the file, throws a GviaError naming the table and the field.
QByteArray hapRecordLine(const HapRecord& record, const HapSender& sender, const QVariantList& values);

// Writes the header and every staging row of BPL.db: each file (TIKIM by MISRAD_TIK) followed
// by its debtors, actions, money movements and debts. A file one of whose values its field
// cannot hold (a number longer than the field, a character without a byte) is left out whole,
// named with the table, field and value, and the other files are written. ADV_PASS is written
// from the sender, never read from the database.
struct HapFilesWritten {
  int records = 0;      // records 10001 to 10005 written
  QStringList refused;  // "תיק 000020: ..." for each file left out
};
HapFilesWritten FillPnemiTablesToTxtFile(const QString& bplPath, const HapSender& sender,
                                         const HapHeader& header, QIODevice& out);

// Appends the lines of one mail file that concern the bank client's files: every record whose
// execution-office number (columns 7-16) is a file of the client, and the notices (type 20)
// of event 1450 whose number (columns 26-35) is. Each line gets the 30-character prefix and
// is cut or padded to 300. `isClientFile` answers for one execution-office number. Returns the
// number of lines appended.
int FillHakFileToTxtFile(const QString& mailPath, const HapSender& sender,
                         const std::function<bool(const QString&)>& isClientFile, QIODevice& out);

// The trailer line (58 characters, no padding) with the two counts.
QByteArray hapTrailerLine(const HapSender& sender, int records, int mailLines);

}  // namespace gvia
