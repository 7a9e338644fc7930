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
// ("RTF", "Grid") draw nothing. The page's free texts are put on it whole, wrapped at their boxes'
// width (PageFlow): a box grows down the page with its text, and what it cannot hold goes on on
// following pages that this call begins. A page with a text box that cannot hold its text is
// refused before anything of it is printed (RequireTextBoxesFit).
void PrintFormByTags(PictureDoc* form, TwipsPrinter& printer, int textMargin, int shapeMargin,
                     int checkTextDef, int pageWidth);

// Refuses, before anything is printed, a page with a text box whose text is wider than the box
// holds even in the smallest size a page's text is written in (kSmallestPagePoints): a GviaError
// naming the box as the office sees it (by the caption beside it or above it, else by its text's
// beginning) and how much of its text would be left off the sheet. Paper and PDF shrink a
// text that is too wide down to that size; what is refused here is what they could not put whole.
void RequireTextBoxesFit(PictureDoc* form);

// The place of a text box fitted to its text as it is typed: the box keeps its right edge and is
// `margin` twips wider than its text measured in `font`, but it never reaches past `leftmost`, the
// left edge of its room on the form. A longer text is printed smaller in that place, on paper as in
// the PDF, or refused before printing (RequireTextBoxesFit).
QRect FitBoxToText(const QWidget* page, const QLineEdit* box, const QFont& font, int leftmost, int margin);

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
