/*
 * Reads a client's file actions in a date range from the main database and turns them into one of
 * five printed reports. A table ties each kind to its mode text and title, and the kind then picks
 * the query, the layout and the captions. LakohReport runs the whole path: it reads the rows, adds
 * up the totals, moves the rows into a report and fills the labels left empty by the layout.
 * Queries, layouts and captions meet through field, section and label names alone, so a name
 * changed in one of them must be changed in the others too.
 */
#include "reports/internal/LakohReports.h"

#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "reference/CodePickers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The texts are plain pointers to UTF-16 literals, which live as long as the program, so nothing
// here owns or frees them.
struct KindInfo {
  LakohReportKind kind;
  const char16_t* mode;
  const char16_t* title;
};

// The order of the entries is the order LakohReportModes returns. A kind without an entry would
// get an empty title, and its mode text would not be recognised.
const KindInfo kKinds[] = {
    {LakohReportKind::TshlomLakoh, u"TshlomLakoh", u"דו'ח תשלומים (מ/ל) לקוח"},
    {LakohReportKind::TshlomTikLakoh, u"TshlomTikLakoh", u"דו'ח תשלומים בתיק עבור לקוח"},
    {LakohReportKind::RecozLakohTAS, u"RecozLakohTAS", u"דו'ח ריכוז גבית שכ'ט מתיקי לקוח"},
    {LakohReportKind::RecozLakohTAP, u"RecozLakohTAP", u"דו'ח ריכוז גבית פקדון מתיקי לקוח"},
    {LakohReportKind::RecozLakohTAH, u"RecozLakohTAH", u"דו'ח ריכוז גבית הוצאות מתיקי לקוח"},
};

// The action's code read from the list of its own file's type.
QString actionJoin() {
  // Matching the code alone would join an action to the same code in every type's list and count
  // its sum more than once. The text names PEOLOT, SOGPEOLA and TIKIM, so it fits only a query
  // that joins those three tables under their own names.
  return u"SOGPEOLA.CODE = PEOLOT.CODEPEOLA AND SOGPEOLA.SOG_TIK = "_s + ActionListTypeSql(u"TIKIM.Sog_Tik"_s);
}

// The result is compared with lower(HATAKH), so it must stay in lower case. The payment kinds
// would fall into the default here; LakohReportRows returns for them before it asks for a class.
QString collectionClass(LakohReportKind kind) {
  switch (kind) {
    case LakohReportKind::RecozLakohTAS: return u"tas"_s;
    case LakohReportKind::RecozLakohTAP: return u"tap"_s;
    default: return u"tah"_s;
  }
}

// The payment footer captions use the same format as the sum columns, so a total reads like the
// figures above it.
const QString kMoney = u"#,##0.00"_s;
const QString kShekel = u"\"₪\" #,##0.00"_s;

// The title label's name is a parameter because LakohReport replaces the title of the collection
// layout through LabelTitle, while the payment layouts keep the title given here under
// LabelTopTitle. The labels with a name and no text are filled by LakohReport.
report::Band lakohHeader(const QString& titleName, const QString& title) {
  using namespace report;
  return Band(u"Section4"_s,
              {{Label(titleName, title, 0, Align::Center, Font(20, true))},
               {Label({}, u"תאריך הדפסה"_s, 1500, Align::Right, Font(12, true, true)),
                Label(u"LabelDate"_s, {}, 0, Align::Right, Font(12))},
               {Label({}, u"שם לקוח:"_s, 1500, Align::Right, Font(12, true)),
                Label(u"LabelLakoh"_s, {}, 0, Align::Right, Font(12))},
               {Label(u"LabelDateHatakh"_s, {}, 0, Align::Right, Font(12))}});
}

// The field names are those the payment query gives its columns. That query also returns HATAKH,
// which is not printed but decides the total a row is added to.
QList<report::Column> paymentColumns() {
  using namespace report;
  return {Column(u"תיק פנימי"_s, {u"TIKNUM"_s}, 1000),
          Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1500, u"00-00000-00-0"_s),
          Column(u"חייב עיקרי"_s, {u"LNAME"_s, u"FNAME"_s}, 2600),
          Column(u"ת. תנועה"_s, {u"TARPEOLA"_s}, 1200, u"dd/MM/yyyy"_s),
          Column(u"ק. ת."_s, {u"CODEPEOLA"_s}, 600),
          Column(u"תאור"_s, {u"NAME"_s}, 2300),
          Column(u"סכום"_s, {u"SCOM"_s}, 1400, kMoney, Align::Left)};
}

}  // namespace

// The comparison is exact and case-sensitive: "TshlomLakoh" is found, "tshlomlakoh" is not.
std::optional<LakohReportKind> LakohReportKindOf(const QString& mode) {
  for (const KindInfo& k : kKinds)
    if (mode == QStringView(k.mode)) return k.kind;
  return std::nullopt;
}

QStringList LakohReportModes() {
  QStringList modes;
  for (const KindInfo& k : kKinds) modes << QString::fromUtf16(k.mode);
  return modes;
}

QString LakohReportTitle(LakohReportKind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return QString::fromUtf16(k.title);
  return {};
}

// Dates are compared as text on their first ten characters, which works because yyyy-MM-dd sorts
// in date order. An action stored as "2024-03-31 14:05" is cut to "2024-03-31" and falls inside a
// range ending that day; uncut, it would sort after the end and be lost. A sum of 500 and its
// correction of -500 give two rows in a payment report, but one row with the sum 0 in a collection
// report.
Recordset LakohReportRows(const QString& mainPath, LakohReportKind kind, const QString& lakohNum,
                          const QDate& from, const QDate& to) {
  // Both queries take these two values last, so their question marks must keep the order client,
  // class if there is one, start, end. A start later than the end matches no action.
  const QVariantList range{from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
  if (kind == LakohReportKind::TshlomLakoh || kind == LakohReportKind::TshlomTikLakoh) {
    // Between the office and its client: received from it (tl), moved to the deposit (tap) and
    // handed over to it (tal).
    const QString classes = kind == LakohReportKind::TshlomLakoh ? u"('tl','tap','tal')"_s : u"('ts')"_s;
    // The class list is joined into the SQL text because one question mark stands for one value,
    // not for a list.
    return OpenQuery(
        mainPath,
        u"SELECT TIKIM.LakohNum, TIKIM.TikNum AS TIKNUM, HIAVIM.NUMINTIK, HIAVIM.LNAME, HIAVIM.FNAME,"
        " TIKIM.TikHozlp AS TIKHOZLP, PEOLOT.TARPEOLA, PEOLOT.CODEPEOLA, SOGPEOLA.NAME, PEOLOT.SCOM,"
        " lower(SOGPEOLA.HATAKH) AS HATAKH, SOGPEOLA.HOVA_ZCOT"
        " FROM TIKIM INNER JOIN PEOLOT ON TIKIM.TikNum = PEOLOT.TIKNUM"_s +
            FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) + u" INNER JOIN SOGPEOLA ON "_s + actionJoin() +
            // A correction (a negative sum) counts as the file's card counts it.
            u" WHERE TIKIM.LakohNum = ? AND PEOLOT.SCOM <> 0"
            " AND lower(SOGPEOLA.HATAKH) IN "_s +
            classes +
            u" AND substr(PEOLOT.TARPEOLA,1,10) BETWEEN ? AND ?"
            " ORDER BY substr(PEOLOT.TARPEOLA,1,10) ASC, TIKIM.TikNum ASC, PEOLOT.NUMINTIK ASC"_s,
        QVariantList{lakohNum} + range);
  }
  // One row per file: one debtor is joined, so a file of several debtors is not counted once
  // for each, and a file without one still shows its collection.
  return OpenQuery(
      mainPath,
      u"SELECT PEOLOT.TIKNUM AS TIKNUM, TIKIM.TikHozlp AS TikHozlp, Sum(PEOLOT.SCOM) AS Sum_SCOM,"
      " lower(SOGPEOLA.HATAKH) AS HATAKH, HIAVIM.NUMINTIK, HIAVIM.LNAME, HIAVIM.FNAME,"
      " Max(substr(PEOLOT.TARPEOLA,1,10)) AS Max_TARPEOLA, TIKIM.LakohNum"
      " FROM PEOLOT INNER JOIN TIKIM ON PEOLOT.TIKNUM = TIKIM.TikNum"
      " INNER JOIN SOGPEOLA ON "_s +
          actionJoin() +
          FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) +
          u" WHERE TIKIM.LakohNum = ? AND lower(SOGPEOLA.HATAKH) = ?"
          " AND substr(PEOLOT.TARPEOLA,1,10) BETWEEN ? AND ?"
          " GROUP BY PEOLOT.TIKNUM ORDER BY PEOLOT.TIKNUM ASC"_s,
      QVariantList{lakohNum, collectionClass(kind)} + range);
}

// Sums keep their sign, so corrections reduce a total: tl 1000, tl -100, tap 300 and tal 200 give
// received 900, passedOn 300 and handedOver 200. Whatever is neither tl nor tal goes to passedOn,
// which fits the TshlomLakoh rows, where only tap is left.
LakohTshlomTotals LakohTshlomTotalsOf(const Recordset& rows) {
  LakohTshlomTotals totals;
  const int hatakh = rows.fieldIndex(u"HATAKH"_s);
  const int scom = rows.fieldIndex(u"SCOM"_s);
  for (const QVariantList& r : rows.rows()) {
    // A Null sum converts to 0.0 and leaves the totals unchanged.
    const double sum = r.value(scom).toDouble();
    const QString kind = r.value(hatakh).toString().toLower();
    if (kind == u"tl"_s)
      totals.received += sum;
    else if (kind == u"tal"_s)
      totals.handedOver += sum;
    else
      totals.passedOn += sum;
  }
  return totals;
}

report::Report LakohReport(const QString& mainPath, LakohReportKind kind, const QString& lakohNum,
                           const QString& clientCaption, const QDate& from, const QDate& to,
                           const QDate& workDate) {
  Recordset rows = LakohReportRows(mainPath, kind, lakohNum, from, to);
  // The totals have to be taken before the rows are moved into the report below. They are computed
  // for each kind, but only TshlomLakoh prints them.
  const LakohTshlomTotals totals = LakohTshlomTotalsOf(rows);
  report::ReportDecl decl = kind == LakohReportKind::TshlomLakoh      ? report::DataReportLakohTshlom()
                            : kind == LakohReportKind::TshlomTikLakoh ? report::DataReportLakohTikTshlom()
                                                                      : report::DataReportLakohRecoz();
  report::Report r(std::move(decl), std::move(rows));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, workDate.toString(u"dd/MM/yyyy"_s));
  r.setCaption(u"Section4"_s, u"LabelLakoh"_s, clientCaption);
  r.setCaption(u"Section4"_s, u"LabelDateHatakh"_s,
               u"מתאריך: "_s + from.toString(u"dd/MM/yyyy"_s) + u"  עד תאריך: "_s + to.toString(u"dd/MM/yyyy"_s));
  // These three labels exist only in the footer of DataReportLakohTshlom; the layout for payments
  // in files replaces that footer with an empty band.
  if (kind == LakohReportKind::TshlomLakoh) {
    r.setCaption(u"Section5"_s, u"LabelFromLakoh"_s, report::formatValue(totals.received, kMoney) + u" ₪"_s);
    // LabelToLakoh carries the deposit total (tap); the sum handed over to the client (tal) goes
    // to LabelHohzarLakoh.
    r.setCaption(u"Section5"_s, u"LabelToLakoh"_s, report::formatValue(totals.passedOn, kMoney) + u" ₪"_s);
    r.setCaption(u"Section5"_s, u"LabelHohzarLakoh"_s, report::formatValue(totals.handedOver, kMoney) + u" ₪"_s);
  } else if (kind != LakohReportKind::TshlomTikLakoh) {
    // The three collection kinds share one layout, so the title built into it must be replaced by
    // the title of the kind.
    r.setCaption(u"Section4"_s, u"LabelTitle"_s, LakohReportTitle(kind));
  }
  return r;
}

namespace report {

ReportDecl DataReportLakohTshlom() {
  ReportDecl d;
  d.name = u"DataReportLakohTshlom"_s;
  d.caption = u"דו\"ח לקוח תשלומים"_s;
  // The seven columns add up to a width of 10600, against 8700 for the five of the collection
  // layout.
  d.landscape = true;
  d.reportHeader = lakohHeader(u"LabelTopTitle"_s, u"תשלומים (מ/ל) לקוח"_s);
  d.pageHeader = Band(u"Section2"_s);
  d.columns = paymentColumns();
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s, {{Label({}, u"סה\"כ התקבל :"_s, 1800, Align::Right, Font(12, true)),
                                         Label(u"LabelFromLakoh"_s, u"0.00"_s, 0, Align::Right, Font(12, true))},
                                        {Label({}, u"סה\"כ הועבר :"_s, 1800, Align::Right, Font(12, true)),
                                         Label(u"LabelToLakoh"_s, u"0.00"_s, 0, Align::Right, Font(12, true))},
                                        {Label({}, u"סה\"כ הועבר ללקוח :"_s, 1800, Align::Right, Font(12, true)),
                                         Label(u"LabelHohzarLakoh"_s, u"0.00"_s, 0, Align::Right, Font(12, true))}});
  return d;
}

// Starts from the layout above, so a change to its columns, orientation or page footer shows up
// here as well.
ReportDecl DataReportLakohTikTshlom() {
  ReportDecl d = DataReportLakohTshlom();
  d.name = u"DataReportLakohTikTshlom"_s;
  d.reportHeader = lakohHeader(u"LabelTopTitle"_s, u"תשלומים בתיק עבור לקוח"_s);
  d.reportFooter = Band(u"Section5"_s);
  // Here the report itself sums the SCOM column, so LakohReport has no footer caption to fill.
  d.totals = {Total(Aggregate::Sum, u"SCOM"_s, u"סה\"כ שולם:"_s, kShekel, u"SCOM"_s)};
  return d;
}

ReportDecl DataReportLakohRecoz() {
  ReportDecl d;
  d.name = u"DataReportLakohRecoz"_s;
  d.caption = u"דו\"ח ריכוז גביה ללקוח"_s;
  d.reportHeader = lakohHeader(u"LabelTitle"_s, u"דו\"ח ריכוז גבית פקדון בתיקי הלקוח"_s);
  d.pageHeader = Band(u"Section2"_s);
  d.columns = {Column(u"תיק פנימי"_s, {u"TIKNUM"_s}, 1000),
               Column(u"תיק הוצל\"פ"_s, {u"TikHozlp"_s}, 1500, u"00-00000-00-0"_s),
               Column(u"שם החייב"_s, {u"LNAME"_s, u"FNAME"_s}, 2800),
               Column(u"סה\"כ נגבה בתיק"_s, {u"Sum_SCOM"_s}, 1700, kMoney, Align::Left),
               Column(u"ת. תנועה אחרונה"_s, {u"Max_TARPEOLA"_s}, 1700, u"dd/MM/yyyy"_s)};
  d.ruleUnderRow = true;
  d.pageFooter = Band(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  // Adds up the sums per file: files with 1200 and 300 give 1500.
  d.totals = {Total(Aggregate::Sum, u"Sum_SCOM"_s, u"סה\"כ  בכל התיקים :"_s, kShekel, u"Sum_SCOM"_s)};
  return d;
}

}  // namespace report

}  // namespace gvia
