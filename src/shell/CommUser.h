#pragma once

#include <QString>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

// The communication side's settings row (INFORM of the communication database) as the
// communication-side user window shows it. The stored administrator password is never read
// out: the window only knows whether there is one.
struct CommUser {
  bool hasRow = false;
  QString odNum;  // the lawyer's sender number, five digits
  QString name;
  bool hasPassword = false;
  bool multiKont = false;  // MULTI_KONT
  // The row as read, by the columns the window shows (the upload server's where the row has
  // them); none when the table was empty.
  std::optional<HeldRow> held;
};
CommUser LoadCommUser(const QString& kontPath);
// The first row as stored now (rowid, *), or nothing when the table is empty.
std::optional<Recordset> FindCommUser(const QString& kontPath);
// The communication user of such a row.
CommUser CommUserOf(const Recordset& row);

// What the window writes back.
struct CommUserChange {
  QString odNum;  // as typed; written as five digits with leading zeros
  QString name;
  bool changePassword = false;  // the change-password frame is shown
  QString oldPassword;          // must match the stored password (empty for none)
  QString newPassword;          // kept as a hash; empty removes the password
  bool multiKont = false;
  std::optional<HeldRow> held;  // the row as the window read it (CommUser::held)
};

enum class CommUserSave {
  Saved,
  WrongOldPassword,
  AddedElsewhere,  // the table was empty when read, and another workstation added the row since
};

// Edits the row held, only while it still holds what was read (err::RecordDeleted otherwise),
// or adds one when none was held and the table is still empty, in one transaction; nothing is
// written when the old password does not match. Fields the window does not show are kept.
CommUserSave SaveCommUser(const QString& kontPath, const CommUserChange& change);

// The lawyer's licence number is one number for both directions: the office row (Lisence of
// the office database's INFORM) names the outgoing request files, the communication row
// (OD_NUM) the mail taken in. Both user windows write it into both rows; an office whose rows
// still hold two numbers is shown the difference where either is set.
struct LicenceNumbers {
  QString office;  // as stored, empty when not set
  QString comm;    // as stored, empty when not set
  // Both are set and name different numbers ("12345" and "012345" are one number).
  bool differ() const;
};
LicenceNumbers ReadLicenceNumbers(const QString& mainPath, const QString& kontPath);
// The warning a window shows while the two rows differ, or empty.
QString LicenceDifferenceNotice(const LicenceNumbers& numbers);
// The lawyer's name is likewise one name: both user windows show it ("שם משתמש (עו"ד)" of the
// office row's AdvName, "שם עו"ד" of the communication row's Name) and write it into both.
// Writes the number and the name into the office row (when there is one) and into the
// communication row, which is added (for a number) when the table is empty. An empty number,
// or a blank name, leaves that one as it was.
void SetLawyerDetails(const QString& mainPath, const QString& kontPath, const QString& licence,
                      const QString& lawyerName);

}  // namespace gvia
