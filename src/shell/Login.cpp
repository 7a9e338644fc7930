#include "shell/Login.h"

#include <algorithm>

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
  QVariant workstationRow;
  bool adminWorkstation = false;
  if (workstationsListed) {
    check.aimdaCode = workstationText.left(2);
    const Recordset rs =
        OpenQuery(mainPath, QStringLiteral("SELECT rowid AS ROW_ID, * FROM AIMDA WHERE AIMDA = ? LIMIT 1"),
                  {check.aimdaCode});
    if (rs.recordCount() > 0) {
      expected = rs.text(QStringLiteral("PASS"));
      workstationRow = rs.value(QStringLiteral("ROW_ID"));
      adminWorkstation = rs.text(QStringLiteral("SIMON")) == QStringLiteral("*");
    }
  } else {
    check.aimdaCode = QStringLiteral("01");
    expected = progPassword;
  }
  const AdminCode adminCode = LoadAdminCode(mainPath);
  if (verifyPassword(expected, typed)) {
    check.accepted = true;
    check.byOfficePassword = !workstationsListed;
    if (!expected.isEmpty() && !isPasswordHash(expected)) {
      // A password kept in the clear by an older edition: from now on only its hash.
      const QString hash = hashPassword(typed);
      const Database db = Database::open(mainPath);
      if (workstationsListed) {
        db.exec(QStringLiteral("UPDATE AIMDA SET PASS = ? WHERE rowid = ?"), {hash, workstationRow});
      } else {
        db.exec(QStringLiteral("UPDATE INFORM SET Password = ? WHERE rowid = (SELECT rowid FROM INFORM ORDER BY "
                               "rowid LIMIT 1)"),
                {hash});
        check.rehashedProgPassword = hash;
      }
    }
  } else {
    check.accepted = matchesAdminCode(typed, adminCode, AdminCodeComparison::AsNumber);
  }
  check.isAdmin = check.accepted && adminWorkstation;
  check.mustChooseAdminCode = check.accepted && !adminCode.isSet();
  return check;
}

qint64 failedTryDelayMs(int failures) {
  if (failures <= 1) return 0;
  const int doublings = std::min(failures - 2, 6);
  return std::min<qint64>(1000LL << doublings, 60000);
}

LoginTries& loginTries() {
  static LoginTries tries;
  return tries;
}

void recordFailedTry(LoginTries& tries, const QDateTime& now) {
  ++tries.failed;
  tries.nextTryAt = now.addMSecs(failedTryDelayMs(tries.failed));
}

void recordGoodTry(LoginTries& tries) { tries = LoginTries{}; }

qint64 tryWaitMs(const LoginTries& tries, const QDateTime& now) {
  if (!tries.nextTryAt.isValid()) return 0;
  return std::max<qint64>(0, now.msecsTo(tries.nextTryAt));
}

}  // namespace gvia
