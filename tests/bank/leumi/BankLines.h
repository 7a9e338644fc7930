#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>

#include "core/text/HebrewText.h"

// Records of the bank's message file for the tests, written from the positions of the bank's
// layout (not from the reader's own table): 200 columns, each value at its first column.
namespace gvia::test {

class BankLine {
 public:
  explicit BankLine(const char* kind) : bytes_(200, ' ') { put(1, kind); }
  BankLine& put(int start, const QByteArray& text) {
    bytes_.replace(start - 1, text.size(), text);
    return *this;
  }
  // Hebrew as the bank writes it: visual order with numbers kept in theirs, DOS letters,
  // right-aligned in its width.
  BankLine& hebrew(int start, int width, const QString& logical) {
    QString visual = LogicalToVisual(logical);
    std::reverse(visual.begin(), visual.end());  // WinCharToDos turns it back while it maps
    const QByteArray dos = WinCharToDos(visual);
    return put(start, QByteArray(width - dos.size(), ' ') + dos);
  }
  QByteArray bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

inline BankLine bankHeader(const char* date = "20260305", const char* time = "1435") {
  return BankLine("01").put(3, "10").put(5, "02").put(7, "00001234").hebrew(15, 40, QStringLiteral("בנק לאומי (סניף 12)"))
      .put(55, date).put(63, time);
}
inline BankLine bankNewFile(const char* number, const char* serial) {
  return BankLine("11")
      .put(3, number)
      .put(10, serial)
      .put(13, "1")
      .put(14, "02")
      .hebrew(16, 20, QStringLiteral("תביעה"))
      .put(36, "20260201")
      .hebrew(44, 20, QStringLiteral("כהן משה"))
      .put(64, "0000012345.67")
      .put(77, "0000010000.00")
      .put(106, "012")
      .hebrew(109, 20, QStringLiteral("מרכז"))
      .put(199, "1");
}
// The name is the bank's last name in its first ten places and first name in the next ten.
inline BankLine bankDebtor(const char* number, const char* serial, const char* n, const char* arev,
                           const QString& name, const QString& address = QStringLiteral("הרצל 12")) {
  return BankLine("31").put(3, number).put(10, serial).put(13, n).put(15, "01").put(17, "012345678")
      .hebrew(26, 20, name).put(46, arev).hebrew(47, 20, address).hebrew(67, 10, QStringLiteral("חיפה"))
      .put(77, "31000").put(96, "0000000500.05");
}
inline BankLine bankDebt(const char* number, const char* serial, const char* date, const char* shekel,
                         const char* kind = "1") {
  return BankLine("41").put(3, number).put(10, serial).put(13, date).put(21, "10").put(23, "800")
      .put(26, "123456789").put(35, kind).put(44, shekel).put(57, "0000000000.00");
}
inline BankLine bankMessage(const char* number, const char* serial, const char* code, const QString& text) {
  return BankLine("51").put(3, number).put(10, serial).put(13, "00000000042").put(24, code).hebrew(27, 50, text);
}
inline BankLine bankTrailer() { return BankLine("91").put(3, "000000009").put(12, "00001"); }

// Writes the lines, each ended by CR LF, and returns the file's path.
inline QString writeBankFile(const QString& path, const QList<BankLine>& lines) {
  QByteArray bytes;
  for (const BankLine& l : lines) bytes += l.bytes() + "\r\n";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

}  // namespace gvia::test
