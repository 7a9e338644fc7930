#include "core/print/FlowingText.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace gvia {

FlowingText::FlowingText(const QTextDocument& doc, QPaintDevice* device, double widthTwips)
    : doc_(doc.clone()),
      pixelsPerTwipX_(device->logicalDpiX() / 1440.0),
      pixelsPerTwipY_(device->logicalDpiY() / 1440.0),
      width_(widthTwips) {
  // Laid out for the device itself, so that the fonts keep their point sizes on the sheet.
  doc_->documentLayout()->setPaintDevice(device);
  doc_->setDocumentMargin(0);
  doc_->setTextWidth(widthTwips * pixelsPerTwipX_);
  auto* layout = doc_->documentLayout();
  for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    if (!lines) continue;
    const double top = layout->blockBoundingRect(block).top();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      lineBottoms_.push_back((top + line.y() + line.height()) / pixelsPerTwipY_);
    }
  }
  std::sort(lineBottoms_.begin(), lineBottoms_.end());
}

FlowingText::~FlowingText() = default;

double FlowingText::height() const { return lineBottoms_.isEmpty() ? 0.0 : lineBottoms_.last(); }

double FlowingText::sliceEnd(double from, double room) const {
  constexpr double kSlack = 0.5;  // a line that ends a hair below the room still fits
  double end = from;
  for (double bottom : lineBottoms_) {
    if (bottom <= from + kSlack) continue;
    if (bottom > from + room + kSlack && end > from) break;
    end = bottom;
    if (bottom > from + room + kSlack) break;  // the first line of a slice goes whole
  }
  return end;
}

void FlowingText::draw(QPainter& painter, double x, double y, double from, double to) const {
  if (to <= from) return;
  painter.save();
  painter.translate(x * pixelsPerTwipX_, (y - from) * pixelsPerTwipY_);
  // Only the slice's lines: the clip runs between lines, so none is cut. Sideways it leaves room
  // for letters that lean out of the width.
  const double width = width_ * pixelsPerTwipX_;
  const QRectF slice(-width, from * pixelsPerTwipY_, 3 * width, (to - from) * pixelsPerTwipY_);
  painter.setClipRect(slice, Qt::IntersectClip);
  // The layout draws the lines that reach into its clip: a hair inside the slice, so that the
  // lines just above and below it (which touch its edges) are not written, clipped, into the page.
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = slice.adjusted(0, 1, 0, -1);
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
}

}  // namespace gvia
