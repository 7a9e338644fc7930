#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace gvia {

// One value or row of a DOS table that the conversion could not take.
struct DosRefusal {
  int record = 0;  // the record's number in the DBF file, from 1
  QString what;    // in Hebrew: the field and the reason
};

// What the conversion did with one DBF file.
struct DosTableOutcome {
  QString file;   // as the folder lists it
  QString table;  // the target table
  enum class Kind {
    Converted,      // copied (see refusals)
    AlreadyTaken,   // an earlier run took this table whole: not read again
    Empty,          // no records: nothing to do
    NotAccepted,    // not one of the conversion's files
    Refused,        // not read at all: see fault
  } kind = Kind::Converted;
  int records = 0;
  int rowsTaken = 0;
  int refusedCount = 0;          // every refused value or row
  QList<DosRefusal> refusals;    // the first of them
  QString fault;                 // why a Refused table was not read
  // Records of a file that neither the register nor the DOS files hold: set aside, not written
  // (the next file opened under such a number would take them over), and the numbers they name.
  int setAside = 0;
  QStringList setAsideFiles;
  // The files (of the clients' table: the clients) whose rows an earlier run cut short wrote and
  // the office has worked on since: kept as the office left them, and their records that run
  // had taken passed over (passedOver), not taken twice.
  QStringList kept;
  int passedOver = 0;
  // Taken whole: every record became a row with every value.
  bool whole() const { return kind == Kind::Converted && refusedCount == 0; }
};

struct DosRunResult {
  bool alreadyDone = false;  // the database carries the once-only mark: nothing was done
  // Why the run was refused before any table was copied (the register already has files or
  // clients of the DOS numbers), in Hebrew; empty when it was not.
  QString refused;
  QList<DosTableOutcome> tables;
  bool marked = false;       // the once-only mark was set by this run
  // The per-table report: rows taken, and for each table not taken whole its refusals.
  QString report() const;
};

// Told the records of the file copied so far after each step of the copy, when no lock is held.
using DosProgress = std::function<void(const QString& file, int record, int records)>;

// The conversions write each table in steps (SteppedImport), so the other workstations can save
// while they run. A table is taken whole or its rows are taken out again by the next run: one
// that was cut short, or whose records were not all taken, is copied anew by the next run; one
// taken whole is not read again.
//
// One conversion runs at a time into a database at all the workstations (a lock file,
// ".hamara.lock", beside the database, held for the whole run); another is refused whole
// (`refused`) with nothing read or written.
//
// The conversion of the DOS edition's office register (eight DBF files) into the office
// database, then, once every file is taken whole, the move of the converted files' opening
// actions' (021) sums onto actions 028. Refused whole (`refused`) when the register already has
// a file or client of a number the DOS files bring (their parties and actions would join the
// office's own), or when TIKIM.DBF or LAKOH.DBF repeats a number. Refused whole too, naming them, when
// PEOLOT.DBF uses action codes that the list of their file's type lacks.
DosRunResult RunOfficeConversion(const QString& folder, const QString& mainPath, const DosProgress& progress = {});
// The conversion of the DOS edition's communication data (26 DBF files) into the
// communication database. Refused whole when the database already has a file of an execution
// number TIK.DBF brings (the Execution Office's mail brought it), or TIK.DBF repeats one.
// Run again, it keeps (and names, DosTableOutcome::kept) the execution files whose rows of an
// earlier run the office has worked on since: their marks (TIK), reminders and remarks.
DosRunResult RunKontConversion(const QString& folder, const QString& kontPath, const DosProgress& progress = {});

// The opening fees of the files the conversion brought (`tikNums`; the office's own files are
// never touched): in each of them that has no action 028, every 021 with a sum gets an 028 of
// it, numbered after the file's last action, dated as the 021, debtor "01", and the 021's sum
// becomes 0 (MoveOpeningFeesTo028). A 021 of a file that already has an 028 keeps its sum, and
// a 021 without a sum makes no 028. In steps of files, each file whole in one; a run cut short
// is finished by running it again.
void AddPeola28FromHamara(const QString& mainPath, const QStringList& tikNums);

// The accepted file names of the two conversions, upper case.
const QStringList& officeDosFiles();
const QStringList& kontDosFiles();

}  // namespace gvia
