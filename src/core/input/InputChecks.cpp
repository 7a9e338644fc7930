/*
 * Turns the text of an entry field into a verdict: accepted or not, the text the field holds
 * afterwards, and the message to show, if any. Reading numbers and dates is left to the shared
 * readers; the checks decide what a failed or out-of-range reading means to the user.
 * CheckSumAboveZero relies on CheckTypedBoxes, which relies on CheckDateField for dates, so a
 * message changed in one appears in the others. Two-digit years take their century from the
 * working year, except years of birth, which BirthYearText places by the date it is given.
 */
#include "core/input/InputChecks.h"

#include <algorithm>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"

namespace gvia {

namespace {

// Refusals in the critical style, right aligned and right to left.
constexpr int kRefusalStyle = 0x180010;

// The typed text goes back unchanged, so a refused field still shows what the user entered.
FieldCheck refused(const QString& text, const QString& prompt, const QString& title,
                   int style = kRefusalStyle) {
  return FieldCheck{false, text, InputRefusal{prompt, style, title}};
}

}  // namespace

KeyMove keyMoveFor(int keyCode) {
  switch (keyCode) {
    case key::Enter:
    case key::Down:
      return KeyMove::Next;
    case key::Up:
      return KeyMove::Previous;
    default:
      return KeyMove::None;
  }
}

FieldCheck CheckDateField(const QString& text) {
  // An empty box, a blank mask or one of zeros holds no date; a date typed with day 00
  // ("00/05/2014") is a wrong date, refused below.
  const bool anyDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  if (leadingValue(text) == 0.0 && !anyDigit) return FieldCheck{false, text, std::nullopt};
  const std::optional<QDate> date = readTypedDate(text);
  // The rewritten text always has a four-digit year: with working year 2026, "5/3/14" becomes
  // "05/03/2014".
  if (date && isOfficeYear(date->year()))
    return FieldCheck{true, date->toString(QStringLiteral("dd/MM/yyyy")), std::nullopt};
  if (date) return refused(text, officeYearsRefusal(), QStringLiteral("תאריך שגוי"));
  return refused(text, QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"), QStringLiteral("תאריך שגוי"));
}

FieldCheck CheckDateValue(const QString& text) {
  if (typedDate(text)) return FieldCheck{true, text, std::nullopt};
  // typedDate fails both for an unreadable date and for a year out of range; reading again without
  // the year limit tells which message fits.
  const QString prompt =
      readTypedDate(text) ? officeYearsRefusal() : QStringLiteral("הכנסת ערך תאריך לא חוקי ! נסה שוב.");
  return refused(text, prompt, QString(), 0);
}

// An empty text has no value and is refused here, unlike in CheckNumberField.
FieldCheck CheckSumField(const QString& text, bool formatTwoDecimals) {
  const NumberReading reading = readNumber(text);
  if (!reading.value)
    return refused(text, reading.refusal(QStringLiteral("הכנסת ערך סכום לא חוקי ! נסה שוב.")),
                   QStringLiteral("בדיקת הקלדת ערך מספר"));
  const double value = *reading.value;
  // The sign survives only in the two-decimal form: "-5" gives "-5.00" there and "5" in the
  // shortest form.
  const QString written =
      formatTwoDecimals ? formatNumber(value, QStringLiteral("0.00")) : shortestNumberText(std::abs(value));
  return FieldCheck{true, written, std::nullopt};
}

FieldCheck CheckSumAboveZero(const QString& text) {
  // This step lets an empty box pass, so the next test has to catch a missing value itself.
  if (const std::optional<TypedBoxRefusal> notANumber = CheckTypedBoxes({text}))
    return FieldCheck{false, text, notANumber->refusal};
  // The sum as it is kept, to the agora: 0.004 is no sum.
  if (!readBoxNumber(text).value || typedMoney(text) <= 0)
    return refused(text, QStringLiteral("יש להקליד סכום גדול מאפס: סכום ריק, אפס או סכום שלילי אינו נשמר."),
                   QStringLiteral("ערך מספר"));
  return FieldCheck{true, text, std::nullopt};
}

FieldCheck CheckNumberField(const QString& text, const QString& pattern) {
  if (text.isEmpty()) return FieldCheck{false, formatNumber(0, pattern), std::nullopt};
  const NumberReading reading = readNumber(text);
  if (reading.value) return FieldCheck{true, formatNumber(*reading.value, pattern), std::nullopt};
  return refused(text, reading.refusal(QStringLiteral("הערך שהכנסת אינו מספר חוקי , נסה שוב!")),
                 QStringLiteral("ערך מספר"));
}

std::optional<TypedBoxRefusal> CheckTypedBoxes(const QStringList& numberTexts, const QStringList& dateTexts) {
  for (int i = 0; i < numberTexts.size(); ++i) {
    const NumberReading reading = readBoxNumber(numberTexts.at(i));
    // An empty reading has no value either, so the fault must be looked at to let it pass.
    if (!reading.value && reading.fault != NumberFault::Empty)
      return TypedBoxRefusal{i, InputRefusal{reading.refusal(), kRefusalStyle, QStringLiteral("ערך מספר")}};
  }
  for (int i = 0; i < dateTexts.size(); ++i) {
    const FieldCheck check = CheckDateField(dateTexts.at(i));
    // Only a refusal stops the save: a blank date is not accepted but carries none. With three
    // number boxes, a bad second date is reported as box 4.
    if (check.refusal) return TypedBoxRefusal{int(numberTexts.size()) + i, *check.refusal};
  }
  return std::nullopt;
}

FieldCheck CheckCodeNotZero(const QString& text, int length) {
  // The match is exact: for length 3, "000" is refused while "00" passes. A negative length counts
  // as 0.
  const QString zeroMask(qMax(length, 0), QLatin1Char('0'));
  if (text != zeroMask) return FieldCheck{true, text, std::nullopt};
  return refused(text, QStringLiteral("קוד לא חוקי,נסה שוב"), QStringLiteral("קוד"));
}

CodeRecordCheck CheckCodeExists(const QString& text, const QString& keyPrefix, const QString& table,
                                const QString& indexName, const QString& fieldPattern) {
  if (text == QStringLiteral("000") || text == QStringLiteral("00"))
    return CodeRecordCheck{refused(text, QStringLiteral("ערך לא חוקי !"), QStringLiteral("קוד")),
                           std::nullopt};
  const std::optional<double> value = numericValue(text);
  // The key must have the zeros the index holds: "5" with the pattern "000" is sought as "005".
  // The result still carries the text as typed.
  const QString keyText = value && !fieldPattern.isEmpty() ? formatNumber(*value, fieldPattern) : text;
  IndexedTable record = OpenTableIndexed(ctx().paths.MainMdbPath, table, indexName);
  const bool found = record.seek(QStringLiteral("="), {keyPrefix, keyText});
  // A code that is not found is neither accepted nor refused, so any message about it is up to the
  // caller.
  CodeRecordCheck result{FieldCheck{found, text, std::nullopt}, std::nullopt};
  if (found) result.record.emplace(std::move(record));
  return result;
}

int NearestCenturyYear(int twoDigits, int referenceYear) {
  // Starts in the reference year's own century and shifts at most once. For reference 2080, 10
  // starts as 2010, falls before 2030 and becomes 2110.
  int year = referenceYear - referenceYear % 100 + twoDigits;
  if (year > referenceYear + 49)
    year -= 100;
  else if (year < referenceYear - 50)
    year += 100;
  return year;
}

int WorkingYear() {
  const QDate work = ctx().login.WorkDate;
  return (work.isValid() ? work : QDate::currentDate()).year();
}

QString YearTo4Digits(QString& yearText) {
  // Only the leading number counts, and an empty text reads as 0, so callers that must keep an
  // empty year test for it first, as StoredYear does.
  const double year = leadingValue(yearText);
  if (year >= 0 && year <= 99 && year == std::floor(year))
    yearText = QString::number(NearestCenturyYear(int(year), WorkingYear()));
  return yearText;
}

QString StoredYear(QString yearText) {
  yearText = yearText.trimmed();
  // The size limit keeps "005" as it is, which YearTo4Digits alone would complete.
  if (!yearText.isEmpty() && yearText.size() <= 2 &&
      std::all_of(yearText.cbegin(), yearText.cend(), [](QChar c) { return c.isDigit(); }))
    YearTo4Digits(yearText);
  return yearText;
}

QString YearLastTwoDigits(const QString& yearText) {
  // Without this test an empty year would read as 0 and be written "00".
  if (yearText.trimmed().isEmpty()) return {};
  return formatNumber(std::fmod(std::trunc(leadingValue(yearText)), 100.0), QStringLiteral("00"));
}

std::optional<QString> BirthYearText(const QString& typed, const QDate& today) {
  QString digits;
  for (const QChar c : typed)
    if (c.isDigit()) digits += c;
    else if (!c.isSpace()) return std::nullopt;
  // Refusing more than four digits here also keeps the conversion below from overflowing.
  if (digits.size() > 4) return std::nullopt;
  // By value: the box writes what was typed in four digits as it is left ("85" is "0085").
  const int value = digits.isEmpty() ? 0 : digits.toInt();
  if (value == 0) return QStringLiteral("0000");
  const int thisYear = today.year();
  int year = value;
  if (value <= 99) {
    year = thisYear / 100 * 100 + value;
    if (year > thisYear) year -= 100;
  } else if (value < kFirstOfficeYear || value > thisYear) {
    return std::nullopt;
  }
  return QString::number(year);
}

QString StoredBirthYear(const QString& stored, const QDate& today) {
  if (stored.trimmed().isEmpty()) return stored;
  const std::optional<QString> year = BirthYearText(stored, today.isValid() ? today : QDate::currentDate());
  // A zero year returns the stored text itself, so "0" is not rewritten as "0000".
  return year && *year != QStringLiteral("0000") ? *year : stored;
}

std::optional<AmountEdit> AmountDecimalKey(int keyCode, const QString& text, const QString& pattern,
                                           int maxLength) {
  if (keyCode != key::KeypadDecimal && keyCode != key::Period) return std::nullopt;
  const double value = leadingValue(text);
  const QString formatted = formatNumber(value, pattern);
  // Leading zeros become blanks; the units digit stays even when it is a zero.
  int zeros = 0;
  // Looking one character ahead stops the count at the units digit: "0005.00" gives 3 zeros,
  // "000.00" gives 2.
  while (zeros + 1 < formatted.size() && formatted.at(zeros) == QLatin1Char('0') &&
         formatted.at(zeros + 1).isDigit())
    ++zeros;
  AmountEdit edit;
  if (value == std::trunc(value)) {
    // For "5" in the pattern "0000.00" this gives three blanks and "5.00", the same width as the
    // pattern.
    edit.text = QString(zeros, QLatin1Char(' ')) + shortestNumberText(value) + QStringLiteral(".00");
  } else {
    // Decimals already typed are kept, written in the box's pattern.
    edit.text = QString(zeros, QLatin1Char(' ')) + formatted.mid(zeros);
  }
  // With a length of 7 the selection starts at 5, on the two decimals; without a maximum the
  // text's own length is used.
  const int length = maxLength > 0 ? maxLength : int(edit.text.size());
  edit.selectionStart = qMax(0, length - 2);
  edit.selectionLength = 2;
  return edit;
}

}  // namespace gvia
