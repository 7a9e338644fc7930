#pragma once

#include <QList>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace gvia {

// A rich text laid out on the device it is printed on (a printer or a PDF) at the width of its
// place, wrapped there as the screen's box wraps it, and drawn in slices that end between two
// lines: a text taller than its place goes on lower down or on a next page with no line cut
// through or left out. Places and heights are in twips on the device; the painter draws in the
// device's pixels.
class FlowingText {
 public:
  FlowingText(const QTextDocument& doc, QPaintDevice* device, double widthTwips);
  ~FlowingText();
  FlowingText(const FlowingText&) = delete;
  FlowingText& operator=(const FlowingText&) = delete;

  // The height of the whole text: the bottom of its last line.
  double height() const;
  // Where the slice that starts at `from` ends when it may take `room`: the bottom of the last
  // line that fits whole. A slice holds at least one line while any is left, so that a text
  // always moves on; at the end of the text it is the height.
  double sliceEnd(double from, double room) const;
  // Draws the lines between `from` and `to` with the slice's top-left corner at (x, y).
  void draw(QPainter& painter, double x, double y, double from, double to) const;

 private:
  std::unique_ptr<QTextDocument> doc_;
  double pixelsPerTwipX_ = 1;
  double pixelsPerTwipY_ = 1;
  double width_ = 0;
  QList<double> lineBottoms_;  // twips from the text's top, ascending
};

}  // namespace gvia
