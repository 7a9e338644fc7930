/*
 * Builds the window that loads a table file and replaces the chosen groups of tables in the target
 * database. A run goes from reading the file, through feeding its lines one by one to the import
 * object, to a single write at the end. The lines are fed either by timer ticks or by a plain
 * loop, and both paths share the same line, write and finish steps. The run's state lives in the
 * list of lines, the count of lines processed and the import object, which exist from start until
 * success or failure clears them.
 */
#include "reference/ui/FormTAB_DAT.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormTAB_DAT::FormTAB_DAT(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTAB_DAT"_s);
  setWindowTitle(u"עדכון טבלאות מקובץ  TAB.DAT"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* files = new QGridLayout;
  files->addWidget(new QLabel(u"קובץ מקור"_s, this), 0, 0);
  LabelFile = new QLabel(this);
  LabelFile->setObjectName(u"LabelFile"_s);
  files->addWidget(LabelFile, 0, 1);
  CmdFindFile = new QPushButton(u"DAT חפש קובץ"_s, this);
  CmdFindFile->setObjectName(u"CmdFindFile"_s);
  files->addWidget(CmdFindFile, 0, 2);
  files->addWidget(new QLabel(u"קובץ יעד"_s, this), 1, 0);
  LabelMdbFile = new QLabel(ctx().paths.KontTvMdbPath, this);
  LabelMdbFile->setObjectName(u"LabelMdbFile"_s);
  files->addWidget(LabelMdbFile, 1, 1, 1, 2);
  layout->addLayout(files);

  auto* groups = new QGroupBox(this);
  auto* groupList = new QVBoxLayout(groups);
  // The position of a caption is its group number: the same index picks the check box and the flag
  // handed to the import, so reordering the captions alone would tick the wrong group.
  const QString captions[kTabDatGroups] = {u"טבלה כללית"_s,       u"מדדים ואחוזי ריביות"_s,
                                           u"טבלת שכ\"ט 1+2"_s,   u"גורמים לעיקול צד ג' במדיה"_s,
                                           u"מחיר אישור מסירה"_s, u"גורמים למסירת מידע (בקשת זוכה 3)"_s};
  for (int i = 0; i < kTabDatGroups; ++i) {
    CheckTables[i] = new QCheckBox(captions[i], groups);
    CheckTables[i]->setObjectName(u"CheckTables(%1)"_s.arg(i));
    groupList->addWidget(CheckTables[i]);
  }
  CheckSelAll = new QCheckBox(u"סמן/בטל הכל"_s, groups);
  CheckSelAll->setObjectName(u"CheckSelAll"_s);
  groupList->addWidget(CheckSelAll);
  layout->addWidget(groups);

  const QString details[2] = {u"הצגת פרטי התקדמות בקובץ : עקבית (איטי)"_s,
                              u"הצגת פרטי התקדמות בקובץ: מזדמנת (מהיר)"_s};
  // The two buttons share this window as parent, which makes Qt treat them as exclusive. Index 0
  // selects the timer run, and index 1, the default, the loop.
  for (int i = 0; i < 2; ++i) {
    OptionDetails[i] = new QRadioButton(details[i], this);
    OptionDetails[i]->setObjectName(u"OptionDetails(%1)"_s.arg(i));
    layout->addWidget(OptionDetails[i]);
  }
  OptionDetails[1]->setChecked(true);

  auto* progress = new QGridLayout;
  const QString progressCaptions[3] = {u"מתוך :"_s, u"מס' שורה נוכחית :"_s, u"קוד טבלה נוכחית :"_s};
  // Holds the addresses of the label members, so the loop can both create each label and store it.
  // Captions, addresses and object names must stay in the same order.
  QLabel** values[3] = {&LabelSumLines, &LabelLineNum, &LabelTabName};
  const QString names[3] = {u"LabelSumLines"_s, u"LabelLineNum"_s, u"LabelTabName"_s};
  for (int i = 0; i < 3; ++i) {
    progress->addWidget(new QLabel(progressCaptions[i], this), i, 0);
    *values[i] = new QLabel(u"0"_s, this);
    (*values[i])->setObjectName(names[i]);
    progress->addWidget(*values[i], i, 1);
  }
  layout->addLayout(progress);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);
  CmdStart = new QPushButton(u"התחל"_s, this);
  CmdStart->setObjectName(u"CmdStart"_s);
  layout->addWidget(CmdStart);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  // One millisecond between ticks lets the event loop repaint the window after each line.
  Timer1->setInterval(1);

  connect(CmdFindFile, &QPushButton::clicked, this, &FormTAB_DAT::CmdFindFileClick);
  connect(CheckSelAll, &QCheckBox::clicked, this, &FormTAB_DAT::CheckSelAllClick);
  connect(CmdStart, &QPushButton::clicked, this, &FormTAB_DAT::CmdStartClick);
  connect(Timer1, &QTimer::timeout, this, &FormTAB_DAT::Timer1Timer);
  PlaceAtTopCentre(this);
}

void FormTAB_DAT::setFileName(const QString& path) {
  fileName_ = path;
  LabelFile->setText(path);
}

void FormTAB_DAT::CmdFindFileClick() {
  const QString folder = QFileInfo(ctx().paths.KontTvMdbPath).absolutePath();
  // A cancelled dialog leaves no file chosen.
  setFileName(QFileDialog::getOpenFileName(this, QString(), folder, u"DAT FILES (*.dat *.DAT)"_s));
}

// Runs on the user's click only. Changing a single group's box later does not alter this one.
void FormTAB_DAT::CheckSelAllClick() {
  for (QCheckBox* box : CheckTables) box->setChecked(CheckSelAll->isChecked());
}

void FormTAB_DAT::CmdStartClick() {
  if (fileName_.isEmpty()) {
    MsgBox(u"לא בחרת בשום קובץ! נסה שוב."_s);
    return;
  }
  // In the timer run the window keeps handling events, so the button stays disabled to keep a
  // second run from replacing the lines in use. Each way out of the run enables it again.
  CmdStart->setEnabled(false);
  // The groups are taken once: the lines go only into the tables that were just rebuilt.
  for (int i = 0; i < kTabDatGroups; ++i) chosen_[size_t(i)] = CheckTables[i]->isChecked();
  try {
    // The whole file is read and checked before any table is touched; the tables are replaced
    // only at the end, in one transaction, so a file that cannot be read, holds nothing or has
    // a bad line leaves them as they were.
    lines_ = ReadTabDatFile(fileName_);
    if (lines_.isEmpty()) {
      MsgBox(u"הקובץ שנבחר ריק, הטבלאות לא עודכנו."_s);
      CmdStart->setEnabled(true);
      return;
    }
  } catch (const GviaError& e) {
    stopOnError(e.number(), e.description());
    return;
  }
  // Each run gets a new import object, so no lines remain from an earlier one.
  import_.emplace(chosen_);
  processed_ = 0;
  ProgressBar1->setRange(1, int(lines_.size()));
  ProgressBar1->setValue(1);
  ProgressBar1->show();
  LabelSumLines->setText(QString::number(lines_.size()));
  if (OptionDetails[0]->isChecked()) {
    Timer1->start();
    return;
  }
  // False means stopOnError has already reported the failure and reset the window, so the caller
  // just returns.
  while (processed_ < lines_.size())
    if (!loadLine()) return;
  if (!writeTables()) return;
  finish();
}

// Loads one line per tick. With three lines, the third tick brings processed_ to 3, which equals
// the size, and the same tick goes on to write the tables.
void FormTAB_DAT::Timer1Timer() {
  if (!loadLine()) return;
  if (processed_ >= lines_.size()) {
    // Stopped before the write and the closing message, since one more tick would read past the
    // end of lines_.
    Timer1->stop();
    if (!writeTables()) return;
    finish();
  }
}

bool FormTAB_DAT::loadLine() {
  const QByteArray& line = lines_.at(processed_);
  try {
    import_->addLine(line);
  } catch (const GviaError& e) {
    // This clears lines_, so the reference line is no longer valid afterwards and the method must
    // return at once.
    stopOnError(e.number(), e.description());
    return false;
  }
  LabelTabName->setText(QString::fromLatin1(line.left(4)));
  ++processed_;
  ProgressBar1->setValue(processed_);
  // The loop run does not return to the event loop between lines, so the bar is painted here
  // directly.
  ProgressBar1->repaint();
  LabelLineNum->setText(QString::number(processed_));
  return true;
}

bool FormTAB_DAT::writeTables() {
  try {
    notInFile_ = import_->replaceTables(ctx().paths.KontTvMdbPath);
  } catch (const GviaError& e) {
    stopOnError(e.number(), e.description());
    return false;
  }
  return true;
}

void FormTAB_DAT::finish() {
  lines_.clear();
  import_.reset();
  QString done = u"העדכון הסתיים בהצלחה!!"_s;
  if (!notInFile_.isEmpty())
    done += u"\nבקובץ לא היו שורות של הטבלאות הבאות, והן נשארו כפי שהיו: "_s + notInFile_.join(u", "_s);
  MsgBox(done);
  ProgressBar1->hide();
  CmdStart->setEnabled(true);
  LabelTabName->clear();
}

void FormTAB_DAT::stopOnError(int number, const QString& description) {
  // The timer stops before the lines are cleared, or a later tick would index an empty list.
  // Stopping it does nothing in the loop run.
  Timer1->stop();
  lines_.clear();
  import_.reset();
  ShowErrObject(number, description);
  // Nothing was written: the window is ready for another file or another try, as after a load
  // that ended well.
  ProgressBar1->hide();
  CmdStart->setEnabled(true);
  LabelTabName->clear();
}

}  // namespace gvia
