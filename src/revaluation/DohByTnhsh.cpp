/*
 * Keeps the print marks of the local table DOH_BY_TNHSH and builds the report of its marked rows.
 * The marks live in the column SIMON, and the report queries the table afresh instead of taking
 * the open recordset, so a mark counts only once it is written.
 */
#include "revaluation/DohByTnhsh.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

Database localDb() { return Database::open(ctx().paths.LocalMdbPath); }

}  // namespace

Recordset DohByTnhshRows() {
  return Recordset::openTable(localDb(), u"DOH_BY_TNHSH"_s, {}, {}, u"TIK_NUM ASC"_s);
}

void ToggleDohMark(Recordset& rows) {
  // Editing needs a current row, so an empty set or a cursor before the first or past the last row
  // changes nothing.
  if (rows.recordCount() == 0 || rows.eof() || rows.bof()) return;
  // Whatever is not Null counts as marked, so a value other than "X" is cleared first and needs a
  // second toggle to become "X".
  const bool marked = !rows.isNull(u"SIMON"_s);
  rows.edit();
  rows.setValue(u"SIMON"_s, marked ? QVariant() : QVariant(u"X"_s));
  rows.update();
}

void MarkAllDoh(bool marked) {
  // Writes the same two values as the toggle, "X" or Null, in one statement over the whole table.
  localDb().exec(u"UPDATE DOH_BY_TNHSH SET SIMON = ?"_s, {marked ? QVariant(u"X"_s) : QVariant()});
}

ReportDecl DataReportZecoi() {
  ReportDecl d;
  d.name = u"DataReportZecoi"_s;
  d.caption = u"דו\"ח תיקים מתנועות בדף חשבון"_s;
  // The section and label names are the keys by which DohByTnhshReport fills the two empty labels;
  // rename them in both places.
  d.reportHeader =
      Band(u"Section4"_s, {{Label({}, u"תיקים לפי תנועות בדף חשבון"_s, 0, Align::Center, Font(20, true))},
                           {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                           {Label(u"LabelDate"_s, QString(), 0, Align::Left, Font(12))},
                           {Label(u"LabelReportTitle"_s, QString(), 0, Align::Center, Font(12, true))}});
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.columns = {Column(u"מס' תיק :"_s, {u"TIK_NUM"_s}, 1600, u"00-00000-00-0"_s),
               Column(u"קוד :"_s, {u"KOD_TNUA"_s}, 600),
               Column(u"ת. תשלום :"_s, {u"PAY_DT"_s}, 1100, u"dd/MM/yyyy"_s),
               Column(u"סכום :"_s, {u"SCHUM"_s}, 1200, u"#,##0.00"_s, Align::Left),
               Column(u"אסמכתא :"_s, {u"ASMACHTA"_s}, 1000),
               Column(u"שם חייב :"_s, {u"HAIAV_NAME"_s}, 1400),
               Column(u"שם זוכה :"_s, {u"ZOCI_NAME"_s}, 1400),
               Column(u"תאור :"_s, {u"TEUR"_s}, 0)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::Sum, u"SCHUM"_s, u"סה\"כ :"_s, u"\"₪\" #,##0.00"_s)};
  return d;
}

Report DohByTnhshReport(const QString& title, const QDate& printDate) {
  // Takes exactly 'X', so a row with another non-null value is left out although the toggle treats
  // it as marked.
  Report r(DataReportZecoi(),
           localDb().query(u"SELECT * FROM DOH_BY_TNHSH WHERE SIMON = 'X' ORDER BY TIK_NUM ASC"_s));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, printDate.toString(u"dd/MM/yyyy"_s));
  r.setCaption(u"Section4"_s, u"LabelReportTitle"_s, title);
  return r;
}

}  // namespace gvia
