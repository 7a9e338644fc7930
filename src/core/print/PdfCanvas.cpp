/*
 * Draws a document onto the pages of an A4 PDF through one painter that stays open from the
 * constructor to end(). Callers give places in tenths of a millimetre, which px() turns into
 * device pixels. Text, frames and lines are painted at once under the current font and pen
 * settings, while tables are only collected by name and painted when their page closes, in
 * newPage() or end(). Each line from writeText() that isn't blank is also recorded with its page
 * and inked area.
 */
#include "core/print/PdfCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QTextDocument>

#include "core/errors/GviaError.h"
#include "core/print/PrintFonts.h"
#include "core/print/Rtf.h"
#include "core/print/TextDrawing.h"
#include "core/text/ReadingOrder.h"

namespace gvia {

namespace {
constexpr int kResolution = 1200;        // device pixels per inch of the PDF
constexpr double kUnitsPerInch = 254.0;  // tenths of a millimetre
}  // namespace

// Red sits in the lowest byte and blue in the third: 0x0000FF is pure red, 0xFF0000 pure blue.
QColor colorOfRgb(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

PdfCanvas::PdfCanvas(const QString& path, bool landscape)
    // No file is begun for a page that would come out without its Hebrew text.
    : writer_((RequireHebrewFont(), std::make_unique<QPdfWriter>(path))), fontName_(QStringLiteral("David")) {
  installPrintFontSubstitutes();
  // Resolution and page layout must stand before the painter begins, since the first page opens
  // there. With zero margins, coordinates count from the corner of the sheet.
  writer_->setResolution(kResolution);
  writer_->setCreator(QStringLiteral("Gvia"));
  writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
  if (!painter_.begin(writer_.get())) {
    throw GviaError(err::General, QStringLiteral("לא ניתן ליצור את קובץ ה-PDF %1").arg(path));
  }
}

// A canvas dropped halfway is still ended, so its file is closed before the owner removes it.
PdfCanvas::~PdfCanvas() {
  if (!ended_) end();
}

// Tables still waiting belong to the last page, so they are drawn before the painter closes. The
// flag makes a second call, such as the destructor's after an explicit end, do nothing.
void PdfCanvas::end() {
  if (ended_) return;
  drawTables();
  painter_.end();
  ended_ = true;
}

// 254 units, one inch, become 1200 pixels; the A4 width of 2100 units becomes about 9921.
double PdfCanvas::px(double units) const { return units * kResolution / kUnitsPerInch; }

QFont PdfCanvas::deviceFont() const {
  QFont font(printFontFamily(fontName_));
  font.setPointSize(std::max(1, fontSize_));
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  return font;
}

void PdfCanvas::setFontName(const QString& name) { fontName_ = name; }
void PdfCanvas::setFontSize(int points) { fontSize_ = points; }
void PdfCanvas::setFontBold(bool on) { bold_ = on; }
void PdfCanvas::setFontItalic(bool on) { italic_ = on; }
void PdfCanvas::setFontUnderline(bool on) { underline_ = on; }

void PdfCanvas::writeText(int x, int y, const QString& text) {
  painter_.setFont(deviceFont());
  painter_.setPen(Qt::black);
  drawTextLine(painter_, px(x), px(y), text, false);
  if (text.trimmed().isEmpty()) return;
  // Across, the text's advance; down, its letters' ink from the baseline, so that lines set
  // one font size apart (as the forms' rows are) do not count as touching for their leading.
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  // The rectangle is relative to the baseline, so its top is negative for letters that rise above
  // it; adding it to the baseline gives the place on the page.
  const QRectF ink = metrics.tightBoundingRect(text);
  const double toUnits = kUnitsPerInch / kResolution;
  const double baseline = y + metrics.ascent() * toUnits;
  written_.push_back({pages_, QRectF(x, baseline + ink.top() * toUnits, textWidth(text), ink.height() * toUnits), text});
}

void PdfCanvas::textFrame(int x1, int y1, int x2, int y2, const QString& text) {
  painter_.save();
  painter_.setFont(deviceFont());
  painter_.setPen(Qt::black);
  painter_.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  const QRectF frame(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
  // Without AlignAbsolute, Qt mirrors AlignLeft under a right-to-left direction, so Hebrew text
  // starts at the frame's right edge.
  painter_.drawText(frame.normalized(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    IsolateLeftToRight(text));
  painter_.restore();
}

void PdfCanvas::rtfFile(int x1, int y1, int x2, int y2, const QString& path) {
  QTextDocument doc;
  // The layout measures fonts by this device; at screen resolution the text would come out far too
  // small on a 1200 dpi page.
  doc.documentLayout()->setPaintDevice(writer_.get());
  doc.setDocumentMargin(0);
  loadRtfFile(path, &doc);
  const QRectF frame = QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized();
  doc.setTextWidth(frame.width());
  painter_.save();
  painter_.translate(frame.topLeft());
  // Text that runs below the frame is clipped, not carried on.
  doc.drawContents(&painter_, QRectF(0, 0, frame.width(), frame.height()));
  painter_.restore();
}

void PdfCanvas::lineTo(int x, int y) {
  painter_.setPen(QPen(Qt::black, px(std::max(1, penWidth_)), Qt::SolidLine, Qt::FlatCap));
  painter_.drawLine(QPointF(px(penX_), px(penY_)), QPointF(px(x), px(y)));
  // The end becomes the next start, so successive calls trace a connected path.
  penX_ = x;
  penY_ = y;
}

void PdfCanvas::rectangle(int x1, int y1, int x2, int y2) {
  painter_.setPen(QPen(Qt::black, px(std::max(1, penWidth_)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized());
}

PdfCanvas::Table& PdfCanvas::table(const QString& name) {
  if (!tables_.contains(name)) createTable(name);
  return tables_[name];
}

// The fill colour is fixed here; later colour changes don't reach this table. Reusing a name
// discards the earlier table's undrawn content and moves it last in the drawing order.
void PdfCanvas::createTable(const QString& name) {
  Table t;
  t.fill = fillColor_;
  tables_.insert(name, t);
  tableOrder_.removeAll(name);
  tableOrder_.push_back(name);
}

void PdfCanvas::addColumn(const QString& name, int width) { table(name).widths.push_back(width); }

void PdfCanvas::placeTable(const QString& name, int rightX, int topY) {
  Table& t = table(name);
  t.rightX = rightX;
  t.topY = topY;
}

void PdfCanvas::addRow(const QString& name, int height) { table(name).heights.push_back(height); }

void PdfCanvas::setCell(const QString& name, int column, int row, const QString& text) {
  // The font is captured with the text, because drawing happens later, when the settings may have
  // changed.
  table(name).cells.insert({column, row}, Cell{text, deviceFont()});
}

// Columns run from right to left: with rightX 2000 and widths 300 and 500, column 0 spans 1700 to
// 2000 and column 1 spans 1200 to 1700. Cells are filled, so they cover whatever was painted
// beneath them earlier on the page.
void PdfCanvas::drawTables() {
  constexpr int kPadding = 15;
  for (const QString& name : tableOrder_) {
    const Table& t = tables_[name];
    double top = t.topY;
    for (int r = 0; r < t.heights.size(); ++r) {
      const int h = t.heights[r];
      double right = t.rightX;
      for (int c = 0; c < t.widths.size(); ++c) {
        const int w = t.widths[c];
        if (w > 0 && h > 0) {
          const QRectF cell(QPointF(px(right - w), px(top)), QPointF(px(right), px(top + h)));
          painter_.setPen(QPen(Qt::black, px(1)));
          painter_.setBrush(colorOfRgb(t.fill));
          painter_.drawRect(cell);
          const auto it = t.cells.constFind({c, r});
          if (it != t.cells.constEnd() && !it->text.isEmpty()) {
            painter_.save();
            painter_.setFont(it->font);
            painter_.setLayoutDirection(Qt::RightToLeft);
            // AlignAbsolute keeps the right edge right despite the right-to-left direction, which
            // would otherwise mirror it.
            painter_.drawText(cell.adjusted(px(kPadding), 0, -px(kPadding), 0),
                              Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine,
                              IsolateLeftToRight(it->text));
            painter_.restore();
          }
        }
        right -= w;
      }
      top += h;
    }
  }
  painter_.setBrush(Qt::NoBrush);
  // Emptied so that the next page doesn't repeat these tables; one wanted there must be built
  // again.
  tables_.clear();
  tableOrder_.clear();
}

void PdfCanvas::newPage() {
  // Must precede the page break, or this page's tables would land on the next one.
  drawTables();
  writer_->newPage();
  ++pages_;
}

double PdfCanvas::textWidth(const QString& text) const {
  // Measured on the writer, so the width matches what is printed.
  const QFontMetricsF metrics(deviceFont(), writer_.get());
  return metrics.horizontalAdvance(text) * kUnitsPerInch / kResolution;
}

}  // namespace gvia
