#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace gvia {

// Clean-up runs over every execution-office file of the communication database. Each run is
// one transaction: a failure leaves the data as it was. The callers hold the office to
// themselves (OfficeToItself) while a run goes.

// Reports the position in the walk: the row just done and the number of rows.
using CleanupProgress = std::function<void(int position, int total)>;

struct DoubleRowsResult {
  int files = 0;  // files that lost at least one row
  int rows = 0;   // rows removed
};

// Within each file of TIK (by NUM), removes every row of the table that equals the row just
// before it, in the given order, in every column but SIMON (a Null counts as empty).
// Proceedings: ALICH of the proceedings database in NUM order; decisions: HAHLATA of Kont in
// BAK_NUMR order.
DoubleRowsResult AlichDelDoubleRecsAllTikim(const QString& kontPath, const QString& alichPath,
                                            const CleanupProgress& progress = {});
DoubleRowsResult HahlataDelDoubleRecsAllTikim(const QString& kontPath, const CleanupProgress& progress = {});

// Deletes every execution-office file none of whose rows in the party table ("ZOCI" or "HAIAV")
// carries the office's mark (PartyMarkColumn), with every row that hangs on the file: the rows
// of every table of Kont keyed by the file number, and its proceedings. A file with no row in
// the party table stays. Returns the number of files deleted.
struct UnmarkedFilesCount {
  int deleted = 0;      // the files DeleteFilesOfUnmarkedParties would delete
  int all = 0;          // every file of TIK
  QStringList files;    // the numbers of those it would delete, ascending
};
// The column that holds the office's mark of a party: a creditor's SIMON ("X", set in the
// creditors' index), a debtor's SIMON2 (the F9 selection of the debtors' index; its SIMON is
// the debtor's state). An unknown table is refused (GviaError).
QString PartyMarkColumn(const QString& partyTable);
// What that deletion would take, counted before it runs so that the office is asked with it.
UnmarkedFilesCount CountFilesOfUnmarkedParties(const QString& kontPath, const QString& partyTable);
int DeleteFilesOfUnmarkedParties(const QString& kontPath, const QString& alichPath, const QString& partyTable,
                                 const CleanupProgress& progress = {});

// Copies the lawyer's bank, branch and account of each execution-office file into the main
// debtor (the lowest-numbered, 01 when it is there) of the internal file with the same
// execution-office number. Empty values never erase what
// the debtor has. Returns the number of debtors changed.
int PutAdvBankToHiav01(const QString& kontPath, const QString& mainPath,
                       const CleanupProgress& progress = {});

}  // namespace gvia
