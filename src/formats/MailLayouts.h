#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/TableDecl.h"

// The record layouts of the Execution Office's mail files. Each record type is one table of
// fields (start column, width, conversion, column name); the same table drives the reader that
// files a line and the declaration of the communication table that the line fills, so the two
// cannot drift apart.

namespace gvia {

// How a field's text becomes its column's value.
enum class MailConv {
  Text,          // the field as it stands, blanks included
  Hebrew,        // DOS visual Hebrew to logical text, trimmed
  HebrewRaw,     // the same, not trimmed
  NumOrHebrew,   // a field that reads as a number unchanged, any other as Hebrew
  HebrewOrDate,  // Hebrew, unless the field reads as a date (then unchanged)
  Code4,         // a number written with four digits ("01" → "0001"); anything else unchanged
  Date,          // yyyymmdd; zero, blank or no such day leaves the column unwritten
  EndingDate,    // yyyymmdd of a state that can end again (a closing, a stay): always written,
                 // zero, blank or no such day clearing the column (Null), so that a record
                 // without the date tells the state is over
  KeyDate,       // yyyymmdd that is part of a row's key: zero or blank is no date (Null);
                 // digits that form no date make the line bad
  StrictDate,    // yyyymmdd always written: zero or blank is Null; no such day makes the line bad
  Amount,        // a number with two implied decimals (000000000012345 → 123.45)
  MoneyText,     // a number written as text with two decimals, no division ("12345.00")
  Flag,          // Hebrew kaf → "1", lamed → "0"; anything else as converted
  Kind,          // "1" → "זיכוי", "2" → "חיוב", anything else empty
  Number,        // the field's whole-number value, 0 when empty
  StrictNumber,  // the field's whole-number value; blank is Null, anything but digits makes the line bad
};

struct MailField {
  int start = 0;  // first column, counted from 1
  int width = 0;
  MailConv conv = MailConv::Text;
  QString column;
  int kind = 0;  // information records: the kind (1-3) whose lines carry the field; 0 every kind
};

// How a record's lines meet the rows of its table.
enum class MailWrite {
  ByKey,    // look the row up by the key columns; update it when found, else add one
  Tik,      // the file record: one row per file number, twins reduced to one
  Notice,   // always added, with the event code, the bank-transfer mark and a stand-in number
  Meida,    // always added, numbered within its file, only the columns of its kind
};

struct MailRecordLayout {
  QString type;   // "01" to "21"
  QString table;  // the communication table it fills
  MailWrite write = MailWrite::ByKey;
  QList<MailField> fields;  // in column order; the first is the file number (columns 7-16)
  QStringList key;          // columns that find an existing row
  QStringList alwaysAdd;    // event codes under which a line is added without lookup
  bool alich = false;       // the table lives in the proceedings database
  // Columns of the table that follow the record's fields and that the reader never writes
  // (or writes from the line's context).
  QList<FieldDecl> extra;
  // The last field takes the rest of the line, whatever its length.
  bool restOfLine = true;
  // Key columns that count only for a row without a number: where the key column `number`
  // holds blanks or zeros (or nothing), `columns` also tell its rows apart, as they are the
  // only thing that does. Empty `number`: none.
  struct Unnumbered {
    QString number;
    QStringList columns;
  } unnumbered;
  // Key columns that count only when the line gives them a value: a line without it is looked
  // up by the other key columns alone (its row of any value).
  QStringList keyWhenGiven;
};

// Every record type, "01" to "21", in order.
const QList<MailRecordLayout>& mailLayouts();
// The layout of a record type, or nullptr for any other text.
const MailRecordLayout* mailLayout(QStringView type);
// The layout that fills a table, or nullptr.
const MailRecordLayout* mailLayoutOfTable(const QString& table);

// The declaration of a record's table: its fields in layout order, each typed by its
// conversion and at least as wide as the field, then the extra columns.
TableDecl mailTableDecl(const MailRecordLayout& layout);

// The file number of a line as the intake groups and filters by it: columns 26-35 trimmed for a
// notice (type 20), columns 7-16 for every other line.
QString mailLineFileNumber(QByteArrayView line);
// The columns it is read from, as they stand (not trimmed).
QByteArrayView mailLineFileNumberColumns(QByteArrayView line);
// The column of a record's table that keeps the file number of its lines (read from those columns).
QString mailLayoutFileColumn(const MailRecordLayout& layout);

}  // namespace gvia
