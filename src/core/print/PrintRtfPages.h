#pragma once

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace gvia {

// Prints rich text page after page inside margins given in twips from the paper's edges: each
// page holds what fits in the drawing rectangle and the next page goes on with what did not
// fit. The painter is active on the paged device (a printer or a PDF writer), whose coordinates
// start at its printable area; the drawing rectangle is the margins less the printable area's
// offsets. With endDocument the painter is ended after the last page; otherwise the job stays
// open on the last page for the caller to print more on it and end it. Returns the number of
// pages printed (an empty text prints one).
int PrintRtfPages(const QTextDocument& doc, QPainter& painter, QPagedPaintDevice& device, int leftMargin,
                  double topMargin, double rightMargin, double bottomMargin, bool endDocument);

}  // namespace gvia
