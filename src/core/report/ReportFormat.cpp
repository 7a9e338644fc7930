#include <QDateTime>
#include <QTime>
#include <cmath>

#include "core/report/Report.h"

namespace gvia::report {

namespace {

// The format with its quoted literals taken out, to see what kind of format it is.
QString unquoted(const QString& format) {
  QString out;
  bool quoted = false;
  for (QChar c : format) {
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (!quoted)
      out += c;
  }
  return out;
}

bool isDateFormat(const QString& bare) {
  for (QChar c : bare)
    if (QStringLiteral("dMyhHsn").contains(c)) return true;
  return false;
}

bool isDigitMask(const QString& bare) {
  bool zero = false;
  for (QChar c : bare) {
    if (c == QLatin1Char('0'))
      zero = true;
    else if (c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',') || c.isLetterOrNumber())
      return false;
  }
  return zero;
}

// A stored date, time or both (ISO text, "HH:mm" text, or a date value).
QDateTime storedDateTime(const QVariant& value, bool* timeOnly) {
  *timeOnly = false;
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
  if (value.typeId() == QMetaType::QTime) {
    *timeOnly = true;
    return QDateTime(QDate(1899, 12, 30), value.toTime());
  }
  const QString s = value.toString().trimmed();
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
    const QTime t = QTime::fromString(s, QLatin1String(f));
    if (t.isValid()) {
      *timeOnly = true;
      return QDateTime(QDate(1899, 12, 30), t);
    }
  }
  return {};
}

QString formatDate(const QVariant& value, const QString& format) {
  bool timeOnly = false;
  const QDateTime dt = storedDateTime(value, &timeOnly);
  if (!dt.isValid()) return value.toString();
  QString qt = format;
  qt.replace(QStringLiteral("AMPM"), QStringLiteral("AP"));
  qt.replace(QStringLiteral("AM/PM"), QStringLiteral("AP"));
  qt.replace(QStringLiteral("nn"), QStringLiteral("mm"));
  qt.replace(QLatin1Char('"'), QLatin1Char('\''));
  return QLocale::c().toString(dt, qt);
}

QString formatMask(const QVariant& value, const QString& format) {
  QString digits = value.toString().trimmed();
  if (value.typeId() == QMetaType::Double) digits = QString::number(std::llround(value.toDouble()));
  if (digits.isEmpty()) return {};
  for (QChar c : digits)
    if (!c.isDigit()) return value.toString();
  const int places = int(format.count(QLatin1Char('0')));
  if (digits.size() < places) digits = QString(places - digits.size(), QLatin1Char('0')) + digits;
  // The digits fill the zeros from the right; digits beyond the mask stand before it.
  QString out;
  int d = int(digits.size()) - 1;
  for (int i = int(format.size()) - 1; i >= 0; --i) {
    if (format[i] == QLatin1Char('0'))
      out.prepend(digits[d--]);
    else
      out.prepend(format[i]);
  }
  if (d >= 0) out.prepend(digits.left(d + 1));
  return out;
}

QString formatNumber(const QVariant& value, const QString& format) {
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (!ok) return value.toString();

  // Literal text before and after the number pattern; quotes mark literals.
  QString prefix, pattern, suffix;
  bool quoted = false;
  for (QChar c : format) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    const bool placeholder = !quoted && QStringLiteral("#0,.").contains(c);
    if (placeholder && suffix.isEmpty())
      pattern += c;
    else if (pattern.isEmpty())
      prefix += c;
    else
      suffix += c;
  }
  const int dot = int(pattern.indexOf(QLatin1Char('.')));
  const QString intPart = dot < 0 ? pattern : pattern.left(dot);
  const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
  const int maxDecimals = int(fracPart.size());
  const int minDecimals = int(fracPart.count(QLatin1Char('0')));
  const int minInt = int(intPart.count(QLatin1Char('0')));
  const bool group = intPart.contains(QLatin1Char(','));

  // Half away from zero, as the printed sums have always been rounded.
  const double scale = std::pow(10.0, maxDecimals);
  const double rounded = std::round(std::fabs(v) * scale) / scale;
  QString digits = QString::number(rounded, 'f', maxDecimals);
  QString whole = digits.section(QLatin1Char('.'), 0, 0);
  QString frac = digits.section(QLatin1Char('.'), 1);
  while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  if (whole == QStringLiteral("0") && minInt == 0) whole.clear();
  if (whole.size() < minInt) whole = QString(minInt - whole.size(), QLatin1Char('0')) + whole;
  if (group)
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  QString number = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
  const bool negative = v < 0 && rounded != 0;
  return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format) {
  if (value.isNull()) return {};
  if (format.isEmpty()) return value.toString();
  const QString bare = unquoted(format);
  if (isDateFormat(bare)) return formatDate(value, format);
  if (isDigitMask(bare)) return formatMask(value, format);
  return formatNumber(value, format);
}

}  // namespace gvia::report
