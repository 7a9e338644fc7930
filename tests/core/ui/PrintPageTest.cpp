#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "PdfTools.h"
#include "TestSupport.h"
#include "core/print/PrintUnits.h"
#include "core/print/Rtf.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PictureDoc.h"
#include "core/ui/PrintFormByTags.h"
#include "core/ui/RenderFormToPdf.h"

namespace gvia {
namespace {

using test::pdfText;

using test::PdfWord;
using test::pdfWords;

// The letters of a text regardless of order and blanks: poppler reads right-to-left runs
// back glyph by glyph, so a text is found by its letters on one line.
QString letters(const QString& text) {
  QString s = text;
  s.remove(QLatin1Char(' '));
  std::sort(s.begin(), s.end());
  return s;
}

// The texts of the pages: glyphs on one line, no more than 2 mm apart, make one text.
QList<PdfWord> pdfTexts(const QString& pdf) {
  QList<PdfWord> glyphs = pdfWords(pdf);
  std::sort(glyphs.begin(), glyphs.end(), [](const PdfWord& a, const PdfWord& b) {
    if (a.page != b.page) return a.page < b.page;
    if (std::abs(a.top - b.top) > 3) return a.top < b.top;
    return a.left < b.left;
  });
  QList<PdfWord> texts;
  for (const PdfWord& g : glyphs) {
    if (!texts.isEmpty()) {
      PdfWord& t = texts.last();
      if (t.page == g.page && std::abs(t.top - g.top) <= 3 && g.left - t.right < 20) {
        t.right = std::max(t.right, g.right);
        t.text += g.text;
        continue;
      }
    }
    texts.push_back(g);
  }
  return texts;
}

std::optional<PdfWord> findText(const QList<PdfWord>& texts, const QString& text, int page = 1) {
  for (const PdfWord& t : texts) {
    if (t.page == page && letters(t.text) == letters(text)) return t;
  }
  return std::nullopt;
}

QFont david(int size, bool bold = false) {
  QFont f(QStringLiteral("David"));
  f.setPointSize(size);
  f.setBold(bold);
  return f;
}

// A letter-like page with a control of every tag.
class PrintPageTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.LocalMdbPath = path(QStringLiteral("LOCAL.db"));
    context().print.TopMargin = 288;
    page = std::make_unique<PictureDoc>();
    page->setSizeTwips(11906, 16838);
    page->addLabel("LabelTitle", "Text", {3000, 600, 6000, 500}, "בקשה לביצוע פסק דין", david(16, true));
    page->addLabel("LabelHidden", "Text", {600, 600, 2000, 300}, "נסתר", david(12))->hide();
    page->add(new PageLine(600, 1300, 11300, 1300), "Line1", "Line", {600, 1300, 10700, 1});
    page->addLabel("LabelName", "Text", {8500, 1600, 2500, 300}, "שם החייב:", david(12));
    page->addTextBox("TextName", "TextBox", {4500, 1600, 3800, 300}, "ישראל ישראלי", david(12));
    page->addCheckBox("CheckSalary", "Check_Text", {7000, 2200, 4000, 300}, "עיקול משכורת", david(12))
        ->setCheckState(Qt::Checked);
    page->addCheckBox("CheckBare", "Check", {5000, 2200, 1500, 300}, "בלי כיתוב", david(12));
    page->addLabel("LabelSquare", "Square", {600, 2700, 2000, 600}, "ריבוע", david(12));
    page->addLabel("LabelSquareText", "Square_Text", {3000, 2700, 2000, 600}, "כיתוב ריבוע", david(12));
    page->add(new PageShape, "Shape1", "Shape", {600, 3500, 10700, 1500});
    page->addRemTextBox("TextRemarks", "RemTextBox", {1000, 3600, 9000, 800}, "שורה ראשונה\nשורה שנייה",
                        david(12));
    auto* head = page->add(new RichTextBox, "RichHead", "RTF", {600, 5200, 10700, 800});
    head->setFileName(QStringLiteral(GVIA_FIXTURES_DIR "/print/letterhead-libreoffice.rtf"));
    auto* free = page->add(new RichTextBox, "RichTextBox1", "RTF_TEXT", {600, 7400, 10700, 500});
    free->setPlainText(QStringLiteral("טקסט חופשי של הבקשה"));
    grid = page->add(new PageGrid, "GridSchum", "Grid", {1000, 8400, 10000, 800});
    grid->setColumns({{"תאור", 4000, "TEUR", FieldType::Text},
                      {"סכום", 2500, "SCHUM", FieldType::Double},
                      {"תאריך", 2000, "TAARICH", FieldType::DateTime},
                      {"קוד", 1500, "KOD", FieldType::Text}});
    page->addLabel("LabelTotal", "Label_W_GridMargin", {8000, 9300, 3000, 300}, "סך הכל לתשלום", david(12));
    page->addTextBox("TextTotal", "TextBox_W_GridMargin", {5000, 9300, 2500, 300}, "12345.00", david(12));
    page->add(new PageLine(1000, 9700, 11000, 9700), "LineTotal", "Line_W_GridMargin",
              {1000, 9700, 10000, 1});
    page->addLabel("LabelNoTag", "", {600, 10500, 3000, 300}, "לא מודפס", david(12));
    page->addLabel("LabelOther", "Unknown", {600, 10900, 3000, 300}, "גם לא מודפס", david(12));
    setRows(3);
  }

  void setRows(int n) {
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i) {
      rows.push_back({QStringLiteral("שורה %1").arg(i + 1), 100.5 * (i + 1), QStringLiteral("2024-03-07"),
                      i == 0 ? QVariant(QStringLiteral("013")) : QVariant()});
    }
    context().print.HatraaSchumRs = Recordset({"TEUR", "SCHUM", "TAARICH", "KOD"}, rows);
    context().print.HatraaTableShift = 50 * (n + 1) / kTwipsToPdf;
  }

  QString renderPdf(const QString& name) {
    const QString file = path(name);
    PdfCanvas pdf(file);
    RenderFormToPdf(page.get(), pdf);
    pdf.end();
    return file;
  }

  // The page printed on paper (a PDF printer) with the given text margin.
  QString printPaper(const QString& name, int textMargin) {
    const QString file = path(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    TwipsPrinter paper(&printer);
    PrintFormByTags(page.get(), paper, textMargin, 0, 0, 11906);
    paper.end();
    return file;
  }

  // The expected unit of a coordinate in twips.
  static int unit(double twips) { return roundHalfEven(twips * kTwipsToPdf); }
  int top(int twipsTop) const { return unit(twipsTop + 288); }

  std::unique_ptr<PictureDoc> page;
  PageGrid* grid = nullptr;
};

TEST_F(PrintPageTest, PdfPageHoldsEveryTaggedTextInLogicalOrderWhereItsTagPutsIt) {
  const QString file = renderPdf(QStringLiteral("page.pdf"));
  const QString text = pdfText(file);
  for (const char* expected : {"בקשה לביצוע פסק דין", "שם החייב:", "ישראל ישראלי", "עיקול משכורת",
                               "שורה ראשונה", "שורה שנייה", "משרד עורכי דין כהן ושות'", "טקסט חופשי של הבקשה",
                               "סך הכל לתשלום", "12345.00", "100.50", "07/03/2024", "013"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  for (const char* absent : {"נסתר", "בלי כיתוב", "ריבוע", "לא מודפס", "גם לא מודפס"}) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
  }

  const QList<PdfWord> words = pdfTexts(file);
  struct Place {
    const char* text;
    int left;  // units; -1 when the right end is checked instead
    int right;
    int top;
  } places[] = {
      {"בקשה לביצוע פסק דין", unit(3000), -1, top(600)},
      {"ישראל ישראלי", unit(4500 + 255), -1, top(1600)},
      // The caption ends 350 twips left of the check box's right edge.
      {"עיקול משכורת", -1, unit(7000 + 4000 - 350), top(2200)},
      {"X", unit(7000 + 4000) - 40 + 5, -1, top(2200) - 5},
      {"שורה ראשונה", -1, unit(1000 + 255) + unit(9000 + 255), top(3600)},
      {"סך הכל לתשלום", unit(8000), -1, top(9300) + unit(50 * 4 / kTwipsToPdf)},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.text);
    const auto found = findText(words, QString::fromUtf8(p.text));
    ASSERT_TRUE(found.has_value());
    if (p.left >= 0) {
      EXPECT_NEAR(found->left, p.left, 3);
    }
    if (p.right >= 0) {
      EXPECT_NEAR(found->right, p.right, 3);
    }
    EXPECT_NEAR(found->top, p.top, 8);
  }
  // The box's rich text went to its file for the form's load button.
  QTextDocument saved;
  loadRtfFile(rtfFileForControl(QStringLiteral("RichTextBox1")), &saved);
  EXPECT_EQ(saved.toPlainText(), QStringLiteral("טקסט חופשי של הבקשה"));
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

TEST_F(PrintPageTest, LongSumsTableGoesOnUnderItsCaptionsAndTheControlsBelowItFollowIt) {
  struct Case {
    const char* name;
    int rows;
    bool nextPage;
    int overflow;
  } cases[] = {
      {"no rows draw an empty table", 0, false, 0},
      {"ten rows stay on the page", 10, false, 0},
      {"eleven rows carry one row to a new page", 11, true, 50},
      {"thirteen rows carry three", 13, true, 150},
  };
  const QString note = QStringLiteral("המשך בדף הבא ........");
  const double gridTop = (8400 + 288) * kTwipsToPdf;
  const double gridBottom = (8400 + 800 + 288) * kTwipsToPdf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRows(c.rows);
    const QString file = renderPdf(QStringLiteral("grid%1.pdf").arg(c.rows));
    EXPECT_EQ(context().print.GridNextPage, c.nextPage);
    EXPECT_EQ(context().print.GridOverflow, c.overflow);
    const QList<PdfWord> texts = pdfTexts(file);
    const int lastPage = c.nextPage ? 2 : 1;
    // The controls below the table follow its end: by HatraaTableShift on one page, under
    // the last carried row on the next.
    const double tableEnd = 300 + 50.0 * (1 + c.rows - 10);
    const double shift = c.nextPage ? tableEnd - gridBottom : 50.0 * (c.rows + 1);
    const auto total = findText(texts, QStringLiteral("סך הכל לתשלום"), lastPage);
    ASSERT_TRUE(total.has_value());
    EXPECT_NEAR(total->top, (9300 + 288) * kTwipsToPdf + shift, 8);
    const auto continued = findText(texts, note, 1);
    EXPECT_EQ(continued.has_value(), c.nextPage);
    if (continued) {
      EXPECT_NEAR(continued->left, 1400, 3);
      EXPECT_NEAR(continued->top, std::max(2000.0, gridTop + 50 * 11 + 50), 8);
      // Rows 1 to 10 stay on the first page; the rest go on under the captions again.
      EXPECT_TRUE(findText(texts, QStringLiteral("שורה 10"), 1).has_value());
      EXPECT_FALSE(findText(texts, QStringLiteral("שורה 11"), 1).has_value());
      const auto carried = findText(texts, QStringLiteral("שורה 11"), 2);
      ASSERT_TRUE(carried.has_value());
      const auto caption = findText(texts, QStringLiteral("תאור"), 2);
      ASSERT_TRUE(caption.has_value());
      EXPECT_NEAR(caption->top, 300, 30);
      EXPECT_LT(caption->top, carried->top);
    }
    const QString text = pdfText(file);
    EXPECT_EQ(text.contains(QStringLiteral("שורה %1").arg(c.rows)), c.rows > 0);
    EXPECT_EQ(text.count(QLatin1Char('\f')), lastPage);
  }
}

// The same page on paper: texts end at their control's right edge less the text margin.
TEST_F(PrintPageTest, PrinterPathDrawsByTagsRightToLeft) {
  const QString file = printPaper(QStringLiteral("paper.pdf"), 100);
  const QString text = pdfText(file);
  for (const char* expected : {"בקשה לביצוע פסק דין", "ישראל ישראלי", "שורה ראשונה", "שורה שנייה",
                               "עיקול משכורת", "טקסט חופשי של הבקשה", "סך הכל לתשלום"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  // Sums tables, letterheads and the "Check" caption belong to the PDF path; a hidden label is
  // not printed.
  for (const char* absent : {"נסתר", "בלי כיתוב", "משרד עורכי דין", "013", "לא מודפס"}) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
  }
  const QList<PdfWord> texts = pdfTexts(file);
  EXPECT_TRUE(
      findText(texts, QStringLiteral("כיתוב ריבוע")).has_value());  // "Square_Text" prints its caption
  const auto title = findText(texts, QStringLiteral("בקשה לביצוע פסק דין"));
  ASSERT_TRUE(title.has_value());
  EXPECT_NEAR(title->right, (3000 + 6000 - 100) * kTwipsToPdf, 3);
  EXPECT_NEAR(title->top, (600 + 288) * kTwipsToPdf, 8);
  const auto second = findText(texts, QStringLiteral("שורה שנייה"));
  const auto first = findText(texts, QStringLiteral("שורה ראשונה"));
  ASSERT_TRUE(first && second);
  EXPECT_NEAR(second->right, first->right, 1);
  EXPECT_GT(second->top, first->top + 30);
}

// A stored value longer than its label's place (a company's name in a party row) is printed a
// point smaller at a time on paper, as the PDF and the screen show it, so that it does not run into
// the next column.
TEST_F(PrintPageTest, PaperPrintsALongLabelSmallerWithinItsPlaceAsThePdfDoes) {
  const QString name = QStringLiteral("חברת הבנייה והפיתוח הגדולה בע\"מ");
  page->addLabel("LabelLong", "Text", {5000, 11300, 2000, 300}, name, david(12));
  const QString file = printPaper(QStringLiteral("paper.pdf"), 0);
  for (const QString& pdf : {file, renderPdf(QStringLiteral("archived.pdf"))}) {
    const auto text = findText(pdfTexts(pdf), name);
    ASSERT_TRUE(text.has_value()) << pdf.toStdString();
    EXPECT_LE(text->right - text->left, 2000 * kTwipsToPdf + 2) << pdf.toStdString();
    EXPECT_GE(text->left, 5000 * kTwipsToPdf - 2) << pdf.toStdString();
  }
}

TEST_F(PrintPageTest, LayoutHelpersFitTheBoxAndSwapLabelSizes) {
  auto* box = page->findChild<QLineEdit*>(QStringLiteral("TextName"));
  auto* measure = page->addLabel("LabelTmp", "", {5000, 1600, 100, 300}, "", david(12));
  FitTextToLabel(measure, box);
  EXPECT_EQ(measure->text(), QStringLiteral("ישראל ישראלי"));
  EXPECT_GT(twipsOf(measure).width(), 500);
  EXPECT_EQ(twipsOf(box), QRect(5000 - 255, 1600, twipsOf(measure).width() + 255, 300));

  auto* small = page->addLabel("LabelSmall", "Text", {600, 12000, 2000, 300}, "קטן", david(9));
  auto* check = page->findChild<QCheckBox*>(QStringLiteral("CheckBare"));
  check->setFont(david(9));
  SwapLabelFontSize(page.get(), 9, 10);
  EXPECT_EQ(small->font().pointSize(), 10);
  EXPECT_EQ(check->font().pointSize(), 9);
  EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("LabelTitle"))->font().pointSize(), 16);
  // The page shows each control at its place in twips, at real size.
  EXPECT_EQ(small->geometry().topLeft(),
            QPoint(qRound(600 * page->pixelsPerTwip()), qRound(12000 * page->pixelsPerTwip())));
}

TEST_F(PrintPageTest, RichTextBoxesOnTheHiddenEmptyAndMissingRoads) {
  auto* free = page->findChild<RichTextBox*>(QStringLiteral("RichTextBox1"));
  auto* head = page->findChild<RichTextBox*>(QStringLiteral("RichHead"));
  const QString file = rtfFileForControl(QStringLiteral("RichTextBox1"));

  free->clear();  // an empty box writes no file
  renderPdf(QStringLiteral("empty.pdf"));
  EXPECT_FALSE(QFile::exists(file));

  free->setPlainText(QStringLiteral("נסתר אך נשמר"));
  free->hide();
  head->setFileName(path(QStringLiteral("no-letterhead.rtf")));  // a missing letterhead draws nothing
  const QString pdf = renderPdf(QStringLiteral("hidden.pdf"));
  QTextDocument saved;
  loadRtfFile(file, &saved);
  EXPECT_EQ(saved.toPlainText(), QStringLiteral("נסתר אך נשמר"));
  const QString text = pdfText(pdf);
  EXPECT_FALSE(text.contains(QStringLiteral("נסתר אך נשמר")));
  EXPECT_FALSE(text.contains(QStringLiteral("משרד עורכי דין")));
}

// A label whose text is wider than its place (a long stored name) is written smaller within that
// place, on paper as in the PDF, not over what stands beside it.
TEST_F(PrintPageTest, ALabelWiderThanItsPlaceIsWrittenSmallerWithinIt) {
  const QString name = QStringLiteral("חברת האשראי וההשקעות המאוחדת");
  const QFont font = david(12);
  QFont small = font;
  small.setPointSize(8);
  const int width = textWidthTwips(page.get(), small, name) + 40;
  ASSERT_GT(textWidthTwips(page.get(), font, name), width + 500);
  const QRect place(5000, 11500, width, 300);
  page->addLabel("LabelLong", "Text", place, name, font);
  page->addLabel("LabelBeside", "Text", {place.left() - 1600, 11500, 1500, 300}, "שם החייב:", font);

  const QString paperFile = path(QStringLiteral("paper.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(paperFile);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    TwipsPrinter paper(&printer);
    PrintFormByTags(page.get(), paper, 0, 0, 0, 11906);
    paper.end();
  }
  for (const QString& file : {paperFile, renderPdf(QStringLiteral("page.pdf"))}) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_TRUE(pdfText(file).contains(name));
    // Every glyph of the row's line right of the caption beside it belongs to the long name, and
    // none of them stands left of the name's place.
    for (const PdfWord& g : pdfWords(file)) {
      if (std::abs(g.top - top(11500)) > 30) continue;
      if (QStringLiteral("שם החייב:").contains(g.text) && g.right <= unit(place.left())) continue;
      EXPECT_GE(g.left, unit(place.left()) - 3) << g.text.toStdString();
    }
  }
}

}  // namespace
}  // namespace gvia
