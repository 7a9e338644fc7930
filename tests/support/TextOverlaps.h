#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace gvia::test {

// A text where it stands on a page: the rectangle its letters cover (not the box it was given).
struct TextOnPage {
  int page = 0;
  QRectF box;
  QString text;
};

// The texts that run into one another or off the sheet, one line each. Boxes that merely touch, by less than
// `touch` in the page's unit, are no overlap.
QStringList TextFaults(const QList<TextOnPage>& texts, const QSizeF& sheet, double touch);

}  // namespace gvia::test
