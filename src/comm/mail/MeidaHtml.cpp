/*
 * Turns one MEIDA row into a list of HTML lines. The row is found by its three key values, and its
 * SUG_MEIDA number picks the section that is written. The helpers append to one shared list, so
 * the order of the calls is the order on the page. Section values reach the page through table(),
 * which escapes them, while the labels are literals put out as they stand.
 */
#include "comm/mail/MeidaHtml.h"

#include <QDate>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The width is a percentage of the table's width. The label is not escaped, so it must hold no
// markup characters.
struct Cell {
  int width;
  QString label;
  QString value;
};

// Writes a table of a single row. A section with several rows calls it once for each, which lets
// every row divide its width in its own way.
void table(QStringList& out, const QList<Cell>& cells) {
  out << u"<table border='0' cellspacing='0' width='100%' dir='rtl'>"_s << u"<tr>"_s;
  // The width is filled in before the label and value are joined on, so a "%1" inside a mail value
  // stays plain text.
  for (const Cell& c : cells)
    out << u"<td width='%1%'><font size='2'>"_s.arg(c.width) + c.label + c.value.toHtmlEscaped() + u"</font></td>"_s;
  out << u"</tr>"_s << u"</table>"_s;
}

QString heading(const QString& text) { return HtmlParagraph(text, u"center"_s, u"David"_s, 3, true, true, false); }

}  // namespace

QStringList PrintMeidaToHtml(const QString& tikNum, const QString& alichNum, qint64 ratzInTik) {
  // Should several rows share the three key values, the one with the lowest rowid is shown, so
  // repeated calls agree.
  const Recordset r = Database::open(ctx().paths.KontMdbPath)
                          .query(u"SELECT * FROM MEIDA WHERE TIK_NUM = ? AND ALICH_NUM = ? AND RATZ_IN_TIK = ? "
                                 u"ORDER BY rowid LIMIT 1"_s,
                                 {tikNum, alichNum, ratzInTik});
  QStringList out;
  if (r.recordCount() == 0) return out;
  out << HtmlParagraph(u"מס' הליך: "_s + alichNum, u"center"_s, u"David"_s, 3, true, false, false);
  const auto text = [&](const QString& field) { return r.text(field); };
  // A missing or impossible date gives an empty text, so the cell then shows its label alone.
  const auto date = [&](const QString& field) {
    const QDate d = r.date(field);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
  };
  // An empty or non-numeric kind reads as 0 and falls to the default: the block then has only the
  // proceeding number and the rule.
  switch (r.value(u"SUG_MEIDA"_s).toInt()) {
    case 1:
      out << heading(u"מידע על כתובת"_s);
      table(out, {{50, u"כתובת: "_s, text(u"ADDRESS"_s)},
                  {30, u"עיר/ישוב: "_s, text(u"ISHUV"_s)},
                  {10, u"מיקוד: "_s, text(u"MIKUD"_s)},
                  {10, u"סוג כתובת: "_s, text(u"SUG_KTOVET"_s)}});
      break;
    case 2:
      out << heading(u"מידע על כניסה ויציאה מהארץ"_s);
      table(out, {{50, u"תאריך יציאה: "_s, date(u"YETZIA_DT"_s)}, {50, u"תאריך כניסה: "_s, date(u"KNISA_DT"_s)}});
      break;
    case 3: {
      const int status = r.value(u"MAAMAD"_s).toInt();
      // Codes other than 1, 2 and 9 leave the status blank; a 3, for example, prints the label
      // with nothing after it.
      const QString statusText = status == 1 ? u"שכיר"_s : status == 2 ? u"עצמאי"_s : status == 9 ? u"אחר"_s : QString();
      out << heading(u"מידע על הכנסה"_s);
      table(out, {{50, u"שם מעסיק: "_s, text(u"MAASIK_NAME"_s)}, {40, u"כתובת מעסיק: "_s, text(u"MAASIK_ADDRESS"_s)}});
      table(out, {{20, u"מעמד: "_s, statusText}, {80, u"הערה על מעמד: "_s, text(u"MAAMAD_REMARK"_s)}});
      table(out, {{10, u"בנק: "_s, text(u"BANK_NUM"_s)},
                  {10, u"סניף: "_s, text(u"SNIF_NUM"_s)},
                  {10, u"מס. חשבון: "_s, text(u"ACOUNT_NUM"_s)},
                  {10, u"תאריך הכנסה חודשית: "_s, text(u"MONTH_INCOME_DT"_s)},
                  {10, u"תאריך הכנסה שנתית: "_s, text(u"YEAR_INCOME_DT"_s)}});
      break;
    }
    default:
      break;
  }
  out << u"<hr/>"_s;
  return out;
}

}  // namespace gvia
