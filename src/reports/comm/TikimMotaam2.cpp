/*
 * Serves the rows of T_TIKIM_MOTAAM2 three ways: as an updatable grid, as a printout and as a
 * workbook. The grid and the printout share one balance condition, so both cover the same range,
 * and the printout narrows it to the rows ToggleMotaamMark has set to "X". The declaration and the
 * query of the printout belong together: the columns name fields that the query builds. The
 * workbook ignores both the range and the marks.
 */
#include "reports/comm/TikimMotaam2.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/export/ExcelExport.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

Database localDb() { return Database::open(ctx().paths.LocalMdbPath); }

}  // namespace

namespace {

// The balance range of the grid and its print. A file without a balance to today (its account
// states none and its record holds no debt) cannot be placed in a range: it stays listed, with
// its balance empty, rather than drop out of the report that counted it.
const QString kBalanceRange = u"(YETRA_MESHORAKH BETWEEN ? AND ? OR YETRA_MESHORAKH IS NULL)"_s;

}  // namespace

Recordset TikimMotaam2Rows(double lower, double upper) {
  // The two bounds fill the question marks of kBalanceRange in this order. Rows with a NULL
  // balance come back whatever the bounds are; with lower above upper they are the sole result, as
  // BETWEEN then matches nothing.
  return Recordset::openTable(localDb(), u"T_TIKIM_MOTAAM2"_s, kBalanceRange, {lower, upper}, u"LINE ASC"_s);
}

void ToggleMotaamMark(Recordset& rows) {
  // Without a current row there is nothing to edit, so an empty set or a position past either end
  // leaves the table untouched.
  if (rows.recordCount() == 0 || rows.eof() || rows.bof()) return;
  const bool marked = rows.text(u"SIMON"_s) == u"X"_s;
  rows.edit();
  // The printout selects SIMON = 'X' exactly, so the empty text takes the row out of it.
  rows.setValue(u"SIMON"_s, marked ? u""_s : u"X"_s);
  rows.update();
}

ReportDecl DataReportT_TikimMotaam2(bool withChosenCode) {
  ReportDecl d;
  d.name = u"DataReportT_TikimMotaam2"_s;
  d.caption = u"דו\"ח תיקים מותאם 2"_s;
  d.landscape = true;
  d.margin = 720;
  // LabelDate and LabelTitle are declared empty here. TikimMotaam2Report fills them through
  // setCaption by section and label name, so renaming one here means renaming it there.
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"דו\"ח תיקים מותאם 2"_s, 0, Align::Center, Font(16, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 1300, Align::Right, Font(10, true, true)),
                                         Label(u"LabelDate"_s, {}, 0, Align::Right, Font(10))},
                                        {Label(u"LabelTitle"_s, {}, 0, Align::Right, Font(9))}});
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.captionFont = Font(8, true);
  d.detailFont = Font(8);
  const QString money = u"#,##0.00"_s;
  // TIK_TEXT, ZOCI_TEXT, HIAV_TEXT and ALICH_TEXT are not stored fields but aliases made by the
  // query in TikimMotaam2Report. A query without them cannot feed this declaration.
  d.columns = {Column(u"שורה"_s, {u"LINE"_s}, 450),
               Column(u"תיק הוצל\"פ / סוג התיק / סטטוס"_s, {u"TIK_TEXT"_s}, 1300),
               Column(u"שם זוכה / ת.ז. / עו\"ד מייצג הזוכה"_s, {u"ZOCI_TEXT"_s}, 1600),
               Column(u"שם חייב / ת.ז. / עו\"ד מייצג החייב (01)"_s, {u"HIAV_TEXT"_s}, 1600),
               Column(u"פעולה אחרונה: ת. / סוג / תאור"_s, {u"ALICH_TEXT"_s}, 1250),
               Column(u"קרנות"_s, {u"SUM_KRANOT"_s}, 760, money, Align::Left),
               Column(u"הוצאות"_s, {u"SUM_HOSAOT"_s}, 760, money, Align::Left),
               Column(u"שכ\"ט"_s, {u"SUM_SCHAR"_s}, 760, money, Align::Left),
               Column(u"הפרשים"_s, {u"SUM_AHER"_s}, 760, money, Align::Left),
               Column(u"תשלומים"_s, {u"SUM_TAKBUL"_s}, 760, money, Align::Left),
               Column(u"הקטנות"_s, {u"SUM_HAKTANOT"_s}, 760, money, Align::Left),
               Column(u"יתרת (ח/ז)"_s, {u"YETRA"_s}, 800, money, Align::Left),
               Column(u"יתרה להיום"_s, {u"YETRA_MESHORAKH"_s}, 800, money, Align::Left),
               Column(u"תש. אחרון"_s, {u"LAST_ZECOI"_s}, 760, money, Align::Left),
               Column(u"שולם ב-"_s, {u"LAST_ZECOI_DT"_s}, 800, u"dd/MM/yyyy"_s)};
  if (withChosenCode)
    d.columns << Column(u"סה\"כ תנועת חשבון נבחרת"_s, {u"SUM_TNUA_MOTAAM"_s}, 800, money, Align::Left);
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s, {{Label({}, u"סה\"כ סכומים בכל התיקים"_s, 0, Align::Right, Font(10, true))}});
  d.totalFont = Font(8, true);
  // Each sum ends with the name of the column it belongs to. The last one passes an empty name
  // when no code was chosen, because its column was not added above.
  d.totals = {Total(Aggregate::Count, u"LINE"_s, u"סה\"כ תיקים :"_s),
              Total(Aggregate::Sum, u"SUM_KRANOT"_s, u"קרנות"_s, money, u"SUM_KRANOT"_s),
              Total(Aggregate::Sum, u"SUM_HOSAOT"_s, u"הוצאות"_s, money, u"SUM_HOSAOT"_s),
              Total(Aggregate::Sum, u"SUM_SCHAR"_s, u"שכ\"ט"_s, money, u"SUM_SCHAR"_s),
              Total(Aggregate::Sum, u"SUM_TAKBUL"_s, u"תשלומים"_s, money, u"SUM_TAKBUL"_s),
              Total(Aggregate::Sum, u"SUM_HAKTANOT"_s, u"הקטנות"_s, money, u"SUM_HAKTANOT"_s),
              Total(Aggregate::Sum, u"SUM_AHER"_s, u"הפרשי(ז)"_s, money, u"SUM_AHER"_s),
              Total(Aggregate::Sum, u"YETRA"_s, u"יתרת(ח/ז)"_s, money, u"YETRA"_s),
              Total(Aggregate::Sum, u"YETRA_MESHORAKH"_s, u"יתרה להיום"_s, money, u"YETRA_MESHORAKH"_s),
              Total(Aggregate::Sum, u"SUM_TNUA_MOTAAM"_s, u"ת. נבחרת"_s, money,
                    withChosenCode ? u"SUM_TNUA_MOTAAM"_s : QString())};
  return d;
}

// The query cuts the ten digits of a file number into 2, 5, 2 and 1, so 1234567890 prints as
// 12-34567-89-0. In SQL a NULL operand makes a whole concatenation NULL, hence the ifnull around
// each part: a missing value leaves its line empty and the other lines stay in place. The trim
// drops the joining space when a representative has a code or a name but not both.
Report TikimMotaam2Report(double lower, double upper, const QString& title, const QString& tnuaMotaamName,
                          const QDate& workDate) {
  // The stacked texts of a row, each part on a line of its own.
  const QString sql =
      u"SELECT *,"
      " ifnull(substr(NUM_TIK_HZLP,1,2) || '-' || substr(NUM_TIK_HZLP,3,5) || '-' || substr(NUM_TIK_HZLP,8,2) || '-'"
      "   || substr(NUM_TIK_HZLP,10,1), '') || char(10) || ifnull(SOG_NAME,'') || char(10) || ifnull(STATUS,'')"
      "   AS TIK_TEXT,"
      " ifnull(ZOCI,'') || char(10) || ifnull(ZOCI_ID,'') || char(10) || trim(ifnull(OD_ZOCI,'') || ' ' ||"
      "   ifnull(OD_ZOCI_NAME,'')) AS ZOCI_TEXT,"
      " ifnull(HIAV,'') || char(10) || ifnull(HIAV_ID,'') || char(10) || trim(ifnull(OD_HIAV,'') || ' ' ||"
      "   ifnull(OD_HIAV_NAME,'')) AS HIAV_TEXT,"
      " ifnull(strftime('%d/%m/%Y', LAST_ALICH_DT),'') || char(10) || ifnull(LAST_ALICH_CODE,'') || char(10) ||"
      "   ifnull(LAST_ALICH_NAME,'') AS ALICH_TEXT"
      " FROM T_TIKIM_MOTAAM2 WHERE "_s +
      kBalanceRange + u" AND SIMON = 'X' ORDER BY LINE ASC"_s;
  // An empty tnuaMotaamName means no code was chosen and leaves its column out. The bounds go in
  // the order of kBalanceRange, as for the grid.
  Report r(DataReportT_TikimMotaam2(!tnuaMotaamName.isEmpty()), localDb().query(sql, {lower, upper}));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, workDate.toString(u"dd/MM/yyyy"_s));
  QString fullTitle = title;
  if (!tnuaMotaamName.isEmpty()) fullTitle += u"\rסה\"כ תנועת חשבון נבחרת: "_s + tnuaMotaamName;
  r.setCaption(u"Section4"_s, u"LabelTitle"_s, fullTitle);
  return r;
}

QString ExportTikimMotaam2(const QDate& workDate) {
  // The date is written with hyphens because slashes would be read as folder separators: 5 March
  // 2024 gives 05-03-2024.
  const QString path =
      WorkingFilesFolder() + u"/דוח סיכום תיקי הוצלפ ב_ "_s + workDate.toString(u"dd-MM-yyyy"_s) + u".xls"_s;
  return ExportTableToExcelFile(path, u"רשימת תיקים"_s, ctx().paths.LocalMdbPath, u"T_TIKIM_MOTAAM2"_s);
}

}  // namespace gvia
