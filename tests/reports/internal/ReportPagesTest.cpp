// Every report of the program laid out on its pages with values as long as an office's get:
// no text may run into another, be cut by its box, or run off the page. The preview window,
// the printer and the PDF all draw these same laid-out pages.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QSet>

#include "TestSupport.h"
#include "TextOverlaps.h"
#include "clients/ClientReports.h"
#include "comm/card/TikCardAccount.h"
#include "comm/card/TikCardReports.h"
#include "comm/files/KontIndexReports.h"
#include "core/report/DataReportT_Remarks2.h"
#include "core/report/Report.h"
#include "core/report/ReportDocument.h"
#include "diary/DiaryReports.h"
#include "filecard/CardReports.h"
#include "parties/DataReportIndexZocim.h"
#include "reports/comm/DateRangeReports.h"
#include "reports/comm/ProceedingsReport.h"
#include "reports/comm/TikimMotaam2.h"
#include "reports/internal/FilesByActions.h"
#include "reports/internal/GeneralFilesReport.h"
#include "reports/internal/JudgmentFilesReport.h"
#include "reports/internal/LakohReports.h"
#include "revaluation/DohByTnhsh.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using report::Align;
using report::ReportDecl;

const QString kLongText = u"ערך ארוך מאוד של שם ושל כתובת ושל הערה שאינו נכנס במקומו בשורה אחת"_s;

// The display format a field is shown in, from its column or its total.
QString formatOf(const ReportDecl& d, const QString& field) {
  for (const report::Column& c : d.columns)
    if (c.fields.contains(field, Qt::CaseInsensitive) && !c.format.isEmpty()) return c.format;
  for (const report::Group& g : d.groups) {
    if (g.field.compare(field, Qt::CaseInsensitive) == 0 && !g.format.isEmpty()) return g.format;
    for (const report::Total& t : g.totals)
      if (t.field.compare(field, Qt::CaseInsensitive) == 0 && !t.format.isEmpty()) return t.format;
  }
  for (const report::Total& t : d.totals)
    if (t.field.compare(field, Qt::CaseInsensitive) == 0 && !t.format.isEmpty()) return t.format;
  return {};
}

// The longest value a field shows in its format: sums in the millions, both signs; full
// masks; dates and times; long Hebrew text where there is no format.
QVariant longValue(const QString& format, int row) {
  const report::ValueFormat f(format);
  if (format.isEmpty()) return kLongText;
  if (f.isDateOrTime())
    return format.contains(u"h"_s, Qt::CaseInsensitive) ? QVariant(u"23:58"_s) : QVariant(u"2026-12-28"_s);
  if (f.isMask()) return QString(format.count(u'0'), u'8');
  return row % 2 ? -9876543.18 : 9876543.18;
}

// Three rows in two groups, every field the layout names holding a long value.
Recordset longRows(const ReportDecl& d) {
  QStringList fields;
  const auto add = [&fields](const QString& f) {
    if (!f.isEmpty() && !fields.contains(f, Qt::CaseInsensitive)) fields << f;
  };
  for (const report::Column& c : d.columns)
    for (const QString& f : c.fields) add(f);
  for (const report::Group& g : d.groups) {
    add(g.field);
    for (const report::Total& t : g.totals) add(t.field), add(t.underField);
  }
  for (const report::Total& t : d.totals) add(t.field), add(t.underField);
  QList<QVariantList> rows;
  for (int r = 0; r < 3; ++r) {
    QVariantList row;
    for (const QString& f : fields) {
      const bool grouped = std::any_of(d.groups.begin(), d.groups.end(),
                                       [&f](const report::Group& g) { return g.field == f; });
      const QString format = formatOf(d, f);
      row << (grouped && format.isEmpty() ? QVariant(kLongText + (r < 2 ? u" א"_s : u" ב"_s))
                                          : longValue(format, r));
    }
    rows << row;
  }
  return Recordset(fields, rows);
}

// The report with its rows and every caption a caller sets holding a long value.
report::Report longReport(const ReportDecl& decl) {
  report::Report r(decl, longRows(decl));
  for (const report::Band* band :
       {&decl.reportHeader, &decl.pageHeader, &decl.pageFooter, &decl.reportFooter})
    for (const QList<report::Label>& line : band->lines)
      for (const report::Label& l : line)
        if (!l.name.isEmpty())
          r.setCaption(band->name, l.name, l.name.contains(u"Date"_s) ? u"28/12/2026"_s : kLongText);
  return r;
}

// Each text where its letters stand, and each text its box cuts.
QStringList pageFaults(const report::ReportDocument& doc) {
  QList<test::TextOnPage> texts;
  QStringList cut;
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const report::PlacedText& t : doc.page(p).texts) {
      if (t.text.isEmpty()) continue;
      const QFontMetricsF metrics(doc.font(t.font));
      const double width = metrics.horizontalAdvance(t.text);
      const QRectF& box = t.rect;
      const double x = t.align == Align::Right  ? box.right() - width
                       : t.align == Align::Left ? box.left()
                                                : box.center().x() - width / 2;
      const QRectF ink(x, box.top(), width, metrics.height());
      if (width > box.width() + 1.5)
        cut << u"cut by its box: \"%1\" (%2 wide in %3, in %4)"_s.arg(t.text)
                   .arg(width, 0, 'f', 0)
                   .arg(box.width(), 0, 'f', 0)
                   .arg(QFontInfo(doc.font(t.font)).family());
      texts << test::TextOnPage{p, ink, t.text};
    }
  return cut + test::TextFaults(texts, doc.pageSize(), 1.5);
}

class ReportPagesTest : public test::OfficeTest {};

TEST_F(ReportPagesTest, NoTextOfAReportRunsIntoAnotherOrOffThePage) {
  const TikCardHeader card{u"0112345678"_s, kLongText, kLongText, kLongText, QDate(2026, 12, 28)};
  QList<ReportDecl> decls = {
      report::DataReportIndexZocim(), report::DataReportTik(), report::DataReportPskdin(),
      report::DataReportZocim(), report::DataReportHiavim(), report::DataReportPeolot(),
      report::DataReportKranot(), report::DataReportChecks(), report::DataReportHeshbon_AL(),
      report::DataReportLakohot(), report::DataReportLakohChecks(), report::DataReportTikimForLakoh(),
      report::DataReportTikimPskdinYetra(), report::DataReportTikimMotaam(), report::DataReportLakohTshlom(),
      report::DataReportLakohTikTshlom(), report::DataReportLakohRecoz(), report::DataReportMPeulot(),
      report::DataReportMPeulotPerut(), DataReportHodaot(), DataReportT_TikimMotaam2(false),
      DataReportT_TikimMotaam2(true), report::DataReportDiary(), report::DataReportTRemind(),
      DataReportZecoi(), report::DataReportT_Remarks2(), report::DataReportTIndexZociHiav(),
      report::DataReportTTikimToZoci(), report::DataReportTZocim(), report::DataReportTHiavim(),
      // The layouts built with their rows: their declarations, with long rows of their own.
      ChecksReport(card).decl(), KranotReport(card).decl(),
      HishbonReport(card, Recordset(), AccountFigures{}, HishbonSheet{}).decl(),
      HodaotReport(card, {}).decl(), AlichReport(card, u"1"_s).decl(),
      ProceedingsDoneReport(ProceedingsDone{}, QDate(2026, 12, 28)).decl(),
      ProceedingsResultReport(true, kLongText, QDate(2026, 12, 28)).decl(),
      ProceedingsResultReport(false, kLongText, QDate(2026, 12, 28)).decl()};
  QSet<QString> names;
  for (const ReportDecl& decl : decls) {
    SCOPED_TRACE(decl.name.toStdString());
    names.insert(decl.name);
    const QStringList found = pageFaults(longReport(decl).layout());
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
  }
  EXPECT_GE(names.size(), 35);
}

}  // namespace
}  // namespace gvia
