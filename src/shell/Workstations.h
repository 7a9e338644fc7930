#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

// A workstation of the office: a row of AIMDA. The rows come with the database and are never
// added or deleted here; a workstation is put into use by naming it. The stored password is
// never read out: only whether there is one.
struct Workstation {
  qint64 rowId = 0;  // the row this record was read from
  QString aimda;     // two digits
  QString name;      // AIMDA_NAME; empty hides the workstation from the login list
  QString fullName;
  QString tel;
  QString email;
  QString rem;
  bool hasPassword = false;
  bool admin = false;  // SIMON "*"
  HeldRow held;        // the row as read: its id with the columns the dialog shows
};

// Every workstation in number order.
QList<Workstation> LoadWorkstations(const QString& mainPath);
// The workstation's row as stored now (rowid, the columns the dialog shows, HAS_PASS), or
// nothing when no row has the id.
std::optional<Recordset> FindWorkstation(const QString& mainPath, qint64 rowId);
// The workstation of the current row of such a recordset.
Workstation WorkstationOf(const Recordset& row);

// What happens to the stored password when a workstation is saved.
enum class PasswordChange { Keep, Set, Clear };

enum class WorkstationSave {
  Saved,
  NumberTaken,    // the number box holds another workstation's number
  NumberUnknown,  // the number box holds a number no workstation has (numbers are fixed)
  RowMissing,     // the row the dialog was opened for is gone
};

// Writes the workstation over the row it was read from (workstation.rowId), in one
// transaction: the texts (an empty one as Null), the administrator mark ("*" or Null) and,
// by the change asked, the password as a hash. A number that is not the row's own is refused
// and nothing is written; an empty number leaves the row's number as it is. The row is written
// only while it still holds what was read (workstation.held): changed meanwhile at another
// workstation, the save is refused with err::RecordDeleted and nothing is written.
WorkstationSave SaveWorkstation(const QString& mainPath, const Workstation& workstation,
                                PasswordChange password, const QString& newPassword = {});

}  // namespace gvia
