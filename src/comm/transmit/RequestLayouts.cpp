/*
 * Turns database rows into the fixed-width lines of a request file. The tables at the top give
 * every field a first column, a width and a rule, and are built once and shared by reference. A
 * ReqRecordWriter ties one table to the column names of a query, and its append then sizes a line
 * and has writeField fill it field by field. writeReqField takes the same path for a single field.
 * A value that does not fit its rule ends in a GviaError instead of a shifted or shortened line.
 * The start line and the trailer are built apart from the tables.
 */
#include "comm/transmit/RequestLayouts.h"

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

// Leaves the constant empty, so a field under the Constant rule has to be declared in full, as
// declareAttachment does.
ReqField f(int start, int width, ReqRule rule, const QString& column, const QString& caption) {
  return {start, width, rule, column, caption, {}};
}

// Fields start at column 10, behind five digits of sequence, two of kind and two of type. Each
// field starts where the one before it ends, as 10 + 1 = 11 and 11 + 10 = 21 in type "01". Keep it
// so when changing a width: append fills only the declared fields, so a gap would carry
// uninitialised bytes and an overlap would overwrite a neighbour.
QList<ReqRecordLayout> declareFileOpening() {
  using R = ReqRule;
  return {
      {u"10"_s, u"01"_s, u"PTIHA_TIK"_s,
       {
           f(10, 1, R::Number, u"K_TIK"_s, u"סוג תיק"_s),
           f(11, 10, R::Number, u"PNIMI_TIK"_s, u"מספר תיק פנימי"_s),
           f(21, 2, R::ListNumber, u"NUM_REC"_s, u"מספר ברשימת תיקים"_s),
           f(23, 2, R::Number, u"K_BANK"_s, u"בנק עו\"ד"_s),
           f(25, 3, R::Number, u"NUM_SNIF"_s, u"סניף עו\"ד"_s),
           f(28, 10, R::Number, u"NUM_HESHBON"_s, u"חשבון עו\"ד"_s),
       }},
      {u"10"_s, u"02"_s, u"PTIHA_ZOCI"_s,
       {
           f(10, 15, R::Text, u"NAME_L_Z"_s, u"שם משפחה של זוכה"_s),
           f(25, 10, R::Text, u"NAME_F_Z"_s, u"שם פרטי של זוכה"_s),
           f(35, 9, R::Number, u"ID_Z"_s, u"ת.ז. זוכה"_s),
           f(44, 2, R::Number, u"K_ID_Z"_s, u"סוג זיהוי זוכה"_s),
           f(46, 20, R::Text, u"ADDRESS_Z"_s, u"כתובת זוכה"_s),
           f(66, 10, R::Text, u"ISHUV_Z"_s, u"ישוב זוכה"_s),
           f(76, 5, R::Number, u"MIKUD_Z"_s, u"מיקוד זוכה"_s),
           f(81, 10, R::Number, u"TELEFON_Z"_s, u"טלפון זוכה"_s),
       }},
      {u"10"_s, u"03"_s, u"PTIHA_HIAV"_s,
       {
           f(10, 15, R::Text, u"NAME_L_H"_s, u"שם משפחה של חייב"_s),
           f(25, 10, R::Text, u"NAME_F_H"_s, u"שם פרטי של חייב"_s),
           f(35, 9, R::Number, u"ID_H"_s, u"ת.ז. חייב"_s),
           f(44, 2, R::Number, u"K_ID_H"_s, u"סוג זיהוי חייב"_s),
           f(46, 20, R::Text, u"ADDRESS_H"_s, u"כתובת חייב"_s),
           f(66, 10, R::Text, u"ISHUV_H"_s, u"ישוב חייב"_s),
           f(76, 5, R::Number, u"MIKUD_H"_s, u"מיקוד חייב"_s),
           f(81, 10, R::Number, u"TELEFON_H"_s, u"טלפון חייב"_s),
           f(91, 1, R::Text, u"K_KSHIRUT_H"_s, u"כשרות חייב"_s),
           f(92, 1, R::Text, u"SHTACHIM_H"_s, u"תושב שטחים"_s),
           f(93, 1, R::Text, u"MIN_H"_s, u"מין חייב"_s),
           f(94, 4, R::Number, u"LEIDA_SHNAT_H"_s, u"שנת לידה של חייב"_s),
       }},
      {u"10"_s, u"04"_s, u"PTIHA_SHTAR"_s,
       {
           f(10, 10, R::Number, u"SHTAR_NUM"_s, u"מספר שטר/שיק"_s),
           f(20, 15, R::Amount, u"SHTAR_SCHUM"_s, u"סכום שטר/שיק"_s),
           f(35, 8, R::Number, u"SHTAR_DT"_s, u"תאריך שטר/שיק"_s),
           f(43, 2, R::Number, u"BANK_K"_s, u"בנק שטר/שיק"_s),
           f(45, 3, R::Number, u"SNIF_NUM"_s, u"סניף שטר/שיק"_s),
           f(48, 10, R::Number, u"HESHBON_NUM"_s, u"חשבון שטר/שיק"_s),
           f(58, 120, R::Text, u"MELEL_120"_s, u"מלל ההתנגדות"_s),
       }},
      {u"10"_s, u"05"_s, u"PTIHA_PSKDIN"_s,
       {
           f(10, 2, R::LeadNumber, u"BMSH_K"_s, u"בית משפט"_s),
           f(12, 6, R::Number, u"BMSH_TIK_NUM"_s, u"מספר תיק בבית משפט"_s),
           f(18, 4, R::LeadNumber, u"YEAR"_s, u"שנת תיק בבית משפט"_s),
           f(22, 4, R::LeadNumber, u"BMSH_SUG_TIK"_s, u"סוג תיק בבית משפט"_s),
           f(26, 8, R::LeadNumber, u"PSAK_DIN_DT"_s, u"תאריך פסק הדין"_s),
           f(34, 1, R::LeadNumber, u"PSAK_DIN_K"_s, u"סוג פסק הדין"_s),
           f(35, 1, R::LeadNumber, u"IKUL_K"_s, u"עיקול זמני"_s),
           f(36, 1, R::LeadNumber, u"ASE_K"_s, u"סוג עשה"_s),
           f(37, 120, R::Text, u"MELEL_120"_s, u"מלל פסק הדין"_s),
       }},
      {u"10"_s, u"12"_s, u"PTIHA_KATZOV"_s,
       {
           f(10, 120, R::Text, u"MELEL_120"_s, u"מלל ההתנגדות"_s),
       }},
      {u"10"_s, u"09"_s, u"PTIHA_KEREN"_s,
       {
           f(10, 3, R::Number, u"NUM_KEREN"_s, u"מספר קרן"_s),
           f(13, 1, R::Number, u"SUG_KEREN"_s, u"סוג קרן"_s),
           f(14, 15, R::Amount, u"SCHUM_KEREN"_s, u"סכום קרן"_s),
           f(29, 8, R::Number, u"DT_KEREN"_s, u"תאריך קרן"_s),
           f(37, 3, R::Number, u"NUM_KLAL"_s, u"כלל חישוב"_s),
           f(40, 8, R::Number, u"DT_UNTIL"_s, u"עד תאריך"_s),
           f(48, 4, R::Number, u"TBL_RIBIT"_s, u"טבלת ריבית"_s),
           // A fractional rate is rounded to a whole percent: the field has no decimals.
           f(52, 5, R::Number, u"RIBIT_ACHUZ"_s, u"אחוז ריבית"_s),
           f(57, 2, R::Number, u"TKUFA_RIBIT"_s, u"תקופת ריבית"_s),
           f(59, 4, R::Number, u"TBL_MADAD"_s, u"טבלת מדד"_s),
           f(63, 5, R::Number, u"MADAD_ACHUZ"_s, u"אחוז מדד"_s),
           f(68, 2, R::Number, u"TKUFA_MADAD"_s, u"תקופת מדד"_s),
           f(70, 4, R::Number, u"TBL_MAT"_s, u"טבלת מטבע"_s),
           f(74, 5, R::Number, u"MAT_ACHUZ"_s, u"אחוז מטבע"_s),
       }},
  };
}

ReqRecordLayout declareAttachment() {
  using R = ReqRule;
  // Has no column, so the writer finds no place for it in the row and the rule writes "2" whatever
  // the row holds.
  ReqField two{37, 1, R::Constant, {}, u"אופן משלוח"_s, u"2"_s};
  return {u"56"_s, u"01"_s, u"AICOL"_s,
          {
              f(10, 10, R::Digits, u"TIK_NUM"_s, u"תיק הוצל\"פ"_s),
              f(20, 2, R::Digits, u"H_NUM"_s, u"מספר חייב"_s),
              f(22, 15, R::Amount, u"SCHUM"_s, u"סכום לעיקול"_s),
              two,
              f(38, 4, R::Digits, u"KOD_TO_DO"_s, u"קוד גורם"_s),
              f(42, 2, R::Number, u"KOD_IKUL"_s, u"נכסים לעיקול"_s),
          }};
}

// Accepts ASCII 0 to 9 only. QChar::isDigit would also accept digits of other scripts, which
// putAscii cannot write as one correct byte. An empty text is not a number here, so callers deal
// with empty values first.
bool isDigitsOnly(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// "123" + 1 = "124", "99" + 1 = "100".
QString plusOne(QString digits) {
  // Carries from the right: "199" turns both nines to zeros and then raises the 1, giving "200".
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    digits[i] = u'0';
  }
  // Reached when every digit was a nine. The result is one digit longer than the input, so a width
  // has to be checked after rounding, not before.
  return u'1' + digits;
}

// Being noreturn, it lets callers go straight on after a failed check, knowing the value passed.
[[noreturn]] void refuse(const QString& fileLabel, const ReqField& field, const QVariant& value,
                         const QString& why) {
  throw GviaError(err::General, refusalMessage(fileLabel, field, value, why));
}

// A plain decimal number (digits, at most one point) rounded half away from zero to its whole
// digits, exactly, without passing through a double. Empty when the text is not one.
QString roundedWhole(const QString& text) {
  // Splits at the first point; a second point lands in the fraction and fails the digit check
  // there. One side may be missing: "7." gives "7" and ".5" gives "1", while "." alone gives an
  // empty result.
  const qsizetype point = text.indexOf(u'.');
  QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : text.mid(point + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return {};
  if (!whole.isEmpty() && !isDigitsOnly(whole)) return {};
  if (!fraction.isEmpty() && !isDigitsOnly(fraction)) return {};
  if (point >= 0 && fraction.isEmpty() && whole.isEmpty()) return {};
  if (whole.isEmpty()) whole = u"0"_s;
  // The first decimal alone decides: "2.49" stays "2" and "2.5" becomes "3". Signs never get this
  // far, as a '-' fails the digit check.
  if (!fraction.isEmpty() && fraction[0] >= u'5') whole = plusOne(whole);
  while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
  return whole;
}

QByteArray numberField(const ReqField& field, QString text, const QVariant& value, const QString& fileLabel) {
  // Comes before roundedWhole, which would also reject the sign but with the less exact reason
  // that the value is no number.
  if (text.startsWith(u'-')) refuse(fileLabel, field, value, u"מספר שלילי"_s);
  const QString whole = roundedWhole(text);
  if (whole.isEmpty()) refuse(fileLabel, field, value, u"אינו מספר"_s);
  // Measured on the rounded digits: in a field of two, "99.5" becomes "100" and is refused, while
  // "0012" becomes "12" and fits.
  if (whole.size() > field.width)
    refuse(fileLabel, field, value, u"ארוך מ-%1 ספרות"_s.arg(field.width));
  return whole.rightJustified(field.width, u'0').toLatin1();
}

// The number a text begins with: its leading digits and decimals; "0" when it has none.
QString leadingNumber(const QString& text) {
  // Stops at the first character that cannot continue the number, or at a second point: "12/3"
  // gives "12", "1.2.3" gives "1.2" and "abc" gives "0".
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
  // Fixed notation keeps an exponent out of the text, since roundedWhole would reject one. 4.5
  // becomes "4.500000".
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'f', 6);
  return value.toString();
}

}  // namespace

// Relies on the fields being in column order and on there being at least one. For type "09" the
// last field gives 74 + 5 - 1 = 78.
int ReqRecordLayout::length() const {
  const ReqField& last = fields.last();
  return last.start + last.width - 1;
}

const QList<ReqRecordLayout>& fileOpeningLayouts() {
  // Built on the first call and kept until the program ends, so references to the layouts stay
  // valid and a ReqRecordWriter may hold a pointer to one.
  static const QList<ReqRecordLayout> layouts = declareFileOpening();
  return layouts;
}

// An unknown type throws, so the caller always gets a real layout, living in the shared list.
const ReqRecordLayout& fileOpeningLayout(const QString& type) {
  for (const ReqRecordLayout& layout : fileOpeningLayouts())
    if (layout.type == type) return layout;
  throw GviaError(err::General, u"סוג רשומה לא מוכר: "_s + type);
}

const ReqRecordLayout& attachmentLayout() {
  static const ReqRecordLayout layout = declareAttachment();
  return layout;
}

QString refusalMessage(const QString& fileLabel, const ReqField& field, const QVariant& value, const QString& why) {
  // All five texts go through a single arg call, which replaces them in one pass, so a "%1" inside
  // the stored value is not taken for a placeholder.
  return u"לא ניתן לכתוב את קובץ הבקשות: בתיק %1 השדה \"%2\" (%3) מכיל \"%4\" - %5. "
         "תקן את הנתון ונסה שוב; שום קובץ לא נכתב."_s
      .arg(fileLabel, field.caption, field.column, value.toString(), why);
}

namespace {

// Characters known to be ASCII (digits, the layout's codes) written as their bytes.
char* putAscii(char* at, QStringView text) {
  // Writes no terminating zero and checks no room; callers check the length first. The returned
  // end lets calls be chained, as append does for kind and type.
  for (QChar c : text) *at++ = char(c.unicode());
  return at;
}

// A stored text read in place; any other value through `asText`, kept in `converted`.
template <typename AsText>
QStringView textOf(const QVariant& value, QString& converted, AsText asText) {
  // The view points into the variant or into `converted`, so both must outlive it. That is why
  // writeField declares `converted` before its first switch.
  if (value.typeId() == QMetaType::QString) return *static_cast<const QString*>(value.constData());
  converted = asText(value);
  return converted;
}

// Writes the field's bytes, exactly its width of them, at `at`, or refuses the value.
void writeField(char* at, const ReqField& field, const QVariant& value, const QString& listNumber,
                const QString& fileLabel) {
  const int width = field.width;
  QString converted;
  // The first switch settles the rules that do not read the value as a number. The others fall out
  // of it to the trimmed text and the second switch.
  switch (field.rule) {
    case ReqRule::Constant: {
      const QByteArray bytes = field.constant.toLatin1();
      if (bytes.size() != width) refuse(fileLabel, field, field.constant, u"חייב להיות בן %1 תווים"_s.arg(width));
      memcpy(at, bytes.constData(), size_t(width));
      return;
    }
    // The row's value is ignored even though the field names a column; the list number comes from
    // the caller.
    case ReqRule::ListNumber:
      if (listNumber.size() != width || !isDigitsOnly(listNumber))
        refuse(fileLabel, field, listNumber, u"מספר הרשימה חייב להיות בן %1 ספרות"_s.arg(width));
      putAscii(at, listNumber);
      return;
    case ReqRule::Text: {
      const QStringView raw =
          value.isNull() ? QStringView() : textOf(value, converted, [](const QVariant& v) { return v.toString(); });
      // Text is not trimmed, so stored blanks count toward the width.
      if (raw.isEmpty()) {
        memset(at, ' ', size_t(width));
        return;
      }
      // Must come before the conversion, which writes straight into the line: a longer text would
      // run into the next field or past the buffer.
      if (raw.size() > width) refuse(fileLabel, field, value, u"ארוך מ-%1 תווים"_s.arg(width));
      // The bytes go in at the field's start (one byte at most per character), then move right
      // behind their blanks.
      const qsizetype written = WriteWinLogicalToDosVisualChecked(raw, at);
      if (written < 0) refuse(fileLabel, field, value, u"יש בו תווים שאינם ניתנים לכתיבה בקובץ"_s);
      // The two ranges can overlap, hence memmove: three bytes in a field of five move right by
      // two, and the two freed places become blanks.
      memmove(at + (width - written), at, size_t(written));
      memset(at, ' ', size_t(width - written));
      return;
    }
    default:
      break;
  }
  // The number rules read the value's text without its surrounding blanks.
  const QStringView text = textOf(value, converted, valueText).trimmed();
  // Last check before bytes produced by numberField are copied into the line.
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
        // Takes what is not plain digits, such as "12.5" or "-3", and also digits longer than the
        // field, which may still fit once leading zeros are dropped.
        put(numberField(field, text.toString(), value, fileLabel));
      }
      return;
    case ReqRule::LeadNumber:
      if (text.isEmpty()) {
        memset(at, '0', size_t(width));
        return;
      }
      // leadingNumber would read "-5" as "0", so without this check a negative number would
      // silently be written as zeros.
      if (text.size() > 1 && text[0] == u'-' && text[1].isDigit()) refuse(fileLabel, field, value, u"מספר שלילי"_s);
      put(numberField(field, leadingNumber(text.toString()), value, fileLabel));
      return;
    case ReqRule::Digits:
      // Nothing is padded here, and an empty value is refused too, unlike under the other rules
      // that read the row.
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
      // Numeric types are used directly, so a double is not first rounded to the six decimals of
      // its text.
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
      // A failure of FormatAgorot is turned into a refusal that names the file and the field.
      try {
        agorot = FormatAgorot(amount, StringOfZeros(width));
      } catch (const GviaError&) {
        refuse(fileLabel, field, value, u"גדול מ-%1 ספרות"_s.arg(width));
      }
      // putAscii copies whatever length it is given, so this keeps the amount inside its field.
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
  // The bytes may start uninitialised because writeField either fills the whole width or throws.
  QByteArray out(field.width, Qt::Uninitialized);
  writeField(out.data(), field, value, listNumber, fileLabel);
  return out;
}

// Only a pointer to the layout is kept, so the layout must outlive the writer. columns_ runs
// parallel to the layout's fields, and when two columns share a name the first one is taken.
ReqRecordWriter::ReqRecordWriter(const ReqRecordLayout& layout, const QStringList& columnNames) : layout_(&layout) {
  columns_.reserve(layout.fields.size());
  for (const ReqField& field : layout.fields) {
    int place = -1;
    if (!field.column.isEmpty())
      for (int c = 0; c < columnNames.size() && place < 0; ++c)
        if (columnNames[c].compare(field.column, Qt::CaseInsensitive) == 0) place = c;
    columns_ << place;
  }
}

void ReqRecordWriter::append(QByteArray& out, const QVariantList& row, int sequence, const QString& listNumber,
                             const QString& fileLabel) const {
  // The sequence in five digits (a longer one keeps all its digits).
  char digits[12];
  // to_chars adds no terminator, so the length comes from the returned pointer. Twelve characters
  // hold any 32-bit int, sign included.
  const int count = int(std::to_chars(digits, digits + sizeof digits, sequence).ptr - digits);
  const int head = std::max(count, 5);
  const qsizetype start = out.size();
  // The layout's length counts five digits of sequence. For type "01", sequence 7 gives "00007"
  // and 37 bytes; sequence 123456 gives a head of 6 and 38 bytes.
  const qsizetype length = layout_->length() - 5 + head;
  out.resize(start + length);
  char* const line = out.data() + start;
  memset(line, '0', size_t(head - count));
  memcpy(line + head - count, digits, size_t(count));
  // Field starts count the nine characters of the usual head, so stepping back nine from its end
  // makes `fields + start - 1` right for any head. With a six-digit sequence every field moves one
  // place right.
  char* const fields = putAscii(putAscii(line + head, layout_->kind), layout_->type) - 9;  // column 1 of the fields
  // One shared empty value lets the choice below yield a reference, so no variant is copied per
  // field.
  static const QVariant none;
  try {
    for (qsizetype i = 0; i < layout_->fields.size(); ++i) {
      const ReqField& field = layout_->fields[i];
      const int place = columns_[i];
      // A row shorter than its column list reads as empty in the missing places instead of being
      // indexed past its end.
      writeField(fields + field.start - 1, field, place < 0 || place >= row.size() ? none : row[place], listNumber,
                 fileLabel);
    }
  } catch (...) {
    // Drops the half-written line, so `out` holds only the lines completed before.
    out.truncate(start);
    throw;
  }
}

QByteArray requestFileStart() { return "START FILE"; }

QByteArray requestFileTrailer(const QString& sender, const QString& mis, int records, const QDate& workDate) {
  // Zero records are allowed. The check comes first because rightJustified pads but does not cut.
  if (records < 0 || records > kMaxRequestRecords)
    throw GviaError(err::General, u"לא ניתן לכתוב את קובץ הבקשות: %1 שורות, וקובץ אחד יכול לשאת עד %2 שורות."_s
                                      .arg(records)
                                      .arg(kMaxRequestRecords));
  const QByteArray count = QByteArray::number(records);
  // With 42 records the count appears as "000042" and then "00042". `sender` and `mis` go in at
  // the length they come, so the caller decides their widths.
  return "END FILE" + sender.toLatin1() + mis.toLatin1() + count.rightJustified(6, '0') +
         count.rightJustified(5, '0') + DateToYyyymmdd(workDate).toLatin1();
}

}  // namespace gvia
