/*
 * Builds the pages as lists of HTML lines. Each page function gathers body lines from its
 * arguments, some fetching further records through other calls, and passes them to htmlPage, which
 * puts the head, the title and the closing tags around them. Table text goes through one cell
 * helper that escapes it; htmlPage adds body lines unchanged, so a value has to be escaped by the
 * time its line is made. Nothing here writes to disk except writeHtmlFile, a separate call that
 * takes the finished lines.
 */
#include "comm/card/TikCardPages.h"

#include <QFile>
#include <QSaveFile>

#include "comm/card/TikCard.h"
#include "comm/mail/MailEvents.h"
#include "comm/mail/MeidaHtml.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/text/TextHelpers.h"
#include "reference/KontCodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kDmy = u"dd/MM/yyyy"_s;

QString P(const QString& text, const QString& align, int size, bool bold = false, bool underline = false) {
  return HtmlParagraph(text, align, u"David"_s, size, bold, underline, false);
}

QString esc(const QString& s) { return s.toHtmlEscaped(); }

// One cell of a table: its opening attributes, then the text escaped, in the font size.
QString cell(const QString& attributes, const QString& text, int size = 2) {
  // Only the attributes and the size pass through arg(); the text is joined on afterwards, so a
  // text that contains "%1" or "%2" is not taken for a placeholder. For example cell(width(5),
  // "a") gives <td width='5%'><font size='2'>a</font></td>, and empty attributes give a plain
  // <td>.
  return u"<td%1><font size='%2'>"_s.arg(attributes.isEmpty() ? QString() : u" "_s + attributes).arg(size) +
         esc(text) + u"</font></td>"_s;
}
// The second percent sign is literal: 43 gives width='43%'.
QString width(int percent) { return u"width='%1%'"_s.arg(percent); }

QString table(int border, bool full = true) {
  return u"<table border='%1' cellspacing='0'%2 dir='rtl'>"_s.arg(border).arg(full ? u" width='100%'"_s : QString());
}

// A stored value that yields no valid date becomes an empty text, so its caption is printed with
// nothing after it.
QString dateOf(const QVariant& v) {
  const QDate d = dateFromStorage(v);
  return d.isValid() ? d.toString(kDmy) : QString();
}

QString printDate(const QDate& workDate, const QString& align, int size, bool bold) {
  return P(u"תאריך הדפסה: "_s + workDate.toString(kDmy), align, size, bold);
}

}  // namespace

// The body must already be well-formed lines, since neither escaping nor tag balancing is done on
// it here. The title is used twice, in the head and as the first, bold paragraph.
QStringList htmlPage(const QString& title, int titleSize, const QStringList& body, bool closingNote) {
  QStringList lines{u"<!DOCTYPE html>"_s, u"<html dir='rtl' lang='he'>"_s, u"<head>"_s,
                    u"<meta charset='utf-8'/>"_s, u"<title>"_s + esc(title) + u"</title>"_s, u"</head>"_s,
                    u"<body>"_s,          P(title, u"center"_s, titleSize, true)};
  lines << body;
  if (closingNote) lines << P(u"הופק על ידי מערכת גביה"_s, u"center"_s, 2);
  lines << u"</body>"_s << u"</html>"_s;
  return lines;
}

void writeHtmlFile(const QString& path, const QStringList& lines) {
  // The path is checked before it is opened, so a refused path has nothing written to it.
  RefuseLinkAt(path);
  // QSaveFile writes to a temporary file and puts it in place of the target only on commit, so
  // after a failure the older file is still whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw GviaError(75, u"לא ניתן לכתוב את הקובץ "_s + path);
  for (const QString& line : lines) file.write((line + u"\r\n"_s).toUtf8());
  // The results of the single writes need no check of their own: QSaveFile remembers a write error
  // and commit() then returns false.
  if (!file.commit()) throw GviaError(75, u"לא ניתן לכתוב את הקובץ "_s + path);
}

QStringList tikNumberBox(const QString& tikNum) {
  // Padding to ten characters lets a short number be cut into the same four groups. "0112345678"
  // gives 01, 12345, 67 and 8; "123" gives 12, 3 and two empty cells, the padding being trimmed
  // off below. The table is left to right, unlike the page, so that the groups read in the order
  // of the number and the caption stands at the right.
  const QString n = tikNum.leftJustified(10, u' ');
  QStringList out{u"<table border='1' cellspacing='0' align='center' width='50%' dir='ltr'>"_s, u"<tr>"_s};
  const std::pair<int, QString> cells[] = {
      {5, n.mid(0, 2)}, {10, n.mid(2, 5)}, {7, n.mid(7, 2)}, {5, n.mid(9, 1)}, {20, u": מס' תיק הוצל'פ"_s}};
  for (const auto& [w, text] : cells)
    out << u"<td width='%1%'><font size='3'><b><center>"_s.arg(w) + esc(text.trimmed()) +
               u"</center></b></font></td>"_s;
  out << u"</tr>"_s << u"</table>"_s;
  return out;
}

QString htmlCell(int widthPercent, const QString& text, int size) { return cell(width(widthPercent), text, size); }

QString htmlTable(int border) { return table(border); }

// Reads the current row of `h` and does not move it, so the caller has to stand on the wanted
// debtor. The means investigation is looked up by the file number and that row's NUM.
QStringList hiavBlocks(const QString& tikNum, const Recordset& h) {
  QStringList b;
  b << table(1) << u"<tr>"_s << cell(width(5), u"מס'"_s) << cell(width(43), u"שם חייב"_s)
    << cell(width(10), u"ת.ז."_s) << cell(width(42), u"כתובת"_s) << u"</tr>"_s << u"<tr>"_s
    << cell(width(5), h.text(u"NUM"_s)) << cell(width(43), h.text(u"L_NAME"_s) + u' ' + h.text(u"F_NAME"_s))
    << cell(width(10), h.text(u"ID"_s))
    << cell(width(42), h.text(u"ADDRES"_s) + u' ' + h.text(u"ISHUV"_s) + u' ' + h.text(u"MIKUD"_s)) << u"</tr>"_s
    << u"</table>"_s;
  // The rows below pick these texts by position, up to t[13], so a change in the order of
  // HiavDetailTexts would put values under the wrong captions.
  const QStringList t = HiavDetailTexts(h);
  // Each row is a table of its own, because the rows differ in the number and width of their
  // cells; in one shared table the columns would be forced to line up.
  const auto row = [&](const QList<std::pair<int, QString>>& cells) {
    b << table(0) << u"<tr>"_s;
    for (const auto& [w, text] : cells) b << cell(width(w), text);
    b << u"</tr>"_s << u"</table>"_s;
  };
  row({{10, u"פעיל: "_s + t[0]}, {10, u"תושב שטחים: "_s + t[1]}, {10, u"כשירות: "_s + t[2]},
       {10, u"ת. מסירה: "_s + t[3]}});
  // A null TZAV_HIOV leaves its caption without an amount, which keeps it apart from an order of
  // 0.00.
  row({{20, u"עכוב הליכים: "_s + t[5]},
       {30, u"צו חיוב בתשלומים: "_s + (h.isNull(u"TZAV_HIOV"_s) ? QString() : moneyText(h.toDouble(u"TZAV_HIOV"_s)))},
       {20, u"עו'ד מייצג: "_s + t[7]}});
  QList<std::pair<int, QString>> third;
  // Without a TIK_MEMONI the whole cell is left out, caption included, and the row has three cells
  // instead of four.
  if (!h.isNull(u"TIK_MEMONI"_s)) third << std::pair{20, u"תיק ממונה: "_s + t[9]};
  third << std::pair{40, u"סוג תיק חלוקה: "_s + t[10]} << std::pair{30, u"מס' תיק חלוקה (אב) : "_s + t[11]}
        << std::pair{15, u"חקירת יכולת: "_s + t[13]};
  row(third);
  const Recordset haky = LatestHaky(tikNum, h.text(u"NUM"_s));
  if (haky.recordCount() > 0) {
    b << table(0) << u"<tr>"_s
      << u"<td width='100%'><font size='2'><b><u><center>פרטי חקירת היכולת</center></u></b></font></td>"_s
      << u"</tr>"_s << u"</table>"_s << table(0);
    // A null field adds no cell at all, so a row of the investigation may have one cell or none;
    // the row tags are written outside this helper and stay balanced.
    const auto item = [&](const QString& field, const QString& text) {
      if (!haky.isNull(field)) b << cell(width(20), text);
    };
    b << u"<tr>"_s;
    item(u"LISHKA_HOK"_s,
         u"לשכה חוקרת: "_s + GetTeurFromTables1(u"0020"_s, code4(haky.text(u"LISHKA_HOK"_s))));
    item(u"NUM_HAH_RA"_s, u"מס' החלטת רשם: "_s + haky.text(u"NUM_HAH_RA"_s));
    b << u"</tr>"_s << u"<tr>"_s;
    item(u"TIK_NUM_HA"_s, u"התיק המרכזי בחקירה :"_s + formatTikHozlp(haky.text(u"TIK_NUM_HA"_s)));
    item(u"RASHAM_NAM"_s, u"שם רשם חוקר: "_s + haky.text(u"RASHAM_NAM"_s));
    b << u"</tr>"_s << u"<tr>"_s;
    item(u"HAH_DT"_s, u"תאריך החלטה : "_s + dateOf(haky.value(u"HAH_DT"_s)));
    // Only "1", spaces aside, reads as carried out; any other non-null status reads as not carried
    // out, and a null one is not shown.
    item(u"STATUS_BIZ"_s, haky.text(u"STATUS_BIZ"_s).trimmed() == u"1"_s ? u"סטטוס החלטה: ההחלטה בוצעה"_s
                                                                        : u"סטטוס החלטה: ההחלטה לא בוצעה"_s);
    b << u"</tr>"_s << u"</table>"_s;
  }
  return b;
}

QStringList hiavPage(const QString& tikNum, bool tikExists, const Recordset& h, const QDate& workDate) {
  QStringList b{printDate(workDate, u"left"_s, 2, false)};
  // The number box depends on the flag, not on whether tikNum is empty.
  if (tikExists) b << tikNumberBox(tikNum);
  b << P(u"פרטי החייב"_s, u"center"_s, 3, true, true);
  b << hiavBlocks(tikNum, h);
  b << u"<hr/>"_s;
  return htmlPage(u"פרטי חייב בתיק הוצל''פ"_s, 4, b, false);
}

QStringList meidaPage(const QString& tikNum, const std::optional<QString>& medaHaiav, const QList<MeidaKey>& items,
                      const QDate& workDate) {
  const auto debtorLine = [](const QString& debtor) {
    return P(u"המידע קשור לחייב : "_s + debtor, u"center"_s, 2, true);
  };
  QStringList b{printDate(workDate, u"Left"_s, 3, true),
                u"<table border='1' cellspacing='0' align='center' width='50%' dir='ltr'>"_s,
                u"<tr>"_s,
                u"<td width='20%'><font size='3'><b><center>"_s + esc(u"מס' תיק הוצל'פ : "_s + formatTikHozlp(tikNum)) +
                    u"</center></b></font></td>"_s,
                u"</tr>"_s,
                u"</table>"_s};
  // The test is whether a debtor was given, not whether it has text: an empty string still prints
  // the line here and also turns off the debtor lines of the single items.
  if (medaHaiav) b << debtorLine(*medaHaiav);
  b << u"<hr/>"_s;
  for (const MeidaKey& k : items) {
    // All three parts of the key are needed to find an item, so an incomplete key is passed over
    // and the rest of the list still prints.
    if (k.tikNum.isEmpty() || k.alichNum.isEmpty() || k.ratzInTik.isNull()) continue;
    const QStringList item = PrintMeidaToHtml(k.tikNum, k.alichNum, k.ratzInTik.toLongLong());
    // This test comes before the debtor line, so that an item without content does not leave a
    // debtor's name standing over nothing.
    if (item.isEmpty()) continue;
    // Items of several debtors: each names the debtor of its own proceeding.
    if (!medaHaiav) {
      const QString debtor = GetHaiavFromMeida(k.tikNum, k.alichNum);
      if (!debtor.isEmpty()) b << debtorLine(debtor);
    }
    // The item arrives as finished HTML lines and is added as it is; escaping it here would show
    // its tags as text.
    b << item;
  }
  return htmlPage(u"מידע בתיק הוצל'פ"_s, 5, b, true);
}

namespace {

// Lays out one proceeding in a table of five columns. In each row the cells and their colspans add
// up to five, for example 4 + 1 or 2 + 2 + 1, and empty cells fill the rows that are short; a
// changed span needs its row evened out again.
QStringList alichBlock(const AlichBlock& a, bool withHiav) {
  // Joins labels in the order listed, which is the order on the page and not that of the indexes.
  // Together the rows use each index from 0 to 28 once, which is the whole of AlichBlock::labels;
  // an empty label adds just its separating space.
  const auto join = [&](std::initializer_list<int> labels) {
    QStringList parts;
    for (int i : labels) parts << a.labels[i];
    return parts.join(u' ');
  };
  QStringList b{table(1),
                u"<tr>"_s,
                cell(width(10), u"מס' הליך: "_s + a.num),
                cell(width(20), u"סוג: "_s + a.kind + u'-' + a.kindText),
                cell(width(10), u"ת. בקשה: "_s + a.bakashaDt),
                cell(width(10), u"ת. ביצוע: "_s + a.isbDt),
                cell(width(10), u"ת. מסירה: "_s + a.mesiraDt),
                u"</tr>"_s};
  if (withHiav) b << u"<tr>"_s << cell(u"colspan='5'"_s, a.hiavLine) << u"</tr>"_s;
  b << u"<tr>"_s << cell(u"colspan='5'"_s, join({13, 0, 1, 2, 3})) << u"</tr>"_s;
  b << u"<tr>"_s << cell({}, join({15, 4})) << cell({}, join({14, 5})) << cell(width(10), join({21, 6}))
    << u"<td></td>"_s << u"<td></td>"_s << u"</tr>"_s;
  b << u"<tr>"_s << cell(u"colspan='4'"_s, join({16, 7, 25, 12})) << cell({}, join({26, 24})) << u"</tr>"_s;
  b << u"<tr>"_s << cell(u"colspan='2'"_s, join({17, 28})) << cell(u"colspan='2'"_s, join({22, 27}))
    << u"<td></td>"_s << u"</tr>"_s;
  b << u"<tr>"_s << cell(u"colspan='2'"_s, join({18, 8})) << cell(u"colspan='2'"_s, join({20, 9}))
    << cell({}, join({23, 10})) << u"</tr>"_s;
  b << u"<tr>"_s << cell(u"colspan='5'"_s, join({19, 11})) << u"</tr>"_s;
  // The detail row is the only one that depends on its text; without details the table ends at the
  // row above.
  if (!a.perut.isEmpty()) b << u"<tr>"_s << cell(u"colspan='5'"_s, u"פירוט: "_s + a.perut) << u"</tr>"_s;
  b << u"</table>"_s;
  return b;
}

}  // namespace

QStringList alichPage(const QString& tikNum, const QString& mainZoci, const QString& mainHiav,
                      const AlichBlock& block, const QDate& workDate) {
  QStringList b{printDate(workDate, u"Left"_s, 3, true), u"<hr/>"_s};
  b << tikNumberBox(tikNum);
  b << P(u"זוכה עיקרי: "_s + mainZoci + u"  -   "_s + u"חייב עיקרי: "_s + mainHiav, u"center"_s, 3, true);
  b << P(block.hiavLine, u"right"_s, 2, true);
  // The debtor line is already a paragraph above the block, so the block is told to leave it out.
  b << alichBlock(block, false) << u"<hr/>"_s;
  return htmlPage(u"הליך בתיק הוצל'פ"_s, 5, b, true);
}

QStringList alichimPage(const QString& tikNum, const QString& sogTik, const QString& mainZoci,
                        const QString& mainHiav, const QList<AlichBlock>& blocks, const QDate& workDate) {
  QStringList b{printDate(workDate, u"Left"_s, 3, true), u"<hr/>"_s};
  b << P(u"מס' תיק: "_s + formatTikHozlp(tikNum) + u"  "_s + u"סוג תיק: "_s + sogTik, u"center"_s, 3, true);
  b << P(u"זוכה עיקרי: "_s + mainZoci + u"  -   "_s + u"חייב עיקרי: "_s + mainHiav, u"center"_s, 3, true);
  // Here the proceedings may concern different debtors, so each block carries its own debtor line.
  for (const AlichBlock& block : blocks) b << alichBlock(block, true) << u"<hr/>"_s;
  return htmlPage(u"הליכים בתיק הוצל\"פ"_s, 5, b, true);
}

// Puts together the request, its decisions and its protocol from separate lookups by file number
// and numerator. The request's own text is found by the debtor number and filing date as well, so
// its section can be missing while the decisions still print.
QStringList bakashaPage(const QString& tikNum, const QString& sogTik, const QString& mainZoci,
                        const BakashaRequest& r, const QString& order, const QDate& workDate) {
  const Database db = Database::open(ctx().paths.KontMdbPath);
  QStringList b{printDate(workDate, u"left"_s, 3, false)};
  b << tikNumberBox(tikNum);
  b << P(u"סוג תיק: "_s + sogTik, u"center"_s, 3, true);
  // The order by rowid makes the choice fixed when a debtor number occurs more than once in the
  // file: the first row stored is taken. With no row the heading names no debtor.
  const Recordset h = db.query(
      u"SELECT NUM, L_NAME, F_NAME, ID FROM HAIAV WHERE NUM_TIK = ? AND NUM = ? ORDER BY rowid LIMIT 1"_s,
      {tikNum, r.hNum});
  const QString debtor = h.recordCount() == 0 ? QString()
                                              : u"("_s + h.text(u"NUM"_s) + u") "_s + h.text(u"L_NAME"_s) + u' ' +
                                                    h.text(u"F_NAME"_s) + u" , ת.ז. "_s + h.text(u"ID"_s);
  b << P(u"הזוכה : "_s + mainZoci + u"      <נגד>        חייב "_s + debtor, u"center"_s, 3, true, true);
  const Recordset lines = BakashaLines(tikNum, r.numerator, r.hNum, r.bakashaDt);
  if (lines.recordCount() > 0) {
    b << P(u"בקשה"_s, u"center"_s, 3, true, true);
    b << P(u"מס' נומרטור: "_s + r.numerator + u"       -      "_s + u"תאריך הבקשה: "_s + dateOf(r.bakashaDt) +
               u"     ,    מגיש הבקשה - "_s + GetTeurFromTables1(u"0014"_s, code4(r.megishK)),
           u"right"_s, 3, true);
    // The stored lines are pieces of one running text, so they are joined with spaces into a
    // single paragraph.
    QString text;
    for (const QVariantList& row : lines.rows()) text += u' ' + row.at(0).toString();
    b << P(text, u"right"_s, 3);
  }
  const QList<RequestDecision> decisions = RequestDecisions(tikNum, r.numerator);
  // SIDURI gives the order of the protocol's rows, and rowid settles equal values, so the text
  // comes out the same on each printing.
  const Recordset prot = db.query(
      u"SELECT PROT_L1, PROT_L2, PROT_L3 FROM PROT WHERE TIK_NUM = ? AND BAK_NUMER = ? ORDER BY SIDURI, rowid"_s,
      {tikNum, r.numerator});
  // The heading is written together with the table, so a request without protocol rows gets
  // neither. It serves "ProtHah" and the case of no decisions; "HahProt" with decisions adds the
  // rows in the loop below instead.
  const auto protocolTable = [&] {
    if (prot.recordCount() == 0) return;
    b << P(u"פרוטוקול דיון"_s, u"center"_s, 3, true, true) << table(0);
    for (const QVariantList& row : prot.rows()) {
      const QString text =
          (row.at(0).toString() + u' ' + row.at(1).toString() + u' ' + row.at(2).toString()).trimmed();
      b << u"<tr>"_s << cell(width(100), text, 3) << u"</tr>"_s;
    }
    b << u"</table>"_s;
  };
  // Any other order prints neither decisions nor protocol, leaving the request part alone.
  const bool ordered = order == u"ProtHah"_s || order == u"HahProt"_s;
  // A request heard before its decision came: the page shows the protocol the tab shows.
  if (ordered && decisions.isEmpty()) {
    protocolTable();
  } else if (ordered) {
    if (order == u"ProtHah"_s) protocolTable();
    // Each decision whole under its own date; after the last, in the order "HahProt", the protocol.
    for (qsizetype i = 0; i < decisions.size(); ++i) {
      const RequestDecision& decision = decisions[i];
      b << P(u"החלטה"_s, u"center"_s, 3, true, true);
      b << P(u"מס' נומרטור: "_s + r.numerator + u"       -      "_s + u"תאריך ההחלטה: "_s + dateOf(decision.date),
             u"right"_s, 3, true);
      b << P(u" הנושא: "_s + decision.subject + u"  ,  ניתנה ע'י: "_s + decision.registrar, u"right"_s, 3, true);
      QString text;
      for (const QString& line : decision.lines) text += u' ' + line;
      // The protocol joins the paragraph of the last decision, with no heading or table of its
      // own. With two decisions, i = 0 prints just its lines, and i = 1 prints its lines followed
      // by the protocol rows; without the index test the protocol would be repeated under each
      // decision.
      if (order == u"HahProt"_s && i == decisions.size() - 1)
        for (const QVariantList& row : prot.rows())
          text += u' ' + row.at(0).toString() + u' ' + row.at(1).toString() + u' ' + row.at(2).toString();
      // Every piece was added with a space before it, so the text is trimmed once at the end.
      b << P(text.trimmed(), u"right"_s, 3);
    }
  }
  b << u"<hr/>"_s;
  return htmlPage(u"בקשה בתיק הוצל\"פ"_s, 4, b, true);
}

}  // namespace gvia
