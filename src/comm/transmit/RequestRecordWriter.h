#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/errors/GviaError.h"
#include "formats/RequestLayouts.h"

// The one writer of request-file lines: each record type's line is written field by field from
// its layout (formats/RequestLayouts), with the file's first line and its trailer.

namespace gvia {

// Why a value could not be written: the file whose record it is, the field and the value
// ("בתיק 000101 (חייב 01) השדה ... מכיל ... - אינו מספר").
QString refusalReason(const QString& fileLabel, const ReqField& field, const QVariant& value, const QString& why);
// The same as the whole Hebrew message of a request file that was not written.
QString refusalMessage(const QString& fileLabel, const ReqField& field, const QVariant& value,
                       const QString& why);

// What the writer throws for a value it cannot write: a GviaError whose description is the whole
// message, and whose reason names the file, field and value alone, for a caller that leaves
// that one file out and goes on with the others.
class ReqFieldRefused : public GviaError {
 public:
  ReqFieldRefused(const QString& fileLabel, const ReqField& field, const QVariant& value, const QString& why);
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

// One field's bytes. `listNumber` feeds the list-number rule. A value that cannot be written
// in the field throws a GviaError naming `fileLabel` (the file whose record it is) and the field.
QByteArray writeReqField(const ReqField& field, const QVariant& value, const QString& listNumber,
                         const QString& fileLabel);

// Writes the record lines of one layout from the rows of one query. Each field's column is found
// once, by name without regard to letter case, among the rows' column names; a column the rows
// lack reads as empty.
class ReqRecordWriter {
 public:
  ReqRecordWriter(const ReqRecordLayout& layout, const QStringList& columnNames);
  const ReqRecordLayout& layout() const { return *layout_; }
  // Appends one record line without its line end to `out`: the five-digit sequence (a longer one
  // keeps all its digits), the kind, the type and every field of the layout from the row, so the
  // line has exactly the record's length. A value that cannot be written throws a GviaError
  // naming `fileLabel` and the field, and leaves `out` as it was.
  void append(QByteArray& out, const QVariantList& row, int sequence, const QString& listNumber,
              const QString& fileLabel) const;

 private:
  const ReqRecordLayout* layout_;
  QList<int> columns_;  // per field, its place in the row; -1 for none
};

// The most record lines one request file can carry: the trailer repeats the count in a field
// of five digits, and a longer count would lengthen the trailer.
inline constexpr int kMaxRequestRecords = 99999;

// The first line and the trailer of a request file.
QByteArray requestFileStart();
// "END FILE", the sender, the running number, the record count in six and in five digits and
// the working date as yyyyMMdd. A count above kMaxRequestRecords is refused (GviaError).
QByteArray requestFileTrailer(const QString& sender, const QString& mis, int records, const QDate& workDate);

}  // namespace gvia
