#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/print/TwipsPrinter.h"
#include "core/ui/PictureDoc.h"
#include "letters/WarningLetters.h"

class QPrinter;
class QScrollArea;
class QScrollBar;
class QToolBar;

namespace gvia {

// The frame of a warning letter: the page (PictureDoc, 11415 twips wide) in a scrolling view,
// the toolbar "הדפס" / "סיים", the lawyer's letterhead RTBLogo, the label arrays LabelHatraa
// and LabelHatraa2 (labels named "LabelHatraa(i)"), the remark boxes MyText(i) that grow
// leftwards with their text, and the outputs: paper through the print dialog, each copy
// drawn by the letter itself right to left; PDF through the document archive; then the offer
// of action 013 for the letter's file, only when the letter was produced.
class HatraaWindow : public QWidget {
  Q_OBJECT
  // The file the window works on: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ tikNum)
 public:
  static constexpr int kPageWidth = 11415;

  // Sets the page up: at the top of the view, the scroll bar's steps from the page height.
  void Initpicture();
  // The toolbar's commands by tag: "Print", "End".
  void ToolbarClick(const QString& tag);

  // The printer the workstation prints on when no dialog is shown: the system's default
  // printer unless set otherwise. Tests put their own.
  using PrinterSetup = std::function<void(QPrinter& printer)>;
  static PrinterSetup& currentPrinter();

  QLabel* LabelHatraa(int index) const { return label(QStringLiteral("LabelHatraa"), index); }
  QLabel* LabelHatraa2(int index) const { return label(QStringLiteral("LabelHatraa2"), index); }
  QLabel* label(const QString& array, int index) const;
  QLineEdit* MyText(int index) const;

  // The file and debtor of the letter on the page.
  const QString& tikNum() const { return tikNum_; }
  const QString& hiavNum() const { return hiavNum_; }

  // Paper: one label at its mirrored place, right edge `rightEdge` (the page width), at `top`.
  static void PrintLabelMirrored(TwipsPrinter& out, const QLabel* label, int top, int rightEdge);

  // The line number (from 0) that holds the end of the letterhead as the box lays it out, and
  // the shift of the page's texts below a letterhead longer than seven lines.
  int letterheadEndLine() const;
  int letterheadShift() const;

  QToolBar* Toolbar1 = nullptr;
  QScrollArea* PictureBack = nullptr;
  QScrollBar* VScroll1 = nullptr;
  PictureDoc* Page = nullptr;  // object name "PictureDoc"
  QLabel* LabelTmp = nullptr;
  RichTextBox* RTBLogo = nullptr;

 protected:
  HatraaWindow(const QString& name, int pageHeight, QWidget* parent);

  // A label of the page in David: right edge and top in twips, sized to its text.
  QLabel* addText(const QString& array, int index, const QString& tag, int right, int top, const QString& text,
                  double size = 12, bool bold = false, bool underline = false);
  QLabel* addText(const QString& name, const QString& tag, int right, int top, const QString& text,
                  double size = 12, bool bold = false, bool underline = false);
  // A remark box: light grey, no border, David 12, growing leftwards from its right edge.
  QLineEdit* addRemark(int index, const QString& tag, int right, int top);
  // The text of a slot; the label keeps its right edge.
  static void setSlot(QLabel* label, const QString& text);
  // Each label after the first stands on its line `gap` twips left of the one before it, so
  // that texts of the office's fonts never run into each other. The line is kept for
  // fitToSheet, which moves its labels together.
  void chain(const QList<QLabel*>& labels, int gap = 60);
  // Every line of the page within the sheet and clear of its neighbours: a line (a chain, or a
  // label alone) that runs past the sheet's margin or into a text left of it moves right when
  // nothing stands there, then is set a point smaller at a time, down to 7 points.
  void fitToSheet();
  // Moves a control up (or down, negative) by twips.
  static void moveUp(QWidget* control, int twips);
  // Puts every control back where the page was designed, so a letter filled again for
  // another file starts from the design.
  void restoreDesign();
  // The letter is filled for a file: one other than the file it shows leaves nothing typed for
  // that one (the remarks), so that no remark is printed or archived with another file's letter.
  void fillFor(const QString& tikNum);
  // The letterhead of the file's own lawyer, or none: never the letterhead of another letter.
  void loadLetterhead(const QString& tikNum);

  // The letter's file and debtor, and what the action offered after output says.
  QString tikNum_;
  QString hiavNum_ = QStringLiteral("00");
  virtual double actionSum() const = 0;
  virtual QString mailingText() const = 0;

  // One paper copy, drawn on the open print job (a new page follows it).
  virtual void printCopy(TwipsPrinter& out) = 0;
  // Before the PDF: the table's rows and how far the part under it moves.
  virtual void preparePdf() {}

  // Paper: through the print dialog, as many copies as it asks (false when it was cancelled),
  // or one copy on the current printer without a dialog. Throws when the printer fails.
  bool printPaper(bool showPrinter = true);
  // The letter the way the workstation prints: on paper (printPaper), or as a PDF archived in
  // the letter's file. True when produced; throws when it fails or the way is unknown.
  bool produce(bool showPrinter);
  // The offer of action 013 for the letter's file, after a letter was produced.
  void offerAction();

  // The letterhead on paper, inside margins of 960 / 795 twips, on as many pages as it takes.
  void printLetterhead(TwipsPrinter& out);
  // A remark box on paper with its prefix, when it holds text.
  void printRemark(TwipsPrinter& out, QLineEdit* box, int top, const QString& prefix);
  // A rule of the page on paper at the place of the texts around it (mirrored like them).
  void printRuleMirrored(TwipsPrinter& out, int x1, int x2, int y);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void print();
  void fitRemark(QLineEdit* box);

  struct Chain {
    QList<QLabel*> labels;
    int gap = 0;
  };
  void fitLine(const Chain& line);
  QList<Chain> chains_;
};

// "#,##0.00"
QString hatraaSum(double value);

// A warning demands a debt: refuses the letter of a file whose debt, before the letter's own
// fee, does not round above 0.00 (no principal, or a principal paid in full).
void RequireDebtToDemand(const QString& tikNum, double debt);

}  // namespace gvia
