#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace gvia {

struct Paths;

class FixNotices;

// The workstation's own database at start-up: every table complete, its numbered fixes run,
// and the print settings loaded.
void PrepareWorkstationDatabase(FixNotices& notices);

// The office and communication databases at login: what a compaction or a backup of theirs
// that stopped midway left in the data folders removed (RemoveOfficeLeftovers), the office
// tables made complete, then the fixes of the office database and of the communication
// database, in that order. progress is told each step (1 to 4). Tables that could not be made
// complete and leftovers that could not be removed are returned as messages; the passes go
// on without them.
QStringList UpgradeOfficeDatabases(FixNotices& notices, const std::function<void(int step)>& progress = {});

// Removes what a compaction or a backup of the office or communication database that stopped
// midway left behind: the compaction's copy only while no workstation has the office to
// itself (no compaction runs), a backup's files only while no backup writes into its folder;
// and the work folders of a mail preparation cut short, while none runs.
// Returns a message for each leftover that could not be removed.
QStringList RemoveOfficeLeftovers();

// The databases the automatic backup archives, each into the Backup folder beside it: every one
// that holds what the office entered or took in. Besides the office and communication databases,
// these are the price indices and interest periods, which the office types itself, the bank
// tables, and the proceedings when the office keeps them in a database of their own. Left out:
// the Execution Office's code tables (taken in again from TAB.DAT), the bank action codes the
// program delivers, and the copies of a client's files, which only copy the office database.
QStringList AutomaticBackupDatabases(const Paths& paths);

// The notice a new office is given once, on its first day: the VAT rate it starts with and
// where it is changed, and the reference tables that the revaluation needs, or the lists a
// file is opened at the Execution Office with, that are still empty: which ones, and where
// each is filled.
QString FirstDayNotice(const Paths& paths);

// Makes a data root that holds no databases into a new office: every database with its tables,
// and the starter codes (file types, principal kinds, action codes) of its first day. Run on a
// data root whose creation was cut short, it finishes the office (it adds only what is
// missing). While it runs, a marker in the Main folder says that the creation has not ended;
// throws, in Hebrew, when another workstation is creating the office at that moment.
void CreateEmptyOffice(const QString& dataRoot);

// The marker of a creation under way, and whether one was left by a creation cut short (or is
// running on another workstation).
QString officeCreationMarkerPath(const QString& dataRoot);
bool OfficeCreationCutShort(const QString& dataRoot);

// The folder settings' OK: makes the data root a new office when it holds none (neither the
// office nor the communication database) or holds one whose creation was cut short. Returns
// whether it made or finished one.
bool CreateOfficeWhereNone(const QString& dataRoot);

// Start-up, before it opens the office: finishes an office whose creation was cut short.
// Returns whether there was one.
bool FinishCutShortOffice(const QString& dataRoot);

}  // namespace gvia
