#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace gvia {

// Numbers and dates as the entry fields hold them: typed text, read back under the office's
// regional settings (full stop as decimal point, comma as thousands separator, dates
// dd/MM/yyyy).

// The one rule for a number the user typed, which every box and every save reads by: digits,
// at most one decimal point, a sign (in front or behind) or parentheses for a negative number,
// the shekel sign, and commas only as thousands separators between groups of three digits of
// the whole part ("1,234,567.5"). A comma anywhere else ("5,25", "1,5") makes the text no
// number rather than another number, and the refusal names the decimal point. An exponent
// ("1e15"), "inf", "nan" and hexadecimal are never numbers. A number of more than 15 significant
// digits (kMaxSignificantDigits) is refused rather than rounded: a double keeps no more. The
// direction marks that text copied from Hebrew brings along (U+200E, U+200F, U+061C, U+202A to
// U+202E, U+2066 to U+2069) are skipped wherever they stand.
constexpr int kMaxSignificantDigits = 15;
enum class NumberFault { None, Empty, Comma, NotANumber, TooManyDigits };
struct NumberReading {
  std::optional<double> value;
  NumberFault fault = NumberFault::None;
  // The Hebrew message of a refused text: a misplaced comma names the decimal point; an empty
  // text or any other fault gives `otherwise` (the box's own message), or a general one.
  QString refusal(const QString& otherwise = {}) const;
  // Why a file's value (`text`, quoted in the message) was refused, for a reader to give after
  // the line and the field it names: "\"1,5\" אינו מספר ...". Empty when it was read.
  QString fileRefusal(const QString& text) const;
};

// The text as a whole, blanks around it skipped.
NumberReading readNumber(const QString& text);
// A number that a file holds (an export, a DBF field, a workbook cell, a code table), under the
// same rule but for its length: an exporter that prints a whole double writes
// "1523.3333333333333", and the digits of a fraction beyond the agora change nothing the office
// sees, so the fraction may run on and the value is the double nearest to the text. Refused as
// TooManyDigits only when the whole part with the agorot needs more than kMaxSignificantDigits
// significant digits: such a number (123456789012345678, 999999999999999.99) would be kept
// rounded, and a reader refuses it instead. Empty text is Empty: whether that is a 0, no value
// or a fault is the reader's to say.
NumberReading readFileNumber(const QString& text);
// The text of a box: blanks anywhere skipped, as a masked box pads the places not typed
// ("123     .  " is 123), then read as a whole. A masked box left blank ("     .  ") is empty.
NumberReading readBoxNumber(const QString& text);
// The value of a box's text that a check before the save let through (CheckTypedBoxes):
// readBoxNumber's value, 0 for an empty box (and for a refused one, which never gets here).
inline double typedValue(const QString& text) { return readBoxNumber(text).value.value_or(0.0); }
// A typed sum as it is stored: typedValue to the agora, half away from zero, as the box writes
// it "0.00" ("1234.567" is 1234.57, "1234.565" is 1234.57). Every money column is kept so.
double typedMoney(const QString& text);
inline std::optional<double> numericValue(const QString& text) { return readNumber(text).value; }
inline bool isNumericText(const QString& text) { return numericValue(text).has_value(); }

// A code typed in a box of `width` digits: nothing but digits, at most `width` of them, blanks
// around skipped, written with leading zeros to the width ("5" in a box of two is "05").
// Nothing for an empty text or any other ("1e15", "-5", "5.0", "123" in a box of two).
std::optional<QString> readCode(const QString& text, int width);

// The years a date or a month typed in the office may fall in; a two-digit year typed near the
// end of a century may be read past them (YearTo4Digits), and is refused so.
constexpr int kFirstOfficeYear = 1900;
constexpr int kLastOfficeYear = 2100;
inline bool isOfficeYear(int year) { return year >= kFirstOfficeYear && year <= kLastOfficeYear; }
// The Hebrew refusal of a date or month outside those years.
QString officeYearsRefusal();

// The value of the number that the text begins with, blanks skipped anywhere; 0 when the
// text does not begin with one ("12abc" is 12, "  /  /    " is 0, "01/05/2014" is 1; an
// exponent is read, so that a file's "9E99" is too large rather than 9). For codes and numbers
// the program or a file wrote, and for masked boxes that take digits only; any other typed
// number is read by readNumber.
double leadingValue(const QString& text);

// The amount a shown text begins with (a label's "₪ 1,500.75 ש\"ח" is 1500.75), blanks and the
// shekel sign skipped, under the thousands rule above: "1,5" and "5,25" begin with no amount
// and give 0, like a text that begins with no number. A typed amount is read by readNumber.
double amountFromText(const QString& text);

// The value in its shortest decimal form, up to 15 significant digits ("12.5", "3", "-0.25").
QString shortestNumberText(double value);

// The value written by a number pattern: "0" a digit always written, "#" a digit written
// when there is one, "." the decimal point, "," (in the whole part) thousands separators;
// any other character is copied where it stands ("0000/00" writes 123456 as 1234/56).
// Decimals are rounded half away from zero on the value's 15 significant digits.
// A pattern may have sections apart by ";": positive;negative;zero. The negative section writes
// the value without its sign ("##0.00;(##0.00)" writes -5 as "(5.00)"); an empty or missing one
// leaves negatives to the positive section with a minus sign. A value written as zero by its
// section is zero: the zero section writes it when there is one, else the positive section.
QString formatNumber(double value, const QString& pattern);

// The date of a text written day, month, year ("1/5/2014", "01.05.14"); blanks around the
// parts are allowed; a two-digit year below 30 is of the 2000s, any other of the 1900s, as the
// older files this program reads wrote it. Any year: for the readers of outside files.
std::optional<QDate> dateFromText(const QString& text);
// A date the user typed: readTypedDate (InputChecks.h), within the office's years.
std::optional<QDate> typedDate(const QString& text);

}  // namespace gvia
