#include "core/report/ReportDocument.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include "core/errors/GviaError.h"
#include "core/print/PrintFonts.h"
#include "core/report/ReportWalk.h"
#include "core/text/ReadingOrder.h"

namespace gvia::report {

namespace {

// Room between a column's edge and its text, so neighbouring columns never touch.
constexpr double kPad = 40;
constexpr double kRuleGap = 30;
constexpr double kRulePen = 10;

const QRegularExpression& lineBreaks() {
  static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
  return re;
}

// A horizontal strip of a page that is never split: one text line of a band or a row.
struct Strip {
  double height = 0;
  QList<PlacedText> texts;  // rect.y relative to the strip's top
  QList<QLineF> rules;      // y relative to the strip's top
  bool pageCount = false;   // a band line whose captions show "%P"
};

}  // namespace

// Lays a report's bands and rows onto pages.
class Layouter {
 public:
  Layouter(const Report& report, ReportDocument& doc) : r_(report), d_(report.decl()), doc_(doc) {
    doc_.caption_ = d_.caption;
    doc_.pageSizeId_ = d_.pageSize;
    doc_.landscape_ = d_.landscape;
    QSizeF size = QPageSize(d_.pageSize).sizePoints() * 20.0;
    if (d_.landscape) size.transpose();
    doc_.pageSize_ = size;
    right_ = size.width() - d_.margin;
    left_ = d_.margin;
    top_ = d_.margin;
    bottom_ = size.height() - d_.margin;
    placeColumns();
  }

  void run() {
    detailFont_ = fontIndex(d_.detailFont);
    captionFont_ = fontIndex(d_.captionFont);
    totalFont_ = fontIndex(d_.totalFont);

    pageHeader_ = bandStrips(d_.pageHeader);
    if (!d_.columns.isEmpty() && d_.columnCaptions) {
      QList<Strip> caps = cellStrips(columnCaptions(), captionFont_);
      if (!caps.isEmpty())
        caps.last().rules << QLineF(left_, caps.last().height + kRuleGap / 2, right_,
                                    caps.last().height + kRuleGap / 2);
      if (!caps.isEmpty()) caps.last().height += kRuleGap;
      pageHeader_ << caps;
    }
    pageFooter_ = bandStrips(d_.pageFooter);
    double footerHeight = 0;
    for (const Strip& s : pageFooter_) footerHeight += s.height;
    bodyBottom_ = bottom_ - footerHeight;

    startPage();
    place(bandStrips(d_.reportHeader));
    placeHeaderOfPage();

    // A group's header stays with the first row of the group.
    QList<Strip> pending;
    ReportEvents events;
    events.groupHeader = [&](int, const QString& text) {
      pending << cellStrips({Cell{left_, right_, text, captionFont_, Align::Right}});
    };
    events.row = [&](const QStringList& cells) {
      pending << rowStrips(cells);
      place(pending);
      pending.clear();
    };
    events.groupFooter = [&](int, const QList<TotalText>& totals) {
      QList<Strip> block = totalStrips(totals);
      if (!block.isEmpty()) {
        block.first().height += kRuleGap;
        for (PlacedText& p : block.first().texts) p.rect.translate(0, kRuleGap);
      }
      place(block);
    };
    events.reportTotals = [&](const QList<TotalText>& totals) {
      QList<Strip> footer = bandStrips(d_.reportFooter);
      footer << totalStrips(totals);
      place(footer);
    };
    walkReport(d_, r_.rows(), events);
    finishPage();

    // The number of pages is known only now.
    const QString pages = QString::number(doc_.pages_.size());
    for (const auto& [page, text] : pageCountTexts_)
      doc_.pages_[page].texts[text].text.replace(QStringLiteral("%P"), pages);
  }

 private:
  int fontIndex(const Font& f) const {
    QFont font(d_.fontFamily);
    font.setPixelSize(qMax(1, qRound(f.size * 20)));
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    font.setKerning(false);
    for (int i = 0; i < doc_.fonts_.size(); ++i)
      if (doc_.fonts_[i] == font) return i;
    doc_.fonts_ << font;
    fontSpecs_ << f;
    metrics_.push_back(std::make_unique<QFontMetricsF>(font));
    advances_.emplace_back();
    broken_.emplace_back();
    return int(doc_.fonts_.size()) - 1;
  }

  // The width of a text in a font, measured once: a text is measured to be wrapped and again
  // to be placed, and the same values, captions and totals come back row after row.
  double advance(int font, const QString& text) const {
    QHash<QString, double>& known = advances_[font];
    auto found = known.constFind(text);
    if (found == known.cend()) found = known.insert(text, metrics_[font]->horizontalAdvance(text));
    return *found;
  }

  // The lines of a text broken to a width, paragraph breaks kept.
  QStringList wrap(const QString& text, int font, double width) const {
    QStringList out;
    const QStringList paragraphs = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
                                       ? text.split(lineBreaks())
                                       : QStringList{text};
    for (const QString& para : paragraphs) {
      if (para.isEmpty() || width <= 0 || advance(font, para) <= width ||
          isOneLeftToRightStretch(para)) {
        // A number, a date or a file name is never broken: it stands whole on its line.
        out << para;
        continue;
      }
      // The same long remark or caption comes back row after row: it is broken once.
      QHash<std::pair<double, QString>, QStringList>& known = broken_[font];
      auto found = known.constFind({width, para});
      if (found == known.cend()) found = known.insert({width, para}, breakLines(para, font, width));
      out << *found;
    }
    return out;
  }

  QStringList breakLines(const QString& para, int font, double width) const {
    QStringList out;
    QTextLayout layout(para, doc_.fonts_[font]);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      out << para.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
  }

  struct Cell {
    double x1, x2;  // the box, left and right edges
    QString text;
    int font;
    Align align;
  };

  static bool isOneLeftToRightStretch(const QString& text) {
    const QString whole = text.trimmed();
    const QList<TextRun> runs = LeftToRightRuns(whole);
    return runs.size() == 1 && runs.first().start == 0 && runs.first().length == whole.size() &&
           !whole.contains(QLatin1Char(' '));
  }

  // The font a line is written in to stand inside the width: its own, or the same made as
  // much smaller as it needs. Widths do not scale exactly with the size (hinting, rounding to
  // whole pixels, another font standing in for a missing one), so each smaller size is measured
  // until one fits.
  int fittingFont(int font, const QString& line, double width) const {
    if (advance(font, line) <= width || width <= 0) return font;
    const Font& spec = fontSpecs_[font];
    double size = spec.size * width / advance(font, line);
    int smaller = font;
    for (; size * 20 >= 1; size *= 0.97) {
      smaller = fontIndex(Font(size, spec.bold, spec.underline));
      if (advance(smaller, line) <= width) break;
    }
    return smaller;
  }

  // The strips of cells standing side by side: strip k holds the k-th line of every cell.
  QList<Strip> cellStrips(const QList<Cell>& cells, int defaultFont = -1) const {
    QList<QStringList> lines;
    int count = 0;
    double height = 0;
    for (const Cell& c : cells) {
      lines << wrap(c.text, c.font, c.x2 - c.x1 - 2 * kPad);
      count = qMax(count, int(lines.last().size()));
      height = qMax(height, metrics_[c.font]->lineSpacing());
    }
    if (cells.isEmpty() && defaultFont >= 0) height = metrics_[defaultFont]->lineSpacing();
    QList<Strip> strips(qMax(count, 1));
    for (Strip& s : strips) s.height = height;
    for (int c = 0; c < cells.size(); ++c)
      for (int k = 0; k < lines[c].size(); ++k) {
        if (lines[c][k].isEmpty()) continue;
        QRectF box(cells[c].x1 + kPad, 0, cells[c].x2 - cells[c].x1 - 2 * kPad,
                   metrics_[cells[c].font]->lineSpacing());
        // A line kept whole (a number, a date, a file name) that is wider than its cell is
        // written smaller, whole and inside its cell: beside it stands the next column's text.
        const int font = fittingFont(cells[c].font, lines[c][k], box.width());
        strips[k].texts << PlacedText{box, lines[c][k], font, cells[c].align};
      }
    return strips;
  }

  // The columns' edges from the right: a column of no width takes the rest of the line, and
  // columns wider together than the page share it in their proportions.
  void placeColumns() {
    double given = 0;
    int rest = 0;
    for (const Column& c : d_.columns) c.width > 0 ? given += c.width : ++rest;
    const double room = right_ - left_;
    const double restWidth = rest && given < room ? (room - given) / rest : 0;
    const double scale = given + restWidth * rest > room && given > 0 ? (room - restWidth * rest) / given : 1;
    double x = right_;
    for (const Column& c : d_.columns) {
      const double w = c.width > 0 ? c.width * scale : restWidth;
      columnEdges_ << std::pair{x - w, x};
      x -= w;
    }
  }

  QList<Cell> columnCaptions() const {
    QList<Cell> cells;
    for (int c = 0; c < d_.columns.size(); ++c)
      cells << Cell{columnEdges_[c].first, columnEdges_[c].second, d_.columns[c].caption, captionFont_,
                    d_.columns[c].align};
    return cells;
  }

  // The column a total stands under, or -1.
  int columnOf(const Total& t) const {
    if (t.underField.isEmpty()) return -1;
    for (int c = 0; c < d_.columns.size(); ++c)
      if (d_.columns[c].fields.contains(t.underField, Qt::CaseInsensitive)) return c;
    return -1;
  }

  QList<Strip> bandStrips(const Band& band) {
    QList<Strip> out;
    for (const QList<Label>& line : band.lines) {
      QList<Cell> cells;
      double x = right_;
      int first = -1;
      bool pageCount = false;
      for (const Label& l : line) {
        pageCount = pageCount || l.caption.contains(QStringLiteral("%P"));
        const int font = fontIndex(l.font);
        if (first < 0) first = font;
        const double w = l.width > 0 ? l.width : x - left_;
        cells << Cell{x - w, x, captionText(l), font, l.align};
        x -= w;
      }
      QList<Strip> strips = cellStrips(cells, first);
      for (Strip& s : strips) s.pageCount = pageCount;
      out << strips;
    }
    if (band.ruleBelow && !out.isEmpty()) {
      Strip& last = out.last();
      last.rules << QLineF(left_, last.height + kRuleGap / 2, right_, last.height + kRuleGap / 2);
      last.height += kRuleGap;
    }
    return out;
  }

  QString captionText(const Label& l) const {
    QString text = l.caption;
    if (text.contains(QStringLiteral("%p")))
      text.replace(QStringLiteral("%p"), QString::number(doc_.pages_.size()));
    return text;
  }

  QList<Strip> rowStrips(const QStringList& texts) const {
    if (closesBlock(d_, texts)) {
      QList<Strip> strips = cellStrips({Cell{left_, right_, texts.value(0), detailFont_, Align::Right}});
      Strip& last = strips.last();
      last.rules << QLineF(left_, last.height + kRuleGap / 2, right_, last.height + kRuleGap / 2);
      last.height += kRuleGap;
      return strips;
    }
    QList<Cell> cells;
    for (int c = 0; c < d_.columns.size(); ++c)
      cells << Cell{columnEdges_[c].first, columnEdges_[c].second, texts.value(c), detailFont_,
                    d_.columns[c].align};
    QList<Strip> strips = cellStrips(cells, detailFont_);
    if (d_.ruleUnderRow) {
      Strip& last = strips.last();
      last.rules << QLineF(left_, last.height + kRuleGap / 2, right_, last.height + kRuleGap / 2);
      last.height += kRuleGap;
    }
    return strips;
  }

  // The totals of a group or of the report. A total of no column is a line of its own, its
  // caption and then its value. The totals under columns stand side by side as a box of
  // captions over values, each caption and value in its own column; a second total under the
  // same column goes to a second such box below.
  QList<Strip> totalStrips(const QList<TotalText>& totals) const {
    QList<Strip> out;
    QList<QList<std::pair<int, const TotalText*>>> boxes;  // each: column and total
    for (const TotalText& total : totals) {
      const Total& t = *total.total;
      const int column = columnOf(t);
      if (column < 0) {
        const double w = advance(totalFont_, t.caption) + 2 * kPad + 20;
        out << stacked(cellStrips({Cell{right_ - w, right_, t.caption, totalFont_, Align::Right},
                                   Cell{left_, right_ - w, total.text, totalFont_, Align::Right}}));
        continue;
      }
      auto box = std::find_if(boxes.begin(), boxes.end(), [column](const auto& b) {
        return std::none_of(b.begin(), b.end(), [column](const auto& e) { return e.first == column; });
      });
      if (box == boxes.end()) box = boxes.insert(boxes.end(), {});
      box->append({column, &total});
    }
    for (const auto& box : boxes) {
      QList<Cell> captions, values;
      for (const auto& [c, total] : box) {
        const auto& [x1, x2] = columnEdges_[c];
        captions << Cell{x1, x2, total->total->caption, totalFont_, d_.columns[c].align};
        values << Cell{x1, x2, total->text, totalFont_, d_.columns[c].align};
      }
      out << stacked(cellStrips(captions) + cellStrips(values));
    }
    return out;
  }

  // Strips made one, so that they stay together on a page.
  static Strip stacked(const QList<Strip>& strips) {
    Strip s;
    for (const Strip& one : strips) {
      for (PlacedText p : one.texts) {
        p.rect.translate(0, s.height);
        s.texts << p;
      }
      s.height += one.height;
    }
    return s;
  }

  // Places a block on the page, on a new page when it does not fit on this one but fits on an
  // empty one; a block higher than a page goes on strip by strip over the pages.
  void place(const QList<Strip>& block) {
    double h = 0;
    for (const Strip& s : block) h += s.height;
    if (y_ + h > bodyBottom_ && h <= bodyBottom_ - bodyTop_ && y_ > bodyTop_) newPage();
    for (const Strip& s : block) {
      if (y_ + s.height > bodyBottom_ && y_ > bodyTop_) newPage();
      put(s);
    }
  }

  void put(const Strip& s) {
    PageContent& page = doc_.pages_.last();
    for (PlacedText t : s.texts) {
      t.rect.translate(0, y_);
      if (s.pageCount) pageCountTexts_.append({int(doc_.pages_.size()) - 1, int(page.texts.size())});
      page.texts << t;
    }
    for (QLineF l : s.rules) page.rules << l.translated(0, y_);
    y_ += s.height;
  }

  void startPage() {
    doc_.pages_.append(PageContent{});
    y_ = top_;
    bodyTop_ = top_;
  }

  void placeHeaderOfPage() {
    for (const Strip& s : pageHeader_) put(s);
    bodyTop_ = y_;
  }

  void finishPage() {
    y_ = bodyBottom_;
    for (const Strip& s : bandStrips(d_.pageFooter)) put(s);
  }

  void newPage() {
    finishPage();
    startPage();
    placeHeaderOfPage();
  }

  const Report& r_;
  const ReportDecl& d_;
  ReportDocument& doc_;
  // Fonts are added as texts are written smaller to fit their cells.
  mutable QList<Font> fontSpecs_;
  mutable std::vector<std::unique_ptr<QFontMetricsF>> metrics_;
  mutable std::vector<QHash<QString, double>> advances_;  // by font, then by text
  mutable std::vector<QHash<std::pair<double, QString>, QStringList>> broken_;  // by font, then width and text
  QList<Strip> pageHeader_, pageFooter_;
  QList<std::pair<double, double>> columnEdges_;  // each column's left and right edges
  QList<std::pair<int, int>> pageCountTexts_;  // page and text that show the number of pages
  int detailFont_ = 0, captionFont_ = 0, totalFont_ = 0;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
};

ReportDocument Report::layout() const {
  ReportDocument doc;
  Layouter(*this, doc).run();
  return doc;
}

namespace {

// A text laid on one line as QPainter::drawText lays it (right to left, never wrapped), shaped
// once and drawn from its glyphs wherever it stands again: the numbers, dates, captions and page
// footers of a report repeat on every page, and shaping is most of the cost of drawing a text.
struct ShapedText {
  QList<QGlyphRun> runs;  // placed from the line's top-left corner
  double width = 0;       // the natural width, which the text's bounds are aligned by
  double advance = 0;     // the line's advance, which its glyphs are aligned by
  double height = 0;
};

// Numbers, dates, times and file names inside the right-to-left line keep their own order: the
// text comes with them isolated (IsolateLeftToRight).
ShapedText shapeText(const QString& text, const QFont& font) {
  ShapedText s;
  // Line breaks and tabs stand as blanks on the one line, as drawText has them.
  QString line = text;
  for (QChar& c : line)
    if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
  QTextLayout layout(line, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  // The text is aligned in its box below, as drawText does, not inside the line.
  option.setAlignment(Qt::AlignLeft);
  layout.setTextOption(option);
  // Kept shaped past endLayout, or glyphRuns would shape the text again.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  l.setLineWidth(0x01000000);
  l.setPosition(QPointF(0, 0));
  layout.endLayout();
  s.width = l.naturalTextWidth();
  s.advance = l.horizontalAdvance();
  s.height = l.height();
  s.runs = layout.glyphRuns();
  return s;
}

// Draws the texts of pages, each distinct text of a font shaped once for all the pages it
// draws.
class TextPainter {
 public:
  TextPainter(QPainter& painter, const QList<QFont>& fonts) : painter_(painter), shapes_(fonts.size()) {
    for (const QFont& f : fonts) fonts_ << QFont(f, painter.device());
  }

  void paint(const PageContent& page) {
    painter_.save();
    painter_.setLayoutDirection(Qt::RightToLeft);
    painter_.setPen(QPen(Qt::black, kRulePen));
    for (const QLineF& l : page.rules) painter_.drawLine(l);
    for (const PlacedText& t : page.texts) draw(t);
    painter_.restore();
  }

 private:
  // Where and how drawText(rect, AlignTop | TextSingleLine | TextForceRightToLeft, text) puts
  // the text: aligned in its box by its natural width, clipped to the box when it passes it.
  void draw(const PlacedText& t) {
    if (t.text.isEmpty()) return;
    const QFont& font = fonts_[t.font];
    if (font.underline() || font.overline() || font.strikeOut()) {
      // Glyphs drawn alone lose the line under or through them: such a text is drawn whole.
      const int h = t.align == Align::Right  ? Qt::AlignRight
                    : t.align == Align::Left ? Qt::AlignLeft
                                             : Qt::AlignHCenter;
      painter_.setFont(font);
      painter_.drawText(t.rect, Qt::AlignAbsolute | h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextForceRightToLeft,
                        IsolateLeftToRight(t.text));
      return;
    }
    auto found = shapes_[t.font].constFind(t.text);
    if (found == shapes_[t.font].cend())
      found = shapes_[t.font].insert(t.text, shapeText(IsolateLeftToRight(t.text), font));
    const ShapedText& s = *found;
    const QRectF& r = t.rect;
    double boundsX = 0, glyphsX = 0;
    if (t.align == Align::Right) {
      boundsX = r.width() - s.width;
      glyphsX = r.width() - s.advance;
    } else if (t.align == Align::Center) {
      boundsX = (r.width() - s.width) / 2;
      const QTransform& m = painter_.transform();
      if (m.type() <= QTransform::TxScale && m.m11() != 0) boundsX = qRound(boundsX * m.m11()) / m.m11();
      glyphsX = (r.width() - s.advance) / 2;
    }
    const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y(), s.width, s.height));
    if (clip) {
      painter_.save();
      painter_.setClipRect(r, Qt::IntersectClip);
    }
    const QPointF at(r.x() + glyphsX, r.y());
    for (const QGlyphRun& run : s.runs) painter_.drawGlyphRun(at, run);
    if (clip) painter_.restore();
  }

  QPainter& painter_;
  QList<QFont> fonts_;  // resolved for the painter's device, as drawText resolves them
  QList<QHash<QString, ShapedText>> shapes_;  // by font, then by the text as placed
};

}  // namespace

void ReportDocument::paintPage(QPainter& painter, int index) const {
  TextPainter(painter, fonts_).paint(pages_.at(index));
}

void ReportDocument::print(QPagedPaintDevice& device, int fromPage, int toPage) const {
  device.setPageLayout(QPageLayout(QPageSize(pageSizeId_),
                                   landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  RequireHebrewFont();
  QPainter painter;
  if (!painter.begin(&device))
    throw GviaError(
        err::General,
        QStringLiteral("The report %1 could not be printed: the device cannot be drawn on.").arg(caption_));
  const QRectF paint = device.pageLayout().paintRect(QPageLayout::Inch);
  painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
  painter.translate(-paint.left() * kTwipsPerInch, -paint.top() * kTwipsPerInch);
  const int last = toPage <= 0 ? pageCount() : qMin(toPage, pageCount());
  TextPainter texts(painter, fonts_);
  for (int p = qMax(1, fromPage); p <= last; ++p) {
    if (p > qMax(1, fromPage)) device.newPage();
    texts.paint(pages_.at(p - 1));
  }
  painter.end();
}

void ReportDocument::writePdf(const QString& path) const {
  RequireHebrewFont();
  QPdfWriter writer(path);
  writer.setResolution(1200);
  writer.setTitle(caption_);
  writer.setCreator(QStringLiteral("Gvia"));
  print(writer);
}

}  // namespace gvia::report
