/*
 * Holds a report's declaration with its rows and writes them out as PDF or as one HTML page.
 * Captions are set first, since each output is built afresh from the declaration as it stands at
 * that moment. The PDF goes through layout(), which places everything on pages; html() has no
 * pages and appends to one string, in document order, while walkReport() calls back for group
 * headers, rows and totals.
 */
#include "core/report/Report.h"

#include <QSaveFile>

#include "core/errors/GviaError.h"
#include "core/report/ReportDocument.h"
#include "core/report/ReportWalk.h"

namespace gvia::report {

// The four widths take 3700 twips from the right margin leftwards. The page layout fills "%p" as
// each page is finished and "%P" after the last one, when the number of pages is known.
Band standardPageFooter(const QString& name) {
  const Font font{12, true, false};
  return Band{name,
              {{Label{{}, QStringLiteral("דף מספר : "), 1300, Align::Left, font},
                Label{{}, QStringLiteral("%p"), 700, Align::Right, font},
                Label{{}, QStringLiteral("מתוך : "), 1000, Align::Left, font},
                Label{{}, QStringLiteral("%P"), 700, Align::Right, font}}},
              false};
}

Report::Report(ReportDecl decl, Recordset rows) : decl_(std::move(decl)), rows_(std::move(rows)) {}

// Changes the first label that matches and stops. Bands are searched in page order, and the search
// goes on to the next band when one of the right name lacks the label.
void Report::setCaption(const QString& section, const QString& label, const QString& text) {
  for (Band* band : {&decl_.reportHeader, &decl_.pageHeader, &decl_.pageFooter, &decl_.reportFooter}) {
    if (band->name != section) continue;
    for (QList<Label>& line : band->lines)
      for (Label& l : line)
        if (l.name == label) {
          l.caption = text;
          return;
        }
  }
  throw GviaError(
      err::ObjectRequired,
      QStringLiteral("The report %1 has no label %2 in its section %3.").arg(decl_.name, label, section));
}

void Report::writePdf(const QString& path) const { layout().writePdf(path); }

namespace {

QString esc(const QString& text) {
  // Escaping comes before the breaks are put in, or the <br> tags would be escaped as well. "\r\n"
  // is replaced before its single characters, so that it gives one break and not two.
  QString out = text.toHtmlEscaped();
  out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  out.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return out;
}

QString alignCss(Align a) {
  return a == Align::Left     ? QStringLiteral("left")
         : a == Align::Center ? QStringLiteral("center")
                              : QStringLiteral("right");
}

QString fontCss(const Font& f) {
  QString css = QStringLiteral("font-size:%1pt;").arg(f.size);
  if (f.bold) css += QStringLiteral("font-weight:bold;");
  if (f.underline) css += QStringLiteral("text-decoration:underline;");
  return css;
}

// A band as tables of one row each; a page has no pages, so page numbers are left out.
QString bandHtml(const Band& band) {
  QString out;
  for (const QList<Label>& line : band.lines) {
    out += QStringLiteral("<table class=\"band\"><tr>");
    for (const Label& l : line) {
      // The whole label is dropped, not just its mark; the fixed words beside it in a page footer
      // would remain, but html() does not write that band.
      if (l.caption.contains(QStringLiteral("%p")) || l.caption.contains(QStringLiteral("%P"))) continue;
      // Twenty twips make a point, so a width of 1300 becomes 65pt; width 0 sets none and leaves
      // the cell to the browser. The texts go in by a single arg() call, so a "%1" inside a
      // caption is not taken for a placeholder.
      out += QStringLiteral("<td style=\"%1text-align:%2;%3\">%4</td>")
                 .arg(l.width > 0 ? QStringLiteral("width:%1pt;").arg(l.width / 20.0) : QString(),
                      alignCss(l.align), fontCss(l.font), esc(l.caption));
    }
    out += QStringLiteral("</tr></table>\n");
  }
  return out;
}

}  // namespace

// With blockRows set, {"Note", "", ""} closes a block, while {"Note", "5", ""} and {"", "", ""}
// are ordinary rows. Both the page layout and html() ask here, so they agree on which rows span
// the full width.
bool closesBlock(const ReportDecl& d, const QStringList& texts) {
  if (!d.blockRows || texts.isEmpty() || texts.first().isEmpty()) return false;
  for (qsizetype i = 1; i < texts.size(); ++i)
    if (!texts[i].isEmpty()) return false;
  return true;
}

QString Report::html() const {
  const ReportDecl& d = decl_;
  // At least 1, so that colspan stays valid for a declaration without columns.
  const int span = qMax(1, int(d.columns.size()));
  QString out;
  out +=
      QStringLiteral("<!DOCTYPE html>\n<html dir=\"rtl\" lang=\"he\">\n<head>\n<meta charset=\"utf-8\">\n");
  out += QStringLiteral("<title>%1</title>\n").arg(esc(d.caption));
  out += QStringLiteral(
             "<style>body{font-family:\"%1\",David,serif;direction:rtl}table{border-collapse:collapse}"
             "table.band{width:100%}table.detail{table-layout:fixed}th{border-bottom:1px solid #000}"
             "td{vertical-align:top;padding:0 3pt}tr.group td{font-weight:bold;padding-top:6pt}"
             "tr.total td{font-weight:bold}</style>\n</head>\n<body>\n")
             .arg(esc(d.fontFamily));
  out += bandHtml(d.reportHeader);
  out += bandHtml(d.pageHeader);
  out += QStringLiteral("<table class=\"detail\">\n");
  if (d.columnCaptions) {
    out += QStringLiteral("<thead><tr>");
    for (const Column& c : d.columns)
      out += QStringLiteral("<th style=\"width:%1pt;text-align:%2;%3\">%4</th>")
                 .arg(c.width / 20.0)
                 .arg(alignCss(c.align), fontCss(d.captionFont), esc(c.caption));
    out += QStringLiteral("</tr></thead>\n");
  }
  out += QStringLiteral("<tbody>\n");

  // Serves group footers and the report's totals alike, one full-width line each; unlike the page
  // layout it does not place a total under its underField column.
  auto totalRows = [&](const QList<TotalText>& totals) {
    for (const TotalText& t : totals)
      out += QStringLiteral("<tr class=\"total\"><td colspan=\"%1\">%2 %3</td></tr>\n")
                 .arg(span)
                 .arg(esc(t.total->caption), esc(t.text));
  };
  ReportEvents events;
  events.groupHeader = [&](int, const QString& text) {
    out += QStringLiteral("<tr class=\"group\"><td colspan=\"%1\">%2</td></tr>\n").arg(span).arg(esc(text));
  };
  events.row = [&](const QStringList& cells) {
    if (closesBlock(d, cells)) {
      out += QStringLiteral("<tr><td colspan=\"%1\" style=\"border-bottom:1px solid #000\">%2</td></tr>\n")
                 .arg(span)
                 .arg(esc(cells.value(0)).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
      return;
    }
    out += QStringLiteral("<tr>");
    // Each text takes the alignment of the column at its index, so a row must not hold more texts
    // than the declaration has columns.
    for (int c = 0; c < cells.size(); ++c)
      out += QStringLiteral("<td style=\"text-align:%1\">%2</td>")
                 .arg(alignCss(d.columns[c].align), esc(cells[c]));
    out += QStringLiteral("</tr>\n");
  };
  events.groupFooter = [&](int, const QList<TotalText>& totals) { totalRows(totals); };
  // Kept until the walk is over, because the report footer's own lines come before the totals and
  // outside the detail table.
  QList<TotalText> reportTotals;
  events.reportTotals = [&](const QList<TotalText>& totals) { reportTotals = totals; };
  // The callbacks append to out during this call, so the table must be open before it and closed
  // after it.
  walkReport(d, rows_, events);
  out += QStringLiteral("</tbody>\n</table>\n");
  out += bandHtml(d.reportFooter);
  if (!reportTotals.isEmpty()) {
    out += QStringLiteral("<table class=\"band\">\n");
    totalRows(reportTotals);
    out += QStringLiteral("</table>\n");
  }
  out += QStringLiteral("</body>\n</html>\n");
  return out;
}

void Report::writeHtml(const QString& path) const {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and puts it in place of the target at commit(), so a
  // failed write leaves an existing page as it was. The tests run in order and stop at the first
  // failure, whose reason errorString() then gives.
  if (!file.open(QIODevice::WriteOnly) || file.write(html().toUtf8()) < 0 || !file.commit())
    throw GviaError(err::DiskOrNetwork,
                    QStringLiteral("לא ניתן לכתוב את הדף '%1': %2").arg(path, file.errorString()));
}

}  // namespace gvia::report
