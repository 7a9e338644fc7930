/*
 * Turns a cut, the dialog's choices, into a SQLite query on the communication database. For
 * notices the rows stay in memory: NoticesReport runs NoticeLines, sums the lines with
 * NoticesTotal when the cut is for money transfers, and joins rows and layout into a report. For
 * movements they end in a table: FillDohByTnhsh reshapes each row found and stores them together
 * in DOH_BY_TNHSH. The placeholders are positional, so every condition added to a query must add
 * its values at the same step.
 */
#include "reports/comm/DateRangeReports.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// A null first name adds no blank, so a file without the party, where both joined columns are
// null, gives an empty name, which FillDohByTnhsh stores as null.
QString personName(const QVariant& last, const QVariant& first) {
  QString name = last.toString();
  if (!first.isNull()) name += u' ' + first.toString();
  return name;
}

// Under a left join a line with no matching TIK row has a null SIMON and passes this test too,
// which keeps notices without a file number in NoticeLines.
const QString kUnmarkedTik = u"(TIK.SIMON IS NULL OR TIK.SIMON = '')"_s;

// A range of codes chosen in two lists ("0101 - name"): the code is the entry's first four
// characters. A list left empty (its code table not taken in yet) bounds nothing on its side.
void addCodeRange(QString& sql, QVariantList& params, const QString& field, const QString& from, const QString& to) {
  // Both ends are included and the codes are bound: "0101 - name" to "0205 - name" asks for 0101
  // up to 0205. The field name goes into the SQL text itself, so callers must pass a fixed column
  // name.
  if (!from.trimmed().isEmpty()) {
    sql += u" AND %1 >= ?"_s.arg(field);
    params << from.left(4);
  }
  if (!to.trimmed().isEmpty()) {
    sql += u" AND %1 <= ?"_s.arg(field);
    params << to.left(4);
  }
}

}  // namespace

Recordset NoticeLines(const NoticesCut& cut) {
  // date() drops any time of day, so a notice stamped 14:00 on the last day still falls inside the
  // range. The debtor is joined by number and file together, because a number such as "01" recurs
  // from file to file.
  QString sql =
      u"SELECT HODAOT.*, HAIAV.L_NAME AS H_L_NAME, HAIAV.F_NAME AS H_F_NAME, ZOCI.NUM AS ZOCI_NUM,"
      " ZOCI.L_NAME AS Z_L_NAME, ZOCI.F_NAME AS Z_F_NAME, TIK.SIMON AS TIK_SIMON"
      " FROM HODAOT LEFT JOIN HAIAV ON HODAOT.H_NUM = HAIAV.NUM AND HODAOT.TIK_NUM = HAIAV.NUM_TIK"_s +
      // The file's lowest-numbered creditor ("01" when it has it): a notice of a file whose
      // creditor "01" is gone is listed all the same, once.
      FirstPartyJoin(u"ZOCI"_s, u"HODAOT.TIK_NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
      u" LEFT JOIN TIK ON HODAOT.TIK_NUM = TIK.NUM"
      " WHERE date(HODAOT.HODA_DT) BETWEEN ? AND ? AND "_s +
      kUnmarkedTik;
  QVariantList params{cut.from, cut.to};
  if (cut.byTik) {
    sql += u" AND HODAOT.TIK_NUM BETWEEN ? AND ?"_s;
    params << RemoveDashes(cut.tikFrom) << RemoveDashes(cut.tikTo);
  }
  // Kind 0 adds no condition; the other two test the notice's own SIMON, not the file's mark
  // tested above.
  if (cut.kind == 1) sql += u" AND HODAOT.SIMON = '*'"_s;
  if (cut.kind == 2) sql += u" AND HODAOT.SIMON IS NULL"_s;
  if (cut.byBank) {
    // substr counts from 1, so characters 11 to 20 are the account and 28 to 30 the branch. The
    // comparison is exact, so both values must come at full width, with their leading zeros.
    sql += u" AND substr(HODAOT.MELEL_HOD, 11, 10) = ? AND substr(HODAOT.MELEL_HOD, 28, 3) = ?"_s;
    params << cut.account << cut.branch;
  }
  if (cut.byAiroa) addCodeRange(sql, params, u"HODAOT.CODE_AIROA"_s, cut.airoaFrom, cut.airoaTo);
  sql += u" ORDER BY HODAOT.HODA_DT, HODAOT.HODA_NUM, HODAOT.LINE_NUM, HODAOT.rowid"_s;
  return OpenQuery(ctx().paths.KontMdbPath, sql, params);
}

// A line counts only if its trimmed file number is made up of digits; an empty number, or one with
// any other character, leaves its sum out.
double NoticesTotal(const Recordset& lines) {
  const int tik = lines.fieldIndex(u"TIK_NUM"_s), sum = lines.fieldIndex(u"SCHOM"_s);
  double total = 0;
  for (const QVariantList& row : lines.rows()) {
    const QString t = row.value(tik).toString().trimmed();
    bool numeric = !t.isEmpty();
    for (QChar c : t) numeric = numeric && c.isDigit();
    if (numeric) total += row.value(sum).toDouble();
  }
  return total;
}

// NoticesReport fills the print date and the total by these section and label names, so a rename
// must be made in both places.
ReportDecl DataReportHodaot() {
  ReportDecl d;
  d.name = u"DataReportHodaot"_s;
  d.caption = u"דו\"ח הודעות"_s;
  d.landscape = true;
  d.margin = 720;
  d.reportHeader = Band(u"Section4"_s, {{Label(u"Label14"_s, u"דו\"ח הודעות"_s, 0, Align::Center, Font(18, true))},
                                        {Label(u"Label15"_s, u"תאריך הדפסה"_s, 1300, Align::Right, Font(11, true)),
                                         Label(u"LabelDate"_s, {}, 0, Align::Right, Font(11))}});
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.captionFont = Font(9, true);
  d.detailFont = Font(9);
  d.columns = {Column(u"מס' תיק :"_s, {u"TIK_NUM"_s}, 1300, u"00-00000-00-0"_s),
               Column(u"מזהה הודעה :"_s, {u"HODA_NUM"_s}, 1000),
               Column(u"ת. הודעה :"_s, {u"HODA_DT"_s}, 1000, u"dd/MM/yyyy"_s),
               Column(u"מס' הליך :"_s, {u"ALICH_NUM"_s}, 1000),
               Column(u"מס' קובץ :"_s, {u"MISHL_NUM"_s}, 700),
               Column(u"חייב :"_s, {u"H_NUM"_s, u"H_L_NAME"_s, u"H_F_NAME"_s}, 1700),
               Column(u"זוכה :"_s, {u"ZOCI_NUM"_s, u"Z_L_NAME"_s, u"Z_F_NAME"_s}, 1700),
               Column(u"רשומה :"_s, {u"SIDURI_NUM"_s}, 700),
               Column(u"סכום :"_s, {u"SCHOM"_s}, 1300, u"#,##0.00\" ₪\""_s, Align::Left),
               Column(u"קוד אירוע :"_s, {u"CODE_AIROA"_s}, 700),
               Column(u"פרטים"_s, {u"MELEL_HOD"_s}, 0)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s, {{Label(u"LabelTotName"_s, u"סה\"כ : "_s, 800, Align::Right, Font(11, true)),
                                         Label(u"LabelTotal"_s, u"0.00"_s, 0, Align::Right, Font(11, true))}});
  return d;
}

Report NoticesReport(const NoticesCut& cut, const QDate& workDate) {
  Recordset lines = NoticeLines(cut);
  const bool showTotal = cut.kind == 1 && lines.recordCount() > 0;
  // Summed before the rows are moved into the report, since lines must not be read after
  // std::move.
  const QString total = showTotal ? formatNumber(NoticesTotal(lines), u"0.00"_s) : QString();
  Report r(DataReportHodaot(), std::move(lines));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, dmy(workDate));
  r.setCaption(u"Section5"_s, u"LabelTotName"_s, showTotal ? u"סה\"כ : "_s : QString());
  r.setCaption(u"Section5"_s, u"LabelTotal"_s, total);
  return r;
}

QString TransactionsTitle(const TransactionsCut& cut) {
  QStringList lines{u"מתאריך : "_s + dmy(cut.from) + u" עד תאריך : "_s + dmy(cut.to)};
  // The same test as in FillDohByTnhsh, so the title mentions the identity number only when it
  // really filtered the rows.
  if (cut.byId && !cut.id.isEmpty()) lines << u"לפי מספר מזהה של : "_s + cut.idOfCaption + u" = "_s + cut.id;
  QStringList kinds;
  if (cut.credits) kinds << u"'זיכוי'"_s;
  if (cut.debits) kinds << u"'חיוב'"_s;
  if (!kinds.isEmpty()) lines << u"לפ תנועות : "_s + kinds.join(u',');
  if (cut.byTik) lines << u"מ-תיק : "_s + cut.tikFrom + u"עד-תיק : "_s + cut.tikTo;
  return lines.join(u'\r');
}

TransactionsResult FillDohByTnhsh(const TransactionsCut& cut, const std::function<void(int, int)>& progress) {
  // The loop below reads these columns by position, from 0 for TIK_NUM to 9 for ASMACHTA; adding
  // or moving one here shifts the indexes there.
  QString sql =
      // The movement's name from the Execution Office's code table 0006, once: a movement whose
      // code the table lacks (or before the table is taken in) is listed without a name.
      u"SELECT TNHSH.TIK_NUM AS TIK_NUM, TNHSH.KOD_TNUA AS KOD_TNUA,"
      " (SELECT TABLES1.TEUR FROM TABLES1 WHERE TABLES1.TABLE_NUM = '0006' AND TABLES1.KOD_NUM_1 = TNHSH.KOD_TNUA"
      " ORDER BY TABLES1.rowid LIMIT 1) AS TEUR,"
      " ZOCI.L_NAME AS Z_L_NAME, ZOCI.F_NAME AS Z_F_NAME, HAIAV.L_NAME AS H_L_NAME, HAIAV.F_NAME AS H_F_NAME,"
      " TNHSH.PAY_DT AS PAY_DT, TNHSH.SCHUM AS SCHUM, TNHSH.ASMACHTA AS ASMACHTA"
      // Each transaction once, with its file's lowest-numbered debtor and creditor ("01" when
      // the file has them): a file whose "01" is gone keeps its transactions in the report.
      " FROM TNHSH"_s +
      FirstPartyJoin(u"HAIAV"_s, u"TNHSH.TIK_NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
      FirstPartyJoin(u"ZOCI"_s, u"TNHSH.TIK_NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
      u" INNER JOIN TIK ON TNHSH.TIK_NUM = TIK.NUM"
      " WHERE date(TNHSH.PAY_DT) BETWEEN ? AND ?"_s;
  QVariantList params{cut.from, cut.to};
  addCodeRange(sql, params, u"TNHSH.KOD_TNUA"_s, cut.codeFrom, cut.codeTo);
  if (cut.byId && !cut.id.isEmpty()) {
    // Column and typed number are both brought to the same key form before comparing. Only the
    // joined party is tested, so the identity number of a file's second creditor or debtor does
    // not find it.
    sql += u" AND %1 = ?"_s.arg(IdentityKeySql(cut.idOf == 0 ? u"ZOCI.ID"_s : u"HAIAV.ID"_s));
    params << IdentityKey(cut.id);
  }
  // One kind chosen binds its word and both chosen accept either; with neither chosen no condition
  // is added, so the kind does not restrict the rows.
  if (cut.credits != cut.debits) {
    sql += u" AND TNHSH.SUG_TNUA = ?"_s;
    params << (cut.credits ? u"זיכוי"_s : u"חיוב"_s);
  } else if (cut.credits) {
    sql += u" AND TNHSH.SUG_TNUA IN ('זיכוי','חיוב')"_s;
  }
  if (cut.byTik) {
    sql += u" AND TNHSH.TIK_NUM BETWEEN ? AND ?"_s;
    params << RemoveDashes(cut.tikFrom) << RemoveDashes(cut.tikTo);
  }
  sql += u" AND "_s + kUnmarkedTik + u" ORDER BY TNHSH.PAY_DT ASC, TNHSH.rowid"_s;
  const Recordset found = OpenQuery(ctx().paths.KontMdbPath, sql, params);

  QList<QVariantList> rows;
  const int total = found.recordCount();
  for (int i = 0; i < total; ++i) {
    const QVariantList& r = found.rows().at(i);
    if (progress) progress(i + 1, total);
    const QString zoci = personName(r.value(3), r.value(4)), haiav = personName(r.value(5), r.value(6));
    const QVariant asmachta = r.value(9).toString().isEmpty() ? QVariant() : r.value(9);
    rows << QVariantList{r.value(0), r.value(1), r.value(2), zoci.isEmpty() ? QVariant() : QVariant(zoci),
                         haiav.isEmpty() ? QVariant() : QVariant(haiav), r.value(7), r.value(8), asmachta, u"X"_s};
  }
  TransactionsResult result;
  // Called even when nothing was found, so that the rows of an earlier run do not remain.
  result.cutValues = FillScratchTable(u"DOH_BY_TNHSH"_s, rows);
  result.rows = total;
  return result;
}

}  // namespace gvia
