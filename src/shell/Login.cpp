/*
 * Checks a typed password at login and keeps the count of failed tries that sets how long the next
 * one must wait. CheckLoginPassword neither reads nor changes that count: the caller asks
 * tryWaitMs and reports the outcome through recordFailedTry or recordGoodTry. LOGIN_TRIES ties
 * these together, with one row for a workstation and one for the whole office.
 */
#include "shell/Login.h"

#include <algorithm>

#include "core/data/DataAccess.h"
#include "shell/OfficeSecrets.h"
#include "shell/Passwords.h"

namespace gvia {

QList<WorkstationEntry> FillAimdot(const QString& mainPath) {
  QList<WorkstationEntry> entries;
  // A Null name fails the comparison too, so unnamed workstations are left out.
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
  // Lets the caller tell an office with no INFORM row from one whose password is empty.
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
    check.aimdaCode = loginAimdaCode(true, workstationText);
    // The rowid is fetched so that a rehash below updates exactly the row whose password was
    // compared.
    const Recordset rs =
        OpenQuery(mainPath, QStringLiteral("SELECT rowid AS ROW_ID, * FROM AIMDA WHERE AIMDA = ? LIMIT 1"),
                  {check.aimdaCode});
    if (rs.recordCount() > 0) {
      expected = rs.text(QStringLiteral("PASS"));
      workstationRow = rs.value(QStringLiteral("ROW_ID"));
      adminWorkstation = rs.text(QStringLiteral("SIMON")) == QStringLiteral("*");
    }
  } else {
    check.aimdaCode = loginAimdaCode(false, workstationText);
    expected = progPassword;
  }
  const AdminCode adminCode = LoadAdminCode(mainPath);
  if (verifyPassword(expected, typed)) {
    check.accepted = true;
    check.byOfficePassword = !workstationsListed;
    // Done only after a match, since the hash is made from the typed text. An empty stored
    // password stays empty.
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
        // The caller's progPassword is out of date once the row is updated, so the new value is
        // handed back.
        check.rehashedProgPassword = hash;
      }
    }
  } else {
    // The admin code is tried only when the password fails, and byOfficePassword is not set on
    // this way in.
    check.accepted = matchesAdminCode(typed, adminCode, AdminCodeComparison::AsNumber);
  }
  // Admin standing comes from the "*" in the workstation's row, not from the admin code, so it is
  // not given when no workstations are listed.
  check.isAdmin = check.accepted && adminWorkstation;
  check.mustChooseAdminCode = check.accepted && !adminCode.isSet();
  return check;
}

// The second failure costs 1000 ms and each further one doubles it: 2000 at three, 32000 at seven,
// then 64000 cut to 60000 from eight on. Capping the doublings at 6 keeps the shift in range for
// any count.
qint64 failedTryDelayMs(int failures) {
  if (failures <= 1) return 0;
  const int doublings = std::min(failures - 2, 6);
  return std::min<qint64>(1000LL << doublings, 60000);
}

namespace {

// The office as a whole in LOGIN_TRIES; a workstation's row holds its two-digit code.
const QString kWholeOffice = QStringLiteral("*");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

qint64 waitOf(const Database& db, const QString& key, const QDateTime& now) {
  const Recordset rs =
      db.query(QStringLiteral("SELECT FAILED, LAST_FAILED FROM LOGIN_TRIES WHERE AIMDA = ? LIMIT 1"), {key});
  if (rs.recordCount() == 0) return 0;
  const qint64 delay = failedTryDelayMs(rs.value(QStringLiteral("FAILED")).toInt());
  const QDateTime last = QDateTime::fromString(rs.text(QStringLiteral("LAST_FAILED")), kTimeFormat);
  if (delay == 0) return 0;
  // With no readable time the whole delay applies.
  if (!last.isValid()) return delay;
  // After four failures the delay is 4000 ms, so 1500 ms later 2500 remain. The upper bound
  // matters when the clock was set back: the wait never exceeds the delay itself.
  return std::clamp<qint64>(now.msecsTo(last.addMSecs(delay)), 0, delay);
}

}  // namespace

QString loginAimdaCode(bool workstationsListed, const QString& workstationText) {
  return workstationsListed ? workstationText.left(2) : QStringLiteral("01");
}

void recordFailedTry(const QString& mainPath, const QString& aimda, const QDateTime& now) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& key : {aimda, kWholeOffice}) {
    // INSERT names AIMDA last so that the same time and key bind to both statements.
    const QVariantList values{now.toString(kTimeFormat), key};
    if (db.exec(QStringLiteral("UPDATE LOGIN_TRIES SET FAILED = coalesce(FAILED, 0) + 1, LAST_FAILED = ? "
                               "WHERE AIMDA = ?"),
                values) == 0)
      db.exec(QStringLiteral("INSERT INTO LOGIN_TRIES (FAILED, LAST_FAILED, AIMDA) VALUES (1, ?, ?)"), values);
  }
  tx.commit();
}

// Clears the office's count along with this workstation's; the other workstations' own rows stay.
void recordGoodTry(const QString& mainPath, const QString& aimda) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(QStringLiteral("DELETE FROM LOGIN_TRIES WHERE AIMDA IN (?, ?)"), {aimda, kWholeOffice});
  tx.commit();
}

qint64 tryWaitMs(const QString& mainPath, const QString& aimda, const QDateTime& now) {
  const Database db = Database::open(mainPath);
  // Both rows are measured against the same moment, and the longer wait holds.
  return std::max(waitOf(db, aimda, now), waitOf(db, kWholeOffice, now));
}

}  // namespace gvia
