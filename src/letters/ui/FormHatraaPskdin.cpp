/*
 * Lays out the judgment warning letter as labels at fixed twip positions, fills it for one file
 * and draws it on paper. The constructor builds the page once; Fill then writes the addressee and
 * judgment lines and ends in FillHatraa, which computes the sums and writes them. Array name and
 * index are the link between these steps: a number in the layout tables is the slot that Fill
 * writes and printCopy looks up. The printed amounts and the sum reported for the action both come
 * from the label texts, so the labels must be filled before either is asked for.
 */
#include "letters/ui/FormHatraaPskdin.h"

#include "core/results/SettingsLoaders.h"
#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/PageLayout.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// The tag that marks a label for paper; printCopy passes over a label of its arrays that has
// neither this tag nor the grid-margin one.
const char* const kText = "Text";
}  // namespace

FormHatraaPskdin::FormHatraaPskdin(QWidget* parent) : HatraaWindow(u"FormHatraaPskdin"_s, 14200, parent) {
  buildPage();
  Initpicture();
}

void FormHatraaPskdin::buildPage() {
  RTBLogo = Page->add(new RichTextBox, u"RTBLogo"_s, u"RTF"_s, QRect(960, 240, 9315, 2865));
  RTBLogo->setReadOnly(true);
  const QString A = u"LabelHatraa"_s;
  const QString B = u"LabelHatraa2"_s;
  struct Item {
    // The index identifies the slot and says nothing of reading order; the numbers 0, 2 and 16 are
    // not used, which printCopy allows for.
    int index;
    const char* text;
    int right;
    int top;
    double size;
    bool bold;
    bool underline;
  };
  // Entries with an empty text are slots that Fill writes. Their neighbours stand at design
  // positions that suit no particular text length, so Fill chains the ones that read on as one
  // sentence.
  const Item header[] = {
      {9, "תאריך  :", 2895, 3270, 12, false, false},
      {10, "", 2040, 3270, 12, true, false},
      {3, "לכבוד,", 10260, 3300, 12, false, false},
      {4, "", 10260, 3570, 12, false, false},
      {17, "מספרנו :", 2925, 3750, 12, false, false},
      {11, "", 2070, 3750, 12, false, false},
      {31, "", 10260, 3870, 12, false, false},
      {32, "", 8670, 3870, 12, false, false},
      {30, "מס' קישור :", 3225, 3990, 12, false, false},
      {29, "", 2040, 3990, 12, false, false},
      {33, "", 10260, 4170, 12, false, false},
      {34, "", 10260, 4470, 12, false, true},
      {13, "בדואר רשום", 2505, 4530, 12, false, true},
      {14, "מבלי לפגוע בזכויות", 2730, 4770, 12, false, true},
      {5, "א.ג.נ.", 10230, 5280, 12, false, false},
      {1, "הנדון :", 8070, 5850, 12, false, false},
      {8, "פסק דין שניתן נגדך בתיק - ", 7410, 5850, 14.4, true, false},
      {18, "", 4365, 5880, 14.4, true, false},
      {19, "בבית משפט ", 7425, 6120, 14.4, true, false},
      {20, "", 6015, 6120, 14.4, true, false},
      {15, "מרשי/תי ", 10275, 6720, 12, false, false},
      {12, "", 9390, 6720, 12, true, true},
      {7, "מילא/ה את ידי לפנות אליך בענין שבנדון כדלקמן :", 9195, 6720, 12, false, false},
      {28, "ביום ", 10275, 6990, 12, false, false},
      {21, "", 9780, 6990, 12, true, false},
      {22, "ניתן נגדך פס\"ד בתיק מס' ", 8640, 6990, 12, false, false},
      {23, "", 6300, 6990, 12, true, false},
      {24, "בבית משפט", 4965, 6990, 12, false, false},
      {25, "", 3855, 6990, 12, true, false},
      {26, "לפיו עליך לשלם במשרדנו  את הסכומים המפורטים להלן :", 10275, 7260, 12, false, false},
      {6, "מיום :", 3345, 7830, 12, false, true},
      {27, "", 2685, 7830, 12, true, false},
  };
  for (const Item& i : header)
    addText(A, i.index, kText, i.right, i.top, QString::fromUtf8(i.text), i.size, i.bold, i.underline);

  // The sums table: caption, amount and the shekel mark on each row.
  struct Row {
    // caption and mark are indexes in LabelHatraa2, while amount is an index in LabelScom. The
    // amount has its own top because one row needs it: the interest on the attorney's fee has its
    // caption at 9180 and its amount at 9150.
    int top;
    int caption;
    const char* text;
    int right;
    int amount;
    int amountTop;
    int mark;
  };
  // Amount indexes do not run in row order: the fee's interest is LabelScom 6 and the VAT below it
  // is LabelScom 5. FillHatraa follows the same numbering, so a change here must be made there
  // too.
  const Row rows[] = {
      {7830, 3, "קרן                                   :", 8790, 0, 7830, 9},
      {8070, 4, "ריבית והצמדה עד היום      :", 8805, 1, 8070, 10},
      {8400, 21, "הוצאות משפט                    :", 8820, 2, 8400, 1},
      {8640, 2, "ריבית והצמדה עד היום      :", 8805, 3, 8640, 0},
      {8940, 25, "שכר טרחה עו\"ד                 :", 8820, 4, 8940, 23},
      {9180, 28, "ריבית והצמדה עד היום      :", 8805, 6, 9150, 22},
      {9390, 24, "מע\"מ על שכ\"ט עו\"ד           :", 8805, 5, 9390, 27},
      {9750, 29, "סה\"כ לתשלום לפי פסה\"ד  :", 8760, 7, 9750, 26},
      {10170, 5, "הוצאות אחרות                  :", 8775, 8, 10170, 11},
      {10410, 6, "שולם על חשבון                 :", 8745, 9, 10410, 12},
      {10650, 20, "שכ\"ט עו\"ד בהתראה          :", 8775, 10, 10650, 13},
      {10890, 7, "מע\"מ שכ\"ט                      :", 8730, 11, 10890, 14},
      {11130, 8, "סה\"כ                               :", 8715, 12, 11130, 15},
  };
  for (const Row& r : rows) {
    addText(B, r.caption, kText, r.right, r.top, QString::fromUtf8(r.text));
    addText(u"LabelScom"_s, r.amount, kText, 6165, r.amountTop, u"0.00"_s, 12, true);
    addText(B, r.mark, kText, 4020, r.top, u"ש\"ח"_s);
  }
  // The rule along the top of the last row is the screen's; the outputs draw it themselves.
  LineTotal = Page->add(new PageLine(3600, 11130, 8760, 11130), u"LineTotal"_s, QString(),
                        QRect(3600, 11130, 8760 - 3600, 15));

  addText(B, 16, kText, 10275, 11610,
          u"לפיכך הינך נדרש/ת לשלם במשרדנו, תוך 7 ימים מיום מכתבנו זה, את הסך הנ\"ל, באם לא תעשה/י"_s);
  addText(B, 17, kText, 10275, 11850, u"כן ניאלץ לנקוט נגדך בהליכים משפטיים דבר אשר יגרום לך להוצאות."_s);
  // This caption has no print tag; on paper printRemark is handed the same word and draws it with
  // the remark.
  addText(u"Label1"_s, QString(), 10275, 12300, u"הערה :"_s);
  addRemark(0, u"TextBox_W_GridMargin"_s, 9585, 12270);
  addText(B, 18, kText, 10275, 12990, u"התראה נוספת לא תישלח !"_s, 14.4, true);
  addText(B, 30, kText, 2190, 12990, u"ט.ל.ח"_s, 12, true);
  addText(B, 19, kText, 2595, 13530, u"בכבוד רב,"_s);
  LabelAdv = addText(u"LabelAdv"_s, kText, 2850, 13800, QString(), 12, true);
}

void FormHatraaPskdin::Fill(const HatraaLines& l, const HatraaFee& fee) {
  // Checked before anything on the page changes, so a refusal here leaves the page as it was.
  RequireHatraaCreditor(l);
  // Has to precede the slots: chain moves labels, and the judgment's slots are written only when
  // their data is found, so a refill must start from the design and not from the last file.
  restoreDesign();
  fillFor(l.TikNum);
  hiavNum_ = l.HatraaHiavNum;
  sogTik_ = l.SogTik;
  fee_ = fee;
  // Stays a null date when no judgment is found, and FillHatraa passes it on to the computation in
  // that state.
  MyTarPskdin = QDate();
  setSlot(LabelHatraa(11), l.TikNum);
  setSlot(LabelHatraa(29), l.KishorLine);
  setSlot(LabelHatraa(4), l.HiavNameLine);
  setSlot(LabelHatraa(31), l.HiavStreetLine);
  setSlot(LabelHatraa(32), l.HiavStNumLine);
  setSlot(LabelHatraa(33), l.HiavPobLine);
  setSlot(LabelHatraa(34), l.HiavCityLine);
  setSlot(LabelHatraa(12), l.ZociNameLine);
  // The sentence after the creditor's name follows it.
  chain({LabelHatraa(12), LabelHatraa(7)}, 145);
  // The house number follows the street.
  chain({LabelHatraa(31), LabelHatraa(32)});
  setSlot(LabelHatraa(10), ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  setSlot(LabelAdv, l.AdvNameLine);
  setSlot(LabelHatraa(13), l.MishlohLine);

  // Three separate tests follow: the judgment's number and date need found, the court's name also
  // needs courtFound, and the principal's date depends only on not being empty.
  const JudgmentLines j = ReadJudgmentLines(l.TikNum, l.SogTik);
  if (j.found) {
    setSlot(LabelHatraa(18), j.CourtFile);
    setSlot(LabelHatraa(23), j.CourtFile);
    setSlot(LabelHatraa(21), j.TarPsk);
    MyTarPskdin = j.MyTarPskdin;
    if (j.courtFound) {
      setSlot(LabelHatraa(20), j.CourtName);
      setSlot(LabelHatraa(25), j.CourtName);
    }
  }
  if (!j.KerenDate.isEmpty()) setSlot(LabelHatraa(27), j.KerenDate);
  // The judgment's lines read on from text to slot.
  chain({LabelHatraa(8), LabelHatraa(18)});
  chain({LabelHatraa(19), LabelHatraa(20)});
  // Six labels form one sentence, text and slot in turn. They are chained after all the slots are
  // written because each one's place depends on the text before it.
  chain({LabelHatraa(28), LabelHatraa(21), LabelHatraa(22), LabelHatraa(23), LabelHatraa(24), LabelHatraa(25)});
  FillHatraa();
  // The fee and its VAT are taken out of the total first, since they alone are no debt. With
  // nothing owed, a fee of 500 and VAT of 90 the total is 590, and the check is made on 0.
  RequireDebtToDemand(tikNum_, sums_.Total - fee_.HatraaSct - fee_.HatraaSctMaam);
}

void FormHatraaPskdin::FillHatraa() {
  // Cleared before the calls that can throw, so that sums() does not give the previous file's
  // figures after a failed fill.
  sums_ = JudgmentLetterSums{};
  loadLetterhead(tikNum_);
  sums_ = ComputeJudgmentLetterSums(tikNum_, sogTik_, fee_, StoredMaam(), MyTarPskdin,
                                    ctx().login.WorkDate);
  // Index 0 of Keren and Tosefet is the principal, 1 the legal costs and 2 the attorney's fee;
  // each pair gives an amount and its growth to date.
  setSlot(LabelScom(0), hatraaSum(sums_.Keren[0]));
  setSlot(LabelScom(1), hatraaSum(sums_.Tosefet[0]));
  setSlot(LabelScom(2), hatraaSum(sums_.Keren[1]));
  setSlot(LabelScom(3), hatraaSum(sums_.Tosefet[1]));
  setSlot(LabelScom(4), hatraaSum(sums_.Keren[2]));
  setSlot(LabelScom(6), hatraaSum(sums_.Tosefet[2]));
  setSlot(LabelScom(5), hatraaSum(sums_.MaamSct));
  setSlot(LabelScom(7), hatraaSum(sums_.TotalPsk));
  setSlot(LabelScom(8), hatraaSum(sums_.Hotzaot));
  setSlot(LabelScom(9), hatraaSum(sums_.Shulam));
  setSlot(LabelScom(10), hatraaSum(fee_.HatraaSct));
  setSlot(LabelScom(11), hatraaSum(fee_.HatraaSctMaam));
  setSlot(LabelScom(12), hatraaSum(sums_.Total));
  fitToSheet();
}

// Read back from the total's label and not from sums_, so the action carries the figure as the
// letter shows it.
double FormHatraaPskdin::actionSum() const { return amountFromText(LabelScom(12)->text()); }

QString FormHatraaPskdin::mailingText() const { return LabelHatraa(13)->text(); }

void FormHatraaPskdin::preparePdf() {
  // These print settings are shared with the cheques letter, which leaves its row shift and its
  // cheques in them. This letter has a table of fixed length, so both are reset.
  ctx().print.HatraaTableShift = 0;
  ctx().print.HatraaSchumRs = Recordset();
}

void FormHatraaPskdin::printCopy(TwipsPrinter& out) {
  printLetterhead(out);
  // Added to every designed top below, so the body keeps its spacing under whatever room the
  // letterhead takes.
  const int shift = letterheadShift();
  // last is inclusive and must be the highest index of the array in buildPage; a label added
  // beyond it would show on the screen but not on paper. Unused numbers give no label and are
  // skipped.
  auto printArray = [&](const QString& array, int last, bool bodyTags) {
    for (int i = 0; i <= last; ++i) {
      QLabel* l = label(array, i);
      if (!l) continue;
      const QString tag = tagOf(l);
      if (tag == u"Text"_s || (bodyTags && tag == u"Label_W_GridMargin"_s))
        PrintLabelMirrored(out, l, twipsOf(l).top() + shift, kPageWidth);
    }
  };
  printArray(u"LabelHatraa"_s, 34, true);
  printArray(u"LabelHatraa2"_s, 30, true);
  printArray(u"LabelScom"_s, 12, false);
  printRemark(out, MyText(0), twipsOf(MyText(0)).top() + shift, u"הערה: "_s);
  printRuleMirrored(out, LineTotal->x1(), LineTotal->x2(), LineTotal->y1() + shift);
  PrintLabelMirrored(out, LabelAdv, twipsOf(LabelAdv).top() + shift, kPageWidth);
}

}  // namespace gvia
