/*
 * Picks Execution Office files by the report's filter and writes them out as an HTML page or as
 * rows of a scratch table. SelectCustomFiles builds one query with bound values, together with a
 * Hebrew summary of the conditions, and its result is handed to WriteCustomHtmlPage or
 * WriteTikimMotaam2. Both writers walk the rows in the query's order, drop those InternalFilter
 * does not keep, read the account lines of each remaining file and have ComputeReportFigures work
 * out the sums. Names and AccountReader live for one run, so lookups and the prepared statement
 * are shared by its files.
 */
#include "reports/comm/CustomFilesReport.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include "comm/card/TikCard.h"
#include "comm/card/TikCardAccount.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/report/Report.h"
#include "core/results/Rounding.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "reference/KontCodeTables.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

using C = TReportsCaptions;

// An invalid date gives an empty text.
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// "?,?,?" for the values of an IN list.
QString marks(int n) { return QStringList(n, u"?"_s).join(u','); }

// The space stays when a part is missing: a company named "A" without a first name gives "A ".
QString joinName(const QVariant& last, const QVariant& first) { return last.toString() + u' ' + first.toString(); }

// Code-list texts and lawyer names, each looked up once per run.
class Names {
 public:
  QString teur(const QString& table, const QString& code) {
    const QString key = table + u'|' + code;
    auto it = teur_.constFind(key);
    // An empty answer is kept too, so a code without a text is also looked up just once.
    if (it == teur_.cend()) it = teur_.insert(key, GetTeurFromTables1(table, code));
    return *it;
  }
  QString sogAlich(const QString& code) {
    auto it = alich_.constFind(code);
    if (it == alich_.cend()) it = alich_.insert(code, GetSogAlichTeur(code));
    return *it;
  }
  // The lawyer with the number, from the Execution Office's list of lawyers; empty for a number
  // of 0, none, or one the list does not hold.
  QString lawyer(const QVariant& odNum) {
    // The list is read at the first call and not in the constructor, so a run that asks for no
    // lawyer does not read it.
    if (!lawyersRead_) {
      const Recordset r = OpenQuery(ctx().paths.KontMdbPath, u"SELECT OD_NUM, OD_NAME FROM TABLE_OD ORDER BY rowid"_s);
      for (const QVariantList& row : r.rows()) {
        bool ok = false;
        const int n = row.value(0).toString().trimmed().toInt(&ok);
        // Numbers are compared as integers, so "007" and "7" are one lawyer. When a number
        // repeats, the row with the lowest rowid wins.
        if (ok && !lawyers_.contains(n)) lawyers_.insert(n, row.value(1).toString().trimmed());
      }
      lawyersRead_ = true;
    }
    bool ok = false;
    const int n = odNum.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? lawyers_.value(n) : QString();
  }

 private:
  QHash<QString, QString> teur_, alich_;
  QHash<int, QString> lawyers_;
  bool lawyersRead_ = false;
};

// A status whose text is empty or a single space is shown as "גנוז".
QString statusName(Names& names, const QVariant& status) {
  const QString name = names.teur(u"0002"_s, code4(status));
  return name.isEmpty() || name == u" "_s ? u"גנוז"_s : name;
}

// The account lines of one file, read by one prepared statement for the whole run.
class AccountReader {
 public:
  AccountReader() : db_(Database::open(ctx().paths.KontMdbPath)) {}
  QList<AccountLine> lines(const QString& tikNum) {
    Statement& st = db_.prepared(
        u"SELECT ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA, ASMACHTA, ITRA_HOV FROM TNHSH WHERE TIK_NUM = ?"_s);
    st.bind({tikNum});
    QList<AccountLine> out;
    while (st.step()) {
      AccountLine l;
      l.erechDt = dateFromStorage(st.value(0));
      l.timex = st.value(1).toString();
      l.sugTnua = st.value(2).toString();
      l.schum = optionalNumber(st.value(3));
      l.kodTnua = st.value(4).toString();
      l.asmachta = st.value(5).toString();
      l.itraHov = optionalNumber(st.value(6));
      out << l;
    }
    // Ends this read so that the statement can be bound to the next file.
    st.reset();
    return out;
  }

 private:
  Database db_;
};

// The condition must hold as many question marks as there are values, in the same order: the
// values are matched to the whole query by position alone.
void appendCondition(QString& sql, QVariantList& params, const QString& condition, const QVariantList& values = {}) {
  sql += u" AND "_s + condition;
  params << values;
}

// The IN condition of a list box's values; a blank or empty value also takes the Null.
QString inList(const QString& column, const QStringList& values) {
  // Two values on TIK.K give "TIK.K IN (?,?)"; if one of them is blank the result is "(TIK.K IN
  // (?,?) OR TIK.K IS NULL)". The outer brackets keep the OR from taking in the conditions joined
  // by AND around it.
  QString text = u"%1 IN (%2)"_s.arg(column, marks(int(values.size())));
  if (values.contains(u""_s) || values.contains(u" "_s)) text = u"(%1 OR %2 IS NULL)"_s.arg(text, column);
  return text;
}

QVariantList asVariants(const QStringList& list) {
  QVariantList out;
  for (const QString& s : list) out << s;
  return out;
}

}  // namespace

// Splits a list box's text at the commas and takes one quote off each end of a part, so
// "'01','02'" gives 01 and 02. A part without quotes is kept as it stands, and an empty text gives
// an empty list.
QStringList QuotedListValues(const QString& text) {
  QStringList values;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    QString v = part;
    if (v.startsWith(u'\'')) v.remove(0, 1);
    if (v.endsWith(u'\'')) v.chop(1);
    values << v;
  }
  // "' ',''" holds an empty value after its last comma.
  if (text.endsWith(u"''"_s) && !values.isEmpty() && values.last() != QString()) values << QString();
  return values;
}

// Drops the separators at positions 2, 8 and 11 of the masked number, whatever they are:
// "01-23456-78-9" becomes "0123456789". A shorter text gives fewer digits and no error.
QString TikDigits(const QString& masked) {
  return masked.mid(0, 2) + masked.mid(3, 5) + masked.mid(9, 2) + masked.mid(12, 1);
}

// Each filter option adds to the query and to the summary side by side, so a change to one needs
// the same change in the other. The inner join leaves out files without a debtor of the number
// asked for.
CustomSelection SelectCustomFiles(const TReportsFilter& f, const QString& myOdNum) {
  QString summary = u"רשימת התיקים בדו'ח היא לפי החתכים הבאים:\r"_s;
  // The columns are given names because the writers find them by name; a renamed one has to be
  // renamed there too.
  QString sql =
      u"SELECT TIK.NUM AS NUM, TIK.K AS K, TIK.Status AS STATUS, TIK.OD_NUM AS OD_NUM, ZOCI.ID AS ZOCI_ID,"
      " ZOCI.L_NAME AS ZOCI_L_NAME, ZOCI.F_NAME AS ZOCI_F_NAME, HAIAV.NUM AS HAIAV_NUM,"
      " HAIAV.L_NAME AS HAIAV_L_NAME, HAIAV.F_NAME AS HAIAV_F_NAME, HAIAV.ID AS HAIAV_ID,"
      " TIK.S_HOV_IN_P AS S_HOV_IN_P, HAIAV.HALUKA_K AS HALUKA_K, HAIAV.OD_NUM AS HAIAV_OD_NUM,"
      " HAIAV.SIMON AS HAIAV_SIMON, TIK.SIMON AS TIK_SIMON, TIK.OPEN_DT AS OPEN_DT, TIK.SCHUM_HOV AS SCHUM_HOV,"
      " TIK.IDKUN_DT_S AS IDKUN_DT_S, HAIAV.TIK_HAL_NU AS TIK_HAL_NU"
      // The file's creditor is its lowest-numbered one: "01" when the file has it.
      " FROM TIK INNER JOIN HAIAV ON HAIAV.NUM_TIK = TIK.NUM"_s +
      FirstPartyJoin(u"ZOCI"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) + u" WHERE HAIAV.NUM = ?"_s;
  // The debtor's number comes first, for the question mark that already stands in the query; later
  // conditions append their values behind it.
  QVariantList params{f.hiavNum};

  // The range takes in both ends and compares text, which agrees with the order of the numbers as
  // long as all have the same count of digits.
  if (f.tikim == 1) {
    appendCondition(sql, params, u"TIK.NUM BETWEEN ? AND ?"_s, {TikDigits(f.tikFrom), TikDigits(f.tikTo)});
    summary += C::OptionTikim[1] + u" מ- "_s + f.tikFrom + u" עד- "_s + f.tikTo;
  } else if (f.tikim == 2) {
    appendCondition(sql, params, u"TIK.SIMON = 'A'"_s);
    summary += C::OptionTikim[2];
  } else {
    summary += C::OptionTikim[0];
  }
  // Option 2 has already fixed the mark to 'A', and asking for an empty mark as well would leave
  // no file. For the other options the archive tick decides whether 'A' files join the unmarked
  // ones; files with other marks stay out either way.
  if (f.tikim != 2) {
    if (f.archiv) {
      appendCondition(sql, params, u"(TIK.SIMON IS NULL OR TIK.SIMON = '' OR TIK.SIMON = 'A')"_s);
      summary += u" ,"_s + C::CheckArchiv;
    } else {
      appendCondition(sql, params, u"(TIK.SIMON IS NULL OR TIK.SIMON = '')"_s);
    }
  }

  // Adds the condition for one party, by identity number (0), name (1) or mark (2). Another value
  // adds only the outer caption to the summary and limits nothing.
  auto party = [&](const QString& table, int by, const QString& id, const QString& lname, const QString& fname,
                   const QString& simon, const QString& outer, const QString (&inner)[3]) {
    summary += u" ,"_s + outer;
    if (by == 0) {
      // Both sides go through the identity key, the column in SQL and the typed number here, so
      // that they are compared in the same form.
      appendCondition(sql, params, IdentityKeySql(table + u".ID"_s) + u" = ?"_s, {IdentityKey(id)});
      summary += inner[0] + u" מס' "_s + id;
    } else if (by == 1) {
      // A party without a first name (a company) is found with the first-name box left empty.
      appendCondition(sql, params,
                      u"ifnull(%1.L_NAME, '') = ? AND ifnull(%1.F_NAME, '') = ?"_s.arg(table), {lname, fname});
      summary += inner[1] + u" = "_s + lname + u' ' + fname;
    } else if (by == 2) {
      appendCondition(sql, params, table + u".SIMON = ?"_s, {simon});
      summary += inner[2] + simon;
    }
  };
  // The join brings just the lowest-numbered creditor of a file, so a search for a second creditor
  // does not find the file.
  if (f.zocim == 1)
    party(u"ZOCI"_s, f.zociBy, f.zociId, f.zociLname, f.zociFname, f.zociSimon, C::OptionZocim[1], C::OptionZoci);
  if (f.hiavim == 1)
    party(u"HAIAV"_s, f.haiavBy, f.haiavId, f.haiavLname, f.haiavFname, f.haiavSimon, C::OptionHiavim[1],
          C::OptionHaiav);

  const QStringList lishkot = QuotedListValues(f.lishkot);
  // With the option chosen but no list given, no condition is added and the summary speaks of all
  // offices. The office is the first two digits of the file number: 0123456789 belongs to "01".
  if (f.lishka == 1 && !f.lishkot.isEmpty()) {
    appendCondition(sql, params, u"substr(TIK.NUM, 1, 2) IN (%1)"_s.arg(marks(int(lishkot.size()))),
                    asVariants(lishkot));
    summary += u" ,"_s + C::OptionLishka[1] + u" מתוך ("_s + f.lishkot + u')';
  } else {
    summary += u" ,"_s + C::OptionLishka[0];
  }
  if (f.years == 1) {
    // date() drops a time of day, so a file opened during the last day still counts. A file
    // without an opening date is left out, as Null is between no dates. The summary names just the
    // years, although the condition uses the full dates.
    appendCondition(sql, params, u"date(TIK.OPEN_DT) BETWEEN ? AND ?"_s, {f.openFrom, f.openTo});
    summary += u", שנים בין ("_s + QString::number(f.openFrom.year()) + u") עד ("_s +
               QString::number(f.openTo.year()) + u')';
  } else {
    summary += u" ,"_s + C::OptionYears[0];
  }
  if (f.sogim == 1 && !f.sogimList.isEmpty()) {
    const QStringList v = QuotedListValues(f.sogimList);
    appendCondition(sql, params, inList(u"TIK.K"_s, v), asVariants(v));
    summary += u" ,"_s + C::OptionSogim[1] + u" מתוך ("_s + f.sogimList + u')';
  } else {
    summary += u" ,"_s + C::OptionSogim[0];
  }
  if (f.status == 1 && !f.statusList.isEmpty()) {
    const QStringList v = QuotedListValues(f.statusList);
    appendCondition(sql, params, inList(u"TIK.Status"_s, v), asVariants(v));
    summary += u" ,"_s + C::OptionStatus[1] + u" מתוך ("_s + f.statusList + u')';
  } else {
    summary += u" ,"_s + C::OptionStatus[0];
  }
  // Option 1 looks for the office's lawyer number on the file itself and option 2 on the debtor;
  // another value adds neither a condition nor a summary text.
  if (f.yezog == 1) {
    appendCondition(sql, params, u"TIK.OD_NUM = ?"_s, {myOdNum});
    summary += u" ,"_s + C::OptionYezog[1];
  } else if (f.yezog == 2) {
    appendCondition(sql, params, u"HAIAV.OD_NUM = ?"_s, {myOdNum});
    summary += u" ,"_s + C::OptionYezog[2];
  }
  if (f.masav == 1) {
    appendCondition(sql, params, u"TIK.OD_BANK = ? AND TIK.OD_SNIF = ? AND TIK.OD_HESHBON = ?"_s,
                    {f.bank, f.snif, f.heshbon});
    summary += u" ,"_s + C::OptionMasav[1] + u" בנק= "_s + f.bank + u" סניף= "_s + f.snif + u" חשבון= "_s + f.heshbon;
  }
  if (f.ihud == 1) {
    appendCondition(sql, params, u"HAIAV.HALUKA_K = '2'"_s);
    summary += u" ,"_s + C::OptionIhud[1];
    // The union file's number narrows the search only among debtors marked as being in a union.
    if (f.tikAihud) {
      appendCondition(sql, params, u"HAIAV.TIK_HAL_NU = ?"_s, {TikDigits(f.aihudTik)});
      summary += C::CheckTikAihud + f.aihudTik;
    }
  } else if (f.ihud == 2) {
    // A debtor without a union mark is in no union.
    appendCondition(sql, params, u"(HAIAV.HALUKA_K IS NULL OR HAIAV.HALUKA_K <> '2')"_s);
    summary += u" ,"_s + C::OptionIhud[2];
  }

  static const QString orders[] = {u"ZOCI.L_NAME, ZOCI.F_NAME"_s,
                                   u"ZOCI.L_NAME, ZOCI.F_NAME, HAIAV.L_NAME, HAIAV.F_NAME"_s,
                                   u"HAIAV.L_NAME, HAIAV.F_NAME"_s, u"TIK.NUM"_s};
  // A sort value outside 0 to 3 falls back to the order by creditor name.
  const int sort = f.sort >= 0 && f.sort < 4 ? f.sort : 0;
  // The file number as last key gives files with equal names a fixed order; for sort 3 it merely
  // repeats the key.
  sql += u" ORDER BY "_s + orders[sort] + u", TIK.NUM"_s;

  // The period is named when it differs from the default, 1/1/1900 to the work date. It does not
  // limit which files are selected: the writers pass it to ComputeReportFigures, where it concerns
  // the account lines.
  if (f.tnFrom != QDate(1900, 1, 1) || f.tnTo != f.workDate)
    summary += u" , תנועות 'זיכוי' מתאריך:"_s + dmy(f.tnFrom) + u" עד :"_s + dmy(f.tnTo);
  summary += u"\r , ממוין לפי :"_s + f.sortText + u" בסדר עולה."_s;
  return {OpenQuery(ctx().paths.KontMdbPath, sql, params), summary};
}

namespace {

// The internal register's filter of the custom reports: with "לפי נתונים מהמערכת הפנימית" ticked
// only the files the register holds (the one of the lowest number for an execution-office
// number), of the client and the mark asked for; without it every file.
class InternalFilter {
 public:
  // A client number that is empty or not a number becomes 0, which stands for any client.
  explicit InternalFilter(const TReportsFilter& filter)
      : on_(filter.byPnemit), lakohWanted_(filter.lakohNum.trimmed().toInt()), kishor_(filter.kishor) {
    if (!on_) return;
    const Recordset r = OpenQuery(ctx().paths.MainMdbPath,
                                  u"SELECT TikHozlp, LakohNum, KISHOR FROM TIKIM WHERE TikHozlp IS NOT NULL "
                                  "ORDER BY TikNum DESC"_s);
    // insert replaces an earlier entry, so with the descending order the lowest TikNum is the one
    // that stays: of 9 and 4 for the same file, 4 is kept.
    for (const QVariantList& row : r.rows()) internal_.insert(row.value(0).toString(), {row.value(1), row.value(2)});
  }
  bool keeps(const QString& tik) const {
    if (!on_) return true;
    const auto it = internal_.constFind(tik);
    if (it == internal_.cend()) return false;
    // When a client is asked for, a register row without one does not pass.
    if (lakohWanted_ != 0 && (it->lakoh.isNull() || it->lakoh.toString().trimmed().toInt() != lakohWanted_))
      return false;
    // The mark is compared exactly, without trimming, and an empty mark in the filter accepts any.
    return kishor_.isEmpty() || (!it->kishor.isNull() && it->kishor.toString() == kishor_);
  }

 private:
  struct Internal {
    QVariant lakoh, kishor;
  };
  bool on_;
  int lakohWanted_;
  QString kishor_;
  QHash<QString, Internal> internal_;
};

}  // namespace

// Gathers the page in memory while adding up the totals, and writes it in one go at the end. Files
// the internal filter drops are neither shown nor counted.
HtmlPageResult WriteCustomHtmlPage(const CustomSelection& selection, const TReportsFilter& filter,
                                   const QString& myOdNum, const QString& path, const FileProgress& progress) {
  ActiveOrOwnRun run;
  const Revalue revalue = courtInterestRevalue();
  AccountReader reader;
  Names names;
  HtmlPageResult result;
  QStringList page;
  // The content is escaped here, so names holding < or & cannot break the table; callers pass
  // plain text.
  auto td = [](const QString& width, const QString& content) {
    return u"<td width='%1'><font size='1'>%2</font></td>"_s.arg(width, content.toHtmlEscaped());
  };
  auto money = [](double v) { return report::formatValue(v, u"#,##0.00"_s); };
  page << u"<html dir='ltr'>"_s << u"<head><meta charset='utf-8'></head>"_s << u"<body>"_s;
  page << HtmlParagraph(u"אינדקס תיקים מותאם אישית"_s, u"center"_s, u"David"_s, 5, true, true, false);
  page << HtmlParagraph(u"תאריך הדפסה: "_s + dmy(filter.balanceDate), u"left"_s, u"David"_s, 3, false, false, false);
  page << u"<table border='1' cellspacing='0' width='100%' dir='rtl'>"_s << u"<tr>"_s;
  static const std::pair<const char*, const char*> headers[] = {
      {"2%", "שורה"},          {"10%", "תיק הוצל''פ"},    {"3%", "עו''ד מייצג"},  {"3%", "סוג"},
      {"3%", "מצב"},           {"3%", "איחוד"},           {"11%", "זוכה עיקרי(01)"}, {"5%", "ת.ז/ח.פ זוכה"},
      {"11%", "חייב עיקרי(01)"}, {"5%", "ת.ז/ח.פ החייב"}, {"6%", "סה''כ חיוב"},   {"6%", "סה''כ זיכוי"},
      {"6%", "יתרה חוב"},       {"5%", "נכון ל-"},         {"6%", "יתרה להיום"}};
  // The cells of each file below follow the order of these headers, so a column has to be added or
  // moved in both places.
  for (const auto& [width, caption] : headers)
    page << u"<td width='%1'><font size='1'><b>%2</b></font></td>"_s.arg(QString::fromUtf8(width),
                                                                        QString::fromUtf8(caption).toHtmlEscaped());
  page << u"</tr>"_s;

  const Recordset& rows = selection.rows;
  const int total = rows.recordCount();
  const InternalFilter internal(filter);
  const auto col = [&](const char* name) { return rows.fieldIndex(QString::fromLatin1(name)); };
  const int cNum = col("NUM"), cK = col("K"), cStatus = col("STATUS"), cOd = col("OD_NUM"), cZid = col("ZOCI_ID"),
            cZl = col("ZOCI_L_NAME"), cZf = col("ZOCI_F_NAME"), cHl = col("HAIAV_L_NAME"), cHf = col("HAIAV_F_NAME"),
            cHid = col("HAIAV_ID"), cHaluka = col("HALUKA_K"), cHod = col("HAIAV_OD_NUM"),
            cSchumHov = col("SCHUM_HOV"), cIdkun = col("IDKUN_DT_S");
  for (int i = 0; i < total; ++i) {
    const QVariantList& row = rows.rows().at(i);
    const QString tik = row.value(cNum).toString();
    // Called before the filter, so the progress reaches the total even when files are dropped.
    if (progress) progress(i + 1, total, tik);
    if (!internal.keeps(tik)) continue;
    ++result.files;
    const QList<AccountLine> lines = reader.lines(tik);
    // No extra code, debt or debt date is passed, because only the charges and credits of the
    // result are used here; the balance is worked out separately below.
    const ReportFigures fig =
        ComputeReportFigures(lines, filter.tnFrom, filter.tnTo, {}, std::nullopt, {}, filter.balanceDate, revalue);
    QString side;
    // Without a number of our own the column stays blank; otherwise an empty lawyer number in a
    // row would count as a match. The debtor is tested first, so a number on both sides shows "ח".
    if (!myOdNum.isEmpty()) {
      if (row.value(cHod).toString() == myOdNum)
        side = u"ח"_s;
      else if (row.value(cOd).toString() == myOdNum)
        side = u"ז"_s;
    }
    page << u"<tr>"_s;
    // Rows are numbered by the files kept so far, so the numbers have no gaps when the filter
    // drops some.
    page << td(u"2%"_s, QString::number(result.files)) << td(u"10%"_s, formatTikHozlp(tik)) << td(u"3%"_s, side)
         << td(u"3%"_s, names.teur(u"0001"_s, code4(row.value(cK))).left(3))
         << td(u"3%"_s, statusName(names, row.value(cStatus)).left(4))
         << td(u"3%"_s, row.value(cHaluka).toString().trimmed() == u"2"_s ? u"א"_s : u"-"_s)
         << td(u"11%"_s, joinName(row.value(cZl), row.value(cZf))) << td(u"5%"_s, row.value(cZid).toString())
         << td(u"11%"_s, joinName(row.value(cHl), row.value(cHf))) << td(u"5%"_s, row.value(cHid).toString())
         << td(u"6%"_s, money(fig.hiov.value_or(0.0))) << td(u"6%"_s, money(fig.zecoi.value_or(0.0)));
    // A missing figure shows as 0.00 in its cell and adds nothing to the total.
    if (fig.hiov) result.hiovTotal += *fig.hiov;
    if (fig.zecoi) result.zecoiTotal += *fig.zecoi;
    // The file's balance as report 2 and the card take it (ExecutionBalanceAsOf), as of the
    // report's date: the latest balance its account states by then, or its record's debt.
    if (const auto balance = ExecutionBalanceAsOf(LastStatedBalance(lines, filter.balanceDate),
                                                  optionalNumber(row.value(cSchumHov)),
                                                  dateFromStorage(row.value(cIdkun)), filter.balanceDate, revalue)) {
      // Rounded before it is added, so the total agrees with the column above it: two balances of
      // 10.004 show 10.00 each and add up to 20.00, where unrounded sums would show 20.01.
      const double revalued = RoundCents(balance->toDate, RoundMode::HalfAwayFromZero);
      result.revaluedTotal += revalued;
      page << td(u"6%"_s, money(balance->stated.sum)) << td(u"5%"_s, dmy(balance->stated.date))
           << td(u"6%"_s, money(revalued));
    } else {
      // Such a file ends its row after the credits cell. It still counts as a file, and the note
      // under the totals says how many there were.
      ++result.skippedBalances;
    }
    page << u"</tr>"_s;
  }
  page << u"</table>"_s;
  page << HtmlParagraph(u"סיכום לכל התיקים"_s, u"center"_s, u"David"_s, 5, true, true, false);
  page << u"<table border='1' align='center' cellspacing='0' width='80%' dir='rtl'>"_s << u"<tr>"_s;
  // The totals are sums of every file: each stands whole on its line.
  const QString head = u"<td width='%1' nowrap><font size='3'><center><b>%2</b></center></font></td>"_s;
  page << head.arg(u"7%"_s, u"מספר תיקים"_s) << head.arg(u"10%"_s, u"סה''כ חיובים"_s)
       << head.arg(u"10%"_s, u"סה''כ זיכויים"_s) << head.arg(u"10%"_s, u"סה''כ יתרה"_s) << u"</tr>"_s << u"<tr>"_s;
  // The balance total adds up the last column, the balances brought up to the report's date, and
  // not the stated balances.
  page << head.arg(u"7%"_s, QString::number(result.files)) << head.arg(u"10%"_s, money(result.hiovTotal))
       << head.arg(u"10%"_s, money(result.zecoiTotal)) << head.arg(u"10%"_s, money(result.revaluedTotal))
       << u"</tr>"_s << u"</table>"_s;
  if (result.skippedBalances > 0)
    page << HtmlParagraph(u"תיקים שאין להם יתרה עד תאריך היתרה, לא בדף החשבון ולא בתיק (לא חושבה להם יתרה): "_s +
                              QString::number(result.skippedBalances),
                          u"center"_s, u"David"_s, 3, true, false, false);
  page << u"<hr>"_s;
  page << HtmlParagraph(u"הדו\"ח הופק ממערכת גביה מנתוני ההוצאה לפועל שנקלטו בדואר."_s, u"center"_s, u"David"_s, 1,
                        false, false, false);
  page << u"</body>"_s << u"</html>"_s;

  // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves an
  // earlier page at this path untouched and ends in the error below.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write((page.join(u"\r\n"_s) + u"\r\n"_s).toUtf8()) < 0 ||
      !file.commit())
    throw GviaError(err::General, u"לא ניתן לכתוב את הקובץ %1"_s.arg(path));
  return result;
}

// Collects one row per kept file and fills the scratch table once after the loop, so an error on
// the way leaves the table as it was.
MotaamResult WriteTikimMotaam2(const CustomSelection& selection, const TReportsFilter& filter,
                               const FileProgress& progress) {
  ActiveOrOwnRun run;
  const Revalue revalue = courtInterestRevalue();
  AccountReader reader;
  Names names;
  MotaamResult result;
  // The first four characters of the chosen entry are the code to sum, while its whole text
  // becomes the name of that column. Without the tick both are empty.
  const QString extraCode = filter.zecoiCodes ? filter.zecoiCodeText.left(4) : QString();
  result.tnuaMotaamName = filter.zecoiCodes ? filter.zecoiCodeText : QString();

  const InternalFilter internal(filter);

  // Proceedings may have a database of their own; with no path set for it they are read from the
  // communication database.
  const Database alich = Database::open(ctx().paths.AlichMdbPath.isEmpty() ? ctx().paths.KontMdbPath
                                                                             : ctx().paths.AlichMdbPath);
  const Recordset& rows = selection.rows;
  const int total = rows.recordCount();
  const auto col = [&](const char* name) { return rows.fieldIndex(QString::fromLatin1(name)); };
  const int cNum = col("NUM"), cK = col("K"), cStatus = col("STATUS"), cOd = col("OD_NUM"), cZid = col("ZOCI_ID"),
            cZl = col("ZOCI_L_NAME"), cZf = col("ZOCI_F_NAME"), cHl = col("HAIAV_L_NAME"), cHf = col("HAIAV_F_NAME"),
            cHid = col("HAIAV_ID"), cHod = col("HAIAV_OD_NUM"), cSchumHov = col("SCHUM_HOV"),
            cIdkun = col("IDKUN_DT_S");
  QList<QVariantList> out;
  for (int i = 0; i < total; ++i) {
    const QVariantList& row = rows.rows().at(i);
    const QString tik = row.value(cNum).toString();
    if (progress) progress(i + 1, total, tik);
    if (!internal.keeps(tik)) continue;
    const QList<AccountLine> lines = reader.lines(tik);
    // Unlike the HTML page, this passes the file's own debt and its date, and works as of the work
    // date instead of the balance date.
    const ReportFigures fig =
        ComputeReportFigures(lines, filter.tnFrom, filter.tnTo, extraCode, optionalNumber(row.value(cSchumHov)),
                             dateFromStorage(row.value(cIdkun)), filter.workDate, revalue);

    // The last proceeding: by request date, then delivery date.
    QVariant alichK, alichDt;
    Statement& st =
        alich.prepared(u"SELECT K, BAKASHA_DT FROM ALICH WHERE TIK_NUM = ? ORDER BY BAKASHA_DT, MESIRA_DT, rowid"_s);
    st.bind({tik});
    // Each row overwrites the one before, so the last in the order remains. SQLite sorts Null
    // first, so a proceeding without a request date gives way to a dated one. A file with no
    // proceedings keeps both values Null.
    while (st.step()) {
      alichK = st.value(0);
      alichDt = st.value(1);
    }
    st.reset();
    const bool hasKind = !alichK.isNull() && !alichK.toString().isEmpty();
    const QDate alichDate = dateFromStorage(alichDt);

    // num leaves a missing figure Null, so that it can be told from a true zero, while zero writes
    // it as 0.0.
    auto num = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); };
    auto zero = [](const std::optional<double>& v) { return QVariant(v.value_or(0.0)); };
    const QString odZoci = row.value(cOd).toString(), odHiav = row.value(cHod).toString();
    // The values go over without column names, so their order has to match the scratch table's
    // columns. The first is the place in the selection, counting dropped files: if the second of
    // three is dropped, the numbers are 1 and 3.
    out << QVariantList{
        i + 1,
        tik,
        row.value(cK).toString(),
        names.teur(u"0001"_s, code4(row.value(cK))),
        statusName(names, row.value(cStatus)),
        joinName(row.value(cZl), row.value(cZf)),
        row.value(cZid).toString(),
        row.value(cOd).isNull() ? QVariant() : QVariant(odZoci),
        names.lawyer(row.value(cOd)),
        joinName(row.value(cHl), row.value(cHf)),
        row.value(cHid).toString(),
        row.value(cHod).isNull() ? QVariant() : QVariant(odHiav),
        names.lawyer(row.value(cHod)),
        zero(fig.kranot),
        zero(fig.hosaot),
        zero(fig.schar),
        zero(fig.zecoi),
        zero(fig.takbul),
        zero(fig.haktanot),
        zero(fig.aher),
        num(fig.lastZecoi),
        fig.lastZecoiDt.isValid() ? QVariant(fig.lastZecoiDt) : QVariant(),
        fig.yetra,
        num(fig.yetraMeshorakh),
        filter.zecoiCodes ? zero(fig.motaam) : QVariant(),
        hasKind ? alichK.toString() : QVariant(),
        hasKind ? QVariant(names.sogAlich(alichK.toString())) : QVariant(),
        alichDate.isValid() ? QVariant(alichDate) : QVariant(),
        u"X"_s,
    };
  }
  // Runs even when no file was kept, with an empty list of rows.
  result.cutValues = FillScratchTable(u"T_TIKIM_MOTAAM2"_s, out);
  result.written = int(out.size());
  return result;
}

}  // namespace gvia
