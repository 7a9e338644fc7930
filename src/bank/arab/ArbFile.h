#pragma once

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

struct ArbFileResult {
  int lines = 0;  // header and trailer included
  int files = 0;  // internal files written (each number once)
};

// Every line of the file, in order, from the ARB database at `arbPath`. A value that cannot be
// written throws a GviaError naming the file number, the table and the field; nothing is
// returned then.
QStringList ArbFileLines(const QString& arbPath, const QDate& workDate, ArbFileResult* result = nullptr);

// Writes the lines to `out` (CR LF after each line).
void WriteArbLines(const QStringList& lines, QIODevice& out);

// Builds every line first and only then replaces the file at `outPath` whole; on a refusal the
// file is not touched.
ArbFileResult WriteArbFile(const QString& arbPath, const QDate& workDate, const QString& outPath);

}  // namespace gvia
