/*
 * Turns a worksheet into titles and rows by running a helper process and decoding the bytes it
 * writes. read() turns away unsupported names and missing files before it starts the helper, and
 * passes the output on only after exit code 0; a crash or another code becomes a GviaError naming
 * the file. The decoder holds one row at a time and adds it to the sheet when a cell of a later
 * row, or the end mark, shows that it is complete.
 */
#include "core/readers/XlsSheet.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "core/errors/GviaError.h"
#include "core/files/Processes.h"
#include "core/readers/ReaderOutputReader.h"
#include "core/readers/XlsReaderFormat.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

namespace fmt = xlsread;

const QString kReaderName = u"gvia-xlsread"_s;

GviaError damaged(const QString& name) {
  return GviaError(err::General, u"הקובץ %1 פגום או אינו קובץ Excel תקין"_s.arg(name));
}

QVariant cellValue(ReaderOutputReader& in, const QString& name) {
  const char type = in.byte();
  switch (type) {
    case fmt::kNumber:
      return in.number();
    case fmt::kText: {
      const QString text = QString::fromUtf8(in.text(fmt::kMaxTextBytes));
      // An empty text becomes Null, so a cell holding only that does not make its row count as
      // filled.
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case fmt::kDate: {
      // A date may come with a time after it; the first ten characters, "yyyy-mm-dd", are the day,
      // and the time is dropped.
      const QDate d = QDate::fromString(QString::fromLatin1(in.text(fmt::kMaxTextBytes)).left(10), u"yyyy-MM-dd"_s);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case fmt::kTime: {
      const QString text = QString::fromLatin1(in.text(fmt::kMaxTextBytes));
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
      throw damaged(name);
  }
}

}  // namespace

XlsSheet XlsSheet::fromReaderOutput(const QByteArray& output, const QString& name) {
  ReaderOutputReader in(output, damaged(name));
  if (!in.skipPrefix(fmt::kMagic, sizeof fmt::kMagic)) throw damaged(name);
  const quint32 rows = in.u32();
  const quint32 columns = in.u32();
  // Checked before the counts are used, since columns sets the size of the lists made below.
  if (rows > fmt::kMaxRows || columns > fmt::kMaxColumns) throw damaged(name);

  XlsSheet sheet;
  // The first row gives the titles, one for every column; a later row is kept when it holds a
  // value (a blank row of the sheet is no record). Cells come in row-major order.
  if (rows > 0) sheet.titles = QStringList(columns);
  QVariantList values;
  // -1 stands for no row begun yet, so the first keepRow() adds nothing.
  qint64 row = -1;
  bool any = false;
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
    // With 3 columns, row 2 column 1 is position 7. Positions must rise strictly, so a repeated
    // cell or a step back is refused and a finished row is never reopened.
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
      // Every kept row has one value per column; those without a cell record stay Null.
      values = QVariantList(columns);
      any = false;
    }
    values[c] = value;
    any = any || !value.isNull();
  }
  // Bytes after the end mark mean the output is not what the format describes.
  if (!in.atEnd()) throw damaged(name);
  // No later cell follows the last row to complete it, so it is kept here.
  keepRow();
  return sheet;
}

QString XlsSheet::readerProgram() {
#ifdef GVIA_XLSREAD_BUILD_PATH
  return HelperProgramPath(kReaderName, QStringLiteral(GVIA_XLSREAD_BUILD_PATH));
#else
  return HelperProgramPath(kReaderName, {});
#endif
}

XlsSheet XlsSheet::read(const QString& path) { return read(path, readerProgram(), kReadLimit); }

XlsSheet XlsSheet::read(const QString& path, const QString& reader, std::chrono::milliseconds limit) {
  const QString name = QFileInfo(path).fileName();
  if (name.endsWith(u".xlsx"_s, Qt::CaseInsensitive) || name.endsWith(u".xlsm"_s, Qt::CaseInsensitive))
    throw GviaError(err::General,
                    u"%1: קובץ מסוג xlsx אינו נקרא. יש לשמור אותו באקסל כ\"חוברת עבודה של Excel 97-2003 (xls)\"."_s
                        .arg(name));
  if (!QFile::exists(path)) throw GviaError(err::FileNotFound, u"הקובץ %1 אינו קיים"_s.arg(name));
  const ReaderRun run = RunReaderProgram(reader, path, {}, {limit, kMemoryLimit}, u"קובצי Excel"_s);
  // Tested before the exit code, which tells nothing about the workbook when the process crashed.
  if (run.crashed) throw damaged(name);
  switch (run.exitCode) {
    case 0:
      return fromReaderOutput(run.output, name);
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
