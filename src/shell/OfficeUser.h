#pragma once

#include <QString>

namespace gvia {

// The office's settings row as the user window edits it.
struct OfficeUser {
  QString advName;      // AdvName
  QString companyName;  // CompanyName
  QString licence;      // Lisence, digits only
  bool hasPassword = false;
};

OfficeUser LoadOfficeUser(const QString& mainPath);

// Writes the office row (edits the first row by AdvName, or adds one) in one transaction.
// passwordHash empty keeps the stored password, adminCodeHash empty the stored administrator
// code. Returns the password hash now stored.
QString SaveOfficeUser(const QString& mainPath, const OfficeUser& user, const QString& passwordHash,
                       const QString& adminCodeHash = {});

}  // namespace gvia
