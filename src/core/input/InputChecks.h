#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/IndexedTable.h"

namespace gvia {

// Key codes of the entry fields' key-down handlers.
namespace key {
constexpr int Enter = 13, Up = 38, Down = 40, F2 = 113, KeypadDecimal = 110, Period = 190;
}

// The box a refused value shows; the window then gives the field the focus back with its
// whole text selected.
struct InputRefusal {
  QString prompt;
  int style = 0;  // message-box style bits; 0 is a plain notice
  QString title;  // empty: the application's title
};

// What a check of a field's text decided: whether the value was accepted, the text the
// field holds afterwards (rewritten in its form), and the refusal to show, if any. A value
// that is neither accepted nor refused (an empty date box) is left without a message.
struct FieldCheck {
  bool accepted = false;
  QString text;
  std::optional<InputRefusal> refusal;
};

// The focus moves on from a field: Enter and the down arrow go to the next field, the up
// arrow to the previous one; other keys stay.
enum class KeyMove { None, Next, Previous };
KeyMove keyMoveFor(int keyCode);

// The date typed in a field: accepted and written "dd/MM/yyyy" when it is a date of the
// office's years; silently not accepted when it holds no date (an empty box, a blank mask, all
// zeros); otherwise refused (day 00 of a month, as "00/05/2014", among them; a date outside the
// office's years with a message saying so).
FieldCheck CheckDateField(const QString& text);

// The same date test for the principal-sum forms: only the refusal, in a plain notice.
FieldCheck CheckDateValue(const QString& text);

// A sum, read by the one rule of typed numbers (readNumber): with formatTwoDecimals it is
// written "0.00", otherwise as its absolute value in its shortest form. Not accepted means
// BadSchom; a misplaced comma is refused with the message that names the decimal point.
FieldCheck CheckSumField(const QString& text, bool formatTwoDecimals);

// A sum that only a value above 0 makes (a principal), read by the one rule of typed numbers
// (readBoxNumber) and accepted as typed. A text that is no number is refused as CheckTypedBoxes
// refuses it before a save; an empty box, 0 or a negative sum with a message that asks for a
// sum above 0.
FieldCheck CheckSumAboveZero(const QString& text);

// A number (readNumber) written with the pattern; an empty field becomes 0 in the pattern, not
// accepted and without a message.
FieldCheck CheckNumberField(const QString& text, const QString& pattern);

// Before a save: the texts of the boxes that take numbers and dates, read by the one rule of
// typed input (readBoxNumber, typedDate). An empty box, or a blank date mask, passes: the save
// writes it as none. The first text that breaks the rule, numbers before dates, gives its index
// in that order and the refusal to show; nothing when every text holds.
struct TypedBoxRefusal {
  int box = 0;
  InputRefusal refusal;
};
std::optional<TypedBoxRefusal> CheckTypedBoxes(const QStringList& numberTexts,
                                               const QStringList& dateTexts = {});

// A code field of the given length must not be all zeros.
FieldCheck CheckCodeNotZero(const QString& text, int length);

// A record numbered by the field under a two-part key (the key prefix, then the field's
// text written with the field's own pattern), looked up in the table of MainMdbPath by the
// named index. "00" and "000" are refused without a look-up. When found, record stands on it.
struct CodeRecordCheck {
  FieldCheck check;
  std::optional<IndexedTable> record;
};
CodeRecordCheck CheckCodeExists(const QString& text, const QString& keyPrefix, const QString& table,
                                const QString& indexName, const QString& fieldPattern);

// A two-digit year (0 to 99) read in the century nearest the reference year: from 50 years
// before it to 49 after it (reference 2026: 30 is 2030, 75 is 2075, 76 is 1976).
int NearestCenturyYear(int twoDigits, int referenceYear);
// The year the office works in: that of the working date, or of today before a login sets one.
int WorkingYear();
// The date of a text the office typed: as dateFromText, but a two-digit year is read in the
// century nearest the working year, as YearTo4Digits completes it. Any year.
std::optional<QDate> readTypedDate(const QString& text);

// A year typed with one or two digits becomes four, in the century nearest the working year
// (NearestCenturyYear); anything else stays.
// The text is changed in place and returned.
QString YearTo4Digits(QString& yearText);
// A year as older data writes it ("05", "5") in the four digits stored ("2005"), trimmed; an
// empty text, a four-digit year or a text that is no number stays as it is (the request's own
// check names a bad one).
QString StoredYear(QString yearText);
// The last two digits of a stored year, as a court file is written to the banks ("2009" and
// "09" give "09"); an empty text gives an empty one.
QString YearLastTwoDigits(const QString& yearText);

// A year of birth as typed, in the four digits it is stored with. A year of 1 to 99 ("85", or
// "0085" as the box writes it when left) takes the latest century that does not put the birth
// after `today`'s year ("85" in 2025 is 1985, "25" is 2025, "26" is 1926); nothing typed, or 0,
// is "0000" (no year). nullopt for a year that is no year of birth: 100 to 1899, or after
// today's year.
std::optional<QString> BirthYearText(const QString& typed, const QDate& today);
// A stored year of birth as it is sent or printed: one an earlier edition of the debtor window
// stored in the digits typed ("0085", "85") is the whole year by BirthYearText's rule, as the
// window itself now reads it; "0000" (no year), an empty value and a text the window would
// refuse stay as stored. An invalid `today` is the computer's date.
QString StoredBirthYear(const QString& stored, const QDate& today);

// The decimal point typed in a sum box: the value is written in the box's pattern, its
// leading zeros become blanks, the decimals are ".00" and the last two characters are
// selected so that the decimals can be typed over. Keys other than the decimal point give
// nothing.
struct AmountEdit {
  QString text;
  int selectionStart = 0;
  int selectionLength = 0;
};
std::optional<AmountEdit> AmountDecimalKey(int keyCode, const QString& text, const QString& pattern,
                                           int maxLength);

}  // namespace gvia
