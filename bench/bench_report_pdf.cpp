// Renders a 10,000-row banded report (one group, a sum per group and for the report) to PDF and
// prints the time beside the time its query takes. The report must be on paper in under 3 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "core/data/DataAccess.h"
#include "core/report/Report.h"
#include "core/report/ReportDocument.h"

namespace {

using namespace gvia::report;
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

void BM_ReportToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = makeTable(dir);
  const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
  double query = 0, layout = 0, render = 0;
  int pages = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    gvia::Recordset rows = gvia::OpenQuery(
        path, QStringLiteral("SELECT * FROM REMARKS2 ORDER BY AIMDA_NUM, REM_DATE, REM_TIME"));
    const auto t1 = std::chrono::steady_clock::now();
    const ReportDocument doc = Report(benchDecl(), std::move(rows)).layout();
    const auto t2 = std::chrono::steady_clock::now();
    doc.writePdf(pdf);
    const auto t3 = std::chrono::steady_clock::now();
    pages = doc.pageCount();
    query = std::chrono::duration<double>(t1 - t0).count();
    layout = std::chrono::duration<double>(t2 - t1).count();
    render = std::chrono::duration<double>(t3 - t1).count();
  }
  state.counters["query_s"] = query;
  state.counters["report_pdf_s"] = render;
  state.counters["pages"] = pages;
  std::printf("%d rows: query %.3f s, report to PDF %.3f s (layout %.3f s), %d pages%s\n", kRows, query,
              render, layout, pages, render < 3.0 ? "" : "  -- over the 3 s budget");
  gvia::Database::closeAll();
}
BENCHMARK(BM_ReportToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
