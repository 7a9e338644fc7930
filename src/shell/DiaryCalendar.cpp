/*
 * Reads the days from DIARY with one query that drops repeats and sorts them, then keeps those
 * that parse as dates.
 */
#include "shell/DiaryCalendar.h"

#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {

using namespace Qt::StringLiterals;

QList<QDate> DiaryDaysOfYear(const QString& mainPath, int year) {
  // The bounds compare as text: 2024-12-31 with any time after it still sorts below 2025-01-01, so
  // the last day counts.
  const Recordset days = Database::open(mainPath).query(
      u"SELECT DISTINCT substr(TAR, 1, 10) AS DAY FROM DIARY WHERE TAR >= ? AND TAR < ? ORDER BY DAY"_s,
      {QDate(year, 1, 1).toString(Qt::ISODate), QDate(year + 1, 1, 1).toString(Qt::ISODate)});
  QList<QDate> out;
  for (const QVariantList& row : days.rows()) {
    const QDate day = QDate::fromString(row.first().toString(), Qt::ISODate);
    if (day.isValid()) out << day;
  }
  return out;
}

}  // namespace gvia
