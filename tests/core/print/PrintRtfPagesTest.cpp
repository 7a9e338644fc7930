/*
 * Prints plain texts of different lengths as A4 rich-text pages into a temporary PDF and checks
 * that the page count the printing code returns agrees with the pages found in the file.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "PdfTools.h"
#include "TestSupport.h"
#include "core/print/PrintRtfPages.h"

namespace gvia {
namespace {

class PrintRtfPagesTest : public test::TempDirTest {
 protected:
  // Prints the text with the letters' margins and returns the pages printed and in the file.
  std::pair<int, int> print(const QString& text) {
    const QString pdf = path(QStringLiteral("rtf.pdf"));
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(600);
    QPainter painter(&writer);
    QTextDocument doc;
    doc.setPlainText(text);
    QFont font(QStringLiteral("David CLM"));
    font.setPointSize(12);
    doc.setDefaultFont(font);
    const int pages = PrintRtfPages(doc, painter, writer, 960, 795, 960, 795, true);
    // The call has to end the painter itself: the PDF is completed only then, and the count below
    // reads the file while the writer still exists.
    EXPECT_FALSE(painter.isActive());
    return {pages, test::pdfPageCount(pdf)};
  }
};

TEST_F(PrintRtfPagesTest, ShortTextIsOnePageAndEmptyTextOneBlankPage) {
  EXPECT_EQ(print(QStringLiteral("מכתב קצר")), std::make_pair(1, 1));
  EXPECT_EQ(print(QString()), std::make_pair(1, 1));
}

TEST_F(PrintRtfPagesTest, LongTextGoesOnWhereThePageWasFull) {
  QStringList lines;
  for (int i = 1; i <= 130; ++i) lines << QStringLiteral("שורה מספר %1").arg(i);
  const auto [pages, inFile] = print(lines.join(u'\n'));
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(inFile, 3);
  // print() left its file in the fixture's folder; 130 stands only in the last line, so finding it
  // shows that the end of the text was printed.
  const QString text = test::pdfText(path(QStringLiteral("rtf.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("130")));
}

}  // namespace
}  // namespace gvia
