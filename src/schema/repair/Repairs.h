#pragma once

#include <QString>
#include <QVariant>

// The repair procedures the office runs on demand from the system-repair form. Each one runs
// in one transaction per database and may be run again: a second run finds nothing left to
// repair.

namespace gvia {

class Database;

// Progress of a repair that walks many rows; the form shows it on its progress bar.
class RepairProgress {
 public:
  virtual ~RepairProgress() = default;
  virtual void begin(int maximum) { (void)maximum; }
  virtual void step(int value) { (void)value; }
  virtual void end() {}
};

// ---- Tables, fields and rows that may be missing.
// The balance fields of TIKIM that the file reports store.
void BuildFields();
// REMARKS2 of the database, created when missing, with every field it lacks.
void CreateTableRemarks2(const QString& path, const QString& table);
// The event date TARAIROA of AV in the communication database.
void AddDateToAv();
// The principal sums of fixed-sum files and their kinds, each created when missing with
// every field it lacks.
void CreateTableKerenKatzov(const QString& path, const QString& table);
void CreateTableSogKerenKatzov(const QString& path, const QString& table);
// The principal kind "01" "קרן חוב" of fixed-sum files, when SOGKERENKATZOV has no code 01.
void AddDefaultKerenKatzov();

// ---- Data repairs.
// Action numbers within a file written with five digits (7 becomes 00007).
void FixPeolot();
// Every file that has a closing action 042 gets the closed status.
void SetCloseStatus();
// Identity numbers of creditors and debtors without leading and trailing blanks, in both
// databases.
void FixZociID();
// The receipt date of every file takes the date of its opening action 021; an action without
// a date leaves the file as it is.
void SetOpenen_21_To_TarKab();
// Removes repeated actions: rows of one file equal in every stored field but their number
// within the file. Of each set the one with the lowest number stays; actions without a date
// are never removed.
void DellDoublePeolot(RepairProgress& progress);
// Files converted from the older edition carry the attorney fee on their opening action 021;
// it moves to a new action 028 of the same date. A file that has an 028 already, and a 021
// without an amount, are left as they are.
void AddPeola28FromHamara(RepairProgress& progress);
// The move of one file, inside the caller's transaction: when the file has no action 028,
// each of its 021 actions with an amount (a file opened twice has two) gets an 028 of that
// amount, numbered on after the file's last action, dated as its 021, debtor "01", and the 021
// keeps 0. Returns the 028 actions added.
int MoveOpeningFeesTo028(const Database& db, const QVariant& tikNum);
// Numeric proceeding numbers with their last character moved to the front. The switch is done
// once per proceedings database and recorded there; a later run changes nothing. Returns the
// number of proceedings switched.
int SwitchAlichNum(RepairProgress& progress);
// Removes actions 034, 083 and 086 from files never opened at the Execution Office.
void DelPeolot_34_83_86_WhenNoHozlp(RepairProgress& progress);

// The registry number under which the proceedings database records the switch.
constexpr int kSwitchAlichNumMark = 112;

}  // namespace gvia
