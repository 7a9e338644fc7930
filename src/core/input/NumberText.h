#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace gvia {

// Numbers and dates as the entry fields hold them: typed text, read back under the office's
// regional settings (full stop as decimal point, comma as thousands separator, dates
// dd/MM/yyyy).

// The value of the number that the text begins with, blanks skipped anywhere; 0 when the
// text does not begin with one ("12abc" is 12, "  /  /    " is 0, "01/05/2014" is 1).
double leadingValue(const QString& text);

// The one reader of typed amounts (sums, rates, percents) for every window: the number the
// text begins with, blanks and the shekel sign skipped, a comma before a group of three digits
// read as a thousands separator ("1,500.75" and "₪ 1,500.75 ש\"ח" are 1500.75, "12abc" is 12,
// "1,5" is 1); 0 when it begins with no number.
double amountFromText(const QString& text);

// The value of a text that is a number as a whole: surrounding blanks, a leading or trailing
// sign, parentheses for a negative number, the shekel sign, thousands separators in the
// whole part, one decimal point and an exponent are accepted. The empty text is no number.
std::optional<double> numericValue(const QString& text);
inline bool isNumericText(const QString& text) { return numericValue(text).has_value(); }

// The value in its shortest decimal form, up to 15 significant digits ("12.5", "3", "-0.25").
QString shortestNumberText(double value);

// The value written by a number pattern: "0" a digit always written, "#" a digit written
// when there is one, "." the decimal point, "," (in the whole part) thousands separators;
// any other character is copied where it stands ("0000/00" writes 123456 as 1234/56).
// Decimals are rounded half away from zero on the value's 15 significant digits.
QString formatNumber(double value, const QString& pattern);

// The date of a text written day, month, year ("1/5/2014", "01.05.14"); blanks around the
// parts are allowed; a two-digit year takes the century as YearTo4Digits does.
std::optional<QDate> dateFromText(const QString& text);

}  // namespace gvia
