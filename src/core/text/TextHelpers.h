#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <optional>

#include "core/text/HebrewText.h"

namespace gvia {

// Small text routines shared by the writers of fixed-width files (requests to the Execution
// Office, bank files), the readers of the mail files and the text and HTML reports.
//
// Widths are counted in characters of the DOS code page 862, one byte each: every character
// of the text is one, a character outside the basic plane (two UTF-16 units) is one too.

// The width of a text in a fixed-width field.
qsizetype fieldWidth(QStringView text);

// The text without the blanks around it, as QStringView::trimmed gives it, at no cost where it
// starts and ends with a printable ASCII character or a Hebrew letter, as most texts do.
inline QStringView TrimmedView(QStringView text) {
  const auto printable = [](char16_t c) { return (c > u' ' && c < 0x7F) || IsHebrewLetter(c); };
  if (text.isEmpty() || (printable(text.front().unicode()) && printable(text.back().unicode()))) return text;
  return text.trimmed();
}

// --- Fixed-width fields -------------------------------------------------------------------
// N - L blanks and the text when it is shorter than N, otherwise its first N characters.
QString PadLeftSpaces(const QString& text, int width);
// The Bank Hapoalim data file pads the same way.
inline QString PadLeftSpacesHapoalim(const QString& text, int width) { return PadLeftSpaces(text, width); }
// The text and N - L blanks when it is shorter than N, otherwise its first N characters.
QString PadRightSpaces(const QString& text, int width);
// N - L zeros and the text. A number never loses digits to the width: leading zeros beyond it
// are dropped, and a text that still does not fit throws a GviaError.
QString PadLeftZeros(const QString& text, int width);
// N zeros; nothing for N at or below 0.
QString StringOfZeros(int count);
// The amount in agorot, formatted with a pattern of digit places such as "000000000000000"
// ("0" a place always written, "#" one written only when needed): 1234.5 gives
// 000000000123450. The amount is taken to 15 significant digits and rounded half away from
// zero. A pattern with anything but digit places throws a GviaError.
QString FormatAgorot(double amount, const QString& format);

// --- Dates --------------------------------------------------------------------------------
// The date as eight digits, year, month, day ("20140515"); a null date gives the empty text.
QString DateToYyyymmdd(const QDate& date);
// Eight digits year, month, day as day/month/year: the last two characters, "/", the fifth
// and sixth, "/", the first four. A text of another length is cut the same way.
QString YyyymmddToDate(const QString& text);

// --- Text sheets and reports --------------------------------------------------------------
// The number right-aligned for a proportional font: 2 x (N - L) blanks (a blank is about half
// a digit wide), then its value rounded to a whole number with at least L digits. A text that
// is not a number keeps its characters after the blanks.
QString FormatNumToWidth(const QString& text, int width);
// The text and 2 x (N - L) + 4 blanks; never cut.
QString PadTextToWidth(const QString& text, int width);
// "כן" for any true flag, "לא" for false, the empty text for a missing (null) value.
QString BoolToKenLo(const QVariant& flag);
// Rewrites every execution-office number written 12-34567-89-0 as 0-89-34567-12; everything
// else stays as it is.
QString FixTikHozlpNumOrder(const QString& text);
// Carriage returns become ".", line feeds go.
QString JoinLinesWithDot(const QString& text);
// True when the text holds a carriage return, or a "-", "=", "/" or "\" right after a digit.
bool HasLineBreakOrNumSep(const QString& text);
// One paragraph of an HTML page, every element it opens closed inside it. The text and the
// attribute values are escaped.
QString HtmlParagraph(const QString& text, const QString& alignment, const QString& fontName, int size,
                      bool bold, bool underline, bool italic);

// --- Small filters ------------------------------------------------------------------------
// The text without the character; a second argument that is not exactly one character
// removes nothing.
QString RemoveChar(const QString& text, const QString& ch);
// Only the digits 0 to 9.
QString DigitsOnly(const QString& text);
// The text without its dashes.
QString RemoveDashes(const QString& text);
// The plain form of typographic punctuation, as a word processor or a mail puts it in a name or
// an address: curly apostrophes and quotes become ' and ", en and em dashes and the minus sign
// become -, wide blanks a blank, and the invisible direction and joining marks go. None when the
// text has nothing to change.
std::optional<QString> PlainPunctuation(QStringView text);
// Whether a character shows nothing, by its Unicode class: a format mark (direction marks and
// embeddings, zero-width spaces and joiners, the word joiner, the byte-order mark, the soft
// hyphen, tags) or any other character Unicode calls default-ignorable (the combining grapheme
// joiner, variation selectors, the Hangul fillers).
bool ShowsNothing(char32_t c);
// A number written with separators ("51-234567", "12 345/6") as its digits alone; any other text
// (no digit, or a letter among them) as it stands. A separator is judged by its Unicode class:
// a blank or a dash of any kind (no-break spaces, the maqaf, the minus sign), the slash, the dot,
// and the marks that show nothing (direction marks, zero-width spaces).
QString DigitsOfSeparatedNumber(const QString& text);
// A telephone fitted to a field of `width` characters: as typed when it fits, else without its
// surrounding blanks, else its digits only ("052-1234567" becomes "0521234567"); none when even
// its digits are too many, for a number is never cut.
std::optional<QString> FitPhone(const QString& text, int width);

// --- Postal codes ---------------------------------------------------------------------------
// A postal code as the register holds it: the address boxes keep seven places with zeros in
// front ("0031000" is 31000), a seven-digit code extends the five-digit one its first five
// digits give ("3100000"), and an import may keep the five digits as they came ("31000").
// Blanks and dashes between the digits are skipped ("31 000").
// The five digits a file sent to the Execution Office or a bank carries: zeros in front dropped
// down to five digits, a longer code cut to its first five. Empty for no code (blank or zeros);
// a text that is no code (letters) comes back trimmed, for the sender's field check to name it.
QString PostalCodeToSend(const QString& stored);
// The code as an address shows or prints it: zeros in front dropped down to five digits, a
// seven-digit code whole. Empty for no code and for a text that is none (an address prints no
// letters for a postal code).
QString PostalCodeShown(const QString& stored);

// --- Lists in a message -------------------------------------------------------------------
// The first `most` lines, one a line, and where there are more, a last line `more` that tells in
// its %1 how many were left out ("ועוד %1 תיקים."): a long list named in a message.
QString FirstLines(const QStringList& lines, int most, const QString& more);
// The first ten items joined by ", ", then " ועוד N" for the N left out: the numbers a notice
// or a question names.
QString SomeOf(const QStringList& items);

}  // namespace gvia
