#include "MdbFileWriter.h"

#include <QDate>
#include <QFile>
#include <cstring>

namespace gvia::test {

namespace {

constexpr int kPage = 4096;
constexpr int kRowCountAt = 0x0c;

// Column types and flags of the format.
constexpr char kLong = 0x04, kInt = 0x03, kMoney = 0x05, kDouble = 0x07, kDate = 0x08, kText = 0x0A, kOle = 0x0B;
constexpr char kFixed = 0x01, kNullable = 0x02;

void put16(QByteArray& b, int at, int v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}
void put32(QByteArray& b, int at, qint64 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}
void append16(QByteArray& b, int v) {
  b += char(v & 0xff);
  b += char((v >> 8) & 0xff);
}

// The database page's 128 bytes from 0x18 are kept RC4-encrypted with a fixed key; encrypting
// zeros gives a page whose fields there (code page, database key) read as 0: no page of the
// file is encrypted.
void encryptedZeros(QByteArray& page, int at, int n) {
  const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (int k = 0, x = 0, y = 0; k < n; ++k) {
    x = (x + 1) & 0xff;
    y = (y + s[x]) & 0xff;
    std::swap(s[x], s[y]);
    page[at + k] = char(s[(s[x] + s[y]) & 0xff]);
  }
}

struct Column {
  QString name;
  char type;
  int size;  // fixed columns: their bytes; text: the most bytes
  bool fixed() const { return type != kText && type != kOle; }
};

Column columnOf(const MdbColumnSpec& c) {
  switch (c.type) {
    case MdbColumnSpec::Type::Long:
      return {c.name, kLong, 4};
    case MdbColumnSpec::Type::Double:
      return {c.name, kDouble, 8};
    case MdbColumnSpec::Type::Date:
      return {c.name, kDate, 8};
    case MdbColumnSpec::Type::Money:
      return {c.name, kMoney, 8};
    case MdbColumnSpec::Type::Text:
      break;
  }
  return {c.name, kText, 510};
}

QByteArray valueBytes(const Column& c, const QVariant& v) {
  QByteArray b;
  auto fixed = [&](const void* p, int n) { b = QByteArray(static_cast<const char*>(p), n); };
  switch (c.type) {
    case kLong: {
      const qint32 x = qint32(v.toLongLong());
      fixed(&x, 4);
      break;
    }
    case kInt: {
      const qint16 x = qint16(v.toInt());
      fixed(&x, 2);
      break;
    }
    case kDouble: {
      const double x = v.toDouble();
      fixed(&x, 8);
      break;
    }
    case kMoney: {
      const qint64 x = qRound64(v.toDouble() * 10000);
      fixed(&x, 8);
      break;
    }
    case kDate: {
      const double x = double(QDate(1899, 12, 30).daysTo(v.toDate()));
      fixed(&x, 8);
      break;
    }
    case kOle:
      b = v.toByteArray();
      break;
    default: {
      const QString text = v.toString();
      b = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
  }
  return b;
}

// One row as the format lays it out: the column count, the fixed columns, the variable ones,
// the end of the data, the variable columns' offsets last first, their count, the null mask.
QByteArray rowBytes(const QList<Column>& columns, const QVariantList& values) {
  QByteArray row;
  append16(row, int(columns.size()));
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].fixed())
      row += values.value(i).isNull() ? QByteArray(columns[i].size, '\0') : valueBytes(columns[i], values.value(i));
  QList<int> offsets;
  for (int i = 0; i < columns.size(); ++i)
    if (!columns[i].fixed()) {
      offsets << int(row.size());
      if (!values.value(i).isNull()) row += valueBytes(columns[i], values.value(i));
    }
  if (!offsets.isEmpty()) {
    append16(row, int(row.size()));
    for (qsizetype i = offsets.size(); i > 0; --i) append16(row, offsets[i - 1]);
    append16(row, int(offsets.size()));
  }
  QByteArray mask((columns.size() + 7) / 8, '\0');
  for (int i = 0; i < columns.size(); ++i)
    if (!values.value(i).isNull()) mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
  return row + mask;
}

// A page of rows (data page, or the page of the usage maps), rows from the end of the page.
QByteArray rowsPage(char type, int tdefPage, const QList<QByteArray>& rows) {
  QByteArray page(kPage, '\0');
  page[0] = type;
  page[1] = 0x01;
  put32(page, 4, tdefPage);
  put16(page, kRowCountAt, int(rows.size()));
  int end = kPage;
  for (int i = 0; i < rows.size(); ++i) {
    end -= int(rows[i].size());
    Q_ASSERT(end > kRowCountAt + 2 + 2 * int(rows.size()));
    std::memcpy(page.data() + end, rows[i].constData(), size_t(rows[i].size()));
    put16(page, kRowCountAt + 2 + 2 * i, end);
  }
  put16(page, 2, end - (kRowCountAt + 2 + 2 * int(rows.size())));
  return page;
}

QByteArray tdefPage(const QList<Column>& columns, int rowCount, bool system, int usageMapRow) {
  QByteArray page(kPage, '\0');
  page[0] = 0x02;
  page[1] = 0x01;
  put32(page, 16, rowCount);
  page[40] = system ? 0x53 : 0x4e;
  int vars = 0;
  for (const Column& c : columns) vars += c.fixed() ? 0 : 1;
  put16(page, 41, int(columns.size()));
  put16(page, 43, vars);
  put16(page, 45, int(columns.size()));
  put32(page, 55, (1 << 8) | usageMapRow);
  put32(page, 59, (1 << 8) | (usageMapRow + 1));
  int at = 63;
  int fixedOffset = 0, varNumber = 0;
  for (int i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    page[at] = c.type;
    put16(page, at + 5, i);
    put16(page, at + 7, c.fixed() ? 0 : varNumber++);
    put16(page, at + 9, i);
    if (c.type == kText) put16(page, at + 11, 0x409);
    page[at + 15] = char((c.fixed() ? kFixed : 0) | kNullable);
    put16(page, at + 21, c.fixed() ? fixedOffset : 0);
    put16(page, at + 23, c.type == kOle ? 0 : c.size);
    if (c.fixed()) fixedOffset += c.size;
    at += 25;
  }
  for (const Column& c : columns) {
    put16(page, at, int(c.name.size()) * 2);
    std::memcpy(page.data() + at + 2, c.name.utf16(), size_t(c.name.size()) * 2);
    at += 2 + int(c.name.size()) * 2;
  }
  put32(page, 8, at);
  put16(page, 2, kPage - at - 8);
  return page;
}

// A usage map of type 0 that owns the one page.
QByteArray usageMap(int page) {
  QByteArray map(5 + 8, '\0');
  map[(5 + page / 8)] = char(1 << (page % 8));
  return map;
}

// A table's properties as the catalogue keeps them (column LvProp): a property block with an
// empty list of names, stored as a long value of two links on the long-value page, the first
// link pointing to the second and the second to none.
QByteArray longValueLink(qint32 next, const QByteArray& data) {
  QByteArray row(4, '\0');
  put32(row, 0, next);
  return row + data;
}
const QByteArray kProperties("MR2\0\x06\0\0\0\x80\0", 10);

}  // namespace

QByteArray mdbFileBytes(const QList<MdbTableSpec>& tables) {
  // Pages: 0 the database page, 1 the usage maps, 2 and 3 the catalogue's definition and rows,
  // 4 the long values (the tables' properties), then each table's definition and rows.
  constexpr int kLongValues = 4;
  const QList<Column> catalogue{{QStringLiteral("Id"), kLong, 4},
                                {QStringLiteral("Name"), kText, 510},
                                {QStringLiteral("Type"), kInt, 2},
                                {QStringLiteral("Flags"), kLong, 4},
                                {QStringLiteral("LvProp"), kOle, 0}};
  QList<QByteArray> catalogueRows, longValues;
  QList<QByteArray> maps{usageMap(3), usageMap(0)};
  QList<QByteArray> pages;
  for (int t = 0; t < tables.size(); ++t) {
    const int defPage = kLongValues + 1 + 2 * t;
    const qint32 first = (kLongValues << 8) | (2 * t), second = first + 1;
    longValues << longValueLink(second, kProperties.left(6)) << longValueLink(0, kProperties.mid(6));
    // The long value's header: its length, no flag (a chain of links), the first link.
    QByteArray header(12, '\0');
    put32(header, 0, kProperties.size());
    put32(header, 4, first);
    catalogueRows << rowBytes(catalogue, {defPage, tables[t].name, 1, 0, header});
    QList<Column> columns;
    for (const MdbColumnSpec& c : tables[t].columns) columns << columnOf(c);
    QList<QByteArray> rows;
    for (const QVariantList& r : tables[t].rows) rows << rowBytes(columns, r);
    pages << tdefPage(columns, int(rows.size()), false, int(maps.size()));
    pages << rowsPage(0x01, defPage, rows);
    maps << usageMap(defPage + 1) << usageMap(0);
  }

  QByteArray head(kPage, '\0');
  head[1] = 0x01;
  std::memcpy(head.data() + 4, "Standard Jet DB", 16);
  head[0x14] = 0x01;
  encryptedZeros(head, 0x18, 128);
  QByteArray lval = rowsPage(0x01, 0, longValues);
  std::memcpy(lval.data() + 4, "LVAL", 4);
  QByteArray file = head + rowsPage(0x01, 0, maps) + tdefPage(catalogue, int(catalogueRows.size()), true, 0) +
                    rowsPage(0x01, 2, catalogueRows) + lval;
  for (const QByteArray& p : pages) file += p;
  return file;
}

QString writeMdbFile(const QString& path, const QList<MdbTableSpec>& tables) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(mdbFileBytes(tables));
  return path;
}

}  // namespace gvia::test
