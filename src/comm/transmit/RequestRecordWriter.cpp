#include "comm/transmit/RequestRecordWriter.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

bool isDigitsOnly(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// "123" + 1 = "124", "99" + 1 = "100".
QString plusOne(QString digits) {
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    digits[i] = u'0';
  }
  return u'1' + digits;
}

[[noreturn]] void refuse(const QString& fileLabel, const ReqField& field, const QVariant& value,
                         const QString& why) {
  throw ReqFieldRefused(fileLabel, field, value, why);
}

// A plain decimal number (digits, at most one point) rounded half away from zero to its whole
// digits, exactly, without passing through a double. Empty when the text is not one.
QString roundedWhole(const QString& text) {
  const qsizetype point = text.indexOf(u'.');
  QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : text.mid(point + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return {};
  if (!whole.isEmpty() && !isDigitsOnly(whole)) return {};
  if (!fraction.isEmpty() && !isDigitsOnly(fraction)) return {};
  if (point >= 0 && fraction.isEmpty() && whole.isEmpty()) return {};
  if (whole.isEmpty()) whole = u"0"_s;
  if (!fraction.isEmpty() && fraction[0] >= u'5') whole = plusOne(whole);
  while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
  return whole;
}

QByteArray numberField(const ReqField& field, QString text, const QVariant& value, const QString& fileLabel) {
  if (text.startsWith(u'-')) refuse(fileLabel, field, value, u"מספר שלילי"_s);
  const QString whole = roundedWhole(text);
  if (whole.isEmpty()) refuse(fileLabel, field, value, u"אינו מספר"_s);
  if (whole.size() > field.width) refuse(fileLabel, field, value, u"ארוך מ-%1 ספרות"_s.arg(field.width));
  return whole.rightJustified(field.width, u'0').toLatin1();
}

// The number a text begins with: its leading digits and decimals; "0" when it has none.
QString leadingNumber(const QString& text) {
  qsizetype end = 0;
  bool point = false;
  while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
    if (text[end] == u'.') point = true;
    ++end;
  }
  const QString lead = text.left(end);
  return lead.isEmpty() || lead == u"."_s ? u"0"_s : lead;
}

QString valueText(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'f', 6);
  return value.toString();
}

}  // namespace

QString refusalReason(const QString& fileLabel, const ReqField& field, const QVariant& value, const QString& why) {
  return u"בתיק %1 השדה \"%2\" (%3) מכיל \"%4\" - %5"_s.arg(fileLabel, field.caption, field.column,
                                                              value.toString(), why);
}

QString refusalMessage(const QString& fileLabel, const ReqField& field, const QVariant& value,
                       const QString& why) {
  return u"לא ניתן לכתוב את קובץ הבקשות: "_s + refusalReason(fileLabel, field, value, why) +
         u". תקן את הנתון ונסה שוב; שום קובץ לא נכתב."_s;
}

ReqFieldRefused::ReqFieldRefused(const QString& fileLabel, const ReqField& field, const QVariant& value,
                                 const QString& why)
    : GviaError(err::General, refusalMessage(fileLabel, field, value, why)),
      reason_(refusalReason(fileLabel, field, value, why)) {}

namespace {

// Characters known to be ASCII (digits, the layout's codes) written as their bytes.
char* putAscii(char* at, QStringView text) {
  for (QChar c : text) *at++ = char(c.unicode());
  return at;
}

// A stored text read in place; any other value through `asText`, kept in `converted`.
template <typename AsText>
QStringView textOf(const QVariant& value, QString& converted, AsText asText) {
  if (value.typeId() == QMetaType::QString) return *static_cast<const QString*>(value.constData());
  converted = asText(value);
  return converted;
}

// Writes the field's bytes, exactly its width of them, at `at`, or refuses the value.
void writeField(char* at, const ReqField& field, const QVariant& value, const QString& listNumber,
                const QString& fileLabel) {
  const int width = field.width;
  QString converted;
  switch (field.rule) {
    case ReqRule::Constant: {
      const QByteArray bytes = field.constant.toLatin1();
      if (bytes.size() != width)
        refuse(fileLabel, field, field.constant, u"חייב להיות בן %1 תווים"_s.arg(width));
      memcpy(at, bytes.constData(), size_t(width));
      return;
    }
    case ReqRule::ListNumber:
      if (listNumber.size() != width || !isDigitsOnly(listNumber))
        refuse(fileLabel, field, listNumber, u"מספר הרשימה חייב להיות בן %1 ספרות"_s.arg(width));
      putAscii(at, listNumber);
      return;
    case ReqRule::Text: {
      QStringView raw = value.isNull() ? QStringView()
                                       : textOf(value, converted, [](const QVariant& v) { return v.toString(); });
      // A curly apostrophe or an en dash (as a word processor or a mail puts them) has no DOS
      // byte: it goes as its plain form.
      const std::optional<QString> plain = PlainPunctuation(raw);
      if (plain) raw = *plain;
      if (raw.isEmpty()) {
        memset(at, ' ', size_t(width));
        return;
      }
      if (raw.size() > width) refuse(fileLabel, field, value, u"ארוך מ-%1 תווים"_s.arg(width));
      // The bytes go in at the field's start (one byte at most per character), then move right
      // behind their blanks.
      const qsizetype written = WriteWinLogicalToDosVisualChecked(raw, at);
      if (written < 0) refuse(fileLabel, field, value, u"יש בו תווים שאינם ניתנים לכתיבה בקובץ"_s);
      memmove(at + (width - written), at, size_t(written));
      memset(at, ' ', size_t(width - written));
      return;
    }
    default:
      break;
  }
  // The number rules read the value's text without its surrounding blanks.
  const QStringView text = textOf(value, converted, valueText).trimmed();
  const auto put = [&](const QByteArray& bytes) {
    // The rules below refuse a value of another width; a line never shifts.
    if (bytes.size() != width) refuse(fileLabel, field, value, u"ארוך מ-%1 ספרות"_s.arg(width));
    memcpy(at, bytes.constData(), size_t(width));
  };
  switch (field.rule) {
    case ReqRule::Number:
      if (text.isEmpty()) {
        memset(at, '0', size_t(width));
      } else if (text.size() <= width && isDigitsOnly(text)) {
        // Plain digits, the usual case, go straight in.
        memset(at, '0', size_t(width - text.size()));
        putAscii(at + (width - text.size()), text);
      } else {
        put(numberField(field, text.toString(), value, fileLabel));
      }
      return;
    case ReqRule::LeadNumber:
      if (text.isEmpty()) {
        memset(at, '0', size_t(width));
        return;
      }
      if (text.size() > 1 && text[0] == u'-' && text[1].isDigit())
        refuse(fileLabel, field, value, u"מספר שלילי"_s);
      put(numberField(field, leadingNumber(text.toString()), value, fileLabel));
      return;
    case ReqRule::Identity: {
      // A number goes as a number; a passport (letters among its digits) as it stands, for the
      // Execution Office knows the person by it, blanks on the left. It is never cut.
      if (text.isEmpty()) {
        memset(at, '0', size_t(width));
        return;
      }
      if (isDigitsOnly(text) || text.startsWith(u'-') || !roundedWhole(text.toString()).isEmpty()) {
        put(numberField(field, text.toString(), value, fileLabel));
        return;
      }
      if (text.size() > width) refuse(fileLabel, field, value, u"ארוך מ-%1 תווים"_s.arg(width));
      for (QChar c : text)
        if (c.unicode() <= u' ' || c.unicode() > u'~')
          refuse(fileLabel, field, value, u"יש בו תווים שאינם ניתנים לכתיבה בקובץ"_s);
      memset(at, ' ', size_t(width - text.size()));
      putAscii(at + (width - text.size()), text);
      return;
    }
    case ReqRule::Digits:
      if (text.size() != width || !isDigitsOnly(text))
        refuse(fileLabel, field, value, u"חייב להיות בן %1 ספרות בדיוק"_s.arg(width));
      putAscii(at, text);
      return;
    case ReqRule::Amount: {
      if (text.isEmpty()) {
        memset(at, '0', size_t(width));
        return;
      }
      double amount = 0;
      if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
          value.typeId() == QMetaType::LongLong) {
        amount = value.toDouble();
      } else {
        const bool negative = text.startsWith(u'-');
        if (roundedWhole((negative ? text.mid(1) : text).toString()).isEmpty())
          refuse(fileLabel, field, value, u"אינו סכום"_s);
        amount = text.toDouble();
      }
      if (amount < 0) refuse(fileLabel, field, value, u"סכום שלילי"_s);
      QString agorot;
      try {
        agorot = FormatAgorot(amount, StringOfZeros(width));
      } catch (const GviaError&) {
        refuse(fileLabel, field, value, u"גדול מ-%1 ספרות"_s.arg(width));
      }
      if (agorot.size() != width) refuse(fileLabel, field, value, u"גדול מ-%1 ספרות"_s.arg(width));
      putAscii(at, agorot);
      return;
    }
    default:
      return;
  }
}

}  // namespace

QByteArray writeReqField(const ReqField& field, const QVariant& value, const QString& listNumber,
                         const QString& fileLabel) {
  QByteArray out(field.width, Qt::Uninitialized);
  writeField(out.data(), field, value, listNumber, fileLabel);
  return out;
}

ReqRecordWriter::ReqRecordWriter(const ReqRecordLayout& layout, const QStringList& columnNames)
    : layout_(&layout) {
  columns_.reserve(layout.fields.size());
  for (const ReqField& field : layout.fields) {
    int place = -1;
    if (!field.column.isEmpty())
      for (int c = 0; c < columnNames.size() && place < 0; ++c)
        if (columnNames[c].compare(field.column, Qt::CaseInsensitive) == 0) place = c;
    columns_ << place;
  }
}

void ReqRecordWriter::append(QByteArray& out, const QVariantList& row, int sequence,
                             const QString& listNumber, const QString& fileLabel) const {
  // The sequence in five digits (a longer one keeps all its digits).
  char digits[12];
  const int count = int(std::to_chars(digits, digits + sizeof digits, sequence).ptr - digits);
  const int head = std::max(count, 5);
  const qsizetype start = out.size();
  const qsizetype length = layout_->length() - 5 + head;
  out.resize(start + length);
  char* const line = out.data() + start;
  memset(line, '0', size_t(head - count));
  memcpy(line + head - count, digits, size_t(count));
  char* const fields =
      putAscii(putAscii(line + head, layout_->kind), layout_->type) - 9;  // column 1 of the fields
  static const QVariant none;
  try {
    for (qsizetype i = 0; i < layout_->fields.size(); ++i) {
      const ReqField& field = layout_->fields[i];
      const int place = columns_[i];
      writeField(fields + field.start - 1, field, place < 0 || place >= row.size() ? none : row[place],
                 listNumber, fileLabel);
    }
  } catch (...) {
    out.truncate(start);
    throw;
  }
}

QByteArray requestFileStart() { return "START FILE"; }

QByteArray requestFileTrailer(const QString& sender, const QString& mis, int records, const QDate& workDate) {
  if (records < 0 || records > kMaxRequestRecords)
    throw GviaError(
        err::General,
        u"לא ניתן לכתוב את קובץ הבקשות: %1 שורות, וקובץ אחד יכול לשאת עד %2 שורות."_s.arg(records).arg(
            kMaxRequestRecords));
  const QByteArray count = QByteArray::number(records);
  return "END FILE" + sender.toLatin1() + mis.toLatin1() + count.rightJustified(6, '0') +
         count.rightJustified(5, '0') + DateToYyyymmdd(workDate).toLatin1();
}

}  // namespace gvia
