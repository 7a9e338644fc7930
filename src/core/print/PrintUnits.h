#pragma once

namespace gvia {

// The factor from twips to PDF units (tenths of a millimetre) that the office's pages use.
// The exact value would be 254 / 1440 = 0.17638…; pages were laid out with this one.
inline constexpr double kTwipsToPdf = 0.1763895;

// A4 in PDF units.
inline constexpr int kA4WidthUnits = 2100;
inline constexpr int kA4HeightUnits = 2970;

inline double twipsToPdf(double twips) { return twips * kTwipsToPdf; }

// The nearest whole number, halves to even: how coordinates are handed to the PDF canvas and
// font sizes to whole points.
int roundHalfEven(double value);

}  // namespace gvia
