#pragma once

#include <QString>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

// The office's settings row as the user window edits it.
struct OfficeUser {
  QString advName;      // AdvName
  QString companyName;  // CompanyName
  QString licence;      // Lisence, digits only
  bool hasPassword = false;
  std::optional<HeldRow> held;  // the row as read, by the columns above; none when there was none
};

OfficeUser LoadOfficeUser(const QString& mainPath);
// The office row as stored now (rowid, AdvName, CompanyName, Lisence, HAS_PASS), or nothing.
std::optional<Recordset> FindOfficeUser(const QString& mainPath);
// The office user of such a row.
OfficeUser OfficeUserOf(const Recordset& row);

// Writes the office row in one transaction: over the row held (user.held) only while it still
// holds what was read (err::RecordDeleted otherwise, nothing written), or, with none held, adds
// the row; nothing, and nothing written, when another workstation added one meanwhile.
// passwordHash empty keeps the stored password, adminCodeHash empty the stored administrator
// code. Returns the password hash now stored.
std::optional<QString> SaveOfficeUser(const QString& mainPath, const OfficeUser& user,
                                      const QString& passwordHash, const QString& adminCodeHash = {});

}  // namespace gvia
