#pragma once

#include "core/print/PdfCanvas.h"
#include "core/ui/PictureDoc.h"

namespace gvia {

// Draws one page of the form onto the PDF canvas by its controls' tags, in two passes: first
// every control but those that stand below a letter's sums table, then those ("…_W_GridMargin"),
// moved down by the table's height. A sums table of more than ten rows shows ten, ends the page
// with a continuation note and goes on on the next pages under its captions again; the second
// pass then follows the table's end (on a page of its own when it does not fit there). Leaves
// GridOverflow and GridNextPage of ctx().print for the caller.
void RenderFormToPdf(PictureDoc* form, PdfCanvas& pdf);

}  // namespace gvia
