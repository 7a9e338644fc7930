/*
 * Works out whether the user should be told that a price index is missing. One part turns today's
 * date into the month due, another reads the newest month stored, and the decision compares the
 * two as plain month counts.
 */
#include "shell/MainChecks.h"

#include "core/data/DataAccess.h"

namespace gvia {

std::pair<int, int> ExpectedIndexMonth(const QDate& today) {
  const int back = today.day() >= 15 ? 1 : 2;
  // Counting months from zero carries the step back across a year: 10 January 2024 gives 24288 - 2
  // = 24286, which is November 2023.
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
  // The casts make the order numeric: compared as text, "9" would come above "12".
  const Recordset rs = OpenQuery(
      madadPath, QStringLiteral("SELECT YEAR, MONTH FROM MADADIM ORDER BY CAST(YEAR AS INTEGER) DESC, "
                                "CAST(MONTH AS INTEGER) DESC LIMIT 1"));
  if (rs.recordCount() == 0) return std::nullopt;
  return std::make_pair(rs.toInt(QStringLiteral("YEAR")), rs.toInt(QStringLiteral("MONTH")));
}

}  // namespace gvia
