#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace gvia {

class Database;

// The outgoing request files of the office: where they wait, how they are named and numbered,
// how one lock writes them, and how they are packed for the mail program.
//
// A request file is named by the sender (the lawyer's five-digit number), the running number
// of that sender and office (001 to 999, kept in YIZ_F of the communication database) and the
// office: 40517012.O03. Its archive carries "B" in place of "O": 40517012.B03.

struct OutgoingFolders {
  QString snd;      // <Kont>/Snd: the locked files wait here
  QString sndOld;   // <Kont>/Snd/Old: copies of what was prepared
  QString mailOut;  // the workstation's outgoing mail folder; empty when not set
};
OutgoingFolders outgoingFolders();

QString requestFileName(const QString& sender, const QString& mis, const QString& office);
QString archiveNameOf(const QString& requestFileName);
// Whether the name is a request file (or with `archive`, an archive) of the sender: the sender,
// three digits, ".O" (".B") and two digits, in either letter case.
bool isRequestFileOf(const QString& name, const QString& sender, bool archive = false);
// The sender's request files waiting in Snd, by name.
QStringList waitingRequestFiles(const QString& sender);

// A lock writes each request file as <name>.new and gives it its name only once its number is
// committed, so a file under its name is always numbered in YIZ_F. Publishing renames it (false
// when it could not; the next lock or prepare finishes it).
QString pendingPathOf(const QString& requestFilePath);
bool publishRequestFile(const QString& requestFilePath);
struct SettledRequestFiles {
  QStringList completed;  // numbered, renamed now
  QStringList discarded;  // never numbered (its lock did not commit), removed
};
// Finishes what locks cut short left in Snd for the sender: a pending file whose number is
// recorded takes its name, one whose number is not is removed (its rows were not marked and go
// out with the next lock). Call it inside a write transaction of the communication database,
// so that no other workstation's lock is between writing and committing.
SettledRequestFiles settlePendingRequestFiles(const Database& kont, const QString& sender);
// The same in a write transaction of its own (a savepoint inside the caller's).
SettledRequestFiles settlePendingRequestFiles(const QString& sender);

// The sender number must be five digits: the file name, the trailer and the archive rely on it.
// Refuses with the Hebrew message when it is empty or of another form.
void checkSenderNumber(const QString& sender);

// The last running number used by the sender at the office (0 for none).
int lastRunningNumber(const Database& kont, const QString& sender, const QString& office);

// A request the Execution Office must refuse is never sent: a file opening goes out only with a
// creditor and a debtor, an attachment only with its file's creditor 01 and the debtor attached.
// What a file lacks, as the lock's report names it; an empty number names no number.
struct IncompleteRequest {
  QString tikNum;
  QString debtorNum = QStringLiteral("01");
  bool noCreditor = false;
  bool noDebtor = false;
  QString creditorNum = QStringLiteral("01");
  QString missing() const;  // "אין זוכה 01", "אין חייב 02", "אין זוכה", or both
};

// One office's share of a lock, made and checked whole before anything is written.
struct OfficeBatch {
  QString office;
  // The record lines one after the other, each ended by CR LF, made in one buffer (reserve it
  // once: a lock can hold thousands of lines), and how many they are.
  QByteArray records;
  int recordCount = 0;
  // Records in the open transaction of the communication database what the file carried (the
  // send marks of attachment rows); runs after the file is complete, before its number is kept.
  std::function<void(const Database& kont, const QString& mis)> markSent;
  // Runs once the office's file is complete and numbered (the file openings remove the staged
  // rows of the files written).
  std::function<void()> written;
};

struct LockResult {
  QStringList files;         // the request files written, full paths
  QString stoppedAtOffice;   // the office whose numbering reached 999; nothing written from it on
  QStringList unwritten;     // the offices whose requests were not written and still wait
  // What stopped the run at an office, the offices before it kept; when some office was written,
  // its message names the offices written and those still waiting.
  std::exception_ptr failure;
};

// The message of a lock stopped at an office whose numbering reached 999: the office to reset and
// every office whose requests were therefore not written.
QString LimitStopMessage(const LockResult& result);

// Writes one request file per batch, in order. Each office's running number is taken and
// recorded in one transaction of the communication database together with its file: the
// transaction holds the database's write lock from reading the last number to the commit, so
// two workstations never get the same number, and a file name already waiting in Snd is never
// replaced. An office at 999 stops the run there (offices before it keep their files); any
// error removes the file of the office being written and passes on, the offices before it
// kept (the failure is handed back for the caller to commit its own work first and rethrow).
// A file is written as <name>.new and renamed after its number's commit; when the caller holds
// a transaction of the communication database, the caller renames after its own commit
// (publishRequestFile) or removes the pending files when it rolls back.
LockResult WriteRequestFiles(const QString& sender, const QList<OfficeBatch>& batches, const QDate& workDate);

// ---- Preparing for the mail program.

enum class PrepareMode {
  KeepCopies,  // archives to the mail folder and to Snd/Old, the request files to Snd/Old too
  NoCopies,    // archives to the mail folder and to Snd/Old, the request files only removed
};
struct PrepareResult {
  QStringList archives;  // archive names made
  bool noFiles = false;  // no request file of the sender waited
  // Waiting files whose number is not recorded in YIZ_F (left by a lock that never committed
  // in an earlier version, or kept by a reset): left in Snd, not packed.
  QStringList unrecorded;
};
// Packs every waiting request file of the sender with arj (argument lists, no shell, a time
// limit, its exit code checked) in Snd, tests each archive, copies the archives to the mail
// folder and to Snd/Old (with the request files when asked), and only then removes the
// request files and archives from Snd. Empty folder settings, a missing arj or a failed
// archive stop it before anything is removed. Only files of the sender are touched, and of
// those only the ones whose number is recorded (the others are named in `unrecorded`). A copy
// in Snd/Old is never replaced: one of another content under the name (kept there by a reset
// that started the office's numbering again) moves aside to "<name>.1" ("<name>.2", ...).
PrepareResult PrepareRequestFiles(const QString& sender, PrepareMode mode);

// ---- Resetting an office's outgoing numbering.

// The office code that stands for every office: only files are removed, no rows.
inline constexpr const char* kAllOfficesReset = "88";

struct OutgoingResetOptions {
  bool numbering = true;  // the office's YIZ_F rows of the office's own senders
  bool attachments = true;  // the office's attachment rows locked into files (waiting rows stay)
  bool folders[3] = {true, true, true};  // mail-out, Snd, Snd/Old
};
struct OutgoingResetPlan {
  bool reached999 = false;
  int yizFRows = 0;
  int aicolRows = 0;
  QStringList files;  // full paths that would be removed
};
// The office's own senders: the lawyer number of the main database and the sender number of
// the communication database (each when set).
QStringList officeSenders();
// The three folders in the window's order: mail-out, Snd, Snd/Old.
QStringList resetFolders();
// What a reset of the office would remove. For the all-offices code every request file and
// archive of the office's senders in the three folders. Both this and the reset refuse (throw,
// naming them) while a request file of the office is locked into Snd and not yet sent, and Snd
// is among the folders to empty.
OutgoingResetPlan PlanOutgoingReset(const QString& office, const OutgoingResetOptions& options);
struct OutgoingResetResult {
  bool reached999 = false;
  int yizFRows = 0;
  int aicolRows = 0;
  QStringList removed;
  QStringList failures;  // files that could not be removed
};
// Runs the reset: nothing when the office (other than the all-offices code) has not reached
// 999; the rows in one transaction, then the files of the plan.
OutgoingResetResult ResetOutgoingOffice(const QString& office, const OutgoingResetOptions& options);

}  // namespace gvia
