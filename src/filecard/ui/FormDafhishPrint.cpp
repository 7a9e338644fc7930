/*
 * Lays out the combined account as an off-screen widget and draws it on a page of a paint device.
 * The constructor builds the title, the client and file labels and the grid of summary cells, and
 * PrintPage settles the layout and renders the children through a scaled painter. The texts have
 * to be set before PrintPage, which draws the labels as they stand at that moment.
 */
#include "filecard/ui/FormDafhishPrint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QVBoxLayout>

#include "core/errors/GviaError.h"
#include "core/print/PrintFonts.h"
#include "filecard/ui/PerutDafFrame.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The client area of the page as drawn: 11184 by 8508 twips at 96 dots an inch.
constexpr int kWidth = 11184 * 96 / 1440;
constexpr int kHeight = 8508 * 96 / 1440;

}  // namespace

FormDafhishPrint::FormDafhishPrint(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormDafhishPrint"_s);
  setWindowTitle(u"דף חשבון משולב"_s);
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DontShowOnScreen);
  setStyleSheet(u"background: white;"_s);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(u"דף חשבון משולב (נתונים מהתיק יחד עם נתונים מהלקוח)"_s, this);
  title->setObjectName(u"Label3"_s);
  QFont titleFont(u"David CLM"_s, 16);
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* header = new QGridLayout;
  auto pair = [&](const QString& caption, const QString& name, int row, int column) {
    header->addWidget(new QLabel(caption, this), row, column);
    auto* value = new QLabel(this);
    value->setObjectName(name);
    header->addWidget(value, row, column + 1);
    return value;
  };
  LabelLakohNum = pair(u"לקוח :"_s, u"LabelLakohNum"_s, 0, 0);
  LabelLakohName = pair(u"שם לקוח :"_s, u"LabelLakohName"_s, 0, 2);
  LabelPnemi = pair(u"מס. תיק פנימי :"_s, u"LabelPnemi"_s, 1, 0);
  LabelTikHozlp = pair(u"מס. תיק הוצל\"פ :"_s, u"LabelTikHozlp"_s, 1, 2);
  layout->addLayout(header);
  layout->addWidget(BuildPerutDafFrame(this, LabelPerutDaf));
  resize(kWidth, kHeight);
}

void FormDafhishPrint::PrintPage(QPagedPaintDevice& device) {
  RequireHebrewFont();
  // A widget that was never shown has not had its style or layout applied yet; without these two
  // steps the labels could be drawn at positions not yet worked out.
  ensurePolished();
  if (QLayout* l = layout()) l->activate();
  QPainter painter;
  if (!painter.begin(&device))
    throw GviaError(err::General, u"לא ניתן להדפיס את דף החשבון המשולב: המדפסת אינה זמינה."_s);
  const QRect page = painter.viewport();
  // The smaller ratio keeps the proportions and fits both sides: a form of 745 by 567 on a page of
  // 1490 by 1701 gives min(2, 3), so it is drawn at twice its size.
  const double scale = std::min(double(page.width()) / width(), double(page.height()) / height());
  painter.scale(scale, scale);
  render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
}

}  // namespace gvia
