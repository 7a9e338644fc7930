/*
 * Builds the fixed-sum warning letter as a page of labels and a table, fills it for one debtor and
 * draws it on paper. Positions are in twips, and labels are reached by array name and index, so
 * the layout tables and the code that fills them must agree on the indexes. Filling computes the
 * debt first, then writes the slots, then passes the table rows through the workstation's scratch
 * table into rows_. The grid, the PDF settings and the printed table all read rows_, so a fill has
 * to come before any output.
 */
#include "letters/ui/FormHatraaKatzov.h"

#include <cmath>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/ui/PageLayout.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// These tags mark what goes on paper: printCopy skips a label whose tag is neither of the two.
// Labels above the table carry kText, those below it kBody.
const char* const kText = "Text";
const char* const kBody = "Label_W_GridMargin";
constexpr int kRowsPerPage = 20;
}  // namespace

FormHatraaKatzov::FormHatraaKatzov(QWidget* parent) : HatraaWindow(u"FormHatraaKatzov"_s, 14200, parent) {
  buildPage();
  Initpicture();
}

// Creates every widget that Fill and printCopy later address. Labels with an empty text here are
// slots that Fill writes.
void FormHatraaKatzov::buildPage() {
  RTBLogo = Page->add(new RichTextBox, u"RTBLogo"_s, u"RTF"_s, QRect(960, 300, 9315, 2865));
  RTBLogo->setReadOnly(true);
  // One label: its array and index, the top and right edges in twips, then its text and font. The
  // entries follow the page from top to bottom, not the index, so look a label up by its index and
  // not by its place in the list.
  struct Item {
    const char* array;
    int index;
    int top;
    int right;
    const char* text;
    double size;
    bool bold;
    bool underline;
  };
  const Item items[] = {
      {"LabelHatraa", 0, 3300, 10230, "לכבוד,", 12, false, false},
      {"LabelHatraa", 5, 3300, 3015, "תאריך  :", 12, false, false},
      {"LabelHatraa", 6, 3300, 2160, "", 12, true, false},
      {"LabelHatraa", 1, 3540, 10230, "", 12, false, false},
      {"LabelHatraa", 7, 3600, 3630, "תיק פנימי מס' :", 12, false, false},
      {"LabelHatraa", 8, 3660, 2160, "", 12, false, false},
      {"LabelHatraa", 2, 3840, 10230, "", 12, false, false},
      {"LabelHatraa", 3, 3840, 8640, "", 12, false, false},
      {"LabelHatraa", 9, 3900, 3315, "מס' קישור :", 12, false, false},
      {"LabelHatraa", 10, 3900, 2145, "", 12, false, false},
      {"LabelHatraa", 4, 4140, 10230, "", 12, false, false},
      {"LabelHatraa", 21, 4440, 10230, "", 12, false, true},
      {"LabelHatraa", 11, 4440, 2835, "", 12, false, true},
      {"LabelHatraa", 12, 4680, 3060, "מבלי לפגוע בזכויות", 12, false, true},
      {"LabelHatraa", 22, 5250, 10200, "א.ג.נ.", 12, false, false},
      {"LabelHatraa", 14, 5970, 8370, "התראה בטרם הגשה לביצוע של תביעה על סכום קצוב  לפי", 14.4, true, true},
      {"LabelHatraa", 13, 6000, 9120, "הנדון :", 12, false, false},
      {"LabelHatraa", 15, 6240, 8355, "הוראות סעיף 81א1 לחוק ההוצאה לפועל, התשכ\"ז-1967", 14.4, true, true},
      {"LabelHatraa", 16, 6810, 10185, "דע לך כי אם לא תסדיר, בתוך", 12, false, false},
      {"LabelHatraa", 17, 6810, 7530, "30", 12, true, true},
      {"LabelHatraa", 18, 6810, 7215, "ימים מיום שנשלחה אליך התראה זו, את חובך בסכום של", 12, false, false},
      {"LabelHatraa", 19, 6780, 2040, "0.0", 12, true, true},
      {"LabelHatraa", 20, 7080, 10185, "שקלים חדשים , לפי הפירוט שלהלן - הנובע מ:", 12, false, false},
  };
  for (const Item& i : items)
    addText(QString::fromLatin1(i.array), i.index, kText, i.right, i.top, QString::fromUtf8(i.text), i.size, i.bold,
            i.underline);

  // The grid's right edge, 1740 + 8415 = 10155, is also the right edge of the text lines below it.
  // The column widths add up to 8300, which leaves 115 spare. printCopy takes the table's place
  // from this rectangle but has its own column offsets, so a changed width here does not reach the
  // paper.
  DBGridIndex = Page->add(new PageGrid, u"DBGridIndex"_s, u"Grid"_s, QRect(1740, 7410, 8415, 1245));
  DBGridIndex->setFont(QFont(u"Tahoma"_s, 8));
  DBGridIndex->setColumns({{u"מס'"_s, 600, u"NUMINTIK"_s, FieldType::Text},
                           {u"תאריך קרן"_s, 1200, u"KERENDATE"_s, FieldType::DateTime},
                           {u"קוד"_s, 500, u"CODE"_s, FieldType::Text},
                           {u"תאור"_s, 2000, u"NAME"_s, FieldType::Text},
                           {u"סכום"_s, 1100, u"SCHOM"_s, FieldType::Double},
                           {u"הערה"_s, 2900, u"REM"_s, FieldType::Text}});

  const Item body[] = {
      {"LabelHatraa2", 0, 8970, 10155, "לפי חוזה/התחייבות/חיקוק: ", 12, false, false},
      {"LabelHatraa2", 1, 8970, 6690, "", 12, true, true},
      {"LabelHatraa2", 2, 8970, 5415, "הרי שבכוונתו של המבקש,", 12, false, false},
      {"LabelHatraa2", 3, 8970, 3060, "", 12, true, true},
      {"LabelHatraa2", 4, 9240, 10155,
       "להגיש כתב התביעה בגין חוב זה לביצוע בהוצאה לפועל בלא הליך קודם בבית המשפט ; ניתן לקבל", 12, false, false},
      {"LabelHatraa2", 5, 9480, 10155, "פרטים נוספים או להסדיר את החוב אצל המבקש/בא כוחו שפרטיהם להלן: ", 12, false,
       false},
      {"LabelHatraa2", 6, 10080, 10155, "המבקש:", 12, false, false},
      {"LabelHatraa2", 7, 10080, 9225, "", 12, false, true},
      {"LabelHatraa2", 8, 10380, 10155, "בא כוח המבקש (עו\"ד):", 12, false, false},
      {"LabelHatraa2", 9, 10380, 7905, "", 12, false, true},
      {"LabelHatraa2", 10, 10980, 10155, "וזאת עד יום:", 12, false, false},
      {"LabelHatraa2", 11, 10980, 8760, "", 12, true, true},
      {"LabelHatraa2", 14, 12000, 1650, "ט.ל.ח", 12, true, false},
      {"LabelHatraa2", 12, 12990, 3120, "", 12, true, false},
      {"LabelHatraa2", 13, 13260, 4320, "חתימת המבקש או בא כוחו", 12, false, false},
  };
  for (const Item& i : body)
    addText(QString::fromLatin1(i.array), i.index, kBody, i.right, i.top, QString::fromUtf8(i.text), i.size, i.bold,
            i.underline);
  chain({LabelHatraa(16), LabelHatraa(17), LabelHatraa(18), LabelHatraa(19)});
  addRemark(0, u"TextBox_W_GridMargin"_s, 9435, 11430);
  addText(u"Label1"_s, kBody, 10155, 11460, u"הערה :"_s);
  LineSign = Page->add(new PageLine(1650, 13200, 4500, 13200), u"LineSign"_s, QString::fromLatin1("Line_W_GridMargin"),
                       QRect(1650, 13200, 4500 - 1650, 15));
}

// Fills the whole letter for one debtor and ends in FillHatraa. A file without a creditor is
// refused before anything on the page changes. restoreDesign has to come before the slots, because
// the address lines below are moved relative to where they stand.
void FormHatraaKatzov::Fill(const HatraaLines& l, const Options& options) {
  RequireHatraaCreditor(l);
  restoreDesign();
  fillFor(l.TikNum);
  hiavNum_ = l.HatraaHiavNum;
  // The debt is worked out before any slot is written, and a failing query leaves by GviaError at
  // this point. options.revalue affects this sum alone: the table rows are read without it, so a
  // revalued debt need not equal the sum of the rows.
  debt_ = KatzovDebt(l.TikNum, l.SogTik, options.revalue, ctx().login.WorkDate);
  RequireDebtToDemand(l.TikNum, debt_);
  setSlot(LabelHatraa(1), l.HiavNameLine);
  setSlot(LabelHatraa(2), l.HiavStreetLine);
  setSlot(LabelHatraa(3), l.HiavStNumLine);
  setSlot(LabelHatraa(4), l.HiavPobLine);
  setSlot(LabelHatraa(21), l.HiavCityLine);
  setSlot(LabelHatraa(6), ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  setSlot(LabelHatraa(8), l.TikNum);
  setSlot(LabelHatraa(10), l.KishorLine);
  setSlot(LabelHatraa(11), options.registered ? u"בדואר רשום"_s : QString());
  setSlot(LabelHatraa2(3), l.ZociNameLine);
  setSlot(LabelHatraa2(7), l.ZociNameLine + u", "_s + l.ZociAddressLine + u", "_s + l.ZociCityLine);
  setSlot(LabelHatraa2(9), l.AdvNamePlain + u", "_s + l.AdvAddressLine + u", "_s + l.AdvCityLine);
  setSlot(LabelHatraa(19), hatraaSum(debt_));
  // The sum has just replaced the placeholder "0.0", so the four pieces of the sentence are
  // chained again around its new text.
  chain({LabelHatraa(16), LabelHatraa(17), LabelHatraa(18), LabelHatraa(19)});
  // The creditor's name reads on after the sentence before it; the house number follows the street.
  chain({LabelHatraa2(0), LabelHatraa2(1), LabelHatraa2(2), LabelHatraa2(3)});
  chain({LabelHatraa(2), LabelHatraa(3)});
  setSlot(LabelHatraa2(12), l.AdvNameLine);
  // Street and house number share one line of the address. When both are blank, the post-office
  // box and the city each move up by their own height; when the box is blank too, the city moves
  // up once more, so the address closes up under the name.
  if (l.HiavStreetLine.trimmed().isEmpty() && l.HiavStNumLine.trimmed().isEmpty()) {
    moveUp(LabelHatraa(4), twipsOf(LabelHatraa(4)).height());
    moveUp(LabelHatraa(21), twipsOf(LabelHatraa(21)).height());
    if (l.HiavPobLine.trimmed().isEmpty()) moveUp(LabelHatraa(21), twipsOf(LabelHatraa(21)).height());
  }
  // With this choice the debtor is sent to the creditor's lawyer alone: the sentence is reworded,
  // and the creditor's caption and details, filled above, are blanked. The creditor's name stays
  // in the sentence before it, in LabelHatraa2(3).
  if (options.mevakish == 1) {
    setSlot(LabelHatraa2(5), u"פרטים נוספים או להסדיר את החוב אצל בא כוח המבקש שפרטיו להלן: "_s);
    setSlot(LabelHatraa2(6), QString());
    setSlot(LabelHatraa2(7), QString());
  }
  FillHatraa(l);
}

// Second half of Fill: the claim's basis, the letterhead, the table and the final date. fitToSheet
// comes last, when all the contents are in place.
void FormHatraaKatzov::FillHatraa(const HatraaLines& l) {
  // An empty line leaves the slot as it is instead of writing an empty text into it.
  if (!l.TveaHoziLine.isEmpty()) setSlot(LabelHatraa2(1), l.TveaHoziLine);
  loadLetterhead(l.TikNum);
  // The rows go into the scratch table and are read back from it, so the screen and the paper show
  // the same recordset.
  FillKranotKatzovScratch(ctx().paths.LocalMdbPath, l.TikNum, KatzovRows(l.TikNum, l.SogTik));
  rows_ = ReadKranotKatzovScratch(ctx().paths.LocalMdbPath);
  DBGridIndex->showRows(rows_);
  // The same 30 days stand as fixed text in LabelHatraa(17); change both together. A working date
  // of 01/03 gives 31/03.
  setSlot(LabelHatraa2(11), ctx().login.WorkDate.addDays(30).toString(u"dd/MM/yyyy"_s));
  fitToSheet();
}

// Reads the amount back from the printed sum's label and not from debt_, so it follows whatever
// that label shows.
double FormHatraaKatzov::actionSum() const { return amountFromText(LabelHatraa(19)->text()); }

QString FormHatraaKatzov::mailingText() const { return LabelHatraa(11)->text(); }

// Hands the table to the PDF output through the context's print settings. Three rows need no
// shift; each further row adds 250 twips, so 4 rows give 250 and 10 rows give 1750.
void FormHatraaKatzov::preparePdf() {
  const int n = rows_.recordCount();
  ctx().print.HatraaTableShift = n > 3 ? n * 250 - 750 : 0;
  ctx().print.HatraaSchumRs = rows_;
}

// Without ShowPrinter the result of produce goes straight back, with no error report and no offer
// of an action. With it, the action is offered only after the letter was really produced.
bool FormHatraaKatzov::PrintHatraa(bool ShowPrinter) {
  if (!ShowPrinter) return produce(false);
  bool produced = false;
  if (!runReported([&] { produced = produce(true); }) || !produced) return false;
  offerAction();
  return true;
}

// Draws the letter in order: letterhead, upper labels, table, lower labels, remark and signature
// line. `shift` carries the vertical offset from one part to the next.
void FormHatraaKatzov::printCopy(TwipsPrinter& out) {
  const PrintSettings& settings = ctx().print;
  printLetterhead(out);
  int shift = letterheadShift();
  auto isPrinted = [](const QLabel* l) {
    const QString tag = tagOf(l);
    return tag == QLatin1String(kText) || tag == QLatin1String(kBody);
  };
  for (int i = 0; i <= 22; ++i)
    if (QLabel* l = LabelHatraa(i); l && isPrinted(l)) PrintLabelMirrored(out, l, twipsOf(l).top() + shift, kPageWidth);

  const double sw = out.scaleWidth();
  const QRect grid = twipsOf(DBGridIndex);
  const int L = grid.left();
  const int R = grid.left() + grid.width();
  const int N = rows_.recordCount();
  const int columns[] = {L, L + 500, L + 1700, L + 2100, L + 4100, L + 5100};
  auto rtlText = [&](double x, double y, const QString& text) {
    out.rightToLeft = true;
    out.currentX = x;
    out.currentY = y;
    out.print(text);
  };
  // Lines are mirrored against the screen: the grid's edges L = 1740 and R = 10155 are drawn at
  // the page width less each of them.
  auto rule = [&](double y) { out.line(sw - L, y, sw - R, y); };
  auto font = [&](bool bold) {
    out.fontName = u"David"_s;
    out.fontSize = 10;
    out.fontBold = bold;
    out.fontUnderline = false;
  };
  double y = 0;
  double borderTop = 0;
  int topMargin = settings.TopMargin;
  auto header = [&](double top) {
    y = top;
    borderTop = y;
    font(true);
    rule(y);
    const char* captions[] = {"מס'", "תאריך קרן", "קוד", "תאור", "סכום", "הערה"};
    for (int c = 0; c < 6; ++c) rtlText(columns[c], y, QString::fromUtf8(captions[c]));
    font(false);
    y += 250;
    rule(y);
  };
  // Draws the frame once the last row's y is known. The five column separators are measured from
  // the left, so their steps run through the columns in reverse, from the remark towards the
  // number; settings.HatraaTable moves all five together.
  auto closeTable = [&]() {
    rule(y);
    out.line(sw - L, borderTop, sw - L, y);
    out.line(sw - R, borderTop, sw - R, y);
    out.rightToLeft = false;
    double x = L + 2200 + settings.HatraaTable;
    for (int step : {0, 1000, 2000, 300, 1200}) {
      x += step;
      out.line(x, borderTop + topMargin, x, y);
    }
  };
  // Rows run 20 to a page; a page breaks only when rows follow it.
  const int pages = std::max(1, (N + kRowsPerPage - 1) / kRowsPerPage);
  header(grid.top() + shift + 250);
  for (int k = 1; k <= N; ++k) {
    rows_.moveTo(k - 1);
    const QDate date = rows_.date(u"KERENDATE"_s);
    // A missing date or amount prints as a blank cell, not as a zero.
    const QString cells[] = {rows_.text(u"NUMINTIK"_s), date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(),
                             rows_.text(u"CODE"_s), rows_.text(u"NAME"_s),
                             rows_.isNull(u"SCHOM"_s) ? QString() : hatraaSum(rows_.toDouble(u"SCHOM"_s)),
                             rows_.text(u"REM"_s)};
    for (int c = 0; c < 6; ++c) rtlText(columns[c], y, cells[c]);
    // Each row draws the line above itself; the line under the last one comes from closeTable.
    rule(y);
    y += 200;
    if (k % kRowsPerPage == 0 && k < N) {
      // The table goes on on the next page under its captions; the printer's top margin of
      // this workstation is left as it is for every later printout.
      closeTable();
      font(false);
      rtlText(L, y + 400, u"המשך הקרונות בדף הבא ..."_s);
      rtlText(kPageWidth / 2 - 1000, y + 1000, u"דף מס' %1 מתוך %2"_s.arg(k / kRowsPerPage).arg(pages));
      out.newPage();
      // Later pages have no letterhead, so both offsets drop to 0 and the table starts at 1000.
      // Twenty rows then end at 1000 + 250 + 20 * 200 = 5250, well above the lower text's design
      // top of 8970.
      topMargin = 0;
      shift = 0;
      header(1000);
    }
  }
  closeTable();
  // On a single page the lower text moves down with the table. By the design positions, 20 rows
  // end at 7410 + 500 + 4000 = 11910 and the text starts at 8970 + 3000 = 11970, so a larger
  // kRowsPerPage or row height would make them overlap.
  if (pages == 1) shift += N * 150;

  for (int i = 0; i <= 14; ++i)
    if (QLabel* l = LabelHatraa2(i); l && isPrinted(l)) PrintLabelMirrored(out, l, twipsOf(l).top() + shift, kPageWidth);
  printRemark(out, MyText(0), twipsOf(MyText(0)).top() + shift, u"הערה: "_s);
  printRuleMirrored(out, LineSign->x1(), LineSign->x2(), LineSign->y1() + shift);
  // The last page's number equals the page count, so one value fills both places. No shift is
  // added, as it is 0 after a page break.
  if (pages > 1) {
    font(false);
    rtlText(kPageWidth / 2 - 1000, twipsOf(LabelHatraa2(13)).top() + 600, u"דף מס' %1 מתוך %1"_s.arg(pages));
  }
}

}  // namespace gvia
