#include "reports/internal/FilesByActions.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "files/TikRecord.h"
#include "reference/CodePickers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kDate = u"dd/MM/yyyy"_s;

QString placeholders(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << u"?"_s;
  return marks.join(u',');
}

// The execution-office number as stored: its ten digits, whatever the box shows between them.
QString hozlpKey(const QString& typed) {
  QString digits;
  for (const QChar c : typed)
    if (c.isDigit()) digits += c;
  return digits.rightJustified(10, u'0');
}

// The statement under construction: its text and its values in the order of their marks.
struct Sql {
  QString text;
  QVariantList params;
  Sql& add(const QString& part, const QVariantList& values = {}) {
    text += part;
    params += values;
    return *this;
  }
};

// The action's date inside the side's range. An action without a date (a list import may bring
// none) was done all the same: the screen's whole range takes it.
QString actionDateInRange(const QString& alias, const FilesByActionsChoice& c) {
  return DateInRangeSql(alias + u".TARPEOLA"_s, IsWholeDateRange(c.from, c.to, ctx().login.WorkDate));
}

// The chosen codes of the side inside its date range, for the actions table under the alias.
void addActionCondition(Sql& s, const QString& alias, const FilesByActionsChoice& c) {
  QVariantList codes;
  for (const QString& code : c.codes) codes << code;
  s.add(u" AND %1.CODEPEOLA IN (%2)"_s.arg(alias, placeholders(codes.size())), codes);
  s.add(u" AND "_s + actionDateInRange(alias, c), {c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate)});
}

// The filters of the files: numbers, execution-office numbers, client, status and types.
void addFileFilters(Sql& s, const FilesByActionsChoice& c) {
  if (c.tikRange)
    s.add(u" AND TIKIM.TikNum BETWEEN ? AND ?"_s,
          {codeKey(c.tikRange->first, u"000000"_s), codeKey(c.tikRange->second, u"000000"_s)});
  if (c.hozlpRange)
    s.add(u" AND TIKIM.TikHozlp BETWEEN ? AND ?"_s, {hozlpKey(c.hozlpRange->first), hozlpKey(c.hozlpRange->second)});
  if (c.lakohNum) s.add(u" AND TIKIM.LAKOHNUM = ?"_s, {codeKey(*c.lakohNum, u"000000"_s)});
  if (c.status) s.add(u" AND "_s + FileStatusSql(u"TIKIM.SIMON1"_s) + u" = ?"_s, {*c.status});
  if (!c.sogim.isEmpty()) {
    // A type is matched as its two-character code and as its number ("01" and "1").
    QVariantList types;
    for (const QString& code : c.sogim) {
      types << code;
      bool ok = false;
      const int value = code.toInt(&ok);
      if (ok) types << QString::number(value);
    }
    s.add(u" AND TIKIM.Sog_Tik IN (%1)"_s.arg(placeholders(types.size())), types);
  }
}

QString orderBy(int sort, bool detailed) {
  const QString within = detailed ? u", PEOLOT.NUMINTIK"_s : u", CODEPEOLA"_s;
  if (sort == 0) return u" ORDER BY TIKIM.TikNum, TARPEOLA"_s + within;
  if (sort == 1) return u" ORDER BY TARPEOLA, TIKIM.TikNum"_s + within;
  return {};
}

}  // namespace

QString AlichListText(const QStringList& codes) {
  QStringList parts;
  for (const QString& code : codes) parts << u"("_s + code + u")"_s;
  return parts.join(u" וגם "_s);
}

QString AlichTitleText(const QStringList& codes, bool notDone) {
  QStringList parts;
  for (const QString& code : codes) parts << (notDone ? u"(פעולה<>"_s : u"(פעולה="_s) + code + u")"_s;
  return parts.join(u" וגם- "_s);
}

QString AlichFrameCaption(bool notDone) {
  return notDone ? u"       סוגי הליכים שלא נעשו בתיקים"_s : u"       סוגי הליכים שנעשו בתיקים"_s;
}

QString FilesByActionsTitle(const FilesByActionsChoice& c) {
  QString t = c.detailed ? u"רשימת פעולות בתיקים על פי"_s : u"רשימת תיקים על פי"_s;
  t += (c.notDone ? u" וגם "_s : u" ,"_s) + AlichFrameCaption(c.notDone) + u" מבין ("_s +
       AlichTitleText(c.codes, c.notDone) + u")"_s + u", מ- תאריך ("_s + c.from.toString(kDate) +
       u") עד תאריך : ("_s + c.to.toString(kDate) + u")"_s;
  t += u"."_s;
  if (c.detailed && c.lakohNum)
    t += u" עבור לקוח מס' : "_s + codeKey(*c.lakohNum, u"000000"_s) + u" - "_s + c.lakohName;
  return t;
}

Recordset FilesByActionsRows(const QString& mainPath, const FilesByActionsChoice& c) {
  if (c.codes.isEmpty()) throw GviaError(err::General, u"לא בחרת בשום פעולה!"_s);
  Sql s;
  s.add(u"SELECT TIKIM.TikNum AS \"TIKIM.TIKNUM\", TIKIM.TikHozlp AS TIKHOZLP, TIKIM.LAKOHNUM AS LAKOHNUM,"
        " TIKIM.SIMON1 AS SIMON1, ZOCIM.LNAME AS \"ZOCIM.LNAME\", ZOCIM.FNAME AS \"ZOCIM.FNAME\","
        " HIAVIM.LNAME AS \"HIAVIM.LNAME\", HIAVIM.FNAME AS \"HIAVIM.FNAME\","
        " PEOLOT.CODEPEOLA AS CODEPEOLA, substr(PEOLOT.TARPEOLA,1,10) AS TARPEOLA"_s);
  if (c.detailed) {
    // The code's name from the file's own action list: a code kept under several file types
    // names each action once.
    s.add(u", PEOLOT.CODEPEOLA AS CODE, (SELECT SOGPEOLA.NAME FROM SOGPEOLA"
          " WHERE SOGPEOLA.CODE = PEOLOT.CODEPEOLA AND SOGPEOLA.SOG_TIK = "_s +
          ActionListTypeSql(u"TIKIM.Sog_Tik"_s) + u" LIMIT 1) AS NAME, PEOLOT.SCOM AS SCOM"_s);
  }
  // Each file with its lowest-numbered creditor and debtor ("01" when it has them): a file whose
  // "01" was deleted, or that has no party yet, is listed all the same.
  s.add(u" FROM TIKIM"_s + FirstPartyJoin(u"ZOCIM"_s, u"TIKIM.TikNum"_s) +
        FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s));
  if (!c.notDone) {
    s.add(u" INNER JOIN PEOLOT ON PEOLOT.TIKNUM = TIKIM.TikNum WHERE 1 = 1"_s);
    addActionCondition(s, u"PEOLOT"_s, c);
    addFileFilters(s, c);
    // One row per file, code and day: the parties joined are one row each.
    if (!c.detailed) s.add(u" GROUP BY TIKIM.TikNum, PEOLOT.CODEPEOLA, substr(PEOLOT.TARPEOLA,1,10)"_s);
  } else {
    if (c.detailed)
      s.add(u" LEFT JOIN PEOLOT ON PEOLOT.TIKNUM = TIKIM.TikNum AND "_s + actionDateInRange(u"PEOLOT"_s, c),
            {c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate)});
    else
      s.add(u" LEFT JOIN PEOLOT ON 0"_s);  // the summary lists the files alone
    s.add(u" WHERE NOT EXISTS (SELECT 1 FROM PEOLOT P WHERE P.TIKNUM = TIKIM.TikNum"_s);
    addActionCondition(s, u"P"_s, c);
    s.add(u")"_s);
    addFileFilters(s, c);
  }
  s.add(orderBy(c.sort, c.detailed));
  return OpenQuery(mainPath, s.text, s.params);
}

report::Report FilesByActionsReport(const QString& mainPath, const FilesByActionsChoice& choice,
                                    const QDate& workDate) {
  report::Report r(choice.detailed ? report::DataReportMPeulotPerut() : report::DataReportMPeulot(),
                   FilesByActionsRows(mainPath, choice));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, workDate.toString(kDate));
  r.setCaption(u"Section4"_s, u"LabelReport"_s, FilesByActionsTitle(choice));
  return r;
}

namespace report {

namespace {

Band mpeulotHeader(const QString& title) {
  return Band(u"Section4"_s, {{Label({}, u"תאריך הדפסה"_s, 1500, Align::Right, Font(12, true, true)),
                               Label(u"LabelDate"_s, {}, 0, Align::Right, Font(12))},
                              {Label({}, title, 0, Align::Center, Font(18, true))},
                              {Label(u"LabelReport"_s, {}, 0, Align::Right, Font(12, true))}});
}

QList<Column> partyColumns() {
  return {Column(u"תיק פנימי"_s, {u"TIKIM.TIKNUM"_s}, 1100),
          Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1500, u"00-00000-00-0"_s),
          Column(u"זוכה עיקרי (01)"_s, {u"ZOCIM.LNAME"_s, u"ZOCIM.FNAME"_s}, 3000),
          Column(u"חייב עיקרי (01)"_s, {u"HIAVIM.LNAME"_s, u"HIAVIM.FNAME"_s}, 3000)};
}

}  // namespace

ReportDecl DataReportMPeulot() {
  ReportDecl d;
  d.name = u"DataReportMPeulot"_s;
  d.caption = u"דו\"ח תיקים לפי פעולות"_s;
  d.reportHeader = mpeulotHeader(u"דו\"ח תיקים לפי פעולות"_s);
  d.pageHeader = Band(u"Section2"_s);
  d.columns = partyColumns();
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  // A row per action (per code and day in the summary): a file of several counts once.
  d.totals = {Total(Aggregate::CountDistinct, u"TIKIM.TIKNUM"_s, u"סה\"כ תיקים :"_s)};
  return d;
}

ReportDecl DataReportMPeulotPerut() {
  ReportDecl d = DataReportMPeulot();
  d.name = u"DataReportMPeulotPerut"_s;
  d.caption = u"דו\"ח תיקים לפי פעולות (מפורט)"_s;
  d.landscape = true;
  d.reportHeader = mpeulotHeader(u"דו\"ח תיקים לפי פעולות (מפורט)"_s);
  d.columns << Column(u"ת. פעולה"_s, {u"TARPEOLA"_s}, 1200, u"dd/MM/yyyy"_s)
            << Column(u"קוד"_s, {u"CODE"_s}, 600) << Column(u"תאור"_s, {u"NAME"_s}, 2300)
            << Column(u"סכום"_s, {u"SCOM"_s}, 1300, u"#,##0.00"_s, Align::Left);
  d.ruleUnderRow = true;
  d.totals << Total(Aggregate::Sum, u"SCOM"_s, u"סה\"כ סכום:"_s, u"\"₪\" #,##0.00"_s);
  return d;
}

}  // namespace report

}  // namespace gvia
