/*
 * Builds report declarations as plain values: titles, columns with the row fields they read,
 * widths, bands and totals. No query runs here; the caller supplies the rows and fills the labels
 * that have a name but no text, such as LabelDate. All the reports take their title band from
 * dateHeader, and the creditor and debtor lists also share partyList, which leaves the page and
 * report footers to its callers.
 */
#include "comm/files/KontIndexReports.h"

namespace gvia::report {

using namespace Qt::StringLiterals;

namespace {

// Lines given in more come after the title, the print-date heading and LabelDate. Labels with an
// empty name are fixed text; the named ones are found by that name when the caller fills them.
Band dateHeader(const QString& title, QList<QList<Label>> more = {}) {
  QList<QList<Label>> lines{{Label({}, title, 0, Align::Center, Font(20, true))},
                           {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                           {Label(u"LabelDate"_s, QString(), 0, Align::Left, Font(12))}};
  lines << more;
  return Band(u"Section4"_s, lines, false);
}

// The creditor and debtor lists share their columns.
ReportDecl partyList(const QString& name, const QString& title) {
  ReportDecl d;
  d.name = name;
  d.caption = title;
  d.reportHeader = dateHeader(title);
  d.pageHeader = Band(u"Section2"_s);
  // The field holds ten digits without dashes; the mask adds them, so 1234567890 prints as
  // 12-34567-89-0.
  d.columns = {Column(u"מס' תיק"_s, {u"NUM_TIK"_s}, 1650, u"00-00000-00-0"_s),
               Column(u"מס\"ד"_s, {u"NUM"_s}, 500),
               Column(u"ת.ז./עוסק"_s, {u"ID"_s}, 1200),
               Column(u"שם"_s, {u"L_NAME"_s, u"F_NAME"_s}, 2400),
               Column(u"כתובת"_s, {u"ADDRES"_s}, 2100),
               Column(u"עיר/ישוב"_s, {u"ISHUV"_s}, 1300)};
  d.ruleUnderRow = true;
  return d;
}

}  // namespace

ReportDecl DataReportTIndexZociHiav() {
  ReportDecl d;
  d.name = u"DataReportTIndexZociHiav"_s;
  d.caption = u"אינדקס תיקי ההוצל\"פ"_s;
  d.reportHeader =
      dateHeader(u"אינדקס תיקי ההוצל\"פ"_s, {{Label(u"LabelTitle"_s, QString(), 0, Align::Center, Font(12, true))}});
  d.pageHeader = Band(u"Section2"_s);
  // The fields carry their table name because creditor and debtor both have L_NAME, F_NAME and
  // ISHUV. They must match the quoted aliases of the file index query.
  d.columns = {Column(u"תיק הוצל\"פ"_s, {u"TIK.NUM"_s}, 1650, u"00-00000-00-0"_s),
               Column(u"זוכה עיקרי (01)"_s, {u"ZOCI.L_NAME"_s, u"ZOCI.F_NAME"_s}, 2300),
               Column(u"עיר"_s, {u"ZOCI.ISHUV"_s}, 1200),
               Column(u"חייב עיקרי (01)"_s, {u"HAIAV.L_NAME"_s, u"HAIAV.F_NAME"_s}, 2300),
               Column(u"עיר"_s, {u"HAIAV.ISHUV"_s}, 1200)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::Count, u"TIK.NUM"_s, u"סה\"כ תיקים:"_s)};
  return d;
}

ReportDecl DataReportTTikimToZoci() {
  ReportDecl d;
  d.name = u"DataReportTTikimToZoci"_s;
  d.caption = u"תיקים ללקוח"_s;
  d.reportHeader = dateHeader(u"תיקים ללקוח"_s,
                              {{Label({}, u"פרטי הזוכה"_s, 0, Align::Right, Font(12, true, true))},
                               {Label({}, u"ת.ז. :"_s, 900, Align::Right, Font(12, true)),
                                Label(u"LabelZociID"_s, QString(), 1500, Align::Right, Font(12)),
                                Label({}, u"שם :"_s, 700, Align::Right, Font(12, true)),
                                Label(u"LabelZociName"_s, QString(), 0, Align::Right, Font(12))}});
  d.pageHeader = Band(u"Section2"_s);
  // OPEN_DT and S_HOV_IN_P stand without a table name, as TikimToZociRows aliases them.
  d.columns = {Column(u"מס' תיק"_s, {u"TIK.NUM"_s}, 1650, u"00-00000-00-0"_s),
               Column(u"ת. פתיחה"_s, {u"OPEN_DT"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"חוב בפתיחה"_s, {u"S_HOV_IN_P"_s}, 1600, u"\"₪\" #,##0.00"_s, Align::Left),
               Column(u"ת.ז. (01)"_s, {u"HAIAV.ID"_s}, 1200),
               Column(u"חייב עיקרי (01)"_s, {u"HAIAV.L_NAME"_s, u"HAIAV.F_NAME"_s}, 2600)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  return d;
}

ReportDecl DataReportTZocim() {
  ReportDecl d = partyList(u"DataReportTZocim"_s, u"אינדקס זוכים"_s);
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  return d;
}

ReportDecl DataReportTHiavim() {
  ReportDecl d = partyList(u"DataReportTHiavim"_s, u"אינדקס חייבים"_s);
  // This list carries its page numbers at its end.
  d.pageFooter = Band(u"Section3"_s);
  // Section5 takes the standard footer here and Section3 stays empty, the reverse of
  // DataReportTZocim.
  d.reportFooter = standardPageFooter(u"Section5"_s);
  return d;
}

}  // namespace gvia::report
