#include "core/ui/PrintFormByTags.h"

#include <QFontMetricsF>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/print/Rtf.h"
#include "core/ui/PageFlow.h"
#include "core/ui/PageLayout.h"

namespace gvia {

namespace {

// The margins of the page being printed.
struct Margins {
  int text = 0;
  int shape = 0;
  int checkText = 0;
};
Margins cur;

int topMargin() { return ctx().print.TopMargin; }

// The free texts of the page being printed, and where they move what stands below them.
const PageFlow* flow = nullptr;
// The y on the sheet of a point of the page designed at y.
double pageY(double designY) { return (flow ? flow->y(designY) : designY) + topMargin(); }

void takeFont(TwipsPrinter& printer, const QFont& font, bool withItalic) {
  printer.fontName = font.family();
  printer.fontSize = font.pointSizeF();
  printer.fontBold = font.bold();
  if (withItalic) printer.fontItalic = font.italic();
  printer.fontUnderline = font.underline();
}

// Four lines around the rectangle: top, left, bottom, right.
void outline(TwipsPrinter& printer, double x1, double y1, double x2, double y2) {
  printer.line(x1, y1, x2, y1);
  printer.line(x1, y1, x1, y2);
  printer.line(x1, y2, x2, y2);
  printer.line(x2, y1, x2, y2);
}

void printLinesOf(TwipsPrinter& printer, const QString& text, double startX) {
  for (const QString& line : printedLines(text)) {
    printer.print(line);
    printer.currentX = startX;
  }
}

void PrintTagText(TwipsPrinter& printer, QLabel* label, int pageWidth) {
  if (!isVisibleSetting(label)) return;
  const QRect r = twipsOf(label);
  printer.currentX = pageWidth - r.left() - r.width() + cur.text;
  printer.currentY = pageY(r.top());
  takeFont(printer, label->font(), true);
  // A value wider than its label's place (a long stored name) is printed a point smaller at a
  // time, as the PDF writes it, instead of over its neighbours; a caption measured to its text
  // is left in its size (the sheet may measure it a hair wider than the screen did).
  constexpr double kCaptionPlay = 30;
  while (printer.fontSize > kSmallestPagePoints && printer.textWidth(label->text()) > r.width() + kCaptionPlay)
    printer.fontSize -= 1;
  printer.rightToLeft = true;
  printer.print(label->text());
}

void PrintTagSquare(TwipsPrinter& printer, QWidget* control) {
  const QRect r = twipsOf(control);
  printer.drawWidth = 4;
  outline(printer, r.left() + cur.shape, pageY(r.top()), r.left() + r.width() + cur.shape,
          pageY(r.top() + r.height()));
}

void PrintTagShape(TwipsPrinter& printer, QWidget* shape) { PrintTagSquare(printer, shape); }

void PrintTagLine(TwipsPrinter& printer, PageLine* line) {
  printer.drawWidth = line->borderWidth() * 3;
  printer.line(line->x1() + cur.shape, pageY(line->y1()), line->x2() + cur.shape, pageY(line->y2()));
}

void PrintTagCheck(TwipsPrinter& printer, QCheckBox* box) {
  const QRect r = twipsOf(box);
  printer.drawWidth = 4;
  printer.rightToLeft = false;
  const double x2 = r.left() + r.width() + cur.shape;
  const double x1 = x2 - 200;
  const double y1 = pageY(r.top());
  const double y2 = std::round(y1 + 200);
  outline(printer, x1, y1, x2, y2);
  // A request whose action was accepted after an earlier print (partially checked) is still
  // a ticked request on paper.
  if (box->checkState() != Qt::Unchecked) {
    printer.drawWidth = 6;
    printer.line(x1, y1, x2, y2);
    printer.line(x2, y1, x1, y2);
  }
}

void PrintTagCheckText(TwipsPrinter& printer, QCheckBox* box, int pageWidth) {
  PrintTagCheck(printer, box);
  const QRect r = twipsOf(box);
  takeFont(printer, box->font(), true);
  printer.rightToLeft = true;
  printer.currentX = pageWidth - r.left() - r.width() + cur.checkText;
  printer.currentY = pageY(r.top());
  printer.print(box->text());
}

void PrintTagTextBox(TwipsPrinter& printer, QLineEdit* box, int pageWidth) {
  const QRect r = twipsOf(box);
  printer.currentX = pageWidth - r.left() - r.width() + cur.text;
  printer.currentY = pageY(r.top());
  takeFont(printer, box->font(), false);
  // A text wider than its box is printed a point smaller at a time, as the PDF writes it.
  while (printer.fontSize > kSmallestPagePoints && printer.textWidth(box->text()) > r.width() - kBoxTextIndent)
    printer.fontSize -= 1;
  printer.rightToLeft = true;
  printer.print(box->text());
}

void PrintTagRemTextBox(TwipsPrinter& printer, QPlainTextEdit* box, int pageWidth) {
  const QRect r = twipsOf(box);
  const double startX = pageWidth - r.left() - r.width() + cur.text;
  printer.rightToLeft = true;
  printer.currentX = startX;
  printer.currentY = pageY(r.top());
  takeFont(printer, box->font(), false);
  printLinesOf(printer, boxTextOf(box->toPlainText()), startX);
}

// The left edge on the sheet of a box whose right edge the printer path puts at the page's width
// less the box's place and the text margin (in right-to-left mode X counts from the right).
double sheetLeftOf(TwipsPrinter& printer, const QWidget* box, int pageWidth) {
  const QRect r = twipsOf(box);
  return printer.scaleWidth() - (pageWidth - r.left() - r.width() + cur.text) - r.width();
}

// The part of the box's text that the page holds, wrapped at the box's width from its top-left
// corner (the box grows down the page with its text).
void PrintTagRtfText(TwipsPrinter& printer, RichTextBox* box, int pageWidth) {
  if (!flow) return;
  flow->drawBox(box, printer.painter(), sheetLeftOf(printer, box, pageWidth), pageY(twipsOf(box).top()));
}

// The words of a caption nearest a box, at most `most` characters: the end of a caption that
// stands before the box in the reading (to its right), the start of one after it or above it.
QString nearestWords(QString caption, bool endNearest, qsizetype most = 40) {
  caption = caption.simplified();
  if (caption.size() <= most) return caption;
  return endNearest ? QStringLiteral("…") + caption.right(most) : caption.left(most) + QStringLiteral("…");
}

// The box as the office sees it on the page, for a message about it: by the caption beside it
// on its line (the one before it in the reading first, to its right; else the one after it),
// else by the caption right above it, else by the beginning of its own text.
QString boxAsSeen(PictureDoc* form, const QLineEdit* box) {
  const QRect r = twipsOf(box);
  const QLabel* before = nullptr;
  const QLabel* after = nullptr;
  const QLabel* above = nullptr;
  int beforeGap = 0, afterGap = 0, aboveGap = 0;
  for (QWidget* control : form->controls()) {
    auto* label = qobject_cast<QLabel*>(control);
    if (!label || !isVisibleSetting(label) || label->text().trimmed().isEmpty()) continue;
    const QRect l = twipsOf(label);
    if (l.top() <= r.center().y() && r.center().y() <= l.bottom()) {
      if (l.center().x() > r.center().x()) {
        const int gap = std::max(0, l.left() - r.right());
        if (!before || gap < beforeGap) before = label, beforeGap = gap;
      } else {
        const int gap = std::max(0, r.left() - l.right());
        if (!after || gap < afterGap) after = label, afterGap = gap;
      }
    } else if (l.bottom() <= r.top() && r.left() <= l.center().x() && l.center().x() <= r.right()) {
      const int gap = r.top() - l.bottom();
      if (!above || gap < aboveGap) above = label, aboveGap = gap;
    }
  }
  // A caption far along the line belongs to another box.
  constexpr int kBeside = 1440;
  if (before && beforeGap <= kBeside)
    return QStringLiteral("שליד \"%1\"").arg(nearestWords(before->text(), true));
  if (after && afterGap <= kBeside)
    return QStringLiteral("שליד \"%1\"").arg(nearestWords(after->text(), false));
  // A heading right over the box, not one over the rows above it.
  if (above && aboveGap <= r.height())
    return QStringLiteral("שמתחת ל-\"%1\"").arg(nearestWords(above->text(), false));
  return QStringLiteral("שמתחילה ב-\"%1\"").arg(nearestWords(box->text(), false, 20));
}

}  // namespace

QString boxTextOf(const QString& plainText) {
  QString text = plainText;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void PrintFormByTags(PictureDoc* form, TwipsPrinter& printer, int textMargin, int shapeMargin,
                     int checkTextDef, int pageWidth) {
  RequireTextBoxesFit(form);
  cur = Margins{textMargin, shapeMargin, checkTextDef};
  const QList<QWidget*> controls = form->controls();
  const PageFlow pageFlow(RichTextsToPrint(controls, PrintPath::Paper), controls, printer.device(), topMargin());
  const PageFlow::Walk walk(flow, pageFlow);
  for (QWidget* control : controls) {
    const QString tag = tagOf(control);
    auto* label = qobject_cast<QLabel*>(control);
    auto* check = qobject_cast<QCheckBox*>(control);
    auto* textBox = qobject_cast<QLineEdit*>(control);
    if ((tag == QLatin1String("Text") || tag == QLatin1String("Label_W_GridMargin")) && label) {
      PrintTagText(printer, label, pageWidth);
    } else if (tag == QLatin1String("Square")) {
      PrintTagSquare(printer, control);
    } else if (tag == QLatin1String("Square_Text") && label) {
      PrintTagSquare(printer, control);
      PrintTagText(printer, label, pageWidth);
    } else if (tag == QLatin1String("Line") || tag == QLatin1String("Line_W_GridMargin")) {
      if (auto* line = qobject_cast<PageLine*>(control)) PrintTagLine(printer, line);
    } else if (tag == QLatin1String("Shape")) {
      PrintTagShape(printer, control);
    } else if (tag == QLatin1String("Check") && check) {
      PrintTagCheck(printer, check);
    } else if (tag == QLatin1String("Check_Text") && check) {
      PrintTagCheckText(printer, check, pageWidth);
    } else if ((tag == QLatin1String("TextBox") || tag == QLatin1String("TextBox_W_GridMargin")) && textBox) {
      PrintTagTextBox(printer, textBox, pageWidth);
    } else if (tag == QLatin1String("RemTextBox")) {
      if (auto* box = qobject_cast<QPlainTextEdit*>(control)) PrintTagRemTextBox(printer, box, pageWidth);
    } else if (tag == QLatin1String("RTF_TEXT")) {
      if (auto* box = qobject_cast<RichTextBox*>(control)) PrintTagRtfText(printer, box, pageWidth);
    }
  }
  // What the free texts' boxes could not hold goes on on following pages.
  if (pageFlow.hasRest()) {
    pageFlow.drawRest(printer.painter(), [&] { printer.newPage(); },
                      [&](const RichTextBox* box) { return sheetLeftOf(printer, box, pageWidth); });
  }
}

void RequireTextBoxesFit(PictureDoc* form) {
  for (QWidget* control : form->controls()) {
    auto* box = qobject_cast<QLineEdit*>(control);
    const QString tag = tagOf(control);
    if (!box || !isVisibleSetting(box) ||
        (tag != QLatin1String("TextBox") && tag != QLatin1String("TextBox_W_GridMargin")))
      continue;
    QFont smallest = box->font();
    smallest.setPointSizeF(kSmallestPagePoints);
    // The text is written inside the box's indent as far as it fits there; refused is only what
    // would run past the box's whole place even in the smallest size.
    const int room = twipsOf(box).width();
    const QString text = box->text();
    if (textWidthTwips(form, smallest, text) <= room) continue;
    // The longest beginning that fits says how much is left over.
    qsizetype fits = 0;
    while (fits < text.size() && textWidthTwips(form, smallest, text.left(fits + 1)) <= room) ++fits;
    const QString rest = text.mid(fits);
    throw GviaError(
        err::General,
        QStringLiteral("הטקסט בתיבה %1 ארוך מהמקום שלה בדף גם באות הקטנה ביותר: %2 מתוך %3 התווים "
                       "שלו לא ייכנסו לדף (\"%4\"). יש לקצר אותו ולהדפיס שוב.")
            .arg(boxAsSeen(form, box))
            .arg(rest.size())
            .arg(text.size())
            .arg(rest.size() > 40 ? rest.left(40) + QStringLiteral("…") : rest));
  }
}

QRect FitBoxToText(const QWidget* page, const QLineEdit* box, const QFont& font, int leftmost, int margin) {
  const QRect r = twipsOf(box);
  const int widest = std::max(r.right() + 1 - leftmost, margin);
  const int width = std::min(textWidthTwips(page, font, box->text()) + margin, widest);
  return QRect(r.right() + 1 - width, r.top(), width, r.height());
}

void PrintTextBoxMirrored(TwipsPrinter& printer, QLineEdit* box, int y, int rightEdge,
                          const QString& prefix) {
  const QRect r = twipsOf(box);
  printer.currentX = rightEdge - r.left() - r.width();
  printer.currentY = y;
  takeFont(printer, box->font(), true);
  // A text wider than its box is printed a point smaller at a time, as the PDF writes it.
  while (printer.fontSize > kSmallestPagePoints && printer.textWidth(box->text()) > r.width() - kBoxTextIndent)
    printer.fontSize -= 1;
  printer.rightToLeft = true;
  printer.print(prefix + box->text());
}

void FitTextToLabel(QLabel* label, QLineEdit* box) {
  label->setText(box->text());
  // The label sizes itself to its caption, as the page shows it.
  const double scale = label->logicalDpiX() / 1440.0;
  const int captionWidth =
      qRound(QFontMetricsF(label->font(), label).horizontalAdvance(label->text()) / scale);
  QRect l = twipsOf(label);
  l.setWidth(captionWidth);
  setTwipsOf(label, l);
  const QRect b = twipsOf(box);
  setTwipsOf(box, QRect(l.left() - 255, b.top(), l.width() + 255, b.height()));
}

void SwapLabelFontSize(PictureDoc* form, int from, int to) {
  for (QWidget* control : form->controls()) {
    auto* label = qobject_cast<QLabel*>(control);
    if (!label || label->font().pointSizeF() != double(from)) continue;
    QFont font = label->font();
    font.setPointSizeF(to);
    label->setFont(font);
  }
}

}  // namespace gvia
