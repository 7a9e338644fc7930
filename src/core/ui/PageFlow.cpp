/*
 * Prepares a page's rich-text boxes for printing and fits texts taller than their boxes onto the
 * sheet. The constructor lays out each text, sorts the boxes by their top and fixes once how far
 * each grows and how much of its text the page holds. y() and drawBox() only read that result;
 * hasRest() and drawRest() deal with what lies past the part shown.
 */
#include "core/ui/PageFlow.h"

#include <QFileInfo>
#include <QPaintDevice>
#include <algorithm>

#include "core/print/FlowingText.h"
#include "core/print/Rtf.h"

namespace gvia {

namespace {

constexpr double kFootMargin = 720;  // the sheet's foot stays half an inch clear
constexpr double kRestGap = 240;     // between two texts that go on on the same following page
constexpr double kHair = 0.5;        // what a slice's end may fall short of the text's height

}  // namespace

QList<RichTextBox*> RichTextsToPrint(const QList<QWidget*>& controls, PrintPath path) {
  QList<RichTextBox*> boxes;
  for (QWidget* control : controls) {
    auto* box = qobject_cast<RichTextBox*>(control);
    if (!box || tagOf(box) != QLatin1String("RTF_TEXT")) continue;
    if (path == PrintPath::Pdf && box->toPlainText().isEmpty()) continue;
    const QString file = rtfFileForControl(box->objectName());
    box->SaveFile(file);
    box->LoadFile(file);
    // The visibility test comes after the save, so for the PDF a hidden box with text still has
    // its file written though it is not drawn.
    if (path == PrintPath::Paper || (isVisibleSetting(box) && QFileInfo::exists(file))) boxes << box;
  }
  return boxes;
}

struct PageFlow::Entry {
  const RichTextBox* box = nullptr;
  QRect place;  // as designed
  std::unique_ptr<FlowingText> text;
  double shown = 0;  // the end of the part the page holds
  double growth = 0;
};

double PageFlow::footOf(const QPaintDevice* device) {
  return device->height() * 1440.0 / device->logicalDpiY() - kFootMargin;
}

PageFlow::PageFlow(const QList<RichTextBox*>& boxes, const QList<QWidget*>& controls, QPaintDevice* device,
                   double topMargin)
    : foot_(footOf(device)) {
  for (const RichTextBox* box : boxes) {
    auto e = std::make_shared<Entry>();
    e->box = box;
    e->place = twipsOf(box);
    e->text = std::make_unique<FlowingText>(*box->document(), device, e->place.width());
    entries_.push_back(e);
  }
  // The order decides which box gets room first and whose rest is printed first; equal tops keep
  // the order given.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a->place.top() < b->place.top(); });
  double lowest = 0;
  for (const QWidget* c : controls) {
    if (tagOf(c).isEmpty() || !isVisibleSetting(c)) continue;
    const QRect r = twipsOf(c);
    lowest = std::max(lowest, double(r.top() + r.height()));
  }
  // The room under the page's lowest control goes to the boxes from the top of the page down.
  double room = std::max(0.0, foot_ - topMargin - lowest);
  for (const auto& e : entries_) {
    const double need = std::max(0.0, e->text->height() - e->place.height());
    // With 580 twips of room, a first box short of 400 grows by 400 and a second short of 300 by
    // the remaining 180.
    e->growth = std::min(need, room);
    room -= e->growth;
    e->shown = e->text->sliceEnd(0, e->place.height() + e->growth);
  }
}

PageFlow::~PageFlow() = default;

// Compares with the bottom edge as designed: a box at 3000, 1500 high and grown by 400, sends 4500
// to 4900 and leaves 4499 in place.
double PageFlow::y(double designY) const {
  double moved = designY;
  for (const auto& e : entries_)
    if (e->place.top() + e->place.height() <= designY) moved += e->growth;
  return moved;
}

const PageFlow::Entry* PageFlow::entryOf(const RichTextBox* box) const {
  for (const auto& e : entries_)
    if (e->box == box) return e.get();
  return nullptr;
}

bool PageFlow::draws(const RichTextBox* box) const { return entryOf(box) != nullptr; }

void PageFlow::drawBox(const RichTextBox* box, QPainter& painter, double x, double y) const {
  if (const Entry* e = entryOf(box)) e->text->draw(painter, x, y, 0, e->shown);
}

// Uses the same tolerance as drawRest(), so a false answer means drawRest() would begin no page.
bool PageFlow::hasRest() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& e) { return e->shown < e->text->height() - kHair; });
}

void PageFlow::drawRest(QPainter& painter, const std::function<void()>& newPage,
                        const std::function<double(const RichTextBox*)>& xOf) const {
  bool onPage = false;
  double cursor = kFollowingTop;
  for (const auto& e : entries_) {
    double from = e->shown;
    while (from < e->text->height() - kHair) {
      double end = e->text->sliceEnd(from, foot_ - cursor);
      // The first rest always begins a page; later texts share it until a slice is taller than the
      // room left, and that slice is then cut anew for a fresh page.
      if (!onPage || end - from > foot_ - cursor) {
        newPage();
        onPage = true;
        cursor = kFollowingTop;
        end = e->text->sliceEnd(from, foot_ - cursor);
      }
      // A slice that gains nothing would repeat forever, so it ends this text.
      if (end <= from) break;
      e->text->draw(painter, xOf(e->box), cursor, from, end);
      cursor += end - from;
      from = end;
    }
    cursor += kRestGap;
  }
}

}  // namespace gvia
