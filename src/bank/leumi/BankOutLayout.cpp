#include "bank/leumi/BankOutLayout.h"

#include <QDate>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/data/CellRows.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/results/Rounding.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

int BankOutLayout::width() const {
  int w = 0;
  for (const BankOutField& f : fields) w += f.width;
  return w;
}

int BankOutLayout::start(int field) const {
  int s = 1;
  for (int i = 0; i < field && i < fields.size(); ++i) s += fields.at(i).width;
  return s;
}

const BankOutField* BankOutLayout::field(const QString& column) const {
  for (const BankOutField& f : fields)
    if (f.column.compare(column, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

namespace {

[[noreturn]] void refuse(const BankOutField& field, const QString& value, const QString& why) {
  throw GviaError(err::General,
                  u"השדה %1 (%2 תווים): הערך \"%3\" %4"_s.arg(field.column).arg(field.width).arg(value, why));
}

QString blanksLeft(const QString& text, int width) {
  return text.size() >= width ? text.left(width) : QString(width - text.size(), u' ') + text;
}

const QString& unwritable() {
  static const QString why = u"יש בו תווים שאינם ניתנים לכתיבה בקובץ"_s;
  return why;
}

// A text written in its own order (the Text and Code rules): every character must have a byte of
// its own in the file, one that reads back as the same character; a "?" in its place would go
// to the bank as data.
void checkBytes(const BankOutField& field, const QString& text, const QString& value) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c < 0x80) continue;
    if (!WinLogicalToDosVisualChecked(QStringView(text).mid(i, 1))) refuse(field, value, unwritable());
  }
}

// A Hebrew text in visual order, fitted to the width: a longer text is cut as typed, so the
// field holds its beginning, and only then turned round; the field reads back through the DOS
// reader as that beginning. A text the file cannot hold (a character without a DOS byte, or an
// order that would not read back) is refused.
QString visualHebrew(const BankOutField& field, const QString& text) {
  const std::optional<QByteArray> dos = WinLogicalToDosVisualChecked(QStringView(text).left(field.width));
  if (!dos) refuse(field, text, unwritable());
  return blanksLeft(DosToWinPlain(*dos), field.width);
}

bool isEmpty(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

// The whole number a value holds: digits only (blanks around them allowed), or a double with no
// fraction. Empty when it is not one.
QString wholeDigits(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) {
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < 0 || d != std::floor(d) || d > 1e15) return {};
    return QString::number(d, 'f', 0);
  }
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  for (QChar c : t)
    if (c < u'0' || c > u'9') return {};
  return t;
}

}  // namespace

namespace {

// The agorot an amount is written with: the sum rounded to the agora half away from zero, as the
// office rounds (through the sum's 15 significant digits), as a whole number.
double centsByRounding(double value) {
  return std::round(std::fabs(RoundTo(value, 2, RoundMode::HalfAwayFromZero)) * 100.0);
}

// The same without the decimal texts that rounding goes through, where that cannot change the
// result: taking a value to 15 significant digits moves it by less than 1e-14 of itself, so
// where the hundredfold lies further than that from a whole number and from a half, its whole
// part and its side of the half stay. -1 where they might not (or where the sum is too large
// to be written anyway): the rounding itself decides then.
double centsStraight(double value) {
  const double x = std::fabs(value * 100.0);
  if (!(x < 1e13)) return -1;
  const double whole = std::floor(x);
  const double fraction = x - whole;
  if (fraction == 0) return whole;
  const double margin = 1e-14 * (x + 1);
  if (fraction <= margin || fraction >= 1 - margin || std::fabs(fraction - 0.5) <= margin) return -1;
  return fraction > 0.5 ? whole + 1 : whole;
}

double centsOf(double value) {
  const double cents = centsStraight(value);
  return cents >= 0 ? cents : centsByRounding(value);
}

constexpr int kAmountWidth = 13;

// The amount form of a sum of whole agorot at `text` (13 units): the whole part to its places,
// a point, two decimals; a minus sign first when `negative`, in the place of the first digit.
// False when the sum does not fit.
template <typename Ch>
bool writeAmount(double cents, bool negative, Ch* text) {
  if (cents >= (negative ? 1e11 : 1e12)) return false;
  // The digits written straight, two at a time, last first: the eight low ones and the rest (at
  // most four, a leading zero of them giving its place to the sign) each taken in 32 bits.
  static constexpr std::array<Ch, 200> kPairs = [] {
    std::array<Ch, 200> p{};
    for (int i = 0; i < 100; ++i) {
      p[std::size_t(2 * i)] = Ch('0' + i / 10);
      p[std::size_t(2 * i + 1)] = Ch('0' + i % 10);
    }
    return p;
  }();
  const auto n = static_cast<quint64>(cents);
  quint32 low = quint32(n % 100000000), high = quint32(n / 100000000);
  Ch* o = text + kAmountWidth;
  const auto pair = [&](quint32& digits) {
    o -= 2;
    std::memcpy(o, &kPairs[2 * (digits % 100)], 2 * sizeof(Ch));
    digits /= 100;
  };
  pair(low);
  *--o = Ch('.');
  for (int i = 0; i < 3; ++i) pair(low);
  pair(high);
  pair(high);
  if (negative) text[0] = Ch('-');
  return true;
}

QString amountText(double value, double cents, bool keepSign) {
  char16_t text[kAmountWidth];
  if (!writeAmount(cents, keepSign && value < 0 && cents > 0, text)) return {};
  return QString(reinterpret_cast<const QChar*>(text), kAmountWidth);
}

QString amountTextByRounding(double value, bool keepSign) {
  if (!std::isfinite(value)) return {};
  return amountText(value, centsByRounding(value), keepSign);
}

}  // namespace

QString BankAmountText(double value, bool keepSign) {
  if (!std::isfinite(value)) return {};
  return amountText(value, centsOf(value), keepSign);
}

QString FormBankOutFieldByRules(const BankOutField& field, const QVariant& value) {
  const int w = field.width;
  if (field.rule == BankOutRule::Fixed) return blanksLeft(field.constant, w);
  if (field.rule == BankOutRule::Blanks) return QString(w, u' ');
  if (isEmpty(value)) {
    if (!field.constant.isEmpty()) return blanksLeft(field.constant, w);
    switch (field.rule) {
      case BankOutRule::Digits:
        return QString(w, u'0');
      case BankOutRule::Amount:
      case BankOutRule::Unsigned:
        return amountTextByRounding(0, false).rightJustified(w, u'0');
      case BankOutRule::Date:
        return QString(w, u'0');
      default:
        return QString(w, u' ');
    }
  }
  QString text = value.toString();
  if (field.rule == BankOutRule::Text || field.rule == BankOutRule::Hebrew || field.rule == BankOutRule::Phone) {
    // A line break inside a field would break the record: a carriage return becomes a dot, a
    // line feed goes, any other control character becomes a blank.
    text = JoinLinesWithDot(text);
    for (QChar& c : text)
      if (c.unicode() < 0x20) c = u' ';
  }
  if (field.rule == BankOutRule::Text || field.rule == BankOutRule::Hebrew || field.rule == BankOutRule::Phone ||
      field.rule == BankOutRule::Code) {
    // A curly apostrophe or quote, an en dash (as a word processor or a mail puts them in a name
    // or an address) has no DOS byte: it goes as its plain form, as to the Execution Office.
    if (std::optional<QString> plain = PlainPunctuation(text)) text = std::move(*plain);
  }
  switch (field.rule) {
    case BankOutRule::Text: {
      const QString t = text.left(w);
      checkBytes(field, t, text);
      return blanksLeft(t, w);
    }
    case BankOutRule::Hebrew:
      return visualHebrew(field, text);
    case BankOutRule::Code: {
      const QString t = text.trimmed();
      if (t.size() > w) refuse(field, text, u"ארוך מהשדה"_s);
      checkBytes(field, t, text);
      return blanksLeft(t, w);
    }
    case BankOutRule::Phone: {
      const std::optional<QString> t = FitPhone(text, w);
      if (!t) refuse(field, text, u"ארוך מהשדה"_s);
      checkBytes(field, *t, text);
      return blanksLeft(*t, w);
    }
    case BankOutRule::Digits: {
      QString d = wholeDigits(value);
      // A number written with separators between its digits ("51-234567", an account "12-3456")
      // is its digits, as every sender takes it; a minus sign before a number is no separator.
      if (const QString t = text.trimmed();
          d.isEmpty() && value.typeId() == QMetaType::QString && !t.isEmpty() && t.front().isDigit() && t.back().isDigit())
        d = wholeDigits(DigitsOfSeparatedNumber(t));
      if (d.isEmpty()) refuse(field, text, u"אינו מספר שלם"_s);
      while (d.size() > w && d.startsWith(u'0')) d.remove(0, 1);
      if (d.size() > w) refuse(field, text, u"ארוך מהשדה"_s);
      return d.rightJustified(w, u'0');
    }
    case BankOutRule::Amount:
    case BankOutRule::Unsigned: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      if (!ok) refuse(field, text, u"אינו סכום"_s);
      const QString a = amountTextByRounding(field.rule == BankOutRule::Unsigned ? std::fabs(d) : d,
                                             field.rule == BankOutRule::Amount);
      if (a.isEmpty() || a.size() > w) refuse(field, text, u"גדול מהשדה"_s);
      return a.rightJustified(w, u'0');
    }
    case BankOutRule::Date: {
      const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : dateFromStorage(value);
      if (!date.isValid()) refuse(field, text, u"אינו תאריך"_s);
      return DateToYyyymmdd(date);
    }
    default:
      return QString(w, u' ');
  }
}

namespace {

// The values a status file is mostly made of (texts, whole numbers, sums, stored dates) are
// formed here straight into the line, without the texts the rules above go through; each
// gives exactly what the rules give. Anything else, and every value the rules refuse, is left
// to the rules: false. Each form is written at a cursor `o` into room the caller has made for
// it (roomFor), and moves the cursor past what it wrote; where it returns false, the caller
// takes the cursor back.

// The room a straight form of the field may take: its width, or an amount's when that is more.
qsizetype roomFor(const BankOutField& field) { return std::max<qsizetype>(field.width, kAmountWidth); }

// A Hebrew letter's DOS byte: alef 0x80 up to tav 0x9A.
constexpr char letterByte(char16_t letter) { return char(0x80 + (letter - 0x05D0)); }
// A character the file holds as a byte of its own that reads back as itself.
constexpr bool ownByte(char16_t c) { return c < 0x80 || IsHebrewLetter(c); }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A line is formed in one of two units: its characters (char16_t), or straight its DOS bytes
// (char) where every character has a byte of its own, an ASCII character itself and a Hebrew
// letter 0x80 up to 0x9A. Putting a character without such a byte as a byte fails (false): the
// line is then formed as characters instead.
inline bool putUnits(char16_t*& o, const char16_t* t, qsizetype n) {
  o = std::copy_n(t, n, o);
  return true;
}
inline bool putUnits(char*& o, const char16_t* t, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = t[i];
    if (c < 0x80)
      *o++ = char(c);
    else if (IsHebrewLetter(c))
      *o++ = letterByte(c);
    else
      return false;
  }
  return true;
}

// `n` characters `c` (ASCII) at `o`, four at a time.
void fillChars(char16_t* o, qsizetype n, char16_t c) {
  const quint64 four = quint64(c) * 0x0001000100010001ULL;
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(o + i, &four, sizeof four);
  for (; i < n; ++i) o[i] = c;
}
void fillChars(char* o, qsizetype n, char16_t c) { std::memset(o, int(c), std::size_t(n)); }

template <typename Ch>
void appendFilled(Ch*& o, qsizetype n, char16_t c) {
  if (n <= 0) return;
  fillChars(o, n, c);
  o += n;
}

template <typename Ch>
bool appendBlanksLeft(Ch*& o, QStringView text, int width) {
  if (text.size() >= width) return putUnits(o, text.utf16(), width);
  const qsizetype pad = width - text.size();
  fillChars(o, pad, u' ');
  o += pad;
  return putUnits(o, text.utf16(), text.size());
}

template <typename Ch>
bool appendEmpty(Ch*& o, const BankOutField& field) {
  const int w = field.width;
  if (!field.constant.isEmpty()) return appendBlanksLeft(o, field.constant, w);
  switch (field.rule) {
    case BankOutRule::Digits:
    case BankOutRule::Date:
      appendFilled(o, w, u'0');
      return true;
    case BankOutRule::Amount:
    case BankOutRule::Unsigned: {
      // The zero sum, zeros on its left to the width.
      appendFilled(o, w - kAmountWidth, u'0');
      writeAmount(0, false, o);
      o += kAmountWidth;
      return true;
    }
    default:
      appendFilled(o, w, u' ');
      return true;
  }
}

bool isBracket(char16_t c) { return MirrorBracket(QChar(c)).unicode() != c; }
bool rightToLeft(char16_t c) { return IsHebrewLetter(c) || c == u' ' || isBracket(c); }

// The text as a Text or Hebrew field holds it (a carriage return a dot, a line feed gone, any
// other control character a blank), cut to the width, at `out`; returns its length.
qsizetype fieldText(QStringView text, int width, char16_t* out) {
  qsizetype n = 0;
  for (const QChar q : text) {
    if (n == width) break;
    const char16_t c = q.unicode();
    if (c == u'\n') continue;
    out[n++] = c == u'\r' ? u'.' : c < 0x20 ? u' ' : c;
  }
  return n;
}

// A text of Hebrew letters and printable ASCII characters at `o` in the visual order the DOS
// conversion writes it in and reads it back from: from its last character to its first with
// its brackets mirrored, each run of left-to-right characters (neither a letter, a blank nor a
// bracket) in its own order; a text without letters that reads as a number as it stands. False
// for any other character, and where the conversion would refuse the text: one without letters
// whose turned form reads as a number, which would read back as that form.
bool writeVisual(const char16_t* t, qsizetype n, char16_t* o) {
  bool letters = false;
  for (qsizetype i = 0; i < n; ++i) {
    if (IsHebrewLetter(t[i]))
      letters = true;
    else if (t[i] < 0x20 || t[i] > 0x7E)
      return false;
  }
  if (!letters && IsNumericText(QStringView(t, n))) {
    std::copy_n(t, n, o);
    return true;
  }
  for (qsizetype i = n; i > 0;) {
    if (rightToLeft(t[i - 1])) {
      *o++ = MirrorBracket(QChar(t[i - 1])).unicode();
      --i;
      continue;
    }
    qsizetype j = i - 1;
    while (j > 0 && !rightToLeft(t[j - 1])) --j;
    o = std::copy(t + j, t + i, o);
    i = j;
  }
  return letters || !IsNumericText(QStringView(o - n, n));
}

template <typename Ch>
bool appendDigits(Ch*& o, int width, QStringView digits) {
  while (digits.size() > width && digits.front() == u'0') digits = digits.mid(1);
  if (digits.size() > width) return false;
  appendFilled(o, width - digits.size(), u'0');
  return putUnits(o, digits.utf16(), digits.size());
}

template <typename Ch>
bool appendAmount(Ch*& o, const BankOutField& field, double value) {
  const double a = field.rule == BankOutRule::Unsigned ? std::fabs(value) : value;
  if (!std::isfinite(a) || field.width < kAmountWidth) return false;
  const double cents = centsOf(a);
  const qsizetype zeros = field.width - kAmountWidth;
  if (!writeAmount(cents, field.rule == BankOutRule::Amount && a < 0 && cents > 0, o + zeros)) return false;
  fillChars(o, zeros, u'0');
  o += field.width;
  return true;
}

template <typename Ch>
void writeDate(int year, int month, int day, Ch* o) {
  const int parts[] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10,
                       month / 10,  month % 10,      day / 10,       day % 10};
  for (int i = 0; i < 8; ++i) o[i] = Ch('0' + parts[i]);
}

template <typename Ch>
bool appendDate(Ch*& o, const QDate& date) {
  int y = 0, m = 0, d = 0;
  date.getDate(&y, &m, &d);
  if (!date.isValid() || y < 1000 || y > 9999) return false;
  writeDate(y, m, d, o);
  o += 8;
  return true;
}

// A date stored in its stored form, "yyyy-MM-dd" (a time may follow).
template <typename Ch>
bool appendStoredDate(Ch*& o, QStringView text) {
  if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return false;
  int digits[8];
  int n = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const char16_t c = text[i].unicode();
    if (!isDigit(c)) return false;
    digits[n++] = c - u'0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int month = digits[4] * 10 + digits[5], day = digits[6] * 10 + digits[7];
  if (year < 1000 || !QDate::isValid(year, month, day)) return false;
  writeDate(year, month, day, o);
  o += 8;
  return true;
}

// A Hebrew field's text of nothing but letters and blanks, with a letter among them, as its DOS
// bytes: the text to the width, turned round (each letter's and blank's mirror is itself), blanks
// on its left; as writeVisual and putUnits give it, in one pass. False, with nothing put, for any
// other text.
bool appendLettersAndBlanks(char*& o, QStringView text, int width) {
  const qsizetype n = std::min<qsizetype>(text.size(), width);
  const char16_t* const t = text.utf16();
  bool letters = false;
  for (qsizetype i = 0; i < n; ++i) {
    if (IsHebrewLetter(t[i]))
      letters = true;
    else if (t[i] != u' ')
      return false;
  }
  if (!letters) return false;
  std::memset(o, ' ', std::size_t(width - n));
  o += width - n;
  for (qsizetype i = n; i > 0; --i) *o++ = t[i - 1] == u' ' ? ' ' : letterByte(t[i - 1]);
  return true;
}

// A value given as text (a stored text, or a number's text for the text rules); `value` is the
// value itself when the caller has it as a QVariant.
template <typename Ch>
bool appendText(Ch*& o, const BankOutField& field, const QVariant* value, QStringView text) {
  const int w = field.width;
  switch (field.rule) {
    case BankOutRule::Text:
    case BankOutRule::Hebrew: {
      if constexpr (std::is_same_v<Ch, char>) {
        if (field.rule == BankOutRule::Hebrew && appendLettersAndBlanks(o, text, w)) return true;
      }
      QVarLengthArray<char16_t, 256> cut(w);
      const qsizetype n = fieldText(text, w, cut.data());
      if (field.rule == BankOutRule::Text) {
        if (!std::all_of(cut.data(), cut.data() + n, [](char16_t c) { return ownByte(c); })) return false;
        return appendBlanksLeft(o, QStringView(cut.data(), n), w);
      }
      if constexpr (std::is_same_v<Ch, char16_t>) {
        if (!writeVisual(cut.data(), n, o + (w - n))) return false;
        fillChars(o, w - n, u' ');
        o += w;
        return true;
      } else {
        QVarLengthArray<char16_t, 256> visual(w);
        if (!writeVisual(cut.data(), n, visual.data())) return false;
        appendFilled(o, w - n, u' ');
        return putUnits(o, visual.data(), n);
      }
    }
    case BankOutRule::Code: {
      const QStringView t = TrimmedView(text);
      if (t.size() > w ||
          !std::all_of(t.utf16(), t.utf16() + t.size(), [](char16_t c) { return ownByte(c); }))
        return false;
      return appendBlanksLeft(o, t, w);
    }
    case BankOutRule::Digits: {
      const QStringView t = TrimmedView(text);
      if (!std::all_of(t.utf16(), t.utf16() + t.size(), [](char16_t c) { return isDigit(c); })) return false;
      return appendDigits(o, w, t);
    }
    case BankOutRule::Amount:
    case BankOutRule::Unsigned: {
      bool ok = false;
      const double d = value ? value->toDouble(&ok) : QVariant(text.toString()).toDouble(&ok);
      return ok && appendAmount(o, field, d);
    }
    case BankOutRule::Date:
      return appendStoredDate(o, text);
    default:
      return false;
  }
}

template <typename Ch>
bool appendWhole(Ch*& o, const BankOutField& field, qint64 n) {
  switch (field.rule) {
    case BankOutRule::Digits: {
      if (n < 0) return false;
      char16_t digits[20];
      qsizetype at = 20;
      do {
        digits[--at] = char16_t(u'0' + n % 10);
        n /= 10;
      } while (n > 0);
      return appendDigits(o, field.width, QStringView(digits + at, 20 - at));
    }
    case BankOutRule::Amount:
    case BankOutRule::Unsigned:
      return appendAmount(o, field, double(n));
    case BankOutRule::Date:
      return false;
    default:
      return appendText(o, field, nullptr, QString::number(n));
  }
}

// The fields whose value does not matter, a constant or blanks: whether the field is one (and
// whether its constant could be put).
enum class Valueless { No, Put, Failed };
template <typename Ch>
Valueless appendValueless(Ch*& o, const BankOutField& field) {
  switch (field.rule) {
    case BankOutRule::Fixed:
      return appendBlanksLeft(o, field.constant, field.width) ? Valueless::Put : Valueless::Failed;
    case BankOutRule::Blanks:
      appendFilled(o, field.width, u' ');
      return Valueless::Put;
    default:
      return Valueless::No;
  }
}

bool appendStraight(char16_t*& o, const BankOutField& field, const QVariant& value) {
  if (appendValueless(o, field) == Valueless::Put) return true;
  const int type = value.typeId();
  if (type == QMetaType::QString) {
    // A Null text holds the empty text.
    const QString& text = *static_cast<const QString*>(value.constData());
    if (TrimmedView(text).isEmpty()) return appendEmpty(o, field);
    return appendText(o, field, &value, text);
  }
  if (value.isNull()) return appendEmpty(o, field);
  switch (type) {
    case QMetaType::LongLong:
      return appendWhole(o, field, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int:
      return appendWhole(o, field, *static_cast<const int*>(value.constData()));
    case QMetaType::Double:
      if (field.rule == BankOutRule::Amount || field.rule == BankOutRule::Unsigned)
        return appendAmount(o, field, *static_cast<const double*>(value.constData()));
      return false;
    case QMetaType::QDate:
      return field.rule == BankOutRule::Date && appendDate(o, *static_cast<const QDate*>(value.constData()));
    default:
      return false;
  }
}

// A value that forms as an empty one: Null, or a text of blanks (a Null text holds the empty text).
inline bool formsEmpty(const Cell& value) {
  return value.kind == Cell::Kind::Text ? TrimmedView(value.text).isEmpty() : value.kind == Cell::Kind::Null;
}

// A value that does not form as an empty one, in a field that takes a value.
template <typename Ch>
bool appendValue(Ch*& o, const BankOutField& field, const Cell& value) {
  switch (value.kind) {
    case Cell::Kind::Text:
      return appendText(o, field, nullptr, value.text);
    case Cell::Kind::Integer:
      return appendWhole(o, field, value.integer);
    case Cell::Kind::Real:
      return (field.rule == BankOutRule::Amount || field.rule == BankOutRule::Unsigned) &&
             appendAmount(o, field, value.real);
    default:
      return false;
  }
}

template <typename Ch>
bool appendStraight(Ch*& o, const BankOutField& field, const Cell& value) {
  switch (appendValueless(o, field)) {
    case Valueless::Put:
      return true;
    case Valueless::Failed:
      return false;
    case Valueless::No:
      break;
  }
  return formsEmpty(value) ? appendEmpty(o, field) : appendValue(o, field, value);
}

char16_t* charsOf(QString& line) { return reinterpret_cast<char16_t*>(line.data()); }

const QVariant& variantOf(const QVariant& value) { return value; }
QVariant variantOf(const Cell& value) { return value.toVariant(); }

// One field at the end of the line: straight, or else by the rules.
template <typename Value>
void appendField(QString& line, const BankOutField& field, const Value& value) {
  const qsizetype at = line.size();
  line.resize(at + roomFor(field));
  char16_t* const start = charsOf(line) + at;
  char16_t* o = start;
  if (appendStraight(o, field, value)) {
    line.truncate(at + (o - start));
    return;
  }
  line.truncate(at);
  line += FormBankOutFieldByRules(field, variantOf(value));
}

}  // namespace

void AppendBankOutField(QString& line, const BankOutField& field, const QVariant& value) {
  appendField(line, field, value);
}

void AppendBankOutField(QString& line, const BankOutField& field, const Cell& value) {
  appendField(line, field, value);
}

void FormBankOutLine(QString& line, const BankOutLayout& layout, const Cell* values) {
  // Room for every field's straight form at once; a field formed by the rules makes more when
  // its text needs it.
  qsizetype room = 0;
  for (const BankOutField& f : layout.fields) room += roomFor(f);
  line.resize(room);
  char16_t* base = charsOf(line);
  char16_t* o = base;
  for (qsizetype i = 0; i < layout.fields.size(); ++i) {
    const BankOutField& f = layout.fields.at(i);
    room -= roomFor(f);  // now the room of the fields after this one
    char16_t* const start = o;
    if (appendStraight(o, f, values[i])) continue;
    const QString text = FormBankOutFieldByRules(f, values[i].toVariant());
    const qsizetype at = start - base;
    if (at + text.size() + room > line.size()) {
      line.resize(at + text.size() + room);
      base = charsOf(line);
    }
    o = std::copy_n(text.utf16(), text.size(), base + at);
  }
  line.truncate(o - base);
}

PlainBankLinePlan::PlainBankLinePlan(const BankOutLayout& layout) : layout_(&layout) {
  int at = 0;
  for (int i = 0; i < int(layout.fields.size()); ++i) {
    const BankOutField& f = layout.fields.at(i);
    starts_.push_back(at);
    QVarLengthArray<char, 256> room(roomFor(f));
    char* o = room.data();
    bool put = false;
    switch (appendValueless(o, f)) {
      case Valueless::Put:
        put = o - room.data() == f.width;
        possible_ = possible_ && put;
        break;
      case Valueless::Failed:
        possible_ = false;
        break;
      case Valueless::No:
        put = appendEmpty(o, f) && o - room.data() == f.width;
        valued_.push_back(
            {i, at, put,
             put && f.constant.isEmpty() && (f.rule == BankOutRule::Amount || f.rule == BankOutRule::Unsigned)});
        break;
    }
    if (put)
      empty_.append(room.data(), f.width);
    else
      empty_.append(QByteArray(f.width, ' '));
    at += f.width;
  }
}

bool AppendPlainBankLine(QByteArray& dos, const PlainBankLinePlan& plan, const Cell* values,
                         const KnownBankFields& known) {
  if (!plan.possible_) return false;
  const QList<BankOutField>& fields = plan.layout().fields;
  const qsizetype width = plan.empty_.size();
  // The known fields, when their bytes are as wide as they are.
  int knownFrom = -1, knownTo = -1;
  if (known.count > 0 && known.first >= 0 && known.first + known.count <= fields.size()) {
    qsizetype knownWidth = 0;
    for (int k = known.first; k < known.first + known.count; ++k) knownWidth += fields.at(k).width;
    if (known.bytes.size() == knownWidth) {
      knownFrom = known.first;
      knownTo = known.first + known.count;
    }
  }
  const qsizetype at = dos.size();
  // Room past the line for a form wider than its field, which gives the line up.
  dos.resize(at + width + kAmountWidth);
  char* const base = dos.data() + at;
  std::memcpy(base, plan.empty_.constData(), std::size_t(width));
  if (knownFrom >= 0)
    std::memcpy(base + plan.starts_[std::size_t(knownFrom)], known.bytes.data(), std::size_t(known.bytes.size()));
  try {
    for (const PlainBankLinePlan::Valued& v : plan.valued_) {
      if (v.index >= knownFrom && v.index < knownTo) continue;
      const Cell& value = values[v.index];
      if (formsEmpty(value)) {
        if (v.emptyPut) continue;
        dos.truncate(at);
        return false;
      }
      // A sum of 0 (many of a record's sums) forms as an empty one.
      if (v.zeroEmpty && ((value.kind == Cell::Kind::Real && value.real == 0) ||
                          (value.kind == Cell::Kind::Integer && value.integer == 0)))
        continue;
      const BankOutField& f = fields.at(v.index);
      char* const start = base + v.start;
      char* o = start;
      if (appendValue(o, f, value)) {
        if (o - start == f.width) continue;
        dos.truncate(at);
        return false;
      }
      // The rules' characters, put as bytes if each has one.
      const QString text = FormBankOutFieldByRules(f, value.toVariant());
      o = start;
      if (text.size() != f.width || !putUnits(o, reinterpret_cast<const char16_t*>(text.constData()), text.size())) {
        dos.truncate(at);
        return false;
      }
    }
  } catch (...) {
    dos.truncate(at);
    throw;
  }
  dos.truncate(at + width);
  return true;
}

bool AppendPlainBankLine(QByteArray& dos, const BankOutLayout& layout, const Cell* values,
                         const KnownBankFields& known) {
  return AppendPlainBankLine(dos, PlainBankLinePlan(layout), values, known);
}

QString FormBankOutField(const BankOutField& field, const QVariant& value) {
  QString text;
  text.reserve(field.width);
  AppendBankOutField(text, field, value);
  return text;
}

QString FormBankOutRecord(const BankOutLayout& layout, const QVariantMap& values) {
  QString line;
  line.reserve(layout.width());
  for (const BankOutField& f : layout.fields) AppendBankOutField(line, f, values.value(f.column));
  return line;
}

QByteArray BankLineBytes(const QString& line) {
  QByteArray out;
  AppendBankLineBytes(out, line);
  return out;
}

void AppendBankLineBytes(QByteArray& out, QStringView line) {
  const qsizetype at = out.size();
  out.resize(at + line.size());
  out.truncate(at + WriteWinCharToDosInOrder(line, out.data() + at));
}

bool AppendPlainBankLineBytes(QByteArray& dos, QStringView line, [[maybe_unused]] bool vectors) {
  const qsizetype n = line.size();
  const qsizetype at = dos.size();
  dos.resize(at + n);
  auto* const d = reinterpret_cast<unsigned char*>(dos.data() + at);
  const char16_t* const c = line.utf16();
  qsizetype i = 0;
#if defined(__SSE2__)
  // Eight characters at a time: ASCII where no bit above the low seven is set, a letter where
  // its distance from alef is at most that of tav; a letter's DOS byte is 0x550 below it.
  const __m128i zero = _mm_setzero_si128();
  for (; vectors && i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(qint16(0xFF80))), zero);
    const __m128i letter = _mm_cmpeq_epi16(
        _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x05D0)), _mm_set1_epi16(0x05EA - 0x05D0)), zero);
    if (_mm_movemask_epi8(_mm_or_si128(ascii, letter)) != 0xFFFF) break;
    const __m128i bytes = _mm_sub_epi16(v, _mm_and_si128(letter, _mm_set1_epi16(0x05D0 - 0x80)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(bytes, bytes));
  }
#endif
  char* o = dos.data() + at + i;
  if (!putUnits(o, c + i, n - i)) {
    dos.truncate(at);
    return false;
  }
  return true;
}

QByteArrayView PlainBankBytesUtf8(QByteArrayView dos, char* room) {
  const auto* const b = reinterpret_cast<const unsigned char*>(dos.data());
  const qsizetype n = dos.size();
  // A letter's byte is the only one with its high bit set: eight bytes looked at together.
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 eight;
    std::memcpy(&eight, b + i, sizeof eight);
    if (eight & 0x8080808080808080ULL) break;
  }
  while (i < n && b[i] < 0x80) ++i;
  if (i == n) return dos;
  auto* u = reinterpret_cast<unsigned char*>(room);
  u = std::copy_n(b, i, u);
  for (; i < n; ++i) {
    const unsigned char x = b[i];
    if (x < 0x80) {
      *u++ = x;
    } else {
      *u++ = 0xD7;
      *u++ = static_cast<unsigned char>(x + 0x10);
    }
  }
  return QByteArrayView(room, reinterpret_cast<char*>(u) - room);
}

void AppendBankLineUtf8AndBytes(QStringView line, const BankOutLayout& layout, QByteArray& utf8,
                                std::vector<quint32>& fieldEnds, QByteArray& dos) {
  // Field by field through the encoder, which knows every character.
  QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const qsizetype utf8At = utf8.size();
  qsizetype at = 0;
  for (const BankOutField& f : layout.fields) {
    const QStringView piece = line.mid(at, f.width);
    const qsizetype start = utf8.size();
    utf8.resize(start + 3 * piece.size());
    char* const o = encoder.appendToBuffer(utf8.data() + start, piece);
    utf8.truncate(o - utf8.constData());
    fieldEnds.push_back(quint32(utf8.size() - utf8At));
    at += f.width;
  }
  AppendBankLineBytes(dos, line);
}

}  // namespace gvia
