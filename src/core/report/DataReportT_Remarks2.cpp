/*
 * Builds the fixed declaration of a report on remarks: its bands, seven columns and closing count,
 * with no rows in it. The column widths add up to 9000 twips, within the 9020 that A4 leaves
 * between the default margins, so the page layout need not shrink them.
 */
#include "core/report/DataReportT_Remarks2.h"

namespace gvia::report {

ReportDecl DataReportT_Remarks2() {
  ReportDecl d;
  d.name = QStringLiteral("DataReportT_Remarks2");
  d.caption = QStringLiteral("דו\"ח הערות בתיקים");
  // Report::setCaption() finds LabelDate and LabelTitle by this section name and their own, so a
  // renamed one makes the caller's call throw.
  d.reportHeader = Band(
      QStringLiteral("Section4"),
      {{Label({}, QStringLiteral("דו\"ח הערות בתיקים"), 0, Align::Center, Font(24, true))},
       {Label({}, QStringLiteral("תאריך הדפסה"), 0, Align::Left, Font(12, true, true))},
       {Label(QStringLiteral("LabelDate"), QStringLiteral("%d(dd/MM/yyyy)"), 0, Align::Left, Font(12))},
       {Label(QStringLiteral("LabelTitle"), QStringLiteral("לפי חתך"), 0, Align::Center, Font(12, true))}},
      false);
  d.pageHeader = Band(QStringLiteral("Section2"));
  // From the right; the remark takes the widest column and wraps.
  d.columns = {
      Column(QStringLiteral("נכתב מ-עמדה"), {QStringLiteral("AIMDA_NUM"), QStringLiteral("AIMDA_NAME")},
             1500),
      Column(QStringLiteral("מס' תיק הוצל\"פ"), {QStringLiteral("TIK_NUM")}, 1650,
             QStringLiteral("00-00000-00-0")),
      Column(QStringLiteral("תאריך"), {QStringLiteral("REM_DATE")}, 1150, QStringLiteral("dd/MM/yyyy")),
      Column(QStringLiteral("שעה"), {QStringLiteral("REM_TIME")}, 650, QStringLiteral("hh:mm")),
      Column(QStringLiteral("ז/ח"), {QStringLiteral("H_Z")}, 500),
      Column(QStringLiteral("מס\"ד"), {QStringLiteral("H_Z_NUM")}, 650),
      Column(QStringLiteral("הערה"), {QStringLiteral("REM")}, 2900)};
  // Drawn by the page layout under the last line of a wrapped row; html() does not use it.
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(QStringLiteral("Section3"));
  d.reportFooter = Band(QStringLiteral("Section5"));
  d.totals = {Total(Aggregate::Count, QStringLiteral("TIK_NUM"), QStringLiteral("סכ\"כ הודעות :"))};
  return d;
}

}  // namespace gvia::report
