#pragma once

#include <QHash>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"

class QPagedPaintDevice;

namespace gvia::report {

// Every measure of a report is in twips (1/1440 inch), the unit the layouts are drawn in.
constexpr double kTwipsPerInch = 1440.0;

// Where a text stands in its box. Right is where Hebrew starts.
enum class Align { Right, Center, Left };

struct Font {
  Font(double size = 11.4, bool bold = false, bool underline = false)
      : size(size), bold(bold), underline(underline) {}
  double size;  // points
  bool bold;
  bool underline;
};

// One text of a band. The texts of a line are laid from the right edge to the left, each in its
// own width. A caption may hold "%p" (the page number) and "%P" (the number of pages), and line
// breaks ("\r", "\n", or both) for a caption of several lines.
struct Label {
  Label(QString name, QString caption, int width = 0, Align align = Align::Right, Font font = {})
      : name(std::move(name)), caption(std::move(caption)), width(width), align(align), font(font) {}
  QString name;  // the name a caller sets the caption by; empty for a fixed text
  QString caption;
  int width = 0;  // 0: the rest of the line
  Align align = Align::Right;
  Font font;
};

// A section of the report: lines of labels, and a rule under them when asked.
struct Band {
  Band(QString name = {}, QList<QList<Label>> lines = {}, bool ruleBelow = false)
      : name(std::move(name)), lines(std::move(lines)), ruleBelow(ruleBelow) {}
  QString name;
  QList<QList<Label>> lines;
  bool ruleBelow = false;
};

// One column of the detail, from the right edge to the left. A column may show several fields
// joined by a blank ("AIMDA_NUM AIMDA_NAME"). A text longer than the column wraps onto more
// lines; a row higher than the room left on a page goes on at the top of the next one.
struct Column {
  Column(QString caption, QStringList fields, int width, QString format = {}, Align align = Align::Right)
      : caption(std::move(caption)),
        fields(std::move(fields)),
        width(width),
        format(std::move(format)),
        align(align) {}
  QString caption;
  QStringList fields;
  int width;
  QString format;  // see formatValue
  Align align = Align::Right;
};

enum class Aggregate { Count, CountDistinct, Sum };

// A count or a sum over the rows of a group or of the whole report. A count over a field counts
// its values that are not Null; over no field, the rows. A distinct count counts each value
// that is not Null once, however many rows hold it (the files of a report of a row per action). The value stands under the column of
// underField when given, otherwise right after the caption.
struct Total {
  Total(Aggregate kind, QString field, QString caption, QString format = {}, QString underField = {})
      : kind(kind),
        field(std::move(field)),
        caption(std::move(caption)),
        format(std::move(format)),
        underField(std::move(underField)) {}
  Aggregate kind;
  QString field;
  QString caption;
  QString format;
  QString underField;
};

// Rows with the same value of a field, in a row: a header line before them (caption, then the
// value) and a footer with their totals after them. The rows must come ordered by the field.
struct Group {
  Group(QString field, QString caption, QString format = {}, QList<Total> totals = {})
      : field(std::move(field)),
        caption(std::move(caption)),
        format(std::move(format)),
        totals(std::move(totals)) {}
  QString field;
  QString caption;
  QString format;
  QList<Total> totals;
};

// A banded report as a short declaration: report header, page header (its lines, then the column
// captions), the detail columns, groups, page footer and report footer with its totals.
struct ReportDecl {
  QString name;     // the layout's name
  QString caption;  // the title of its window
  QString fontFamily = QStringLiteral("David CLM");
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  bool landscape = false;
  int margin = 1440;

  Band reportHeader;
  Band pageHeader;
  Font captionFont{12, true, false};
  // A layout whose detail is a form of captions and values (the rows carry both) has no line of
  // column captions.
  bool columnCaptions = true;
  QList<Column> columns;
  Font detailFont;
  bool ruleUnderRow = false;
  // A detail of blocks of captions and values, a block of several rows: a row with text in its
  // first column only closes its block, drawn across the whole width with a rule under it.
  bool blockRows = false;
  QList<Group> groups;
  Band pageFooter;
  Band reportFooter;
  QList<Total> totals;  // in the report footer, after its lines
  Font totalFont{12, true, false};
};

// True when the row's texts close a block of a detail of blocks (ReportDecl::blockRows).
bool closesBlock(const ReportDecl& d, const QStringList& texts);

// The caption of page footers as most layouts have it: "דף מספר : " n "מתוך : " m.
Band standardPageFooter(const QString& name = QStringLiteral("Section3"));

class ReportDocument;

// A declaration with its rows and the captions its caller set: what the preview shows, the
// printer prints and the PDF and HTML writers write.
class Report {
 public:
  Report(ReportDecl decl, Recordset rows);

  // Sets the caption of a label of a section by their names. A name the layout does not have
  // is an error: a caption set nowhere would be lost without a word.
  void setCaption(const QString& section, const QString& label, const QString& text);

  const ReportDecl& decl() const { return decl_; }
  const Recordset& rows() const { return rows_; }

  // The report laid out on its pages.
  ReportDocument layout() const;

  // Writes the report as a PDF file (fonts embedded).
  void writePdf(const QString& path) const;
  // The report as one HTML page, UTF-8, every value escaped.
  QString html() const;
  void writeHtml(const QString& path) const;

 private:
  ReportDecl decl_;
  Recordset rows_;
};

// The text of a value in a display format:
// - date and time formats ("dd/MM/yyyy", "hh:mm", "hh:mm AMPM") on stored dates and times;
// - digit masks ("00-00000-00-0", "00") on numbers and texts of digits: the digits fill the
//   zeros from the right, missing ones are zeros;
// - number formats ("#,##0.00", "0.00", "\"₪\" #,##0.00") with an optional literal before or
//   after the number;
// - an empty format gives the value as stored. Null gives the empty text in every format.
QString formatValue(const QVariant& value, const QString& format);

// A display format read once, for the many values of one column: the kind of format and its
// pattern are worked out when it is made, and each value is then read once and written.
class ValueFormat {
 public:
  explicit ValueFormat(const QString& format = {});
  // The value's text, as formatValue gives it.
  QString text(const QVariant& value) const;
  // A digit mask ("00-00000-00-0"), or a date or time format ("dd/MM/yyyy", "hh:mm").
  bool isMask() const { return kind_ == Kind::Mask; }
  bool isDateOrTime() const { return kind_ == Kind::Date; }

 private:
  enum class Kind { None, Date, Mask, Number };
  QString dateText(const QVariant& value) const;
  QString maskText(const QVariant& value) const;
  QString numberText(const QVariant& value) const;

  Kind kind_ = Kind::None;
  QString format_;
  QString pattern_;  // a date format as Qt writes it
  QString prefix_, suffix_;
  QString numberPattern_;  // a number format's digits as formatNumber writes them
  int places_ = 0;  // zeros of a mask
};

}  // namespace gvia::report
