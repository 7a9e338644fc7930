#include "core/text/HebrewText.h"

#include <QDate>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/CodePage1255.h"

namespace gvia {

namespace {

constexpr char16_t kShekel = 0x20AA;
constexpr unsigned char kDosAlef = 0x80;
constexpr unsigned char kDosTav = 0x9A;
constexpr unsigned char kWinAlef = 0xE0;
constexpr unsigned char kWinTav = 0xFA;
constexpr int kDosToWin = kWinAlef - kDosAlef;  // 96
// The letters' characters: alef (U+05D0) to tav (U+05EA), reached from their DOS bytes by adding
// kLetterLowShift to the byte, which never carries, and putting kLetterHigh above it.
constexpr char16_t kUnicodeAlef = 0x05D0;
constexpr int kLetterHigh = kUnicodeAlef >> 8;
constexpr int kLetterLowShift = (kUnicodeAlef & 0xFF) - kDosAlef;
static_assert(kLetterLowShift > 0 && kDosTav + kLetterLowShift < 0x100);

constexpr bool isBracket(char16_t c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}';
}

constexpr char16_t mirror(char16_t c) { return MirrorBracket(QChar(c)).unicode(); }

constexpr bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char16_t c) { return c == ' ' || c == '\t'; }

bool isDosLetter(unsigned char b) { return b >= kDosAlef && b <= kDosTav; }
// A byte that reads as a Hebrew letter: a letter of code page 862 or of 1255.
bool isLetterByte(unsigned char b) { return isDosLetter(b) || (b >= kWinAlef && b <= kWinTav); }

// Every DOS byte read as text: a letter as its Hebrew letter, any other byte as the 1255
// character of the same value; once as it stands and once mirrored; and whether it belongs to
// a right-to-left run (letters of either code page, the blank and the brackets).
struct DosTables {
  std::array<char16_t, 256> plain{};
  std::array<char16_t, 256> mirrored{};
  std::array<bool, 256> rtl{};
};

const DosTables& dosTables() {
  static const DosTables tables = [] {
    DosTables t;
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const unsigned char win = isDosLetter(byte) ? static_cast<unsigned char>(b + kDosToWin) : byte;
      t.plain[b] = cp1255ToUnicode(win);
      t.mirrored[b] = mirror(t.plain[b]);
      const char16_t c = t.plain[b];
      t.rtl[b] = IsHebrewLetter(c) || c == u' ' || isBracket(c);
    }
    return t;
  }();
  return tables;
}

// The DOS byte of each character up to the end of the Hebrew block (U+05FF), -1 for none; the
// writer of fixed-width fields looks every character up here first.
struct DosBytes {
  std::array<short, 0x600> of{};
};

const DosBytes& dosBytes() {
  static const DosBytes bytes = [] {
    DosBytes t;
    for (int u = 0; u < 0x600; ++u) {
      int b = unicodeToCp1255(char16_t(u));
      if (b >= kWinAlef && b <= kWinTav) b -= kDosToWin;
      t.of[u] = short(b);
    }
    return t;
  }();
  return bytes;
}

// The number test over any kind of text, read one UTF-16 unit at a time through `at`.
template <typename At>
bool numericImpl(qsizetype n, At at) {
  qsizetype b = 0;
  qsizetype e = n;
  const auto trim = [&] {
    while (b < e && isBlank(at(b))) ++b;
    while (e > b && isBlank(at(e - 1))) --e;
  };
  trim();
  if (b == e) return false;
  bool parens = false;
  if (at(b) == '(') {
    if (e - b < 2 || at(e - 1) != ')') return false;
    parens = true;
    ++b;
    --e;
    trim();
  }
  bool sign = false;
  bool currency = false;
  // A sign and the shekel sign, in either order, before or after the number.
  const auto signs = [&] {
    for (;;) {
      if (b == e) return;
      const char16_t c = at(b);
      if ((c == '+' || c == '-') && !sign && !parens) {
        sign = true;
      } else if (c == kShekel && !currency) {
        currency = true;
      } else {
        return;
      }
      ++b;
      while (b < e && isBlank(at(b))) ++b;
    }
  };
  signs();
  qsizetype digits = 0;
  bool point = false;
  while (b < e) {
    const char16_t c = at(b);
    if (isDigit(c)) {
      ++digits;
    } else if (c == ',' && !point && digits > 0) {
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++b;
  }
  if (digits == 0) return false;
  if (b < e && (at(b) == 'e' || at(b) == 'E')) {
    ++b;
    if (b < e && (at(b) == '+' || at(b) == '-')) ++b;
    qsizetype expDigits = 0;
    while (b < e && isDigit(at(b))) ++b, ++expDigits;
    if (expDigits == 0) return false;
  }
  while (b < e && isBlank(at(b))) ++b;
  signs();
  return b == e;
}

// One part of a date: one to four digits.
bool datePart(QStringView s, int& value, qsizetype& width) {
  width = s.size();
  if (width < 1 || width > 4) return false;
  value = 0;
  for (QChar c : s) {
    if (!isDigit(c.unicode())) return false;
    value = value * 10 + (c.unicode() - '0');
  }
  return true;
}

int fullYear(int year, qsizetype width) {
  if (width > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

bool IsNumericText(QStringView text) {
  return numericImpl(text.size(), [&](qsizetype i) { return text[i].unicode(); });
}

bool IsDateText(QStringView text) {
  text = text.trimmed();
  qsizetype firstSep = -1;
  for (qsizetype i = 0; i < text.size() && firstSep < 0; ++i)
    if (text[i] == u'/' || text[i] == u'.' || text[i] == u'-') firstSep = i;
  if (firstSep < 0) return false;
  const QChar sep = text[firstSep];
  const auto parts = text.split(sep);
  if (parts.size() < 2 || parts.size() > 3) return false;
  int v[3] = {0, 0, 0};
  qsizetype w[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i)
    if (!datePart(parts[i], v[i], w[i])) return false;
  if (parts.size() == 2) return QDate::isValid(2000, v[1], v[0]);  // a leap year, so 29/2 passes
  if (w[0] == 4) return QDate::isValid(v[0], v[1], v[2]);
  return QDate::isValid(fullYear(v[2], w[2]), v[1], v[0]);
}

QString ReverseMirrored(QStringView text) {
  QString out(text.size(), Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = text.size(); i > 0;) {
    const char16_t c = text[i - 1].unicode();
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(text[i - 2].unicode())) {
      // A character outside the basic plane is two units; it keeps them in their order.
      *o++ = text[i - 2].unicode();
      *o++ = c;
      i -= 2;
    } else {
      *o++ = mirror(c);
      --i;
    }
  }
  return out;
}

QString ReverseUnlessNumOrDate(QStringView text) {
  if (IsNumericText(text) || IsDateText(text)) return text.toString();
  return ReverseMirrored(text);
}

namespace {

// Sixteen DOS bytes as characters: at `fwd` in their own order, at `rev` last first with the
// brackets mirrored. Returns the bits of the bytes that are left to right (the first byte in the
// lowest bit); `letters` is set when one of them is a Hebrew letter.
std::uint32_t convertChunk(const DosTables& t, const unsigned char* in, char16_t* fwd, char16_t* rev,
                           bool& letters) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i zero = _mm_setzero_si128();
  // Bytes from 0x01 up to the last letter (the whole of a usual line): the ASCII bytes are their
  // own characters, the letters (the sign bit) move to the Hebrew block, and a bracket turns into
  // its partner by flipping one or two bits: ( ) differ in 0x01, < > in 0x02, [ ] and { } in
  // 0x06, and [ { and ] } only in 0x20. A NUL (read as a blank) goes the way of the table.
  // (One less than the byte, wrapping a NUL round to 0xFF, is at most one less than tav.)
  const __m128i usual = _mm_cmpeq_epi8(
      _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(char(kDosTav - 1))), zero);
  if (_mm_movemask_epi8(usual) == 0xFFFF) {
    const auto eq = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    const auto masked = [&](char m) { return _mm_and_si128(v, _mm_set1_epi8(m)); };
    const __m128i round = eq(masked(char(0xFE)), '(');
    const __m128i angle = eq(masked(char(0xFD)), '<');
    const __m128i square = masked(char(0xDF));
    const __m128i other = _mm_or_si128(eq(square, '['), eq(square, ']'));
    const __m128i flip = _mm_or_si128(_mm_and_si128(round, _mm_set1_epi8(1)),
                                      _mm_or_si128(_mm_and_si128(angle, _mm_set1_epi8(2)),
                                                   _mm_and_si128(other, _mm_set1_epi8(6))));
    const __m128i rtl = _mm_or_si128(_mm_or_si128(round, angle), _mm_or_si128(other, eq(v, ' ')));
    const int letterBits = _mm_movemask_epi8(v);
    letters = letters || letterBits != 0;
    // Widened to characters byte by byte: a letter's low byte moves up by the same amount for
    // every letter (alef to tav stay within one 256 block), its high byte is the Hebrew block's.
    // The mirrored characters differ only in the flipped bits of the brackets' low bytes.
    const __m128i letter = _mm_cmplt_epi8(v, zero);
    const __m128i low = _mm_add_epi8(v, _mm_and_si128(letter, _mm_set1_epi8(char(kLetterLowShift))));
    const __m128i high = _mm_and_si128(letter, _mm_set1_epi8(char(kLetterHigh)));
    const __m128i lowMirrored = _mm_xor_si128(low, flip);
    const auto reversed = [](__m128i half) {
      return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(half, 0x1B), 0x1B), 0x4E);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fwd), _mm_unpacklo_epi8(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fwd + 8), _mm_unpackhi_epi8(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rev), reversed(_mm_unpackhi_epi8(lowMirrored, high)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rev + 8), reversed(_mm_unpacklo_epi8(lowMirrored, high)));
    return ~std::uint32_t(_mm_movemask_epi8(rtl) | letterBits) & 0xFFFF;
  }
#endif
  std::uint32_t ltr = 0;
  for (int k = 0; k < 16; ++k) {
    fwd[k] = t.plain[in[k]];
    rev[15 - k] = t.mirrored[in[k]];
    ltr |= std::uint32_t(!t.rtl[in[k]]) << k;
    letters = letters || isLetterByte(in[k]);
  }
  return ltr;
}

// Copies `len` characters from `from` to `to`; when `len` is at most 16, both places must have
// room for sixteen, and the characters past `len` at `to` are left as they were.
void moveRun(const char16_t* from, char16_t* to, qsizetype len) {
#if defined(__SSE2__)
  if (len <= 16) {
    // Lanes 0 to len - 1 of the mask are set.
    alignas(16) static constexpr std::array<std::uint16_t, 32> kLanes = [] {
      std::array<std::uint16_t, 32> m{};
      for (int i = 0; i < 16; ++i) m[size_t(i)] = 0xFFFF;
      return m;
    }();
    const auto blend = [](const char16_t* f, char16_t* d, const std::uint16_t* mask) {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(m, src), _mm_andnot_si128(m, dst)));
    };
    blend(from, to, kLanes.data() + 16 - len);
    blend(from + 8, to + 8, kLanes.data() + 24 - len);
    return;
  }
#endif
  std::memcpy(to, from, size_t(len) * sizeof(char16_t));
}

// The room past the end of a line that the run copies below may write into (leaving it as it
// was).
constexpr qsizetype kRunRoom = kDosVisualRoom;

// DosVisualToWinLogical into `o`, which has room for the `n` characters, or for n + kRunRoom
// when `roomy`: the line is then put together in place instead of in a buffer of its own.
void dosVisualToLogicalInto(const unsigned char* in, qsizetype n, char16_t* o, bool roomy = false) {
  if (n == 0) return;
  const DosTables& t = dosTables();
  // The runs come out last first, a right-to-left run reversed: so a right-to-left character
  // lands where the whole line reversed would put it. The whole line is converted twice, in its
  // own order (`fwd`) and reversed with the brackets mirrored (`rev`); then each left-to-right
  // run is copied from `fwd` over its place in `rev`. The runs are found in a bit mask of the
  // left-to-right bytes, and a run of up to sixteen characters is copied as one block (the
  // buffers keep sixteen characters of room past the line for it), so that a line of many short
  // runs costs little more than a long one.
  constexpr qsizetype kRoom = kRunRoom;
  QVarLengthArray<char16_t, 256 + kRoom> fwd(n + kRoom);
  QVarLengthArray<char16_t, 256 + kRoom> own(roomy ? 0 : n + kRoom);
  char16_t* const rev = roomy ? o : own.data();
  const qsizetype words = (n + 63) / 64;
  QVarLengthArray<quint64, 4> ltr(words);
  std::fill(ltr.begin(), ltr.end(), 0);
  bool letters = false;
  qsizetype i = 0;
  for (; i + 16 <= n; i += 16)
    ltr[i >> 6] |= quint64(convertChunk(t, in + i, fwd.data() + i, rev + n - i - 16, letters)) << (i & 63);
  for (; i < n; ++i) {
    fwd[i] = t.plain[in[i]];
    rev[n - 1 - i] = t.mirrored[in[i]];
    ltr[i >> 6] |= quint64(!t.rtl[in[i]]) << (i & 63);
    letters = letters || isLetterByte(in[i]);
  }
  // A line with a Hebrew letter is never a number; a number comes back as it stands.
  if (!letters && numericImpl(n, [&](qsizetype k) { return fwd[k]; })) {
    std::memcpy(o, fwd.data(), size_t(n) * sizeof(char16_t));
    return;
  }
  // The run starts and ends of each word of the mask (an end is the first byte after a run),
  // paired in order; a run still open at the end of a word goes on into the next.
  qsizetype open = -1;
  const auto restore = [&](qsizetype s, qsizetype e) { moveRun(fwd.data() + s, rev + n - e, e - s); };
  for (qsizetype w = 0; w < words; ++w) {
    const quint64 m = ltr[w];
    const quint64 before = (m << 1) | (open >= 0 ? 1 : 0);
    quint64 starts = m & ~before;
    quint64 ends = ~m & before;
    const qsizetype base = w << 6;
    if (open >= 0 && ends) {
      restore(open, base + std::countr_zero(ends));
      ends &= ends - 1;
      open = -1;
    }
    while (starts) {
      const qsizetype s = base + std::countr_zero(starts);
      starts &= starts - 1;
      if (ends) {
        restore(s, base + std::countr_zero(ends));
        ends &= ends - 1;
      } else {
        open = s;
      }
    }
  }
  if (open >= 0) restore(open, n);
  if (!roomy) std::memcpy(o, rev, size_t(n) * sizeof(char16_t));
}

}  // namespace

QString DosVisualToWinLogical(QByteArrayView dos) {
  const qsizetype n = dos.size();
  if (n == 0) return {};
  // Built in the string itself, with room for the run copies past its end.
  QString out(n + kRunRoom, Qt::Uninitialized);
  dosVisualToLogicalInto(reinterpret_cast<const unsigned char*>(dos.data()), n,
                         reinterpret_cast<char16_t*>(out.data()), true);
  out.truncate(n);
  return out;
}

void WriteDosVisualToWinLogical(QByteArrayView dos, char16_t* out) {
  dosVisualToLogicalInto(reinterpret_cast<const unsigned char*>(dos.data()), dos.size(), out, true);
}

QString DosToWinKeepOrder(QByteArrayView dos) {
  const DosTables& t = dosTables();
  QString out(dos.size(), Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = 0; i < dos.size(); ++i) o[i] = t.mirrored[static_cast<unsigned char>(dos[i])];
  return out;
}

QString DosToWinPlain(QByteArrayView dos) {
  const DosTables& t = dosTables();
  QString out(dos.size(), Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = 0; i < dos.size(); ++i) o[i] = t.plain[static_cast<unsigned char>(dos[i])];
  return out;
}

QString DosToWinHeb(QByteArrayView dos) {
  qsizetype b = 0;
  qsizetype e = dos.size();
  while (b < e && dos[b] == ' ') ++b;
  while (e > b && dos[e - 1] == ' ') --e;
  const DosTables& t = dosTables();
  QString result;
  QString hebrew;
  QString digits;
  QString others;
  for (qsizetype i = b; i < e; ++i) {
    const auto c = static_cast<unsigned char>(dos[i]);
    const bool last = i == e - 1;
    const auto next = last ? static_cast<unsigned char>(0) : static_cast<unsigned char>(dos[i + 1]);
    // The end of the line counts as a character that is not a Hebrew letter.
    const bool nextIsLetter = !last && isDosLetter(next);
    if (isDosLetter(c)) {
      hebrew.prepend(QChar(t.plain[c]));
      if (!nextIsLetter) {
        result.prepend(hebrew);
        hebrew.clear();
      }
      continue;
    }
    if (isDigit(c)) {
      digits.append(QChar(c));
      if (!last && next == ' ') digits.prepend(u' ');
    } else {
      others.append(QChar(t.plain[c]));
    }
    if (last || nextIsLetter) {
      result.prepend(digits + others);
      digits.clear();
      others.clear();
    }
  }
  return result;
}

namespace {

// The DOS byte of one UTF-16 unit: Hebrew letters to code page 862, other characters as code
// page 1255 holds them, "?" where neither holds it.
char dosByteOf(const DosBytes& t, char16_t c) {
  int byte;
  if (c < 0x600) {
    byte = t.of[c];
  } else {
    byte = unicodeToCp1255(c);
    if (byte >= kWinAlef && byte <= kWinTav) byte -= kDosToWin;
  }
  return byte < 0 ? '?' : static_cast<char>(byte);
}

// WinCharToDos into `o`, which has room for one byte per UTF-16 unit; returns the bytes written.
qsizetype winCharToDosInto(QStringView text, char* o) {
  const DosBytes& t = dosBytes();
  char* const first = o;
  const char16_t* in = text.utf16();
  for (qsizetype i = text.size(); i > 0; --i) {
    const char16_t c = in[i - 1];
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(in[i - 2])) {
      --i;  // one character outside the basic plane, one "?"
      *o++ = '?';
    } else {
      *o++ = dosByteOf(t, c);
    }
  }
  return o - first;
}

// WinLogicalToDosVisual into `o`, which has room for one byte per UTF-16 unit; returns the
// bytes written.
qsizetype winLogicalToDosVisualInto(QStringView text, char* o) {
  // winCharToDosInto gives the DOS bytes last character first; a number stays as typed.
  const qsizetype n = winCharToDosInto(text, o);
  auto* b = reinterpret_cast<unsigned char*>(o);
  if (IsNumericText(text)) {
    std::reverse(b, b + n);
    return n;
  }
  // The reader reverses the line with its brackets mirrored and then turns each left-to-right
  // run back: so mirror the brackets here and turn every left-to-right run round once already.
  const DosTables& t = dosTables();
  for (qsizetype i = 0; i < n; ++i)
    if (isBracket(b[i])) b[i] = static_cast<unsigned char>(mirror(b[i]));
  for (qsizetype i = 0; i < n;) {
    if (t.rtl[b[i]]) {
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && !t.rtl[b[j]]) ++j;
    std::reverse(b + i, b + j);
    i = j;
  }
  return n;
}

}  // namespace

qsizetype WriteWinCharToDosInOrder(QStringView text, char* out) {
  const DosBytes& t = dosBytes();
  const char16_t* in = text.utf16();
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = dosByteOf(t, in[i]);
  return text.size();
}

QByteArray WinCharToDos(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  out.truncate(winCharToDosInto(text, out.data()));
  return out;
}

QByteArray WinLogicalToDosVisual(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  out.truncate(winLogicalToDosVisualInto(text, out.data()));
  return out;
}

qsizetype WriteWinLogicalToDosVisualChecked(QStringView text, char* out) {
  const qsizetype n = winLogicalToDosVisualInto(text, out);
  // Read the bytes back as the DOS reader does, without a string of its own for short fields.
  QVarLengthArray<char16_t, 256> back(n);
  dosVisualToLogicalInto(reinterpret_cast<const unsigned char*>(out), n, back.data());
  return QStringView(back.data(), n) == text ? n : -1;
}

bool AppendWinLogicalToDosVisualChecked(QStringView text, QByteArray& out) {
  const qsizetype start = out.size();
  out.resize(start + text.size());
  const qsizetype n = WriteWinLogicalToDosVisualChecked(text, out.data() + start);
  out.truncate(n < 0 ? start : start + n);
  return n >= 0;
}

std::optional<QByteArray> WinLogicalToDosVisualChecked(QStringView text) {
  QByteArray out;
  if (!AppendWinLogicalToDosVisualChecked(text, out)) return std::nullopt;
  return out;
}

QString LogicalToVisual(QStringView text) {
  const auto isNumberChar = [](char16_t c) {
    return isDigit(c) || c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '$' || c == '.' ||
           c == ',';
  };
  QString out(text.size(), Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = text.size(); i > 0;) {
    const char16_t c = text[i - 1].unicode();
    if (isNumberChar(c)) {
      qsizetype j = i - 1;
      while (j > 0 && isNumberChar(text[j - 1].unicode())) --j;
      for (qsizetype k = j; k < i; ++k) *o++ = text[k].unicode();
      i = j;
    } else if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(text[i - 2].unicode())) {
      *o++ = text[i - 2].unicode();
      *o++ = c;
      i -= 2;
    } else {
      *o++ = mirror(c);
      --i;
    }
  }
  return out;
}

}  // namespace gvia
