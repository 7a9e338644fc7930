#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

// The communication work mode: which execution-office files are the office's own. Way 0 all
// of them, way 1 those with a creditor or debtor of the identity list (IDLIST), way 2 those
// of the chosen execution offices (BYLISHKALIST). Stored in the communication database's
// settings row INFORM and in the office settings in memory, together.

enum class WorkWay { All = 0, ByIdList = 1, ByLishka = 2 };

// The way the office settings in memory stand for (with both lists on, the office list).
WorkWay SavedWorkWay();

struct WorkModeChoice {
  WorkWay way = WorkWay::All;
  QString zociName;  // the search name as typed; stored only in way 1 (Null when blank)
  bool doDelTikim = false;
};
// The search name stored in the settings row; empty without one.
QString StoredZociName();
// The work mode of the settings row as stored now (rowid, BYIDLIST, BYLISHKALIST, DO_DEL_TIKIM,
// ZOCI_NAME), or nothing when the database has no settings row.
std::optional<Recordset> FindWorkMode();
// The choice such a row stands for (with both lists on, the office list).
WorkModeChoice WorkModeOf(const Recordset& row);
// Stores the choice in the settings row held, only while the columns it writes still hold what
// was read (err::RecordDeleted otherwise, nothing written), or, with no row held, in a settings
// row made for it; false, and nothing written, when another workstation made one meanwhile.
// Then puts the choice in the office settings in memory, so the whole program works the new way
// at once.
bool SaveWorkMode(const WorkModeChoice& choice, const std::optional<HeldRow>& held);

// Clears the "L" and "Z" marks of every file, so that the files come back into the lists;
// archived files ("A") stay archived. Returns the number of files cleared.
int ClearWorkModeMarks();

// The two lists of the work mode, edited a row at a time.
enum class WorkList { IdList, LishkaList };
struct WorkListRow {
  qint64 rowid = -1;  // -1 for a row not stored yet
  QString value;
};
QList<WorkListRow> LoadWorkList(WorkList list);
// What is wrong with a value for the list, as a message to show; empty when it may be stored.
// An identity number is 1 to 9 digits; an office code 1 or 2 digits.
QString WorkListProblem(WorkList list, const QString& value);
// Stores a value (an office code zero-padded to two digits) as a new row (rowid -1) or over
// the row as it was read; returns the row's id. Throws a GviaError with the problem for a bad
// value, and err::RecordDeleted when the row read is no longer there: deleted meanwhile at
// another workstation, changed there (a row is its value alone), or replaced by another that
// took its id. Nothing is written then.
qint64 SaveWorkListRow(WorkList list, const WorkListRow& row, const QString& value);
// Deletes the row as it was read; err::RecordDeleted as above.
void DeleteWorkListRow(WorkList list, const WorkListRow& row);

}  // namespace gvia
