#pragma once

#include "core/print/PdfCanvas.h"
#include "core/ui/PictureDoc.h"

namespace gvia {

// Draws one page of the form onto the PDF canvas by its controls' tags, in two passes: first
// every control but those that stand below a letter's sums table, then those ("…_W_GridMargin"),
// moved down by the table's height. A sums table of more than ten rows shows ten, ends the page
// with a continuation note and goes on on the next pages under its captions again; the second
// pass then follows the table's end (on a page of its own when it does not fit there). Leaves
// GridOverflow and GridNextPage of ctx().print for the caller. The page's free texts are put on it
// whole (PageFlow): a box grows down the page with its text, and what it cannot hold goes on on
// following pages. A page with a text box that cannot hold its text is refused before anything
// of it is drawn (RequireTextBoxesFit).
void RenderFormToPdf(PictureDoc* form, PdfCanvas& pdf);

}  // namespace gvia
