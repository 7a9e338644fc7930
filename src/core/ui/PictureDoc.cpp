/*
 * Builds the on-screen form of a printed page from controls whose places are kept in twips. Adding
 * a control stores its tag and place as dynamic properties and derives its pixel geometry from the
 * page's scale; a zoom changes the scale and lays the controls out again from the stored twips.
 * The page also filters the paint events of its labels, to draw text too wide for its place in a
 * smaller font. Lines, outlines, rich text and grids are separate widgets that can be put on a
 * page the same way.
 */
#include "core/ui/PictureDoc.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include "core/files/FileSystem.h"
#include "core/print/PrintFonts.h"
#include "core/print/Rtf.h"

namespace gvia {

namespace {
const char* const kTagProperty = "Tag";
const char* const kTwipsProperty = "Twips";

// Looks at the direct parent only: a control nested in another widget of the page does not count
// as standing on it.
PictureDoc* pageOf(const QWidget* control) {
  return control ? qobject_cast<PictureDoc*>(control->parentWidget()) : nullptr;
}

// Width and height are kept to at least one pixel, so a thin line does not vanish: at 1/15 pixel
// per twip a height of 1 twip rounds to 0 and becomes 1.
QRect toPixels(const QRect& twips, double scale) {
  return QRect(qRound(twips.left() * scale), qRound(twips.top() * scale),
               std::max(1, qRound(twips.width() * scale)), std::max(1, qRound(twips.height() * scale)));
}
}  // namespace

// ---------------------------------------------------------------------------------------

PictureDoc::PictureDoc(QWidget* parent) : QWidget(parent) {
  installPrintFontSubstitutes();
  setObjectName(QStringLiteral("PictureDoc"));
  setLayoutDirection(Qt::RightToLeft);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  // At 96 dpi and zoom 1 the default 11906 by 16838 twips give 794 by 1123 pixels.
  setSizeTwips(widthTwips_, heightTwips_);
}

void PictureDoc::setSizeTwips(int width, int height) {
  widthTwips_ = width;
  heightTwips_ = height;
  setFixedSize(toPixels(QRect(0, 0, width, height), pixelsPerTwip()).size());
}

// A twip is 1/1440 inch: at 96 dpi one pixel is 15 twips at zoom 1 and 7.5 at zoom 2.
double PictureDoc::pixelsPerTwip() const { return logicalDpiX() / 1440.0 * zoom_; }

void PictureDoc::setZoom(double zoom) {
  // A zoom of zero or less would collapse the page, so it falls back to the real size.
  zoom_ = zoom > 0 ? zoom : 1.0;
  setFixedSize(toPixels(QRect(0, 0, widthTwips_, heightTwips_), pixelsPerTwip()).size());
  relayout();
}

// The parent is set first because setTwipsOf finds the scale through it. Changing the parent hides
// a widget, hence the show() at the end; a control that should start hidden must be hidden after
// it is added.
void PictureDoc::addControl(QWidget* control, const QString& name, const QString& tag, const QRect& twips) {
  control->setParent(this);
  if (qobject_cast<QLabel*>(control)) control->installEventFilter(this);
  control->setObjectName(name);
  control->setProperty(kTagProperty, tag);
  controls_.push_back(control);
  setTwipsOf(control, twips);
  control->show();
}

// Takes over the painting only of a page's own label with plain, unwrapped text that does not fit
// its width. Other cases go to the base filter, which lets the label paint itself.
bool PictureDoc::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (event->type() != QEvent::Paint || !label || label->parentWidget() != this || label->wordWrap() ||
      label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
    return QWidget::eventFilter(watched, event);
  const QString text = label->text();
  const QRect room = label->contentsRect();
  // A copy: the label keeps its own font, so every paint starts again from the full size, and no
  // font change sets off another repaint.
  QFont font = label->font();
  if (QFontMetricsF(font).horizontalAdvance(text) <= room.width())
    return QWidget::eventFilter(watched, event);
  // A font set in pixels reports a point size of -1, so its pixel size is converted for the limit:
  // 20 pixels at 96 dpi are 15 points.
  const bool points = font.pointSizeF() > 0;
  const auto size = [&] { return points ? font.pointSizeF() : font.pixelSize() * 72.0 / logicalDpiY(); };
  // Text in 12 points is tried at 11, 10 and so on, and stays at 5 even if it is still too wide
  // there.
  while (size() > kSmallestPagePoints && QFontMetricsF(font).horizontalAdvance(text) > room.width()) {
    if (points)
      font.setPointSizeF(font.pointSizeF() - 1);
    else
      font.setPixelSize(font.pixelSize() - 1);
  }
  // Drawn as the label draws its text: aligned by the direction of its text, through the style.
  QPainter painter(label);
  painter.setFont(font);
  const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  const int flags = QStyle::visualAlignment(direction, label->alignment()) |
                    (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
  label->style()->drawItemText(&painter, room, flags, label->palette(), label->isEnabled(), text,
                               label->foregroundRole());
  // True stops the event, so the label does not paint its full-size text over this one.
  return true;
}

QList<QWidget*> PictureDoc::controls() const {
  QList<QWidget*> list;
  for (const QPointer<QWidget>& c : controls_) {
    if (c) list.push_back(c);
  }
  return list;
}

void PictureDoc::relayout() {
  // Pixels are worked out from the stored twips each time, so rounding does not add up over
  // repeated zooms.
  for (QWidget* c : controls()) c->setGeometry(toPixels(twipsOf(c), pixelsPerTwip()));
}

QLabel* PictureDoc::addLabel(const QString& name, const QString& tag, const QRect& twips,
                             const QString& caption, const QFont& font) {
  // Made without a parent; add() hands it to the page, which then owns it.
  auto* label = new QLabel(caption);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return add(label, name, tag, twips);
}

QLineEdit* PictureDoc::addTextBox(const QString& name, const QString& tag, const QRect& twips,
                                  const QString& text, const QFont& font) {
  auto* box = new QLineEdit(text);
  box->setFont(font);
  box->setFrame(false);
  box->setAlignment(Qt::AlignRight);
  return add(box, name, tag, twips);
}

QPlainTextEdit* PictureDoc::addRemTextBox(const QString& name, const QString& tag, const QRect& twips,
                                          const QString& text, const QFont& font) {
  auto* box = new QPlainTextEdit(text);
  box->setFont(font);
  return add(box, name, tag, twips);
}

QCheckBox* PictureDoc::addCheckBox(const QString& name, const QString& tag, const QRect& twips,
                                   const QString& caption, const QFont& font) {
  auto* box = new QCheckBox(caption);
  box->setFont(font);
  box->setTristate(true);
  return add(box, name, tag, twips);
}

// ---------------------------------------------------------------------------------------

PageLine::PageLine(int x1, int y1, int x2, int y2, int borderWidth, QWidget* parent)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2), borderWidth_(borderWidth) {
  // The widget covers the whole rectangle between its end points, so a slanted line would
  // otherwise take clicks meant for the controls beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The end points may come in any order. A QRect made from two corners includes both, so a vertical
// line from (100, 50) to (100, 850) spans 1 by 801 twips and never has zero width.
QRect PageLine::spanTwips() const {
  return QRect(QPoint(std::min(x1_, x2_), std::min(y1_, y2_)),
               QPoint(std::max(x1_, x2_), std::max(y1_, y2_)));
}

void PageLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, std::max(1, borderWidth_)));
  const QRect span = spanTwips();
  // Stretches the span onto the widget's present size, less one so that the far end stays inside.
  // For a span of 1501 twips in 100 pixels the factor is 99 / 1501, which puts twip 1500 at about
  // 98.9. A widget one pixel wide gives 0.
  const double sx = span.width() ? double(width() - 1) / span.width() : 0;
  const double sy = span.height() ? double(height() - 1) / span.height() : 0;
  p.drawLine(QPointF((x1_ - span.left()) * sx, (y1_ - span.top()) * sy),
             QPointF((x2_ - span.left()) * sx, (y2_ - span.top()) * sy));
}

void PageShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  // The outline is drawn one pixel beyond a rectangle's width and height, so without the
  // adjustment the right and bottom edges would be clipped.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  setLayoutDirection(Qt::RightToLeft);
  setAcceptRichText(true);
}

void RichTextBox::LoadFile(const QString& path) { loadRtfFile(path, document()); }

void RichTextBox::SaveFile(const QString& path) const { saveRtfFile(path, *document()); }

// The file is found by object name, so the box must have its name, as addControl gives it, before
// this is called.
void LoadRtfByName(RichTextBox* box) {
  const QString path = rtfFileForControl(box->objectName());
  if (IsFileExist(path)) box->LoadFile(path);
}

// ---------------------------------------------------------------------------------------

PageGrid::PageGrid(QWidget* parent) : QTableWidget(parent) {
  setLayoutDirection(Qt::RightToLeft);
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table is read, not typed into: Tab passes on to the boxes after it.
  setTabKeyNavigation(false);
}

void PageGrid::setColumns(const QList<GridColumn>& columns) {
  columns_ = columns;
  setColumnCount(int(columns.size()));
  // Column widths are fixed at the scale of this moment, so the grid should already be on its
  // page; off a page the plain screen scale without zoom is used.
  const PictureDoc* page = pageOf(this);
  const double scale = page ? page->pixelsPerTwip() : logicalDpiX() / 1440.0;
  for (int i = 0; i < columns.size(); ++i) {
    setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i].caption));
    setColumnWidth(i, qRound(columns[i].widthTwips * scale));
  }
}

// Needs setColumns first, as the cells follow columns_. A column whose field the recordset lacks
// is written from an empty QVariant. setItem deletes the item it replaces, so the grid can be
// filled again.
void PageGrid::showRows(const Recordset& rows) {
  setRowCount(rows.recordCount());
  for (int r = 0; r < rows.recordCount(); ++r) {
    for (int c = 0; c < columns_.size(); ++c) {
      const int field = rows.fieldIndex(columns_[c].dataField);
      const QVariant value = field < 0 ? QVariant() : rows.rows()[r].value(field);
      setItem(r, c, new QTableWidgetItem(gridCellText(value, columns_[c].type)));
    }
  }
}

// ---------------------------------------------------------------------------------------

QString tagOf(const QWidget* control) { return control->property(kTagProperty).toString(); }

// A control with no stored place gives an empty rectangle.
QRect twipsOf(const QWidget* control) { return control->property(kTwipsProperty).toRect(); }

// The place is stored even off a page, but the widget is moved only when its parent is a
// PictureDoc.
void setTwipsOf(QWidget* control, const QRect& twips) {
  control->setProperty(kTwipsProperty, twips);
  if (const PictureDoc* page = pageOf(control)) control->setGeometry(toPixels(twips, page->pixelsPerTwip()));
}

}  // namespace gvia
