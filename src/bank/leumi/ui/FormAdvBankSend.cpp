/*
 * Lets the user mark bank files and builds the file for the bank from the marked ones. The marks
 * live in the main database: F9 or the check box changes them there, then FillIndex reloads the
 * list and the count label. CmdMakeFile_Click takes its number of files from that label, so
 * whatever changes marks must refresh it. The build reads the main and bank databases, reports
 * progress through a callback, and ends with messages about wrong indices and the files left out.
 */
#include "bank/leumi/ui/FormAdvBankSend.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bank/leumi/StatusFile.h"
#include "core/context/AppContext.h"
#include "core/data/ListColumn.h"
#include "core/text/TextHelpers.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QList<ListColumn> kColumns{{u"TikMikoshar"_s, u"תיק מקושר"_s, {}},
                                 {u"Mafteh"_s, u"מפתח"_s, {}},
                                 {u"Kishor"_s, u"מס' קישור"_s, {}},
                                 {u"TarKab"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                 {u"TikHozlp"_s, u"תיק הוצל\"פ"_s, u"00-00000-00-0"_s},
                                 {u"TikNum"_s, u"מס' תיק"_s, {}},
                                 {u"SogBitMish"_s, u"בימ\"ש"_s, {}},
                                 {u"AodNum"_s, u"עו\"ד"_s, {}},
                                 {u"REM"_s, u"הערה"_s, {}},
                                 {u"Simon1"_s, u"מצב"_s, {}},
                                 {u"Simon2"_s, u"סמון"_s, {}}};

}  // namespace

FormAdvBankSend::FormAdvBankSend(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAdvBankSend"_s);
  setWindowTitle(u"שידור נתוני התיק לבנק"_s);
  auto* layout = new QVBoxLayout(this);

  auto* caption = new QLabel(u"אינדקס תיקים"_s, this);
  layout->addWidget(caption);
  DataIndex = new RecordsetModel(kColumns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridFiles = new QTableView(this);
  DBGridFiles->setObjectName(u"DBGridFiles"_s);
  DBGridFiles->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridFiles);
  DBGridFiles->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridFiles);
  auto* browse = new QLabel(u"דפדוף"_s, this);
  browse->setAlignment(Qt::AlignRight);
  layout->addWidget(browse);

  auto* grid = new QGridLayout;
  auto* label3 = new QLabel(u"מספר תיקים מסומנים:"_s, this);
  label3->setObjectName(u"Label3"_s);
  LabelMisomanim = new QLabel(u"0"_s, this);
  LabelMisomanim->setObjectName(u"LabelMisomanim"_s);
  auto* label2 = new QLabel(u"* יש לסמן תיקים (F9) להעברה לבנק"_s, this);
  label2->setObjectName(u"Label2"_s);
  CheckMarkAll = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckMarkAll->setObjectName(u"CheckMarkAll"_s);
  auto* label1 = new QLabel(u"שם קובץ יעד :"_s, this);
  label1->setObjectName(u"Label1"_s);
  // This is only a suggested target; the user may type over it, and CmdMakeFile_Click reads the
  // box at the moment of the build.
  TextFileBank = new QLineEdit(ctx().paths.MainDirPath + u"/ADVTOARV.TXT"_s, this);
  TextFileBank->setObjectName(u"TextFileBank"_s);
  CmdMakeFile = new QPushButton(u"בנית קובץ לבנק"_s, this);
  CmdMakeFile->setObjectName(u"CmdMakeFile"_s);
  CmdMakeFile->setAutoDefault(false);
  grid->addWidget(label3, 0, 0);
  grid->addWidget(LabelMisomanim, 0, 1);
  grid->addWidget(label2, 0, 2);
  grid->addWidget(CheckMarkAll, 1, 0);
  grid->addWidget(label1, 2, 0);
  grid->addWidget(TextFileBank, 2, 1, 1, 2);
  grid->addWidget(CmdMakeFile, 3, 0);
  layout->addLayout(grid);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  // clicked is sent for the user's own action and not for setChecked, so ticking the box from code
  // would not rewrite the marks of all files.
  connect(CheckMarkAll, &QCheckBox::clicked, this, &FormAdvBankSend::CheckMarkAll_Click);
  connect(CmdMakeFile, &QPushButton::clicked, this, &FormAdvBankSend::CmdMakeFile_Click);
  // The filter sees F9 before the grid handles the key, so marking works while the grid has the
  // focus.
  DBGridFiles->installEventFilter(this);
  PlaceAtTopCentre(this);
  FillIndex();
}

// A read that fails leaves the count at 0, which the label then shows, and CmdMakeFile_Click
// refuses to build.
int FormAdvBankSend::GetCountMisoman() {
  int count = 0;
  runReported([&] { count = CountMarkedBankFiles(ctx().paths.MainMdbPath); });
  return count;
}

void FormAdvBankSend::FillIndex() {
  // When the read fails the model is not touched, so the list keeps the rows it had.
  runReported([this] { DataIndex->setRecordset(BankFileList(ctx().paths.MainMdbPath)); });
  LabelMisomanim->setText(QString::number(GetCountMisoman()));
}

int FormAdvBankSend::currentRow() const {
  if (DataIndex->rowCount() == 0) return -1;
  const QModelIndex index = DBGridFiles->currentIndex();
  // With rows but no current one, the first row counts as current, so F9 pressed right after
  // opening marks the first file. -1 is returned only for an empty list.
  return index.isValid() ? index.row() : 0;
}

void FormAdvBankSend::makeCurrent(int row) {
  // The bounds check lets callers ask for row 0 of an empty list, as CheckMarkAll_Click and
  // CmdMakeFile_Click may do.
  if (row < 0 || row >= DataIndex->rowCount()) return;
  DBGridFiles->setCurrentIndex(DataIndex->index(row, 0));
  DBGridFiles->scrollTo(DataIndex->index(row, 0));
}

void FormAdvBankSend::MarkCurrent() {
  const int row = currentRow();
  if (row >= 0) {
    // The file number is taken before FillIndex replaces the rows it is read from.
    const QString tikNum = DataIndex->recordsetAt(row).text(u"TikNum"_s);
    if (runReported([&] { ToggleBankFileMark(ctx().paths.MainMdbPath, tikNum); })) FillIndex();
    // Moving on by one lets repeated F9 mark file after file. In a list of 5, row 2 leads to row
    // 3, while the last row 4 gives min(5, 4) = 4 and stays.
    makeCurrent(std::min(row + 1, DataIndex->rowCount() - 1));
  }
  // FillIndex has already set the label when the mark was changed; this count also covers an empty
  // list and a change that failed.
  LabelMisomanim->setText(QString::number(GetCountMisoman()));
}

void FormAdvBankSend::CheckMarkAll_Click() {
  const bool marked = CheckMarkAll->isChecked();
  if (runReported([&] { SetAllBankFileMarks(ctx().paths.MainMdbPath, marked); })) FillIndex();
  makeCurrent(0);
}

void FormAdvBankSend::CmdMakeFile_Click() {
  // The count comes from the label and not from a new read of the database. It serves both as the
  // check that something is marked and as the length of the progress bar.
  const int marked = LabelMisomanim->text().toInt();
  if (marked == 0) {
    MsgBox(u"לא סימנתם אף תיק!"_s);
    return;
  }
  const QString path = TextFileBank->text().trimmed();
  if (path.isEmpty()) {
    MsgBox(u"יש להקליד שם קובץ יעד."_s, msg::OkOnly | msg::Exclamation | msg::Rtl);
    return;
  }
  // The question is asked only when the target exists. The second button, No, is the default, so a
  // hasty Enter leaves the existing file alone.
  if (QFile::exists(path) &&
      MsgBox(u"הקובץ %1 קיים. להחליף אותו?"_s.arg(path), msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl) !=
          MsgYes)
    return;
  ProgressBar1->setRange(0, marked);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  StatusBuildResult result;
  QString warnings;
  bool ok = false;
  try {
    // A new run for each build keeps its warnings apart from those of an earlier build. They are
    // collected after BuildStatusFile has returned, when the run holds them all.
    RevaluationRun run;
    // The callback's number is cut to the bar's maximum because QProgressBar ignores values beyond
    // its range: with 3 marked files, a reported 4 is shown as 3.
    result = BuildStatusFile(ctx().paths.MainMdbPath, ctx().paths.AdvBankMdbPath, path, ctx().login.WorkDate, run,
                             [this](int n) { ProgressBar1->setValue(std::min(n, ProgressBar1->maximum())); });
    warnings = RevaluationWarningsText(run.warnings());
    ok = true;
  } catch (const GviaError& e) {
    ProgressBar1->hide();
    // A general error carries a text meant for the user and is shown as it stands; other errors go
    // through the common report. Either way the closing messages are skipped.
    if (e.number() == err::General)
      MsgBox(e.description(), msg::OkOnly | msg::Critical | msg::Rtl);
    else
      ReportError(e);
  }
  ProgressBar1->hide();
  if (!ok) return;
  // Index warnings do not stop the build: the file is already written, and the messages about its
  // contents follow.
  if (!warnings.isEmpty()) MsgBox(warnings, msg::OkOnly | msg::Exclamation | msg::Rtl, u"מדדים שגויים"_s);
  if (!result.refused.isEmpty()) {
    // Marked files holding a value the bank's file cannot carry were left out, each named.
    MsgBox(u"הקובץ נבנה, אך %1 תיקים מסומנים לא נכללו בו כי יש בהם ערכים שאינם נכנסים לשדותיהם:\n"_s.arg(
               result.refused.size()) +
               FirstLines(result.refused, 20, u"ועוד %1 תיקים."_s),
           msg::OkOnly | msg::Exclamation | msg::Rtl);
  }
  if (!result.withoutDetails.isEmpty()) {
    // Marked files the file could not carry are named: the build was not all the office asked.
    MsgBox(
        u"הקובץ נבנה, אך %1 תיקים מסומנים ללא פרטי בנק לא נכללו בו:\n"_s.arg(result.withoutDetails.size()) +
            FirstLines(result.withoutDetails, 20, u"ועוד %1 תיקים."_s),
        msg::OkOnly | msg::Exclamation | msg::Rtl);
  } else if (result.refused.isEmpty()) {
    // Success is told only when both lists are empty. With 2 refused files and none lacking
    // details, the first box alone appears; with both kinds present, both boxes do.
    MsgBox(u"בנית הקובץ הסתימה בהצלחה!"_s);
  }
  // The list is not reloaded after a build, so the marks stay on show as they were and only the
  // current row goes back to the top.
  makeCurrent(0);
}

bool FormAdvBankSend::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridFiles && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    MarkCurrent();
    // Returning true keeps F9 from the grid; other keys and events go on to it as usual.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
