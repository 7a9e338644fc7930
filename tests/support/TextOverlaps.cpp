/*
 * Checks the laid-out texts of printed pages for faults a reader would see, giving each fault as a
 * line with the text and its rounded edges.
 */
#include "TextOverlaps.h"

namespace gvia::test {

namespace {

QString placed(const TextOnPage& t) {
  return QStringLiteral("\"%1\" [%2..%3, %4..%5]")
      .arg(t.text)
      .arg(t.box.left(), 0, 'f', 0)
      .arg(t.box.right(), 0, 'f', 0)
      .arg(t.box.top(), 0, 'f', 0)
      .arg(t.box.bottom(), 0, 'f', 0);
}

}  // namespace

QStringList TextFaults(const QList<TextOnPage>& texts, const QSizeF& sheet, double touch) {
  QStringList out;
  for (int i = 0; i < texts.size(); ++i) {
    const QRectF& a = texts[i].box;
    if (a.left() < -touch || a.right() > sheet.width() + touch || a.top() < -touch ||
        a.bottom() > sheet.height() + touch)
      out << QStringLiteral("off the sheet: ") + placed(texts[i]);
    // Starting at i + 1 reports a pair once.
    for (int j = i + 1; j < texts.size(); ++j) {
      if (texts[j].page != texts[i].page) continue;
      const QRectF both = a.intersected(texts[j].box);
      // Both directions must exceed `touch`: with 0.5, boxes sharing a strip 0.3 wide pass,
      // however tall it is.
      if (both.width() > touch && both.height() > touch)
        out << placed(texts[i]) + QStringLiteral(" overlaps ") + placed(texts[j]);
    }
  }
  return out;
}

}  // namespace gvia::test
