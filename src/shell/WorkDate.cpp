/*
 * Turns date text into a QDate, either strictly as dd/MM/yyyy or freely by a pattern, and answers
 * text that does not fit with an invalid date.
 */
#include "shell/WorkDate.h"

#include <QRegularExpression>

namespace gvia {

QDate parseWorkDate(const QString& text) {
  return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QDate parseAnyWorkDate(const QString& text) {
  static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})\\s*$"));
  const auto m = parts.match(text);
  if (!m.hasMatch()) return {};
  int day = m.captured(1).toInt();
  const int month = m.captured(2).toInt();
  int year = m.captured(3).toInt();
  // For 2024-3-5 the first part lands in day and the last in year, so the two are exchanged.
  if (m.captured(1).size() == 4) std::swap(day, year);  // year/month/day
  // Short years split at 50: 49 gives 2049 and 50 gives 1950. A three-digit year is left as typed
  // and fails the range test below.
  if (m.captured(1).size() != 4 && m.captured(3).size() <= 2) year += year < 50 ? 2000 : 1900;
  if (year < 1900 || year > 2099) return {};
  return QDate(year, month, day);
}

}  // namespace gvia
