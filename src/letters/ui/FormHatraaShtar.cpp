/*
 * Builds, fills and prints the bills-and-cheques warning letter in two wordings that share one
 * class. The flag second_, set at construction, decides the texts, some label indexes and whose
 * name signs, so an index can mean different things in the two letters. Fill writes the address
 * and name slots, then FillHatraa loads the cheques and sums. The screen shows the cheques in a
 * grid of fixed height; printCopy draws its own table from the same recordset and lets the text
 * below flow down from the table's end.
 */
#include "letters/ui/FormHatraaShtar.h"

#include "core/results/SettingsLoaders.h"
#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/PageLayout.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// On paper only the left, top and width of this frame are used; the height there follows from the
// number of cheques.
constexpr int kGridLeft = 1740;
constexpr int kGridTop = 7260;
constexpr int kGridWidth = 8415;
constexpr int kGridHeight = 1245;
// The grid ends at 7260 + 1245 = 8505, which leaves 195 twips of air before this line on the
// screen.
constexpr int kBodyTop = 8700;   // the first line under the grid
constexpr int kSumsTop = 9600;   // the first row of the sums table
constexpr int kPaperBottom = 15000;  // a body line that reaches it goes on a new page

// The first tag marks what stands above the grid, the second what stands below it. printCopy
// prints both kinds, but only the second flows with the table's length.
const char* const kText = "Text";
const char* const kBody = "Label_W_GridMargin";

// The paper table's columns: offset from the grid's left, measured from the right edge.
struct PaperColumn {
  // An example for the first column: 1740 + 1000 puts its text 2740 twips in from the paper's
  // right edge.
  int offset;
  const char* caption;
  const char* field;
};
// The order is the reverse of the screen grid's columns in buildPage. Offsets must keep rising,
// because closeFrame draws the line between two columns from the offset of the later one.
const PaperColumn kPaperColumns[] = {
    {1000, "מס'ד", "NUMINTIK"}, {1500, "מס' שטר/שיק", "SHTARNUM"}, {2700, "בנק", "BANK"},
    {3100, "שם בנק", "NAME"},   {4400, "סניף", "SNIF"},             {4900, "מס' חשבון", "HESHBON"},
    {6100, "ת. פרעון", "TARSHTAR"}, {7100, "סכום", "SCHOM"},
};

QString paperCell(const Recordset& rs, const QString& field) {
  // Tested before the formats, so a missing sum or date prints as a blank cell and not as a zero
  // or an invalid date.
  if (rs.isNull(field)) return QString();
  if (field == u"TARSHTAR"_s) return rs.date(field).toString(u"dd/MM/yyyy"_s);
  if (field == u"SCHOM"_s) return formatNumber(rs.toDouble(field), u"#,#0.00"_s);
  return rs.text(field);
}

}  // namespace

// second_ is set in the initialiser list because buildPage, called from the body, already branches
// on it.
HatraaShtarLetter::HatraaShtarLetter(const QString& name, bool second, QWidget* parent)
    : HatraaWindow(name, second ? 14200 : 14800, parent), second_(second) {
  buildPage();
  Initpicture();
}

void HatraaShtarLetter::buildPage() {
  RTBLogo = Page->add(new RichTextBox, u"RTBLogo"_s, u"RTF"_s, QRect(960, 300, 9315, 2865));
  RTBLogo->setReadOnly(true);
  const QString A = u"LabelHatraa"_s;
  const QString B = u"LabelHatraa2"_s;

  // The addressee on the right, the date and the file's numbers on the left.
  addText(A, 0, kText, 10230, 3300, u"לכבוד,"_s);
  addText(A, 2, kText, 10230, 3540, QString());
  addText(A, 3, kText, 10230, 3840, QString());
  addText(A, 20, kText, 8640, 3840, QString());
  addText(A, 21, kText, 10230, 4140, QString());
  addText(A, 4, kText, 10230, 4440, QString(), 12, false, true);
  addText(A, 9, kText, 3015, 3300, u"תאריך  :"_s);
  addText(A, 10, kText, 2160, 3300, QString(), 12, true);
  addText(A, 17, kText, 3630, 3600, u"תיק פנימי מס' :"_s);
  addText(A, 11, kText, 2160, 3600, QString());
  // The link number's slot is index 6 in the second wording and 19 in the first, where 6 and 7
  // belong to the opening sentence. writeSlots makes the same choice.
  if (second_) {
    addText(A, 7, kText, 3315, 3900, u"מס' קישור :"_s);
    addText(A, 6, kText, 2145, 3900, QString());
  } else {
    addText(A, 18, kText, 3315, 3900, u"מס' קישור :"_s);
    addText(A, 19, kText, 2145, 3900, QString());
  }
  addText(A, 13, kText, 2835, 4440, u"בדואר רשום"_s, 12, false, true);
  addText(A, 14, kText, 3060, 4680, u"מבלי לפגוע בזכויות"_s, 12, false, true);
  addText(A, 5, kText, 10200, 5250, u"א.ג.נ."_s);
  addText(A, 1, kText, 9120, 5700, u"הנדון :"_s);
  addText(A, 8, kText, 8370, 5670, u"התראה בגין חילול שטר"_s, 14.4, true, true);
  if (second_) {
    addText(A, 12, kText, 10185, 6300, QString(), 12, true, true);
    addText(A, 15, kText, 9900, 6300, u"מחזיק/ה כדין בשיק/ים בחתימת ידך/כם ו/או המשוכים מחשבונכם ,"_s);
    addText(A, 16, kText, 10185, 6600, u"ו/או בהסבתכם  ו/או בערבותכם כמפורט להלן :"_s);
  } else {
    // The client word's measured left edge places what follows it: the text runs right to left, so
    // the name's right edge goes 100 twips to the left of it. writeSlots later moves the sentence
    // to follow the real name.
    QLabel* marshi = addText(A, 6, kText, 10185, 6300, u"מרשי/תי"_s);
    addText(A, 12, kText, twipsOf(marshi).left() - 100, 6300, QString(), 12, true, true);
    addText(A, 7, kText, twipsOf(marshi).left() - 300, 6300, u"מילא/ה את ידי לפנות אליך בענין שבנדון כדלקמן :"_s);
    addText(A, 15, kText, 10185, 6600,
            u"מרשי/תי מחזיק/ה כדין בשיק/ים בחתימת ידך/כם ו/או המשוכים מחשבונכם , ו/או בהסבתכם "_s);
    addText(A, 16, kText, 10185, 6900, u"ו/או בערבותכם כמפורט להלן :"_s);
  }

  DBGridChecks = Page->add(new PageGrid, u"DBGridChecks"_s, u"Grid"_s,
                           QRect(kGridLeft, kGridTop, kGridWidth, kGridHeight));
  DBGridChecks->setFont(QFont(u"Tahoma"_s, 8));
  DBGridChecks->setColumns({{u"סכום"_s, 1200, u"SCHOM"_s, FieldType::Double},
                            {u"תאריך פרעון"_s, 1200, u"TARSHTAR"_s, FieldType::DateTime},
                            {u"מס' חשבון"_s, 1100, u"HESHBON"_s, FieldType::Text},
                            {u"סניף"_s, 600, u"SNIF"_s, FieldType::Text},
                            {u"שם בנק"_s, 1700, u"NAME"_s, FieldType::Text},
                            {u"בנק"_s, 600, u"BANK"_s, FieldType::Text},
                            {u"מס' שטר/שיק"_s, 1300, u"SHTARNUM"_s, FieldType::Text},
                            {u"שורה"_s, 600, u"NUMINTIK"_s, FieldType::Text}});

  if (second_) {
    addText(B, 0, kBody, 10185, kBodyTop, QString(), 12, true, true);
    addText(B, 1, kBody, 9900, kBodyTop, u"הציג/ה את השיק/ים השטרות הנ\"ל במועד הנקוב בהם בבנק אולם השיק/ים או"_s);
    addText(B, 2, kBody, 10185, kBodyTop + 240,
            u"השטר/ות חולל/ו באי פרעון.  להלן פירוט הסכומים המגיעים לנו עד מועד זה :"_s);
  } else {
    addText(B, 0, kBody, 10185, kBodyTop,
            u"מרשי/תי הציג את השיק/ים השטרות הנ\"ל במועד הנקוב בהם בבנק אולם השיק/ים או"_s);
    addText(B, 1, kBody, 10185, kBodyTop + 240, u"השטר/ות חולל/ו באי פרעון."_s);
    addText(B, 2, kBody, 10185, kBodyTop + 480, u"להלן פירוט הסכומים המגיעים לנו עד מועד זה :"_s);
  }
  const QString captions[2][7] = {
      {u"סה\"כ קרן"_s, u"ריבית והצמדה עד היום"_s, u"הוצאות אחרות"_s, u"שולם על חשבון (להיום)"_s,
       u"שכ\"ט עו\"ד"_s, u"מע\"מ שכ\"ט"_s, u"סה\"כ"_s},
      {u"סה\"כ קרן                    :"_s, u"ריבית והצמדה עד היום:"_s, u"הוצאות אחרות             :"_s,
       u"שולם על חשבון (להיום):"_s, u"שכ\"ט עו\"ד                  :"_s, u"מע\"מ שכ\"ט                 :"_s,
       u"סה\"כ                          :"_s}};
  // Each row takes three indexes: caption, amount and currency mark. Row 0 is 3, 4, 5 and row 6 is
  // 21, 22, 23, so the amounts are 4, 7, 10 and so on to 22, the numbers FillHatraa writes and
  // bodyStep relies on.
  for (int row = 0; row < 7; ++row) {
    const int top = kSumsTop + row * 240;
    addText(B, 3 + row * 3, kBody, 7860, top, captions[second_ ? 1 : 0][row]);
    addText(B, 4 + row * 3, kBody, 5000, top, u"0.00"_s, 12, true);
    addText(B, 5 + row * 3, kBody, 3500, top, u"ש\"ח"_s);
  }
  // The top of the last row: 9600 + 6 * 240 = 11040. On paper the rule goes to wherever the
  // total's caption lands instead.
  const int totalTop = kSumsTop + 6 * 240;
  LineTotal = Page->add(new PageLine(3000, totalTop, second_ ? 7800 : 7860, totalTop), u"LineTotal"_s,
                        QString::fromLatin1("Line_W_GridMargin"),
                        QRect(3000, totalTop, (second_ ? 7800 : 7860) - 3000, 15));
  addText(B, 24, kBody, 10185, 11460,
          u"לפיכך הינך נדרש/ת לשלם במשרדנו, תוך 7 ימים מיום מכתבנו זה, את הסך הנ\"ל, באם לא תעשה/י"_s);
  addText(B, 25, kBody, 10185, 11700, u"כן ניאלץ לנקוט נגדך בהליכים משפטיים דבר אשר יגרום לך להוצאות."_s);
  addText(u"Label1"_s, kBody, 10185, 12060, u"הערה :"_s);
  addRemark(0, u"TextBox_W_GridMargin"_s, 9435, 12030);
  // Only the first wording has a second remark line, so MyText(1) has to be tested before use.
  if (!second_) addRemark(1, u"TextBox_W_GridMargin"_s, 9435, 12330);
  addText(B, 26, kBody, 10185, 12900, u"התראה נוספת לא תישלח !"_s, 14.4, true);
  addText(B, 27, kBody, 2595, 13440, u"בכבוד רב,"_s);
  addText(B, 28, kBody, 2850, 13740, QString(), 12, true);
  // The closing labels differ in number: the second wording has the cancellation sentence at 29
  // and the short disclaimer at 30, the first has the disclaimer at 29. bodyStep and the last
  // index in printCopy depend on this.
  if (second_) {
    addText(B, 29, kBody, 10185, 13740, u"אם החוב נשוא ההתראה שולם , ראהה כמבוטלת ."_s);
    addText(B, 30, kBody, 2190, 12900, u"ט.ל.ח"_s, 12, true);
  } else {
    addText(B, 29, kBody, 2190, 12900, u"ט.ל.ח"_s, 12, true);
  }
}

void HatraaShtarLetter::writeSlots(const HatraaLines& l) {
  // The moves further down are relative to where a label stands, so without this a second fill
  // would push the address lines up again.
  restoreDesign();
  setSlot(LabelHatraa(11), l.TikNum);
  setSlot(LabelHatraa(second_ ? 6 : 19), l.KishorLine);
  setSlot(LabelHatraa(2), l.HiavNameLine);
  setSlot(LabelHatraa(4), l.HiavCityLine);
  setSlot(LabelHatraa(3), l.HiavStreetLine);
  setSlot(LabelHatraa(20), l.HiavStNumLine);
  setSlot(LabelHatraa(21), l.HiavPobLine);
  if (second_) {
    // The client's name opens its lines; the sentence after it follows it.
    setSlot(LabelHatraa(12), l.LakohNameLine);
    // The client is named three times in this wording: before the table, after it and as the
    // signature.
    setSlot(LabelHatraa2(0), l.LakohNameLine);
    chain({LabelHatraa(12), LabelHatraa(15)}, 100);
    chain({LabelHatraa2(0), LabelHatraa2(1)}, 100);
    setSlot(LabelHatraa2(28), l.LakohNameLine);
  } else {
    // Here the creditor is named in the opening and the lawyer signs.
    setSlot(LabelHatraa(12), l.ZociNameLine);
    chain({LabelHatraa(12), LabelHatraa(7)}, 200);
    setSlot(LabelHatraa2(28), l.AdvNameLine);
  }
  // The house number follows the street.
  chain({LabelHatraa(3), LabelHatraa(20)});
  setSlot(LabelHatraa(10), ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  setSlot(LabelHatraa(13), l.MishlohLine);
  // The address closes up: the post-office box takes the place of a missing street line and
  // the city follows the last line present.
  if (l.HiavStreetLine.trimmed().isEmpty() && l.HiavStNumLine.trimmed().isEmpty()) {
    // Each label rises by its own height. With no street but a post-office box, the box and the
    // city go up one line each; with neither, the city goes up twice.
    moveUp(LabelHatraa(21), twipsOf(LabelHatraa(21)).height());
    moveUp(LabelHatraa(4), twipsOf(LabelHatraa(4)).height());
    if (l.HiavPobLine.trimmed().isEmpty()) moveUp(LabelHatraa(4), twipsOf(LabelHatraa(4)).height());
  }
}

void HatraaShtarLetter::Fill(const HatraaLines& lines, const HatraaFee& fee) {
  // The letter in the creditor's name names him; the second one speaks for the client and needs one.
  if (second_)
    RequireHatraaClient(lines);
  else
    RequireHatraaCreditor(lines);
  fillFor(lines.TikNum);
  hiavNum_ = lines.HatraaHiavNum;
  sogTik_ = lines.SogTik;
  fee_ = fee;
  writeSlots(lines);
  setSlot(LabelHatraa2(16), hatraaSum(fee_.HatraaSct));
  setSlot(LabelHatraa2(19), hatraaSum(fee_.HatraaSctMaam));
  FillHatraa();
  // Tested on the debt without the fee and its VAT, which the total includes. A principal of 1000
  // fully paid, with no interest, a fee of 300 and VAT of 54, gives a total of 354, yet what is
  // left to demand is 0.
  RequireDebtToDemand(tikNum_, sums_.Total - fee_.HatraaSct - fee_.HatraaSctMaam);
}

void HatraaShtarLetter::FillHatraa() {
  // Emptied before the letterhead, the cheques and the sums are loaded, since any failure there
  // would otherwise leave the old figures in place.
  sums_ = BillsLetterSums{};
  loadLetterhead(tikNum_);
  // Loaded once per fill and kept: the grid, the PDF settings and the printed table all take the
  // cheques from this one recordset.
  checks_ = ChecksOfFile(tikNum_);
  DBGridChecks->showRows(checks_);
  sums_ = ComputeBillsLetterSums(tikNum_, sogTik_, fee_, StoredMaam(), ctx().login.WorkDate);
  setSlot(LabelHatraa2(4), hatraaSum(sums_.Keren));
  setSlot(LabelHatraa2(7), hatraaSum(sums_.RibitHatsmada));
  setSlot(LabelHatraa2(10), hatraaSum(sums_.Hotzaot));
  setSlot(LabelHatraa2(13), hatraaSum(sums_.Shulam));
  setSlot(LabelHatraa2(16), hatraaSum(fee_.HatraaSct));
  setSlot(LabelHatraa2(19), hatraaSum(fee_.HatraaSctMaam));
  setSlot(LabelHatraa2(22), hatraaSum(sums_.Total));
  fitToSheet();
}

// Takes label 22, the amount in the total row, as displayed.
double HatraaShtarLetter::actionSum() const { return amountFromText(LabelHatraa2(22)->text()); }

QString HatraaShtarLetter::mailingText() const { return LabelHatraa(13)->text(); }

// Gives the distance to go down before label index is printed; 0 keeps it on the line of the label
// before it. Within the sums only the captions (3, 6, 9 up to 21) step down, so the amount and
// mark stay beside them.
int HatraaShtarLetter::bodyStep(int index) const {
  switch (index) {
    case 0: return 200;
    // In the second wording this text continues the line that the client's name opens.
    case 1: return second_ ? 0 : 200;
    case 2: return 200;
    case 3: return 400;
    case 6: case 9: case 12: case 15: case 18: case 21: return 300;
    case 24: return 500;
    case 25: return 200;
    case 26: return 400;
    case 27: return 500;
    case 28: return 300;
    // The disclaimer shares a line with the last-notice sentence, label 26. Labels 27 and 28 have
    // since gone down 500 + 300, so -800 climbs back to it. In the second wording label 29 sits
    // beside the signature instead and label 30 makes the climb.
    case 29: return second_ ? 0 : -800;
    case 30: return -800;
    default: return 0;
  }
}

void HatraaShtarLetter::preparePdf() {
  const int n = checks_.recordCount();
  // Up to three cheques need no shift; beyond that each adds 250, so five cheques give (5 - 3) *
  // 250 = 500.
  ctx().print.HatraaTableShift = n > 3 ? (n - 3) * 250 : 0;
  ctx().print.HatraaSchumRs = checks_;
}

void HatraaShtarLetter::printCopy(TwipsPrinter& out) {
  const PrintSettings& settings = ctx().print;
  printLetterhead(out);
  const int S = letterheadShift();
  auto isPrinted = [](const QLabel* l) {
    const QString tag = tagOf(l);
    return tag == QLatin1String(kText) || tag == QLatin1String(kBody);
  };
  for (int i = 0; i <= 21; ++i)
    if (QLabel* l = LabelHatraa(i); l && isPrinted(l)) PrintLabelMirrored(out, l, twipsOf(l).top() + S, kPageWidth);

  // The cheques: a frame of ruled rows placed from the right edge, its column lines from the
  // left; a list longer than the page goes on on the next page under the captions again.
  const double sw = out.scaleWidth();
  const QRect grid = twipsOf(DBGridChecks);
  const int x1 = grid.left();
  const int x2 = grid.left() + grid.width();
  // Takes the distances from the right edge: the frame runs from 1740 to 1740 + 8415 = 10155 twips
  // in from the right.
  auto rtlLine = [&](double y) { out.line(sw - x1, y, sw - x2, y); };
  // Sets the direction on every call because closeFrame switches it off for the column lines.
  auto rtlText = [&](double x, double y, const QString& text) {
    out.rightToLeft = true;
    out.currentX = x;
    out.currentY = y;
    out.print(text);
  };
  auto font = [&](bool bold) {
    out.fontName = u"David"_s;
    out.fontSize = 10;
    out.fontBold = bold;
    out.fontUnderline = false;
  };
  double frameTop = 0;
  double Y = 0;
  // Starts a table part on the current page and remembers its top, which closeFrame needs for the
  // sides. The caption row takes 250 twips, the cheque rows 200 each.
  auto header = [&](double y) {
    frameTop = y;
    Y = y;
    font(true);
    rtlLine(Y);
    for (const PaperColumn& c : kPaperColumns) rtlText(x1 + c.offset, Y, QString::fromUtf8(c.caption));
    font(false);
    Y += 250;
  };
  // Must run once for each header and before the page is left, because the sides and column lines
  // can only be drawn when the part's last Y is known.
  auto closeFrame = [&](int topMargin) {
    rtlLine(Y);
    out.line(sw - x1, frameTop, sw - x1, Y);
    out.line(sw - x2, frameTop, sw - x2, Y);
    // Each column line stands just right of the next column's text, where the texts are, and
    // HatraaTable slides them all for the workstation's printer.
    out.rightToLeft = false;
    // Starts at 1, as lines stand only between columns: eight columns give seven lines. The first
    // is at 1740 + 1500 - 60 = 3180 from the right, before the printer's adjustment.
    for (int c = 1; c < int(std::size(kPaperColumns)); ++c) {
      const double X = sw - (x1 + kPaperColumns[c].offset - 60) + settings.HatraaTable;
      out.line(X, frameTop + topMargin, X, Y);
    }
  };
  header(grid.top() + S + 250);
  // Lowers the start of the column lines on the first page only; later pages set it to 0.
  int topMargin = settings.TopMargin;
  for (int r = 0; r < checks_.recordCount(); ++r) {
    // A row may end exactly at the limit: at Y = 14800 it still fits, at 14801 it goes on a new
    // page.
    if (Y + 200 > kPaperBottom) {
      closeFrame(topMargin);
      out.newPage();
      topMargin = 0;
      header(1000);
    }
    // paperCell reads the current record, so the cursor has to move before the cells are drawn.
    // With no cheques the loop is skipped and an empty captioned frame is printed.
    checks_.moveTo(r);
    rtlLine(Y);
    for (const PaperColumn& c : kPaperColumns) rtlText(x1 + c.offset, Y, paperCell(checks_, QString::fromUtf8(c.field)));
    Y += 200;
  }
  closeFrame(topMargin);

  // The body flows down from the table.
  const int lastBody = second_ ? 30 : 29;
  // The designed top of the demand's last line, used to measure how far below it each remark box
  // stands.
  const int remarkBase = twipsOf(LabelHatraa2(25)).top();
  for (int i = 0; i <= lastBody; ++i) {
    QLabel* l = LabelHatraa2(i);
    if (!l || !isPrinted(l)) continue;
    // Y still holds the table's bottom on the first pass, which is what makes the text follow the
    // table. A missing label was skipped above and adds no distance.
    Y += bodyStep(i);
    // Tested after the step: from 14900 a step of 500 gives 15400, so the label opens the next
    // page at 1000.
    if (Y >= kPaperBottom) {
      out.newPage();
      Y = 1000;
    }
    // Index 21 is the total's caption. The rule takes only its ends from LineTotal, since its
    // designed height no longer applies.
    if (i == 21) printRuleMirrored(out, LineTotal->x1(), LineTotal->x2(), int(Y));
    PrintLabelMirrored(out, l, int(Y), kPageWidth);
    // Printed here because the boxes are not in the label array. By the design the first stands
    // 12030 - 11700 = 330 under this line and the second, where there is one, 630.
    if (i == 25) {
      // The remarks stay where they stand under the demand, however far the table pushed it.
      for (int b = 0; b < 2; ++b)
        if (QLineEdit* box = MyText(b)) printRemark(out, box, int(Y) + twipsOf(box).top() - remarkBase, u"הערה: "_s);
    }
  }
}

}  // namespace gvia
