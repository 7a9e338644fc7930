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

// The office and communication databases at login: the office tables made complete, then the
// fixes of the office database and of the communication database, in that order. progress
// is told each step (1 to 4). Tables that could not be made complete are returned as
// messages; the passes go on without them.
QStringList UpgradeOfficeDatabases(FixNotices& notices, const std::function<void(int step)>& progress = {});

// The notice a new office is given once, on its first day, when reference tables that the
// revaluation needs, or the lists a file is opened at the Execution Office with, are still
// empty: which ones, and where each is filled. Empty when none is.
QString EmptyReferenceTablesNotice(const Paths& paths);

// Makes a data root that holds no databases into a new office: every database with its tables,
// and the starter codes (file types, principal kinds, action codes) of its first day.
void CreateEmptyOffice(const QString& dataRoot);

}  // namespace gvia
