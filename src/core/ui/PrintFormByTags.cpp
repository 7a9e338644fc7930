#include "core/ui/PrintFormByTags.h"

#include <QFontMetricsF>

#include "core/context/AppContext.h"
#include "core/print/Rtf.h"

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
  printer.currentY = r.top() + topMargin();
  takeFont(printer, label->font(), true);
  printer.rightToLeft = true;
  printer.print(label->text());
}

void PrintTagSquare(TwipsPrinter& printer, QWidget* control) {
  const QRect r = twipsOf(control);
  printer.drawWidth = 4;
  outline(printer, r.left() + cur.shape, r.top() + topMargin(), r.left() + r.width() + cur.shape,
          r.top() + r.height() + topMargin());
}

void PrintTagShape(TwipsPrinter& printer, QWidget* shape) { PrintTagSquare(printer, shape); }

void PrintTagLine(TwipsPrinter& printer, PageLine* line) {
  printer.drawWidth = line->borderWidth() * 3;
  printer.line(line->x1() + cur.shape, line->y1() + topMargin(), line->x2() + cur.shape,
               line->y2() + topMargin());
}

void PrintTagCheck(TwipsPrinter& printer, QCheckBox* box) {
  const QRect r = twipsOf(box);
  printer.drawWidth = 4;
  printer.rightToLeft = false;
  const double x2 = r.left() + r.width() + cur.shape;
  const double x1 = x2 - 200;
  const double y1 = r.top() + topMargin();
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
  printer.currentY = r.top() + topMargin();
  printer.print(box->text());
}

void PrintTagTextBox(TwipsPrinter& printer, QLineEdit* box, int pageWidth) {
  const QRect r = twipsOf(box);
  printer.currentX = pageWidth - r.left() - r.width() + cur.text;
  printer.currentY = r.top() + topMargin();
  takeFont(printer, box->font(), false);
  printer.rightToLeft = true;
  printer.print(box->text());
}

void PrintTagRemTextBox(TwipsPrinter& printer, QPlainTextEdit* box, int pageWidth) {
  const QRect r = twipsOf(box);
  const double startX = pageWidth - r.left() - r.width() + cur.text;
  printer.rightToLeft = true;
  printer.currentX = startX;
  printer.currentY = r.top() + topMargin();
  takeFont(printer, box->font(), false);
  printLinesOf(printer, boxTextOf(box->toPlainText()), startX);
}

void PrintTagRtfText(TwipsPrinter& printer, RichTextBox* box, int pageWidth) {
  // The printed text is what the form's load button brings back next time.
  const QString file = rtfFileForControl(box->objectName());
  box->SaveFile(file);
  box->LoadFile(file);
  const QRect r = twipsOf(box);
  const double startX = pageWidth - r.left() - r.width() + cur.text;
  printer.rightToLeft = true;
  printer.currentX = startX;
  printer.currentY = r.top() + topMargin();
  takeFont(printer, box->font(), false);
  printLinesOf(printer, boxTextOf(box->toPlainText()), startX);
}

}  // namespace

QString boxTextOf(const QString& plainText) {
  QString text = plainText;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void PrintFormByTags(PictureDoc* form, TwipsPrinter& printer, int textMargin, int shapeMargin,
                     int checkTextDef, int pageWidth) {
  cur = Margins{textMargin, shapeMargin, checkTextDef};
  for (QWidget* control : form->controls()) {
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
}

void PrintTextBoxMirrored(TwipsPrinter& printer, QLineEdit* box, int y, int rightEdge,
                          const QString& prefix) {
  const QRect r = twipsOf(box);
  printer.currentX = rightEdge - r.left() - r.width();
  printer.currentY = y;
  takeFont(printer, box->font(), true);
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
