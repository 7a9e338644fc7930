/*
 * Builds the card's printed reports: layouts made of bands, labels and columns, and the rows of
 * the form reports. Private builders set up the shared frames; the public layout functions take a
 * ReportDecl from one of them and some then set columns, totals or a band of their own. Layout and
 * rows meet by field name, so a column's field has to exist in the recordset printed with it.
 * FileReportRows reads the database and hands its texts to FormReportLines, which names the four
 * fields that formLayout's columns expect.
 */
#include "filecard/CardReports.h"

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/results/SharedLookups.h"

namespace gvia::report {

using namespace Qt::StringLiterals;

namespace {

const QString kMoney = u"₪ #,##0.00"_s;

// The frame of a list without its columns, which the caller must set. The subtitle line exists
// only when a text is given, so LabelTik is the second header line without one and the third with
// one. LabelTik starts empty and is filled by its name.
ReportDecl listLayout(const QString& name, const QString& title, double tikFontSize = 14.4,
                      const QString& subtitle = {}) {
  ReportDecl d;
  d.name = name;
  d.caption = title;
  QList<QList<Label>> header{{Label({}, title, 0, Align::Center, Font(24, true))}};
  if (!subtitle.isEmpty()) header.append({Label({}, subtitle, 0, Align::Center, Font(14.4, true))});
  header.append({Label(u"LabelTik"_s, {}, 0, Align::Center, Font(tikFontSize, true))});
  header.append({Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))});
  header.append({Label(u"LabelDate"_s, u"%d(dd/MM/yyyy)"_s, 0, Align::Left, Font(12))});
  d.reportHeader = Band(u"Section4"_s, header);
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  return d;
}

// Both party lists share these eight columns, so a change here alters both. The name also picks
// the font of the file-number line: DataReportZocim gets 15.6, another name 14.4.
ReportDecl partiesLayout(const QString& name, const QString& title) {
  ReportDecl d = listLayout(name, title, name == u"DataReportZocim"_s ? 15.6 : 14.4);
  d.columns = {Column(u"מס\"ד"_s, {u"NUMINTIK"_s}, 600),  Column(u"שם פרטי"_s, {u"FNAME"_s}, 1200),
               Column(u"שם משפחה"_s, {u"LNAME"_s}, 1400), Column(u"ת.ז."_s, {u"ID"_s}, 1100),
               Column(u"רחוב"_s, {u"STREET"_s}, 1500),    Column(u"מס'"_s, {u"STNUM"_s}, 500),
               Column(u"עיר/ישוב"_s, {u"CITY"_s}, 1200),  Column(u"טלפון"_s, {u"TEL1"_s}, 1200)};
  return d;
}

// Title and print date; no line of column captions; captions and values in four columns.
ReportDecl formLayout(const QString& name, const QString& title, int width) {
  ReportDecl d;
  d.name = name;
  d.caption = title;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, title, 0, Align::Center, Font(24, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 0, Align::Left, Font(12, true, true))},
                                        {Label(u"LabelDate"_s, u"%d(dd/MM/yyyy)"_s, 0, Align::Left, Font(12))}});
  d.columnCaptions = false;
  d.detailFont = Font(12);
  // Each caption and value pair takes half the width, about a third of it for the caption. Integer
  // division drops remainders: 7937 gives captions of 1322 and values of 3968 - 1322 = 2646,
  // together 7936. Taking the value as the rest of the half keeps the four columns within the
  // width.
  const int caption = width / 6;
  const int value = width / 2 - caption;
  d.columns = {Column({}, {u"CAPTION1"_s}, caption), Column({}, {u"VALUE1"_s}, value),
               Column({}, {u"CAPTION2"_s}, caption), Column({}, {u"VALUE2"_s}, value)};
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  return d;
}

}  // namespace

ReportDecl DataReportTik() { return formLayout(u"DataReportTik"_s, u"פרטי תיק"_s, 7937); }

ReportDecl DataReportPskdin() {
  ReportDecl d = formLayout(u"DataReportPskdin"_s, u"פרטי פס\"ד"_s, 8511);
  // formLayout sets no page header and no file-number line; this adds both.
  d.pageHeader = Band(u"Section2"_s, {{Label(u"LabelTik"_s, {}, 0, Align::Center, Font(14.4, true))}}, true);
  return d;
}

// A line shorter than four texts is filled up with empty ones, because value(i) gives an empty
// string past the end; a fifth text would be dropped. No lines give a recordset with the four
// field names and no rows.
Recordset FormReportLines(const QList<QStringList>& lines) {
  QList<QVariantList> rows;
  for (const QStringList& line : lines) {
    QVariantList row;
    for (int i = 0; i < 4; ++i) row << line.value(i);
    rows << row;
  }
  return Recordset({u"CAPTION1"_s, u"VALUE1"_s, u"CAPTION2"_s, u"VALUE2"_s}, rows);
}

Recordset FileReportRows(const QString& path, const QString& tikNum) {
  // The file prints whatever its type, client or lawyer: one without a lawyer chosen, or whose
  // client or type row is gone, prints with that line empty rather than as a blank page. Its
  // lawyer is found as its papers find him (FileLawyerRow), in whatever width each side keeps.
  const Database db = Database::open(path);
  const QVariant aodNum = db.scalar(u"SELECT AodNum FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  const QString lawyer = NamesNoLawyer(aodNum.toString()) ? QString() : FileLawyerRow(db, aodNum.toString());
  // The left joins keep the TIKIM row when the type, client or lawyer has no match. Parameters
  // follow the question marks in the text: the lawyer's stands in the last join, ahead of the file
  // number. Moved to WHERE, the lawyer's condition would drop a file without a lawyer.
  const Recordset rows = OpenQuery(
      path,
      u"SELECT TIKIM.TikNum, TIKIM.Sog_Tik, SOGTIK.NAME AS TypeName, TIKIM.TARKAB, TIKIM.KISHOR,"
      " TIKIM.TikHozlp, TIKIM.TikMikoshar, LAKOH.NUM AS LakohNum, LAKOH.FNAME AS LakohFirst,"
      " LAKOH.LNAME AS LakohLast, ADVOCATE.NUM AS AdvNum, ADVOCATE.FNAME AS AdvFirst,"
      " ADVOCATE.LNAME AS AdvLast FROM ((TIKIM LEFT JOIN SOGTIK ON SOGTIK.CODE = TIKIM.Sog_Tik)"
      " LEFT JOIN LAKOH ON LAKOH.NUM = TIKIM.LAKOHNUM) LEFT JOIN ADVOCATE ON ADVOCATE.NUM = ?"
      " WHERE TIKIM.TikNum = ?"_s,
      {lawyer, tikNum});
  // Empty parts go before the join, so a missing one leaves no stray space: type code 2 without a
  // name gives "2", not "2 " with a trailing space.
  auto joined = [](QStringList parts) {
    parts.removeAll(QString());
    return parts.join(u' ');
  };
  QList<QStringList> lines;
  // A row of the query gives six lines. A file number not found in TIKIM gives none, and the
  // report then has no rows.
  for (Recordset r = rows; !r.eof(); r.moveNext()) {
    // A null number is caught here so that the mask is not applied to a missing value; its caption
    // still prints.
    const QString hozlp = r.isNull(u"TikHozlp"_s) ? QString() : formatValue(r.value(u"TikHozlp"_s), u"00-00000-00-0"_s);
    lines << QStringList{u"מס' תיק:"_s, r.text(u"TikNum"_s), u"סוג תיק:"_s,
                         joined({r.text(u"Sog_Tik"_s), r.text(u"TypeName"_s)})}
          << QStringList{u"תאריך קבלה:"_s, formatValue(r.value(u"TARKAB"_s), u"dd/MM/yyyy"_s), u"מס' קישור:"_s,
                         r.text(u"KISHOR"_s)}
          << QStringList{u"תיק הוצל\"פ:"_s, hozlp, u"לישכה :"_s, QString()}
          << QStringList{u"תיק מקושר:"_s, r.text(u"TikMikoshar"_s), QString(), QString()}
          << QStringList{u"לקוח:"_s, joined({r.text(u"LakohNum"_s), r.text(u"LakohFirst"_s), r.text(u"LakohLast"_s)}),
                         QString(), QString()}
          << QStringList{u"עו\"ד מטפל:"_s, joined({r.text(u"AdvNum"_s), r.text(u"AdvFirst"_s), r.text(u"AdvLast"_s)}),
                         QString(), QString()};
  }
  return FormReportLines(lines);
}

ReportDecl DataReportZocim() { return partiesLayout(u"DataReportZocim"_s, u"אינדקס זוכים"_s); }
ReportDecl DataReportHiavim() { return partiesLayout(u"DataReportHiavim"_s, u"אינדקס חייבים"_s); }

// No total is declared here: a plain sum of Scom would add debits and credits together, and the
// mark that tells them apart is a column of its own.
ReportDecl DataReportPeolot() {
  ReportDecl d = listLayout(u"DataReportPeolot"_s, u"אינדקס פעולות"_s);
  d.columns = {Column(u"מס\"ד"_s, {u"NUMINTIK"_s}, 700),
               Column(u"קוד"_s, {u"CODEPEOLA"_s}, 600),
               Column(u"תאור"_s, {u"NAME"_s}, 2400),
               Column(u"תאריך"_s, {u"TARPEOLA"_s}, 1100, u"dd/MM/yyyy"_s),
               Column(u"סכום"_s, {u"Scom"_s}, 1400, kMoney, Align::Left),
               Column(u"ח/ז"_s, {u"HOVA_ZCOT"_s}, 400),
               Column(u"תוכן הפעולה :"_s, {u"SIPOR"_s}, 2100)};
  return d;
}

ReportDecl DataReportKranot() {
  ReportDecl d = listLayout(u"DataReportKranot"_s, u"אינדקס קרנות"_s);
  d.captionFont = Font(12, true, true);
  // The two names are qualified with their tables because a plain NAME would not tell the kind
  // from the calculation method.
  d.columns = {Column(u"מס\"ד"_s, {u"NUMINTIK"_s}, 700),
               Column(u"קוד"_s, {u"SOGKRN"_s}, 600),
               Column(u"תאור"_s, {u"SOGKEREN.NAME"_s}, 2200),
               Column(u"תאריך"_s, {u"TARKEREN"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"סכום"_s, {u"SCHOM"_s}, 1600, kMoney, Align::Left),
               Column(u"שיטת חישוב"_s, {u"SOGHISHOV.NAME"_s}, 2400)};
  d.totals = {Total(Aggregate::Sum, u"SCHOM"_s, u" : סה\"כ"_s, kMoney, u"SCHOM"_s)};
  return d;
}

ReportDecl DataReportChecks() {
  ReportDecl d = listLayout(u"DataReportChecks"_s, u"אינדקס שטרות/שיקים"_s);
  d.captionFont = Font(12, true, true);
  d.columns = {Column(u"מס\"ד"_s, {u"NUMINTIK"_s}, 600),
               Column(u"מס' שטר"_s, {u"SHTARNUM"_s}, 1000),
               Column(u"בנק"_s, {u"BANK"_s}, 500),
               Column(u"שם בנק"_s, {u"NAME"_s}, 1700),
               Column(u"סניף"_s, {u"SNIF"_s}, 600),
               Column(u"מס' חשבון"_s, {u"HESHBON"_s}, 1200),
               Column(u"תאריך פרעון"_s, {u"TARSHTAR"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"סכום"_s, {u"SCHOM"_s}, 1500, kMoney, Align::Left)};
  d.totals = {Total(Aggregate::Sum, u"SCHOM"_s, u" : סה\"כ"_s, kMoney, u"SCHOM"_s)};
  return d;
}

ReportDecl DataReportHeshbon_AL() {
  ReportDecl d = listLayout(u"DataReportHeshbon_AL"_s, u"דף חשבון"_s, 14.4, u"עו\"ד מול לקוח"_s);
  d.columns = {Column(u"מס\"ד"_s, {u"NUMINTIK"_s}, 700),
               Column(u"קוד"_s, {u"CODE"_s}, 600),
               Column(u"תאור"_s, {u"NAME"_s}, 2600),
               Column(u"תאריך"_s, {u"TARPEOLA"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"סכום"_s, {u"Scom"_s}, 1600, kMoney, Align::Left),
               Column(u"ח/ז"_s, {u"HOVA_ZCOT"_s}, 500)};
  // Replaces the empty Section5 of listLayout. Captions have no name, while the label of a figure
  // has one and starts at "0"; whoever fills the figures depends on these names, so renaming one
  // here means changing the filling code too.
  d.reportFooter = Band(u"Section5"_s,
                        {{Label({}, u"סה\"כ הועבר ע\"ח :"_s, 1800, Align::Right, Font(12, true)),
                          Label({}, u"פקדון"_s, 800), Label(u"LabelSumPkdon"_s, u"0"_s, 1200, Align::Left),
                          Label({}, u"הוצאות"_s, 800), Label(u"LabelSumHozaot"_s, u"0"_s, 1200, Align::Left),
                          Label({}, u"שכ\"ט"_s, 600), Label(u"LabelSumSct"_s, u"0"_s, 1200, Align::Left)},
                         {Label({}, u"סה\"כ  התקבל מהלקוח  :"_s, 2600, Align::Right, Font(12, true)),
                          Label(u"LabelHitkabil"_s, u"0"_s, 1600, Align::Left)},
                         {Label({}, u"סה\"כ  בפקדון :"_s, 2600, Align::Right, Font(12, true)),
                          Label(u"LabelSumAllPikadon"_s, u"0"_s, 1600, Align::Left)},
                         {Label({}, u"סה\"כ  הועבר ללקוח  :"_s, 2600, Align::Right, Font(12, true)),
                          Label(u"LabelHohzar"_s, u"0"_s, 1600, Align::Left)},
                         {Label({}, u"יתרה בפקדון :"_s, 2600, Align::Right, Font(12, true)),
                          Label(u"LabelPikadonYetra"_s, u"0"_s, 1600, Align::Left)}},
                        true);
  return d;
}

}  // namespace gvia::report
