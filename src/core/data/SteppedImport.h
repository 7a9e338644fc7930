#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/data/Database.h"

namespace gvia {

// What SteppedImport::undo() keeps of a cut run as the office's, for an import whose next run
// passes over what is kept (nothing, by default: every row the run wrote goes).
struct ImportWorkedOn {
  // A row changed since the run wrote it.
  bool changedRows = false;
  // With changedRows, a row changed keeps every row of its file (keyColumn where the table has
  // it, else TikNum) the run wrote.
  bool wholeFiles = false;
  // The table of the files the import opens (TIKIM): a file it opened on which the office has
  // hung a row since (any row under its number that the run did not write) stays whole.
  QString filesTable;
  // With filesTable, the beginning of the names of the imports whose noted rows count as the
  // run's own too (an import that writes each table under a name of its own); empty: the run's
  // name alone.
  QString ownPrefix;
  // A column whose values in the rows kept undo() gives (Undone::keptKeys): what the next run
  // passes over as the office's.
  QString keyColumn;
  // Called inside the transaction of each step of the undo with the key values of the rows that
  // step kept: a record of them written there goes with the step that stops noting those rows
  // as the run's, so an undo cut between two steps never leaves kept rows that no record names.
  std::function<void(const QStringList& keys)> recordKept;
};

// A long import into an office database, written in steps so that the other workstations can
// save while it runs.
//
// Each step is a transaction of its own of half a second of writing, or of stepUnits() units of
// work (records, rows, lines) when those come first; another workstation that saves meanwhile
// waits for one step at most. Between two steps the import pauses a little longer than the
// engine's longest wait between two tries at a lock, so a workstation that waits finds the
// lock free at least once in every gap and does not starve. (Steps are long and pauses short,
// so that the pauses cost the import little of its time.)
//
// In the transaction of each step the import notes in the database's IMPORT_STEPS which rows
// it added, table by table: rowids FIRST_ROW to LAST_ROW, all of them its own, because nobody
// else could add a row to the table while the step held the write lock. The notes stay until
// the import ends (finish()), so that an import cut short (a crash, a killed program, a failure)
// is known for what it is, and undo() can take its rows out again, one step at a time, without
// touching a row another workstation wrote. With each range it keeps each row as written
// (IMPORT_ROWS), so that undo() knows a row the office changed since.
//
// The notes name rows by rowid, and no table of the office declares an INTEGER PRIMARY KEY, so a
// rowid is a row's key only while nothing rebuilds the file with new ones. Every rebuild the
// program makes keeps them: the compaction (CompactMdb) and the backups copy with VACUUM INTO,
// which keeps each row's rowid. A plain VACUUM renumbers the rows of a table without an index
// (1, 2, 9, 10 become 1, 2, 3, 4) and must never run on an office file while a note may be in
// it; SteppedImportTest compacts between a cut and its undo to hold this.
class SteppedImport {
 public:
  static constexpr int kStepUnits = 20000;
  static constexpr int kStepMs = 500;
  static constexpr int kPauseMs = 120;

  // The most units of a step: kStepUnits, unless a test program makes steps small to show
  // what happens between them without writing tens of thousands of rows.
  static int stepUnits();
  static void setStepUnits(int units);

  // `name` tells one import from another in the notes; `tables` are those it adds rows to.
  // `betweenSteps` is called after every step is committed, with no lock held.
  SteppedImport(Database db, QString name, QStringList tables, std::function<void()> betweenSteps = {});
  // A step still open rolls back: what it wrote is gone, the steps before it stay noted.
  ~SteppedImport();
  SteppedImport(const SteppedImport&) = delete;
  SteppedImport& operator=(const SteppedImport&) = delete;

  // Opens a step unless one is open; rows are written only inside a step. True when it opened
  // one: what the step reads from here on no other workstation changes until it ends.
  bool open();
  // Counts units of work written in the open step; a full step is committed.
  void wrote(int units = 1);
  // Commits the open step (opening one when none is, so that the caller's last writes and the
  // end of the import go together). With `finished` the import's notes are removed in the same
  // transaction: it is whole. Without, they stay, and undo() can still take its rows out.
  void finish(bool finished = true);

  // An import that goes on where a run cut short stopped, instead of being undone, notes with
  // each step how far through its source it has come; resumeAt() gives the next run the
  // position the last committed step noted (0 when none is noted).
  void setPosition(qint64 position) { position_ = position; }
  static qint64 resumeAt(const Database& db, const QString& name);
  // Drops the notes of every import whose name begins with `prefix`, except `keep`'s: such a
  // run no longer goes on where it stopped, and nothing can undo it (the rows it wrote stay).
  static void forgetOthers(const Database& db, const QString& prefix, const QString& keep);

  // What undo() did.
  struct Undone {
    int removed = 0;        // rows taken out
    int kept = 0;           // rows of the run kept as the office's
    QStringList keptFiles;  // the files (TikNum) of the rows kept, sorted
    QStringList keptKeys;   // the values of WorkedOn::keyColumn in the rows kept, sorted
  };
  using WorkedOn = ImportWorkedOn;
  // Takes out the rows an earlier run of the import noted, one noted step at a time, the newest
  // first, with its notes. What `workedOn` names as worked on by the office since the run wrote
  // it is the office's now and stays, no longer noted.
  static Undone undo(const Database& db, const QString& name, const std::function<void()>& betweenSteps = {},
                     const WorkedOn& workedOn = {});

 private:
  void noteRows();
  void commitStep();
  static void ensureJournal(const Database& db);

  Database db_;
  QString name_;
  QStringList tables_;
  std::function<void()> betweenSteps_;
  std::optional<Transaction> step_;
  QHash<QString, qint64> lastBefore_;  // each table's highest rowid when the step opened
  int units_ = 0;
  QElapsedTimer started_;
  std::optional<qint64> position_;
  // By table: the SQL of a row's text as the notes keep it, and the columns it covers.
  QHash<QString, QString> rowText_;
  QHash<QString, QString> rowColumns_;
};

// A long run of short transactions of their own (the files of a folder, each taken in whole in
// one): once half a second has passed since the run last let go, it pauses as a stepped import
// pauses between its steps, so that a workstation waiting for the lock takes it in between.
class RunPauses {
 public:
  RunPauses() { since_.start(); }
  // Called after each of the run's transactions ends.
  void afterTransaction();

 private:
  QElapsedTimer since_;
};

}  // namespace gvia
