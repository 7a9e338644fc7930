#pragma once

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

}  // namespace gvia::test
