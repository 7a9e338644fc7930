// A 10,000-row banded report (one group, a sum per group and for the report) to PDF: its query,
// its layout, its PDF writing and the whole road apart, beside a baseline that writes the same
// pages by the plainest means, and the ratio of the two. The whole road must take under 3 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <map>
#include <tuple>

#include "BenchSupport.h"

#include "core/data/DataAccess.h"
#include "core/report/Report.h"
#include "core/report/ReportDocument.h"

namespace {

using namespace gvia::report;
using gvia::bench::Clock;
using gvia::bench::secondsSince;
constexpr int kRows = 10000;

QString makeTable(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("bench.db"));
  const gvia::Database db = gvia::Database::openOrCreate(path);
  db.execDirect(QStringLiteral(
      "CREATE TABLE REMARKS2 (TIK_NUM TEXT(10), H_Z TEXT(1), H_Z_NUM TEXT(2), REM_DATE DATETIME, "
      "REM_TIME DATETIME, REM LONGTEXT, SIMON TEXT(1), AIMDA_NUM TEXT(2), SCHOM DOUBLE)"));
  gvia::Transaction tx(db);
  for (int i = 0; i < kRows; ++i)
    db.exec(
        QStringLiteral("INSERT INTO REMARKS2 VALUES (?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("%1").arg(1000000000LL + i * 37), QStringLiteral("ח"), QStringLiteral("01"),
         QStringLiteral("2024-%1-%2")
             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
             .arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
         QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
         i % 10 == 0
             ? QStringLiteral("החייב התקשר ומסר כי ישלם את יתרת החוב בתשלומים חודשיים החל מהחודש הבא, "
                              "ביקש לשלוח אליו את דף החשבון המעודכן בדואר")
             : QStringLiteral("שיחה עם החייב מספר %1").arg(i),
         QVariant(), QStringLiteral("%1").arg(i * 10 / kRows + 1, 2, 10, QLatin1Char('0')), (i % 500) * 3.5});
  tx.commit();
  return path;
}

ReportDecl benchDecl() {
  ReportDecl d;
  d.name = QStringLiteral("BenchReport");
  d.caption = QStringLiteral("דו\"ח הערות");
  d.reportHeader = Band{QStringLiteral("Section4"),
                        {{Label{{}, QStringLiteral("דו\"ח הערות בתיקים"), 0, Align::Center, {24, true}}}}};
  d.columns = {
      Column{QStringLiteral("עמדה"), {QStringLiteral("AIMDA_NUM")}, 700},
      Column{QStringLiteral("מס' תיק"), {QStringLiteral("TIK_NUM")}, 1500, QStringLiteral("00-00000-00-0")},
      Column{QStringLiteral("תאריך"), {QStringLiteral("REM_DATE")}, 1100, QStringLiteral("dd/MM/yyyy")},
      Column{QStringLiteral("שעה"), {QStringLiteral("REM_TIME")}, 700, QStringLiteral("hh:mm")},
      Column{QStringLiteral("ח/ז"), {QStringLiteral("H_Z"), QStringLiteral("H_Z_NUM")}, 600},
      Column{QStringLiteral("הערה"), {QStringLiteral("REM")}, 3100},
      Column{
          QStringLiteral("סכום"), {QStringLiteral("SCHOM")}, 1300, QStringLiteral("#,##0.00"), Align::Left}};
  d.groups = {Group{QStringLiteral("AIMDA_NUM"),
                    QStringLiteral("עמדה : "),
                    {},
                    {Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ :"),
                           QStringLiteral("#,##0.00"), QStringLiteral("SCHOM")}}}};
  d.pageFooter = standardPageFooter();
  d.totals = {Total{Aggregate::Count, QStringLiteral("TIK_NUM"), QStringLiteral("סה\"כ הודעות :")},
              Total{Aggregate::Sum, QStringLiteral("SCHOM"), QStringLiteral("סה\"כ :"),
                    QStringLiteral("#,##0.00"), QStringLiteral("SCHOM")}};
  return d;
}

// The table is made once for every benchmark of the run.
const QString& table() {
  static QTemporaryDir dir;
  static const QString path = makeTable(dir);
  return path;
}

// GVIA_BENCH_PDF names the file the PDFs are written to instead, so that the report's and the
// baseline's can be kept and compared (pdftotext, pdftoppm) with --benchmark_filter.
QString pdfPath() {
  if (qEnvironmentVariableIsSet("GVIA_BENCH_PDF")) return qEnvironmentVariable("GVIA_BENCH_PDF");
  return QFileInfo(table()).dir().filePath(QStringLiteral("bench.pdf"));
}

gvia::Recordset query() {
  return gvia::OpenQuery(table(), QStringLiteral("SELECT * FROM REMARKS2 ORDER BY AIMDA_NUM, REM_DATE, REM_TIME"));
}

void BM_Query(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(query());
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_Layout(benchmark::State& state) {
  const gvia::Recordset rows = query();
  int pages = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const ReportDocument doc = Report(benchDecl(), rows).layout();
    state.SetIterationTime(secondsSince(start));
    pages = doc.pageCount();
  }
  state.counters["pages"] = pages;
}

void BM_WritePdf(benchmark::State& state) {
  const ReportDocument doc = Report(benchDecl(), query()).layout();
  for (auto _ : state) {
    const auto start = Clock::now();
    doc.writePdf(pdfPath());
    state.SetIterationTime(secondsSince(start));
  }
}

// The whole road a user waits for: query, layout and PDF.
void BM_ReportToPdf(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Report(benchDecl(), query()).writePdf(pdfPath());
    state.SetIterationTime(secondsSince(start));
  }
}

// The baseline: the same pages written by the plainest means, with no report layer: the rows
// read, every value turned into its text by hand, the remark measured and broken into lines with
// a QTextLayout when it is wider than its column, and every text drawn in the same fonts and
// places as the report draws it: the report's title, the column captions and the page numbers on
// every page, a line for each group's start and its sum, the count and the sum at the end. It
// writes the same number of pages with the same texts on them. It shapes as the report shapes:
// each distinct remark measured and broken once, each distinct text of a font shaped once with
// a QTextLayout (right to left, on one line) and drawn from its glyphs wherever it stands again,
// aligned in its box by its width and clipped to the box when it passes it, as drawText would.
void BM_RawPdf(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    const gvia::Recordset rows = query();
    const QSizeF pageSize = QPageSize(QPageSize::A4).sizePoints() * 20.0;
    const double left = 1440, right = pageSize.width() - 1440, top = 1440, bottom = pageSize.height() - 1440;
    const QList<double> widths{700, 1500, 1100, 700, 600, 3100, 1300};
    const double sumX = right - 7700;  // the right edge of the sums' column
    const QStringList captions{QStringLiteral("עמדה"), QStringLiteral("מס' תיק"), QStringLiteral("תאריך"),
                               QStringLiteral("שעה"), QStringLiteral("ח/ז"), QStringLiteral("הערה"),
                               QStringLiteral("סכום")};
    auto makeFont = [](int pixels, bool bold) {
      QFont font(QStringLiteral("David CLM"));
      font.setPixelSize(pixels);
      font.setBold(bold);
      font.setKerning(false);
      return font;
    };
    const QFont detail = makeFont(228, false), bold = makeFont(240, true), title = makeFont(480, true);
    const QFontMetricsF detailMetrics(detail);
    // The remark's lines by its text, each distinct remark measured and broken once.
    QHash<QString, QStringList> remarkLines;
    const double line = detailMetrics.lineSpacing(), boldLine = QFontMetricsF(bold).lineSpacing();
    const double bodyBottom = bottom - boldLine;
    const QString ltrStart(QChar(0x2066)), ltrEnd(QChar(0x2069));
    auto ltr = [&](const QString& s) { return ltrStart + s + ltrEnd; };
    auto amount = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };

    QPdfWriter writer(pdfPath());
    writer.setResolution(1200);
    writer.setTitle(QStringLiteral("דו\"ח הערות"));
    writer.setCreator(QStringLiteral("Gvia"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
    painter.setPen(QPen(Qt::black, 10));
    painter.setLayoutDirection(Qt::RightToLeft);
    // Each distinct text of a font shaped once, in the font resolved for the PDF as drawText
    // resolves it: its glyphs placed from the line's top-left corner, its natural width (which
    // its bounds are aligned by) and its advance (which its glyphs are aligned by).
    struct Shaped {
      QList<QGlyphRun> runs;
      double width = 0, advance = 0, height = 0;
    };
    const QFont* font = &detail;
    std::map<const QFont*, std::pair<QFont, QHash<QString, Shaped>>> shapes;
    for (const QFont* f : {&detail, &bold, &title}) shapes[f].first = QFont(*f, &writer);
    auto shaped = [&](const QString& text) -> const Shaped& {
      auto& [resolved, texts] = shapes[font];
      auto found = texts.constFind(text);
      if (found != texts.cend()) return *found;
      QTextLayout layout(text, resolved);
      QTextOption option;
      option.setTextDirection(Qt::RightToLeft);
      option.setAlignment(Qt::AlignLeft);
      layout.setTextOption(option);
      layout.setCacheEnabled(true);
      layout.beginLayout();
      QTextLine l = layout.createLine();
      l.setLineWidth(0x01000000);
      l.setPosition(QPointF(0, 0));
      layout.endLayout();
      return *texts.insert(
          text, Shaped{layout.glyphRuns(), l.naturalTextWidth(), l.horizontalAdvance(), l.height()});
    };
    auto setFont = [&](const QFont& f) { font = &f; };
    auto draw = [&](double x1, double x2, double y, double height, int align, const QString& text) {
      const Shaped& s = shaped(text);
      const QRectF r(x1 + 40, y, x2 - x1 - 80, height);
      double boundsX = 0, glyphsX = 0;
      if (align == Qt::AlignRight) {
        boundsX = r.width() - s.width;
        glyphsX = r.width() - s.advance;
      } else if (align == Qt::AlignHCenter) {
        boundsX = (r.width() - s.width) / 2;
        glyphsX = (r.width() - s.advance) / 2;
      }
      const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y(), s.width, s.height));
      if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
      }
      for (const QGlyphRun& run : s.runs) painter.drawGlyphRun(QPointF(r.x() + glyphsX, r.y()), run);
      if (clip) painter.restore();
    };
    // Every page's footer says "of n pages": the pages are counted before the first is drawn.
    int page = 1, pages = 0;
    double y = top;
    auto footer = [&] {
      setFont(bold);
      double x = right;
      for (const auto& [w, text, align] : {std::tuple{1300.0, QStringLiteral("דף מספר : "), Qt::AlignLeft},
                                           std::tuple{700.0, QString::number(page), Qt::AlignRight},
                                           std::tuple{1000.0, QStringLiteral("מתוך : "), Qt::AlignLeft},
                                           std::tuple{700.0, QString::number(pages), Qt::AlignRight}}) {
        draw(x - w, x, bodyBottom, boldLine, align, text);
        x -= w;
      }
    };
    auto header = [&] {
      setFont(bold);
      double x = right;
      for (int c = 0; c < captions.size(); ++c) {
        draw(x - widths[c], x, y, boldLine, c == 6 ? Qt::AlignLeft : Qt::AlignRight, captions[c]);
        x -= widths[c];
      }
      painter.drawLine(QLineF(left, y + boldLine + 15, right, y + boldLine + 15));
      y += boldLine + 30;
    };
    auto room = [&](double height) {
      if (y + height <= bodyBottom) return;
      footer();
      writer.newPage();
      ++page;
      y = top;
      header();
    };

    // The rows as texts, their heights and the page breaks worked out first, so that "of n
    // pages" is known before the first footer; then the pages drawn.
    struct Row {
      QString group;  // a group starts at this row
      QStringList cells;
      QStringList remark;
      double groupSum = -1;  // the group ends after this row
    };
    QList<Row> texts;
    texts.reserve(rows.rows().size());
    double groupSum = 0, total = 0;
    for (qsizetype r = 0; r < rows.rows().size(); ++r) {
      const QVariantList& row = rows.rows()[r];
      Row out;
      if (r == 0 || row.at(7) != rows.rows()[r - 1].at(7)) out.group = QStringLiteral("עמדה : ") + row.at(7).toString();
      const QString number = row.at(0).toString().rightJustified(10, u'0');
      const QString date = row.at(3).toString();
      out.cells = {row.at(7).toString(),
                   ltr(number.left(2) + u'-' + number.mid(2, 5) + u'-' + number.mid(7, 2) + u'-' + number.mid(9)),
                   ltr(date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4)),
                   ltr(row.at(4).toString()),
                   row.at(1).toString() + u' ' + row.at(2).toString(),
                   {},
                   ltr(amount(row.at(8).toDouble()))};
      const QString remark = row.at(5).toString();
      const auto known = remarkLines.constFind(remark);
      if (known != remarkLines.cend()) {
        out.remark = *known;
      } else if (detailMetrics.horizontalAdvance(remark) <= widths[5] - 80) {
        out.remark = {remark};
        remarkLines.insert(remark, out.remark);
      } else {
        QTextLayout layout(remark, detail);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
          l.setLineWidth(widths[5] - 80);
          out.remark << remark.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
        remarkLines.insert(remark, out.remark);
      }
      groupSum += row.at(8).toDouble();
      total += row.at(8).toDouble();
      if (r + 1 == rows.rows().size() || row.at(7) != rows.rows()[r + 1].at(7)) {
        out.groupSum = groupSum;
        groupSum = 0;
      }
      texts << out;
    }
    // The page breaks: a group's line stays with its first row, a row is never split.
    const double titleLine = QFontMetricsF(title).lineSpacing(), bodyTop = top + titleLine + boldLine + 30;
    pages = 1;
    y = bodyTop;
    auto countRoom = [&](double height) {
      if (y + height > bodyBottom) {
        ++pages;
        y = top + boldLine + 30;
      }
      y += height;
    };
    for (const Row& row : texts) {
      countRoom((row.group.isEmpty() ? 0 : boldLine) + row.remark.size() * line);
      if (row.groupSum >= 0) countRoom(boldLine + 30);
    }
    countRoom(2 * boldLine);

    y = top;
    setFont(title);
    draw(left, right, y, titleLine, Qt::AlignHCenter, QStringLiteral("דו\"ח הערות בתיקים"));
    y += titleLine;
    header();
    for (const Row& row : texts) {
      room((row.group.isEmpty() ? 0 : boldLine) + row.remark.size() * line);
      if (!row.group.isEmpty()) {
        setFont(bold);
        draw(left, right, y, boldLine, Qt::AlignRight, row.group);
        y += boldLine;
      }
      setFont(detail);
      double x = right;
      for (int c = 0; c < row.cells.size(); ++c) {
        if (c == 5) {
          for (int k = 0; k < row.remark.size(); ++k)
            draw(x - widths[c], x, y + k * line, line, Qt::AlignRight, row.remark[k]);
        } else {
          draw(x - widths[c], x, y, line, c == 6 ? Qt::AlignLeft : Qt::AlignRight, row.cells[c]);
        }
        x -= widths[c];
      }
      y += row.remark.size() * line;
      if (row.groupSum >= 0) {
        room(boldLine + 30);
        setFont(bold);
        draw(sumX - widths[6], sumX, y + 30, boldLine, Qt::AlignLeft, ltr(amount(row.groupSum)));
        draw(sumX, right, y + 30, boldLine, Qt::AlignLeft, QStringLiteral("סה\"כ :"));
        y += boldLine + 30;
      }
    }
    room(2 * boldLine);
    setFont(bold);
    const QString countCaption = QStringLiteral("סה\"כ הודעות :");
    const double w = QFontMetricsF(bold).horizontalAdvance(countCaption) + 100;
    draw(right - w, right, y, boldLine, Qt::AlignRight, countCaption);
    draw(left, right - w, y, boldLine, Qt::AlignRight, QString::number(texts.size()));
    y += boldLine;
    draw(sumX - widths[6], sumX, y, boldLine, Qt::AlignLeft, ltr(amount(total)));
    draw(sumX, right, y, boldLine, Qt::AlignLeft, QStringLiteral("סה\"כ :"));
    footer();
    painter.end();
    state.SetIterationTime(secondsSince(start));
    state.counters["pages"] = page;
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_Query)->Apply(settings);
BENCHMARK(BM_Layout)->Apply(settings);
BENCHMARK(BM_WritePdf)->Apply(settings);
BENCHMARK(BM_ReportToPdf)->Apply(settings);
BENCHMARK(BM_RawPdf)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  gvia::bench::runWithRatios({{"BM_ReportToPdf", "BM_RawPdf"}});
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
