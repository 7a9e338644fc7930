/*
 * Lists the files that have a court judgment, with a row for each pairing of a file's judgments
 * and debtors, and turns them into a printable report or a local table. JudgmentFilesRows reads
 * the rows and puts a freshly computed balance over the stored one. Its result can go to
 * JudgmentFilesReport, which adds the court file text and sets the header labels, or to
 * WriteJudgmentFilesTable, which stores the rows locally. Both rely on the query's aliases or on
 * its column order, so a change to the SELECT list has to be followed through all of them.
 */
#include "reports/internal/JudgmentFilesReport.h"

#include <QHash>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/results/Rounding.h"
#include "core/text/TextHelpers.h"
#include "files/TikRecord.h"
#include "finance/PskDin.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Both joins are inner: a file with two judgments and three debtors gives six rows, and one
// lacking either gives none.
Recordset JudgmentFilesRows(const QString& mainPath, const JudgmentFilesChoice& c,
                            const std::function<void(int, int)>& progress) {
  // The loop below reads TikNum as value 1 and TARPSK as value 5, and WriteJudgmentFilesTable
  // stores by position, so a new column must not shift these.
  QString sql =
      u"SELECT TIKIM.LakohNum AS LakohNum, TIKIM.TikNum AS TikNum, TIKIM.TikHozlp AS TikHozlp,"
      " PSKDIN.TIKBITMISH AS TIKBITMISH, PSKDIN.YEAR AS YEAR, PSKDIN.TARPSK AS TARPSK,"
      " HIAVIM.NUMINTIK AS NUMINTIK, HIAVIM.LNAME AS LNAME, HIAVIM.FNAME AS FNAME, HIAVIM.STREET AS STREET,"
      " HIAVIM.STNUM AS STNUM, HIAVIM.CITY AS CITY, HIAVIM.MIKUD AS MIKUD, HIAVIM.POB AS POB,"
      " TIKIM.YETRA AS YETRA"
      " FROM (TIKIM INNER JOIN PSKDIN ON TIKIM.TikNum = PSKDIN.TIKNUM)"
      " INNER JOIN HIAVIM ON TIKIM.TikNum = HIAVIM.TIKNUM"
      " WHERE TIKIM.TikNum <> '000000'"_s;
  // Values bind to the question marks by position: each condition's text and its value are added
  // together, and a filter left unset adds neither.
  QVariantList params;
  if (c.lakohNum) {
    sql += u" AND TIKIM.LakohNum = ?"_s;
    params << *c.lakohNum;
  }
  if (c.status) {
    sql += u" AND "_s + FileStatusSql(u"TIKIM.SIMON1"_s) + u" = ?"_s;
    params << *c.status;
  }
  if (c.lishka) {
    sql += u" AND substr(TIKIM.TikHozlp,1,2) = ?"_s;
    params << c.lishka->left(2);
  }
  if (c.kishor) {
    sql += u" AND TIKIM.KISHOR = ?"_s;
    params << *c.kishor;
  }
  sql += u" ORDER BY TIKIM.TikNum, HIAVIM.NUMINTIK ASC, PSKDIN.rowid"_s;
  const Recordset selected = OpenQuery(mainPath, sql, params);

  // One reading of the rate tables for the whole report; each file and judgment date once.
  ActiveOrOwnRun run;
  // Balances by file and judgment date. With three debtors and one judgment the balance is
  // computed at the first row and reused for the other two. A judgment without a date has a key
  // ending in the bar, so the file's undated judgments share one entry.
  QHash<QString, double> balances;
  QList<QVariantList> rows = selected.rows();
  const int yetra = selected.fieldIndex(u"YETRA"_s);
  const int mikud = selected.fieldIndex(u"MIKUD"_s);
  const int total = int(rows.size());
  for (int i = 0; i < total; ++i) {
    QVariantList& row = rows[i];
    // A judgment without a date still has the file's balance, with nothing to split at.
    const QDate judgment = dateFromStorage(row.value(5));
    const QString key = row.value(1).toString() + u'|' + judgment.toString(Qt::ISODate);
    auto it = balances.constFind(key);
    if (it == balances.cend())
      it = balances.insert(
          key, RoundCents(GetYitraPskdin(row.value(1).toString(), judgment), RoundMode::HalfAwayFromZero));
    // The rounded balance replaces the stored one in the row, so all debtors of the same file and
    // date show the same figure.
    row[yetra] = *it;
    // The debtor window keeps seven places ("0031000"): the report shows the code, 31000.
    if (!row.value(mikud).isNull()) row[mikud] = PostalCodeShown(row.value(mikud).toString());
    // Counts rows, not files: a file with six rows advances it by six.
    if (progress) progress(i + 1, total);
  }
  return Recordset(selected.fieldNames(), rows);
}

// Takes the rows of JudgmentFilesRows and finds the court number and year by field name. Without a
// client caption the client label is set to empty text.
report::Report JudgmentFilesReport(Recordset rows, const std::optional<QString>& lakohCaption,
                                   const QDate& workDate) {
  // The court file as one text, the number, a backslash and the year: the page writes it left
  // to right, so the year stands at the right.
  QStringList names = rows.fieldNames();
  // The new name goes last, as the value appended to each row below does, so the existing columns
  // keep their positions.
  names << u"COURTFILE"_s;
  QList<QVariantList> withCourtFile = rows.rows();
  const int number = rows.fieldIndex(u"TIKBITMISH"_s), year = rows.fieldIndex(u"YEAR"_s);
  for (QVariantList& row : withCourtFile) {
    const QVariant v = row.value(number);
    // A number kept as text shows by the number it begins with, as the letters print it.
    const std::optional<double> court = v.isNull() ? std::nullopt : CourtFileNumber(v.toString());
    // Fixed notation without decimals: 1234567 stays "1234567", where the default format would
    // give "1.23457e+06". With year 2015 the text is "1234567\2015"; without a number it is
    // "\2015".
    const QString n = court ? QString::number(*court, 'f', 0) : QString();
    row << (n + u'\\' + row.value(year).toString());
  }
  report::Report r(report::DataReportTikimPskdinYetra(), Recordset(names, withCourtFile));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, workDate.toString(u"dd/MM/yyyy"_s));
  r.setCaption(u"Section4"_s, u"LabelTopTitle"_s, u"דו'ח תיקי פסקי דין"_s);
  r.setCaption(u"Section4"_s, u"LabelLakoh"_s, lakohCaption ? u"עבור לקוח : "_s + *lakohCaption : QString());
  return r;
}

// Replaces the table's earlier contents. Drop, create and inserts share one transaction, committed
// after the last row; with no rows the table ends up empty.
void WriteJudgmentFilesTable(const QString& localPath, const Recordset& rows) {
  const TableDecl& decl = localTable(u"TIKIM_PSKDIN"_s);
  const Database local = Database::open(localPath);
  Transaction tx(local);
  local.execDirect(u"DROP TABLE IF EXISTS TIKIM_PSKDIN"_s);
  local.execDirect(createTableSql(decl));
  QStringList columns;
  for (const FieldDecl& f : decl.fields) columns << f.name;
  const QString insert = u"INSERT INTO TIKIM_PSKDIN (%1) VALUES (%2)"_s.arg(
      columns.join(u','), QStringList(columns.size(), u"?"_s).join(u','));
  for (const QVariantList& row : rows.rows()) {
    QVariantList values;
    // The nth value goes into the nth declared field, whatever their names, so the declaration of
    // TIKIM_PSKDIN must keep the query's column order. Values past the last declared field are
    // left out.
    for (int i = 0; i < columns.size(); ++i) values << toStorage(row.value(i));
    local.exec(insert, values);
  }
  tx.commit();
}

namespace report {

// The column fields must match the query's aliases or the added COURTFILE, and the label names
// those that JudgmentFilesReport fills. A sum of YETRA would count one balance again for each
// further debtor, so the total counts distinct files only.
ReportDecl DataReportTikimPskdinYetra() {
  ReportDecl d;
  d.name = u"DataReportTikimPskdinYetra"_s;
  d.caption = u"דו\"ח תיקי פסקי דין"_s;
  d.landscape = true;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"תאריך הדפסה"_s, 1500, Align::Right, Font(12, true, true)),
                                         Label(u"LabelDate"_s, {}, 0, Align::Right, Font(12))},
                                        {Label(u"LabelTopTitle"_s, u"כותרת"_s, 0, Align::Center, Font(18, true))},
                                        {Label(u"LabelLakoh"_s, {}, 0, Align::Right, Font(12, true))}});
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"תיק"_s, {u"TikNum"_s}, 900),
               Column(u"מס תיק הוצל\"פ"_s, {u"TikHozlp"_s}, 1400, u"00-00000-00-0"_s),
               Column(u"מס' תיק בחמ\"ש"_s, {u"COURTFILE"_s}, 1500),
               Column(u"יתרה להיום"_s, {u"YETRA"_s}, 1600, u"\"₪\" #,##0.00"_s, Align::Left),
               // Centred, so that it stands apart from the balance written at its column's left.
               Column(u"חייב"_s, {u"NUMINTIK"_s}, 600, {}, Align::Center),
               Column(u"שם משפחה - חייב"_s, {u"LNAME"_s}, 1700),
               Column(u"שם פרטי - חייב"_s, {u"FNAME"_s}, 1500),
               Column(u"כתובת"_s, {u"STREET"_s, u"STNUM"_s}, 2400),
               Column(u"עיר/יישוב"_s, {u"CITY"_s}, 1600)};
  d.ruleUnderRow = true;
  d.pageFooter = Band(u"Section3"_s);
  d.reportFooter = standardPageFooter(u"Section5"_s);
  // A row per debtor and judgment: a file of two counts once.
  d.totals = {Total(Aggregate::CountDistinct, u"TikNum"_s, u"סה\"כ תיקים :"_s)};
  return d;
}

}  // namespace report

}  // namespace gvia
