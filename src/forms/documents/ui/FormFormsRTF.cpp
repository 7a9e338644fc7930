/*
 * Fills an RTF template with the data of an internal file and prints it, for one file or for a
 * range of file numbers. The parties in the combo boxes are reloaded when a file-number box is
 * left. Preview fills through fillOneFile, as does PrintCurrentFile when nothing is filled yet,
 * while PrintRange calls FillRtf for each document; all of them write into RichTextBox1, from
 * which printDocument prints. The members filled_ and filledFor_ tie the shown document to its
 * request, so that a later print records its action in that same file.
 */
#include "forms/documents/ui/FormFormsRTF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/input/NumberText.h"
#include "core/print/PrintRtfPages.h"
#include "core/print/Rtf.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/PrinterDialog.h"
#include "core/ui/ReportError.h"
#include "files/TikRecord.h"
#include "files/ui/FormIndexFiles.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The margins of a printed document, in twips from the paper's edges.
constexpr int kLeftMargin = 960, kTopMargin = 795, kRightMargin = 960, kBottomMargin = 795;

// Brings a typed number to the six-digit form used for lookups: "123" becomes "000123". Zero
// becomes "000000", which numberLeft takes as no file.
QString sixDigits(const QString& text) { return formatNumber(leadingValue(text), u"000000"_s); }

}  // namespace

// Returns a reference to one function object shared by all instances of the form, so assigning to
// it replaces the printer dialog for every one of them. A false result from the dialog cancels the
// print.
FormFormsRTF::PrintDialog& FormFormsRTF::printDialog() {
  static PrintDialog dialog = [](QPrinter& printer, QWidget* parent) { return AskForPrinter(printer, parent); };
  return dialog;
}

FormFormsRTF::FormFormsRTF(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormFormsRTF"_s);
  setWindowTitle(u"טפסים שונים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* open = Toolbar1->addAction(u"פתיחה"_s, this, [this] { OpenInWordProcessor(); });
  open->setObjectName(u"Open"_s);
  open->setToolTip(u"פתיחת קובץ ב-WORD"_s);
  PrintButton = new QToolButton(this);
  PrintButton->setObjectName(u"Print"_s);
  PrintButton->setText(u"הדפסה"_s);
  PrintButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* printMenu = new QMenu(PrintButton);
  // The menu entry insists on a selected template even when a document is already filled; a click
  // on the button itself prints the shown document without that test.
  printMenu->addAction(u"תיק נוכחי"_s, this, [this] { PrintCurrentFile(true); })->setObjectName(u"Tik"_s);
  printMenu->addAction(u"טווח התיקים"_s, this, [this] { PrintRange(); })->setObjectName(u"AllTikim"_s);
  PrintButton->setMenu(printMenu);
  connect(PrintButton, &QToolButton::clicked, this, [this] { PrintCurrentFile(false); });
  Toolbar1->addWidget(PrintButton);
  layout->addWidget(Toolbar1);

  auto* grid = new QGridLayout;
  ComboFilesRTF = new QComboBox(this);
  ComboFilesRTF->setObjectName(u"ComboFilesRTF"_s);
  ComboFilesRTF->setMinimumContentsLength(30);
  LabelFilesFolder = new QLabel(this);
  LabelFilesFolder->setObjectName(u"LabelFilesFolder"_s);
  LabelFilesFolder->setCursor(Qt::PointingHandCursor);
  // A plain QLabel has no click signal, so eventFilter watches for the mouse release and opens the
  // folder.
  LabelFilesFolder->installEventFilter(this);
  grid->addWidget(new QLabel(u"בחר טופס :"_s, this), 0, 0);
  grid->addWidget(ComboFilesRTF, 0, 1, 1, 2);
  grid->addWidget(new QLabel(u"תיקיית קבצים :"_s, this), 1, 0);
  grid->addWidget(LabelFilesFolder, 1, 1, 1, 3);
  const QString captions[2] = {u"מ - מספר תיק :"_s, u"עד - מספר תיק :"_s};
  for (int i = 0; i < 2; ++i) {
    MaskEdBoxTik[i] = new MaskEdBox(this);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    MaskEdBoxTik[i]->setMask(u"######"_s);
    MaskEdBoxTik[i]->setFormat(u"000000"_s);
    MaskEdBoxTik[i]->setBoxText(u"000000"_s);
    MaskEdBoxTik[i]->installEventFilter(this);
    ToolbarTik[i] = new QToolBar(this);
    ToolbarTik[i]->setObjectName(u"ToolbarTik(%1)"_s.arg(i));
    MarkPickerButton(ToolbarTik[i]->addAction(kPickerButtonText, this, [this, i] {
      SetInPick(this);
      openPicker(i);
    }));
    grid->addWidget(new QLabel(captions[i], this), 2 + i, 0);
    grid->addWidget(MaskEdBoxTik[i], 2 + i, 1);
    grid->addWidget(ToolbarTik[i], 2 + i, 2);
  }
  ComboZoci = new QComboBox(this);
  ComboZoci->setObjectName(u"ComboZoci"_s);
  ComboZoci->setMinimumContentsLength(25);
  grid->addWidget(new QLabel(u"בחר זוכה :"_s, this), 4, 0);
  grid->addWidget(ComboZoci, 4, 1, 1, 2);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* debtors = new QGroupBox(this);
  auto* debtorRow = new QHBoxLayout(debtors);
  OptionHaiav[0] = new QRadioButton(u"חייב נבחר"_s, debtors);
  OptionHaiav[1] = new QRadioButton(u"כל החייבים"_s, debtors);
  ComboHaiav = new QComboBox(debtors);
  ComboHaiav->setObjectName(u"ComboHaiav"_s);
  ComboHaiav->setMinimumContentsLength(25);
  for (int i = 0; i < 2; ++i) {
    OptionHaiav[i]->setObjectName(u"OptionHaiav(%1)"_s.arg(i));
    // Connected before the first option is checked below, so that this initial check already sets
    // the state of the debtor list.
    connect(OptionHaiav[i], &QRadioButton::toggled, this,
            [this] { ComboHaiav->setEnabled(OptionHaiav[0]->isChecked()); });
  }
  debtorRow->addWidget(OptionHaiav[0]);
  debtorRow->addWidget(ComboHaiav, 1);
  debtorRow->addWidget(OptionHaiav[1]);
  OptionHaiav[0]->setChecked(true);
  layout->addWidget(debtors);

  CheckPeolaHatraa = new QCheckBox(u"להוסיף פעולת (13-נשלחה התראה לחייב) אוטומטית בתיק לאחר ההדפס ?"_s, this);
  CheckPeolaHatraa->setObjectName(u"CheckPeolaHatraa"_s);
  layout->addWidget(CheckPeolaHatraa);
  auto* viewRow = new QHBoxLayout;
  CmdView = new QPushButton(u"הצג"_s, this);
  CmdView->setObjectName(u"CmdView"_s);
  CmdView->setAutoDefault(false);
  connect(CmdView, &QPushButton::clicked, this, [this] { Preview(); });
  viewRow->addWidget(CmdView);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  viewRow->addWidget(ProgressBar1, 1);
  layout->addLayout(viewRow);

  RichTextBox1 = new QTextEdit(this);
  RichTextBox1->setObjectName(u"RichTextBox1"_s);
  // Text the user pastes loses its formatting. The fill works on the underlying document, so the
  // template's own formatting is not affected.
  RichTextBox1->setAcceptRichText(false);
  layout->addWidget(RichTextBox1, 1);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (int i = 0; i < 2; ++i)
      if (field == MaskEdBoxTik[i]) numberLeft(i);
  });

  // The template list is read once, while the window is built; templates added to the folder later
  // do not show up in it.
  const QString folder = TemplatesFolder();
  LabelFilesFolder->setText(QDir::toNativeSeparators(folder));
  ComboFilesRTF->addItems(TemplateFiles(folder));
  if (ComboFilesRTF->count() > 0) ComboFilesRTF->setCurrentIndex(0);
  resize(760, 640);
}

// F2 in a file-number box opens the pick list and is consumed, so the box does not see the key.
// Other events, including the click on the folder label, go on to the normal handling.
bool FormFormsRTF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    for (int i = 0; i < 2; ++i) {
      if (watched != MaskEdBoxTik[i]) continue;
      // The box left for the list skips its check while the list is up (as with its button).
      SetInPick(this);
      openPicker(i);
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelFilesFolder &&
      !LabelFilesFolder->text().isEmpty())
    OpenFolderInExplorer(LabelFilesFolder->text());
  return QWidget::eventFilter(watched, event);
}

void FormFormsRTF::openPicker(int index) { FormIndexFiles::OpenToPick(this, MaskEdBoxTik[index], pickLabel()); }

// Normalises the number, loads the creditors and debtors of an existing file, and copies the
// from-number into the to-box. Leaving the from-box with 12 gives "000012" in both, a range of one
// file. Leaving the to-box loads the parties as well, so the lists belong to the existing file
// entered last.
void FormFormsRTF::numberLeft(int index) {
  // A number that is not a file changes nothing; no error of these steps is shown.
  const QString number = sixDigits(MaskEdBoxTik[index]->boxText());
  MaskEdBoxTik[index]->setBoxText(number);
  // While the pick list is up, the box has lost the focus to it and its number is not final, so
  // the parties are not loaded.
  if (number != u"000000"_s && !InPick(this)) {
    try {
      if (TikExists(ctx().paths.MainMdbPath, number)) {
        ComboZoci->clear();
        ComboZoci->addItems(FileCreditorItems(number));
        ComboHaiav->clear();
        ComboHaiav->addItems(FileDebtorItems(number));
      }
    } catch (const std::exception&) {
    }
  }
  if (index == 0) MaskEdBoxTik[1]->setBoxText(number);
}

// Without a selected template this would be the path of the folder itself, so the commands that
// fill call templateChosen first.
QString FormFormsRTF::templatePath() const {
  return QDir(TemplatesFolder()).filePath(ComboFilesRTF->currentText());
}

// The list items begin with the two-character party number, so "01-Levi Moshe" gives "01". An
// empty list gives an empty number.
QString FormFormsRTF::zociNum() const { return ComboZoci->currentText().left(2); }
QString FormFormsRTF::hiavNum() const { return ComboHaiav->currentText().left(2); }

// The copy takes the template's name but lies in the working files folder. The fallback name
// serves a text box opened with no template selected.
QString FormFormsRTF::wordProcessorCopy() const {
  const QString name = ComboFilesRTF->currentText().isEmpty() ? u"מסמך.rtf"_s : ComboFilesRTF->currentText();
  return QDir(WorkingFilesFolder()).filePath(name);
}

bool FormFormsRTF::templateChosen() {
  if (!ComboFilesRTF->currentText().isEmpty()) return true;
  MsgBox(u"לא בחרת בשום טופס!"_s);
  ComboFilesRTF->setFocus();
  return false;
}

void FormFormsRTF::FillRtf(const QString& tikNum, const QString& hiavNum) {
  // Cleared first, because a fill that throws can leave the document empty or partly filled. A
  // following PrintCurrentFile then fills again instead of printing that remainder.
  filled_ = false;
  const FillRequest request{tikNum, hiavNum, zociNum()};
  // The namespace is spelled out because the member of the same name hides the free function.
  gvia::FillRtf(RichTextBox1->document(), templatePath(), request);
  filledFor_ = request;
  filled_ = true;
  RichTextBox1->setFocus();
}

// Errors of the database or the template pass through to the caller, so both callers wrap it in
// runReported.
void FormFormsRTF::fillOneFile() {
  const QString tikNum = sixDigits(MaskEdBoxTik[0]->boxText());
  // What the revalued balances the document prints lack is told before it is filled, as a
  // request form tells it.
  const FillRequest request{tikNum, hiavNum(), zociNum()};
  ShowRevaluationWarnings(TemplateDebtWarnings(templatePath(), {request}));
  FillRtf(tikNum, hiavNum());
}

void FormFormsRTF::Preview() {
  if (leadingValue(MaskEdBoxTik[0]->boxText()) <= 0) {
    MsgBox(u"לא בחרת תיק!"_s);
    MaskEdBoxTik[0]->setFocus();
    SelectAllText(MaskEdBoxTik[0]);
    return;
  }
  if (!templateChosen()) return;
  runReported([&] { fillOneFile(); });
}

// Saves the text box as it stands, with any changes the user typed into it, and opens the copy
// only if the save succeeded.
void FormFormsRTF::OpenInWordProcessor() {
  const QString path = wordProcessorCopy();
  const bool saved = runReported([&] {
    MakeFolderPath(QFileInfo(path).absolutePath());
    saveRtfFile(path, *RichTextBox1->document());
  });
  if (saved) ShellOpenFile(path);
}

// Prints the shown document and returns an empty string, or a line for the user when action 013
// was wanted but not recorded. A printer that cannot start or feed a page throws.
QString FormFormsRTF::printDocument(QPainter& painter, QPrinter& printer, int copies, const FillRequest& request) {
  for (int copy = 1; copy <= copies; ++copy) {
    // One job for the whole command: a second painter on the same printer would start its
    // output anew, and a PDF would keep only the last document. Each document and each copy
    // after the first starts on a page of its own.
    if (!painter.isActive()) {
      // The job begins with the first page printed, so a run in which no document is filled starts
      // none. Two documents of two copies each give one begin and three new pages.
      if (!painter.begin(&printer)) throw GviaError(err::General, u"לא ניתן להדפיס: המדפסת אינה זמינה"_s);
    } else if (!printer.newPage()) {
      throw GviaError(err::General, u"לא ניתן להדפיס: המדפסת אינה זמינה"_s);
    }
    // The margins are twips, 1440 to the inch: 960 is two thirds of an inch at the sides, and 795
    // about 0.55 inch at the top and bottom.
    PrintRtfPages(*RichTextBox1->document(), painter, printer, kLeftMargin, kTopMargin, kRightMargin,
                  kBottomMargin, false);
  }
  // Reached once all copies are out, so a document gets one action however many copies it has, and
  // a print that threw gets none.
  if (CheckPeolaHatraa->isChecked())
    if (const QString why = AddHetraaToTik(request.tikNum, request.hiavNum); !why.isEmpty())
      return u"תיק %1: %2 - המסמך הודפס, אך פעולה 013 לא נרשמה."_s.arg(request.tikNum, why);
  return {};
}

void FormFormsRTF::PrintCurrentFile(bool checkTemplate) {
  if (checkTemplate && !templateChosen()) return;
  // The document printed is the one shown, and its action goes to the file it was filled
  // for; with nothing filled yet, it is filled for the file in the from-box first.
  if (!filled_) {
    if (leadingValue(MaskEdBoxTik[0]->boxText()) <= 0) {
      MsgBox(u"לא בחרת תיק!"_s);
      MaskEdBoxTik[0]->setFocus();
      return;
    }
    if (!templateChosen()) return;
    if (!runReported([&] { fillOneFile(); })) return;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!printDialog()(printer, this)) return;
  // The copies are made by the loop in printDocument, so the printer's own count goes back to 1.
  // With both at 3, nine copies would come out.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  QString noAction;
  // Declared after the printer so that it is destroyed first; a painter must not outlive the
  // device it paints on.
  QPainter painter;
  runReported([&] { noAction = printDocument(painter, printer, copies, filledFor_); });
  // Ends the job after an error too, and before the message, so that the output does not wait for
  // the user to answer.
  if (painter.isActive()) painter.end();
  if (!noAction.isEmpty()) MsgBox(noAction, msg::Exclamation | msg::Rtl);
}

void FormFormsRTF::PrintRange() {
  if (!templateChosen()) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!printDialog()(printer, this)) return;
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  const int from = int(leadingValue(MaskEdBoxTik[0]->boxText()));
  const int to = int(leadingValue(MaskEdBoxTik[1]->boxText()));
  // The maximum is held at 1 or more, so the bar keeps a valid range when the to-number is below
  // the from-number. RangeDocuments gives no steps in that case.
  ProgressBar1->setRange(1, std::max(1, to - from + 2));
  ProgressBar1->setValue(1);
  ProgressBar1->show();
  // A file without the chosen debtor is left out and the range goes on; every file left out
  // (or printed without its action), and every number of the range the register lacks, is named
  // at the end.
  QStringList leftOut;
  QPainter painter;
  // The refusals caught inside the loop concern one document and let the run go on. Another error,
  // such as a failing printer or database, ends the loop here; the job is still closed below, and
  // the lines gathered so far are still shown.
  runReported([&] {
    const QList<RangeStep> steps = RangeDocuments(from, to, OptionHaiav[1]->isChecked(), hiavNum(), zociNum());
    QList<FillRequest> docs;
    for (const RangeStep& step : steps)
      if (step.passedOver.isEmpty()) docs << step.doc;
    // What the revalued balances of the range lack is told once, gathered over its files,
    // before the first document is printed.
    ShowRevaluationWarnings(TemplateDebtWarnings(templatePath(), docs));
    for (const RangeStep& step : steps) {
      const FillRequest& doc = step.doc;
      // FillRtf throws its refusals before printDocument is reached, so a refused document leaves
      // no page in the job and no action in the file.
      try {
        if (!step.passedOver.isEmpty()) {
          leftOut << step.passedOver;
        } else {
          // Uses the same text box as the preview. After the run it shows the last document of the
          // range, and if that one was filled, a later PrintCurrentFile prints it and records its
          // action for that file.
          FillRtf(doc.tikNum, doc.hiavNum);
          if (const QString noAction = printDocument(painter, printer, copies, doc); !noAction.isEmpty())
            leftOut << noAction;
        }
      } catch (const MissingDebtor&) {
        leftOut << u"תיק %1: אין בתיק חייב מספר %2, והמסמך פונה לחייב - המסמך לא הודפס."_s.arg(doc.tikNum,
                                                                                               doc.hiavNum);
      } catch (const NamelessDebtor&) {
        leftOut << u"תיק %1: לחייב מספר %2 לא נרשם שם, והמסמך פונה לחייב בשמו - המסמך לא הודפס."_s.arg(
            doc.tikNum, doc.hiavNum);
      } catch (const MissingCreditor&) {
        leftOut << u"תיק %1: אין בתיק זוכה מספר %2, והמסמך נושא את שם הזוכה - המסמך לא הודפס."_s.arg(
            doc.tikNum, doc.zociNum);
      } catch (const MissingClient&) {
        leftOut << u"תיק %1: לתיק לא נרשם לקוח, והמסמך נושא את שם הלקוח - המסמך לא הודפס."_s.arg(doc.tikNum);
      } catch (const MissingLawyer&) {
        leftOut << u"תיק %1: לעורך הדין של התיק אין שם ברשימת עורכי הדין, והמסמך נושא את שם עורך הדין - המסמך "
                   u"לא הודפס."_s.arg(doc.tikNum);
      } catch (const MissingFile&) {
        // Deleted at another workstation since the range was read.
        leftOut << u"תיק %1: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s.arg(doc.tikNum);
      }
      // Progress follows the file number, not the count of documents: several debtors of one file
      // leave the bar in place, and a run of missing numbers moves it on at once, as that step
      // carries the last number of the run.
      ProgressBar1->setValue(std::min(ProgressBar1->maximum(), int(leadingValue(doc.tikNum)) - from + 1));
    }
  });
  if (painter.isActive()) painter.end();
  ProgressBar1->hide();
  // Shown once the job is closed and the bar hidden; a range in which every document was printed
  // in full ends without a message.
  if (!leftOut.isEmpty())
    MsgBox(u"תיקים שלא טופלו במלואם בהדפסת הטווח:\n"_s + leftOut.join(u'\n'), msg::Exclamation | msg::Rtl);
}

}  // namespace gvia
