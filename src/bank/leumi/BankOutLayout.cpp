#include "bank/leumi/BankOutLayout.h"

#include <QDate>
#include <algorithm>
#include <cmath>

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
  throw GviaError(err::General, u"השדה %1 (%2 תווים): הערך \"%3\" %4"_s.arg(field.column).arg(field.width)
                                    .arg(value, why));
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

QString BankAmountText(double value, bool keepSign) {
  if (!std::isfinite(value)) return {};
  const double cents = std::fabs(RoundTo(value, 2, RoundMode::HalfAwayFromZero)) * 100.0;
  const double rounded = std::round(cents);
  const bool negative = keepSign && value < 0 && rounded > 0;
  const int places = negative ? 9 : 10;
  if (rounded >= (negative ? 1e11 : 1e12)) return {};
  // The digits written straight, last first: the whole part to its places, a point, two decimals.
  char16_t text[14];
  const int length = places + 3 + (negative ? 1 : 0);
  auto n = static_cast<qint64>(rounded);
  for (int i = length - 1; i >= length - 2; --i, n /= 10) text[i] = char16_t(u'0' + n % 10);
  text[length - 3] = u'.';
  for (int i = length - 4; i >= length - 3 - places; --i, n /= 10) text[i] = char16_t(u'0' + n % 10);
  if (negative) text[0] = u'-';
  return QString(reinterpret_cast<const QChar*>(text), length);
}

QString FormBankOutField(const BankOutField& field, const QVariant& value) {
  const int w = field.width;
  if (field.rule == BankOutRule::Fixed) return blanksLeft(field.constant, w);
  if (field.rule == BankOutRule::Blanks) return QString(w, u' ');
  if (isEmpty(value)) {
    if (!field.constant.isEmpty()) return blanksLeft(field.constant, w);
    switch (field.rule) {
      case BankOutRule::Digits: return QString(w, u'0');
      case BankOutRule::Amount:
      case BankOutRule::Unsigned: return BankAmountText(0, false).rightJustified(w, u'0');
      case BankOutRule::Date: return QString(w, u'0');
      default: return QString(w, u' ');
    }
  }
  QString text = value.toString();
  if (field.rule == BankOutRule::Text || field.rule == BankOutRule::Hebrew) {
    // A line break inside a field would break the record: a carriage return becomes a dot, a
    // line feed goes, any other control character becomes a blank.
    text = JoinLinesWithDot(text);
    for (QChar& c : text)
      if (c.unicode() < 0x20) c = u' ';
  }
  switch (field.rule) {
    case BankOutRule::Text: {
      const QString t = text.left(w);
      checkBytes(field, t, text);
      return blanksLeft(t, w);
    }
    case BankOutRule::Hebrew: return visualHebrew(field, text);
    case BankOutRule::Code: {
      const QString t = text.trimmed();
      if (t.size() > w) refuse(field, text, u"ארוך מהשדה"_s);
      checkBytes(field, t, text);
      return blanksLeft(t, w);
    }
    case BankOutRule::Digits: {
      QString d = wholeDigits(value);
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
      const QString a = BankAmountText(field.rule == BankOutRule::Unsigned ? std::fabs(d) : d,
                                       field.rule == BankOutRule::Amount);
      if (a.isEmpty() || a.size() > w) refuse(field, text, u"גדול מהשדה"_s);
      return a.rightJustified(w, u'0');
    }
    case BankOutRule::Date: {
      const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : dateFromStorage(value);
      if (!date.isValid()) refuse(field, text, u"אינו תאריך"_s);
      return DateToYyyymmdd(date);
    }
    default: return QString(w, u' ');
  }
}

QString FormBankOutRecord(const BankOutLayout& layout, const QVariantMap& values) {
  QString line;
  line.reserve(layout.width());
  for (const BankOutField& f : layout.fields) line += FormBankOutField(f, values.value(f.column));
  return line;
}

QByteArray BankLineBytes(const QString& line) {
  QString reversed(line.size(), Qt::Uninitialized);
  std::reverse_copy(line.cbegin(), line.cend(), reversed.begin());
  return WinCharToDos(reversed);
}

}  // namespace gvia
