#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// The installed face that stands in for a Windows font named by a form ("David" draws in
// "David CLM"). Names without a stand-in come back unchanged.
QString printFontFamily(const QString& windowsName);

// Registers the stand-ins as Qt font substitutes, so that widgets showing a form's fonts on
// screen find the same faces as the printed page. Safe to call more than once.
void installPrintFontSubstitutes();

// The faces the program draws in, all installed with it: the culmus stand-ins, and DejaVu for
// the letters they lack and for Qt's own generic families.
QStringList installedFontFamilies();

// Lets the font configuration of this process offer only the installed faces, so that a
// window, a printed page, a PDF and a report look the same whatever other fonts the desktop
// has: no other font is chosen for a family, a generic family or a letter the face lacks
// (the direction isolates that numbers are drawn inside). Called before the application
// object is made. Where the faces are not installed the configuration is left as it is;
// returns whether it was restricted.
bool useInstalledFontsOnly();

// What this workstation's font configuration lacks of the program's faces.
struct FontCheck {
  // The Debian packages to install, by name: "culmus" for the Hebrew faces, "fonts-dejavu-core"
  // for DejaVu. Empty when both are there.
  QStringList missingPackages;
  // Whether some font, the program's or another, has the Hebrew letters.
  bool hebrewLetters = true;
};
FontCheck CheckInstalledFonts();

// What the start says of a FontCheck that lacks something, in Hebrew: the packages to install
// and what becomes of pages meanwhile. Empty when nothing is missing.
QString MissingFontsText(const FontCheck& check);

// Every producer of pages (PDFs, printed forms, reports, rich text) calls it before drawing:
// where no font has the Hebrew letters a page would come out without its text, and a GviaError
// says so in Hebrew instead, naming the package to install. Checked once per run.
void RequireHebrewFont();

}  // namespace gvia
