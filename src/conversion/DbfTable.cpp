/*
 * Reads a dBase III table through shapelib, after checking the header against the file's own size.
 * open() reads the header bytes, has headerFault() judge them, and only then lets the library open
 * the path. It then records the field layout and the positions of the undeleted records, which
 * value() uses to turn a caller's record number into the library's. Field contents are not loaded
 * at opening: value() fetches them through the handle, which copies of a table share.
 */
#include "conversion/DbfTable.h"

#include <shapefil.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/text/CodePage1255.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFileHeader = 32;
constexpr int kFieldHeader = 32;

// Least significant byte first, whatever the machine's own order: bytes 2C 01 00 00 give 300. The
// caller must know that four bytes follow `at`.
quint32 le32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

DBFHandle handleOf(const std::shared_ptr<void>& h) { return static_cast<DBFHandle>(h.get()); }

}  // namespace

// The checks run in order, each making the next one's reads valid. For example, fields of widths
// 10, 8 and 1 need a record of at least 20 bytes, counting the deletion mark.
QString DbfTable::headerFault(const QByteArray& head, qint64 fileSize) {
  if (head.size() < kFileHeader + 1) return u"הקובץ קצר מכותרת של טבלת dBase"_s;
  // Only the low three bits are compared, so 0x03 and 0x83 both pass as version 3.
  const quint8 version = quint8(head[0]) & 0x07;
  if (version != 3) return u"הקובץ אינו טבלת dBase III"_s;
  const quint32 records = le32(head, 4);
  const int headerLength = le16(head, 8);
  const int recordLength = le16(head, 10);
  // Bounding the length by the bytes in hand keeps the field loop below inside `head`.
  if (headerLength < kFileHeader + 1 || headerLength > head.size())
    return u"אורך הכותרת של הקובץ שגוי"_s;
  if (recordLength < 2) return u"אורך הרשומה של הקובץ שגוי"_s;
  int widths = 1;  // the deletion mark
  int fields = 0;
  for (int at = kFileHeader; at + kFieldHeader <= headerLength; at += kFieldHeader) {
    if (quint8(head[at]) == 0x0D) break;
    const char type = head[at + 11];
    if (type != 'C' && type != 'N' && type != 'F' && type != 'D' && type != 'L' && type != 'M')
      return u"סוג שדה לא מוכר בקובץ"_s;
    const int width = quint8(head[at + 16]);
    if (width == 0) return u"שדה ברוחב אפס בקובץ"_s;
    widths += width;
    ++fields;
  }
  if (fields == 0) return u"בקובץ אין שדות"_s;
  if (widths > recordLength) return u"השדות ארוכים מהרשומה"_s;
  // The product is taken in 64 bits, since a 32-bit count times the record length could overflow.
  // With a 129-byte header and 100 records of 20 bytes, at least 2129 bytes are needed; extra
  // bytes at the end are accepted.
  if (qint64(headerLength) + qint64(records) * recordLength > fileSize)
    return u"הקובץ קצר מהרשומות שהוא מונה"_s;
  return {};
}

DbfTable DbfTable::open(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw GviaError(err::FileNotFound, u"לא ניתן לפתוח את הקובץ %1"_s.arg(name));
  // The header length is a 16-bit number, so 0xFFFF bytes hold the longest header possible.
  const QByteArray head = file.read(0xFFFF);
  const QString fault = headerFault(head, file.size());
  file.close();
  if (!fault.isEmpty()) throw GviaError(err::General, u"%1: %2"_s.arg(name, fault));

  DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
  if (!h) throw GviaError(err::General, u"%1: הקובץ אינו טבלת dBase III"_s.arg(name));
  DbfTable t;
  t.path_ = path;
  // The deleter closes the library's handle when the last copy of the table goes.
  t.handle_ = std::shared_ptr<void>(h, [](void* p) { DBFClose(static_cast<DBFHandle>(p)); });
  const int count = DBFGetFieldCount(h);
  for (int i = 0; i < count; ++i) {
    char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, i, fieldName, &width, &decimals);
    t.fields_.append({QString::fromLatin1(fieldName), DBFGetNativeFieldType(h, i), width, decimals});
  }
  const int records = DBFGetRecordCount(h);
  t.live_.reserve(records);
  // With the second of four records deleted, live_ holds 0, 2, 3: record 1 is then the library's
  // record 2, and file record number 3.
  for (int r = 0; r < records; ++r)
    if (!DBFIsRecordDeleted(h, r)) t.live_.append(r);
  return t;
}

int DbfTable::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

namespace {

// The field's bytes as the record holds them, a NUL read as a blank (the library's own reading
// ends the field at a NUL), without the blanks around them.
QByteArray fieldBytes(DBFHandle h, int record, int field, int width) {
  const char* row = DBFReadTuple(h, record);
  if (!row) return {};
  // The bytes are copied because the row lies in the library's buffer, which reading another
  // record overwrites.
  QByteArray bytes = blankNuls(QByteArray(row + h->panFieldOffset[field], width));
  qsizetype from = 0, to = bytes.size();
  while (from < to && bytes[from] == ' ') ++from;
  while (to > from && bytes[to - 1] == ' ') --to;
  return bytes.mid(from, to - from);
}

}  // namespace

// Both indexes must be in range, `record` counting live records only.
QVariant DbfTable::value(int record, int field) const {
  const DBFHandle h = handleOf(handle_);
  const int r = live_.at(record);
  const DbfField& f = fields_.at(field);
  if (f.type == 'M' || DBFIsAttributeNULL(h, r, field)) return {};
  switch (f.type) {
    case 'N':
    case 'F': {
      const QByteArray text = fieldBytes(h, r, field, f.width).trimmed();
      // Read by the rule of a file's numbers. A text that is no number, or a number a double
      // cannot keep exactly (an N(19,0) of 18 digits), comes as its bytes: a text column keeps
      // it as written, and a number column refuses it by name rather than store it rounded.
      const NumberReading n = readFileNumber(QString::fromLatin1(text));
      return n.value ? QVariant(*n.value) : QVariant(text);
    }
    case 'D': {
      const QByteArray text = fieldBytes(h, r, field, f.width).trimmed();
      // An impossible date such as 20240230 comes back as its bytes, so the caller still sees what
      // was written.
      const QDate d = QDate::fromString(QString::fromLatin1(text), u"yyyyMMdd"_s);
      return d.isValid() ? QVariant(d) : QVariant(text);
    }
    case 'L': {
      const char c = DBFReadLogicalAttribute(h, r, field)[0];
      // A mark outside these two sets gives Null, keeping unknown apart from false.
      if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return true;
      if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return false;
      return {};
    }
    default:
      return fieldBytes(h, r, field, f.width);
  }
}

}  // namespace gvia
