/*
 * Draws lines and text given in twips through one QPainter that stays open from construction until
 * end(). Callers set the public position, font and pen fields first; the font is rebuilt from them
 * at each measurement or print, so a change takes effect on the next call. Printing advances the
 * shared position and a new page resets it.
 */
#include "core/print/TwipsPrinter.h"

#include <QPagedPaintDevice>

#include "core/errors/GviaError.h"
#include "core/print/PrintFonts.h"
#include "core/print/TextDrawing.h"

namespace gvia {

TwipsPrinter::TwipsPrinter(QPaintDevice* device) : device_(device) {
  RequireHebrewFont();
  installPrintFontSubstitutes();
  if (!painter_.begin(device)) throw GviaError(err::General, QStringLiteral("לא ניתן להדפיס למדפסת"));
}

TwipsPrinter::~TwipsPrinter() { end(); }

// An inch is 1440 twips, so 720 twips at 600 dpi become 300 pixels.
double TwipsPrinter::px(double twips) const { return twips * device_->logicalDpiX() / 1440.0; }

double TwipsPrinter::scaleWidth() const { return device_->width() * 1440.0 / device_->logicalDpiX(); }

void TwipsPrinter::line(double x1, double y1, double x2, double y2) {
  // A drawWidth of 3 is 6 pixels at 1200 dpi. Zero and negative values count as 1, because Qt
  // treats a zero-width pen as a one-pixel line at any resolution.
  const double width = std::max(1, drawWidth) * device_->logicalDpiX() / 600.0;
  painter_.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
  painter_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

QFont TwipsPrinter::currentFont() const {
  QFont font(printFontFamily(fontName));
  font.setPointSizeF(fontSize > 0 ? fontSize : 10);
  font.setBold(fontBold);
  font.setItalic(fontItalic);
  font.setUnderline(fontUnderline);
  return font;
}

double TwipsPrinter::textWidth(const QString& text) {
  painter_.setFont(currentFont());
  return textWidthOn(painter_, text) * 1440.0 / device_->logicalDpiX();
}

QStringList TwipsPrinter::linesOfWidth(const QString& text, double width) {
  QStringList lines;
  QString line;
  const auto fits = [&](const QString& t) { return textWidth(t) <= width; };
  // Words are added greedily while the joined line still fits. Skipping empty parts reduces a run
  // of blanks to one.
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    line.clear();
    for (QChar c : word) {
      // A character is accepted on an empty line without measuring, so one wider than the whole
      // width still gets a line. What remains of the word stays open for the next words.
      if (!line.isEmpty() && !fits(line + c)) {
        lines << line;
        line.clear();
      }
      line += c;
    }
  }
  // Empty or all-blank text yields one empty line, never an empty list.
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

void TwipsPrinter::print(const QString& text) {
  painter_.setFont(currentFont());
  painter_.setPen(foreColor);
  // With a width of 10000 and currentX of 1000, right-to-left text ends at 9000.
  const double x = rightToLeft ? scaleWidth() - currentX : currentX;
  const double height = drawTextLine(painter_, px(x), px(currentY), text, rightToLeft);
  currentY += height * 1440.0 / device_->logicalDpiY();
  currentX = 0;
}

void TwipsPrinter::newPage() {
  if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_)) paged->newPage();
  currentX = 0;
  currentY = 0;
}

void TwipsPrinter::end() {
  // The destructor calls this again after an explicit end(), so an inactive painter is left alone.
  if (painter_.isActive()) painter_.end();
}

QStringList printedLines(const QString& text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) line += c;
    // "a\r\nb" gives "a" and "b"; "a\r\n" gives "a" and an empty line, since the final line feed
    // closes a line too. Empty text gives none.
    if (c == QLatin1Char('\r') || i == text.size() - 1) {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

}  // namespace gvia
