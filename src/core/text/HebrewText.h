#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace gvia {

// Hebrew text between the program and the files of the Execution Office, the banks and the
// older DOS edition. Those files hold DOS code page 862 in visual order (the order of the
// glyphs on a left-to-right screen line); the program holds Unicode in logical order.
//
// The 27 letters stand at 0x80-0x9A in 862 and at 0xE0-0xFA in 1255, in the same order. Every
// other 862 byte is carried over as the 1255 byte of the same value (so a DOS box-drawing byte
// reads as the 1255 character of that byte, and writing it gives the same byte back). The
// rules of order below are the ones our exchanged files were written with; they must not drift.

// True when the whole text reads as a number under the office's Israeli number format:
// surrounding blanks, a leading or trailing sign, parentheses for a negative number, the
// shekel sign, thousands commas, one decimal point and an exponent. The empty text is not.
bool IsNumericText(QStringView text);
// True when the whole text reads as a date under the office's day/month/year format
// (d/m/y, d.m.y or d-m-y with a two- or four-digit year, d/m, or y/m/d with a four-digit year).
bool IsDateText(QStringView text);

// A Hebrew letter, alef (U+05D0) to tav (U+05EA), final forms among them.
constexpr bool IsHebrewLetter(char16_t c) { return c >= 0x05D0 && c <= 0x05EA; }

// The mirror image of ( ) < > [ ] { }; every other character as it is.
constexpr QChar MirrorBracket(QChar c) {
  // The two brackets of a pair differ in the bits flipped here.
  switch (c.unicode()) {
    case u'(':
    case u')':
      return QChar(char16_t(c.unicode() ^ 0x01));
    case u'<':
    case u'>':
      return QChar(char16_t(c.unicode() ^ 0x02));
    case u'[':
    case u']':
    case u'{':
    case u'}':
      return QChar(char16_t(c.unicode() ^ 0x06));
    default:
      return c;
  }
}

// The text from its last character to its first, each bracket mirrored.
QString ReverseMirrored(QStringView text);
// The text itself when it is numeric or a date, otherwise ReverseMirrored of it.
QString ReverseUnlessNumOrDate(QStringView text);

// One line or field of DOS visual Hebrew to logical text. The line is cut into runs of
// right-to-left characters (letters, blanks, brackets) and of left-to-right ones (the rest);
// the runs come out last first, a right-to-left run reversed with its brackets mirrored, a
// left-to-right run in its own order. A numeric text comes back unchanged. Does not trim.
QString DosVisualToWinLogical(QByteArrayView dos);
// The room past the text's end that WriteDosVisualToWinLogical may write into.
inline constexpr qsizetype kDosVisualRoom = 16;
// The same written at `out`, for readers that convert many fields into one buffer: `out` has
// room for dos.size() + kDosVisualRoom characters, and the text takes the first dos.size().
void WriteDosVisualToWinLogical(QByteArrayView dos, char16_t* out);
// DOS Hebrew to text keeping every character's place; only the brackets are mirrored.
QString DosToWinKeepOrder(QByteArrayView dos);
// DOS Hebrew to text keeping every character's place and form, nothing mirrored.
QString DosToWinPlain(QByteArrayView dos);
// The older visual-to-logical reading of one line: trims blanks, reverses the Hebrew runs and
// the order of the runs, writes each other run as its digits and then its other characters,
// and mirrors nothing.
QString DosToWinHeb(QByteArrayView dos);
// Logical text to DOS visual Hebrew for fixed-width output fields: the text from its last
// character to its first, letters to their DOS bytes, nothing mirrored. One byte per
// character; a character neither code page can hold is written as "?".
QByteArray WinCharToDos(QStringView text);
// The same bytes in the text's own order, written at `out`, which has room for one byte per
// UTF-16 unit: one byte per unit (a character outside the basic plane gives two "?"). Returns
// the number of bytes written.
qsizetype WriteWinCharToDosInOrder(QStringView text, char* out);
// Logical text to DOS visual Hebrew that DosVisualToWinLogical reads back to the same text:
// the whole text reversed with its brackets mirrored, except that each run of left-to-right
// characters (digits, Latin letters, punctuation other than blanks and brackets) keeps its
// order; a text that reads as a number is written as it stands. Letters go to their DOS bytes;
// a character neither code page can hold is written as "?".
QByteArray WinLogicalToDosVisual(QStringView text);
// The same for files whose every byte counts: empty, instead of a "?", when a character has no
// DOS byte, and whenever the bytes would not read back through DosVisualToWinLogical as the
// same text.
std::optional<QByteArray> WinLogicalToDosVisualChecked(QStringView text);
// The same bytes appended to `out`, for writers that build a line field by field; false, and
// `out` as it was, where WinLogicalToDosVisualChecked gives nothing.
bool AppendWinLogicalToDosVisualChecked(QStringView text, QByteArray& out);
// The same bytes written at `out`, which has room for one byte per UTF-16 unit of the text, for
// writers that fill a field of a line in place: the number of bytes written, or -1 (and the
// room's contents undefined) where WinLogicalToDosVisualChecked gives nothing.
qsizetype WriteWinLogicalToDosVisualChecked(QStringView text, char* out);

// Logical text to visual order for drawing left to right: the whole text reversed with its
// brackets mirrored, except that each run of number characters (0-9 + - * / % $ . ,) keeps
// its order.
QString LogicalToVisual(QStringView text);

}  // namespace gvia
