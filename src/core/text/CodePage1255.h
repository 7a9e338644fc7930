#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace gvia {

// Windows code page 1255 (Hebrew) at the boundary of the files that use it: HTML pages, rich
// text, older Windows data. Inside the program every text is Unicode.
//
// A NUL byte in a file from outside ends nothing and is not kept: every reader takes it as a
// blank, in a text, a number or a code alike. The byte map below reads it so, and blankNuls
// gives the readers that cut fields from the bytes themselves the same bytes with blanks.
//
// The bytes 1255 leaves undefined still come through a round trip: 0x81, 0x8A, 0x8C-0x90,
// 0x9A and 0x9C-0x9F read as the C1 controls U+0080 + byte (as Windows reads them), and 0xD9-0xDF,
// 0xFB, 0xFC and 0xFF as the private-use characters U+F700 + byte. Writing gives those bytes back.

// The Unicode character of one 1255 byte.
char16_t cp1255ToUnicode(unsigned char byte);
// The 1255 byte of one UTF-16 unit, or -1 when 1255 has no byte for it.
int unicodeToCp1255(char16_t ch);

// The blank a NUL byte of an outside file is read as.
inline constexpr char kNulReadsAs = ' ';
// The bytes with every NUL replaced by kNulReadsAs: what the readers of outside files (TAB.DAT,
// the mail files, the bank files, dBase tables, Zimrak exports) cut their fields from.
QByteArray blankNuls(QByteArray bytes);

// Reads 1255 bytes as text.
QString decodeCp1255(QByteArrayView bytes);
// Writes text as 1255 bytes, one byte per character; a character 1255 cannot hold (a
// surrogate pair counting as one) is written as "?".
QByteArray encodeCp1255(QStringView text);

}  // namespace gvia
