/*
 * Builds the account statement of one file as an HTML page and writes it to the working folder in
 * code page 1255. AccountStatementLines reads the file's debt once and takes every total from it,
 * while the table helpers append their lines to one shared list and print the totals they are
 * given without adding up their rows. Most rows come from the recordsets of the input, whose
 * cursors are moved while printing, so the input cannot be const. WriteAccountStatement joins the
 * lines, saves them and returns the path.
 */
#include "filecard/AccountStatement.h"

#include <QSaveFile>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/text/CodePage1255.h"
#include "core/text/TextHelpers.h"
#include "filecard/FileAccount.h"
#include "revaluation/Operations.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Thousands are grouped and two decimals kept, so 1234.5 prints as 1,234.50.
QString money(double value) { return formatNumber(value, u"#,##0.00"_s); }
// Stored text put into the page: a name like "לוי <ושות'>" prints as stored, not as markup.
QString esc(const QString& text) { return text.toHtmlEscaped(); }
// A missing date prints as an empty cell.
QString day(const QDate& date) { return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(); }

// Fixes the typeface for the page's headings, so callers choose only alignment, size and weight.
QString para(const QString& text, const QString& align, int size, bool bold, bool underline) {
  return HtmlParagraph(text, align, u"David"_s, size, bold, underline, false);
}

// The leading number of a text ("12-345..." gives 12; a text that starts otherwise gives 0).
int leadingNumber(const QString& text) {
  int value = 0;
  for (QChar c : text) {
    if (!c.isDigit()) break;
    value = value * 10 + c.digitValue();
  }
  return value;
}

// The page itself runs left to right, so each table sets its own direction; without it the first
// cell of a row would stand at the left.
const QString kTable = u"<table border='1' cellspacing='0' width='100%' dir='rtl'>"_s;

struct Cell {
  QString open, close;
};

// Serves both creditors and debtors; the flag changes only the name column's heading and the
// spacing after the line number.
void partiesTable(QStringList& out, Recordset& rs, bool debtors) {
  out << kTable << u"<tr>"_s << u"<td width='5%'><font size='2'><b>שורה</td>"_s
      << u"<td width='5%'><font size='2'><b>מס'</td>"_s
      << (debtors ? u"<td width='43%'><font size='2'><b>שם חייב</td>"_s
                  : u"<td width='43%'><font size='2'><b>שם זוכה</td>"_s)
      << u"<td width='10%'><font size='2'><b>ת.ז.</td>"_s << u"<td width='42%'><font size='2'><b>כתובת</td>"_s
      << u"</tr>"_s;
  int n = 0;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    // The first cell counts the printed lines and the second is the party's stored number within
    // the file, so the two may differ.
    out << u"<tr>"_s
        << u"<td width='5%'><font size='2'>"_s + QString::number(++n) +
               (debtors ? u" )</td>"_s : u" ) </td>"_s)
        << u"<td width='5%'><font size='2'>"_s + esc(rs.text(u"NUMINTIK"_s)) + u"</td>"_s
        << u"<td width='43%'><font size='2'>"_s + esc(rs.text(u"LNAME"_s) + u" "_s + rs.text(u"FNAME"_s)) +
               u"</td>"_s
        << u"<td width='10%'><font size='2'>"_s + esc(rs.text(u"ID"_s)) + u"</td>"_s
        << u"<td width='42%'><font size='2'>"_s + esc(rs.text(u"STREET"_s) + u" "_s + rs.text(u"STNUM"_s) +
                   u" "_s + rs.text(u"CITY"_s)) + u"</td>"_s
        << u"</tr>"_s;
  }
  out << u"</table>"_s;
}

// The row of a list with the number within the file, or -1.
int rowOf(const Recordset& rs, const QString& numInTik) {
  // Searches the rows directly instead of moving the cursor, so it works on a const recordset and
  // disturbs no loop over it. The first match wins, and a list without the column gives -1 just as
  // a missing number does.
  const int column = rs.fieldIndex(u"NUMINTIK"_s);
  if (column < 0) return -1;
  for (int i = 0; i < rs.rows().size(); ++i)
    if (rs.rows().at(i).at(column).toString() == numInTik) return i;
  return -1;
}

// Accepts the -1 of rowOf and an unknown column, giving empty text for both, so callers need no
// check of their own.
QString cellOf(const Recordset& rs, int row, const QString& name) {
  const int column = rs.fieldIndex(name);
  return row < 0 || column < 0 ? QString() : rs.rows().at(row).at(column).toString();
}

// The principal rows as the file card reads them (the table of the file's type, each row by its
// own method), with the kind's name and the remark from the card's list.
void principalTable(QStringList& out, const AccountStatementInput& in, const FileDebt& debt,
                    const QString& total, const QString& totalToday) {
  const Recordset& rs = in.principal;
  // Kind "03" gets the remark that VAT is included only in this table; the same code in another
  // principal table is printed without it.
  const bool ordinary = debt.principal.table == u"KRANOT"_s;
  // A bank file's column holds the bank's calculation kind, not a revaluation method.
  const bool methods = debt.principal.table != u"KRANOT_TVEA"_s;
  out << kTable << u"<tr>"_s << u"<td width='5%'><font size='2'><b>שורה</td>"_s
      << u"<td width='5%'><font size='2'><b>מס'</td>"_s
      << u"<td width='15%'><font size='2'><b>תאריך קרן</td>"_s
      << u"<td width='15%'><font size='2'><b>קוד + תאור</td>"_s
      << u"<td width='12%'><font size='2'><b>סכום</td>"_s
      << u"<td width='12%'><font size='2'><b>סכום להיום</td>"_s
      << u"<td width='15%'><font size='2'><b>שיטת חישוב</td>"_s
      << u"<td width='30%'><font size='2'><b>הערה</td>"_s << u"</tr></b>"_s;
  int n = 0;
  // The loop follows the debt's rows, not the card's list, so the lines come from the same reading
  // as the total under them. A row whose number is not in the list is still printed, with its
  // amounts but without name and remark.
  for (const DebtRow& row : debt.principal.rows) {
    const int listed = rowOf(rs, row.numInTik);
    const bool vat = ordinary && row.kind == u"03"_s;
    const QString method = QString::number(row.method);
    // Prints the method's number and its name, as in "2 - name"; for a bank file the cell stays
    // empty.
    const QString methodText =
        methods ? method + u" - "_s + SeekCodeName(ctx().paths.MainMdbPath, u"SOGHISHOV"_s, method)
                : QString();
    out << u"<tr>"_s << u"<td width='5%'><font size='2'>"_s + QString::number(++n) + u" )</td>"_s
        << u"<td width='5%'><font size='2'>"_s + esc(row.numInTik) + u"</td>"_s
        << u"<td width='15%'><font size='2'>"_s + day(row.date) + u"</td>"_s
        << u"<td width='25%'><font size='2'>"_s + esc(row.kind + u" - "_s + cellOf(rs, listed, u"NAME"_s)) +
               (vat ? u"(כולל מע'מ)"_s : QString()) + u"</td>"_s
        << u"<td width='12%' style='white-space:nowrap'><font size='2'>"_s + money(row.nominal) + u"</td>"_s
        << u"<td width='12%' style='white-space:nowrap'><font size='2'>"_s + money(row.today) + u"</td>"_s
        << u"<td width='15%'><font size='2'>"_s + esc(methodText) + u"</td>"_s
        << u"<td width='30%'><font size='2'>"_s + esc(cellOf(rs, listed, u"REM"_s)) + u"</td>"_s << u"</tr>"_s;
  }
  // The totals arrive already formatted, so they go in as they are and are not computed from the
  // rows above.
  out << u"<tr>"_s << u"<td width='5%'><font size='2'><b></td>"_s << u"<td width='5%'><font size='2'></td>"_s
      << u"<td width='15%'><font size='2'></td>"_s
      << u"<td width='10%'><b><u><font size='2'><center>סה''כ : <center></td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + total + u"</td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + totalToday + u"</td>"_s
      << u"<td width='15%'><font size='2'></td>"_s << u"<td width='30%'><font size='2'></td>"_s << u"</tr>"_s
      << u"</table>"_s;
}

// The rows come from the card's list of notes and cheques, while the totals under them come from
// the file's debt.
void checksTable(QStringList& out, AccountStatementInput& in, const QString& total,
                 const QString& totalToday) {
  Recordset& rs = in.checks;
  out << kTable << u"<tr>"_s << u"<td width='5%'><font size='2'><b>שורה</td>"_s
      << u"<td width='5%'><font size='2'><b>מס'</td>"_s
      << u"<td width='15%'><font size='2'><b>מס' שטר/שיק</td>"_s
      << u"<td width='10%'><font size='2'><center><b>ת. פרעון</center></td>"_s
      << u"<td width='12%'><font size='2'><b>סכום</td>"_s
      << u"<td width='12%'><font size='2'><b>סכום להיום</td>"_s
      << u"<td width='30%'><font size='2'><b>קוד בנק+שם</td>"_s
      << u"<td width='6%'><center><font size='2'><b>סניף</center></td>"_s
      << u"<td width='12%'><font size='2'><b>מס' חשבון</td>"_s << u"</tr></b>"_s;
  int n = 0;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    QString amountText, todayText;
    // An amount that was never entered leaves both money cells empty, so it cannot be mistaken for
    // a sum of 0.00.
    if (!rs.isNull(u"SCHOM"_s)) {
      const double amount = rs.toDouble(u"SCHOM"_s);
      const QDate due = rs.date(u"TARSHTAR"_s);
      amountText = money(amount);
      // Court interest runs from the due date to the working date; without a due date there is
      // nothing to count from, and the amount is printed unchanged.
      todayText = money(
          due.isValid() ? ActiveOrOwnRun()->CourtInterest(amount, due, ctx().login.WorkDate).value : amount);
    }
    out << u"<tr>"_s << u"<td width='5%'><font size='2'>"_s + QString::number(++n) + u" )</td>"_s
        << u"<td width='5%'><font size='2'>"_s + esc(rs.text(u"NUMINTIK"_s)) + u"</td>"_s
        << u"<td width='15%'><font size='2'>"_s + esc(rs.text(u"SHTARNUM"_s)) + u"</td>"_s
        << u"<td width='10%'><font size='2'><center>"_s + day(rs.date(u"TARSHTAR"_s)) + u"</center></td>"_s
        << u"<td width='12%' style='white-space:nowrap'><font size='2'>"_s + amountText + u"</td>"_s
        << u"<td width='12%' style='white-space:nowrap'><font size='2'>"_s + todayText + u"</td>"_s
        << u"<td width='30%'><font size='2'>"_s + esc(rs.text(u"BANK"_s) + u" - "_s + rs.text(u"NAME"_s)) +
               u"</td>"_s
        << u"<td width='6%'><font size='2'><center>"_s + esc(rs.text(u"SNIF"_s)) + u"</center></td>"_s
        << u"<td width='12%'><font size='2'>"_s + esc(rs.text(u"HESHBON"_s)) + u"</td>"_s << u"</tr>"_s;
  }
  // This row must keep nine cells like the heading and the rows above, or the totals would slide
  // under other columns.
  out << u"<tr>"_s << u"<td width='5%'><font size='2'><b></td>"_s << u"<td width='5%'><font size='2'></td>"_s
      << u"<td width='15%'><font size='2'></td>"_s
      << u"<td width='10%'><b><u><font size='2'><center>סה''כ : <center></td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + total + u"</td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + totalToday + u"</td>"_s
      << u"<td width='30%'><font size='2'></td>"_s
      << u"<td width='6%'><font size='2'><center></center></td>"_s
      << u"<td width='12%'><font size='2'></td>"_s << u"</tr>"_s << u"</table>"_s;
}

// The actions of the classes, each revalued by court interest from its date; a payment, when
// `payments` holds the payments' parts (FileDebt::PaymentsToday), at what it paid of the debt, as
// the total under them counts it.
void categoryTable(QStringList& out, Recordset& rs, const QStringList& classes, const QString& nominal,
                   const QString& today, const QHash<QString, double>* payments) {
  out << kTable << u"<tr>"_s << u"<td width='5%'><font size='2'><b>שורה</td>"_s
      << u"<td width='5%'><font size='2'><b>מס'</td>"_s
      << u"<td width='8%'><font size='2'><center><b>תאריך</center></td>"_s
      << u"<td width='30%'><font size='2'><b>קוד + תאור</td>"_s
      << u"<td width='8%'><font size='2'><b>סכום</td>"_s
      << u"<td width='12%'><font size='2'><b>סכום להיום</td>"_s
      << u"<td width='40%'><font size='2'><b>הערה</td>"_s << u"</tr></b>"_s;
  // Counts only the rows of the wanted classes, as it is raised after the filter: the first
  // matching action prints as 1 even if it is the fifth in the recordset.
  int n = 0;
  // Starting from the first row is essential, because the same recordset is walked once for each
  // category and the previous walk left it at its end.
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    // The stored class is trimmed before it is compared, so padding does not drop an action; the
    // letter case must match.
    if (!classes.contains(rs.text(u"HATAKH"_s).trimmed())) continue;
    // The nominal column shows this amount for payments too. The column of today's value takes a
    // payment's part by its number within the file, and a payment with no part there prints 0.00,
    // not its own amount.
    const double amount = rs.toDouble(u"Scom"_s);
    const QDate date = rs.date(u"TARPEOLA"_s);
    // An action without a date keeps its amount.
    const double revalued =
        payments ? payments->value(rs.text(u"NUMINTIK"_s), 0.0)
        : date.isValid() ? ActiveOrOwnRun()->CourtInterest(amount, date, ctx().login.WorkDate).value
                         : amount;
    out << u"<tr>"_s << u"<td width='5%'><font size='2'>"_s + QString::number(++n) + u" )</td>"_s
        << u"<td width='5%'><font size='2'>"_s + esc(rs.text(u"NUMINTIK"_s)) + u"</td>"_s
        << u"<td width='8%'><font size='2'><center>"_s + day(date) + u"</center></td>"_s
        << u"<td width='30%'><font size='2'>"_s + esc(rs.text(u"CODEPEOLA"_s) + u" - "_s + rs.text(u"NAME"_s)) +
               u"</td>"_s
        << u"<td width='8%' style='white-space:nowrap'><font size='2'>"_s + money(amount) + u"</td>"_s
        << u"<td width='12%' style='white-space:nowrap'><font size='2'>"_s + money(revalued) + u"</td>"_s
        << u"<td width='40%'><font size='2'>"_s + esc(rs.text(u"SIPOR"_s)) + u"</td>"_s << u"</tr>"_s;
  }
  // The total row is printed even when no action fell in the classes, so an empty category still
  // shows its figures.
  out << u"<tr>"_s << u"<td width='5%'><font size='2'><b></td>"_s << u"<td width='5%'><font size='2'></td>"_s
      << u"<td width='8%'><font size='2'><center></center></td>"_s
      << u"<td width='30%'><b><u><font size='2'><center>סה''כ : <center></td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + nominal + u"</td>"_s
      << u"<td width='12%' style='white-space:nowrap'><b><u><font size='2'>"_s + today + u"</td>"_s
      << u"<td width='40%'><font size='2'></td>"_s << u"</tr>"_s << u"</table>"_s;
}

}  // namespace

QStringList AccountStatementLines(AccountStatementInput& in) {
  QStringList out{u"<html dir='ltr'>"_s, u"<body>"_s};
  // The printing date shown is the login's working date, the same day the sums are revalued to,
  // not the computer's date.
  out << para(u"דף חשבון בתיק"_s, u"center"_s, 5, true, true)
      << para(u"תאריך הדפסה: "_s + day(ctx().login.WorkDate), u"left"_s, 2, false, false)
      << para(u"תיק פנימי מספר: "_s + in.tikNum + u"  ,  סוג תיק: "_s + in.typeName, u"center"_s, 3, true,
              false)
      << para(u"מצב תיק: "_s + in.status + u"  ,  מס' קישור: "_s + in.kishor, u"center"_s, 3, true, false);
  // The line appears only when the number opens with digits worth more than zero: "12-345" gives
  // 12 and is printed, while an empty text or one starting with "00-" gives 0 and is left out.
  if (leadingNumber(in.hozlp) > 0)
    out << para(u"תיק הוצל''פ מספר: "_s + in.hozlp, u"center"_s, 3, true, false);
  out << para(u"הלקוח בתיק: "_s + in.lakohNum + u" - "_s + in.lakohName, u"center"_s, 3, true, false)
      << para(u"עו''ד מטפל: "_s + in.lawyerName, u"center"_s, 3, true, false);
  out << u"<hr>"_s << para(u" הזוכים בתיק"_s, u"center"_s, 3, true, true);
  // The flag is false for the creditors and true for the debtors below.
  partiesTable(out, in.zocim, false);
  out << u"<hr>"_s << para(u" החייבים בתיק"_s, u"center"_s, 3, true, true);
  partiesTable(out, in.hiavim, true);
  out << u"<hr>"_s << para(u"פירוט החשבון"_s, u"center"_s, 4, true, true);
  // Every figure is the file's debt as the card reads it, revalued to the working date.
  const FileDebt debt = ReadFileDebt(ctx().paths.MainMdbPath, in.tikNum, in.sogTik, true);
  // In each pair, index 0 is the nominal sum and index 1 the sum for today. They are formatted
  // once here, so a section's total and its line in the closing table are the same text.
  const QString scom[2] = {money(debt.principal.All.Nominal), money(debt.principal.All.Today)};
  const QString agra[2] = {money(debt.Agra.Nominal), money(debt.Agra.Today)};
  const QString hozaot[2] = {money(debt.Hozaot.Nominal), money(debt.Hozaot.Today)};
  const QString tshlom[2] = {money(debt.Tshlom.Nominal), money(debt.Tshlom.Today)};
  // The balance is asked of the debt itself and not worked out from the formatted sums, which are
  // already rounded.
  const QString yetra[2] = {money(debt.YetraNominal()), money(debt.YetraToday())};
  // The debt tells which principal table the file uses. Notes and cheques are printed from the
  // card's list, the other tables from the debt's own rows. The heading is printed in both cases,
  // but the table only when it has rows.
  if (debt.principal.table == u"CHECKS"_s) {
    out << para(u" שטרות/שיקים"_s, u"right"_s, 3, true, true);
    if (in.checks.recordCount() > 0) checksTable(out, in, scom[0], scom[1]);
  } else {
    out << para(u" קרנות"_s, u"right"_s, 3, true, true);
    if (!debt.principal.rows.isEmpty()) {
      principalTable(out, in, debt, scom[0], scom[1]);
      out << u"</hr>"_s;
    }
  }
  // The two fee classes are added before rounding, so the sum may differ by a cent from two
  // rounded figures: 0.004 and 0.004 make 0.008, printed as 0.01, though each alone would print as
  // 0.00.
  const QString sctNominal = money(debt.Sct1.Nominal + debt.Sct2.Nominal);
  const QString sctToday = money(debt.Sct1.Today + debt.Sct2.Today);
  // One entry for each section of actions. A null settled pointer makes categoryTable revalue each
  // action by court interest; only the payments pass their parts. That pointer refers into debt,
  // which must therefore outlive the loop below.
  const struct {
    QString title;
    QStringList classes;
    QString nominal, today;
    const QHash<QString, double>* settled;
  } categories[] = {{u"אגרות בתיק"_s, {u"ag"_s}, agra[0], agra[1], nullptr},
                    {u"שכ''ט בתיק (2+1)"_s, {u"s1"_s, u"s2"_s}, sctNominal, sctToday, nullptr},
                    {u"הוצאות בתיק"_s, {u"hz"_s}, hozaot[0], hozaot[1], nullptr},
                    {u"תשלומים בתיק"_s, {u"ts"_s}, tshlom[0], tshlom[1], &debt.PaymentsToday}};
  // Each pass reads all the actions again and keeps its own classes, so an action of a class not
  // named above appears in none of the sections.
  for (const auto& c : categories) {
    out << para(c.title, u"right"_s, 3, true, true);
    categoryTable(out, in.actions, c.classes, c.nominal, c.today, c.settled);
  }
  // The totals stand across the page like the tables above them, every cell on one line: a sum is
  // never broken, and a row of one line is never split between two pages.
  out << para(u"סה''כ סכומים"_s, u"center"_s, 3, true, true)
      << u"<table border='1' align='center' cellspacing='0' width='100%' dir='rtl'>"_s << u"<tr>"_s
      << u"<td width='40%' style='white-space:nowrap'><font size='3'><u><b> פריט </td>"_s
      << u"<td width='30%' style='white-space:nowrap'><font size='3'><u><b> סכום נומינלי </td>"_s
      << u"<td width='30%' style='white-space:nowrap'><font size='3'><u><b> סכום להיום </td>"_s << u"</tr>"_s;
  // Reuses the texts formatted above, in the order of the sections; a new section needs its line
  // here as well, since the two lists are separate.
  const QList<std::tuple<QString, QString, QString>> rows{
      {u"סה''כ קרן "_s, scom[0], scom[1]},
      {u"סה''כ אגרה "_s, agra[0], agra[1]},
      {u"סה''כ שכ''ט (2+1)"_s, sctNominal, sctToday},
      {u"סה''כ הוצאות"_s, hozaot[0], hozaot[1]},
      {u"סה''כ תשלומים"_s, tshlom[0], tshlom[1]}};
  for (const auto& [label, nominal, today] : rows)
    out << u"<tr>"_s << u"<td width='40%' style='white-space:nowrap'><font size='2'><b>"_s + label + u"</td>"_s
        << u"<td width='30%' style='white-space:nowrap'><font size='2'><b>"_s + nominal + u"</td>"_s
        << u"<td width='30%' style='white-space:nowrap'><font size='2'><b>"_s + today + u"</td>"_s << u"</tr>"_s;
  // The closing balance stands in the same three columns but in larger type. Both figures come
  // from the debt, so this line is not a sum of the rows printed above it.
  out << u"<tr>"_s << u"<td width='40%' style='white-space:nowrap'><font size='4'><b><u>יתרה סופית</u></td>"_s
      << u"<td width='30%' style='white-space:nowrap'><font size='4'><b><u>"_s + yetra[0] + u"</u></td>"_s
      << u"<td width='30%' style='white-space:nowrap'><font size='4'><b><u>"_s + yetra[1] + u"</u></td>"_s << u"</tr>"_s << u"</table>"_s
      << u"<hr>"_s;
  return out;
}

QString WriteAccountStatement(AccountStatementInput& in) {
  // The name is fixed, so each statement replaces the one before; a caller that wants to keep a
  // page must copy it before the next is written.
  const QString path = WorkingFilesFolder() + u"/PnemeQuery2.html"_s;
  QString text;
  // The line ends are written out here because the file is opened without text mode, which on
  // Windows would turn each of them into a doubled carriage return.
  for (const QString& line : AccountStatementLines(in)) text += line + u"\r\n"_s;
  // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failure
  // halfway leaves the earlier statement whole.
  QSaveFile file(path);
  // The steps run in this order and stop at the first that fails, so errorString() tells about
  // that one. commit() belongs in the test, since a full disk may show itself only there, and the
  // path is returned only after it succeeds.
  if (!file.open(QIODevice::WriteOnly) || file.write(encodeCp1255(text)) < 0 || !file.commit())
    throw GviaError(err::General, u"לא ניתן לכתוב את הקובץ "_s + path + u": "_s + file.errorString());
  return path;
}

}  // namespace gvia
