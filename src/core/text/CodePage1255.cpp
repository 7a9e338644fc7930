/*
 * Converts between Windows-1255 bytes and UTF-16 through tables built at compile time. The upper
 * half of the code page is written out once; the decode table is derived from it and the Hebrew
 * reverse table from the decode table, so the two directions cannot drift apart. Decoding gives
 * one character for each byte and has no failure case. Encoding puts a question mark where the
 * code page has no byte for a character.
 */
#include "core/text/CodePage1255.h"

#include <array>

namespace gvia {

namespace {

// Bytes 0x80 to 0xFF; 0 marks a byte 1255 leaves undefined.
constexpr char16_t kHigh[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0,      0x2039, 0,      0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0,      0x203A, 0,      0,      0,      0,       // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,  // C0
    0x05B8, 0x05B9, 0x05BA, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,  // C8
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,  // D0
    0x05F4, 0,      0,      0,      0,      0,      0,      0,       // D8
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,  // E0
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,  // E8
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,  // F0
    0x05E8, 0x05E9, 0x05EA, 0,      0,      0x200E, 0x200F, 0,       // F8
};

// Gives each undefined byte a character of its own, so that it survives decoding and encoding
// again: 0x81 becomes U+0081, and 0xD9 becomes 0xF700 + 0xD9 = U+F7D9, in the private use area.
constexpr char16_t undefinedStandIn(unsigned char byte) {
  return byte < 0xA0 ? char16_t(byte) : char16_t(0xF700 + byte);
}

constexpr std::array<char16_t, 256> makeDecodeTable() {
  std::array<char16_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    if (b == 0) {
      t[b] = char16_t(kNulReadsAs);
    } else if (b < 0x80) {
      t[b] = char16_t(b);
    } else {
      const char16_t u = kHigh[b - 0x80];
      t[b] = u ? u : undefinedStandIn(static_cast<unsigned char>(b));
    }
  }
  return t;
}

constexpr std::array<char16_t, 256> kDecode = makeDecodeTable();

// The Hebrew block U+0590 to U+05FF, where most non-ASCII text of the office lies.
constexpr std::array<short, 0x70> makeHebrewBlock() {
  std::array<short, 0x70> t{};
  // A code point of the block that no byte decodes to, such as U+0590, keeps -1 and so counts as
  // not encodable.
  for (auto& v : t) v = -1;
  for (int b = 0x80; b < 256; ++b) {
    const char16_t u = kDecode[b];
    // Byte 0xE0 decodes to U+05D0, so index 0x40 receives 0xE0.
    if (u >= 0x0590 && u < 0x0600) t[u - 0x0590] = short(b);
  }
  return t;
}

constexpr std::array<short, 0x70> kHebrewBlock = makeHebrewBlock();

}  // namespace

char16_t cp1255ToUnicode(unsigned char byte) { return kDecode[byte]; }

int unicodeToCp1255(char16_t ch) {
  // ASCII maps to itself, U+0000 included, although decoding turns the byte 0 into kNulReadsAs.
  if (ch < 0x80) return ch;
  if (ch >= 0x0590 && ch < 0x0600) return kHebrewBlock[ch - 0x0590];
  // Characters outside ASCII and the Hebrew block, such as U+20AC at 0x80, are found by scanning
  // the upper half of the decode table.
  for (int b = 0x80; b < 256; ++b)
    if (kDecode[b] == ch) return b;
  return -1;
}

// Makes the same substitution for zero bytes as the decode table, but on the raw bytes, and keeps
// the length.
QByteArray blankNuls(QByteArray bytes) {
  if (bytes.contains('\0')) bytes.replace('\0', kNulReadsAs);
  return bytes;
}

QString decodeCp1255(QByteArrayView bytes) {
  // The characters can start uninitialised because the loop below writes every one of them.
  QString out(bytes.size(), Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = 0; i < bytes.size(); ++i) o[i] = kDecode[static_cast<unsigned char>(bytes[i])];
  return out;
}

QByteArray encodeCp1255(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // A surrogate pair is one character to the reader, so both halves together give a single
    // question mark. A lone surrogate falls through and gets one too, since no byte decodes to it.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      out.append('?');
      ++i;
      continue;
    }
    const int b = unicodeToCp1255(c);
    out.append(b < 0 ? '?' : char(b));
  }
  return out;
}

}  // namespace gvia
