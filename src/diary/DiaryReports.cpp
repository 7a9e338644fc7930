/*
 * Declares two reminder printouts as data: bands with their labels, and columns with field, width
 * and format. Nothing is read or printed here; a caller joins a declaration with its rows, as
 * printDiary does with DataReportDiary. Callers reach a label by its band name and label name, and
 * a column's field has to be present in the rows under the same name.
 */
#include "diary/DiaryReports.h"

namespace gvia::report {

using namespace Qt::StringLiterals;

ReportDecl DataReportDiary() {
  ReportDecl d;
  d.name = u"DataReportDiary"_s;
  d.caption = u"תזכורות"_s;
  // Twelve columns: the page is turned to take them.
  d.landscape = true;
  // LabelDate starts empty and is filled through the pair "Section4" and "LabelDate", so renaming
  // either means changing printDiary too.
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"תזכורות"_s, 0, Align::Center, Font(24, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                                        {Label(u"LabelDate"_s, {}, 0, Align::Left, Font(12))}});
  // The text is a default that printDiary replaces with the caption it is given.
  d.pageHeader =
      Band(u"Section2"_s, {{Label(u"LabelOrder"_s, u"תזכורות להיום"_s, 0, Align::Center, Font(12, true))}});
  // The widths total 14100, against 8400 in DataReportTRemind. With AP, hh is a 12-hour clock in
  // Qt's notation: 14:05 becomes 02:05 PM.
  d.columns = {Column(u"בתאריך"_s, {u"TAR"_s}, 1100, u"dd/MM/yyyy"_s),
               Column(u"בשעה"_s, {u"TIME"_s}, 900, u"hh:mm AP"_s),
               Column(u"ל-עמדה"_s, {u"AIMDA"_s}, 600),
               Column(u"סוג תזכורת"_s, {u"DiarySog"_s}, 1200),
               Column(u"סטטוס"_s, {u"StatusName"_s}, 800),
               Column(u"תיק פנימי"_s, {u"TIKNUM"_s}, 800),
               Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1400, u"00-00000-00-0"_s),
               Column(u"בית משפט"_s, {u"BITMISPAT"_s}, 1300),
               Column(u"שופט"_s, {u"JUDGENAME"_s}, 1000),
               Column(u"זוכה עיקרי(01)"_s, {u"ZociName"_s}, 1300),
               Column(u"חייב עיקרי(01)"_s, {u"HiavName"_s}, 1300),
               Column(u"משימה :"_s, {u"MEMO"_s}, 2400)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s, {}, true);
  return d;
}

ReportDecl DataReportTRemind() {
  ReportDecl d;
  d.name = u"DataReportTRemind"_s;
  d.caption = u"דו\"ח תזכורות"_s;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"תזכורות"_s, 0, Align::Center, Font(24, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                                        {Label(u"LabelDate"_s, {}, 0, Align::Left, Font(12))}});
  d.pageHeader = Band(u"Section2"_s);
  // Without AP, hh counts 24 hours, so 14:05 stays 14:05.
  d.columns = {Column(u"מס' תיק :"_s, {u"TIK_NUM"_s}, 1600, u"00-00000-00-0"_s),
               Column(u"תאריך :"_s, {u"TAR"_s}, 1100, u"dd/MM/yyyy"_s),
               Column(u"שעה:"_s, {u"TIME"_s}, 700, u"hh:mm"_s), Column(u"תזכורת :"_s, {u"REM"_s}, 5000)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  return d;
}

}  // namespace gvia::report
