#pragma once

// Mail lines and files written by the tests from the record layouts.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>

#include "formats/MailLayouts.h"

namespace gvia::test {

// A text as the mail writes it: each character one byte, the Hebrew letters as DOS code page
// 862 (alef 0x80 … tav 0x9A), every other character as its ASCII byte. The text is given in
// the order of the bytes (visual order for Hebrew).
inline QByteArray dos(const QString& visual) {
  QByteArray bytes;
  for (QChar c : visual) {
    const char16_t u = c.unicode();
    bytes.append(u >= 0x05D0 && u <= 0x05EA ? char(0x80 + (u - 0x05D0)) : char(u));
  }
  return bytes;
}

// One record line of a type: the event code in columns 1-4, the type in 5-6, and each named
// field at its start column from the layout, padded with blanks to its width. The line is 256
// characters long, or as long as its last field reaches.
inline QByteArray mailLine(const QString& type, const QString& event,
                           const QList<std::pair<QString, QByteArray>>& fields) {
  const MailRecordLayout* layout = mailLayout(type);
  EXPECT_NE(layout, nullptr) << type.toStdString();
  QByteArray line(256, ' ');
  line.replace(0, 4, event.toLatin1());
  line.replace(4, 2, type.toLatin1());
  for (const auto& [column, value] : fields) {
    const MailField* field = nullptr;
    for (const MailField& f : layout->fields)
      if (f.column == column) field = &f;
    EXPECT_NE(field, nullptr) << column.toStdString();
    if (!field) continue;
    EXPECT_LE(value.size(), field->width) << column.toStdString();
    const int end = field->start - 1 + field->width;
    if (line.size() < end) line.append(QByteArray(end - line.size(), ' '));
    line.replace(field->start - 1, value.size(), value);
  }
  return line;
}

// A whole mail file: the START line, the lines, the END line, each ended by CR LF.
inline QByteArray mailFile(const QByteArrayList& lines) {
  QByteArray bytes = "START 12345 20240101\r\n";
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  bytes += "END 000003\r\n";
  return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

}  // namespace gvia::test
