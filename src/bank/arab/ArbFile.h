#pragma once

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "bank/leumi/BankOutLayout.h"

// The Arab bank's fixed-width export file (arb.txt): a header from ARBBANK, then for every
// prepared internal file the rows of the seven ARB tables that carry its number, then a trailer
// with the number of lines. Every line is 200 characters, its content on the right; Hebrew is
// written in DOS code page 862, visual order.

namespace gvia {

// The seven tables in the order their records follow one another for each file.
const QStringList& ArbDetailTables();

// Takes a prepared file out of all seven tables, or every prepared file, in one transaction:
// all its rows go or none. Returns the rows deleted.
int ArbDeletePrepared(const QString& arbPath, const QString& numTik);
int ArbDeleteAllPrepared(const QString& arbPath);

// The record of one ARB table, from the table's own declaration: every column after NUMTIK in
// column order, a text column at its declared size (numbers as stored, words in visual Hebrew,
// blanks on the right of the reversed word), a Double column as a 13-character amount, a date
// column as yyyymmdd; columns of other types are not written.
BankOutLayout ArbRecordLayout(const QString& table);
// The content of one row's record as the file will hold it, values by column name (a missing
// column is empty). A value that cannot be written throws a GviaError naming the field.
QString ArbRecordContent(const BankOutLayout& layout, const QVariantMap& values);
// The header (office details and the working date) and the trailer (office number and line
// count).
const BankOutLayout& ArbHeaderLayout();
const BankOutLayout& ArbTrailerLayout();

// The office's details for the bank (ARBBANK), which head and end the file, as typed.
struct ArbOffice {
  QString id;       // Id: the office's number at the bank, up to 8 digits
  QString name;     // Name: the office's name, up to 20 characters
  QString program;  // NMPRG: the program's name, up to 10 characters
  QString tel;      // TEL and FAX: digits only, up to 10 each; empty gives zeros in the file
  QString fax;
  QString bank;  // KBANK: the bank's code, up to 2 digits
};
// The details the file takes (the row with the lowest Id), or nothing while the office has
// entered none.
std::optional<ArbOffice> ReadArbOffice(const QString& arbPath);
// Checks the details and makes them the office's only row, in one transaction. Returns the
// Hebrew reason of a refusal, with nothing written; empty when saved.
QString SaveArbOffice(const QString& arbPath, const ArbOffice& office);

struct ArbFileResult {
  int lines = 0;  // header and trailer included
  int files = 0;  // internal files written (each number once)
  // Prepared files holding a value their records cannot carry, left out: each with its number,
  // table and field.
  QStringList refused;
};

// Every line of the file, in order, from the ARB database at `arbPath`. A prepared file holding
// a value that cannot be written is left out and named in `result->refused` (its number, table
// and field). A prepared file that the register at `mainPath` no longer holds (its file deleted),
// or holds under none of the execution-office numbers it was prepared under (another file took
// its number), throws a GviaError naming it: its rows would go to the bank as another file's.
// The office's header or trailer refused, or no file left, throws too; nothing is returned then.
QStringList ArbFileLines(const QString& arbPath, const QString& mainPath, const QDate& workDate,
                         ArbFileResult* result = nullptr);

// Writes the lines to `out` (CR LF after each line).
void WriteArbLines(const QStringList& lines, QIODevice& out);

// Builds every line first and only then replaces the file at `outPath` whole; on a refusal the
// file is not touched.
ArbFileResult WriteArbFile(const QString& arbPath, const QString& mainPath, const QDate& workDate,
                           const QString& outPath);

}  // namespace gvia
