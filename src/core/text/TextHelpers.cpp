#include "core/text/TextHelpers.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"

namespace gvia {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The first `count` characters, a pair of surrogates counting as one.
QString leftChars(const QString& text, qsizetype count) {
  if (count <= 0) return {};
  qsizetype units = 0;
  for (qsizetype chars = 0; chars < count && units < text.size(); ++chars)
    units += (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate())
                 ? 2
                 : 1;
  return text.left(units);
}

// The value of a text that IsNumericText accepts: blanks, thousands commas and the shekel
// sign go; parentheses or a minus outside the exponent make it negative.
double numericValue(QStringView text) {
  QString plain;
  bool negative = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool exponentSign = i > 0 && (text[i - 1] == u'e' || text[i - 1] == u'E');
    if (isDigit(c) || c == u'.' || c == u'e' || c == u'E' || ((c == u'-' || c == u'+') && exponentSign)) {
      plain.append(c);
    } else if (c == u'-' || c == u'(') {
      negative = true;
    }
  }
  const double v = plain.toDouble();
  return negative ? -v : v;
}

QString escapeHtml(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

}  // namespace

qsizetype fieldWidth(QStringView text) {
  qsizetype width = text.size();
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --width;
  return width;
}

QString PadLeftSpaces(const QString& text, int width) {
  const qsizetype length = fieldWidth(text);
  if (length < width) return QString(width - length, u' ') + text;
  return leftChars(text, width);
}

QString PadRightSpaces(const QString& text, int width) {
  const qsizetype length = fieldWidth(text);
  if (length < width) return text + QString(width - length, u' ');
  return leftChars(text, width);
}

QString PadLeftZeros(const QString& text, int width) {
  QString value = text;
  // Zeros in front carry no digit; drop them before deciding that the number is too long.
  while (fieldWidth(value) > width && value.startsWith(u'0')) value.remove(0, 1);
  const qsizetype length = fieldWidth(value);
  if (length > width)
    throw GviaError(err::General,
                    QStringLiteral("המספר %1 ארוך מרוחב השדה (%2 תווים)").arg(text).arg(qMax(width, 0)));
  return QString(width - length, u'0') + value;
}

QString StringOfZeros(int count) { return count > 0 ? QString(count, u'0') : QString(); }

QString FormatAgorot(double amount, const QString& format) {
  qsizetype places = 0;
  for (QChar c : format) {
    if (c == u'0') {
      ++places;
    } else if (c != u'#') {
      throw GviaError(err::General, QStringLiteral("תבנית סכום לא תקינה: %1").arg(format));
    }
  }
  if (!std::isfinite(amount)) throw GviaError(err::General, QStringLiteral("סכום לא תקין"));
  // The amount as the office sees it (15 significant digits), in agorot, and that product
  // read at 15 digits again, so that 0.285 gives 29 agorot and not the 28.4999... of binary.
  const double shekels = QString::number(amount, 'g', 15).toDouble();
  const double agorot = std::round(QString::number(shekels * 100, 'g', 15).toDouble());
  QString digits = QString::number(std::fabs(agorot), 'f', 0);
  if (digits.size() < places) digits.prepend(QString(places - digits.size(), u'0'));
  return agorot < 0 ? QLatin1Char('-') + digits : digits;
}

QString DateToYyyymmdd(const QDate& date) {
  if (!date.isValid()) return {};
  int y = 0, m = 0, d = 0;
  date.getDate(&y, &m, &d);
  if (y < 1000 || y > 9999) return date.toString(QStringLiteral("yyyyMMdd"));
  // Written straight: the format's parser costs more than the date where many are written.
  char16_t text[8];
  const int parts[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, d / 10, d % 10};
  for (int i = 0; i < 8; ++i) text[i] = char16_t(u'0' + parts[i]);
  return QString(reinterpret_cast<const QChar*>(text), 8);
}

QString YyyymmddToDate(const QString& text) {
  return text.right(2) + u'/' + text.mid(4, 2) + u'/' + text.left(4);
}

QString FormatNumToWidth(const QString& text, int width) {
  const qsizetype length = fieldWidth(text);
  const QString blanks(qMax<qsizetype>(0, 2 * (width - length)), u' ');
  if (!IsNumericText(text)) return blanks + text;
  const double value = std::round(numericValue(text));
  QString digits = QString::number(std::fabs(value), 'f', 0);
  if (digits.size() < length) digits.prepend(QString(length - digits.size(), u'0'));
  return blanks + (value < 0 ? QLatin1Char('-') + digits : digits);
}

QString PadTextToWidth(const QString& text, int width) {
  const qsizetype blanks = 2 * (width - fieldWidth(text)) + 4;
  return blanks > 0 ? text + QString(blanks, u' ') : text;
}

QString BoolToKenLo(const QVariant& flag) {
  if (flag.isNull()) return {};
  if (flag.typeId() == QMetaType::Bool) return flag.toBool() ? QStringLiteral("כן") : QStringLiteral("לא");
  bool ok = false;
  const double v = flag.toDouble(&ok);
  if (!ok) return {};
  return v != 0 ? QStringLiteral("כן") : QStringLiteral("לא");
}

QString FixTikHozlpNumOrder(const QString& text) {
  constexpr qsizetype kLength = 13;  // 12-34567-89-0
  QString out = text;
  for (qsizetype p = 0; p + kLength <= text.size(); ++p) {
    const QStringView s = QStringView(text).mid(p, kLength);
    if (s[2] != u'-' || s[8] != u'-' || s[11] != u'-') continue;
    const QStringView first = s.mid(0, 2);
    const QStringView second = s.mid(3, 5);
    const QStringView third = s.mid(9, 2);
    const QStringView fourth = s.mid(12, 1);
    if (!IsNumericText(first) || !IsNumericText(second) || !IsNumericText(third) || !IsNumericText(fourth))
      continue;
    QString swapped;
    swapped.append(fourth).append(u'-').append(third).append(u'-').append(second).append(u'-').append(first);
    out.replace(p, kLength, swapped);
  }
  return out;
}

QString JoinLinesWithDot(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\r'), QLatin1Char('.'));
  out.remove(QLatin1Char('\n'));
  return out;
}

bool HasLineBreakOrNumSep(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') return true;
    if ((c == u'-' || c == u'=' || c == u'/' || c == u'\\') && i > 0 && isDigit(text[i - 1])) return true;
  }
  return false;
}

QString HtmlParagraph(const QString& text, const QString& alignment, const QString& fontName, int size,
                      bool bold, bool underline, bool italic) {
  QString html = QStringLiteral("<p align='%1'><font face='%2'><font size='%3'>")
                     .arg(escapeHtml(alignment), escapeHtml(fontName), QString::number(size));
  if (bold) html += QLatin1String("<b>");
  if (underline) html += QLatin1String("<u>");
  if (italic) html += QLatin1String("<i>");
  html += escapeHtml(text);
  if (italic) html += QLatin1String("</i>");
  if (underline) html += QLatin1String("</u>");
  if (bold) html += QLatin1String("</b>");
  html += QLatin1String("</font></font></p>");
  return html;
}

QString RemoveChar(const QString& text, const QString& ch) {
  if (ch.size() != 1) return text;
  QString out = text;
  return out.remove(ch.front());
}

std::optional<QString> FitPhone(const QString& text, int width) {
  QString t = text;
  if (t.size() > width) t = t.trimmed();
  if (t.size() > width) t = DigitsOnly(t);
  if (t.size() > width) return std::nullopt;
  return t;
}

QString DigitsOnly(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (isDigit(c)) out.append(c);
  return out;
}

namespace {
// The plain form of a typographic character: 0 when it is none (it stays itself), 1 when it goes
// altogether.
char16_t plainOf(char16_t c) {
  switch (c) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x00B4: case 0x02BC:
      return u'\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033:
      return u'"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
      return u'-';
    case 0x00A0: case 0x2007: case 0x2009: case 0x200A: case 0x202F:
      return u' ';
    case 0x200B: case 0x200C: case 0x200D: case 0x200E: case 0x200F: case 0x202A: case 0x202B: case 0x202C:
    case 0x202D: case 0x202E: case 0x2066: case 0x2067: case 0x2068: case 0x2069: case 0xFEFF:
      return 1;
    default:
      return 0;
  }
}
}  // namespace

std::optional<QString> PlainPunctuation(QStringView text) {
  qsizetype first = 0;
  while (first < text.size() && (text[first].unicode() < 0xA0 || plainOf(text[first].unicode()) == 0)) ++first;
  if (first == text.size()) return std::nullopt;
  QString out = text.left(first).toString();
  out.reserve(text.size());
  for (qsizetype i = first; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const char16_t plain = c < 0xA0 ? 0 : plainOf(c);
    if (plain == 0)
      out.append(QChar(c));
    else if (plain != 1)
      out.append(QChar(plain));
  }
  return out;
}

namespace {
// A character that separates the groups of a number's digits, judged by its Unicode class: a
// blank of any kind (the no-break ones too), a dash of any kind (the hyphens, the en and em
// dashes, the Hebrew maqaf, the minus signs), the slash and the dot; and a character that shows
// nothing (a direction mark, a zero-width space), which is no part of the number either.
bool separatesDigits(char32_t c) {
  return c == U'/' || c == U'.' || QChar::isSpace(c) || QChar::category(c) == QChar::Punctuation_Dash ||
         u_hasBinaryProperty(UChar32(c), UCHAR_DASH) || ShowsNothing(c);
}
}  // namespace

bool ShowsNothing(char32_t c) {
  return QChar::category(c) == QChar::Other_Format || u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

QString DigitsOfSeparatedNumber(const QString& text) {
  bool digit = false;
  // Code point by code point: a dash or a mark outside the basic plane is two units.
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (c >= U'0' && c <= U'9') {
      digit = true;
    } else if (!separatesDigits(c)) {
      return text;
    }
  }
  return digit ? DigitsOnly(text) : text;
}

namespace {

// The code's digits with the zeros in front dropped down to five digits (a shorter code stays
// as it is); nullopt for a text that holds anything but digits, blanks and dashes.
std::optional<QString> postalDigits(const QString& stored) {
  QString digits;
  for (QChar c : stored) {
    if (isDigit(c))
      digits.append(c);
    else if (c != u' ' && c != u'-')
      return std::nullopt;
  }
  qsizetype zeros = 0;
  while (zeros < digits.size() && digits.at(zeros) == u'0') ++zeros;
  if (zeros == digits.size()) return QString();  // no code
  return digits.mid(std::min(zeros, std::max<qsizetype>(digits.size() - 5, 0)));
}

}  // namespace

QString PostalCodeToSend(const QString& stored) {
  const std::optional<QString> code = postalDigits(stored);
  if (!code) return stored.trimmed();
  return code->left(5);
}

QString PostalCodeShown(const QString& stored) { return postalDigits(stored).value_or(QString()); }

QString RemoveDashes(const QString& text) {
  QString out = text;
  return out.remove(QLatin1Char('-'));
}

QString FirstLines(const QStringList& lines, int most, const QString& more) {
  QStringList shown = lines.mid(0, most);
  if (lines.size() > shown.size()) shown << more.arg(lines.size() - shown.size());
  return shown.join(u'\n');
}

QString SomeOf(const QStringList& items) {
  constexpr int kNamed = 10;
  QString named = QStringList(items.mid(0, kNamed)).join(QStringLiteral(", "));
  if (items.size() > kNamed) named += QStringLiteral(" ועוד %1").arg(items.size() - kNamed);
  return named;
}

}  // namespace gvia
