/*
 * Lays a clone of the rich text out on the paged device and paints it page by page, leaving the
 * caller's document as it was. The margins become a drawing rectangle in device pixels, its size
 * becomes the clone's page size, and each printed page shows the next slice of that height.
 */
#include "core/print/PrintRtfPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include "core/print/PrintFonts.h"

namespace gvia {

namespace {

constexpr double kTwipsPerPoint = 20.0;

}  // namespace

int PrintRtfPages(const QTextDocument& doc, QPainter& painter, QPagedPaintDevice& device, int leftMargin,
                  double topMargin, double rightMargin, double bottomMargin, bool endDocument) {
  RequireHebrewFont();
  const QPageLayout layout = device.pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Point);
  const QRectF printable = layout.paintRect(QPageLayout::Point);
  // The printable area's offsets from the paper's edge, in whole twips.
  const double offsetX = std::round(printable.left() * kTwipsPerPoint);
  const double offsetY = std::round(printable.top() * kTwipsPerPoint);
  const double pageWidth = paper.width() * kTwipsPerPoint;
  const double pageHeight = paper.height() * kTwipsPerPoint;
  // A left margin of 1440 twips with an offset of 240 starts 1200 twips into the printable area.
  const QRectF drawTwips(QPointF(leftMargin - offsetX, topMargin - offsetY),
                         QPointF(pageWidth - rightMargin - offsetX, pageHeight - bottomMargin - offsetY));

  // A twip is 1/1440 of an inch, so at 1200 dots to the inch 1440 twips become 1200 pixels.
  const double toPixelsX = device.logicalDpiX() / 1440.0;
  const double toPixelsY = device.logicalDpiY() / 1440.0;
  const QRectF draw(drawTwips.left() * toPixelsX, drawTwips.top() * toPixelsY, drawTwips.width() * toPixelsX,
                    drawTwips.height() * toPixelsY);

  // Laid out for the device itself, so the fonts keep their point sizes on the page.
  std::unique_ptr<QTextDocument> copy(doc.clone());
  copy->documentLayout()->setPaintDevice(&device);
  copy->setDocumentMargin(0);
  copy->setPageSize(draw.size());
  const int pages = std::max(1, copy->pageCount());

  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.save();
    // The clone is one tall strip: with a height of 1000 the second page is moved up by 1000 and
    // clipped to 1000 to 2000, so lines of neighbouring pages stay out.
    const double pageTop = page * draw.height();
    painter.translate(draw.left(), draw.top() - pageTop);
    const QRectF visible(0, pageTop, draw.width(), draw.height());
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  if (endDocument) painter.end();
  return pages;
}

}  // namespace gvia
