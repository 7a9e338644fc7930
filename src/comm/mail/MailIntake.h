#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "comm/mail/MailFile.h"

// The intake of the Execution Office's mail: the archives that the mail program leaves in the
// incoming folder are unpacked into the receiving folder, and the mail files there are taken in
// office by office in running-number order, each only after its predecessor.

namespace gvia {

// The folders of the mail road.
struct MailFolders {
  QString mailIn;   // where the mail program leaves the archives
  QString rcv;      // archives are unpacked and mail files wait here
  QString old;      // mail files taken in, and the archives unpacked, end here
  QString damaged;  // archives that could not be unpacked, set aside until asked for again
};
MailFolders mailFolders();

// The communication settings the intake needs: the lawyer's sender number and name, the date of
// the latest mail, and whether the build from full dumps is closed.
struct KontInform {
  bool exists = false;
  QString odNum;
  QString name;
  QString lastMailDate;
  bool hakamaDone = false;
};
KontInform ReadKontInform();
// Whether any mail file has been taken in (HAK_F has a row). Taking mail in before the build
// from full dumps leaves the build open; the build then warns that its dumps may be older.
bool AnyMailTakenIn();
// Closes the build from full dumps ("*" in HAKAMA).
void SetHakamaDone();

// The lawyer's archives or mail files in a folder, by name.
QStringList lawyerArchives(const QString& folder, const QString& lawyer);
QStringList lawyerMailFiles(const QString& folder, const QString& lawyer);

// Whether HAK_F records the file (lawyer, office, running number) as taken in.
bool HakFHas(const QString& lawyer, const QString& office, const QString& mis);

// The mail files waiting in the receiving folder in intake order: office by office in ascending
// office code, within an office in ascending running number; office 00 and number 000 never.
QStringList OrderMail(const QString& lawyer);

// Moves a mail file (or an archive) into the archive folder. A file of that name already there
// is kept under a dated name when its contents differ, so no copy of a mail file is ever lost.
// A file that is no longer there (another workstation moved it) is no move: false, and the
// archive folder is left as it is.
bool MoveToOld(const QString& path);

// ---- Preparation: the archives.

struct MailPrepareResult {
  int archives = 0;            // archives unpacked
  QStringList extracted;       // mail files unpacked into the receiving folder
  QStringList refusedMembers;  // members whose names are no mail file of the lawyer: not unpacked
  // Mail files of an archive whose name already waits in the receiving folder with other
  // contents (a file refused and corrected there, say): the waiting file is kept.
  QStringList keptWaiting;
  // Damaged archives, each with the message that asks for it again: set aside in the folder of
  // damaged archives and listed with the refused files.
  QStringList damaged;
  QStringList failures;  // archives the archiver could not open for another reason, with its exit code
};
// Copies the lawyer's archives from the incoming folder into the receiving folder (removing each
// from the incoming folder once its copy is there), then unpacks every archive there, one at a
// time, through the archiver with a time limit, taking out only the members named as the
// lawyer's mail files. Each archive is unpacked apart and its mail files join the receiving
// folder only when the whole archive came out whole; a file waiting there is never replaced.
// An archive unpacked leaves the receiving folder for the archive folder, so it is not offered
// again; a damaged one goes to the folder of damaged archives, and so does one with a mail file
// larger than kMailFileLimit (as listed, or as unpacked), which is not unpacked. A missing
// archiver or incoming folder is a GviaError.
// One preparation runs at a time, at any workstation (another waits a little, then is a
// GviaError); it first removes what an earlier one cut short left (RemoveUnpackLeftovers).
MailPrepareResult PrepareMail(const QString& lawyer);
// Removes from the receiving folder the work folders (".unpack-…") of a preparation cut short
// (a killed program, a power cut): its copy of an archive, the files of an unpacking. Does
// nothing while a preparation runs. The next preparation does it first, and the office's start.
void RemoveUnpackLeftovers();
// The members of an archive, as the archiver lists them.
QStringList archiveMembers(const QString& archivePath);
// A member of an archive as the archiver lists it: its name, and the size it unpacks to (-1
// when the listing does not give it).
struct ArchiveMember {
  QString name;
  qint64 size = -1;
};
// The members in the archiver's listing ("arj v"): each a line "nnn) name", the next line
// giving the archiver's version, the host, the size unpacked and the size packed.
QList<ArchiveMember> archiveMembersInListing(const QString& listing);
// The lawyer's archives in the incoming and receiving folders that bring something new: a mail
// file neither taken in nor waiting in the receiving folder. An archive that cannot be listed
// counts as new (the preparation tells what is wrong with it).
QStringList archivesWithNewMail(const QString& lawyer);
// Removes from the receiving folder the archives whose every mail file has been taken in (as
// the intake counts it: after an office's 999 its new files are not).
int CleanUpArchives(const QString& lawyer);

// ---- The automatic intake.

struct IntakeEntry {
  QString name;
  bool selected = true;
};
// A file the run left waiting because the file before it in its office has not been taken in.
struct PassedOverFile {
  QString name;
  QString waitsFor;  // the mail file it waits for: its office's number before it
};
struct IntakeRun {
  QStringList takenIn;         // files read now
  QStringList moved;           // files found already taken in and moved to the archive folder
  QList<PassedOverFile> passedOver;  // files whose predecessor has not been taken in
  QStringList atLimit;         // offices whose file 999 was handled: their numbering must be reset
  // Files of a number taken in that are not the file taken in: the office's next numbering,
  // which waits for its 999 and its reset.
  QStringList waitingReset;
  QList<MailReadResult> refused;  // files that failed their checks, with the reason
  QStringList refusedNames;
  // Keep-out mode: the held files in the office's lists whose lines the files taken in did not file.
  QList<KeptOutLines> keptOut;
  // The messages of the files taken in that had been taken in before (readBefore): what each stored.
  QStringList readAgain;
};
// Handles the entries in order. A file of a number HAK_F records is moved to the archive folder
// unread only when it is the very file taken in under that number (its contents recorded as
// taken in, or kept in the archive folder); any other is of the office's next numbering (its
// 001, 002 … may come with or before its 999) and waits for the office's 999 and reset. A file
// whose predecessor is missing stays; any other file is read (ReadMailFile) and moved when taken
// in. fileProgress(i, count, name) before each entry, lineProgress within a file.
IntakeRun AutoMail(const QString& lawyer, const QList<IntakeEntry>& entries,
                   const std::function<void(int, int, const QString&)>& fileProgress = {},
                   const std::function<void(int, int)>& lineProgress = {});

// After a run that took files in: the marking of the work mode, when one is set.
void ApplyWorkMode(const std::function<void(int, int)>& progress = {});

// ---- The missing files.

// The archives missing before the files waiting in the receiving folder, as lawyer + number +
// ".A" + office, office by office in ascending order: between an office's last received file
// and its lowest waiting one, and between two of its waiting files. An office that has received
// nothing yet, or was reset, or numbers again from 001 after its file 999, counts from 001;
// files of its next numbering waiting before its 999 has come are missing, after the office's
// last file, its numbers up to 999 and the next numbering's before them. A file of a number
// received counts as the next numbering's only when the office's numbering really turns (the
// file, counted after 999, nearer its highest number than its own number is below it): a late
// copy of a number stepped over adds no gap. A number recorded as received or stepped over is
// never missing. Files already taken in (copies that the intake moves away) are no waiting files.
QStringList MissingFiles(const QString& lawyer, const QStringList& orderedMail);
// The list file (lawyer + "mis.txt") in the workstation folder, one name a line ended by CR LF.
QString WriteMissingList(const QString& lawyer, const QStringList& missing);

// ---- The manual intake and the corrections of HAK_F.

// AtLimit: a file of a number taken in that is not the file taken in (AutoMail's waitingReset).
enum class ManualOutcome { NoLawyer, AlreadyTakenIn, NotFound, OutOfSequence, AtLimit, Read };
struct ManualResult {
  ManualOutcome outcome = ManualOutcome::NotFound;
  MailReadResult read;  // when the file was read
  bool moved = true;    // the file read (or already taken in) reached the archive folder
};
ManualResult ManualMail(const QString& fileName, const QDate& mailDate);

// The last received file of each office: one (office, number) a line, every lawyer number.
struct OfficeLast {
  QString office;
  QString mis;
};
QList<OfficeLast> GetLastMisFromLishka();
// Shift+F11: the office's last received number steps back by one (its HAK_F row is removed).
bool StepBackOffice(const QString& lawyer, const QString& office, const QString& mis);
// Shift+F12: the office goes on after a number never received (a row for mis + 1). Refused at 999.
bool StepForwardOffice(const QString& lawyer, const QString& office, const QString& mis);

// ---- The reset of an office's numbering.

// The office number that resets the whole mail side instead of one office.
inline constexpr const char* kWholeMailResetOffice = "99";
struct ResetOptions {
  bool numbering = true;   // HAK_F rows of the office (of this lawyer)
  bool events = true;      // AV rows of the office
  bool mailIn = true;      // mail files and archives of the office in these folders
  bool rcv = true;
  bool old = true;
};
struct ResetResult {
  bool reached999 = false;
  int hakFRows = 0;
  int avRows = 0;
  QStringList failures;  // files that could not be removed
  // Mail of the office not taken in yet, left where it is (folder and name): the new numbering's
  // first files, which wait for the reset, and the archives they came in.
  QStringList kept;
};
// Resets one office (after its file 999 was taken in). Nothing is changed when it was not. The
// office's mail files and archives go from the folders chosen, except mail not yet taken in: a
// mail file waiting in the receiving folder, an archive not yet unpacked in the incoming or the
// receiving folder, and the archive in the archive folder of a mail file still waiting. These
// stay and are named in `kept`, so the intake takes them in once the office starts again.
ResetResult ResetOfficeNumbering(const QString& lawyer, const QString& office, const ResetOptions& options);
// Deletes every mail archive and mail file of every office from the mail folders; rows stay.
// Mail not yet taken in stays, as in the reset of one office, and is named in `kept`: HAK_F
// keeps its rows, so the next intake goes on from it.
ResetResult ResetWholeMail();

// ---- The build from full dumps.

struct DumpResult {
  QString path;
  MailReadStatus status = MailReadStatus::Failed;
  QString message;
  int lines = 0;
  QList<KeptOutLines> keptOut;  // TakenIn in keep-out mode: as MailReadResult's
};
// Reads the dumps in order through the same dispatcher as the mail; stops at the first dump
// that is refused. A dump built whole before (the same bytes, under any name: MAIL_TAKEN) is
// passed over unread as AlreadyTakenIn, saying when, unless keep-out left files out of it: it
// then stores, in one transaction, the lines of those of them keep-out takes now
// (MailNumbersToReadAgain; TakenIn, `lines` the lines stored, the message naming their files).
// No HAK_F, events or mail date. A field
// its column cannot hold is left empty (a line whose key date it is, out) and named in
// MAIL_WARNINGS, as the mail's are. Each dump is written in steps (SteppedImport), so the other workstations can work meanwhile; a build cut
// short goes on, when the same dump is read again, after the last step it wrote. `lineProgress`
// is told the lines done after each step, with no lock held; fileProgress(i, count, path)
// before each dump.
// One build runs at a time, at any workstation: another that starts meanwhile is refused at
// once (a single Failed result saying so, with no path). Each step checks in its own
// transaction that the dump is not built and that its noted position is this build's; a dump
// another workstation builds or built meanwhile stops the build there, saying so.
QList<DumpResult> BuildFromDumps(const QStringList& paths, const std::function<void(int, int)>& lineProgress = {},
                                 const std::function<void(int, int, const QString&)>& fileProgress = {});

}  // namespace gvia
