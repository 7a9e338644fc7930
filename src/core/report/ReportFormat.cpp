#include <QTime>
#include <cmath>

#include "core/input/NumberText.h"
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

// The number the digits from the position make, or -1 when one of them is no digit.
int digitsAt(const QString& s, qsizetype from, int count) {
  int v = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// A time written H:mm, HH:mm, H:mm:ss or HH:mm:ss from the position to the end of the text.
QTime timeAt(const QString& s, qsizetype from) {
  const qsizetype n = s.size() - from;
  if (n < 4) return {};
  const int hourDigits = s[from + 1] == QLatin1Char(':') ? 1 : 2;
  const qsizetype rest = n - hourDigits;
  if ((rest != 3 && rest != 6) || s[from + hourDigits] != QLatin1Char(':')) return {};
  const int h = digitsAt(s, from, hourDigits);
  const int m = digitsAt(s, from + hourDigits + 1, 2);
  int sec = 0;
  if (rest == 6) {
    if (s[from + hourDigits + 3] != QLatin1Char(':')) return {};
    sec = digitsAt(s, from + hourDigits + 4, 2);
  }
  if (h < 0 || m < 0 || sec < 0) return {};
  return QTime(h, m, sec);
}

// A stored date, time or both: ISO text (yyyy-MM-dd, with " HH:mm", " HH:mm:ss" or
// "THH:mm:ss"), a time alone (HH:mm or HH:mm:ss, the hour may have one digit), or a date
// value. The text is read once, by its positions; a time alone stands on 30/12/1899, the day
// zero of the stored times.
bool storedDateTime(const QVariant& value, QDate* date, QTime* time) {
  switch (value.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      *date = dt.date();
      *time = dt.time();
      return dt.isValid();
    }
    case QMetaType::QDate:
      *date = value.toDate();
      *time = QTime(0, 0);
      return date->isValid();
    case QMetaType::QTime:
      *date = QDate(1899, 12, 30);
      *time = value.toTime();
      return time->isValid();
    default:
      break;
  }
  const QString s = value.toString().trimmed();
  if (s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
    const int y = digitsAt(s, 0, 4), mo = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    if (y < 0 || mo < 0 || d < 0) return false;
    *date = QDate(y, mo, d);
    if (!date->isValid()) return false;
    if (s.size() == 10) {
      *time = QTime(0, 0);
      return true;
    }
    const bool spaced = s[10] == QLatin1Char(' ');
    if (!spaced && s[10] != QLatin1Char('T')) return false;
    // "T" comes with seconds only; the hour has two digits after a date.
    if ((!spaced && s.size() != 19) || (s.size() != 16 && s.size() != 19)) return false;
    *time = timeAt(s, 11);
    return time->isValid();
  }
  *date = QDate(1899, 12, 30);
  *time = timeAt(s, 0);
  return time->isValid();
}

}  // namespace

ValueFormat::ValueFormat(const QString& format) : format_(format) {
  if (format.isEmpty()) return;
  const QString bare = unquoted(format);
  if (isDateFormat(bare)) {
    kind_ = Kind::Date;
    pattern_ = format;
    pattern_.replace(QStringLiteral("AMPM"), QStringLiteral("AP"));
    pattern_.replace(QStringLiteral("AM/PM"), QStringLiteral("AP"));
    pattern_.replace(QStringLiteral("nn"), QStringLiteral("mm"));
    pattern_.replace(QLatin1Char('"'), QLatin1Char('\''));
    return;
  }
  if (isDigitMask(bare)) {
    kind_ = Kind::Mask;
    places_ = int(format.count(QLatin1Char('0')));
    return;
  }
  kind_ = Kind::Number;
  // Literal text before and after the number pattern; quotes mark literals.
  QString pattern;
  bool quoted = false;
  for (QChar c : format) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    const bool placeholder = !quoted && QStringLiteral("#0,.").contains(c);
    if (placeholder && suffix_.isEmpty())
      pattern += c;
    else if (pattern.isEmpty())
      prefix_ += c;
    else
      suffix_ += c;
  }
  const int dot = int(pattern.indexOf(QLatin1Char('.')));
  const QString intPart = dot < 0 ? pattern : pattern.left(dot);
  const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
  // The number is written by the grids' own number rule (formatNumber), so that a printed sum
  // rounds exactly as the screen shows it: every zero of the whole part is a digit always
  // written, a comma in it groups thousands, every place after the point is a decimal, and
  // the decimals' zeros are the ones always kept.
  const int maxDecimals = int(fracPart.size());
  const int minDecimals = int(fracPart.count(QLatin1Char('0')));
  numberPattern_ = intPart.contains(QLatin1Char(',')) ? QStringLiteral("#,#") : QStringLiteral("#");
  numberPattern_ += QString(intPart.count(QLatin1Char('0')), QLatin1Char('0'));
  if (maxDecimals > 0)
    numberPattern_ += QLatin1Char('.') + QString(minDecimals, QLatin1Char('0')) +
                      QString(maxDecimals - minDecimals, QLatin1Char('#'));
}

QString ValueFormat::text(const QVariant& value) const {
  if (value.isNull()) return {};
  switch (kind_) {
    case Kind::None:
      return value.toString();
    case Kind::Date:
      return dateText(value);
    case Kind::Mask:
      return maskText(value);
    case Kind::Number:
      return numberText(value);
  }
  return value.toString();
}

QString ValueFormat::dateText(const QVariant& value) const {
  QDate date;
  QTime time;
  if (!storedDateTime(value, &date, &time)) return value.toString();
  // A date and time without a zone: written as it stands, never shifted by the local zone.
  return QLocale::c().toString(QDateTime(date, time, Qt::UTC), pattern_);
}

QString ValueFormat::maskText(const QVariant& value) const {
  QString digits = value.toString().trimmed();
  if (value.typeId() == QMetaType::Double) digits = QString::number(std::llround(value.toDouble()));
  if (digits.isEmpty()) return {};
  for (QChar c : digits)
    if (!c.isDigit()) return value.toString();
  if (digits.size() < places_) digits = QString(places_ - digits.size(), QLatin1Char('0')) + digits;
  // The digits fill the zeros from the right; digits beyond the mask stand before it.
  QString out;
  int d = int(digits.size()) - 1;
  for (int i = int(format_.size()) - 1; i >= 0; --i) {
    if (format_[i] == QLatin1Char('0'))
      out.prepend(digits[d--]);
    else
      out.prepend(format_[i]);
  }
  if (d >= 0) out.prepend(digits.left(d + 1));
  return out;
}

QString ValueFormat::numberText(const QVariant& value) const {
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return value.toString();
  QString number = formatNumber(v, numberPattern_);
  const bool negative = number.startsWith(QLatin1Char('-'));
  if (negative) number.remove(0, 1);
  // Optional decimals that all came out zero leave no point behind ("#,##0.##" writes 3 as "3").
  if (number.endsWith(QLatin1Char('.'))) number.chop(1);
  return (negative ? QStringLiteral("-") : QString()) + prefix_ + number + suffix_;
}

QString formatValue(const QVariant& value, const QString& format) { return ValueFormat(format).text(value); }

}  // namespace gvia::report
