/*
 * Declares the layout of the creditor index report: a title band with a date label, six columns
 * and the standard page footer. It reads no data; each column names the fields its text comes
 * from.
 */
#include "parties/DataReportIndexZocim.h"

namespace gvia::report {

using namespace Qt::StringLiterals;

ReportDecl DataReportIndexZocim() {
  ReportDecl d;
  d.name = u"DataReportIndexZocim"_s;
  d.caption = u"אינדקס זוכים"_s;
  d.reportHeader = Band(u"Section4"_s,
                        {{Label({}, u"אינדקס זוכים"_s, 0, Align::Center, Font(24, true))},
                         {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                         {Label(u"LabelDate"_s, QString(), 0, Align::Left, Font(12))}},
                        false);
  d.pageHeader = Band(u"Section2"_s);
  // The field names are the aliases that CreditorIndexRows selects (ZOCI_LNAME, HIAV_LNAME, NAME),
  // so a renamed alias has to be changed in both places.
  d.columns = {Column(u"מס' תיק"_s, {u"TIKNUM"_s}, 1000),
               Column(u"שם זוכה"_s, {u"ZOCI_LNAME"_s, u"ZOCI_FNAME"_s}, 2600),
               Column(u"חייב עיקרי (01)"_s, {u"HIAV_LNAME"_s, u"HIAV_FNAME"_s}, 2600),
               Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1600, u"00-00000-00-0"_s),
               Column(u"קוד ז."_s, {u"NUMINTIK"_s}, 600),
               Column(u"סוג"_s, {u"NAME"_s}, 1500)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  return d;
}

}  // namespace gvia::report
