/*
 * Reads a workbook by running a separate reader program on it and decoding the bytes that program
 * writes to standard output. The path goes through checks on its name and existence, then to the
 * process; only exit code 0 leads to decoding, and the other outcomes become a GviaError with a
 * Hebrew message. Decoding is one forward pass: magic, row and column counts, tagged cells, end
 * tag. A cursor that refuses to run past the end feeds it, so truncated output is reported as a
 * damaged file instead of giving a partial sheet.
 */
#include "conversion/XlsSheet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstring>

#include "conversion/XlsReaderFormat.h"
#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

namespace fmt = xlsread;

const QString kReaderName = u"gvia-xlsread"_s;

GviaError damaged(const QString& name) {
  return GviaError(err::General, u"הקובץ %1 פגום או אינו קובץ Excel תקין"_s.arg(name));
}

// Reads the reader program's output front to back; any read past the end is a damaged output.
class Input {
 public:
  // Keeps references only: the bytes and the name must outlive this object.
  Input(const QByteArray& bytes, const QString& name) : bytes_(bytes), name_(name) {}

  bool atEnd() const { return at_ == bytes_.size(); }
  char byte() {
    need(1);
    return bytes_[at_++];
  }
  // Least significant byte first, whatever the machine's own order: 2C 01 00 00 gives 0x012C, 300.
  // Going through quint8 keeps a byte of 0x80 or more from being sign-extended over the others.
  quint32 u32() {
    need(4);
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v |= quint32(quint8(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  double number() {
    need(8);
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i) bits |= quint64(quint8(bytes_[at_ + i])) << (8 * i);
    at_ += 8;
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // A 4-byte length, then that many bytes. The length is held to the limit before it is converted
  // to a signed size.
  QByteArray text() {
    const quint32 n = u32();
    if (n > fmt::kMaxTextBytes) throw damaged(name_);
    need(qsizetype(n));
    const QByteArray t = bytes_.mid(at_, qsizetype(n));
    at_ += qsizetype(n);
    return t;
  }

 private:
  // Compares with what is left rather than adding n to at_, so a large n cannot overflow the sum.
  void need(qsizetype n) const {
    if (bytes_.size() - at_ < n) throw damaged(name_);
  }
  const QByteArray& bytes_;
  const QString& name_;
  qsizetype at_ = 0;
};

// Consumes the cell's whole payload even when the value comes out Null; otherwise the next tag
// would be read from the middle of this cell.
QVariant cellValue(Input& in, const QString& name) {
  const char type = in.byte();
  switch (type) {
    case fmt::kNumber:
      return in.number();
    case fmt::kText: {
      const QString text = QString::fromUtf8(in.text());
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case fmt::kDate: {
      // The first ten characters are the date, so "2012-06-05 10:30" gives 5 June 2012; text that
      // is no date gives Null, not an error.
      const QDate d = QDate::fromString(QString::fromLatin1(in.text()).left(10), u"yyyy-MM-dd"_s);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case fmt::kTime: {
      const QString text = QString::fromLatin1(in.text());
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
      throw damaged(name);
  }
}

}  // namespace

XlsSheet XlsSheet::fromReaderOutput(const QByteArray& output, const QString& name) {
  if (!output.startsWith(QByteArray::fromRawData(fmt::kMagic, sizeof fmt::kMagic))) throw damaged(name);
  Input in(output, name);
  for (size_t i = 0; i < sizeof fmt::kMagic; ++i) in.byte();
  const quint32 rows = in.u32();
  const quint32 columns = in.u32();
  // Checked before the counts size the title list and the row lists below.
  if (rows > fmt::kMaxRows || columns > fmt::kMaxColumns) throw damaged(name);

  XlsSheet sheet;
  // The first row gives the titles, one for every column; a later row is kept when it holds a
  // value (a blank row of the sheet is no record). Cells come in row-major order.
  if (rows > 0) sheet.titles = QStringList(columns);
  QVariantList values;
  qint64 row = -1;
  bool any = false;
  // Runs when a cell of another row arrives. The start value -1 fails row > 0, so nothing is
  // stored before the first data row.
  auto keepRow = [&] {
    if (row > 0 && any) sheet.rows << values;
  };
  qint64 last = -1;  // the position of the last cell read, row * columns + column
  for (;;) {
    const char tag = in.byte();
    if (tag == fmt::kEnd) break;
    if (tag != fmt::kCell) throw damaged(name);
    const quint32 r = in.u32();
    const quint32 c = in.u32();
    if (r >= rows || c >= columns) throw damaged(name);
    // With 22 columns, row 2, column 3 is 2 * 22 + 3 = 47. A position not above the last one is a
    // repeated or backward cell, and is refused.
    const qint64 position = qint64(r) * columns + c;
    if (position <= last) throw damaged(name);
    last = position;
    const QVariant value = cellValue(in, name);
    if (r == 0) {
      sheet.titles[c] = value.toString();
      continue;
    }
    if (qint64(r) != row) {
      keepRow();
      row = r;
      values = QVariantList(columns);
      any = false;
    }
    values[c] = value;
    any = any || !value.isNull();
  }
  if (!in.atEnd()) throw damaged(name);
  // No later cell follows the last row to trigger its storing, so it is stored here.
  keepRow();
  return sheet;
}

// The program beside the application wins over the build path; an empty result means neither is
// executable, which read() reports.
QString XlsSheet::readerProgram() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kReaderName);
  if (QFileInfo(beside).isExecutable()) return beside;
#ifdef GVIA_XLSREAD_BUILD_PATH
  const QString built = QStringLiteral(GVIA_XLSREAD_BUILD_PATH);
  if (QFileInfo(built).isExecutable()) return built;
#endif
  return {};
}

XlsSheet XlsSheet::read(const QString& path) { return read(path, readerProgram(), kReadLimit); }

XlsSheet XlsSheet::read(const QString& path, const QString& reader, std::chrono::milliseconds limit) {
  const QString name = QFileInfo(path).fileName();
  if (name.endsWith(u".xlsx"_s, Qt::CaseInsensitive) || name.endsWith(u".xlsm"_s, Qt::CaseInsensitive))
    throw GviaError(err::General,
                    u"%1: קובץ מסוג xlsx אינו נקרא. יש לשמור אותו באקסל כ\"חוברת עבודה של Excel 97-2003 (xls)\"."_s
                        .arg(name));
  if (!QFile::exists(path)) throw GviaError(err::FileNotFound, u"הקובץ %1 אינו קיים"_s.arg(name));
  if (reader.isEmpty())
    throw GviaError(err::FileNotFound,
                    u"תוכנית הקריאה של קובצי Excel (%1) לא נמצאה בתיקיית התוכנה"_s.arg(kReaderName));

  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  // The path is passed as one argument without a shell, so spaces and quotes in it need no
  // escaping.
  process.start(reader, {path}, QIODevice::ReadOnly);
  if (!process.waitForStarted(10000))
    throw GviaError(err::FileNotFound, u"לא ניתן להפעיל את תוכנית הקריאה של קובצי Excel (%1)"_s.arg(reader));
  // A plain wait, no event loop meanwhile: a sound workbook takes a moment, and the window that
  // asked for it must not be closed or asked again while it is read.
  if (!process.waitForFinished(int(limit.count()))) {
    process.kill();
    process.waitForFinished(5000);
    // Rounded up to whole seconds: a limit of 1500 ms is reported as 2.
    const auto seconds = (limit.count() + 999) / 1000;
    throw GviaError(err::General,
                    u"קריאת הקובץ %1 לא הסתיימה בתוך %2 שניות ולכן הופסקה; ייתכן שהקובץ פגום"_s.arg(name).arg(seconds));
  }
  // Tested before the exit code, which means nothing after a crash.
  if (process.exitStatus() == QProcess::CrashExit) throw damaged(name);
  switch (process.exitCode()) {
    case 0:
      return fromReaderOutput(process.readAllStandardOutput(), name);
    case fmt::kExitNotWorkbook:
      throw GviaError(err::General, u"%1 אינו חוברת אקסל (xls) תקינה"_s.arg(name));
    case fmt::kExitNoSheet:
      throw GviaError(err::General, u"בחוברת %1 אין גיליון"_s.arg(name));
    case fmt::kExitSheetUnreadable:
      throw GviaError(err::General, u"לא ניתן לקרוא את הגיליון של %1"_s.arg(name));
    default:
      throw damaged(name);
  }
}

}  // namespace gvia
