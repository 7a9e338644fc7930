#include "core/input/NumberText.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "core/input/InputChecks.h"
#include "core/results/Rounding.h"

namespace gvia {

namespace {

// The digits of a non-negative value rounded half away from zero to the given decimals,
// taken from its 15 significant digits so that 1.005 rounds as it is written.
void roundedDigits(double value, int decimals, QString& whole, QString& fraction) {
  const QString e = QString::number(value, 'e', 14);  // d.dddddddddddddde+XX
  const int ePos = e.indexOf(QLatin1Char('e'));
  const QString mantissa = e.left(1) + e.mid(2, ePos - 2);
  const int pointAt = e.mid(ePos + 1).toInt() + 1;  // digits before the point
  QString digits;
  int point = 0;
  if (pointAt <= 0) {
    digits = QString(-pointAt, QLatin1Char('0')) + mantissa;
    point = 0;
  } else if (pointAt >= mantissa.size()) {
    digits = mantissa + QString(pointAt - mantissa.size(), QLatin1Char('0'));
    point = digits.size();
  } else {
    digits = mantissa;
    point = pointAt;
  }
  const int keep = point + decimals;
  QString kept = digits.left(keep);
  if (kept.size() < keep) kept += QString(keep - kept.size(), QLatin1Char('0'));
  if (keep < digits.size() && digits.at(keep) >= QLatin1Char('5')) {
    int i = kept.size() - 1;
    for (; i >= 0; --i) {
      if (kept.at(i) == QLatin1Char('9')) {
        kept[i] = QLatin1Char('0');
      } else {
        kept[i] = QChar(kept.at(i).unicode() + 1);
        break;
      }
    }
    if (i < 0) {
      kept.prepend(QLatin1Char('1'));
      ++point;
    }
  }
  whole = kept.left(point);
  fraction = kept.mid(point);
  while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
}

bool isPlace(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

QString groupThousands(const QString& digits) {
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return out;
}

}  // namespace

QString NumberReading::refusal(const QString& otherwise) const {
  switch (fault) {
    case NumberFault::None:
      return {};
    case NumberFault::Comma:
      return QStringLiteral(
          "הפסיק מפריד רק בין קבוצות של שלוש ספרות (1,234,567.5). לשבר עשרוני יש "
          "להקליד נקודה עשרונית, למשל 5.25.");
    case NumberFault::TooManyDigits:
      return QStringLiteral(
                 "המספר ארוך מדי: ניתן לשמור במדויק עד %1 ספרות משמעותיות, והוא לא יעוגל בלי "
                 "הודעה.")
          .arg(kMaxSignificantDigits);
    case NumberFault::Empty:
    case NumberFault::NotANumber:
      break;
  }
  if (!otherwise.isEmpty()) return otherwise;
  return QStringLiteral(
      "הערך שהוקלד אינו מספר: יש להקליד ספרות ונקודה עשרונית אחת, בלי אותיות ובלי "
      "מעריך (כמו 1e15).");
}

QString NumberReading::fileRefusal(const QString& text) const {
  const QString quoted = QStringLiteral("\"%1\"").arg(text.trimmed());
  switch (fault) {
    case NumberFault::None:
      return {};
    case NumberFault::Empty:
      return QStringLiteral("אין בו מספר");
    case NumberFault::Comma:
      return QStringLiteral("%1 אינו מספר: הפסיק מפריד רק בין קבוצות של שלוש ספרות, והנקודה מפרידה את השבר")
          .arg(quoted);
    case NumberFault::TooManyDigits:
      return QStringLiteral("%1 ארוך מדי: נשמרות במדויק עד %2 ספרות משמעותיות עד האגורה, והוא לא יעוגל בלי הודעה")
          .arg(quoted)
          .arg(kMaxSignificantDigits);
    case NumberFault::NotANumber:
      break;
  }
  return QStringLiteral("%1 אינו מספר").arg(quoted);
}

namespace {

// How many significant digits a reading counts against kMaxSignificantDigits.
enum class DigitCount {
  All,            // typed: every digit from the first that is not 0 to the last that is not
  WholeAndAgora,  // a file's: the whole part, from its first digit that is not 0, and the agorot
};

// The significant digits of a plain number ("1234.5", digits and at most one point) as counted.
qsizetype significantDigits(const QString& plain, DigitCount count) {
  const qsizetype point = plain.indexOf(QLatin1Char('.'));
  QString digits = plain;
  if (count == DigitCount::WholeAndAgora && point >= 0) digits = plain.left(point) + plain.mid(point + 1, 2);
  digits.remove(QLatin1Char('.'));
  // From the first digit that is not 0. A file's trailing zeros count in the whole part, whose
  // places they hold (100000000000000000000000 is not kept exactly), but not in its fraction.
  const qsizetype zerosFrom = count == DigitCount::All ? 0 : (point < 0 ? plain.size() : point);
  qsizetype first = 0;
  while (first < digits.size() && digits.at(first) == QLatin1Char('0')) ++first;
  qsizetype last = digits.size();
  while (last > first && last > zerosFrom && digits.at(last - 1) == QLatin1Char('0')) --last;
  return last - first;
}

NumberReading readWith(const QString& text, DigitCount count) {
  static const QRegularExpression directionMarks(
      QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  QString t = text;
  t.remove(directionMarks);
  t = t.trimmed();
  if (t.isEmpty()) return {std::nullopt, NumberFault::Empty};
  const NumberReading none{std::nullopt, NumberFault::NotANumber};
  bool negative = false;
  if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
    negative = true;
    t = t.mid(1, t.size() - 2).trimmed();
  }
  static const QChar shekel(0x20AA);
  if (t.startsWith(shekel)) t = t.mid(1).trimmed();
  if (t.endsWith(shekel)) t = t.chopped(1).trimmed();
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    if (negative) return none;
    negative = t.startsWith(QLatin1Char('-'));
    t = t.mid(1).trimmed();
  } else if (t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('+'))) {
    if (negative) return none;
    negative = t.endsWith(QLatin1Char('-'));
    t = t.chopped(1).trimmed();
  }
  if (t.startsWith(shekel)) t = t.mid(1).trimmed();
  // Digits only, in a plain whole part or in groups of three after the first, then decimals.
  static const QRegularExpression number(QStringLiteral("^(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d*)?$"));
  static const QRegularExpression digit(QStringLiteral("\\d"));
  static const QRegularExpression commaMisplaced(QStringLiteral("^[\\d,]*(\\.[\\d,]*)?$"));
  if (!t.contains(digit)) return none;
  if (!number.match(t).hasMatch())
    return t.contains(QLatin1Char(',')) && commaMisplaced.match(t).hasMatch()
               ? NumberReading{std::nullopt, NumberFault::Comma}
               : none;
  t.remove(QLatin1Char(','));
  if (significantDigits(t, count) > kMaxSignificantDigits) return {std::nullopt, NumberFault::TooManyDigits};
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return none;
  return {negative ? -value : value, NumberFault::None};
}

}  // namespace

NumberReading readNumber(const QString& text) { return readWith(text, DigitCount::All); }

NumberReading readFileNumber(const QString& text) { return readWith(text, DigitCount::WholeAndAgora); }

NumberReading readBoxNumber(const QString& text) {
  QString compact = text;
  compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
  // A masked sum box left blank still shows its decimal point.
  if (compact == QLatin1String(".")) return {std::nullopt, NumberFault::Empty};
  return readNumber(compact);
}

std::optional<QString> readCode(const QString& text, int width) {
  const QString t = text.trimmed();
  if (width < 1 || t.isEmpty() || t.size() > width) return std::nullopt;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return QString(width - t.size(), QLatin1Char('0')) + t;
}

QString officeYearsRefusal() {
  return QStringLiteral("השנה חייבת להיות בין %1 ל-%2.").arg(kFirstOfficeYear).arg(kLastOfficeYear);
}

double typedMoney(const QString& text) { return RoundCents(typedValue(text), RoundMode::HalfAwayFromZero); }

double leadingValue(const QString& text) {
  QString compact = text;
  static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
  compact.remove(blanks);
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  const QRegularExpressionMatch m = number.match(compact);
  return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

double amountFromText(const QString& text) {
  QString compact = text;
  compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n\\x{20AA}]")));
  // The whole part ends where no digit or comma follows: "1,5" and "1,5000" are no amount.
  static const QRegularExpression number(
      QStringLiteral("^[+-]?((\\d{1,3}(,\\d{3})+|\\d+)(?![\\d,])(\\.\\d*)?|\\.\\d+)"));
  const QRegularExpressionMatch m = number.match(compact);
  return m.hasMatch() ? m.captured(0).remove(QLatin1Char(',')).toDouble() : 0.0;
}

QString shortestNumberText(double value) {
  if (value == 0.0) return QStringLiteral("0");
  QString s = QString::number(value, 'g', 15);
  if (s.contains(QLatin1Char('e'))) {
    s = QString::number(value, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
  }
  return s;
}

namespace {

// Whether the value is written as zero by a pattern of `decimals` decimal places.
bool roundsToZero(double value, int decimals) {
  QString whole, fraction;
  roundedDigits(std::abs(value), decimals, whole, fraction);
  return whole.isEmpty() && fraction.count(QLatin1Char('0')) == fraction.size();
}

int patternDecimals(const QString& pattern) {
  const int dot = pattern.indexOf(QLatin1Char('.'));
  int decimals = 0;
  for (QChar c : pattern.mid(dot < 0 ? pattern.size() : dot + 1)) decimals += isPlace(c) ? 1 : 0;
  return decimals;
}

// The value written by one section of a pattern, a minus sign in front of a negative value.
QString formatSection(double value, const QString& pattern) {
  const int dot = pattern.indexOf(QLatin1Char('.'));
  const QString wholePattern = dot < 0 ? pattern : pattern.left(dot);
  const QString fractionPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
  int decimals = 0;
  for (QChar c : fractionPattern) decimals += isPlace(c) ? 1 : 0;

  QString whole, fraction;
  roundedDigits(std::abs(value), decimals, whole, fraction);
  const bool negative =
      value < 0 && (whole.size() > 0 || fraction.count(QLatin1Char('0')) != fraction.size());

  // The whole part: digits fill the places from the right; digits beyond the places go
  // before the leftmost one; a "0" place with no digit left writes 0.
  int minDigits = 0, firstPlace = -1, lastPlace = -1;
  bool grouped = false;
  for (int i = 0; i < wholePattern.size(); ++i) {
    const QChar c = wholePattern.at(i);
    if (c == QLatin1Char('0')) ++minDigits;
    if (isPlace(c)) {
      if (firstPlace < 0) firstPlace = i;
      lastPlace = i;
    }
  }
  for (int i = firstPlace + 1; firstPlace >= 0 && i < lastPlace; ++i)
    if (wholePattern.at(i) == QLatin1Char(',')) grouped = true;
  if (whole.size() < minDigits) whole = QString(minDigits - whole.size(), QLatin1Char('0')) + whole;

  QString out;
  if (firstPlace < 0) {
    out = wholePattern + whole;
  } else if (grouped) {
    out = wholePattern.left(firstPlace) + groupThousands(whole) + wholePattern.mid(lastPlace + 1);
  } else {
    int next = whole.size() - 1;
    for (int i = wholePattern.size() - 1; i >= 0; --i) {
      const QChar c = wholePattern.at(i);
      if (!isPlace(c)) {
        out.prepend(c);
        continue;
      }
      if (next >= 0)
        out.prepend(whole.at(next--));
      else if (c == QLatin1Char('0'))
        out.prepend(QLatin1Char('0'));
      if (i == firstPlace && next >= 0) out.prepend(whole.left(next + 1));
    }
  }

  if (dot >= 0) {
    // Decimals fill the places from the left; trailing "#" places that hold a zero are dropped.
    QString tail;
    int keep = 0;
    int next = 0;
    for (QChar c : fractionPattern) {
      if (!isPlace(c)) {
        tail += c;
        keep = tail.size();
        continue;
      }
      const QChar digit = fraction.at(next++);
      tail += digit;
      if (c == QLatin1Char('0') || digit != QLatin1Char('0')) keep = tail.size();
    }
    out += QLatin1Char('.') + tail.left(keep);
  }
  return negative ? QLatin1Char('-') + out : out;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
  const QStringList sections = pattern.split(QLatin1Char(';'));
  if (sections.size() == 1) return formatSection(value, pattern);
  const QString& positive = sections.at(0);
  const QString& negative = sections.at(1);
  const QString zero = sections.value(2);
  // A negative value is written without its sign by the negative section, when there is one;
  // an empty negative section leaves it to the positive one, sign and all.
  const QString& ownSection = value < 0 && !negative.isEmpty() ? negative : positive;
  if (roundsToZero(value, patternDecimals(ownSection)))
    return zero.isEmpty() ? formatSection(0.0, positive) : formatSection(0.0, zero);
  return value < 0 && !negative.isEmpty() ? formatSection(-value, negative) : formatSection(value, positive);
}

namespace {

// A date written day, month, year, its year completed by the rule given for two digits.
template <class CompleteYear>
std::optional<QDate> readDate(const QString& text, CompleteYear completeYear) {
  static const QRegularExpression date(
      QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{4}|\\d{2})\\s*$"));
  const QRegularExpressionMatch m = date.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int year = m.captured(3).toInt();
  if (m.captured(3).size() == 2) year = completeYear(year);
  const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

}  // namespace

std::optional<QDate> dateFromText(const QString& text) {
  return readDate(text, [](int year) { return year + (year < 30 ? 2000 : 1900); });
}

std::optional<QDate> readTypedDate(const QString& text) {
  return readDate(text, [](int year) { return NearestCenturyYear(year, WorkingYear()); });
}

std::optional<QDate> typedDate(const QString& text) {
  const std::optional<QDate> date = readTypedDate(text);
  if (!date || !isOfficeYear(date->year())) return std::nullopt;
  return date;
}

}  // namespace gvia
