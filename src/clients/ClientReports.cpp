/*
 * Declares three printed reports as plain data and, for the files report, reshapes the query's
 * rows to fit its declaration. Columns, groups and totals find their values by field name, so a
 * name here must match the one the rows carry. The client list and the cheques report name fields
 * of their own queries, while the files report names those that TikimForLakohLayoutRows makes.
 * That function and DataReportTikimForLakoh therefore have to change together.
 */
#include "clients/ClientReports.h"

namespace gvia::report {

using namespace Qt::StringLiterals;

namespace {

// Puts the title and print-date lines first and the caller's lines below them. Labels with a name
// can be found and filled later, as LabelDate is left empty here; those with an empty name are
// fixed captions.
Band header(const QString& title, const QList<QList<Label>>& more) {
  QList<QList<Label>> lines{{Label(u"LabelTopTitle"_s, title, 0, Align::Center, Font(20, true))},
                            {Label({}, u"תאריך הדפסה"_s, 1500, Align::Right, Font(12, true, true)),
                             Label(u"LabelDate"_s, {}, 0, Align::Right, Font(12))}};
  lines += more;
  return Band(u"Section4"_s, lines, false);
}

// Both patterns group thousands and keep two decimals, so 1234.5 reads 1,234.50; kShekel puts the
// currency sign before it, quoted so that it is taken as literal text.
const QString kMoney = u"#,##0.00"_s;
const QString kShekel = u"\"₪\" #,##0.00"_s;

}  // namespace

ReportDecl DataReportLakohot() {
  ReportDecl d;
  d.name = u"DataReportLakohot"_s;
  d.caption = u"אינדקס לקוחות"_s;
  d.reportHeader =
      header(u"אינדקס לקוחות"_s, {{Label(u"LabelTitle"_s, {}, 0, Align::Center, Font(12, true))}});
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"מספר"_s, {u"NUM"_s}, 900),        Column(u"שם פרטי"_s, {u"FNAME"_s}, 1400),
               Column(u"שם משפחה"_s, {u"LNAME"_s}, 1700), Column(u"ת.ז."_s, {u"ID"_s}, 1200),
               Column(u"רחוב"_s, {u"STREET"_s}, 1400),    Column(u"מס'"_s, {u"STNUM"_s}, 600),
               Column(u"עיר/ישוב"_s, {u"CITY"_s}, 1300),  Column(u"טלפון"_s, {u"TEL1"_s}, 1200)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  // One row is one person here, so the count names no field; the files report, with five rows to a
  // file, has to name one.
  d.totals = {Total(Aggregate::Count, {}, u"סה\"כ :"_s)};
  return d;
}

ReportDecl DataReportLakohChecks() {
  ReportDecl d;
  d.name = u"DataReportLakohChecks"_s;
  d.caption = u"דו\"ח לקוח צ'יקם"_s;
  d.landscape = true;
  d.reportHeader = header(u"צ'יק/שטר ללקוח"_s, {{Label({}, u"שם לקוח:"_s, 1500, Align::Right, Font(12, true)),
                                                 Label(u"LabelLakoh"_s, {}, 0, Align::Right, Font(12))}});
  d.pageHeader = Band(u"Section2"_s);
  // These names are the fields and aliases of LakohChecksRows. The status column takes SIMON1, the
  // stored position, although the query brings the STATUS text as well.
  d.columns = {Column(u"תיק פנימי"_s, {u"TIKNUM"_s}, 960),
               Column(u"מס' קישור"_s, {u"KISHOR"_s}, 1300),
               Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1500, u"00-00000-00-0"_s),
               Column(u"סטטוס"_s, {u"SIMON1"_s}, 700),
               Column(u"חייב עיקרי"_s, {u"LNAME"_s, u"FNAME"_s}, 2900),
               Column(u"בנק"_s, {u"BANK"_s}, 600),
               Column(u"סניף"_s, {u"SNIF"_s}, 700),
               Column(u"מס' שטר"_s, {u"SHTARNUM"_s}, 1200),
               Column(u"ת. פרעון"_s, {u"TARSHTAR"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"סכום"_s, {u"SCHOM"_s}, 1500, kMoney, Align::Left)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::Sum, u"SCHOM"_s, u"סה\"כ  :"_s, u"\"₪ \"#,##0.00"_s, u"SCHOM"_s)};
  return d;
}

ReportDecl DataReportTikimForLakoh() {
  ReportDecl d;
  d.name = u"DataReportTikimForLakoh"_s;
  d.caption = u"תיקים ללקוח"_s;
  d.landscape = true;
  d.reportHeader = header(u"תיקים ללקוח"_s, {{Label({}, u"שם לקוח:"_s, 1500, Align::Right, Font(12, true)),
                                              Label(u"LabelLakoh"_s, {}, 0, Align::Right, Font(12))}});
  d.pageHeader = Band(u"Section2"_s);
  // LINE, SIDE and SIDE_VALUE have no heading because their meaning changes from line to line; the
  // captions come in the rows themselves.
  d.columns = {Column({}, {u"LINE"_s}, 3200),
               Column(u"פקדון"_s, {u"COL_PKDON"_s}, 1700, kMoney, Align::Left),
               Column(u"הוצאות"_s, {u"COL_HOZAOT"_s}, 1700, kMoney, Align::Left),
               Column(u"שכ\"ט"_s, {u"COL_SCT"_s}, 1700, kMoney, Align::Left),
               Column({}, {u"SIDE"_s}, 1500),
               Column({}, {u"SIDE_VALUE"_s}, 1900, kShekel, Align::Left)};
  // FILE_HEAD is repeated on all five lines of a file, which keeps them in one block. TIKNUM would
  // not do, being filled on the first line alone.
  d.groups = {Group(u"FILE_HEAD"_s, u"תיק פנימי "_s)};
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter =
      Band(u"Section5"_s, {{Label({}, u"סה\"כ בכל התיקים"_s, 0, Align::Center, Font(14, true))}});
  // The totals read the stored fields, not the printed COL_ columns, which mix different amounts.
  // With a principal of 1000, 200 transferred and a balance of 800, COL_PKDON would add up to 2000
  // where KEREN gives 1000. Likewise, counting rows instead of TIKNUM values would give five per
  // file.
  d.totals = {Total(Aggregate::Count, u"TIKNUM"_s, u"סה\"כ תיקים :"_s),
              Total(Aggregate::Sum, u"KEREN"_s, u"סה\"כ קרן חוב : פקדון"_s, kShekel),
              Total(Aggregate::Sum, u"HOZAOT"_s, u"סה\"כ קרן חוב : הוצאות"_s, kShekel),
              Total(Aggregate::Sum, u"SCT"_s, u"סה\"כ קרן חוב : שכ\"ט"_s, kShekel),
              Total(Aggregate::Sum, u"SHOLAM_TO_PKDON"_s, u"סה\"כ הועבר לקרן : פקדון"_s, kShekel),
              Total(Aggregate::Sum, u"SHOLAM_TO_HOZAOT"_s, u"סה\"כ הועבר לקרן : הוצאות"_s, kShekel),
              Total(Aggregate::Sum, u"SHOLAM_TO_SCT"_s, u"סה\"כ הועבר לקרן : שכ\"ט"_s, kShekel),
              Total(Aggregate::Sum, u"HETABIL_M_LAKOH"_s, u"סה\"כ תקבול הוצאות מהזוכה:"_s, kShekel),
              Total(Aggregate::Sum, u"HOHZAR_L_LAKOH"_s, u"סה\"כ החזר הוצאות לזוכה:"_s, kShekel),
              Total(Aggregate::Sum, u"YETRAT_PKDON"_s, u"סה\"כ יתרה: פקדון"_s, kShekel),
              Total(Aggregate::Sum, u"YETRAT_HOZAOT"_s, u"סה\"כ יתרה: הוצאות"_s, kShekel),
              Total(Aggregate::Sum, u"YETRAT_SCT"_s, u"סה\"כ יתרה: שכ\"ט"_s, kShekel),
              Total(Aggregate::Sum, u"YETRA"_s, u"סה\"כ בכל התיקים : חוב"_s, kShekel),
              Total(Aggregate::Sum, u"TSHLOMIM"_s, u"סה\"כ בכל התיקים : שולם"_s, kShekel),
              Total(Aggregate::Sum, u"YETRAT_TIK"_s, u"סה\"כ בכל התיקים : יתרה"_s, kShekel)};
  return d;
}

// Gives five rows of 22 values per file: the heading, six grid cells and fifteen stored fields.
// Three files make 15 rows, with TIKNUM filled on rows 1, 6 and 11; no files make a recordset with
// its field names and no rows.
Recordset TikimForLakohLayoutRows(const Recordset& files) {
  // A field that a total of DataReportTikimForLakoh reads must be listed here, or it is missing
  // from the laid-out rows.
  static const QStringList stored{u"TIKNUM"_s,        u"KEREN"_s,           u"HOZAOT"_s,
                                  u"SCT"_s,           u"SHOLAM_TO_PKDON"_s, u"SHOLAM_TO_HOZAOT"_s,
                                  u"SHOLAM_TO_SCT"_s, u"HETABIL_M_LAKOH"_s, u"HOHZAR_L_LAKOH"_s,
                                  u"YETRAT_PKDON"_s,  u"YETRAT_HOZAOT"_s,   u"YETRAT_SCT"_s,
                                  u"YETRA"_s,         u"TSHLOMIM"_s,        u"YETRAT_TIK"_s};
  QStringList names{u"FILE_HEAD"_s, u"LINE"_s, u"COL_PKDON"_s, u"COL_HOZAOT"_s,
                    u"COL_SCT"_s,   u"SIDE"_s, u"SIDE_VALUE"_s};
  // The order of names must follow the order in which each row is filled below, as values are
  // matched to names by position.
  names += stored;
  QList<QVariantList> rows;
  // Stepping through the records moves the cursor, so it is done on a copy and the caller's
  // recordset stays as it was.
  Recordset f = files;
  for (f.moveFirst(); !f.eof(); f.moveNext()) {
    // The heading opens with the file number, so files with different numbers get different
    // headings even when the debtor and type are the same. The words before the number come from
    // the group's own prefix.
    const QString head = f.text(u"TIKNUM"_s) + u"   תיק הוצל\"פ "_s +
                         formatValue(f.value(u"TikHozlp"_s), u"00-00000-00-0"_s) + u"   מס. קישור "_s +
                         f.text(u"Kishor"_s) + u"   חייב עיקרי (01) "_s + f.text(u"LNAME"_s) + u' ' +
                         f.text(u"FNAME"_s) + u"   סוג תיק "_s + f.text(u"NAME"_s);
    // Reads from the record the cursor is on, so the lines must be built before moveNext.
    const auto v = [&f](const char16_t* field) { return f.value(QString::fromUtf16(field)); };
    // Nothing is calculated here: the signs in the captions are text, and the balances are printed
    // as stored. Each line needs exactly six cells, so the empty ones must stay; dropping one
    // would shift the stored fields after it under the wrong names.
    const QList<QVariantList> lines{
        {u"קרן חוב (+) :"_s, v(u"KEREN"), v(u"HOZAOT"), v(u"SCT"), u"החוב בתיק"_s, v(u"YETRA")},
        {u"הועבר ע\"ח קרן (-):"_s, v(u"SHOLAM_TO_PKDON"), v(u"SHOLAM_TO_HOZAOT"), v(u"SHOLAM_TO_SCT"),
         u"שולם בתיק"_s, v(u"TSHLOMIM")},
        {u"תקבול הוצאות מהזוכה (+)  :"_s, v(u"HETABIL_M_LAKOH"), {}, {}, u"היתרה בתיק"_s, v(u"YETRAT_TIK")},
        {u"החזר הוצאות לזוכה (-): "_s, v(u"HOHZAR_L_LAKOH"), {}, {}, {}, {}},
        {u"יתרה :"_s, v(u"YETRAT_PKDON"), v(u"YETRAT_HOZAOT"), v(u"YETRAT_SCT"), {}, {}}};
    for (int i = 0; i < lines.size(); ++i) {
      QVariantList row{head};
      row += lines.at(i);
      // Lines two to five get empty values, still one per field to keep the row's length.
      // Repeating the amounts would make a KEREN of 1000 count as 5000 in the totals.
      for (const QString& field : stored) row << (i == 0 ? f.value(field) : QVariant());
      rows << row;
    }
  }
  return Recordset(names, rows);
}

}  // namespace gvia::report
