#include "shell/Login.h"

#include "core/data/DataAccess.h"
#include "shell/OfficeSecrets.h"
#include "shell/Passwords.h"

namespace gvia {

QList<WorkstationEntry> FillAimdot(const QString& mainPath) {
  QList<WorkstationEntry> entries;
  Recordset rs =
      OpenQuery(mainPath, QStringLiteral("SELECT * FROM AIMDA WHERE (AIMDA_NAME <>'') ORDER BY AIMDA ASC"));
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    entries << WorkstationEntry{rs.text(QStringLiteral("AIMDA")), rs.text(QStringLiteral("AIMDA_NAME"))};
  return entries;
}

OfficeLoginInfo LoadOfficeLoginInfo(const QString& mainPath) {
  OfficeLoginInfo info;
  const Recordset rs = OpenQuery(mainPath, QStringLiteral("SELECT * FROM INFORM LIMIT 1"));
  if (rs.recordCount() == 0) return info;
  info.hasRow = true;
  info.password = rs.text(QStringLiteral("Password"));
  info.companyName = rs.text(QStringLiteral("CompanyName"));
  return info;
}

LoginCheck CheckLoginPassword(const QString& mainPath, bool workstationsListed, const QString& workstationText,
                              const QString& typed, const QString& progPassword) {
  LoginCheck check;
  QString expected;
  bool adminWorkstation = false;
  if (workstationsListed) {
    check.aimdaCode = workstationText.left(2);
    const Recordset rs =
        OpenQuery(mainPath, QStringLiteral("SELECT * FROM AIMDA WHERE AIMDA = ?"), {check.aimdaCode});
    if (rs.recordCount() > 0) {
      expected = rs.text(QStringLiteral("PASS"));
      adminWorkstation = rs.text(QStringLiteral("SIMON")) == QStringLiteral("*");
    }
  } else {
    check.aimdaCode = QStringLiteral("01");
    expected = progPassword;
  }
  check.accepted = verifyPassword(expected, typed) ||
                   isAdminCode(typed, adminCodeHash(mainPath), AdminCodeComparison::AsNumber);
  check.isAdmin = check.accepted && adminWorkstation;
  return check;
}

}  // namespace gvia
