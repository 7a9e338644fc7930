#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The record layouts of the request files sent to the Execution Office. Each record type is
// one table of fields (first column, width, rule, staged column); the same table drives the
// one writer of record lines, and the widths are the sizes of the staging columns, so a line
// always has exactly the length of its record.

namespace gvia {

// How a staged value becomes the bytes of its field.
enum class ReqRule {
  Number,        // a whole number, rounded half away from zero, zeros on the left; empty: zeros
  LeadNumber,    // the number the text begins with (0 when it begins with none), then as Number
  Text,          // Hebrew in DOS code page 862, visual order, blanks on the left; empty: blanks
  Amount,        // shekels written as whole agorot in fifteen digits; empty: zeros
  ListNumber,    // the window's list number (two digits), whatever the row holds
  Digits,        // the stored digits as they stand, exactly the field's width
  Constant,      // the field's fixed text
};

struct ReqField {
  int start = 0;  // first column of the line, counted from 1
  int width = 0;
  ReqRule rule = ReqRule::Text;
  QString column;   // the staged column (empty for a constant)
  QString caption;  // what the field holds, for the refusal message
  QString constant;
};

struct ReqRecordLayout {
  QString kind;   // request kind: "10" file opening, "56" attachment
  QString type;   // record type
  QString table;  // the table the rows come from
  QList<ReqField> fields;  // after the head (sequence, kind, type), in column order
  int length() const;      // the line's length without its line end
};

// The file-opening records, in the order a staged file writes them: "01" the file, "02" its
// creditors, "03" its debtors, "04" its bills and cheques, "05" its judgment, "12" its fixed-sum
// text, "09" its principal sums.
const QList<ReqRecordLayout>& fileOpeningLayouts();
const ReqRecordLayout& fileOpeningLayout(const QString& type);
// The attachment record (kind "56", type "01") up to and with the asset kind; the other-asset
// text follows it, as long as it is.
const ReqRecordLayout& attachmentLayout();

// Why a value could not be written: the request file, the field and the value are named.
// Thrown as a GviaError whose description is the whole Hebrew message.
QString refusalMessage(const QString& fileLabel, const ReqField& field, const QVariant& value, const QString& why);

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
