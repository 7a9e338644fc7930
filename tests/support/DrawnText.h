#pragma once

// Header only: the support library links no widgets, the window tests that use this do.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace gvia::test {

// A run of text as a widget draws it: the rectangle its letters take in the widget, and its
// characters as they stand on the screen, left to right.
struct DrawnItem {
  QRectF box;
  QString text;
};

namespace {

// A paint engine that keeps the texts drawn on it and draws nothing.
class TextCatcher : public QPaintEngine {
 public:
  TextCatcher() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    QString text;
    for (const QChar c : item.text()) {
      const char16_t u = c.unicode();
      if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F)
        continue;
      text += c;
    }
    if (item.renderFlags() & QTextItem::RightToLeft) std::reverse(text.begin(), text.end());
    const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    items << DrawnItem{transform_.mapRect(box), text};
  }
  Type type() const override { return QPaintEngine::User; }

  QList<DrawnItem> items;

 private:
  QTransform transform_;
};

class TextCatcherDevice : public QPaintDevice {
 public:
  explicit TextCatcherDevice(const QSize& size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable TextCatcher engine;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return size_.width() * 254 / 960;
      case PdmHeightMM:
        return size_.height() * 254 / 960;
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  QSize size_;
};

}  // namespace

// The runs of text a widget draws (its children left out), in the order drawn.
inline QList<DrawnItem> DrawnItems(QWidget* widget) {
  TextCatcherDevice device(widget->size().expandedTo(QSize(1, 1)));
  widget->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return device.engine.items;
}

// The lines of text a widget draws (its children left out), each as a reader sees it on the
// screen: its characters from left to right, a right-to-left run's letters turned round, the
// direction marks and isolates taken out. What a box, a label or a combo box shows, whatever
// the text, the direction or the style that drew it.
inline QStringList DrawnLines(QWidget* widget) {
  QList<DrawnItem> items = DrawnItems(widget);
  // Lines from the top, each line's items from the left.
  const auto baseline = [](const DrawnItem& i) { return i.box.bottom(); };
  std::sort(items.begin(), items.end(), [&](const DrawnItem& a, const DrawnItem& b) {
    if (qAbs(baseline(a) - baseline(b)) > 2) return baseline(a) < baseline(b);
    return a.box.left() < b.box.left();
  });
  QStringList lines;
  double lineY = -1e9;
  for (const DrawnItem& item : items) {
    if (qAbs(baseline(item) - lineY) > 2 || lines.isEmpty()) {
      lines << QString();
      lineY = baseline(item);
    }
    lines.last() += item.text;
  }
  return lines;
}

}  // namespace gvia::test
