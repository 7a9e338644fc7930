#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

// Fixed-width records of the files the office sends to Bank Leumi and the Arab bank. A record
// is a list of fields (column, width, rule), its positions following from the order; the same
// list drives the forming of the staged fields and the writer, and the staging table is declared
// with the same columns in the same order (a test holds the two together). A field's value is formed by its rule into exactly its width, or
// refused: a record never comes out longer or shorter than its layout.

namespace gvia {

struct Cell;

enum class BankOutRule {
  Fixed,   // the field's constant text
  Blanks,  // blanks only
  Text,    // blanks on the left, no conversion; a longer text keeps its first characters
  Hebrew,  // DOS visual Hebrew, blanks on the left; a longer text is cut as typed (it keeps its
           // beginning) and then turned round, so it reads back as that beginning
  Code,    // a short code as stored, blanks on the left; a longer one is refused
  Phone,   // a telephone, blanks on the left; a longer one loses its blanks, then its dashes and
           // other non-digits, and is refused when its digits alone are too many
  // Text, Hebrew, Code and Phone take typographic punctuation in its plain form (PlainPunctuation)
  // and refuse any other character that has no byte of its own in the file.
  Digits,  // a whole number, zeros on the left; a number written with separators is its digits
           // (DigitsOfSeparatedNumber); not a whole number from 0 up, or more digits than the
           // width, is refused
  Amount,  // "0000000000.00" to the cent; below zero a minus sign takes the first place
           // ("-000001234.50"); a sum that does not fit is refused
  Unsigned,  // an amount without its sign (interest and linkage sent as sizes)
  Date,    // yyyymmdd
};

struct BankOutField {
  QString column;
  int width = 0;
  BankOutRule rule = BankOutRule::Text;
  // Fixed: the text. Otherwise what an empty value (Null or an empty text) gives; when this is
  // empty the rule's own: blanks for texts and codes, zeros for digits, amounts and dates.
  QString constant;
};

struct BankOutLayout {
  QString table;  // the staging table that holds the record's fields
  QString code;   // the record kind, its first field
  QList<BankOutField> fields;
  int width() const;
  int start(int field) const;  // the first position of a field, counted from 1
  const BankOutField* field(const QString& column) const;
};

// The field's value formed to its width, as text in visual order (Hebrew letters still as
// letters; BankLineBytes turns them into DOS bytes). A value that cannot be written throws a
// GviaError whose text names the field and the value.
QString FormBankOutField(const BankOutField& field, const QVariant& value);

// The same appended to `line`, for writers that build a record field by field. Throws as
// FormBankOutField, leaving the line as it was.
void AppendBankOutField(QString& line, const BankOutField& field, const QVariant& value);

// The same from a value as the database holds it, without a QVariant for the common values.
void AppendBankOutField(QString& line, const BankOutField& field, const Cell& value);

// A record's fields formed into `line`, which it replaces: each from its value in `values` (by
// its place in the layout), as AppendBankOutField forms them one after another. Throws as
// FormBankOutField; the line then holds no record.
void FormBankOutLine(QString& line, const BankOutLayout& layout, const Cell* values);

// Fields of a line whose bytes are known already (see AppendPlainBankLine).
struct KnownBankFields {
  int first = 0;
  int count = 0;
  QByteArrayView bytes;
};

// A layout made ready for forming its records straight into DOS bytes, record after record: the
// line with every field in the form an empty value gives it (a constant, blanks, zeros), and the
// fields whose value must be formed into it.
class PlainBankLinePlan {
 public:
  explicit PlainBankLinePlan(const BankOutLayout& layout);
  const BankOutLayout& layout() const { return *layout_; }

 private:
  friend bool AppendPlainBankLine(QByteArray&, const PlainBankLinePlan&, const Cell*, const KnownBankFields&);
  struct Valued {
    int index;  // in the layout
    int start;
    bool emptyPut;  // whether the field's empty form is in `empty_` (it has bytes and its width)
    bool zeroEmpty;  // a sum whose empty form is that of 0, put there
  };
  const BankOutLayout* layout_;
  QByteArray empty_;
  std::vector<int> starts_;
  std::vector<Valued> valued_;
  bool possible_ = true;  // false when a constant field cannot be put as bytes: no line is plain
};

// The same record straight as its DOS bytes (as AppendPlainBankLineBytes gives them from the
// line FormBankOutLine forms), at the end of `dos`, when every character of the line is an ASCII
// character or a Hebrew letter and each field is as wide as its layout has it. False, with
// nothing added, for any other line; throws as FormBankOutLine, with nothing added.
// `known`: fields whose bytes are known already, formed for an earlier line from the same values
// by fields of the same rules, widths and constants; they are put as they stand.
bool AppendPlainBankLine(QByteArray& dos, const PlainBankLinePlan& plan, const Cell* values,
                         const KnownBankFields& known = {});
bool AppendPlainBankLine(QByteArray& dos, const BankOutLayout& layout, const Cell* values,
                         const KnownBankFields& known = {});

// The same formed by the rules alone, without the straight ways AppendBankOutField takes for
// the common values; for tests that hold the two together.
QString FormBankOutFieldByRules(const BankOutField& field, const QVariant& value);

// The amount form (13 characters) of a value, or an empty text when it does not fit.
QString BankAmountText(double value, bool keepSign);

// A record's fields joined, each value formed by its field. `values` by column name (a missing
// column counts as empty). Throws as FormBankOutField.
QString FormBankOutRecord(const BankOutLayout& layout, const QVariantMap& values);

// A staged line as the file's bytes: Hebrew letters to DOS code page 862, every other character
// its own byte, in the order it stands.
QByteArray BankLineBytes(const QString& line);
// The same bytes added at the end of `out`.
void AppendBankLineBytes(QByteArray& out, QStringView line);

// The DOS bytes of a line of nothing but ASCII characters and Hebrew letters (a letter's byte is
// 0x80 up to 0x9A), at the end of `dos`, as AppendBankLineBytes gives them. False, with nothing
// added, for a line with any other character. `vectors`: eight characters at a time with the
// processor's vector instructions (SSE2, where the build has them); false, character by
// character, the plain road that gives the same bytes (for a test that holds the two together).
bool AppendPlainBankLineBytes(QByteArray& dos, QStringView line, bool vectors = true);
// The UTF-8 of such bytes: an ASCII byte as it stands, a letter's byte as the letter's two bytes
// (D7 90 up to D7 AA). The bytes themselves when they hold no letter; otherwise written at
// `room`, which has room for twice as many.
QByteArrayView PlainBankBytesUtf8(QByteArrayView dos, char* room);

// A formed line's two forms, for any line: its fields' UTF-8 (as the staging tables hold
// them) at the end of `utf8`, with the end of each of the layout's fields among those bytes
// (counted from the line's first byte) at the end of `fieldEnds`; and its DOS bytes, as
// AppendBankLineBytes gives them, at the end of `dos`. Each field is the UTF-8 of its own
// characters (a field past the line's end is empty, a surrogate cut off from its pair a
// replacement character).
void AppendBankLineUtf8AndBytes(QStringView line, const BankOutLayout& layout, QByteArray& utf8,
                                std::vector<quint32>& fieldEnds, QByteArray& dos);

}  // namespace gvia
