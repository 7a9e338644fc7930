#include "core/text/HebrewText.h"

#include <QDate>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "core/text/CodePage1255.h"

namespace gvia {

namespace {

constexpr char16_t kShekel = 0x20AA;
constexpr unsigned char kDosAlef = 0x80;
constexpr unsigned char kDosTav = 0x9A;
constexpr unsigned char kWinAlef = 0xE0;
constexpr unsigned char kWinTav = 0xFA;
constexpr int kDosToWin = kWinAlef - kDosAlef;  // 96

constexpr bool isBracket(char16_t c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}';
}

constexpr char16_t mirror(char16_t c) {
  switch (c) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '<':
      return '>';
    case '>':
      return '<';
    case '[':
      return ']';
    case ']':
      return '[';
    case '{':
      return '}';
    case '}':
      return '{';
    default:
      return c;
  }
}

constexpr bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char16_t c) { return c == ' ' || c == '\t'; }

bool isDosLetter(unsigned char b) { return b >= kDosAlef && b <= kDosTav; }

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
      t.rtl[b] = (c >= u'\u05D0' && c <= u'\u05EA') || c == u' ' || isBracket(c);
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

QChar MirrorBracket(QChar c) { return QChar(mirror(c.unicode())); }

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

// DosVisualToWinLogical into `o`, which has room for the `n` characters.
void dosVisualToLogicalInto(const unsigned char* in, qsizetype n, char16_t* o) {
  if (n == 0) return;
  const DosTables& t = dosTables();
  if (numericImpl(n, [&](qsizetype i) { return t.plain[in[i]]; })) {
    for (qsizetype i = 0; i < n; ++i) o[i] = t.plain[in[i]];
    return;
  }
  // The runs come out last first, a right-to-left run reversed: so a right-to-left character
  // lands where the whole line reversed would put it. Reverse the whole line (mirroring is
  // harmless, the left-to-right characters hold no brackets), then turn each left-to-right run
  // back into its own order. The runs are found in a bit mask of the left-to-right bytes, so
  // that a line of many short runs costs little more than a long one.
  const qsizetype words = (n + 63) / 64;
  std::array<quint64, 4> local{};
  std::vector<quint64> heap;
  quint64* ltr = local.data();
  if (words > qsizetype(local.size())) {
    heap.resize(size_t(words));
    ltr = heap.data();
  }
  for (qsizetype w = 0; w < words; ++w) {
    const qsizetype base = w * 64;
    const qsizetype len = std::min<qsizetype>(64, n - base);
    quint64 m = 0;
    for (qsizetype k = 0; k < len; ++k) {
      const unsigned char b = in[base + k];
      o[n - 1 - base - k] = t.mirrored[b];
      m |= quint64(!t.rtl[b]) << k;
    }
    ltr[w] = m;
  }
  // The first position at or after `from` that is (or is not) left to right; n when none.
  const auto next = [&](qsizetype from, bool leftToRight) -> qsizetype {
    qsizetype w = from >> 6;
    if (w >= words) return n;
    quint64 m = (leftToRight ? ltr[w] : ~ltr[w]) & (~quint64(0) << (from & 63));
    while (m == 0) {
      if (++w >= words) return n;
      m = leftToRight ? ltr[w] : ~ltr[w];
    }
    return std::min(n, (w << 6) + std::countr_zero(m));
  };
  for (qsizetype start = next(0, true); start < n;) {
    const qsizetype end = next(start + 1, false);
    if (end - start > 1) std::reverse(o + n - end, o + n - start);
    start = next(end, true);
  }
}

}  // namespace

QString DosVisualToWinLogical(QByteArrayView dos) {
  const qsizetype n = dos.size();
  if (n == 0) return {};
  QString out(n, Qt::Uninitialized);
  dosVisualToLogicalInto(reinterpret_cast<const unsigned char*>(dos.data()), n,
                         reinterpret_cast<char16_t*>(out.data()));
  return out;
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
