#include "shell/MainChecks.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"

namespace gvia {

std::pair<int, int> ExpectedIndexMonth(const QDate& today) {
  const int back = today.day() >= 15 ? 1 : 2;
  const int months = today.year() * 12 + (today.month() - 1) - back;
  return {months / 12, months % 12 + 1};
}

bool ShouldOfferIndexUpdate(const QDate& today, std::optional<std::pair<int, int>> newestStored) {
  if (!newestStored) return false;
  const auto [expectedYear, expectedMonth] = ExpectedIndexMonth(today);
  const int difference =
      (expectedYear * 12 + expectedMonth) - (newestStored->first * 12 + newestStored->second);
  // A table as new as the month due, or newer, has nothing missing to offer.
  if (difference <= 0) return false;
  if (difference != 1) return true;
  return today.day() >= 20;
}

std::optional<std::pair<int, int>> NewestStoredIndex(const QString& madadPath) {
  const Recordset rs = OpenQuery(
      madadPath, QStringLiteral("SELECT YEAR, MONTH FROM MADADIM ORDER BY CAST(YEAR AS INTEGER) DESC, "
                                "CAST(MONTH AS INTEGER) DESC LIMIT 1"));
  if (rs.recordCount() == 0) return std::nullopt;
  return std::make_pair(rs.toInt(QStringLiteral("YEAR")), rs.toInt(QStringLiteral("MONTH")));
}

Recordset DueDiaryReminders(const QString& mainPath, const QDate& workDate, const QTime& now, bool isAdmin,
                            const QString& aimdaNum, const QList<int>& alreadyShown) {
  QJsonArray shown;
  shown.append(0);
  for (int n : alreadyShown) shown.append(n);
  QString sql = QStringLiteral(
      "SELECT * FROM DIARY WHERE (date(REM_TAR) < date(?) OR (date(REM_TAR) = date(?) AND time(REM_TIME) <= "
      "time(?)))"
      " AND SIMON1 = '0' AND NUM NOT IN (SELECT value FROM json_each(?))");
  QVariantList params{workDate, workDate, now.toString(QStringLiteral("HH:mm:ss")),
                      QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact))};
  if (!isAdmin && !aimdaNum.isEmpty()) {
    sql += QStringLiteral(" AND AIMDA = ?");
    params << aimdaNum;
  }
  sql += QStringLiteral(" ORDER BY TAR, TIME ASC");
  return OpenQuery(mainPath, sql, params);
}

Recordset DueExecReminders(const QString& kontPath, const QDate& workDate, bool isAdmin,
                           const QString& aimdaNum2) {
  // Updatable, so that the list of these reminders marks them done on the rows it was given.
  QString where = QStringLiteral("date(TAR) <= date(?) AND (SIMON IS NULL OR SIMON = '')");
  QVariantList params{workDate};
  if (!isAdmin) {
    where += QStringLiteral(" AND AIMDA_NUM = ?");
    params << aimdaNum2;
  }
  return Recordset::openTable(Database::open(kontPath), QStringLiteral("REMIND"), where, params,
                              QStringLiteral("TAR, TIME, TIK_NUM ASC"));
}

}  // namespace gvia
