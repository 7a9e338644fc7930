/*
 * Builds the printed sheets of a file card and returns each as a finished Report. A builder fills
 * a ReportDecl with bands, columns and totals, joins it to its rows, and then writes the header
 * and footer values by section and label name. A name given to a Label must therefore match the
 * one later passed to setCaption. The rows come from a query, or for the account sheet from the
 * caller. Notices and proceedings are first reshaped, so that one record becomes several rows of
 * captions and values.
 */
#include "comm/card/TikCardReports.h"

#include "comm/card/TikCardAccount.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/Database.h"
#include "comm/card/RemarksReport.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Serves both QDate::toString and the column formats, so 5 March 2024 reads 05/03/2024 in the
// header and in the rows alike.
const QString kDmy = u"dd/MM/yyyy"_s;

// The path is taken from the context at each call, so a sheet reads the database that is current
// when it is built.
Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// The title, the print date and the framed block of the file shared by three sheets.
Band commonHeader(const QString& title, QList<QList<Label>> more = {}) {
  // Font of the fixed captions in the file block. A Label with a text and no name is fixed, while
  // one with a name and no text is a slot that setHeader fills later.
  const Font f(11, true);
  QList<QList<Label>> lines{
      {Label({}, title, 0, Align::Center, Font(20, true, true))},
      {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(11, true))},
      {Label(u"LabelDate"_s, {}, 0, Align::Left, Font(11))},
      {Label({}, u"מס' תיק :"_s, 1400, Align::Right, f), Label(u"LabelTikHozlp"_s, {}, 2600),
       Label({}, u"סוג תיק :"_s, 1200, Align::Right, f), Label(u"LabelSogTik"_s, {}, 0)},
      {Label({}, u"זוכה עיקרי(01) :"_s, 1400, Align::Right, f), Label(u"LabelMainZoci"_s, {}, 2600),
       Label({}, u"חייב עיקרי(01) :"_s, 1200, Align::Right, f), Label(u"LabelMainHiav"_s, {}, 0)}};
  // Extra lines go below the parties, inside the same band, so setCaption reaches their labels
  // under Section4 as well.
  lines << more;
  return Band(u"Section4"_s, lines, true);
}

// Fills the slots made by commonHeader. With block false only the date is written, which suits a
// sheet whose Section4 has LabelDate but none of the four file labels.
void setHeader(Report& r, const TikCardHeader& h, bool block) {
  r.setCaption(u"Section4"_s, u"LabelDate"_s, h.workDate.toString(kDmy));
  if (!block) return;
  r.setCaption(u"Section4"_s, u"LabelTikHozlp"_s, formatTikHozlp(h.tikNum));
  r.setCaption(u"Section4"_s, u"LabelSogTik"_s, h.sogTik);
  r.setCaption(u"Section4"_s, u"LabelMainZoci"_s, h.mainZoci);
  r.setCaption(u"Section4"_s, u"LabelMainHiav"_s, h.mainHiav);
}

// A group without a sum prints as the text of zero, not as a blank.
QString groupText(const std::optional<double>& v) { return plainMoneyText(v.value_or(0.0)); }

}  // namespace

// Lists the cheques and bills of one file by due date. Both the column and the total read
// SHTAR_SCHO, so a change of that field has to be made in each place.
Report ChecksReport(const TikCardHeader& h) {
  ReportDecl d;
  d.name = u"DataReportTChecks"_s;
  d.caption = u"צ'יקים/שטרות בתיק"_s;
  d.reportHeader = commonHeader(u"צ'יקים/שטרות בתיק"_s);
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"מס' שטר/צ'יק"_s, {u"SHTAR_NUM"_s}, 1500), Column(u"ת. פרעון"_s, {u"SHTAR_DT"_s}, 1200, kDmy),
               Column(u"סכום"_s, {u"SHTAR_SCHO"_s}, 1500, u"#,##0.00"_s), Column(u"בנק"_s, {u"BANK_NUM"_s}, 700),
               Column(u"סניף"_s, {u"SNIF_NUM"_s}, 800), Column(u"חשבון"_s, {u"HESHB_NUM"_s}, 1500)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter();
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::Sum, u"SHTAR_SCHO"_s, u"סה\"כ :"_s, u"\"₪\" #,##0.00"_s, u"SHTAR_SCHO"_s)};
  // CHECK is a reserved word in SQL, so the table name must stay in quotes. The rowid settles the
  // order of cheques with the same date, which keeps two prints of the same data alike.
  Report r(d, kont().query(u"SELECT * FROM \"CHECK\" WHERE TIK_NUM = ? ORDER BY SHTAR_DT, rowid"_s, {h.tikNum}));
  setHeader(r, h, true);
  return r;
}

// Lists the principals of one file. The description comes from a subquery limited to one row and
// not from a join: if TABLES1 held the same code twice, a join would print the principal twice and
// count it twice in the total.
Report KranotReport(const TikCardHeader& h) {
  ReportDecl d;
  d.name = u"DataReportTKranot"_s;
  d.caption = u"קרנות בתיק"_s;
  d.reportHeader = commonHeader(u"קרנות בתיק"_s);
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"קוד קרן"_s, {u"KEREN_NUM"_s}, 900), Column(u"תאור"_s, {u"TEUR"_s}, 2600),
               Column(u"סכום"_s, {u"OPEN_SCHOM"_s}, 1500, u"#,##0.00"_s),
               Column(u"יתרה"_s, {u"HOV_SCHOM"_s}, 1500, u"#,##0.00"_s),
               Column(u"נכון לתאריך"_s, {u"IDKU_DT"_s}, 1300, kDmy)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter();
  d.reportFooter = Band(u"Section5"_s);
  // Only OPEN_SCHOM is added up; the balance column HOV_SCHOM gets no total.
  d.totals = {Total(Aggregate::Sum, u"OPEN_SCHOM"_s, u"סה\"כ :"_s, u"\"₪\" #,##0.00"_s, u"OPEN_SCHOM"_s)};
  // A principal whose kind is missing from the code list is printed too, with no text.
  Report r(d, kont().query(u"SELECT KRANOT.*, (SELECT TEUR FROM TABLES1 WHERE TABLE_NUM = '0004' AND "
                           u"KOD_NUM_1 = KRANOT.KEREN_NUM ORDER BY rowid LIMIT 1) AS TEUR FROM KRANOT "
                           u"WHERE TIK_NUM = ? ORDER BY KEREN_NUM, rowid"_s,
                           {h.tikNum}));
  setHeader(r, h, true);
  return r;
}

// Runs no query of its own. The rows are the lines handed in, the breakdown comes as numbers in f,
// and the other sums come in s as finished texts that are printed as they are. The caller must
// therefore pass lines, figures and texts that belong to the same file and period.
Report HishbonReport(const TikCardHeader& h, const Recordset& lines, const AccountFigures& f,
                     const HishbonSheet& s) {
  ReportDecl d;
  d.name = u"DataReportTHishbon"_s;
  d.caption = u"דף חשבון"_s;
  const Font bold(11, true);
  // The period and the lawyer's line are added to the shared header. Their three named labels are
  // filled below, after setHeader has filled the common ones.
  d.reportHeader = commonHeader(u"דף חשבון"_s, {{Label({}, u"מ- תאריך :"_s, 1400, Align::Right, bold),
                                                 Label(u"LabelDateFrom"_s, {}, 2600),
                                                 Label({}, u"עד - תאריך :"_s, 1200, Align::Right, bold),
                                                 Label(u"LabelDateTo"_s, {}, 0)},
                                                {Label(u"LabelZociAdv"_s, {}, 0, Align::Right, bold)}});
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"ת. ערך "_s, {u"ERECH_DT"_s}, 1100, kDmy), Column(u"ת. תשלום "_s, {u"PAY_DT"_s}, 1100, kDmy),
               Column(u"סכום "_s, {u"SCHUM"_s}, 1300, u"#,##0.00"_s), Column(u"חייב"_s, {u"H_NUM"_s}, 500),
               Column(u"סוג"_s, {u"SUG_TNUA"_s}, 700), Column(u"קוד"_s, {u"KOD_TNUA"_s}, 600),
               Column(u"תאור"_s, {u"TEUR"_s}, 2000), Column(u"אסמכתא"_s, {u"ASMACHTA"_s}, 1200)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter();
  // One footer line: a fixed caption and an empty slot with the given name. Each name used here
  // needs its own setCaption call below, otherwise the slot stays empty.
  const auto pair = [&](const QString& caption, const QString& name) {
    return QList<Label>{Label({}, caption, 2600, Align::Right, bold), Label(name, {}, 0)};
  };
  // The footer runs from the totals and balances to the breakdown of the charges and then that of
  // the credits. The two headings between them are fixed texts without a name.
  d.reportFooter = Band(u"Section5"_s,
                        {pair(u"סה\"כ חיוב"_s, u"LabelHiov"_s), pair(u"סה\"כ זיכוי"_s, u"LabelZecoi"_s),
                         pair(u"שולם ע\"ח (לפני פתיחה)"_s, u"LabelPayed"_s),
                         pair(u"יתרת חוב"_s, u"LabelScum_TO_DT"_s), pair(u"נכון ל-"_s, u"LabelDT_TO_DT"_s),
                         pair(u"יתרה משוערכת להיום"_s, u"LabelScum_TODAY"_s),
                         {Label({}, u"פירוט חיוב"_s, 0, Align::Right, Font(11, true, true))},
                         pair(u"סה\"כ קרנות"_s, u"LabelSum_Kranot"_s), pair(u"סה\"כ הוצאות"_s, u"LabelSum_Hosaot"_s),
                         pair(u"סה\"כ שכ\"ט"_s, u"LabelSum_Schar"_s), pair(u"סה\"כ הפרשים"_s, u"LabelSum_Hefresh"_s),
                         {Label({}, u"פירוט זיכוי"_s, 0, Align::Right, Font(11, true, true))},
                         pair(u"סה\"כ שולמו"_s, u"LabelSum_Takbul"_s),
                         pair(u"סה\"כ הקטנות"_s, u"LabelSum_Haktanot"_s), pair(u"סה\"כ אחר"_s, u"LabelSum_Aher"_s)},
                        false);
  Report r(d, lines);
  setHeader(r, h, true);
  // A null QDate turns into an empty text, so a period without a start or an end leaves that place
  // blank.
  r.setCaption(u"Section4"_s, u"LabelDateFrom"_s, s.from.toString(kDmy));
  r.setCaption(u"Section4"_s, u"LabelDateTo"_s, s.to.toString(kDmy));
  r.setCaption(u"Section4"_s, u"LabelZociAdv"_s, s.zociAdv);
  const QString footer = u"Section5"_s;
  r.setCaption(footer, u"LabelHiov"_s, s.hiov);
  r.setCaption(footer, u"LabelZecoi"_s, s.zecoi);
  r.setCaption(footer, u"LabelPayed"_s, s.payed);
  r.setCaption(footer, u"LabelScum_TO_DT"_s, s.scumToDt);
  r.setCaption(footer, u"LabelDT_TO_DT"_s, s.dateToDt);
  r.setCaption(footer, u"LabelScum_TODAY"_s, s.scumToday);
  // From here the values are optional numbers, not texts, and groupText turns a missing one into
  // zero. A sheet without expenses thus shows a zero beside that caption.
  r.setCaption(footer, u"LabelSum_Kranot"_s, groupText(f.groups.kranot));
  r.setCaption(footer, u"LabelSum_Hosaot"_s, groupText(f.groups.hosaot));
  r.setCaption(footer, u"LabelSum_Schar"_s, groupText(f.groups.schar));
  r.setCaption(footer, u"LabelSum_Hefresh"_s, groupText(f.groups.hefresh));
  r.setCaption(footer, u"LabelSum_Takbul"_s, groupText(f.groups.takbul));
  r.setCaption(footer, u"LabelSum_Haktanot"_s, groupText(f.groups.haktanot));
  r.setCaption(footer, u"LabelSum_Aher"_s, groupText(f.groups.aher));
  return r;
}

// Prints all notices of the file when hodaNum is empty, otherwise only the lines with that number.
// Each record of the query is turned into six rows of a new Recordset, and the report runs over
// that one. The header has no file block, so the file number is repeated inside each notice block.
Report HodaotReport(const TikCardHeader& h, const QString& hodaNum) {
  ReportDecl d;
  d.name = u"DataReportHodaot"_s;
  d.caption = u"דו\"ח הודעות"_s;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"דו\"ח הודעות"_s, 0, Align::Center, Font(20, true, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(11, true))},
                                        {Label(u"LabelDate"_s, {}, 0, Align::Left, Font(11))}});
  d.pageHeader = Band(u"Section2"_s);
  // A block of captions and values for each notice line, closed by its details across the page.
  d.columnCaptions = false;
  d.blockRows = true;
  // The headings are empty because each row brings its own captions as data in CAPTION1 and
  // CAPTION2. HODA_NUM and SCHOM are also in the rows but are not printed as columns.
  d.columns = {Column({}, {u"CAPTION1"_s}, 1500), Column({}, {u"VALUE1"_s}, 3500), Column({}, {u"CAPTION2"_s}, 1500),
               Column({}, {u"VALUE2"_s}, 2500)};
  d.pageFooter = standardPageFooter();
  d.reportFooter = Band(u"Section5"_s);
  // Adds up SCHOM, which is filled only on the first of the six rows. A notice line of 500 thus
  // adds 500 to the total; repeated on each row it would add 3,000.
  d.totals = {Total(Aggregate::Sum, u"SCHOM"_s, u"סה\"כ : "_s, u"#,##0.00 \"₪\""_s)};
  // Each notice line once, with its own debtor and its own creditor.
  QString sql =
      u"SELECT HODAOT.*, "
      u"(SELECT L_NAME FROM HAIAV WHERE NUM_TIK = HODAOT.TIK_NUM AND NUM = HODAOT.H_NUM ORDER BY rowid LIMIT 1) AS HIAV_L_NAME, "
      u"(SELECT F_NAME FROM HAIAV WHERE NUM_TIK = HODAOT.TIK_NUM AND NUM = HODAOT.H_NUM ORDER BY rowid LIMIT 1) AS HIAV_F_NAME, "
      u"(SELECT L_NAME FROM ZOCI WHERE NUM_TIK = HODAOT.TIK_NUM AND NUM = HODAOT.Z_NUM ORDER BY rowid LIMIT 1) AS ZOCI_L_NAME, "
      u"(SELECT F_NAME FROM ZOCI WHERE NUM_TIK = HODAOT.TIK_NUM AND NUM = HODAOT.Z_NUM ORDER BY rowid LIMIT 1) AS ZOCI_F_NAME "
      u"FROM HODAOT WHERE TIK_NUM = ?"_s;
  // Values are bound by position, so they must be appended in the order of the question marks in
  // the text.
  QVariantList params{h.tikNum};
  if (!hodaNum.isEmpty()) {
    sql += u" AND HODA_NUM = ?"_s;
    params << hodaNum;
  }
  // Added last because the optional condition has to stand before ORDER BY. Sorting by number and
  // line after the date keeps the lines of one notice together.
  sql += u" ORDER BY HODA_DT, HODA_NUM, LINE_NUM, rowid"_s;
  // The two lambdas below hold this Recordset by reference and read it by row number, so it must
  // live as long as they are used.
  const Recordset notices = kont().query(sql, params);
  // Gives the formatted text of one field, or an empty text when the query has no such column. The
  // row must be below recordCount, as it is in the loop.
  const auto field = [&](int row, const QString& name, const QString& format = {}) {
    const int i = notices.fieldIndex(name);
    return i < 0 ? QString() : formatValue(notices.rows()[row].at(i), format);
  };
  // Joins the parts that are not blank with single spaces. A debtor 01 without a last name prints
  // as the number and the first name, with no gap between them.
  const auto joined = [&](int row, const QStringList& names) {
    QStringList parts;
    for (const QString& n : names)
      if (const QString v = field(row, n).trimmed(); !v.isEmpty()) parts << v;
    return parts.join(u' ');
  };
  // Each inner list holds six values in the order of the field names given to the Recordset at the
  // end: number, sum, then two pairs of caption and value.
  QList<QVariantList> lines;
  for (int r = 0; r < notices.recordCount(); ++r) {
    const QVariant schom = notices.rows()[r].at(notices.fieldIndex(u"SCHOM"_s));
    // A null sum prints as nothing instead of a lone currency sign; 1234.5 prints as 1,234.50
    // followed by the sign. The number itself stays in schom for the total.
    const QString amount = schom.isNull() ? QString() : formatValue(schom, u"#,##0.00"_s) + u"  ₪"_s;
    // The notice's number and sum on its first row, for the report's total.
    lines << QVariantList{field(r, u"HODA_NUM"_s), schom, u"מס' תיק :"_s, field(r, u"TIK_NUM"_s, u"00-00000-00-0"_s),
                          u"קוד אירוע :"_s, field(r, u"CODE_AIROA"_s)}
          << QVariantList{QVariant(), QVariant(), u"מזהה הודעה :"_s, field(r, u"HODA_NUM"_s), u"ת. הודעה :"_s,
                          field(r, u"HODA_DT"_s, kDmy)}
          << QVariantList{QVariant(), QVariant(), u"מס' הליך :"_s, field(r, u"ALICH_NUM"_s), u"מס' קובץ :"_s,
                          field(r, u"MISHL_NUM"_s)}
          << QVariantList{QVariant(), QVariant(), u"חייב :"_s,
                          joined(r, {u"H_NUM"_s, u"HIAV_L_NAME"_s, u"HIAV_F_NAME"_s}), u"זוכה :"_s,
                          joined(r, {u"Z_NUM"_s, u"ZOCI_L_NAME"_s, u"ZOCI_F_NAME"_s})}
          << QVariantList{QVariant(), QVariant(), u"רשומה :"_s, field(r, u"SIDURI_NUM"_s), u"סכום :"_s, amount}
          << QVariantList{QVariant(), QVariant(), u"פרטים\n"_s + field(r, u"MELEL_HOD"_s), QString(), QString(),
                          QString()};
  }
  // The names are matched to the values by position, so a value added to the rows above needs its
  // name at the same place here.
  Report rep(d, Recordset({u"HODA_NUM"_s, u"SCHOM"_s, u"CAPTION1"_s, u"VALUE1"_s, u"CAPTION2"_s, u"VALUE2"_s}, lines));
  // This sheet's Section4 has only LabelDate, hence no file block.
  setHeader(rep, h, false);
  return rep;
}

// Prints the records of one proceeding from the database at alichDatabasePath, not from the one
// that the other queries here use. Each record becomes eight rows of captions and values, the last
// of them blank to part it from the next, so two records make sixteen rows.
Report AlichReport(const TikCardHeader& h, const QString& alichNum) {
  ReportDecl d;
  d.name = u"DataReportAlichim"_s;
  d.caption = u"הליך בתיק"_s;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"הליך בתיק"_s, 0, Align::Center, Font(20, true, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(11, true))},
                                        {Label(u"LabelDate"_s, {}, 0, Align::Left, Font(11))},
                                        {Label({}, u"מס' תיק :"_s, 1400, Align::Right, Font(11, true)),
                                         Label(u"LabelTikNum"_s, {}, 0)}},
                       true);
  // As on the notices sheet, the captions are data in the rows, so the columns have no headings.
  d.columnCaptions = false;
  d.columns = {Column({}, {u"CAPTION1"_s}, 1500), Column({}, {u"VALUE1"_s}, 3000), Column({}, {u"CAPTION2"_s}, 1500),
               Column({}, {u"VALUE2"_s}, 3000)};
  d.pageFooter = standardPageFooter();
  d.reportFooter = Band(u"Section5"_s);

  // The same number can have several records in the file, which is why the rows are sorted by
  // request date and then by rowid.
  const Recordset alich = Database::open(alichDatabasePath())
                              .query(u"SELECT * FROM ALICH WHERE TIK_NUM = ? AND NUM = ? ORDER BY BAKASHA_DT, rowid"_s,
                                     {h.tikNum, alichNum});
  // Same rule as on the notices sheet, here over the proceeding's records: a column that is absent
  // gives an empty text.
  const auto field = [&](int row, const QString& name, const QString& format = {}) {
    const int i = alich.fieldIndex(name);
    return i < 0 ? QString() : formatValue(alich.rows()[row].at(i), format);
  };
  const QString money = u"#,##0.00"_s;
  QList<QVariantList> lines;
  for (int r = 0; r < alich.recordCount(); ++r) {
    // The first two rows say whom and where without captions, so their caption cells are empty
    // texts that keep the values in their columns.
    lines << QVariantList{QString(), field(r, u"NAME_TO_DO"_s), QString(), field(r, u"ADD_TO_DO"_s)}
          << QVariantList{QString(), field(r, u"ISHUV_TO_D"_s), QString(), field(r, u"MIK_TO_DO"_s)}
          << QVariantList{u"ת. בקשה :"_s, field(r, u"BAKASHA_DT"_s, kDmy), u"ת. ביצוע :"_s, field(r, u"DT_TO_DO"_s, kDmy)}
          << QVariantList{u"ת. מסירה :"_s, field(r, u"MESIRA_DT"_s, kDmy), u"חוב ביצוע :"_s, field(r, u"SCHUM"_s, money)}
          << QVariantList{u"הפקדה :"_s, field(r, u"AFKADA"_s, money), u"הוצאות :"_s, field(r, u"OTAZOT"_s, money)}
          << QVariantList{u"גורם אחראי :"_s, field(r, u"ACHRAI_BIZ"_s), u"הליך מקדים :"_s, field(r, u"ALICH_MAKD"_s)}
          << QVariantList{u"יוזם :"_s, field(r, u"YOZEM_K"_s), u"מלל :"_s, field(r, u"FILLER"_s)}
          << QVariantList{QString(), QString(), QString(), QString()};
  }
  // Four names for the four values of each row. There is no hidden sum here because the sheet
  // prints no total.
  Report rep(d, Recordset({u"CAPTION1"_s, u"VALUE1"_s, u"CAPTION2"_s, u"VALUE2"_s}, lines));
  // The header has its own LabelTikNum in place of the shared file block, so its two labels are
  // set directly and not through setHeader.
  rep.setCaption(u"Section4"_s, u"LabelDate"_s, h.workDate.toString(kDmy));
  rep.setCaption(u"Section4"_s, u"LabelTikNum"_s, formatTikHozlp(h.tikNum));
  return rep;
}

// The file is selected by tikNum alone; shownNumber appears only in the title. The sort fields are
// passed apart from the query, so the SQL must carry no ORDER BY. The result of BuildRemarksReport
// is handed on as it is, and a caller must test it before use.
std::optional<Report> Remarks2Report(const QString& tikNum, const QString& shownNumber) {
  return BuildRemarksReport(u"SELECT * FROM REMARKS2 WHERE TIK_NUM = ?"_s, u"הערות בתיק הוצל\"פ : "_s + shownNumber,
                            u"REM_DATE,REM_TIME"_s, u"Print"_s, {tikNum});
}

}  // namespace gvia
