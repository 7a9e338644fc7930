#pragma once

#include <QList>
#include <QString>

// The record layouts of the request files sent to the Execution Office. Each record type is
// one table of fields (first column, width, rule, staged column); the same table drives the
// one writer of record lines (comm/transmit/RequestRecordWriter) and declares the staging
// table the record is gathered in (schema/builders/StagingTables), so a staging column is
// always as wide as its field and a line always has exactly the length of its record.

namespace gvia {

// How a staged value becomes the bytes of its field.
enum class ReqRule {
  Number,      // a whole number, rounded half away from zero, zeros on the left; empty: zeros
  LeadNumber,  // the number the text begins with (0 when it begins with none), then as Number
  Text,        // Hebrew in DOS code page 862, visual order, blanks on the left; empty: blanks
  Amount,      // shekels written as whole agorot in fifteen digits; empty: zeros
  ListNumber,  // the window's list number (two digits), whatever the row holds
  Digits,      // the stored digits as they stand, exactly the field's width
  Identity,    // a number as Number; any other text (a passport) as it stands, blanks on the left
  Constant,    // the field's fixed text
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
  QString kind;            // request kind: "10" file opening, "56" attachment
  QString type;            // record type
  QString table;           // the table the rows come from
  QList<ReqField> fields;  // after the head (sequence, kind, type), in column order
  int length() const;      // the line's length without its line end
};

// The file-opening records, in the order a staged file writes them: "01" the file, "02" its
// creditors, "03" its debtors, "04" its bills and cheques, "05" its judgment, "12" its fixed-sum
// text, "09" its principal sums.
const QList<ReqRecordLayout>& fileOpeningLayouts();
// One of them by record type; an unknown type throws GviaError.
const ReqRecordLayout& fileOpeningLayout(const QString& type);
// The attachment record (kind "56", type "01") up to and with the asset kind; the other-asset
// text follows it, as long as it is.
const ReqRecordLayout& attachmentLayout();

}  // namespace gvia
