#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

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

// ---- Data repairs. Each returns what it changed, for the run's closing message. Those that
// would change rows the office typed itself have a look-up first that says what they would
// change, so that the form can ask before anything is changed.

// Action numbers within a file written with five digits (7 becomes 00007). An action whose
// number another action of the file already holds in five digits ("12" beside "00012") takes
// the file's next free number instead, and is named. Returns the numbers padded and those
// renumbered, one line each ("תיק 000001 פעולה 12 -> 00013"; one left where the file has no
// free number).
struct ActionNumbersFixed {
  int padded = 0;
  QStringList renumbered;
};
ActionNumbersFixed FixPeolot();
// The files that have a closing action (042; in a bank file also the bank list's 271) and are
// not closed yet.
int FilesToClose();
// Every file that has a closing action (as FilesToClose reads it) gets the closed status.
// Returns the files closed.
int SetCloseStatus();
// Identity numbers of creditors and debtors without leading and trailing blanks, in both
// databases. Returns the numbers trimmed.
int FixZociID();
// The files whose receipt date is not the date of their (last) opening action 021.
int ReceiptDatesToChange();
// The receipt date of every file takes the date of its opening action 021; an action without
// a date leaves the file as it is. Returns the files changed.
int SetOpenen_21_To_TarKab();

// One repeated action: an action equal to an earlier one of its file in every stored field but
// its number, together with the rows it brought (a payment's parts, an opening's fees), which
// equal the earlier one's rows the same way.
struct RepeatedAction {
  QString tikNum;
  QString numInTik;  // the action's own number
  QString code;
  QVariant date;
  double scom = 0;
  QVariantList rowids;  // the action's row first, then the rows it brought
};
// Finds the repeated actions. An action and the rows it brought are compared as one: a payment's
// part is a repeat only with its payment, so two payments that split equal deposits are two
// payments. Of each set of equal actions the one with the lowest number stays; actions without
// a date are never repeats.
QList<RepeatedAction> FindDoublePeolot(RepairProgress& progress);
// Deletes the repeated actions found, each with the rows it brought, in one transaction. Under
// its write lock the repeats are found again: an action deleted, corrected, renumbered or taken
// over by a new action since, or whose kept twin went meanwhile, is left. Returns the rows deleted.
int DellDoublePeolot(const QList<RepeatedAction>& repeats);

// The files whose opening sums box (9) would move onto an action 028.
struct OpeningFeePlan {
  enum class Source {
    Recorded,      // the DOS conversion recorded the files it brought: those files only
    Unrecorded,    // the office was converted before the conversion recorded its files
    NotConverted,  // the office was never converted: nothing to move
  };
  Source source = Source::NotConverted;
  QStringList files;  // files with an opening action 021 that has a sum and no action 028
  int openings = 0;   // their 021 actions with a sum
  double sum = 0;     // the sums that would move
};
OpeningFeePlan PlanPeola28FromHamara();
// Files converted from the older edition carry the attorney fee on their opening action 021;
// it moves to a new action 028 of the same date (MoveOpeningFeesTo028), in the files given
// only, in one transaction. Returns the 028 actions added.
int AddPeola28FromHamara(const QStringList& files, RepairProgress& progress);
// The move of one file, inside the caller's transaction: when the file has no action 028,
// each of its 021 actions with an amount (a file opened twice has two) gets an 028 of that
// amount, numbered on after the file's last action, dated as its 021, of its 021's debtor, and
// the 021 keeps 0. The ledger reads that 028 as the opening's own fee (BroughtRows): the action
// window shows it with the opening, an update rewrites it and a deletion takes it. Returns the
// 028 actions added. A file whose type's list lacks 028 is refused (ActionCodeRefused, naming
// the file and the list) before anything of it is written.
int MoveOpeningFeesTo028(const Database& db, const QVariant& tikNum);
// Records in the office database the files the DOS conversion brought (HAMARA_TIKIM), so that
// box (9) later finds them and no other file; a number recorded before stays once.
void RecordConvertedFiles(const Database& db, const QStringList& tikNums);

// What box (12) did with the proceeding numbers.
struct AlichSwitch {
  int switched = 0;    // proceedings renumbered
  int detailRows = 0;  // their detail rows (PERUT, PARIT, MEIDA) carried to the new number
  int notices = 0;     // the notices (HODAOT) that name them, carried to the new number
  int taken = 0;       // left: the file already has a proceeding of the new number that stays
  QStringList left;    // each one left, "תיק <file>: <number> ← <new number>", in file and number order
  QString refused;     // why nothing was looked at, in Hebrew; empty when the switch ran
};
// The proceedings the DOS conversion brought, recorded by it (HAMARA_ALICH of the communication
// database) and not switched yet, take their number with its last character moved to the front,
// and their detail rows and the notices that name them go with them, in one transaction over both databases. A proceeding whose
// new number is held by one that stays (or whose own move is refused) is left, with its record,
// so that no two proceedings of a file end under one number. Proceedings the
// Execution Office's mail brought are never touched. A database converted before the conversion
// recorded its proceedings is refused: its proceedings cannot be told from the mail's.
AlichSwitch SwitchAlichNum(RepairProgress& progress);
// Records in the communication database the proceedings (file number, proceeding number) the
// DOS conversion brings, replacing an earlier run's record.
void RecordConvertedProceedings(const Database& kont, const QList<std::pair<QString, QString>>& proceedings);

// The actions 034, 083 and 086 of files never opened at the Execution Office.
struct NoHozlpActions {
  QVariantList rowids;
  QList<QVariantList> counted;  // each row as it was counted: file, number, code, date and sum
  int files = 0;
  double sum = 0;
};
NoHozlpActions FindPeolot_34_83_86_WhenNoHozlp();
// Deletes the actions found, in one transaction; a row that since changed (its file, number,
// code, date or sum: another action saved under a freed row id is another row), or whose file
// was opened at the Execution Office, stays. Returns the actions deleted.
int DelPeolot_34_83_86_WhenNoHozlp(const NoHozlpActions& actions, RepairProgress& progress);

}  // namespace gvia
