#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "comm/transmit/RequestFiles.h"

// Requests to open execution files for internal files: the candidate list of the window, the
// staging of marked files into the ten PTIHA_ tables of the main database, and the lock that
// writes one request file per execution office from the staged rows.

namespace gvia {

// The staging tables, in the order the window and the lock empty them.
const QStringList& stagingTableNames();

// The candidate list: one row per creditor and debtor of every internal file of types 01 to 08,
// only files not yet opened at the Execution Office unless `showOpened`; ordered by the sort
// choice (0 file number, 1 type name, 2 receipt date, 3 link number, 4 creditor, 5 debtor).
QString candidateQuery(int sortIndex, bool showOpened);
// The staged files with their creditor 01 and debtor 01, by internal file number.
QString stagedFilesQuery();

int GetTikimCount();     // staged files
int GetCountMisoman();   // marked files of types 01 to 08
void DelTikFromStaging(const QString& tikNum);  // one file out of every staging table
void DelAllStaging();                           // every staging table emptied
QString GetReshima();                           // the list number kept in INFORM ("" for none)

// A file whose opening request went out in a request file and that the Execution Office has not
// opened yet (its execution-file number still holds the office alone): another request would
// open it a second time, with a second fee.
struct SentNotOpened {
  QString tikNum;
  QString requestFile;  // the latest request file that carried it ("40517001.O03")
  QDate sentOn;         // the work date of the lock that wrote it; none for a file locked before the date was kept
  QString line() const;  // "000001 - 40517001.O03 מיום 07/12/2026"
};
// The marked files of types 01 to 08, not staged, that were sent and are not opened yet, by file
// number: what the staging asks about before it stages one again.
QList<SentNotOpened> MarkedFilesSentBefore();

struct StagingRun {
  struct Refused {
    QString tikNum;
    QString reason;
  };
  int staged = 0;       // files staged by this run
  bool stopped = false; // the user stopped at a file whose office is 00
  QList<Refused> refused;  // files that could not be staged, each once, with the reason
  QList<SentNotOpened> sentBefore;  // files sent and not yet opened, not in `sendAgain`: not staged
};
// Stages every marked file of types 01 to 08 that is not staged yet, in the order of the sort
// choice, each file whole in its own transaction. A file whose execution office is "00" is
// asked about (`continueAfterZeroOffice(tikNum)`: true goes on with the next row, false ends
// the run); it is not staged. A file refused while it is staged (a principal the request cannot
// carry, or any value its record lines cannot carry: each file's lines are made as the lock will
// make them) is left out whole and named in `refused`; the run goes on with the next file.
// A file already sent and not opened yet (MarkedFilesSentBefore, asked again under each file's
// transaction, for another workstation may have sent it meanwhile) is staged only when it is in
// `sendAgain`, the files the office chose to send again; any other is left out, keeps its mark,
// and is named in `sentBefore`. `progress(done, total)` follows the rows.
StagingRun StageMarkedFiles(int sortIndex, const QString& listNumber,
                            const std::function<bool(const QString& tikNum)>& continueAfterZeroOffice,
                            const std::function<void(int, int)>& progress = {},
                            const QSet<QString>& sendAgain = {});

struct FileOpeningLock {
  enum class Outcome { Written, NoRows, TooManyRows } outcome = Outcome::Written;
  LockResult files;
  QStringList unplaced;  // staged files without an execution office: left staged
  // Staged files without a creditor 01 or a debtor 01: neither written nor removed from the
  // staging. With no complete file the outcome is NoRows and nothing is written.
  QList<IncompleteRequest> incomplete;
  // Staged files that an earlier lock had already written, which was cut short before it
  // emptied the staging: removed from the staging now, not sent again.
  struct SentBefore {
    QString tikNum;
    QString requestFile;  // the name of the request file that carried it
  };
  QList<SentBefore> sentBefore;
  // Staged files holding a value their records cannot carry (a row staged before the staging
  // checked its lines, or changed since): neither written nor removed from the staging, each
  // named once with the file, the field and the value. The other files are written.
  QList<StagingRun::Refused> refused;
  // The files of the offices not written (the lock stopped at an office whose numbering reached
  // 999, or failed there): left staged for the next lock.
  QStringList unwritten;
};
// The lock of the file-opening window. Every staged file of every office is made into record
// lines before anything is written (a file holding a value that cannot be written stays staged,
// named in `refused` with its field, and the others go); then one request file per office. A
// list number that is not two digits refuses the whole lock. The staged rows
// of the files written leave the staging, the list number is kept in INFORM and the marks of
// the files written are cleared; the rows of an office that was not written stay staged.
// When no staged file has an office, no file is written (`files.files` is empty), the files
// are all in `unplaced` and the list number is not kept.
//
// The request file, its number and the files it carries (YIZ_F_TIK, by the sending key of
// each staged file, with the work date) are committed to the communication database before the
// staging of the main database is emptied. A lock cut short between the two leaves the staged rows of files
// already written; the next lock finds their keys recorded, removes them from the staging and
// reports them in `sentBefore`, so no file is sent twice.
FileOpeningLock LockFileOpenings(const QString& sender, const QString& listNumber, const QDate& workDate);

}  // namespace gvia
