#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "core/ui/PictureDoc.h"

class QPainter;
class QPaintDevice;

namespace gvia {

class FlowingText;

enum class PrintPath { Paper, Pdf };

// The page's free-text boxes (tag "RTF_TEXT") that a print path draws. Each is first saved to its
// file in the workstation folder and read back, so that the printed text is what the form's load
// button brings back next time. Paper takes every box; the PDF leaves an empty box alone (no file
// written) and draws only the boxes shown.
QList<RichTextBox*> RichTextsToPrint(const QList<QWidget*>& controls, PrintPath path);

// The free texts of a printed page (its rich-text boxes) put on the sheet whole, the same way on
// paper and in the PDF. Each text is laid out at its box's width as the screen wraps it. A text
// taller than its box makes the box grow down the page, and everything standing below the box's
// bottom edge moves down with it, as far as the sheet's foot leaves room under the page's lowest
// control. What still does not fit goes on after the page, on following pages, at the box's place
// across. Places are in twips: the page's as designed, the sheet's from the device's top.
class PageFlow {
 public:
  // The lowest a page's text may reach on a sheet, and where a following page's text starts,
  // in twips from the device's top.
  static double footOf(const QPaintDevice* device);
  static constexpr double kFollowingTop = 1134;

  // `boxes`: the boxes this page draws, their texts as they are to be printed; `controls`: the
  // page's controls (the lowest shown one with a tag bounds the growth); `topMargin`: what the
  // sheet adds to every y of the page.
  PageFlow(const QList<RichTextBox*>& boxes, const QList<QWidget*>& controls, QPaintDevice* device,
           double topMargin);
  ~PageFlow();
  PageFlow(const PageFlow&) = delete;
  PageFlow& operator=(const PageFlow&) = delete;

  // Points a walker's `current` at the flow for the walk of one page, and back at nothing after.
  class Walk {
   public:
    Walk(const PageFlow*& current, const PageFlow& flow) : current_(current) { current_ = &flow; }
    ~Walk() { current_ = nullptr; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    const PageFlow*& current_;
  };

  // Where a point designed at y stands on the page: lower by the growth of the boxes above it.
  double y(double designY) const;
  // Whether the box is drawn by this flow.
  bool draws(const RichTextBox* box) const;
  // The part of the box's text that the page holds, its top-left corner at (x, y) on the sheet.
  void drawBox(const RichTextBox* box, QPainter& painter, double x, double y) const;
  // Whether some text goes on after the page.
  bool hasRest() const;
  // The texts that went on, on following pages that `newPage` begins, from kFollowingTop down to
  // the foot; each at the x that `xOf` gives for its box.
  void drawRest(QPainter& painter, const std::function<void()>& newPage,
                const std::function<double(const RichTextBox*)>& xOf) const;

 private:
  struct Entry;
  const Entry* entryOf(const RichTextBox* box) const;
  QList<std::shared_ptr<Entry>> entries_;
  double foot_ = 0;
};

}  // namespace gvia
