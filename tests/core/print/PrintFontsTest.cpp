#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <functional>

#include "PdfTools.h"
#include "TestSupport.h"
#include "core/print/PdfCanvas.h"
#include "core/print/PrintFonts.h"
#include "core/print/PrintRtfPages.h"
#include "core/print/TwipsPrinter.h"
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

// Where no font has the Hebrew letters, the check names the packages to install and every
// producer of pages refuses in Hebrew rather than write a page without its text. The
// workstation without fonts is this test program run again under a font configuration that
// offers none.
TEST_F(PrintFontsTest, WithoutHebrewLettersNoPageIsMade) {
  if (qEnvironmentVariableIsSet("GVIA_TEST_NO_FONTS")) {
    const FontCheck check = CheckInstalledFonts();
    EXPECT_EQ(check.missingPackages, (QStringList{QStringLiteral("culmus"), QStringLiteral("fonts-dejavu-core")}));
    EXPECT_FALSE(check.hebrewLetters);
    EXPECT_TRUE(MissingFontsText(check).contains(QStringLiteral("sudo apt-get install culmus fonts-dejavu-core")))
        << MissingFontsText(check).toStdString();
    report::ReportDecl decl;
    decl.name = QStringLiteral("Fonts");
    decl.columns = {report::Column{QStringLiteral("תיק"), {QStringLiteral("TIK")}, 6000}};
    const report::Report report(decl, Recordset({QStringLiteral("TIK")}, {{QStringLiteral("תיק ראשון")}}));
    QTextDocument rich;
    rich.setPlainText(QStringLiteral("שורה בעברית"));
    const struct {
      const char* producer;
      std::function<void(const QString&)> make;
    } producers[] = {
        {"PDF page", [](const QString& pdf) { PdfCanvas(pdf).writeText(200, 200, QStringLiteral("שלום")); }},
        {"report PDF", [&](const QString& pdf) { report.writePdf(pdf); }},
        {"printed page",
         [](const QString& pdf) {
           QPdfWriter device(pdf);
           TwipsPrinter(&device).print(QStringLiteral("שלום"));
         }},
        {"rich text",
         [&](const QString& pdf) {
           QPdfWriter device(pdf);
           QPainter painter(&device);
           PrintRtfPages(rich, painter, device, 1440, 1440, 1440, 1440, true);
         }},
    };
    int n = 0;
    for (const auto& p : producers) {
      SCOPED_TRACE(p.producer);
      const QString pdf = path(QStringLiteral("page%1.pdf").arg(++n));
      try {
        p.make(pdf);
        ADD_FAILURE() << "a page was made without Hebrew letters";
      } catch (const GviaError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("אין בתחנה גופן עם אותיות עבריות")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("culmus")));
      }
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("page1.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("page2.pdf"))));
    return;
  }

  // Here the fonts are installed: nothing is missing and nothing is said.
  const FontCheck here = CheckInstalledFonts();
  EXPECT_EQ(here.missingPackages, QStringList());
  EXPECT_TRUE(here.hebrewLetters);
  EXPECT_EQ(MissingFontsText(here), QString());

  const QString config = path(QStringLiteral("no-fonts.conf"));
  {
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
  env.insert(QStringLiteral("GVIA_TEST_NO_FONTS"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PrintFontsTest.WithoutHebrewLettersNoPageIsMade")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromUtf8(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace gvia
