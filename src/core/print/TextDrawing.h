#pragma once

#include <QPainter>
#include <QString>

namespace gvia {

// Draws one line of text in the painter's font with its top at y. x is the text's left end,
// or its right end when fromRight is set. The text reads in the direction of its first strong
// character, so Hebrew given in logical order is shaped right to left. Returns the line's
// height in device pixels.
double drawTextLine(QPainter& painter, double x, double y, const QString& text, bool fromRight);

// The text's printed width in device pixels, in the painter's font.
double textWidthOn(const QPainter& painter, const QString& text);

}  // namespace gvia
