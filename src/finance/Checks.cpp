#include "finance/Checks.h"

#include <QDate>
#include <algorithm>

#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

QVariantMap CheckColumns(const CheckEntry& entry) {
  QVariantMap values;
  values.insert(u"TIKNUM"_s, entry.tikNum);
  values.insert(u"NUMINTIK"_s, formatNumber(leadingValue(entry.numInTik), u"00"_s));
  values.insert(u"SHTARNUM"_s, entry.shtarNum);
  // An emptied date box is stored empty.
  const std::optional<QDate> date = typedDate(entry.date);
  values.insert(u"TARSHTAR"_s, date ? QVariant(*date) : QVariant());
  const double sum = typedMoney(entry.sum);
  if (sum > 0) values.insert(u"SCHOM"_s, sum);
  values.insert(u"BANK"_s, entry.bank);
  values.insert(u"SNIF"_s, entry.snif);
  values.insert(u"HESHBON"_s, entry.heshbon);
  values.insert(u"BANKADDRESS"_s, entry.bankAddress.left(30));
  values.insert(u"REM"_s, entry.rem.left(30));
  values.insert(u"Hatakh"_s, u"ks"_s);
  return values;
}

QString NextChequeNumber(const QString& shtarNum) {
  return formatNumber(leadingValue(shtarNum) + 1, u"000000000"_s);
}

std::optional<QString> NextDueDate(const QString& date, int seriesDay) {
  const QDate due = QDate::fromString(date.trimmed(), u"dd/MM/yyyy"_s);
  if (!due.isValid()) return std::nullopt;
  // The series' day, or without one the due date's own day, where a month's last day stands for
  // the last day of every month; a shorter month takes its last day.
  const int day = seriesDay > 0 ? seriesDay : due.day() == due.daysInMonth() ? 31 : due.day();
  const QDate month = due.addMonths(1);
  return QDate(month.year(), month.month(), std::min(day, month.daysInMonth())).toString(u"dd/MM/yyyy"_s);
}

}  // namespace gvia
