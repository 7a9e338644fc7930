#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace gvia {

// An action of the source that the copy did not write, and why, by the source's file, number
// and code.
struct CopySetAside {
  enum class Why {
    OtherFile,        // the office's file of the number is another than the source's (opened since)
    CodeNotInList,    // the file's action list has no code for it
    DebtorNotOfFile,  // its debtor is none of the file's
    ChangedAtOffice,  // the office holds another action under its number, changed since the source was taken
    DeletedAtOffice,  // both held it when the source was taken; the office has deleted it since
  } why;
  QString tikNum, numInTik, code;
};

// What a copy of actions did.
struct CopyPeolotResult {
  int copied = 0;
  int takenOut = 0;  // actions of an earlier copy that was cut short, taken out first
  // Actions of that copy the office has changed since: kept, with their files.
  int kept = 0;
  QStringList keptFiles;
  int skipped = 0;   // actions the office already held (an earlier copy of them): not copied
  // Actions of files the office's register does not hold: set aside, not copied (the next file
  // opened under such a number would take them over), and the file numbers they name.
  int notHeld = 0;
  QStringList notHeldFiles;
  QList<CopySetAside> setAside;
};

// Copies the actions dated on or after `from` from another office database (a Gvia database,
// or an older Access ".mdb" read only) into the office database. Each copied action keeps its
// file number and every other value, and takes the next free action number of its file,
// the actions of a file numbered on in their source order; it is written by AddActionRow.
// An action the office already holds (the same file, code, debtor, date and sum, whatever its
// story: copied before) is not copied again. An action of a file that the office's TIKIM does
// not hold is set aside and named in the result (notHeld). So is, in `setAside`:
// - every action of a file the office holds under the number when the source's register shows
//   another file under it (its opening date, client or first debtor's identity number differ):
//   the office deleted the file and a new one took its number;
// - an action whose code the action list of the office file's type lacks; into a bank file
//   (type 77) an ordinary code goes under the bank list's code of its meaning when that list
//   holds it;
// - an action of a debtor the office's file lacks;
// - an action numbered at or below the file's last number under which both databases hold an
//   action of one code (the actions both held when the source was taken): one the office has
//   changed since (another sum, date, debtor or code under that number) or deleted is the
//   office's later work, not brought back. Only what the source added above it is copied.
// - an action copied before that the office has deleted since (DeletedAtOffice too).
//
// The copy is written in steps (SteppedImport), so the other workstations can save while it
// runs, and each step reads its numbers under its own lock. A copy cut short leaves its steps
// noted: the next copy first takes their actions out again, so no copy is ever left half done
// once another has run. `progress` is told the actions copied after each step.
//
// One copy runs at a time at all the workstations (a lock file, ".peolot-copy.lock", beside the
// office database, held for the whole copy); another is refused with a GviaError.
//
// Refused with a GviaError (Hebrew description, nothing written): a source that does not
// exist, the office database itself, a source without an actions table, and a source whose
// actions table does not list the office's columns in the office's order.
CopyPeolotResult CopyPeolotFromDatabase(const QString& sourcePath, const QString& mainPath, const QDate& from,
                                        const std::function<void(int done, int total)>& progress = {});

}  // namespace gvia
