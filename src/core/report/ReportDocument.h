#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "core/report/Report.h"

class QPainter;
class QPagedPaintDevice;

namespace gvia::report {

// One line of text placed on a page, in twips from the page's top-left corner.
struct PlacedText {
  QRectF rect;
  QString text;
  int font = 0;
  Align align = Align::Right;
};

struct PageContent {
  QList<PlacedText> texts;
  QList<QLineF> rules;
};

// A report laid out on its pages. The same drawing serves the screen, the printer and the PDF:
// every device is drawn in twips from the page's corner, scaled to its resolution.
class ReportDocument {
 public:
  int pageCount() const { return int(pages_.size()); }
  QSizeF pageSize() const { return pageSize_; }  // twips
  const QString& caption() const { return caption_; }
  const PageContent& page(int index) const { return pages_[index]; }
  // The font a placed text names by its index.
  const QFont& font(int index) const { return fonts_[index]; }

  // Draws one page (0 based) with a painter whose coordinates are twips from the page's corner.
  void paintPage(QPainter& painter, int index) const;

  // Sets the device to the report's paper and prints the pages from..to (1 based, 0 = to the
  // last) on it, one device page each. A device that cannot be painted on is an error.
  void print(QPagedPaintDevice& device, int fromPage = 1, int toPage = 0) const;

  // Writes the whole document as a PDF file.
  void writePdf(const QString& path) const;

 private:
  friend class Layouter;
  QString caption_;
  QSizeF pageSize_;
  QPageSize::PageSizeId pageSizeId_ = QPageSize::A4;
  bool landscape_ = false;
  QList<QFont> fonts_;
  QList<PageContent> pages_;
};

}  // namespace gvia::report
