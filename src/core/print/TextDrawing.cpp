/*
 * Measures and paints single lines of text in the painter's current font. Metrics are taken
 * against the painter's own device, so widths and heights follow that device's resolution, not the
 * screen's.
 */
#include "core/print/TextDrawing.h"

#include <QFontMetricsF>

#include "core/text/ReadingOrder.h"

namespace gvia {

double textWidthOn(const QPainter& painter, const QString& text) {
  return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
}

double drawTextLine(QPainter& painter, double x, double y, const QString& text, bool fromRight) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double width = metrics.horizontalAdvance(text);
  // With x at 500 and a text 120 wide, a right-anchored line starts at 380.
  const double left = fromRight ? x - width : x;
  painter.save();
  // Set between save and restore, so the direction does not carry over to the caller's later
  // drawing.
  painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  // Numbers, dates, times and file names inside a Hebrew line keep their own order.
  painter.drawText(QRectF(left, y, width + metrics.averageCharWidth(), metrics.height()),
                   Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                   IsolateLeftToRight(text));
  painter.restore();
  return metrics.height();
}

}  // namespace gvia
