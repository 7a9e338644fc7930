#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"

// Moving files between clients, merging clients and deleting the files of every other
// client: the batch runs of the file register's maintenance windows. Each run reports its
// progress (the index of the entry done) through the callback.

namespace gvia {

using RunProgress = std::function<void(int done)>;

// A client's two name parts; found is false when LAKOH has no such number.
struct LakohNames {
  bool found = false;
  QString lname;
  QString fname;
};
LakohNames FindLakohNames(const QString& path, const QString& num);

// The files of one client in ascending file-number order, or newest first.
Recordset TikimOfLakoh(const QString& path, const QString& lakohNum, bool newestFirst);
// Every file in file-number order.
Recordset AllTikim(const QString& path);

// Gives the file to the client inside the caller's transaction: its row in TIKIM and its
// documents (DOCS, which the file card lists by the file's client). False when TIKIM has no such
// file. Every road that changes a file's client goes through it.
bool GiveFileTo(const Database& db, const QString& tikNum, const QString& lakohNum);

// One entry of a transfer list: a file number and whether it is ticked.
struct MoveEntry {
  QString tikNum;
  bool ticked = true;
};

// Moves the ticked files to the new client (six digits) in one transaction; a file's documents
// (DOCS, listed by the file's client) go with it. rewriteCreditor: the main creditor (its lowest-
// numbered ZOCIM row) of each moved file that was the client the file belonged to (the same
// identity number where both name someone, or else the same names: an ID of zeros names no one)
// becomes the new client whole: names, ID,
// address, phones and account, as a merge of clients writes it. A creditor who is another person
// is left as it is, and its file is named in creditorsKept. Files that are not in TIKIM are
// passed over. A new client that is no client when the run takes the lock (deleted since the
// window checked it, or a phone-book contact) is a GviaError, and nothing moves.
struct MoveRun {
  int moved = 0;
  QStringList creditorsKept;
};
MoveRun MoveFilesToLakoh(const QString& path, const QList<MoveEntry>& entries, const QString& newLakoh,
                         bool rewriteCreditor, const RunProgress& progress = {});

// The client list of the merge window: every client (no phone-book contact) by number (0), by
// last and first name (1) or by ID number (2).
Recordset LakohList(const QString& path, int sort);
// Marks a client ("X") when it is unmarked, clears the mark when it holds anything.
void ToggleLakohMark(const QString& path, const QString& num);
// Marks ("X") every client, or clears every mark; a phone-book contact is never marked.
void SetAllLakohMarks(const QString& path, bool marked);

struct MergePreview {
  int clients = 0;          // marked clients (SIMON1 exactly "X", no phone-book contact), the target among them
  int files = 0;            // the files of those clients
  int clientsToDelete = 0;  // marked clients other than the target
};
// What MergeLakohs would move and delete for the target, read before the run so that the
// office is told it and asked: the marks live in the shared table and outlast a run.
MergePreview PreviewMerge(const QString& path, const QString& target);

struct MergeResult {
  int filesMoved = 0;
  int clientsDeleted = 0;
  QStringList creditorsKept;
};
// Moves every file of every marked client (SIMON1 exactly "X"; a phone-book contact, which the
// list does not show, is never merged nor deleted, whatever mark it holds) to the target client, with its
// documents, in one transaction. rewriteCreditor: by the rule of MoveFilesToLakoh, the main creditor
// of each moved file that was the client who owned the file becomes the target client whole; a
// creditor who is another person stays, its file named in creditorsKept. deleteMarked: the marked
// clients are deleted afterwards, the target itself excepted. The rows of a list a merged client's
// imports took (LIST_ROWS_TAKEN) are known to the target from then on: handed over when the merged
// client is deleted, copied when it stays. A target that is no client when the run takes the lock is
// a GviaError, and nothing moves.
MergeResult MergeLakohs(const QString& path, const QString& target, bool rewriteCreditor, bool deleteMarked,
                        const RunProgress& progress = {});

// The files whose client number is set (not Null, not blank) and is not the client's, in
// file-number order; a row without a file number (Null or blank) is passed over.
QStringList TikimNotOfLakoh(const QString& path, const QString& lakohNum);
// The files without a client number (Null or blank), which the deletion of other clients'
// files keeps, in file-number order.
QStringList TikimWithoutLakoh(const QString& path);
struct DeleteFilesRun {
  int deleted = 0;
  QStringList failed;  // "file number: reason" for each file the run could not delete
};
// Deletes the files given (those TikimNotOfLakoh listed when the office was asked) with
// everything that hangs on it (DeleteTikAllData: each file whole or not at all), each only while
// it is still another client's: a file given to the client since, or no longer there, stays, and
// a file opened since is not among them. A file that cannot be deleted is kept and named in the
// result, and the run goes on to the next one; an error of the database itself (locked, lost)
// ends the run.
DeleteFilesRun DeleteFilesNotOfLakoh(const QString& lakohNum, const QStringList& files,
                                     const RunProgress& progress = {});

// The files of a client with the client and the file type joined, in file-number order: the
// list of the client's files window.
Recordset FilesOfLakoh(const QString& path, const QString& lakohNum);

}  // namespace gvia
