// A 10,000-row banded report (one group, a sum per group and for the report) to PDF: its query,
// its layout, its PDF writing and the whole road apart, beside a baseline that writes the same
// rows to a PDF by the plainest means. The whole road must take under 3 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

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

QString pdfPath() { return QFileInfo(table()).dir().filePath(QStringLiteral("bench.pdf")); }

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

// The baseline: the same rows written to a PDF by the plainest means: every value turned into
// its text by hand (dates cut from the stored text, sums with QString::number), one line per
// row drawn cell by cell with QPainter in the same font, 50 rows a page. No wrapping, no
// groups, no totals, no page footers: what the report layer adds to it is its layout.
void BM_RawPdf(benchmark::State& state) {
  const gvia::Recordset rows = query();
  const QList<int> widths{700, 1500, 1100, 700, 600, 3100, 1300};
  for (auto _ : state) {
    const auto start = Clock::now();
    QPdfWriter writer(pdfPath());
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
    QFont font(QStringLiteral("David CLM"));
    font.setPixelSize(228);
    painter.setFont(font);
    int line = 0;
    for (const QVariantList& row : rows.rows()) {
      if (line == 50) {
        writer.newPage();
        line = 0;
      }
      const QString date = row.at(3).toString();
      const QStringList cells{row.at(7).toString(),
                              row.at(0).toString(),
                              date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4),
                              row.at(4).toString(),
                              row.at(1).toString() + u' ' + row.at(2).toString(),
                              row.at(5).toString(),
                              QString::number(row.at(8).toDouble(), 'f', 2)};
      double x = 11000;
      for (int c = 0; c < cells.size(); ++c) {
        x -= widths[c];
        painter.drawText(QRectF(x, 1440 + line * 300, widths[c], 300),
                         Qt::AlignRight | Qt::TextSingleLine | Qt::TextForceRightToLeft, cells[c]);
      }
      ++line;
    }
    painter.end();
    state.SetIterationTime(secondsSince(start));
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
