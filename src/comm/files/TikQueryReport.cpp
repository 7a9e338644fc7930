/*
 * Builds a report on one file as a list of HTML fragments and writes it to a page in the working
 * folder. WriteTikQuery calls TikQueryLines, which hands one growing list to the section writers
 * in a fixed order; each reads its own records and appends its markup, and apart from that list
 * they share no state. The ticks, taken by position, decide which sections are written.
 * LoadReportSections and SaveReportSections keep those ticks in ISHOYOT and rely on reading its
 * rows in the same order.
 */
#include "comm/files/TikQueryReport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "comm/card/TikCard.h"
#include "comm/card/TikCardAccount.h"
#include "comm/card/TikCardPages.h"
#include "comm/files/Transfare.h"
#include "comm/mail/MailEvents.h"
#include "comm/mail/MeidaHtml.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/files/FileSystem.h"
#include "core/results/Rounding.h"
#include "core/text/TextHelpers.h"
#include "finance/PskDin.h"
#include "reference/KontCodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// Fixes the typeface, so that the section writers choose only alignment, size, weight and
// underline.
QString P(const QString& text, const QString& align, int size, bool bold = false, bool underline = false) {
  return HtmlParagraph(text, align, u"David"_s, size, bold, underline, false);
}
QString heading(const QString& text) { return P(text, u"center"_s, 3, true, true); }
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// A header cell; the attributes after the width (a centred caption) come as the Part's
// columns have them.
QString headerCell(int width, const QString& caption, bool centred = false) {
  // The caption is escaped here, so callers pass plain text; one escaped beforehand would show its
  // entities. The width is filled in before the text is appended, so a "%1" within a text is left
  // alone. In '%1%' the second percent sign is literal: 8 gives width='8%'.
  const QString text = u"<b>"_s + esc(caption) + u"</b>"_s;
  return u"<td width='%1%'><font size='2'>"_s.arg(width) + (centred ? u"<center>"_s + text + u"</center>"_s : text) +
         u"</font></td>"_s;
}
QString dataCell(int width, const QString& text, bool centred = false) {
  if (!centred) return htmlCell(width, text);
  return u"<td width='%1%'><font size='2'><center>"_s.arg(width) + esc(text) + u"</center></font></td>"_s;
}
QString boldCell(int width, const QString& text) {
  return u"<td width='%1%'><font size='2'><b>"_s.arg(width) + esc(text) + u"</b></font></td>"_s;
}

// A sum's cell: the sum stands whole on one line, however narrow the cell.
QString moneyCell(int width, const QString& sum, bool bold = false) {
  return u"<td width='%1%' style='white-space:nowrap'><font size='2'>"_s.arg(width) +
         (bold ? u"<b>"_s + esc(sum) + u"</b>"_s : esc(sum)) + u"</font></td>"_s;
}

// A line table: one row of cells without borders.
void lineTable(QStringList& out, const QStringList& cells) {
  out << htmlTable(0) << u"<tr>"_s << cells << u"</tr>"_s << u"</table>"_s;
}

// A field without a number gives an empty text, so the report shows a blank cell and not a zero
// sum.
QString money(const QVariant& v) {
  const std::optional<double> d = optionalNumber(v);
  return d ? moneyText(*d) : QString();
}
// Looks the code up in the form code4 gives it, while teurAsStored below uses the text exactly as
// the record holds it. The two are not interchangeable: each call must suit the way its code table
// writes its keys.
QString teur(const QString& table, const QVariant& code) { return GetTeurFromTables1(table, code4(code)); }
// A null code returns at once, without a lookup under an empty key.
QString teurAsStored(const QString& table, const QVariant& code) {
  return code.isNull() ? QString() : GetTeurFromTables1(table, code.toString());
}

// ---- Section 1: the file's general data and its general remark.

void tikSection(QStringList& out, const QString& tikNum, const QDate& workDate) {
  const Database db = kont();
  // One record is shown even if the number occurs more than once: the one with the lowest rowid.
  // Without a record the section consists of its closing rule alone.
  const Recordset t = db.query(u"SELECT * FROM TIK WHERE NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  if (t.recordCount() > 0) {
    out << tikNumberBox(tikNum);
    out << P(u"סוג תיק: "_s + teur(u"0001"_s, t.value(u"K"_s)), u"center"_s, 3, true);
    // The first two characters of the file number are the office code, printed in brackets and
    // also used to look up the office's name: a number beginning with "01" gives office 01.
    const QString office = t.text(u"NUM"_s).left(2);
    out << P(u"נפתח בלשכת ההוצל'פ ("_s + office + u") ב- "_s + teur(u"0020"_s, office) +
                 u"     ,   תאריך פתיחה: "_s + dateText(t.value(u"OPEN_DT"_s)),
             u"center"_s, 3, true);

    static const QStringList agraKinds{u"אגרה רגילה"_s, u"פטור מאגרה"_s, u"אגרה דחויה"_s};
    const QString agraK = t.text(u"AGRA_K"_s).trimmed();
    // The length is tested because these comparisons are textual: "12" lies between "0" and "2" as
    // text, yet would index place 12 of a list of three. With the test, "1" gives the second kind
    // and anything outside 0 to 2 leaves the cell blank.
    const QString agraKind = agraK.size() == 1 && agraK >= u"0"_s && agraK <= u"2"_s ? agraKinds.at(agraK.toInt())
                                                                                    : QString();
    // The balance revalued to the working date, as the file card reads today's debt: the file
    // record's balance from its date, or the account's last balance when that is of a later
    // date. Without the record's balance or its date, nothing.
    QString revalued;
    const std::optional<double> balance = optionalNumber(t.value(u"SCHUM_HOV"_s));
    const QDate balanceDate = dateFromStorage(t.value(u"IDKUN_DT_S"_s));
    if (balance && balanceDate.isValid()) {
      // The working date is passed both as the end of the range and as the day to revalue to, so
      // the figure follows the date given to the report and not the computer's clock.
      const AccountFigures figures =
          ComputeAccountFigures(ReadAccountLines(db, tikNum), kFirstDayOfRanges, workDate, balance,
                                balanceDate, workDate, courtInterestRevalue());
      // The figure is optional: when the computation yields none, the last cell of the table stays
      // blank. It is rounded to cents before it is turned into text.
      if (figures.balance3) revalued = moneyText(RoundCents(*figures.balance3));
    }
    out << htmlTable(1) << u"<tr>"_s;
    // The eight captions and the eight cells of the row below correspond by place only, so a
    // column must be added or moved in both. The seventh caption carries the date of the stored
    // balance, which stands beneath it; the eighth column is that balance revalued.
    for (const QString& caption : {u"חוב בפתיחה"_s, u"סכום אגרה"_s, u"סוג אגרה"_s, u"יתרת כספים"_s, u"יתרת הפקדה"_s,
                                   u"שולם ע'ח"_s, u"יתרה ל-"_s + dateText(t.value(u"IDKUN_DT_S"_s)), u"יתרה להיום"_s})
      out << headerCell(8, caption);
    out << u"</tr>"_s << u"<tr>"_s << moneyCell(8, money(t.value(u"S_HOV_IN_P"_s)), true)
        << moneyCell(8, money(t.value(u"AGRA"_s))) << htmlCell(8, agraKind)
        << moneyCell(8, money(t.value(u"ITRAT_KSAF"_s))) << moneyCell(8, money(t.value(u"ITRAT_HAFK"_s)))
        << moneyCell(8, money(t.value(u"TASH_AL_H"_s))) << moneyCell(8, money(t.value(u"SCHUM_HOV"_s)))
        << moneyCell(8, revalued) << u"</tr>"_s << u"</table>"_s;

    out << P(u"מצב תיק: "_s + teur(u"0002"_s, t.value(u"Status"_s)), u"center"_s, 2, true, true);

    // The closing line depends on the closing date alone: a reason or a closing debt stored
    // without a date is not printed.
    if (!t.isNull(u"CLOSE_DT"_s)) {
      static const QStringList reasons{u"היה ממונה"_s, u"בקשת זוכה"_s, u"החלטת רשם"_s, u"איפוס חייב"_s};
      QString text = u"נסגר בתאריך: "_s + dateText(t.value(u"CLOSE_DT"_s));
      const QString reason = t.text(u"Cl_SIBA_K"_s).trimmed();
      // The same one-character test as for the fee kind, here for four reasons: "3" gives the last
      // of them. With a blank or other code the date is printed without a reason.
      if (reason.size() == 1 && reason >= u"0"_s && reason <= u"3"_s)
        text += u" , סיבת הסגירה: "_s + reasons.at(reason.toInt());
      if (optionalNumber(t.value(u"S_HOV_CL"_s))) text += u" , סכום החוב בסגירה: "_s + money(t.value(u"S_HOV_CL"_s));
      out << P(text, u"right"_s, 2, true);
    }
    // The line on withheld money appears only for a stored "1". Each of its three parts depends on
    // its own field, so one that is missing leaves the others in place.
    if (t.text(u"IKUV_KSF"_s) == u"1"_s) {
      QString text;
      if (optionalNumber(t.value(u"KSF_MEUKAV"_s)))
        text += u"סכום מעוכב בפועל: "_s + money(t.value(u"KSF_MEUKAV"_s));
      if (const std::optional<double> s = optionalNumber(t.value(u"IKUV_KSF_S"_s)))
        text += u" , סכום עיכוב: "_s + shekelText(*s);
      if (!t.isNull(u"IKUV_AD_DT"_s)) text += u" , עד לתאריך: "_s + dateText(t.value(u"IKUV_AD_DT"_s));
      out << P(text, u"right"_s, 2, true);
    }
    const Recordset remark =
        db.query(u"SELECT REM FROM REMARKS WHERE TIK_NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
    // Trimming serves only the test for emptiness, so a remark of blanks prints nothing; a real
    // remark is printed as stored.
    if (remark.recordCount() > 0 && !remark.text(u"REM"_s).trimmed().isEmpty())
      out << P(u"הערה כללית לתיק: "_s + remark.text(u"REM"_s), u"right"_s, 2);
  }
  out << u"<hr/>"_s;
}

// ---- Section 2: creditors, in ascending number.

void zocimSection(QStringList& out, const QString& tikNum) {
  const Recordset z = kont().query(u"SELECT * FROM ZOCI WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s, {tikNum});
  // Without creditors not even the heading is written. The rule that follows this section comes
  // from TikQueryLines, so it is there in either case.
  if (z.recordCount() == 0) return;
  out << heading(u" הזוכה בתיק"_s);
  // The loop walks a copy because moveNext changes the recordset's position and the original is
  // const. The other sections do the same.
  for (Recordset r = z; !r.eof(); r.moveNext())
    out << P(r.text(u"L_NAME"_s) + u' ' + r.text(u"F_NAME"_s) + u"  ,    ת.ז.: "_s + r.text(u"ID"_s) +
                 u"  ,  כתובת: "_s + r.text(u"ADDRES"_s) + u',' + r.text(u"ISHUV"_s) + u"  "_s + r.text(u"MIKUD"_s),
             u"right"_s, 2);
}

// ---- Section 3: debtors, each with its means investigation.

void hiavimSection(QStringList& out, const QString& tikNum) {
  // Unlike the creditors' section, the heading and the closing rule are written even when the file
  // has no debtor.
  out << heading(u" חייבים"_s);
  Recordset h = kont().query(u"SELECT * FROM HAIAV WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s, {tikNum});
  // Each call of hiavBlocks is given the recordset standing on the debtor to be shown, so the
  // position has to be moved between the calls and nowhere else.
  for (h.moveFirst(); !h.eof(); h.moveNext()) out << hiavBlocks(tikNum, h);
  out << u"<hr/>"_s;
}

// ---- Section 4: the judgment.

void pskDinSection(QStringList& out, const QString& tikNum) {
  const Recordset pd = kont().query(u"SELECT * FROM PD WHERE TIK_NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  if (pd.recordCount() == 0) return;
  out << heading(u" פס\"ד"_s);
  // The court file number as the transfer reads it: "12345-01-20" is 12345.
  const std::optional<double> courtFile = CourtFileNumber(pd.text(u"BM_TIK_NUM"_s));
  // The number is converted to an integer before printing because QString::number on a double
  // keeps six significant digits by default: 1234567 would appear as 1.23457e+06. When no number
  // can be read, nothing stands before the slash.
  out << P(u"תיק בימ\"ש: "_s + (courtFile ? QString::number(qint64(*courtFile)) : QString()) + u'/' +
               pd.text(u"YEAR"_s) + u"  תאריך מתן פס\"ד: "_s + dateText(pd.value(u"PD_DT"_s)) + u" , "_s +
               u"קוד פס'ד: "_s + pd.text(u"PD_K"_s) + u'-' + teur(u"0018"_s, pd.value(u"PD_K"_s)),
           u"right"_s, 2);
  // A temporary attachment counts as present only when its field holds the number 1; an empty
  // field reads as 0 and prints "no".
  out << P(u"בבימ'ש: "_s + pd.text(u"BMSH_K"_s) + u'-' + teur(u"0017"_s, pd.value(u"BMSH_K"_s)) + u" , "_s +
               u"סוג תיק בימ'ש: "_s + pd.text(u"BM_SUG_TIK"_s) + u" , "_s + u"קיים עיקול זמני: "_s +
               (optionalNumber(pd.value(u"IKUL_ZMANI"_s)).value_or(0) == 1 ? u"כן"_s : u"לא"_s),
           u"right"_s, 2);
  out << u"<hr/>"_s;
}

// ---- Section 5: bills and cheques.

// The name of a bank in the garnishee list "0030" of the code-table database (its code
// followed by "00"); empty without the database or the entry.
QString bankName(const QString& bankNum) {
  const QString path = ctx().paths.KontTvMdbPath;
  // The code-table database is optional. If its path is blank, the file is missing or it lacks the
  // table, the name comes back empty and the report still prints the bank's number, followed by
  // the dash.
  if (path.isEmpty() || !QFileInfo::exists(path) || !TableExists(path, u"GORMIM"_s)) return {};
  // Bank "12" is looked up under the code "1200". If several entries share a code, the one with
  // the lowest rowid is taken.
  const Recordset r = Database::open(path).query(
      u"SELECT NAME_TO_DO FROM GORMIM WHERE TABLE_NUM = '0030' AND KOD_TO_DO = ? ORDER BY KOD_TO_DO, rowid LIMIT 1"_s,
      {bankNum + u"00"_s});
  return r.recordCount() > 0 ? r.text(u"NAME_TO_DO"_s) : QString();
}

void checksSection(QStringList& out, const QString& tikNum) {
  // CHECK is a reserved word in SQL, so the table name must stay in quotes or the statement does
  // not parse.
  const Recordset c = kont().query(u"SELECT * FROM \"CHECK\" WHERE TIK_NUM = ? ORDER BY SHTAR_DT, rowid"_s, {tikNum});
  if (c.recordCount() == 0) return;
  // The widths given here are repeated in the row cells below; a column changed in one place must
  // be changed in the other.
  out << heading(u" שטרות/שיקים"_s) << htmlTable(1) << u"<tr>"_s << headerCell(5, u"מס'"_s)
      << headerCell(15, u"מס' שטר/שיק"_s) << headerCell(10, u"ת. פרעון"_s, true) << headerCell(12, u"סכום"_s)
      << headerCell(33, u"קוד בנק+שם"_s) << headerCell(6, u"סניף"_s, true) << headerCell(12, u"מס' חשבון"_s)
      << u"</tr>"_s;
  // Counts the rows as printed, from 1, and is not a stored number: a cheque added with an earlier
  // date shifts the numbers after it.
  int n = 0;
  for (Recordset r = c; !r.eof(); r.moveNext()) {
    const QString bank = r.text(u"BANK_NUM"_s);
    out << u"<tr>"_s << dataCell(5, QString::number(++n)) << dataCell(15, r.text(u"SHTAR_NUM"_s))
        << dataCell(10, dateText(r.value(u"SHTAR_DT"_s)), true) << moneyCell(12, money(r.value(u"SHTAR_SCHO"_s)))
        << dataCell(33, bank + u" - "_s + bankName(bank)) << dataCell(6, r.text(u"SNIF_NUM"_s), true)
        << dataCell(12, r.text(u"HESHB_NUM"_s)) << u"</tr>"_s;
  }
  out << u"</table>"_s << u"<hr/>"_s;
}

// ---- Section 6: principal sums, in ascending kind.

void kranotSection(QStringList& out, const QString& tikNum) {
  const Recordset k = kont().query(u"SELECT * FROM KRANOT WHERE TIK_NUM = ? ORDER BY KEREN_NUM, rowid"_s, {tikNum});
  // A file without principal sums gets no heading, no empty table and no rule.
  if (k.recordCount() == 0) return;
  out << heading(u" קרנות"_s) << htmlTable(1) << u"<tr>"_s << headerCell(5, u"מס'"_s)
      << headerCell(15, u"תאריך קרן"_s) << headerCell(5, u"קוד"_s) << headerCell(30, u"תאור"_s)
      << headerCell(15, u"סכום"_s) << headerCell(30, u"שיטת חישוב"_s) << u"</tr>"_s;
  int n = 0;
  for (Recordset r = k; !r.eof(); r.moveNext())
    out << u"<tr>"_s << dataCell(5, QString::number(++n)) << dataCell(15, dateText(r.value(u"OPEN_DT"_s)))
        << dataCell(5, r.text(u"KEREN_NUM"_s)) << dataCell(30, teurAsStored(u"0004"_s, r.value(u"KEREN_NUM"_s)))
        << moneyCell(15, money(r.value(u"HOV_SCHOM"_s))) << dataCell(30, QString()) << u"</tr>"_s;
  out << u"</table>"_s << u"<hr/>"_s;
}

// ---- Section 7: the account, in value-date order.

void heshbonSection(QStringList& out, const QString& tikNum) {
  // The time and then the rowid settle the order of entries with the same value date, so the
  // running numbers stay the same from one printing to the next.
  const Recordset a =
      kont().query(u"SELECT * FROM TNHSH WHERE TIK_NUM = ? ORDER BY ERECH_DT, TIMEX, rowid"_s, {tikNum});
  // The heading and the caption row are written without a test for entries, so a file with an
  // empty account shows a table of captions only.
  out << heading(u" דף חשבון"_s) << htmlTable(1) << u"<tr>"_s << headerCell(5, u"מס'"_s)
      << headerCell(8, u"תאריך"_s, true) << headerCell(4, u"קוד"_s) << headerCell(35, u"תאור"_s)
      << headerCell(5, u"סוג"_s, true) << headerCell(8, u"סכום"_s) << headerCell(10, u"אסמכתא"_s)
      << headerCell(10, u"צד ג'"_s) << headerCell(4, u"חייב"_s) << u"</tr>"_s;
  int n = 0;
  for (Recordset r = a; !r.eof(); r.moveNext())
    out << u"<tr>"_s << dataCell(5, QString::number(++n)) << dataCell(8, dateText(r.value(u"ERECH_DT"_s)), true)
        << dataCell(4, r.text(u"KOD_TNUA"_s)) << dataCell(35, teurAsStored(u"0006"_s, r.value(u"KOD_TNUA"_s)))
        << dataCell(5, r.text(u"SUG_TNUA"_s), true) << moneyCell(8, money(r.value(u"SCHUM"_s)))
        << dataCell(10, r.text(u"ASMACHTA"_s)) << dataCell(10, r.text(u"TSAD_G"_s))
        << dataCell(4, r.text(u"H_NUM"_s), true) << u"</tr>"_s;
  out << u"</table>"_s << u"<hr/>"_s;
}

// ---- Section 8: proceedings, each with its detail lines.

void alichSection(QStringList& out, const QString& tikNum) {
  out << heading(u"הליכים"_s);
  // Proceedings may be kept in a database of their own; when no path is set for it, the table is
  // read from the main communication database.
  const QString alichPath = ctx().paths.AlichMdbPath.isEmpty() ? ctx().paths.KontMdbPath : ctx().paths.AlichMdbPath;
  const Recordset a = Database::open(alichPath).query(
      u"SELECT * FROM ALICH WHERE TIK_NUM = ? ORDER BY BAKASHA_DT, rowid"_s, {tikNum});
  int n = 0;
  for (Recordset r = a; !r.eof(); r.moveNext()) {
    // These two helpers hold the recordset by reference and so read whichever row it stands on.
    // They are made anew for each proceeding.
    const auto text = [&](const QString& field) { return r.text(field); };
    const auto date = [&](const QString& field) { return dateText(r.value(field)); };
    // Each proceeding opens its own bordered table with the captions repeated, because its detail
    // lines follow as separate borderless tables; a single table could not hold them between its
    // rows.
    out << htmlTable(1) << u"<tr>"_s << headerCell(2, u"מס'"_s) << headerCell(5, u"מס' הליך"_s, true)
        << headerCell(2, u"קוד"_s, true) << headerCell(22, u"תאור"_s) << headerCell(2, u"חייב"_s, true)
        << headerCell(5, u"ת. בקשה"_s, true) << headerCell(5, u"ת. ביצוע"_s, true)
        << headerCell(5, u"ת. מסירה"_s, true) << u"</tr>"_s;
    out << u"<tr>"_s << dataCell(2, QString::number(++n)) << dataCell(5, text(u"NUM"_s), true)
        << dataCell(2, text(u"K"_s), true) << dataCell(22, teurAsStored(u"0009"_s, r.value(u"K"_s)))
        << dataCell(2, text(u"H_NUM"_s), true) << dataCell(5, date(u"BAKASHA_DT"_s), true)
        << dataCell(5, date(u"ISB_DT"_s), true) << dataCell(5, date(u"MESIRA_DT"_s), true) << u"</tr>"_s
        << u"</table>"_s;
    lineTable(out, {boldCell(100, text(u"NAME_TO_DO"_s) + u' ' + text(u"ADD_TO_DO"_s) + u' ' +
                                      text(u"ISHUV_TO_D"_s) + u' ' + text(u"MIK_TO_DO"_s))});
    lineTable(out, {htmlCell(30, u"סכום ביצוע: "_s + money(r.value(u"SCHUM"_s))),
                    htmlCell(30, u"סכום הפקדה: "_s + money(r.value(u"AFKADA"_s))),
                    htmlCell(30, u"סכום הוצאות: "_s + money(r.value(u"OTAZOT"_s)))});
    // A filled execution date is what counts as executed here. Without it the execution result
    // stays blank even if a result code is stored.
    const bool executed = !r.isNull(u"ISB_DT"_s);
    // The status code is printed in the form code4 gives it, which is also the form teur looks it
    // up by, so the number shown and its description belong to the same key.
    lineTable(out, {boldCell(50, u" סטטוס הליך: "_s + code4(r.value(u"STATUS_K"_s)) + u" - "_s +
                                     teur(u"0011"_s, r.value(u"STATUS_K"_s))),
                    htmlCell(10, executed ? teur(u"0012"_s, r.value(u"ISB_STAT_K"_s)) : QString()),
                    htmlCell(20, u"ת. סטטוס: "_s + date(u"ISB_DT"_s)),
                    htmlCell(10, r.isNull(u"MESIRA_DT"_s) ? u"ללא א.מ."_s : u"עם א.מ."_s)});
    lineTable(out, {htmlCell(20, u"הליך מקדים: "_s + text(u"ALICH_MAKD"_s)),
                    htmlCell(20, u"יוזם: "_s + teur(u"0013"_s, r.value(u"YOZEM_K"_s))),
                    htmlCell(20, u"גורם אחראי: "_s + teur(u"0010"_s, r.value(u"ACHRAI_BIZ"_s)))});
    // The free text and the proceeding's own details run together in one line, and the day is
    // added only when one is stored, so no label is left without a date.
    QString melel = u"מלל: "_s + text(u"TEUR"_s) + u' ' + text(u"PRIT_ALICH"_s);
    if (!r.isNull(u"DT_TO_DO"_s)) melel += u"  ביום: "_s + date(u"DT_TO_DO"_s);
    lineTable(out, {htmlCell(100, melel)});
    const Recordset perut = PerutLines(tikNum, text(u"NUM"_s));
    // The table is opened only when there are detail lines, so that a proceeding without them
    // leaves no empty table in the page.
    if (perut.recordCount() > 0) {
      out << htmlTable(0);
      for (const QVariantList& line : perut.rows())
        out << u"<tr>"_s << htmlCell(100, line.at(0).toString() + u' ' + line.at(1).toString()) << u"</tr>"_s;
      out << u"</table>"_s;
    }
    out << u"<hr/>"_s;
  }
}

// ---- Section 9: requests, hearing protocols and decisions.

// The joined lines of a text, each after one blank.
QString joined(const Recordset& rows, const QString& field) {
  QString text;
  // The column is looked up once for all the rows. The field must be among those the query
  // selected, since the position found is used without a check. Two lines "a" and "b" give " a b",
  // with a leading blank.
  const int column = rows.fieldIndex(field);
  for (const QVariantList& row : rows.rows()) text += u' ' + row.at(column).toString();
  return text;
}

void bakashaSection(QStringList& out, const QString& tikNum, bool request, bool protocol, bool decision) {
  // Runs whatever is ticked: with all three choices off, the heading and one rule for each filing
  // are still written.
  out << u"<hr/>"_s << heading(u"בקשות/החלטות/פרוטוקולים בתיק"_s) << u"<hr/>"_s;
  const Database db = kont();
  // One group for each pair of number and date, oldest first: a number filed on two dates gives
  // two groups, and one number with three lines on one date gives a single group.
  const Recordset groups = db.query(
      u"SELECT NUMERATOR, BAKASHA_DT FROM BAKASHA WHERE TIK_NUM = ? GROUP BY NUMERATOR, BAKASHA_DT "
      u"ORDER BY BAKASHA_DT, NUMERATOR"_s,
      {tikNum});
  QSet<QString> shown;
  for (Recordset g = groups; !g.eof(); g.moveNext()) {
    const QString numerator = g.text(u"NUMERATOR"_s);
    if (request) {
      // The rows of this request number and date only, so that a number filed on two dates
      // shows each filing's own lines once; a filing against several debtors holds each
      // debtor's own request, lines numbered apart: one paragraph each, named by its debtor.
      const QVariantList filing{tikNum, g.value(u"NUMERATOR"_s), g.value(u"BAKASHA_DT"_s)};
      // The number and the date are compared with IS because either can be null, and "=" does not
      // match a null in SQL. A null debtor and an empty one are folded into one key, so they form
      // one paragraph and not two.
      const Recordset debtors = db.query(
          u"SELECT DISTINCT ifnull(H_NUM, '') AS H FROM BAKASHA WHERE TIK_NUM = ? AND NUMERATOR IS ? "
          u"AND BAKASHA_DT IS ? ORDER BY H"_s,
          filing);
      for (const QVariantList& debtor : debtors.rows()) {
        const QString hNum = debtor.at(0).toString();
        // Must fold the debtor the same way as the query above: a plain comparison with the empty
        // key would lose the lines whose debtor is null. The serial number then puts the lines of
        // the text in their order.
        const Recordset rows = db.query(
            u"SELECT TAMTZIT FROM BAKASHA WHERE TIK_NUM = ? AND NUMERATOR IS ? AND BAKASHA_DT IS ? "
            u"AND ifnull(H_NUM, '') = ? ORDER BY SIDURI, rowid"_s,
            filing + QVariantList{hNum});
        QString title = u"מס' נומרטור: "_s + numerator + u"       -      "_s + u"תאריך הבקשה: "_s +
                        dateText(g.value(u"BAKASHA_DT"_s));
        // The debtor is named only when the filing holds several. With the keys "", "1" and "2"
        // there are three paragraphs, of which the last two carry a name.
        if (debtors.recordCount() > 1 && !hNum.isEmpty())
          title += u"       -      "_s + u"חייב: "_s + HaiavCaption(tikNum, hNum);
        out << heading(u"בקשה"_s) << P(title, u"right"_s, 2, true) << u"<address>"_s
            << P(joined(rows, u"TAMTZIT"_s), u"right"_s, 2) << u"</address>"_s;
      }
    }
    // The protocol and the decision belong to the request number: they stand once, under its
    // first filing.
    const bool firstOfNumber = !shown.contains(numerator);
    // Recorded only after the test above, or no filing would count as the first. When number 5 was
    // filed on two dates, the second group finds it here and skips the protocol and the decision.
    shown.insert(numerator);
    if (protocol && firstOfNumber) {
      const Recordset rows = db.query(
          u"SELECT PROT_L1, PROT_L2, PROT_L3 FROM PROT WHERE TIK_NUM = ? AND BAK_NUMER = ? ORDER BY SIDURI, rowid"_s,
          {tikNum, numerator});
      // The heading waits for a row, so a request without a protocol shows nothing for it.
      if (rows.recordCount() > 0) {
        out << heading(u"פרוטוקול דיון"_s) << htmlTable(0);
        for (const QVariantList& row : rows.rows())
          out << u"<tr>"_s
              << htmlCell(100, row.at(0).toString() + u' ' + row.at(1).toString() + u' ' + row.at(2).toString())
              << u"</tr>"_s;
        out << u"</table>"_s;
      }
    }
    if (decision && firstOfNumber) {
      // Each decision whole under its own date.
      for (const RequestDecision& d : RequestDecisions(tikNum, numerator)) {
        // Starts empty for each decision, so the lines of one do not run into the next. Each line
        // is put after a blank, as in joined().
        QString text;
        for (const QString& line : d.lines) text += u' ' + line;
        out << heading(u"החלטה"_s)
            << P(u"מס' נומרטור: "_s + numerator + u"       -      "_s + u"תאריך ההחלטה: "_s + dateText(d.date),
                 u"right"_s, 2, true)
            << u"<address>"_s << P(text, u"right"_s, 2) << u"</address>"_s;
      }
    }
    out << u"<hr/>"_s;
  }
}

// ---- Section 10: information items.

void meidaSection(QStringList& out, const QString& tikNum) {
  out << heading(u"מידע"_s) << u"<hr/>"_s;
  const Recordset m = kont().query(
      u"SELECT TIK_NUM, ALICH_NUM, RATZ_IN_TIK FROM MEIDA WHERE TIK_NUM = ? ORDER BY RATZ_IN_TIK, rowid"_s, {tikNum});
  for (const QVariantList& row : m.rows()) {
    // An item is found by these three values together. A null would turn into an empty text or the
    // number 0 and ask for an item that was never stored, so such a row is passed over.
    if (row.at(0).isNull() || row.at(1).isNull() || row.at(2).isNull()) continue;
    out << PrintMeidaToHtml(row.at(0).toString(), row.at(1).toString(), row.at(2).toLongLong());
  }
}

}  // namespace

QList<ReportSection> LoadReportSections() {
  QList<ReportSection> sections;
  // SaveReportSections reads the table in this same order. The place in the returned list is the
  // only link between a tick and its row, so both queries must change together. Only an exact "X"
  // counts as ticked.
  const Recordset r = kont().query(u"SELECT CODE, ISHOT, SIMON FROM ISHOYOT ORDER BY CODE, rowid"_s);
  for (const QVariantList& row : r.rows())
    sections << ReportSection{row.at(0).toString(), row.at(1).toString(), row.at(2).toString() == u"X"_s};
  return sections;
}

void SaveReportSections(const QList<bool>& ticked) {
  const Database db = kont();
  // The ticks are saved together: a failure halfway does not reach the commit, so no mixture of
  // old and new choices is stored.
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset r = db.query(u"SELECT rowid FROM ISHOYOT ORDER BY CODE, rowid"_s);
  // Stops at the shorter of the two lists: with 12 rows and 5 ticks the first five rows are
  // written and the rest keep their marks. An unticked row gets an empty text, which reads back as
  // not ticked.
  for (int p = 0; p < r.recordCount() && p < ticked.size(); ++p)
    db.exec(u"UPDATE ISHOYOT SET SIMON = ? WHERE rowid = ?"_s,
            {ticked.at(p) ? u"X"_s : u""_s, r.rows().at(p).at(0)});
  tx.commit();
}

QStringList TikQueryLines(const QString& tikNum, const QList<bool>& ticked, const QDate& workDate) {
  // A place beyond the end of the list counts as not ticked, so a short or empty list is accepted:
  // with 5 entries, place 7 is off.
  const auto on = [&](int place) { return place < ticked.size() && ticked.at(place); };
  // The printing date is the working date passed in, the same one the balance is revalued to.
  QStringList body{P(u"תאריך הדפסה: "_s + workDate.toString(u"dd/MM/yyyy"_s), u"left"_s, 2)};
  if (on(section::Tik)) tikSection(body, tikNum, workDate);
  if (on(section::Zocim)) zocimSection(body, tikNum);
  body << u"<hr/>"_s;  // the creditors' place keeps its rule whatever is ticked
  if (on(section::Hiavim)) hiavimSection(body, tikNum);
  if (on(section::PskDin)) pskDinSection(body, tikNum);
  if (on(section::Checks)) checksSection(body, tikNum);
  if (on(section::Kranot)) kranotSection(body, tikNum);
  if (on(section::Heshbon)) heshbonSection(body, tikNum);
  if (on(section::Alich)) alichSection(body, tikNum);
  // Called without a condition because three separate ticks share this section; it receives them
  // as flags and sorts them out for each filing.
  bakashaSection(body, tikNum, on(section::Bakasha), on(section::Prot), on(section::Hahlata));
  if (on(section::Meida)) meidaSection(body, tikNum);
  return htmlPage(u"דו\"ח תיק הוצל\"פ"_s, 4, body, false);
}

QString WriteTikQuery(const QString& tikNum, const QList<bool>& ticked, const QDate& workDate) {
  // The name is the same for every file, so the next report takes the same path. A caller that
  // needs to keep one must copy it first.
  const QString path = QDir(WorkingFilesFolder()).filePath(u"TikQuery.html"_s);
  writeHtmlFile(path, TikQueryLines(tikNum, ticked, workDate));
  return path;
}

}  // namespace gvia
