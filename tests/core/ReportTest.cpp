#include <ctime>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QtMath>
#include <QProcess>
#include <QRegularExpression>

#include "TestSupport.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/report/Report.h"
#include "core/report/ReportDocument.h"
#include "core/text/ReadingOrder.h"

namespace gvia::report {
namespace {

// The text pdftotext reads from a PDF, with the bidi marks around runs taken out.
QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression marks(QStringLiteral("[\\x{202A}-\\x{202E}]"));
  return text.remove(marks);
}

const QString kBranches[] = {QStringLiteral("תל אביב"), QStringLiteral("חיפה"), QStringLiteral("ירושלים"),
                             QStringLiteral("באר שבע"), QStringLiteral("אילת")};

// 250 payments in five branches of 50 each, amounts 1.25, 2.50, ... so each sum is known.
Recordset payments(int count) {
  QList<QVariantList> rows;
  for (int i = 0; i < count; ++i)
    rows << QVariantList{kBranches[i * 5 / count], QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')),
                         QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                         QStringLiteral("תשלום מספר %1 של החייב").arg(i + 1), (i + 1) * 1.25};
  return Recordset({QStringLiteral("BRANCH"), QStringLiteral("TIK_NUM"), QStringLiteral("TAR"),
                    QStringLiteral("REM"), QStringLiteral("SCHOM")},
                   rows);
}

ReportDecl paymentsDecl() {
  ReportDecl d;
  d.name = QStringLiteral("PaymentsReport");
  d.caption = QStringLiteral("דו\"ח תשלומים");
  d.reportHeader.name = QStringLiteral("Section4");
  d.reportHeader.lines = {
      {Label{QStringLiteral("Label1"), QStringLiteral("דו\"ח תשלומים"), 0, Align::Center, {24, true}}},
      {Label{QStringLiteral("LabelDate"), QStringLiteral("%d(dd/MM/yyyy)"), 2000, Align::Right, {12}}}};
  d.pageHeader.name = QStringLiteral("Section2");
  d.columns = {
      Column{QStringLiteral("מס' תיק"), {QStringLiteral("TIK_NUM")}, 1800, QStringLiteral("00-00000-00-0")},
      Column{QStringLiteral("תאריך"), {QStringLiteral("TAR")}, 1400, QStringLiteral("dd/MM/yyyy")},
      Column{QStringLiteral("הערה"), {QStringLiteral("REM")}, 3500, {}},
      Column{
          QStringLiteral("סכום"), {QStringLiteral("SCHOM")}, 1800, QStringLiteral("#,##0.00"), Align::Left}};
  d.groups = {Group{QStringLiteral("BRANCH"),
                    QStringLiteral("סניף : "),
                    {},
                    {Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ לסניף :"),
                           QStringLiteral("#,##0.00"), QStringLiteral("SCHOM")}}}};
  d.pageFooter = standardPageFooter();
  d.reportFooter.name = QStringLiteral("Section5");
  d.totals = {Total{Aggregate::Count, QStringLiteral("TIK_NUM"), QStringLiteral("סה\"כ תשלומים :"), {}, {}},
              Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ :"),
                    QStringLiteral("#,##0.00"), QStringLiteral("SCHOM")}};
  return d;
}

int pdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(60000);
  static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
  return re.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// All texts of a laid-out document, page by page, in the order they were placed.
QStringList placedTexts(const ReportDocument& doc) {
  QStringList out;
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const PlacedText& t : doc.page(p).texts) out << t.text;
  return out;
}

// A page as the document paints it beside the same page drawn text by text with
// QPainter::drawText, each text in its box and its own font: the pixels dark in the second and
// those far apart between the two. Edges may shade a little differently; a text out of its place,
// in another font or without its underline does not stay within that.
struct Drawing {
  int dark = 0, apart = 0;
};
Drawing drawnAsEachTextInItsBox(const ReportDocument& doc, int page) {
  const double scale = 0.1;
  QImage drawn(qCeil(doc.pageSize().width() * scale), qCeil(doc.pageSize().height() * scale),
               QImage::Format_Grayscale8);
  drawn.fill(Qt::white);
  QImage expected = drawn;
  {
    QPainter painter(&drawn);
    painter.scale(scale, scale);
    doc.paintPage(painter, page);
  }
  {
    QPainter painter(&expected);
    painter.scale(scale, scale);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.setPen(QPen(Qt::black, 10));
    for (const QLineF& l : doc.page(page).rules) painter.drawLine(l);
    for (const PlacedText& t : doc.page(page).texts) {
      painter.setFont(doc.font(t.font));
      const int h = t.align == Align::Right ? Qt::AlignRight : t.align == Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
      painter.drawText(t.rect, Qt::AlignAbsolute | h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextForceRightToLeft,
                       IsolateLeftToRight(t.text));
    }
  }
  Drawing d;
  for (int y = 0; y < drawn.height(); ++y) {
    const uchar* a = drawn.constScanLine(y);
    const uchar* b = expected.constScanLine(y);
    for (int x = 0; x < drawn.width(); ++x) {
      d.dark += b[x] < 128;
      d.apart += qAbs(int(a[x]) - int(b[x])) > 96;
    }
  }
  return d;
}

class ReportTest : public test::TempDirTest {};

TEST_F(ReportTest, NumbersTimesAndFileNamesPrintLeftToRightAndWhole) {
  ReportDecl d;
  d.name = QStringLiteral("Files");
  d.caption = QStringLiteral("תיקים");
  d.pageHeader.name = QStringLiteral("Section2");
  // The execution-office number in a column narrower than the number, as a wider printer font
  // makes the judgment-files report's column of 1400 twips.
  d.columns = {
      Column{
          QStringLiteral("מס תיק הוצל\"פ"), {QStringLiteral("TIK")}, 1000, QStringLiteral("00-00000-00-0")},
      Column{QStringLiteral("שעה"), {QStringLiteral("TIME")}, 1200, QStringLiteral("hh:mm AP")},
      Column{QStringLiteral("הערה"), {QStringLiteral("REM")}, 3500, {}}};
  const Report report(d, Recordset({QStringLiteral("TIK"), QStringLiteral("TIME"), QStringLiteral("REM")},
                                   {{QStringLiteral("0112345678"), QStringLiteral("13:22:00"),
                                     QStringLiteral("נקלט הקובץ 24680001.H01 מהדואר")}}));
  const QString pdf = path(QStringLiteral("files.pdf"));
  report.layout().writePdf(pdf);
  const QString text = pdfText(pdf);
  for (const char* shown : {"01-12345-67-8", "01:22 PM", "24680001.H01"})
    EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in\n" << text.toStdString();
}

TEST_F(ReportTest, GroupedReportOf250RowsPrintsPagesTotalsAndHebrewToPdf) {
  Report report(paymentsDecl(), payments(250));
  report.setCaption(QStringLiteral("Section4"), QStringLiteral("LabelDate"), QStringLiteral("05/03/2024"));
  const ReportDocument doc = report.layout();
  const QString pdf = path(QStringLiteral("payments.pdf"));
  doc.writePdf(pdf);

  const int pages = pdfPages(pdf);
  EXPECT_EQ(pages, doc.pageCount());
  ASSERT_GT(pages, 3);

  // Every page says which it is and how many there are.
  const QStringList pageTexts = pdfText(pdf).split(QLatin1Char('\f'));
  ASSERT_GE(pageTexts.size(), pages);
  static const QRegularExpression pageNumber(QStringLiteral("דף מספר\\s*:?\\s*(\\d+)"));
  static const QRegularExpression pageCount(QStringLiteral("מתוך\\s*:?\\s*(\\d+)"));
  for (int p = 0; p < pages; ++p) {
    SCOPED_TRACE(p + 1);
    const QRegularExpressionMatch n = pageNumber.match(pageTexts[p]);
    const QRegularExpressionMatch of = pageCount.match(pageTexts[p]);
    ASSERT_TRUE(n.hasMatch() && of.hasMatch()) << pageTexts[p].right(200).toStdString();
    EXPECT_EQ(n.captured(1).toInt(), p + 1);
    EXPECT_EQ(of.captured(1).toInt(), pages);
  }

  // One sum per branch (rows 50k+1 .. 50k+50 at 1.25 each step), the report's sum and count.
  const QString all = pageTexts.join(QLatin1Char('\n'));
  for (const char* sum : {"1,593.75", "4,718.75", "7,843.75", "10,968.75", "14,093.75", "39,218.75"})
    EXPECT_TRUE(all.contains(QLatin1String(sum))) << sum;
  EXPECT_TRUE(all.contains(QStringLiteral("250"))) << "count of rows";
  EXPECT_EQ(all.count(QStringLiteral("סה\"כ לסניף")), 5);

  // Hebrew reads back in logical order: captions, branch names, the title and a wrapped-free remark.
  for (const QString& hebrew :
       {QStringLiteral("דו\"ח תשלומים"), QStringLiteral("באר שבע"), QStringLiteral("ירושלים"),
        QStringLiteral("מס' תיק"), QStringLiteral("של החייב"), QStringLiteral("05/03/2024")})
    EXPECT_TRUE(all.contains(hebrew)) << hebrew.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("00-00000-00-1"))) << "file number in its mask";
}

TEST_F(ReportTest, HtmlPageIsUtf8AndEscapesEveryValue) {
  ReportDecl decl = paymentsDecl();
  decl.caption = QStringLiteral("תשלומים <& מס' 1>");
  QList<QVariantList> rows{
      {QStringLiteral("חיפה"), QStringLiteral("1"), QStringLiteral("2024-01-02"),
       QStringLiteral("a<b & c \"ד\""), 10.5},
      {QStringLiteral("חיפה"), QStringLiteral("2"), QVariant(), QStringLiteral("<script>"), 1.0}};
  Report report(decl, Recordset(payments(0).fieldNames(), rows));
  const QString page = path(QStringLiteral("r.html"));
  report.writeHtml(page);
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const QString html = QString::fromUtf8(bytes);

  EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
  EXPECT_TRUE(bytes.contains(QStringLiteral("סניף : חיפה").toUtf8()));
  EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b &amp; c &quot;ד&quot;")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>תשלומים &lt;&amp; מס' 1&gt;</title>")));
  EXPECT_FALSE(html.contains(QStringLiteral("a<b")));
  EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
  EXPECT_TRUE(html.contains(QStringLiteral("סה\"כ לסניף : 11.50").toHtmlEscaped()));
  EXPECT_TRUE(html.contains(QStringLiteral("02/01/2024")));
  EXPECT_TRUE(html.contains(QStringLiteral("dir=\"rtl\"")));
}

TEST_F(ReportTest, LongTextsWrapAndARowHigherThanAPageGoesOnOverThePages) {
  QStringList words;
  for (int i = 1; i <= 1500; ++i) words << QStringLiteral("מילה%1").arg(i);
  QList<QVariantList> rows{
      {QStringLiteral("חיפה"), QStringLiteral("1"), QStringLiteral("2024-01-02"), words.join(' '), 1.0},
      {QStringLiteral("חיפה"), QStringLiteral("2"), QStringLiteral("2024-01-03"), QStringLiteral("קצר %p %P"),
       2.0}};
  Report report(paymentsDecl(), Recordset(payments(0).fieldNames(), rows));
  const ReportDocument doc = report.layout();
  ASSERT_GT(doc.pageCount(), 1);

  // Every word is printed once, in order, and no line is wider than its column.
  const QStringList texts = placedTexts(doc);
  QStringList printed;
  for (const QString& t : texts)
    if (t.startsWith(QStringLiteral("מילה"))) printed << t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_EQ(printed, words);
  int lines = 0;
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const PlacedText& t : doc.page(p).texts)
      if (t.text.startsWith(QStringLiteral("מילה"))) {
        ++lines;
        EXPECT_LE(t.rect.width(), 3500);
        EXPECT_GE(t.rect.top(), 1440) << "page " << p;
        EXPECT_LE(t.rect.bottom(), doc.pageSize().height() - 1440) << "page " << p;
      }
  EXPECT_GT(lines, 60);
  EXPECT_TRUE(texts.contains(QStringLiteral("קצר %p %P"))) << "page marks are for captions, not for data";
}

// A page is drawn from the glyphs of its texts, each shaped once: it must come out as
// QPainter::drawText puts each text in its box (right to left, numbers kept in their order),
// with blanks at the end of a value, centred and left-aligned captions, a number wider than its
// column and an underlined title among them.
TEST(ReportPaint, PagesLookAsEachTextDrawnInItsBox) {
  ReportDecl d;
  d.name = QStringLiteral("Looks");
  d.caption = QStringLiteral("מראה");
  d.reportHeader = Band{QStringLiteral("Section4"),
                        {{Label{{}, QStringLiteral("כותרת abc 12"), 0, Align::Center, {24, true, true}}},
                         {Label{{}, QStringLiteral("בסוף   "), 3000, Align::Right, {12}},
                          Label{{}, QStringLiteral("C:\\GVIA\\file.txt שם"), 0, Align::Center, {10, true}}}}};
  d.columns = {Column{QStringLiteral("א"), {QStringLiteral("A")}, 700},
               Column{QStringLiteral("ב"), {QStringLiteral("B")}, 1000, {}, Align::Center},
               Column{QStringLiteral("ג"), {QStringLiteral("C")}, 3000},
               Column{QStringLiteral("ד"), {QStringLiteral("D")}, 1300, QStringLiteral("#,##0.00"), Align::Left}};
  d.pageFooter = standardPageFooter();
  QList<QVariantList> rows;
  for (int i = 0; i < 12; ++i)
    rows << QVariantList{QStringLiteral("%1  ").arg(i % 3), QStringLiteral("123456789012-%1").arg(i),
                         i % 4 == 0 ? QStringLiteral("הערה ארוכה שנשברת לשורות עם English ומספר 12/05/2024 ועוד")
                                    : QStringLiteral("שלום world %1 (abc-12)").arg(i % 2),
                         -1234.5 * i};
  const ReportDocument doc =
      Report(d, Recordset({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, rows))
          .layout();

  const Drawing drawing = drawnAsEachTextInItsBox(doc, 0);
  EXPECT_GT(drawing.dark, 2000);
  EXPECT_EQ(drawing.apart, 0);
}

// Texts that stand again in another font: a value that is also a column's caption, a long value
// that is also a caption wrapped over more lines, a sum that is also the total under it. Each is
// measured, wrapped and drawn in its own font, whatever was measured or shaped before it in
// another; and one long text in a wide and in a narrow column wraps to each column's width.
TEST(ReportPaint, EqualTextsInOtherFontsAndWidthsAreLaidAndDrawnInTheirOwn) {
  const QString due = QStringLiteral("סכום החוב");  // its caption wraps, the value fits
  const QString reason = QStringLiteral("יתרת החוב לתשלום מיידי על פי פסק הדין");  // wraps in both fonts
  QStringList words;
  for (int i = 1; i <= 40; ++i) words << QStringLiteral("מילה%1").arg(i);
  const QString text = words.join(QLatin1Char(' '));
  ReportDecl d;
  d.name = QStringLiteral("Fonts");
  d.caption = QStringLiteral("גופנים");
  d.pageHeader.name = QStringLiteral("Section2");
  d.captionFont = Font{16, true};
  d.detailFont = Font{9};
  d.totalFont = Font{16, true};
  d.columns = {Column{due, {QStringLiteral("A")}, 1200}, Column{reason, {QStringLiteral("B")}, 2200},
               Column{QStringLiteral("פירוט"), {QStringLiteral("W")}, 4200},
               Column{QStringLiteral("פירוט קצר"), {QStringLiteral("N")}, 1800},
               Column{QStringLiteral("סכום"), {QStringLiteral("S")}, 1100, QStringLiteral("#,##0.00"), Align::Left}};
  d.totals = {Total{Aggregate::Sum, QStringLiteral("S"), QStringLiteral("סה\"כ :"), QStringLiteral("#,##0.00"),
                    QStringLiteral("S")}};
  const QString shortText = QStringLiteral("קצר");
  const Recordset rows({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("W"), QStringLiteral("N"),
                        QStringLiteral("S")},
                       {{due, reason, text, text, 4500.0},
                        {shortText, QStringLiteral("פירוט"), shortText, shortText, 1000.0},
                        {shortText, shortText, shortText, shortText, -1000.0}});
  const ReportDocument doc = Report(d, rows).layout();
  ASSERT_EQ(doc.pageCount(), 1);
  const auto detail = [](const ReportDocument& r, const PlacedText& t) { return r.font(t.font).pixelSize() == 180; };

  // Every text stands whole in its box, in its own font.
  for (const PlacedText& t : doc.page(0).texts)
    EXPECT_LE(QFontMetricsF(doc.font(t.font)).horizontalAdvance(t.text), t.rect.width() + 1) << t.text.toStdString();

  // The rows are laid as they are without the line of captions above them.
  ReportDecl bare = d;
  bare.columnCaptions = false;
  const ReportDocument alone = Report(bare, rows).layout();
  const auto rowTexts = [&](const ReportDocument& r) {
    QStringList out;
    for (const PlacedText& t : r.page(0).texts)
      if (detail(r, t)) out << QStringLiteral("%1 [%2, %3]").arg(t.text).arg(t.rect.left()).arg(t.rect.right());
    return out;
  };
  EXPECT_EQ(rowTexts(doc), rowTexts(alone));

  // The long text: in each column, lines that fit the column, all its words in order, more lines
  // in the narrow column than in the wide one.
  QMap<double, double> boxes;       // a column's box width by its right edge
  QMap<double, QStringList> lines;  // the long text's lines by the same
  int detailFont = -1;
  for (const PlacedText& t : doc.page(0).texts) {
    if (!detail(doc, t)) continue;
    detailFont = t.font;
    if (t.text == shortText) boxes[t.rect.right()] = t.rect.width();
    if (t.text.startsWith(QStringLiteral("מילה"))) lines[t.rect.right()] << t.text;
  }
  ASSERT_EQ(lines.size(), 2);
  QList<qsizetype> counts;
  for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
    ASSERT_TRUE(boxes.contains(it.key()));
    QStringList printed;
    for (const QString& line : it.value()) {
      printed << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      EXPECT_LE(QFontMetricsF(doc.font(detailFont)).horizontalAdvance(line), boxes.value(it.key()) + 1) << line.toStdString();
    }
    EXPECT_EQ(printed, words);
    counts << it.value().size();
  }
  EXPECT_GT(counts.first(), counts.last()) << "the narrow column (on the left) wraps into more lines";

  // Drawn: each text in its own font.
  const Drawing drawing = drawnAsEachTextInItsBox(doc, 0);
  EXPECT_GT(drawing.dark, 2000);
  EXPECT_EQ(drawing.apart, 0);
}

TEST_F(ReportTest, CaptionsAreSetByNameAndAnEmptyReportHasOnePage) {
  Report report(paymentsDecl(), payments(0));
  report.setCaption(QStringLiteral("Section4"), QStringLiteral("Label1"), QStringLiteral("כותרת <חדשה>"));
  EXPECT_THROW(
      report.setCaption(QStringLiteral("Section4"), QStringLiteral("LabelNone"), QStringLiteral("x")),
      GviaError);
  EXPECT_THROW(report.setCaption(QStringLiteral("Section2"), QStringLiteral("Label1"), QStringLiteral("x")),
               GviaError);
  const ReportDocument doc = report.layout();
  ASSERT_EQ(doc.pageCount(), 1);
  const QStringList texts = placedTexts(doc);
  EXPECT_TRUE(texts.contains(QStringLiteral("כותרת <חדשה>")));
  EXPECT_TRUE(texts.contains(QStringLiteral("1"))) << "page 1 of 1";
  EXPECT_TRUE(texts.contains(QStringLiteral("0"))) << "count of no rows";
  EXPECT_TRUE(texts.contains(QStringLiteral("0.00"))) << "sum of no rows";
}

TEST_F(ReportTest, AFieldTheRowsLackIsAnError) {
  ReportDecl decl = paymentsDecl();
  decl.columns << Column(QStringLiteral("x"), {QStringLiteral("NO_SUCH_FIELD")}, 500);
  EXPECT_THROW(Report(decl, payments(3)).layout(), GviaError);
}

TEST_F(ReportTest, WritingWhereNoFileCanBeMadeIsAnError) {
  const Report report(paymentsDecl(), payments(3));
  const QString nowhere = path(QStringLiteral("no/such/folder/r"));
  EXPECT_THROW(report.writePdf(nowhere + QStringLiteral(".pdf")), GviaError);
  EXPECT_THROW(report.writeHtml(nowhere + QStringLiteral(".html")), GviaError);
}

// Sums are written as the screen writes them: these rows add up to 1.005, printed 1.01 both in
// the sum's own format and as the plain total, never the 1.00 that rounding the binary double
// (1.00499999...) would print; the rows themselves round the same way.
TEST_F(ReportTest, SumsOnHalfAnAgoraRoundAwayFromZero) {
  ReportDecl decl;
  decl.name = QStringLiteral("Sums");
  decl.columns = {Column{QStringLiteral("סכום"), {QStringLiteral("SCHOM")}, 1800, QStringLiteral("#,##0.00")}};
  decl.totals = {Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ :"), {}, {}},
                 Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ בתבנית :"),
                       QStringLiteral("#,##0.00"), {}}};
  const QList<QVariantList> rows{{1.0}, {0.005}, {-2.675}, {2.675}};
  const QStringList texts = placedTexts(Report(decl, Recordset({QStringLiteral("SCHOM")}, rows)).layout());
  EXPECT_TRUE(texts.contains(QStringLiteral("0.01"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("-2.68"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("2.68"))) << texts.join(u'|').toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("1.01")), 2) << texts.join(u'|').toStdString();
}

// The one placed text of a page that reads so.
const PlacedText& placed(const ReportDocument& doc, const QString& text) {
  static const PlacedText none{};
  for (const PlacedText& t : doc.page(0).texts)
    if (t.text == text) return t;
  ADD_FAILURE() << "no text " << text.toStdString();
  return none;
}

// Totals under columns: each caption and value in the column of its field, the totals of
// other columns on the same lines beside it, and a second total under a column on lines of its
// own below.
TEST(ReportTotals, TotalsUnderColumnsStandSideBySideEachUnderItsColumn) {
  ReportDecl d;
  d.name = QStringLiteral("Totals");
  d.columns = {Column{QStringLiteral("שם"), {QStringLiteral("NAME")}, 3000},
               Column{QStringLiteral("קרן"), {QStringLiteral("KEREN")}, 2000, QStringLiteral("#,##0.00")},
               Column{QStringLiteral("הוצאות"), {QStringLiteral("HOZ")}, 2000, QStringLiteral("#,##0.00")}};
  // Declared in another order than the columns stand.
  d.totals = {Total{Aggregate::Sum, QStringLiteral("HOZ"), QStringLiteral("סה\"כ הוצאות"),
                    QStringLiteral("#,##0.00"), QStringLiteral("HOZ")},
              Total{Aggregate::Sum, QStringLiteral("KEREN"), QStringLiteral("סה\"כ קרן"),
                    QStringLiteral("#,##0.00"), QStringLiteral("KEREN")},
              Total{Aggregate::Count,
                    QStringLiteral("KEREN"),
                    QStringLiteral("מספר קרנות"),
                    {},
                    QStringLiteral("KEREN")}};
  const ReportDocument doc =
      Report(d, Recordset({QStringLiteral("NAME"), QStringLiteral("KEREN"), QStringLiteral("HOZ")},
                          {{QStringLiteral("כהן"), 300.5, 35.0},
                           {QStringLiteral("לוי"), 100.0, 10.0},
                           {QStringLiteral("מזרחי"), 200.0, 20.0}}))
          .layout();
  ASSERT_EQ(doc.pageCount(), 1);
  const PlacedText& kerenColumn = placed(doc, QStringLiteral("קרן"));
  const PlacedText& hozColumn = placed(doc, QStringLiteral("הוצאות"));
  const struct {
    const char* text;
    const PlacedText& column;
  } underColumns[] = {{"סה\"כ קרן", kerenColumn}, {"600.50", kerenColumn},     {"מספר קרנות", kerenColumn},
                      {"3", kerenColumn},         {"סה\"כ הוצאות", hozColumn}, {"65.00", hozColumn}};
  for (const auto& u : underColumns) {
    SCOPED_TRACE(u.text);
    const PlacedText& t = placed(doc, QString::fromUtf8(u.text));
    EXPECT_EQ(t.rect.left(), u.column.rect.left());
    EXPECT_EQ(t.rect.right(), u.column.rect.right());
  }
  // Side by side: the two sums' captions on one line, their values on the next; the second
  // total under the sums' column below both.
  const auto top = [&](const char* text) { return placed(doc, QString::fromUtf8(text)).rect.top(); };
  EXPECT_EQ(top("סה\"כ קרן"), top("סה\"כ הוצאות"));
  EXPECT_EQ(top("600.50"), top("65.00"));
  EXPECT_LT(top("סה\"כ קרן"), top("600.50"));
  EXPECT_LT(top("600.50"), top("מספר קרנות"));
  EXPECT_LT(top("מספר קרנות"), top("3"));
}

// A total too wide for its column is written smaller to stand whole in it, in the total's own
// weight and with its line under it.
TEST(ReportTotals, AShrunkTotalKeepsItsBoldAndUnderline) {
  ReportDecl d;
  d.name = QStringLiteral("Narrow");
  d.totalFont = Font{12, true, true};
  d.columns = {Column{QStringLiteral("שם"), {QStringLiteral("NAME")}, 3000},
               Column{QStringLiteral("סכום"), {QStringLiteral("SCHOM")}, 900, QStringLiteral("#,##0.00")}};
  d.totals = {Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ"),
                    QStringLiteral("#,##0.00"), QStringLiteral("SCHOM")}};
  const ReportDocument doc =
      Report(d, Recordset({QStringLiteral("NAME"), QStringLiteral("SCHOM")},
                          {{QStringLiteral("כהן"), 1234567.25}, {QStringLiteral("לוי"), 1234567.25}}))
          .layout();
  const PlacedText& total = placed(doc, QStringLiteral("2,469,134.50"));
  const QFont& font = doc.font(total.font);
  EXPECT_LT(font.pixelSize(), 240) << "written smaller than the total's 12 points";
  EXPECT_LE(QFontMetricsF(font).horizontalAdvance(total.text), total.rect.width());
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.underline());
}

// Columns declared wider together than the page share its width in their proportions, from
// margin to margin.
TEST(ReportColumns, ColumnsWiderThanThePageAreScaledToIt) {
  ReportDecl d;
  d.name = QStringLiteral("Wide");
  d.columns = {Column{QStringLiteral("א"), {QStringLiteral("A")}, 6000},
               Column{QStringLiteral("ב"), {QStringLiteral("B")}, 3000},
               Column{QStringLiteral("ג"), {QStringLiteral("C")}, 3000}};
  const ReportDocument doc =
      Report(d, Recordset({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                          {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}))
          .layout();
  const double room = doc.pageSize().width() - 2 * d.margin;
  // A column's edges, from the box its caption stands in and the room kept on each side of it
  // (half the gap between two neighbouring boxes).
  const double pad =
      (placed(doc, QStringLiteral("א")).rect.left() - placed(doc, QStringLiteral("ב")).rect.right()) / 2;
  const auto edges = [&](const char* caption) {
    const QRectF box = placed(doc, QString::fromUtf8(caption)).rect;
    return std::pair{box.left() - pad, box.right() + pad};
  };
  const auto [a1, a2] = edges("א");
  const auto [b1, b2] = edges("ב");
  const auto [c1, c2] = edges("ג");
  EXPECT_NEAR(a2, doc.pageSize().width() - d.margin, 1);
  EXPECT_NEAR(c1, d.margin, 1);
  EXPECT_NEAR(a2 - a1, room / 2, 1);
  EXPECT_NEAR(b2 - b1, room / 4, 1);
  EXPECT_NEAR(c2 - c1, room / 4, 1);
}

TEST(ReportFormat, ValuesInDisplayFormats) {
  struct Case {
    const char* name;
    QVariant value;
    const char* format;
    const char* expected;
  } cases[] = {
      {"file number mask", QStringLiteral("1234567890"), "00-00000-00-0", "12-34567-89-0"},
      {"short file number gets leading zeros", QStringLiteral("4567"), "00-00000-00-0", "00-00004-56-7"},
      {"text that is not digits stays", QStringLiteral("12-AB"), "00-00000-00-0", "12-AB"},
      {"workstation two digits", 7, "00", "07"},
      {"stored date", QStringLiteral("2024-03-05"), "dd/MM/yyyy", "05/03/2024"},
      {"stored date and time", QStringLiteral("2024-03-05 14:07:00"), "dd/MM/yyyy", "05/03/2024"},
      {"time of a stored time", QStringLiteral("09:05"), "hh:mm", "09:05"},
      {"time of a stored date and time", QStringLiteral("1899-12-30 17:45:00"), "hh:mm", "17:45"},
      {"time with AMPM", QStringLiteral("17:45"), "hh:mm AMPM", "05:45 PM"},
      {"time with a one-digit hour", QStringLiteral("9:05:30"), "hh:mm:ss", "09:05:30"},
      {"date and time with T", QStringLiteral("2024-03-05T14:07:09"), "dd/MM/yyyy hh:mm", "05/03/2024 14:07"},
      {"date and time without seconds", QStringLiteral("2024-03-05 14:07"), "dd/MM/yyyy hh:mm", "05/03/2024 14:07"},
      {"a date value", QDate(2024, 3, 5), "dd/MM/yyyy", "05/03/2024"},
      {"an impossible date stays as stored", QStringLiteral("2024-02-30"), "dd/MM/yyyy", "2024-02-30"},
      {"a text that is no date stays", QStringLiteral("אתמול"), "dd/MM/yyyy", "אתמול"},
      {"a date with a stray tail stays", QStringLiteral("2024-03-05 x"), "dd/MM/yyyy", "2024-03-05 x"},
      {"money with groups", 1234567.5, "#,##0.00", "1,234,567.50"},
      {"money rounds half away from zero", 2.345, "0.00", "2.35"},
      {"negative money", -1234.5, "#,##0.00", "-1,234.50"},
      {"shekel sign before", 99.9, "\"₪\" #,##0.00", "₪ 99.90"},
      {"whole number", 12.0, "0", "12"},
      {"no format keeps the value", QStringLiteral("טקסט"), "", "טקסט"},
      {"null is empty", QVariant(), "dd/MM/yyyy", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
  }
}

// A stored time is the office's wall-clock time: the hour that does not exist on the day the
// clocks go forward is shown as stored, never moved by the local time zone.
TEST(ReportFormat, TimesAreNotShiftedByTheLocalZone) {
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "Asia/Jerusalem");
  tzset();
  EXPECT_EQ(formatValue(QStringLiteral("2024-03-29 02:30:00"), QStringLiteral("dd/MM/yyyy hh:mm")),
            QStringLiteral("29/03/2024 02:30"));
  if (zone.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", zone);
  tzset();
}

}  // namespace
}  // namespace gvia::report
