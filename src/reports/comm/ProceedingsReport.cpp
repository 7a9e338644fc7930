/*
 * Reports on files by the proceedings done, or not done, in them. ProceedingsDoneReport prints the
 * rows of its ALICH query directly. BuildKindNotDone and BuildFilesWithoutProceedings each work
 * out a list of files, store it in a table of their own and pass it to buildResult, which adds the
 * parties' names and fills PEOLA_RESULT; ProceedingsResultReport prints that table, so one of the
 * two must run before it. ALICH may lie in another database than the files and code lists, so
 * their data is matched in memory through sets and hashes, not by a join.
 */
#include "reports/comm/ProceedingsReport.h"

#include <QHash>
#include <QSet>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

QString alichPath() {
  const QString& p = ctx().paths.AlichMdbPath;
  return p.isEmpty() ? ctx().paths.KontMdbPath : p;
}

// The kinds of proceedings (code list 0009) by code.
QHash<QString, QString> proceedingKinds() {
  // The first row of a code wins, so a code repeated in TABLES1 keeps the name with the lowest
  // rowid.
  QHash<QString, QString> kinds;
  const Recordset r = OpenQuery(ctx().paths.KontMdbPath,
                                u"SELECT KOD_NUM_1, TEUR FROM TABLES1 WHERE TABLE_NUM = '0009' ORDER BY rowid"_s);
  for (const QVariantList& row : r.rows())
    if (!kinds.contains(row.value(0).toString())) kinds.insert(row.value(0).toString(), row.value(1).toString());
  return kinds;
}

QStringList unmarkedFiles() {
  QStringList files;
  const Recordset r = OpenQuery(ctx().paths.KontMdbPath,
                                u"SELECT NUM FROM TIK WHERE SIMON IS NULL OR SIMON = '' ORDER BY NUM ASC"_s);
  for (const QVariantList& row : r.rows()) files << row.value(0).toString();
  return files;
}

// Gives "?,?,?" for 3 and an empty text for 0. SQLite accepts IN () as a list that nothing
// matches, so an empty choice of kinds finds no rows instead of failing.
QString marks(qsizetype n) { return QStringList(n, u"?"_s).join(u','); }

QVariantList asVariants(const QStringList& list) {
  QVariantList out;
  for (const QString& s : list) out << s;
  return out;
}

// The first party of each file (the lowest number): first name, then a blank and the last name.
QHash<QString, QString> firstParties(const QString& table) {
  QHash<QString, QString> names;
  const Recordset r = OpenQuery(ctx().paths.KontMdbPath,
                                u"SELECT NUM_TIK, F_NAME, L_NAME FROM %1 ORDER BY NUM_TIK, NUM, rowid"_s.arg(table));
  for (const QVariantList& row : r.rows()) {
    const QString tik = row.value(0).toString();
    // Rows come sorted by party number, so the first one met for a file is kept, even if its name
    // is empty; later parties are not tried.
    if (names.contains(tik)) continue;
    QString name = row.value(1).toString();
    if (!row.value(2).isNull()) name += u' ' + row.value(2).toString();
    names.insert(tik, name);
  }
  return names;
}

// PEOLA_RESULT from the files (with, for report (c), their latest proceeding's four values).
void buildResult(const QList<QVariantList>& source, const Progress& progress) {
  const QHash<QString, QString> creditors = firstParties(u"ZOCI"_s), debtors = firstParties(u"HAIAV"_s);
  QList<QVariantList> rows;
  for (int i = 0; i < source.size(); ++i) {
    if (progress) progress(i + 1, int(source.size()));
    // A row from BuildKindNotDone holds the file number alone. value() past the end of a list
    // gives an invalid variant, so the four proceeding values then stay null.
    const QVariantList& s = source.at(i);
    const QString tik = s.value(0).toString();
    const QString zoci = creditors.value(tik), hiav = debtors.value(tik);
    rows << QVariantList{tik,          zoci.isEmpty() ? QVariant() : QVariant(zoci),
                         hiav.isEmpty() ? QVariant() : QVariant(hiav),
                         s.value(1),   s.value(2),
                         s.value(3),   s.value(4)};
  }
  FillScratchTable(u"PEOLA_RESULT"_s, rows);
}

// The order of the lines matters: ProceedingsResultReport puts a label into the third one by
// index. LabelDate and LabelReport are filled later by name.
Band header(const QString& title) {
  return Band(u"Section4"_s, {{Label({}, title, 0, Align::Center, Font(18, true))},
                              {Label({}, u"תאריך הדפסה"_s, 1300, Align::Right, Font(11, true)),
                               Label(u"LabelDate"_s, {}, 0, Align::Right, Font(11))},
                              {Label(u"LabelReport"_s, {}, 0, Align::Right, Font(11, true))}});
}

// The count is of files by their number: the done proceedings have a row for each proceeding,
// and a file with two in the range is one file.
ReportDecl layout(const QString& name, const QString& title, const QString& fileField) {
  ReportDecl d;
  d.name = name;
  d.caption = title;
  d.reportHeader = header(title);
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::CountDistinct, fileField, u"מספר התיקים :"_s)};
  return d;
}

}  // namespace

// Trimming comes before the quotes are removed, so a blank inside them survives: "'01', ' '" gives
// 01 and one blank, and '' gives an empty value. An empty text gives no values at all. A comma
// separates values even inside quotes.
QStringList ProceedingListValues(const QString& text) {
  QStringList values;
  for (QString part : text.split(u',', Qt::SkipEmptyParts)) {
    part = part.trimmed();
    if (part.startsWith(u'\'')) part.remove(0, 1);
    if (part.endsWith(u'\'')) part.chop(1);
    values << part;
  }
  return values;
}

Recordset ProceedingsDoneRows(const ProceedingsDone& cut) {
  const QStringList kinds = ProceedingListValues(cut.kinds);
  QString sql = u"SELECT * FROM ALICH WHERE K IN (%1) AND date(BAKASHA_DT) BETWEEN ? AND ?"_s.arg(marks(kinds.size()));
  // Values are added in the order of their placeholders: the kinds, the two dates, then the
  // statuses.
  QVariantList params = asVariants(kinds);
  params << cut.from << cut.to;
  if (cut.byDelivery) sql += cut.withDelivery ? u" AND MESIRA_DT IS NOT NULL"_s : u" AND MESIRA_DT IS NULL"_s;
  const QStringList statuses = ProceedingListValues(cut.statuses);
  // An empty choice of statuses means no restriction, unlike an empty choice of kinds, which finds
  // nothing.
  if (cut.byStatus && !statuses.isEmpty()) {
    sql += u" AND STATUS_K IN (%1)"_s.arg(marks(statuses.size()));
    params << asVariants(statuses);
  }
  sql += u" ORDER BY TIK_NUM ASC, BAKASHA_DT, rowid"_s;
  const Recordset found = OpenQuery(alichPath(), sql, params);
  const QHash<QString, QString> names = proceedingKinds();
  QStringList fields = found.fieldNames();
  fields << u"SOG_ALICH"_s;
  QList<QVariantList> rows;
  const int k = found.fieldIndex(u"K"_s);
  for (QVariantList row : found.rows()) {
    const auto it = names.constFind(row.value(k).toString());
    if (it == names.cend()) continue;  // a kind outside the list of kinds
    // The kind's name goes last in the row, as SOG_ALICH does in the field names, so that names
    // and values stay aligned.
    row << u"0009 "_s + *it;
    rows << row;
  }
  return Recordset(fields, rows);
}

QString ProceedingsDoneTitle(const ProceedingsDone& cut) {
  QString title = u"הליכים שנעשו בין "_s + dmy(cut.from) + u" לבין "_s + dmy(cut.to);
  if (cut.byStatus && !cut.statuses.isEmpty()) title += u" , עם סטטוס = "_s + cut.statuses;
  return title;
}

Report ProceedingsDoneReport(const ProceedingsDone& cut, const QDate& workDate) {
  // PEOLA1 only receives an empty list here; the printed rows come straight from the query.
  FillScratchTable(u"PEOLA1"_s, {});
  ReportDecl d = layout(u"DataReportTAlichimDo"_s, u"דו\"ח הליכים שנעשו בתיקים"_s, u"TIK_NUM"_s);
  d.columns = {Column(u"מס' תיק"_s, {u"TIK_NUM"_s}, 1500, u"00-00000-00-0"_s),
               Column(u"בתאריך"_s, {u"BAKASHA_DT"_s}, 1200, u"dd/MM/yyyy"_s),
               Column(u"סוג הליך"_s, {u"SOG_ALICH"_s}, 2800), Column(u"נושא/גורם"_s, {u"NAME_TO_DO"_s}, 0),
               Column(u"ת.מסירה"_s, {u"MESIRA_DT"_s}, 1200, u"dd/MM/yyyy"_s)};
  Report r(d, ProceedingsDoneRows(cut));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, dmy(workDate));
  r.setCaption(u"Section4"_s, u"LabelReport"_s, ProceedingsDoneTitle(cut));
  return r;
}

// Takes the unmarked files and leaves out those with a proceeding of this kind requested in the
// range, both ends included. A file whose only such proceeding was requested the day before the
// range is therefore listed. The code is the first four characters of the kind's text, so "0101 -
// name" looks for 0101. Returns the number of files listed.
int BuildKindNotDone(const QString& kind, const QDate& from, const QDate& to, const Progress& progress) {
  QSet<QString> done;
  const Recordset r = OpenQuery(
      alichPath(), u"SELECT DISTINCT TIK_NUM FROM ALICH WHERE K = ? AND date(BAKASHA_DT) BETWEEN ? AND ?"_s,
      {kind.left(4), from, to});
  for (const QVariantList& row : r.rows()) done.insert(row.value(0).toString());
  QList<QVariantList> files;
  const QStringList all = unmarkedFiles();
  for (int i = 0; i < all.size(); ++i) {
    if (progress) progress(i + 1, int(all.size()));
    if (!done.contains(all.at(i))) files << QVariantList{all.at(i)};
  }
  FillScratchTable(u"PEOLA2"_s, files);
  // The loop above has already reported progress for these files; an empty callback keeps the
  // count from starting over.
  buildResult(files, {});
  return int(files.size());
}

QString KindNotDoneTitle(const QString& deliveryCaption, const QString& kindText, const QDate& from, const QDate& to) {
  return deliveryCaption + u".\r"_s + u"ב)  שלא בוצע בהם הליך ("_s + kindText + u") מתאריך: "_s + dmy(from) +
         u" עד תאריך: "_s + dmy(to) + u'.';
}

// Years and months are taken back in one step: 1 year and 2 months go back 14 months, and 3 months
// before 31/05/2024 is 29/02/2024. An invalid work date gives nullopt, so the caller must test the
// result before using it.
std::optional<QDate> ProceedingsCutOff(const QDate& workDate, int years, int months) {
  // A day the month lacks (the 31st, 29/02) cuts off on the month's last day.
  const QDate cutOff = workDate.addMonths(-(years * 12 + months));
  if (!cutOff.isValid()) return std::nullopt;
  return cutOff;
}

int BuildFilesWithoutProceedings(const QDate& cutOff, const Progress& progress) {
  const QHash<QString, QString> kinds = proceedingKinds();
  // A proceeding of any kind on or after the cut-off date makes a file recent, even one whose kind
  // is not in the code list.
  QSet<QString> recent;
  const Recordset since =
      OpenQuery(alichPath(), u"SELECT DISTINCT TIK_NUM FROM ALICH WHERE date(BAKASHA_DT) >= ?"_s, {cutOff});
  for (const QVariantList& row : since.rows()) recent.insert(row.value(0).toString());

  // Each file's latest proceeding of a listed kind: the last by request date.
  const Recordset all = OpenQuery(
      alichPath(), u"SELECT TIK_NUM, BAKASHA_DT, MESIRA_DT, K FROM ALICH ORDER BY TIK_NUM, BAKASHA_DT, rowid"_s);
  QHash<QString, QVariantList> latest;
  QSet<QString> withProceedings;
  for (int i = 0; i < all.recordCount(); ++i) {
    if (progress) progress(i + 1, all.recordCount());
    const QVariantList& row = all.rows().at(i);
    const QString tik = row.value(0).toString();
    // Recorded before the skip below; otherwise a file with a recent proceeding would be added
    // further down as one that has none.
    withProceedings.insert(tik);
    const auto kind = kinds.constFind(row.value(3).toString());
    if (recent.contains(tik) || kind == kinds.cend()) continue;
    // Rows of a file come in date order, so each insert replaces the one before and the last
    // remains. With a cut-off of 01/03/2024, requests of 05/01/2023 and 10/02/2024 leave the
    // second; a request on 01/03/2024 itself keeps the file out.
    latest.insert(tik, QVariantList{tik, row.value(1), row.value(2), row.value(3), *kind});
  }
  // Files without any proceeding have none since the cut-off date either.
  for (const QString& tik : unmarkedFiles())
    if (!withProceedings.contains(tik)) latest.insert(tik, QVariantList{tik, {}, {}, {}, {}});
  // QHash has no fixed order, so the keys are sorted to store the files by number.
  QStringList order = latest.keys();
  order.sort();
  QList<QVariantList> rows;
  for (const QString& tik : order) rows << latest.value(tik);
  FillScratchTable(u"PEOLA3"_s, rows);
  buildResult(rows, {});
  return int(rows.size());
}

QString FilesWithoutProceedingsTitle(int years, int months, const QDate& workDate) {
  return u"תקופה עד- ("_s + QString::number(years) + u")  שנים ו- ("_s + QString::number(months) +
         u") חודשים מיום : "_s + dmy(workDate);
}

// The flag must match the build that last filled PEOLA_RESULT: true after
// BuildFilesWithoutProceedings, false after BuildKindNotDone, whose rows carry no proceeding to
// show in the extra columns.
Report ProceedingsResultReport(bool latestProceeding, const QString& title, const QDate& workDate) {
  ReportDecl d = latestProceeding
                     ? layout(u"DataReportTtikimNoPeola"_s, u"דו\"ח תיקים שלא נעשה בהם פעולה מ-תקופה"_s,
                              u"NUM_TIK_HZLP"_s)
                     : layout(u"DataReportTAlichimDoNot"_s, u"אינדקס תיקים לפי פעולות"_s, u"NUM_TIK_HZLP"_s);
  // The columns of the files without a recent proceeding fill the page's width with room for
  // both dates.
  d.columns = {Column(u"מס' תיק"_s, {u"NUM_TIK_HZLP"_s}, 1500, u"00-00000-00-0"_s),
               Column(u"זוכה עיקרי (01)"_s, {u"ZOCI_NAME"_s}, latestProceeding ? 1750 : 3500),
               Column(u"חייב עיקרי (01)"_s, {u"HIAV_NAME"_s}, latestProceeding ? 1750 : 0)};
  if (latestProceeding) {
    d.columns << Column(u"הליך אחרון שנעשה בתיק"_s, {u"K"_s, u"K_NAME"_s}, 1900)
              << Column(u"בתאריך"_s, {u"BAKASHA_DT"_s}, 1050, u"dd/MM/yyyy"_s)
              << Column(u"ת.מסירה"_s, {u"MESIRA_DT"_s}, 0, u"dd/MM/yyyy"_s);
  } else {
    d.reportHeader.lines[2].prepend(Label({}, u"דו\"ח בתיקים ש:"_s, 1500, Align::Right, Font(11, true)));
  }
  Report r(d, OpenQuery(ctx().paths.LocalMdbPath, u"SELECT * FROM PEOLA_RESULT ORDER BY NUM_TIK_HZLP ASC"_s));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, dmy(workDate));
  r.setCaption(u"Section4"_s, u"LabelReport"_s, title);
  return r;
}

}  // namespace gvia
