/*
 * Loads one Access table by running the reader program on the file and decoding the bytes it
 * wrote. ReadMdbTable checks that the file exists, runs the program and maps its outcome to an
 * error or, on exit code 0, hands the output to fromReaderOutput. That parser accepts the output
 * only as a whole, from the leading magic to the end byte.
 */
#include "core/readers/MdbSource.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "core/errors/GviaError.h"
#include "core/files/Processes.h"
#include "core/readers/MdbReaderFormat.h"
#include "core/readers/ReaderOutputReader.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

namespace fmt = mdbread;

const QString kReaderName = u"gvia-mdbread"_s;

GviaError damaged(const QString& name) {
  return GviaError(err::General, u"הקובץ %1 פגום או אינו קובץ נתונים תקין של Access"_s.arg(name));
}

QVariant value(ReaderOutputReader& in) {
  const char type = in.byte();
  // A null has no counted text after its type byte, so it must return before the read below, which
  // would otherwise consume the next value's bytes.
  if (type == fmt::kNull) return {};
  const QString text = QString::fromUtf8(in.text(fmt::kMaxTextBytes));
  switch (type) {
    case fmt::kNumber:
      return text.toDouble();
    case fmt::kDate:
      // Only the first ten characters count: "2024-03-05 00:00:00" gives 2024-03-05. Text that
      // does not parse gives an invalid QDate, not an error.
      return QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    case fmt::kText:
      return text;
    default:
      throw in.damaged();
  }
}

}  // namespace

MdbTableRows MdbTableRows::fromReaderOutput(const QByteArray& output, const QString& name) {
  ReaderOutputReader in(output, damaged(name));
  if (!in.skipPrefix(fmt::kMagic, sizeof fmt::kMagic)) throw damaged(name);
  const quint32 columns = in.u32();
  // Checked before the count drives the loops and the reserve for each row.
  if (columns > fmt::kMaxColumns) throw damaged(name);
  MdbTableRows table;
  for (quint32 c = 0; c < columns; ++c) table.names << QString::fromUtf8(in.text(fmt::kMaxTextBytes));
  for (;;) {
    const char tag = in.byte();
    // The row count is not stored, so rows are read until the end byte; a tag that is neither row
    // nor end is refused.
    if (tag == fmt::kEnd) break;
    if (tag != fmt::kRow) throw damaged(name);
    QVariantList row;
    row.reserve(columns);
    for (quint32 c = 0; c < columns; ++c) row << value(in);
    table.rows << row;
  }
  // Bytes after the end byte make the whole output invalid, even though the rows parsed.
  if (!in.atEnd()) throw damaged(name);
  return table;
}

QString MdbTableRows::readerProgram() {
#ifdef GVIA_MDBREAD_BUILD_PATH
  return HelperProgramPath(kReaderName, QStringLiteral(GVIA_MDBREAD_BUILD_PATH));
#else
  return HelperProgramPath(kReaderName, {});
#endif
}

MdbTableRows ReadMdbTable(const QString& path, const QString& table) {
  return ReadMdbTable(path, table, MdbTableRows::readerProgram(), MdbTableRows::kReadLimit,
                      MdbTableRows::kMemoryLimit);
}

MdbTableRows ReadMdbTable(const QString& path, const QString& table, const QString& reader,
                          std::chrono::milliseconds limit, qint64 memoryBytes) {
  const QString name = QFileInfo(path).fileName();
  // Tested before the program starts, so a missing file gets its own error code instead of a
  // reader exit code.
  if (!QFile::exists(path)) throw GviaError(err::FileNotFound, u"הקובץ %1 אינו קיים"_s.arg(name));
  const ReaderRun run = RunReaderProgram(reader, path, {table}, {limit, memoryBytes}, u"קובצי Access"_s);
  // Comes before the exit code, so output from a crashed run is never parsed.
  if (run.crashed) throw damaged(name);
  switch (run.exitCode) {
    case 0:
      return MdbTableRows::fromReaderOutput(run.output, name);
    case fmt::kExitNotDatabase:
      throw GviaError(err::General, u"%1 אינו קובץ נתונים של Access"_s.arg(name));
    case fmt::kExitNoTable:
      throw GviaError(err::General, u"בקובץ %1 אין טבלה %2"_s.arg(name, table));
    default:
      // Also covers the usage and write-failure codes, 2 and 6.
      throw damaged(name);
  }
}

}  // namespace gvia
