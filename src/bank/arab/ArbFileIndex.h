#pragma once

#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"

// What the window of the Arab bank's export reads: the register's files to choose from, the
// lookup of a typed execution-office number, and the files prepared so far.

namespace gvia {

// One row per internal file that has a creditor and a debtor, with its lowest-numbered ones (its
// main ones, NUMINTIK "01", when it has them), of every file type, in internal file number order: TikNum, TikHozlp, and ZOCIM_NUMINTIK,
// ZOCIM_LNAME, ZOCIM_FNAME, HIAVIM_NUMINTIK, HIAVIM_LNAME, HIAVIM_FNAME.
Recordset ArbFileIndex(const QString& mainPath);

// Whether an internal file carries the execution-office number (ten digits, as stored).
bool ArbTikHozlpExists(const QString& mainPath, const QString& tikHozlp);
// The internal files that carry the number, in file order: files not yet opened at the Execution
// Office share one (office, 00000, year, check digit).
QStringList ArbFilesOfNumber(const QString& mainPath, const QString& tikHozlp);

// The prepared files: every row of ARBTIK in ascending NUMTIK.
Recordset ArbPreparedFiles(const QString& arbPath);

}  // namespace gvia
