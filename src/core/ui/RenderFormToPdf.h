#pragma once

#include "core/print/PdfCanvas.h"
#include "core/ui/PictureDoc.h"

namespace gvia {

// Draws one page of the form onto the PDF canvas by its controls' tags, in two passes: first
// every control but those that stand below a letter's sums table, then those ("…_W_GridMargin"),
// moved down by the table's height. A sums table of more than ten rows ends the page with a
// continuation note, and the second pass goes onto a new page. Leaves GridOverflow and
// GridNextPage of ctx().print for the caller.
void RenderFormToPdf(PictureDoc* form, PdfCanvas& pdf);

}  // namespace gvia
