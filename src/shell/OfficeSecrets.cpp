#include "shell/OfficeSecrets.h"

#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "shell/Passwords.h"

namespace gvia {

namespace {
// Hashes of the default administrator code and of the default first-run password.
const char kDefaultAdminCodeHash[] =
    "$argon2id$v=19$m=65536,t=2,p=1$zSsLbv5J1/cxTOFg0kaP8w$us2QkLarFivXaYSCqHmHCTx/tT+r/C2g4WuiQcQRP9I";
const char kDefaultFirstRunPasswordHash[] =
    "$argon2id$v=19$m=65536,t=2,p=1$8v+Ku5s+CW73j9ZoATbVGQ$kGd6cbGZOq6MZWf907kq8VhtaXzBDOqwNJc5+JA129M";
}  // namespace

QString adminCodeHash(const QString& mainPath) {
  if (FieldExists(mainPath, QStringLiteral("INFORM"), QStringLiteral("ADMIN_CODE"))) {
    const Recordset rs = OpenQuery(mainPath, QStringLiteral("SELECT ADMIN_CODE FROM INFORM LIMIT 1"));
    if (rs.recordCount() > 0 && !rs.text(QStringLiteral("ADMIN_CODE")).isEmpty())
      return rs.text(QStringLiteral("ADMIN_CODE"));
  }
  return QString::fromLatin1(kDefaultAdminCodeHash);
}

QString defaultFirstRunPasswordHash() { return QString::fromLatin1(kDefaultFirstRunPasswordHash); }

bool isAdminCode(const QString& typed, const QString& codeHash, AdminCodeComparison comparison) {
  QString text = typed;
  if (comparison == AdminCodeComparison::AsNumber) {
    bool ok = false;
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    if (!ok || number < 0) return false;
    text = QString::number(number);
  }
  if (text.isEmpty()) return false;
  return verifyPassword(codeHash, text);
}

}  // namespace gvia
