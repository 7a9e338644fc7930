// 100 money-only judgment requests produced to archived PDF in a row, as a user prints them
// one after another: each loaded from the office database (parties, judgment, sums revalued
// by the engine), its two pages drawn into one document, numbered, filed with its DOCS row
// and copied into the file's documents folder. The time per request is printed (goal: under
// 300 ms). Beside it, the baseline: the same two pages, already filled, drawn into a plain PDF
// file with no database and no archive, which is what producing a request costs at the least.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/print/PdfCanvas.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RenderFormToPdf.h"
#include "forms/execution/ui/ExecutionRequestForm.h"

namespace {

using gvia::bench::Clock;
using gvia::bench::secondsSince;
constexpr int kRequests = 100;

// An office with one judgment file of three creditors and eight debtors (two pages), its
// principals, expenses and payments, on an index that moves every month.
const QTemporaryDir& office() {
  static QTemporaryDir dir;
  static const bool made = [] {
    gvia::bench::makeOffice(dir.path());
    gvia::AppContext& c = gvia::ctx();
    c.login.WorkDate = QDate(2014, 6, 1);
    c.print.PrintWay = 1;
    const gvia::Database madad = gvia::Database::open(c.paths.MadadMdbPath);
    for (int y = 2005; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m)
        madad.exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100 + (y - 2005) * 12 + m * 1.3});
      madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES (?, ?, 2, 5)"),
                 {QDate(y, 1, 1), QDate(y, 12, 31)});
    }
    const gvia::Database main = gvia::Database::open(c.paths.MainMdbPath);
    auto sql = [&](const char* text) { main.exec(QString::fromUtf8(text)); };
    sql("UPDATE KVOIEM SET Maam = 17");
    sql("INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות'), ('03','שכ\"ט')");
    sql("INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('05','ירושלים')");
    sql("INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','903','תשלום','ts')");
    sql("INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES ('000100','02','000045','0512345671','012345')");
    sql("INSERT INTO LAKOH (NUM, LNAME, YEPOIKOH) VALUES ('000045','לקוח','ירושלים')");
    sql("INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id) VALUES ('012345','גולן','אבי','22334455')");
    for (int i = 1; i <= 3; ++i)
      main.exec(QStringLiteral("INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, STREET, CITY) VALUES ('000100', ?, ?, 'פרטי', 'הרצל', 'חיפה')"),
                {QString::number(i).rightJustified(2, u'0'), QStringLiteral("זוכה%1").arg(i)});
    for (int i = 1; i <= 8; ++i)
      main.exec(QStringLiteral("INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, STREET, CITY) VALUES ('000100', ?, ?, 'חייב', 'הגפן', 'חולון')"),
                {QString::number(i).rightJustified(2, u'0'), QStringLiteral("חייב%1").arg(i)});
    sql("INSERT INTO PSKDIN (TikNum, TIKBITMISH, Month, Year, TARPSK, IKUL_ZMANI) VALUES ('000100', 4512, '07', '2012', '2013-06-01', 0)");
    sql("INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths) VALUES"
        " ('000100','01','01',10000,'2008-01-01',0,NULL,NULL), ('000100','02','01',2000,'2010-01-01',1,NULL,NULL),"
        " ('000100','03','01',3000,'2009-07-01',3,4,'12'), ('000100','04','02',1000,'2009-01-01',0,NULL,NULL),"
        " ('000100','05','03',800,'2009-05-01',0,NULL,NULL)");
    sql("INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES ('000100','00001','903',1500,'2013-10-01'),"
        " ('000100','00002','903',700,'2014-01-01')");
    return true;
  }();
  (void)made;
  return dir;
}

// The whole road of 100 requests; the time reported is per request.
void BM_JudgmentRequestsToArchivedPdf(benchmark::State& state) {
  office();
  for (auto _ : state) {
    // Each run archives its requests afresh.
    gvia::Database::open(gvia::ctx().paths.MainMdbPath).exec(QStringLiteral("DELETE FROM DOCS"));
    const auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      gvia::FormTofis_BT_PSKDIN_KSPI form;
      form.LoadFor(QStringLiteral("000100"), {QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("678901")});
      form.ToolbarClick(QStringLiteral("Print"));
    }
    state.SetIterationTime(secondsSince(start) / kRequests);
  }
  state.counters["docs"] = gvia::OpenQuery(gvia::ctx().paths.MainMdbPath, QStringLiteral("SELECT * FROM DOCS")).recordCount();
}

// The baseline: the same two pages, filled once, drawn 100 times into a plain PDF file.
void BM_BaselineSamePagesToPlainPdf(benchmark::State& state) {
  office();
  gvia::FormTofis_BT_PSKDIN_KSPI form;
  form.LoadFor(QStringLiteral("000100"), {QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("678901")});
  const QString path = QDir(office().path()).filePath(QStringLiteral("plain.pdf"));
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      gvia::PdfCanvas pdf(path, true);
      for (int p = 1; p <= form.MaxPages(); ++p) {
        if (p > 1) pdf.newPage();
        form.ShowPage(p);
        gvia::RenderFormToPdf(form.Page, pdf);
      }
      pdf.end();
    }
    state.SetIterationTime(secondsSince(start) / kRequests);
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_JudgmentRequestsToArchivedPdf)->Apply(settings);
BENCHMARK(BM_BaselineSamePagesToPlainPdf)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  gvia::ScopedContext context;
  // The question after each request (record action 019?) is answered No.
  gvia::setMsgInterceptor([](const gvia::MsgRequest&) { return int(gvia::MsgNo); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
