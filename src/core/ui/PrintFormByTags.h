#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "core/print/TwipsPrinter.h"
#include "core/ui/PictureDoc.h"

namespace gvia {

// Draws one page: every control of the page by its tag, onto the printer, with the page's text
// margin, shape margin and check-caption offset and its width, all in twips. Starts no page and
// ends no document: the caller owns the print job. Untagged controls and tags of the PDF path
// ("RTF", "Grid") draw nothing.
void PrintFormByTags(PictureDoc* form, TwipsPrinter& printer, int textMargin, int shapeMargin,
                     int checkTextDef, int pageWidth);

// One text box printed at its mirrored place: its right end at the box's right edge measured
// from rightEdge, at the given y, the prefix before its text.
void PrintTextBoxMirrored(TwipsPrinter& printer, QLineEdit* box, int y, int rightEdge, const QString& prefix);

// The box's text becomes the label's caption; the label sizes itself to it, and the box is
// set 255 twips wider than the label and 255 twips to its left.
void FitTextToLabel(QLabel* label, QLineEdit* box);

// Every label of the page whose font size is `from` points gets `to` points.
void SwapLabelFontSize(PictureDoc* form, int from, int to);

// The text of a multi-line box as the print routines read it: lines end in CR LF.
QString boxTextOf(const QString& plainText);

}  // namespace gvia
