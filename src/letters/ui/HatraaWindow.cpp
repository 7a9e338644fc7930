/*
 * Builds the page of a warning letter in twips, fits its texts to the sheet and sends it to paper
 * or PDF. Labels are placed by their right edge and carry their design rectangle, text and font as
 * properties. In a refill, restoreDesign has to come before setSlot and chain, because it resets
 * the texts and drops the kept chains; fitToSheet comes last, as it measures the final texts.
 * Output runs from print through produce to printPaper, which calls the letter's own printCopy, or
 * to the archived PDF. The file number set by fillFor ties remarks, archive and offered action
 * together.
 */
#include "letters/ui/HatraaWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <QToolBar>
#include <QVBoxLayout>

#include "actions/ui/AutoActions.h"
#include "clients/Letterhead.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/print/PrintRtfPages.h"
#include "core/results/SharedLookups.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PageWindowFrame.h"
#include "core/ui/PrintAndArchiveForm.h"
#include "core/ui/PrintFormByTags.h"
#include "core/ui/PrinterDialog.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRemarkMargin = 255;  // a remark box is this much wider than its text

QFont david(double size, bool bold, bool underline) {
  QFont f(u"David"_s);
  f.setPointSizeF(size);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// A point is 20 twips, and a quarter is added for leading: 12 points give 300 twips, the height
// addRemark also gives its boxes.
int lineHeight(double size) { return int(size * 20 * 1.25); }

// Names the property with the font a label was created in. fitLine may shrink the live font, so
// this copy is what a later fit or refill starts from.
constexpr const char* kDesignFontProperty = "DesignFont";
// The sheet's margin left and right of the texts, the space kept between a line and the text
// left of it, and the smallest type a line is set in to fit.
constexpr int kSheetMargin = 600;
constexpr int kLineGap = 100;
constexpr double kSmallestPoints = 7;

// isHidden tells whether the label itself was hidden, so the answer is also right before the
// window is first shown. Labels without a tag, such as LabelTmp, do not count as obstacles when
// lines are fitted.
bool isPrintedText(const QLabel* label) {
  return label && !label->isHidden() && !tagOf(label).isEmpty() && !label->text().trimmed().isEmpty();
}

// Two labels share a line when the middle of their heights meet (rows are closer than the
// labels are tall).
bool shareLine(const QRect& a, const QRect& b) {
  // A fifth is cut from the top and bottom of each label, so rows that merely overlap at their
  // edges stay separate. Two labels 300 twips high lose 60 at each end and share a line when their
  // tops are less than 179 twips apart.
  const int ia = a.height() / 5;
  const int ib = b.height() / 5;
  return a.top() + ia < b.bottom() - ib && b.top() + ib < a.bottom() - ia;
}

}  // namespace

QString hatraaSum(double value) { return formatNumber(value, u"#,##0.00"_s); }

void RequireDebtToDemand(const QString& tikNum, double debt) {
  // Rounding to hundredths first refuses a debt that would be shown as 0.00: 0.004 becomes 0 and
  // throws, 0.006 becomes 1 and passes. Negative balances throw too.
  if (std::round(debt * 100) > 0) return;
  throw GviaError(err::General, u"בתיק %1 אין חוב לדרוש (היתרה %2 ש\"ח), ולכן לא הופק מכתב התראה. יש לרשום "
                                u"את סכומי הקרן בתיק."_s.arg(tikNum, hatraaSum(debt)));
}

HatraaWindow::HatraaWindow(const QString& name, int pageHeight, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setWindowTitle(u"התראה לחייב"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  Toolbar1 = addTaggedToolbar(this, layout, {{u"סיים"_s, u"End"_s}, {u"הדפס"_s, u"Print"_s}},
                              [this](const QString& tag) { ToolbarClick(tag); });

  PictureBack = addPageScrollArea(this, layout);
  VScroll1 = PictureBack->verticalScrollBar();

  // RTBLogo is not created here and stays null; the letter class must set it before
  // loadLetterhead, letterheadShift or any output is called.
  Page = new PictureDoc;
  Page->setSizeTwips(kPageWidth, pageHeight);
  LabelTmp = Page->addLabel(u"LabelTmp"_s, QString(), QRect(0, 0, 100, 300), QString(), david(12, false, false));
  LabelTmp->hide();
  PictureBack->setWidget(Page);
  resize(Page->width() + VScroll1->sizeHint().width() + 8, 620);
}

QLabel* HatraaWindow::addText(const QString& array, int index, const QString& tag, int right, int top,
                              const QString& text, double size, bool bold, bool underline) {
  return addText(u"%1(%2)"_s.arg(array).arg(index), tag, right, top, text, size, bold, underline);
}

QLabel* HatraaWindow::addText(const QString& name, const QString& tag, int right, int top, const QString& text,
                              double size, bool bold, bool underline) {
  const QFont f = david(size, bold, underline);
  // The minimum of 15 twips keeps an empty label from having no width. With a right edge of 10000
  // and a text 1200 wide, the label starts at 8800.
  const int width = std::max(textWidthTwips(Page, f, text), 15);
  QLabel* l = Page->addLabel(name, tag, QRect(right - width, top, width, lineHeight(size)), text, f);
  // The design is recorded once, at creation; later moves and text changes do not touch these
  // properties, which is what lets restoreDesign undo them.
  l->setProperty(kDesignTwipsProperty, twipsOf(l));
  l->setProperty("DesignText", text);
  l->setProperty(kDesignFontProperty, f);
  return l;
}

QLineEdit* HatraaWindow::addRemark(int index, const QString& tag, int right, int top) {
  QLineEdit* box = Page->addTextBox(u"MyText(%1)"_s.arg(index), tag, QRect(right - 975, top, 975, 300), QString(),
                                    david(12, false, false));
  QPalette p = box->palette();
  p.setColor(QPalette::Base, QColor(224, 224, 224));
  box->setPalette(p);
  box->setProperty(kDesignTwipsProperty, twipsOf(box));
  box->installEventFilter(this);
  // Each change of text, typed or set by code, resizes the box, so clearing it in fillFor also
  // brings it back to its small size.
  connect(box, &QLineEdit::textChanged, this, [this, box] { fitRemark(box); });
  return box;
}

QLabel* HatraaWindow::label(const QString& array, int index) const {
  // Only direct children of the page are searched, by the name addText built. An index that was
  // not added gives nullptr, which setSlot, chain and moveUp accept.
  return Page->findChild<QLabel*>(u"%1(%2)"_s.arg(array).arg(index), Qt::FindDirectChildrenOnly);
}

QLineEdit* HatraaWindow::MyText(int index) const {
  return Page->findChild<QLineEdit*>(u"MyText(%1)"_s.arg(index), Qt::FindDirectChildrenOnly);
}

void HatraaWindow::setSlot(QLabel* label, const QString& text) {
  if (!label) return;
  label->setText(text);
  const QRect r = twipsOf(label);
  const int width = std::max(textWidthTwips(label, label->font(), text), 15);
  // QRect::right() is one less than left plus width, hence the +1 here and in the other edge
  // calculations. A label at 8800, 1200 wide, has its edge at 10000; a new text 1500 wide moves
  // its left to 8500.
  setTwipsOf(label, QRect(r.right() + 1 - width, r.top(), width, r.height()));
}

// Labels must be given from right to left, since each is placed against the one before it. They
// move only leftwards: with the previous left at 8000 and a gap of 60, a label whose edge is at
// 8200 goes to 7940, while one at 7500 stays.
void HatraaWindow::chain(const QList<QLabel*>& labels, int gap) {
  for (qsizetype i = 1; i < labels.size(); ++i) {
    if (!labels[i] || !labels[i - 1]) continue;
    const QRect r = twipsOf(labels[i]);
    const int right = std::min(r.right() + 1, twipsOf(labels[i - 1]).left() - gap);
    setTwipsOf(labels[i], QRect(right - r.width(), r.top(), r.width(), r.height()));
  }
  Chain kept;
  for (QLabel* l : labels)
    if (l) kept.labels << l;
  kept.gap = gap;
  // Chains add up with each call until restoreDesign empties the list, so chaining a line again
  // without it would have the line fitted twice.
  chains_ << kept;
}

void HatraaWindow::fitToSheet() {
  QList<Chain> lines;
  QSet<QLabel*> chained;
  for (const Chain& c : chains_) {
    lines << c;
    for (QLabel* l : c.labels) chained.insert(l);
  }
  // Labels in a chain are left out here, because fitting one alone would pull it away from its
  // line. The others become chains of one label.
  for (QWidget* c : Page->controls()) {
    auto* l = qobject_cast<QLabel*>(c);
    if (isPrintedText(l) && !chained.contains(l)) lines << Chain{{l}, 0};
  }
  for (const Chain& line : lines) fitLine(line);
}

void HatraaWindow::fitLine(const Chain& line) {
  if (line.labels.isEmpty()) return;
  QLabel* first = line.labels.first();
  int right = twipsOf(first).right() + 1;
  // Each label as wide as its text in its font; the first keeps its right edge, each next one
  // stands where it was designed or `gap` left of the one before it; closed up, always `gap`
  // left of the one before it.
  bool closeUp = false;
  // Returns the left edge of the last label, which is the left end of the whole line; the steps
  // below compare it with leftBound.
  auto place = [&] {
    int previousLeft = 0;
    for (qsizetype i = 0; i < line.labels.size(); ++i) {
      QLabel* l = line.labels[i];
      const QRect r = twipsOf(l);
      const int width = std::max(textWidthTwips(l, l->font(), l->text()), 15);
      int at = right;
      if (i > 0) {
        const QVariant design = l->property(kDesignTwipsProperty);
        const int designed = design.isValid() ? design.toRect().right() + 1 : r.right() + 1;
        at = closeUp ? previousLeft - line.gap : std::min(designed, previousLeft - line.gap);
      }
      setTwipsOf(l, QRect(at - width, r.top(), width, r.height()));
      previousLeft = at - width;
    }
    return previousLeft;
  };
  // Measuring starts from the design font, so a line shrunk for a longer text grows back when its
  // text is short enough.
  for (QLabel* l : line.labels) {
    const QVariant design = l->property(kDesignFontProperty);
    if (design.isValid()) l->setFont(design.value<QFont>());
  }

  // The room: from the sheet's margin or the nearest text left of the line, to the sheet's
  // other margin or the nearest text right of it.
  const QSet<QLabel*> own(line.labels.cbegin(), line.labels.cend());
  int leftBound = kSheetMargin;
  int rightBound = kPageWidth - kSheetMargin;
  for (QWidget* c : Page->controls()) {
    auto* other = qobject_cast<QLabel*>(c);
    if (!isPrintedText(other) || own.contains(other)) continue;
    const QRect o = twipsOf(other);
    bool meets = false;
    // One label of the line at the other's height is enough to make it a neighbour of the whole
    // line.
    for (QLabel* l : line.labels) meets = meets || shareLine(twipsOf(l), o);
    if (!meets) continue;
    // The side is judged by right edges, against that of the line's first label. With that edge at
    // 10000, a text ending at 4000 is on the left and sets leftBound to 4100.
    if (o.right() + 1 < right)
      leftBound = std::max(leftBound, o.right() + 1 + kLineGap);
    else
      rightBound = std::min(rightBound, o.left() - kLineGap);
  }

  int left = place();
  if (left >= leftBound) return;
  // First closed up, then to the right as far as the room goes, then smaller.
  closeUp = true;
  left = place();
  // Moves no further than is missing on the left or free on the right. With leftBound 600, left
  // 200, rightBound 10815 and right 10700, 400 are missing but 115 are free, so the line ends at
  // 315 and goes on to shrinking. The max keeps a line already past rightBound from giving a
  // negative shift.
  const int shift = std::min(leftBound - left, std::max(0, rightBound - right));
  if (shift > 0) {
    right += shift;
    left = place();
  }
  while (left < leftBound) {
    bool smaller = false;
    for (QLabel* l : line.labels) {
      QFont f = l->font();
      // A label is skipped when the next step would go below 7 points, so mixed sizes shrink until
      // each reaches its own limit. Once none can shrink the loop stops, even if the line is still
      // too long.
      if (f.pointSizeF() - 1 < kSmallestPoints) continue;
      f.setPointSizeF(f.pointSizeF() - 1);
      l->setFont(f);
      smaller = true;
    }
    if (!smaller) break;
    left = place();
  }
}

void HatraaWindow::moveUp(QWidget* control, int twips) {
  if (!control) return;
  const QRect r = twipsOf(control);
  setTwipsOf(control, r.translated(0, -twips));
}

void HatraaWindow::fillFor(const QString& tikNum) {
  // Filling the same file again keeps the typed remarks.
  if (tikNum != tikNum_)
    for (QWidget* c : Page->controls())
      if (auto* typed = qobject_cast<QLineEdit*>(c)) typed->clear();
  tikNum_ = tikNum;
}

void HatraaWindow::restoreDesign() {
  chains_.clear();
  for (QWidget* c : Page->controls()) {
    const QVariant font = c->property(kDesignFontProperty);
    if (font.isValid()) c->setFont(font.value<QFont>());
    if (auto* l = qobject_cast<QLabel*>(c); l && l->property("DesignText").isValid())
      l->setText(l->property("DesignText").toString());
    const QVariant design = c->property(kDesignTwipsProperty);
    // Remark boxes are left out because their width follows the typed text, which survives a
    // refill of the same file. Visibility is not restored either; a letter that hides labels has
    // to show them again itself.
    if (design.isValid() && !qobject_cast<QLineEdit*>(c)) setTwipsOf(c, design.toRect());
  }
}

void HatraaWindow::loadLetterhead(const QString& tikNum) {
  // Emptying the box and its file name first means each early return below leaves the letter
  // without a letterhead instead of with the previous one.
  RTBLogo->clear();
  RTBLogo->setFileName(QString());
  const Recordset tik =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT AodNum FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (tik.eof()) return;
  // The letterhead of the lawyer who signs: the file's, or the office's when the file names none.
  const QString logo = ReadLetterheadLogo(ctx().paths.MainMdbPath, FileLawyerNumber(tik.text(u"AodNum"_s)));
  if (logo.isEmpty()) return;
  const QString path = LetterheadFilePath(ctx().paths.DataRootPath, logo);
  if (!IsFileExist(path)) return;
  try {
    RTBLogo->LoadFile(path);
    RTBLogo->setFileName(path);
  } catch (const GviaError&) {
    // An unreadable letterhead leaves the letter without one.
    RTBLogo->clear();
  }
}

void HatraaWindow::Initpicture() {
  VScroll1->setValue(0);
  VScroll1->setSingleStep(std::max(1, Page->height() / 20));
  VScroll1->setPageStep(std::max(1, Page->height() / 10));
}

int HatraaWindow::letterheadEndLine() const {
  // The letterhead laid out at the box's width, as the box shows it.
  std::unique_ptr<QTextDocument> doc(RTBLogo->document()->clone());
  doc->setDocumentMargin(0);
  // Twips become pixels at 1440 to the inch: a box 7200 twips wide at 96 dpi gives 480.
  doc->setTextWidth(twipsOf(RTBLogo).width() / 1440.0 * RTBLogo->logicalDpiX());
  int lines = 0;
  // Counts wrapped lines, not paragraphs; a block without laid-out lines still counts as one.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines += std::max(1, b.layout()->lineCount());
  return std::max(0, lines - 1);
}

int HatraaWindow::letterheadShift() const {
  const int n = letterheadEndLine();
  // Up to line number 6, the seventh line, nothing moves. Number 7 gives 300 twips, and each
  // further line adds 150, so 8 gives 450.
  return n <= 6 ? 0 : (n - 6) * 150 + 150;
}

void HatraaWindow::PrintLabelMirrored(TwipsPrinter& out, const QLabel* label, int top, int rightEdge) {
  const QRect r = twipsOf(label);
  // The distance from rightEdge to the label's own right edge: at 11415, a label starting at 8800
  // and 1200 wide gives 1415.
  out.currentX = rightEdge - r.left() - r.width();
  out.currentY = top;
  const QFont f = label->font();
  out.fontName = f.family();
  out.fontSize = f.pointSizeF();
  out.fontBold = f.bold();
  out.fontItalic = f.italic();
  out.fontUnderline = f.underline();
  out.rightToLeft = true;
  out.print(label->text());
}

void HatraaWindow::printLetterhead(TwipsPrinter& out) {
  if (RTBLogo->toPlainText().isEmpty()) return;
  auto* paged = dynamic_cast<QPagedPaintDevice*>(out.device());
  if (!paged) return;
  PrintRtfPages(*RTBLogo->document(), out.painter(), *paged, 960, 795, 960, 795, false);
}

void HatraaWindow::printRemark(TwipsPrinter& out, QLineEdit* box, int top, const QString& prefix) {
  // An empty remark prints nothing at all, not even its prefix.
  if (!box || box->text().isEmpty()) return;
  PrintTextBoxMirrored(out, box, top, kPageWidth, prefix);
}

void HatraaWindow::printRuleMirrored(TwipsPrinter& out, int x1, int x2, int y) {
  // The texts land at page x + (printable width - page width); so does the rule.
  const double d = out.scaleWidth() - kPageWidth;
  out.drawWidth = 1;
  out.line(x1 + d, y, x2 + d, y);
}

void HatraaWindow::fitRemark(QLineEdit* box) {
  // The box grows leftwards with its text as far as the sheet's margin; a longer remark is
  // written smaller there, or refused before printing when even the smallest type cannot hold it.
  const QRect place = FitBoxToText(Page, box, box->font(), kSheetMargin, kRemarkMargin);
  LabelTmp->setFont(box->font());
  LabelTmp->setText(box->text());
  // LabelTmp takes the text's own area without the box's extra width: a box starting at 5000 gives
  // a label starting at 5255 with the same right edge.
  setTwipsOf(LabelTmp, place.adjusted(kRemarkMargin, 0, 0, 0));
  setTwipsOf(box, place);
}

bool HatraaWindow::eventFilter(QObject* watched, QEvent* event) {
  if (auto* box = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::FocusIn) {
      LoadKeyboardLayout(kHebrewLayout);
      fitRemark(box);
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int code = keyCodeOf(key->key(), key->modifiers());
      if (code == 13 || code == 38 || code == 40) {
        NextFieldByKey(code);
        // Returning true keeps the key from the box, since the move to another field has already
        // handled it. The focus event above is passed on, as the box still needs it.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HatraaWindow::ToolbarClick(const QString& tag) {
  if (tag == u"Print"_s)
    print();
  else if (tag == u"End"_s)
    close();
}

void HatraaWindow::print() {
  // A cancelled print dialog is no error: produce then returns false without throwing, so this
  // flag is needed beside the result of runReported.
  bool produced = false;
  const bool ran = runReported([&] { produced = produce(true); });
  // The warning action is offered only for a letter that was produced.
  if (ran && produced) offerAction();
}

bool HatraaWindow::produce(bool showPrinter) {
  PrintSettings& settings = ctx().print;
  if (settings.PrintWay == 0) return printPaper(showPrinter);
  if (settings.PrintWay == 1) {
    // The letter prepares its table before the page is exported. showPrinter has no effect on this
    // way of output.
    preparePdf();
    settings.PdfFirstPage = true;
    settings.PdfMorePages = false;
    // The texts move down under a tall letterhead as on paper.
    Page->setPrintShift(letterheadShift());
    PrintAndArchiveForm(Page, tikNum_, windowTitle(), true, 0);
    return true;
  }
  throw GviaError(err::General, u"אופן ההדפסה שנבחר בהגדרות המדפסת אינו מוכר; המכתב לא הופק."_s);
}

void HatraaWindow::offerAction() {
  const int answer = MsgBox(u"האם ברצונך להוסיף פעולה אוטומטית בתיק הפנימי ?"_s,
                            msg::YesNo | msg::Question | msg::Rtl, u"הוספת פעולה אוטומטית"_s);
  if (answer != MsgYes) return;
  NewPeolaInTik(this, tikNum_, u"013"_s, windowTitle() + u" : נשלחה "_s + mailingText(), hiavNum_, actionSum());
}

HatraaWindow::PrinterSetup& HatraaWindow::currentPrinter() {
  // One setup is shared by the whole program, and assigning through the reference changes it for
  // later prints. The default does nothing, leaving the printer as QPrinter constructed it.
  static PrinterSetup setup = [](QPrinter&) {};
  return setup;
}

bool HatraaWindow::printPaper(bool showPrinter) {
  // A remark the sheet cannot hold is refused before the printer is asked for.
  RequireTextBoxesFit(Page);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  int copies = 1;
  if (showPrinter) {
    if (!paperPrintDialog()(printer, this)) return false;
    copies = std::max(1, printer.copyCount());
  } else {
    currentPrinter()(printer);
    // Only native output needs a printer name; a setup that switches the printer to PDF output
    // passes without one.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())
      throw GviaError(err::General, u"לא הוגדרה מדפסת בתחנה; המכתב לא הודפס."_s);
  }
  // The loop below draws the copies itself, so the printer's own count goes back to 1; otherwise 3
  // copies could come out as 9.
  printer.setCopyCount(1);
  TwipsPrinter out(&printer);
  for (int copy = 1; copy <= copies; ++copy) {
    // The page break comes before each copy but the first, so no blank sheet follows the last.
    if (copy > 1) out.newPage();
    printCopy(out);
  }
  out.end();
  return true;
}

}  // namespace gvia
