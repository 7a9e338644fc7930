#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace gvia::test {

// The standard output of a poppler tool (pdftotext, pdfinfo) run on a PDF, with the bidi
// control marks that poppler puts around right-to-left runs taken out.
QString runPdfTool(const QString& tool, const QStringList& args);

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString& pdf);

// The number of pages of a PDF as pdfinfo reads it; 0 when it cannot be read.
int pdfPageCount(const QString& pdf);

// A word of a PDF page as poppler reads it back, in PDF units (tenths of a millimetre).
// Right-to-left runs come back glyph by glyph.
struct PdfWord {
  int page = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  QString text;
};
QList<PdfWord> pdfWords(const QString& pdf);
// The words of a PDF that stand off a sheet `sheetWidth` units wide (a unit's play either side),
// each with where it stands; empty when every word is on the sheet.
QStringList pdfWordsOffTheSheet(const QString& pdf, double sheetWidth);

}  // namespace gvia::test
