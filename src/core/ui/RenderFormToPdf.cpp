#include "core/ui/RenderFormToPdf.h"

#include <QFileInfo>

#include "core/context/AppContext.h"
#include "core/print/PrintUnits.h"
#include "core/print/Rtf.h"
#include "core/ui/PageFlow.h"
#include "core/ui/PrintFormByTags.h"

namespace gvia {

namespace {

constexpr double f = kTwipsToPdf;

int u(double units) { return roundHalfEven(units); }
double topMargin() { return ctx().print.TopMargin; }

// The free texts of the page being drawn, and where they move what stands below them.
const PageFlow* flow = nullptr;
// How far below its place the page being drawn puts its controls, in twips (PictureDoc's
// printShift); the letterhead stays.
double printShift = 0;
// The y in units of a point of the page designed at y twips.
double pageY(double designY) { return ((flow ? flow->y(designY) : designY) + printShift + topMargin()) * f; }

// A sums table holds ten rows on the page of the form; the rest go on on the next pages, each
// under the table's captions again, from this height down to the bottom limit (PDF units).
constexpr int kGridFirstPageRows = 10;
constexpr int kRowHeight = 50;
constexpr int kContinuedTop = 300;
constexpr int kPageBottom = 2720;

// The table being drawn: its grid, the next row not drawn yet and where its last row ended.
struct GridState {
  PageGrid* grid = nullptr;
  int nextRow = 0;
  double end = 0;  // units
};

void takeFont(PdfCanvas& pdf, const QFont& font) {
  pdf.setFontName(font.family());
  pdf.setFontSize(roundHalfEven(font.pointSizeF()));
  pdf.setFontBold(font.bold());
  pdf.setFontItalic(font.italic());
  pdf.setFontUnderline(font.underline());
}

// A text wider than the room of its control is drawn a point smaller at a time, down to
// kSmallestPagePoints (as the page on the screen shows it), so that a long value or caption
// never runs into its neighbours, out of its frame or off the sheet. The room is the control's
// width: a control measured to its text is measured as wide as the sheet draws it
// (textWidthTwips).
void fitFont(PdfCanvas& pdf, const QString& text, int roomTwips) {
  const double room = roomTwips * f;
  while (pdf.fontSize() > kSmallestPagePoints && pdf.textWidth(text) > room)
    pdf.setFontSize(pdf.fontSize() - 1);
}

void PdfTagText(QLabel* label, PdfCanvas& pdf, double shift = 0) {
  if (!isVisibleSetting(label)) return;
  const QRect r = twipsOf(label);
  takeFont(pdf, label->font());
  fitFont(pdf, label->text(), r.width());
  pdf.writeText(u(r.left() * f), u(pageY(r.top()) + shift), label->text());
}

void PdfTagTextBox(QLineEdit* box, PdfCanvas& pdf, double shift = 0) {
  if (!isVisibleSetting(box)) return;
  const QRect r = twipsOf(box);
  takeFont(pdf, box->font());
  fitFont(pdf, box->text(), r.width() - kBoxTextIndent);
  pdf.writeText(u((r.left() + kBoxTextIndent) * f), u(pageY(r.top()) + shift), box->text());
}

void PdfTagLine(PageLine* line, PdfCanvas& pdf, double shift = 0) {
  if (!isVisibleSetting(line)) return;
  pdf.setPenWidth(3);
  pdf.setPenX(u(line->x1() * f));
  pdf.setPenY(u(pageY(line->y1()) + shift));
  pdf.lineTo(u(line->x2() * f), u(pageY(line->y2()) + shift));
}

void PdfTagRemTextBox(QPlainTextEdit* box, PdfCanvas& pdf) {
  if (!isVisibleSetting(box)) return;
  const QRect r = twipsOf(box);
  takeFont(pdf, box->font());
  const double x1 = (r.left() + kBoxTextIndent) * f;
  // The frame ends at the box's bottom edge.
  pdf.textFrame(u(x1), u(pageY(r.top())), u(x1 + (r.width() + kBoxTextIndent) * f), u(pageY(r.top() + r.height())),
                box->toPlainText());
}

void PdfTagShape(QWidget* shape, PdfCanvas& pdf) {
  if (!isVisibleSetting(shape)) return;
  const QRect r = twipsOf(shape);
  const double x1 = r.left() * f;
  pdf.setFillColor(0);
  pdf.rectangle(u(x1), u(pageY(r.top())), u(x1 + r.width() * f), u(pageY(r.top() + r.height())));
}

void PdfTagSquare(QWidget* label, PdfCanvas& pdf) { PdfTagShape(label, pdf); }

// The box at the check box's right end, and its cross when checked; returns the box's corner.
QPointF checkBox(QCheckBox* box, PdfCanvas& pdf) {
  const QRect r = twipsOf(box);
  const double x1 = r.width() * f + r.left() * f - 40;
  const double y1 = pageY(r.top());
  pdf.setFillColor(0);
  pdf.rectangle(u(x1), u(y1), u(r.width() * f + r.left() * f), u(y1 + r.height() * f - 5));
  takeFont(pdf, box->font());
  // A request whose action was accepted after an earlier print (partially checked) is still
  // a ticked request in the PDF.
  if (box->checkState() != Qt::Unchecked) {
    pdf.setFontName(QStringLiteral("Arial"));
    pdf.writeText(u(x1 + 5), u(y1 - 5), QStringLiteral("X"));
    pdf.setFontName(box->font().family());
  }
  return {x1, y1};
}

void PdfTagCheck(QCheckBox* box, PdfCanvas& pdf) {
  if (!isVisibleSetting(box)) return;
  checkBox(box, pdf);
}

void PdfTagCheckText(QCheckBox* box, PdfCanvas& pdf) {
  if (!isVisibleSetting(box)) return;
  const QString caption = box->text();
  const QPointF corner = checkBox(box, pdf);
  // The caption ends 350 twips left of the check box's right edge, clear of the box.
  const double measured = pdf.textWidth(caption.trimmed()) / f;
  const QRect r = twipsOf(box);
  pdf.writeText(u((r.left() + (r.width() - measured) - 350) * f), u(corner.y()), caption);
}

void PdfTagRtf(RichTextBox* box, PdfCanvas& pdf) {
  if (!isVisibleSetting(box)) return;
  if (box->fileName().isEmpty() || !QFileInfo::exists(box->fileName())) return;
  const QRect r = twipsOf(box);
  const double x1 = r.left() * f;
  const double y1 = pageY(r.top()) - printShift * f;  // the letterhead itself stays where it is
  pdf.rtfFile(u(x1), u(y1), u(x1 + r.width() * f), u(y1 + r.height() * f + 2000), box->fileName());
}

// The part of the box's text that the page holds, from the box's top-left corner (the box grows
// down the page with its text).
void PdfTagRtfText(RichTextBox* box, PdfCanvas& pdf) {
  if (!flow || !flow->draws(box)) return;
  const QRect r = twipsOf(box);
  flow->drawBox(box, pdf.painter(), r.left(), flow->y(r.top()) + topMargin());
}

// The sums table of a letter: a grey header row and the white body, from the grid's right edge,
// rows [first, last) of HatraaSchumRs from `top` down. Returns where the body ends.
double drawGridRows(PageGrid* grid, PdfCanvas& pdf, double top, int first, int last) {
  const QRect r = twipsOf(grid);
  const QList<GridColumn>& columns = grid->columns();
  const int right = u(r.left() * f + r.width() * f);
  auto addColumns = [&](const QString& table) {
    for (const GridColumn& c : columns) pdf.addColumn(table, u(c.widthTwips * f + 30));
    pdf.addColumn(table, 0);
  };

  const QString header = QStringLiteral("GridHeader");
  pdf.setFillColor(192 + 192 * 256 + 192 * 65536);
  pdf.createTable(header);
  addColumns(header);
  pdf.placeTable(header, right, u(top));
  pdf.addRow(header, kRowHeight);
  for (int i = 0; i < columns.size(); ++i) pdf.setCell(header, i, 0, columns[i].caption);

  const QString body = QStringLiteral("GridBody");
  pdf.setFillColor(16777215);
  pdf.createTable(body);
  addColumns(body);
  pdf.placeTable(body, right, u(top + kRowHeight));

  const Recordset& rows = ctx().print.HatraaSchumRs;
  for (int row = first; row < last; ++row) {
    pdf.addRow(body, kRowHeight);
    for (int j = 0; j < columns.size(); ++j) {
      const int field = rows.fieldIndex(columns[j].dataField);
      if (field < 0) {
        throw GviaError(err::General,
                        QStringLiteral("השדה %1 אינו קיים בטבלת הסכומים").arg(columns[j].dataField));
      }
      pdf.setCell(body, j, row - first, gridCellText(rows.rows()[row].value(field), columns[j].type));
    }
  }
  pdf.addRow(body, 0);
  return top + kRowHeight * (1 + last - first);
}

// The first page's part of the table (a letter without sums gets an empty table).
void PdfTagGrid(PageGrid* grid, PdfCanvas& pdf, GridState& state) {
  PrintSettings& print = ctx().print;
  const int count = print.HatraaSchumRs.recordCount();
  const int shown = std::min(count, kGridFirstPageRows);
  state.grid = grid;
  state.nextRow = shown;
  state.end = drawGridRows(grid, pdf, pageY(twipsOf(grid).top()), 0, shown);
  if (count > kGridFirstPageRows) {
    print.GridNextPage = true;
    print.GridOverflow = kRowHeight * (count - kGridFirstPageRows);
  }
}

void writeContinuedNote(PdfCanvas& pdf, double below) {
  pdf.setFontName(QStringLiteral("David"));
  pdf.setFontSize(12);
  pdf.setFontBold(true);
  pdf.setFontItalic(false);
  pdf.setFontUnderline(false);
  pdf.writeText(1400, u(std::max(2000.0, below + kRowHeight)), QStringLiteral("המשך בדף הבא ........"));
  pdf.newPage();
}

// The rest of the table on the following pages, each under the captions again.
void continueGrid(PdfCanvas& pdf, GridState& state) {
  const int count = ctx().print.HatraaSchumRs.recordCount();
  writeContinuedNote(pdf, state.end);
  const int perPage = std::max(1, (kPageBottom - kContinuedTop) / kRowHeight - 1);
  while (true) {
    const int last = std::min(count, state.nextRow + perPage);
    state.end = drawGridRows(state.grid, pdf, kContinuedTop, state.nextRow, last);
    state.nextRow = last;
    if (last >= count) break;
    writeContinuedNote(pdf, state.end);
  }
}

bool isSecondPass(const QString& tag) {
  return tag == QLatin1String("Label_W_GridMargin") || tag == QLatin1String("Line_W_GridMargin") ||
         tag == QLatin1String("TextBox_W_GridMargin");
}

// The second pass's shift of Y in units: down by the letter's table height; after a table that
// went on, the part under it follows the table's end on its last page, or starts a page of its
// own when it does not fit there.
double secondPassShift(const QList<QWidget*>& controls, PdfCanvas& pdf, const GridState& state) {
  const PrintSettings& print = ctx().print;
  if (!print.GridNextPage) return print.HatraaTableShift * f;
  const QRect grid = twipsOf(state.grid);
  double shift = state.end - pageY(grid.top() + grid.height());
  double top = 1e9;
  double bottom = -1e9;
  for (QWidget* c : controls) {
    if (!isSecondPass(tagOf(c)) || !isVisibleSetting(c)) continue;
    const QRect r = twipsOf(c);
    top = std::min(top, pageY(r.top()));
    bottom = std::max(bottom, pageY(r.top() + r.height()));
  }
  if (top < bottom && bottom + shift > kPageBottom + 200) {
    pdf.newPage();
    shift = kContinuedTop - top;
  }
  return shift;
}

}  // namespace

void RenderFormToPdf(PictureDoc* form, PdfCanvas& pdf) {
  RequireTextBoxesFit(form);
  PrintSettings& print = ctx().print;
  print.GridOverflow = 0;
  print.GridNextPage = false;
  GridState gridState;
  const QList<QWidget*> controls = form->controls();
  const PageFlow pageFlow(RichTextsToPrint(controls, PrintPath::Pdf), controls, pdf.device(), topMargin());
  const PageFlow::Walk walk(flow, pageFlow);
  struct Shift {
    explicit Shift(int twips) { printShift = twips; }
    ~Shift() { printShift = 0; }
  } const shifted(form->printShift());

  for (QWidget* control : controls) {
    const QString tag = tagOf(control);
    if (tag == QLatin1String("Text")) {
      if (auto* label = qobject_cast<QLabel*>(control)) PdfTagText(label, pdf);
    } else if (tag == QLatin1String("Line")) {
      if (auto* line = qobject_cast<PageLine*>(control)) PdfTagLine(line, pdf);
    } else if (tag == QLatin1String("Check_Text")) {
      if (auto* box = qobject_cast<QCheckBox*>(control)) PdfTagCheckText(box, pdf);
    } else if (tag == QLatin1String("TextBox")) {
      if (auto* box = qobject_cast<QLineEdit*>(control)) PdfTagTextBox(box, pdf);
    } else if (tag == QLatin1String("RemTextBox")) {
      if (auto* box = qobject_cast<QPlainTextEdit*>(control)) PdfTagRemTextBox(box, pdf);
    } else if (tag == QLatin1String("Shape")) {
      PdfTagShape(control, pdf);
    } else if (tag == QLatin1String("Square")) {
      PdfTagSquare(control, pdf);
    } else if (tag == QLatin1String("Check")) {
      if (auto* box = qobject_cast<QCheckBox*>(control)) PdfTagCheck(box, pdf);
    } else if (tag == QLatin1String("RTF")) {
      if (auto* box = qobject_cast<RichTextBox*>(control)) PdfTagRtf(box, pdf);
    } else if (tag == QLatin1String("RTF_TEXT")) {
      if (auto* box = qobject_cast<RichTextBox*>(control)) PdfTagRtfText(box, pdf);
    } else if (tag == QLatin1String("Grid")) {
      if (auto* grid = qobject_cast<PageGrid*>(control)) PdfTagGrid(grid, pdf, gridState);
    }
  }

  if (print.GridNextPage) continueGrid(pdf, gridState);

  const double shift = secondPassShift(controls, pdf, gridState);
  for (QWidget* control : controls) {
    const QString tag = tagOf(control);
    if (tag == QLatin1String("Label_W_GridMargin")) {
      if (auto* label = qobject_cast<QLabel*>(control)) PdfTagText(label, pdf, shift);
    } else if (tag == QLatin1String("Line_W_GridMargin")) {
      if (auto* line = qobject_cast<PageLine*>(control)) PdfTagLine(line, pdf, shift);
    } else if (tag == QLatin1String("TextBox_W_GridMargin")) {
      if (auto* box = qobject_cast<QLineEdit*>(control)) PdfTagTextBox(box, pdf, shift);
    }
  }

  // What the free texts' boxes could not hold goes on on following pages.
  if (pageFlow.hasRest()) {
    pageFlow.drawRest(pdf.painter(), [&] { pdf.newPage(); },
                      [](const RichTextBox* box) { return double(twipsOf(box).left()); });
  }
}

}  // namespace gvia
