#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

#include "PdfTools.h"
#include "TestSupport.h"
#include "core/print/PdfCanvas.h"
#include "core/print/PrintFonts.h"
#include "core/report/Report.h"
#include "core/report/ReportDocument.h"

namespace gvia {
namespace {

class PrintFontsTest : public test::TempDirTest {};

// The faces a PDF embeds, by their PostScript names ("DavidCLM-Bold").
QStringList embeddedFonts(const QString& pdf) {
  QStringList names;
  const QStringList lines = test::runPdfTool(QStringLiteral("pdffonts"), {pdf}).split(u'\n');
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QString name = lines[i].section(u' ', 0, 0);
    // A subset's name starts with six letters and a plus.
    if (!name.isEmpty()) names << name.mid(name.indexOf(u'+') + 1);
  }
  return names;
}

// A page and a report are drawn only in the faces installed with the program, whatever other
// fonts the desktop has (an ordinary desktop brings Noto, URW and Droid): a Hebrew line with a
// file number, which is drawn inside direction isolates that no installed face has, and a
// letter the Hebrew face lacks, which DejaVu has.
TEST_F(PrintFontsTest, PagesAndReportsAreDrawnOnlyInTheInstalledFaces) {
  // Any family asked for, the desktop's included, is drawn in an installed face.
  const QStringList installed = installedFontFamilies();
  QStringList asked = QFontDatabase::families();
  asked << QStringLiteral("Noto Sans") << QStringLiteral("Arial") << QStringLiteral("Courier")
        << QStringLiteral("monospace") << QStringLiteral("sans-serif");
  for (const QString& family : asked) {
    const QString face = QFontInfo(QFont(family)).family();
    EXPECT_TRUE(std::any_of(installed.cbegin(), installed.cend(),
                            [&](const QString& f) { return face.startsWith(f); }))
        << family.toStdString() << " is drawn in " << face.toStdString();
  }

  const QString line = QStringLiteral("מס התיק 01-12345-24-8 ← מערכת");
  const QString page = path(QStringLiteral("page.pdf"));
  {
    PdfCanvas pdf(page);
    for (const bool bold : {false, true}) {
      pdf.setFontName(QStringLiteral("David"));
      pdf.setFontSize(12);
      pdf.setFontBold(bold);
      pdf.writeText(200, bold ? 400 : 200, line);
    }
  }
  report::ReportDecl decl;
  decl.name = QStringLiteral("Fonts");
  decl.columns = {report::Column{QStringLiteral("תיק"), {QStringLiteral("TIK")}, 6000}};
  const QString reportPdf = path(QStringLiteral("report.pdf"));
  report::Report(decl, Recordset({QStringLiteral("TIK")}, {{line}})).writePdf(reportPdf);

  QStringList prefixes;  // PostScript names are the family's without blanks
  for (const QString& face : installed) prefixes << QString(face).remove(u' ');
  for (const QString& pdf : {page, reportPdf}) {
    SCOPED_TRACE(pdf.toStdString());
    const QStringList fonts = embeddedFonts(pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("DavidCLM-Medium")) ||
                fonts.contains(QStringLiteral("DavidCLM-Bold")))
        << fonts.join(u' ').toStdString();
    for (const QString& font : fonts)
      EXPECT_TRUE(std::any_of(prefixes.cbegin(), prefixes.cend(),
                              [&](const QString& prefix) { return font.startsWith(prefix); }))
          << font.toStdString() << " in " << fonts.join(u' ').toStdString();
  }
  EXPECT_TRUE(test::pdfText(page).contains(QStringLiteral("01-12345-24-8")));
}

}  // namespace
}  // namespace gvia
