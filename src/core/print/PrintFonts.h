#pragma once

#include <QString>

namespace gvia {

// The installed face that stands in for a Windows font named by a form ("David" draws in
// "David CLM"). Names without a stand-in come back unchanged.
QString printFontFamily(const QString& windowsName);

// Registers the stand-ins as Qt font substitutes, so that widgets showing a form's fonts on
// screen find the same faces as the printed page. Safe to call more than once.
void installPrintFontSubstitutes();

}  // namespace gvia
