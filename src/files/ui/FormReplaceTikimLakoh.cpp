/*
 * Lists the clients from the main database with their marks, lets the user pick one as the target,
 * and moves the files of the marked clients to it. The marks are kept in the database, not in the
 * window, so each change of a mark is written first and the grid is then read again through
 * FillIndex. The target is held as the text of LabelLakohNum, where "0" stands for no target. A
 * run goes through a preview, a question and the merge itself, with a progress bar, and ends by
 * reloading the list and standing it on the target.
 */
#include "files/ui/FormReplaceTikimLakoh.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/text/TextHelpers.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "files/FileMoves.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// NUM, LNAME and FNAME are also read by name in the methods below, so a renamed field has to
// change there as well as here.
const QList<ListColumn> kColumns{{u"NUM"_s, u"מס'"_s, {}},    {u"LNAME"_s, u"משפחה"_s, {}},
                                 {u"FNAME"_s, u"פרטי"_s, {}}, {u"ID"_s, u"ת.ז."_s, {}},
                                 {u"CITY"_s, u"עיר"_s, {}},   {u"SIMON1"_s, u"סמון"_s, {}}};

}  // namespace

FormReplaceTikimLakoh::FormReplaceTikimLakoh(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormReplaceTikimLakoh"_s);
  setWindowTitle(u"החלפת קוד לקוח בתיקים לקוד אחר"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* instruction = new QLabel(
      u"החלפת קוד לקוח בתיקים - יש לבחור לקוח יעד ולסמן את הלקוחות שברצוננו לשנות את התיקים שהם מופיעים בהם לקוד לקוח היעד ."
      u"\nלסימון לקוח (או לביטול סימונו) יש לעמוד על שורתו ברשימה ולהקיש F9."_s,
      this);
  instruction->setObjectName(u"Label1"_s);
  instruction->setWordWrap(true);
  instruction->setStyleSheet(u"color: red; background-color: #FFFFC0"_s);
  layout->addWidget(instruction);

  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(new QLabel(u"מיין לפי:"_s, this));
  const QString sortCaptions[3] = {u"מס' לקוח"_s, u"שם משפחה+פרטי"_s, u"ת.ז."_s};
  for (int i = 0; i < 3; ++i) {
    OptionSort[i] = new QRadioButton(sortCaptions[i], this);
    OptionSort[i]->setObjectName(u"OptionSort(%1)"_s.arg(i));
    sortRow->addWidget(OptionSort[i]);
    connect(OptionSort[i], &QRadioButton::clicked, this, &FormReplaceTikimLakoh::FillIndex);
  }
  // setChecked does not emit clicked, so FillIndex is not run here, where DataIndex and
  // DBGridIndex have not been created yet.
  OptionSort[1]->setChecked(true);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  DataIndex = new RecordsetModel(kColumns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridIndex);

  auto* controls = new QGridLayout;
  CheckSimon = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckSimon->setObjectName(u"CheckSimon"_s);
  CmdChooseLakoh = new QPushButton(u"בחר לקוח יעד"_s, this);
  CmdChooseLakoh->setObjectName(u"CmdChooseLakoh"_s);
  LabelLakohNum = new QLabel(u"0"_s, this);
  LabelLakohNum->setObjectName(u"LabelLakohNum"_s);
  LabelLakohName = new QLabel(this);
  LabelLakohName->setObjectName(u"LabelLakohName"_s);
  for (QLabel* label : {LabelLakohNum, LabelLakohName}) label->setStyleSheet(u"color: blue"_s);
  CheckZoci = new QCheckBox(u"החלף גם זוכים"_s, this);
  CheckZoci->setObjectName(u"CheckZoci"_s);
  CheckDelLakoh = new QCheckBox(u"מחק לקוח ישן לאחר ההחלפה"_s, this);
  CheckDelLakoh->setObjectName(u"CheckDelLakoh"_s);
  CheckDelLakoh->setChecked(true);
  CmdChange = new QPushButton(u"התחל החלפה"_s, this);
  CmdChange->setObjectName(u"CmdChange"_s);
  CmdCancel = new QPushButton(u"סגור"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  controls->addWidget(CheckSimon, 0, 0);
  controls->addWidget(CmdChooseLakoh, 1, 0);
  controls->addWidget(LabelLakohNum, 1, 1);
  controls->addWidget(new QLabel(u"-"_s, this), 1, 2);
  controls->addWidget(LabelLakohName, 1, 3);
  controls->addWidget(CheckZoci, 2, 0);
  controls->addWidget(CheckDelLakoh, 2, 1);
  controls->addWidget(CmdChange, 3, 0);
  controls->addWidget(CmdCancel, 3, 1);
  layout->addLayout(controls);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  for (QPushButton* b : {CmdChooseLakoh, CmdChange, CmdCancel}) b->setAutoDefault(false);
  // The row is taken before the marks are written because FillIndex goes back to row 0;
  // makeCurrent then restores the user's place.
  connect(CheckSimon, &QCheckBox::clicked, this, [this](bool checked) {
    if (DataIndex->rowCount() == 0) return;
    const int row = currentRow();
    if (runReported([&] { SetAllLakohMarks(ctx().paths.MainMdbPath, checked); })) FillIndex();
    makeCurrent(row);
  });
  connect(CmdChooseLakoh, &QPushButton::clicked, this, &FormReplaceTikimLakoh::CmdChooseLakohClick);
  connect(CmdChange, &QPushButton::clicked, this, &FormReplaceTikimLakoh::CmdChangeClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  DBGridIndex->installEventFilter(this);
  PlaceAtTopCentre(this);
  // The first fill comes last because it needs the sort buttons, the model and the grid.
  FillIndex();
}

// The index of the checked button is the sort order handed to LakohList: 0 for client number, 1
// for family and first name, 2 for identity number. The fallback is the same order the constructor
// checks.
int FormReplaceTikimLakoh::sort() const {
  for (int i = 0; i < 3; ++i)
    if (OptionSort[i]->isChecked()) return i;
  return 1;
}

// Gives -1 for an empty list and row 0 when the grid has no current cell, so callers need to test
// just for a negative value.
int FormReplaceTikimLakoh::currentRow() const {
  if (DataIndex->rowCount() == 0) return -1;
  const QModelIndex index = DBGridIndex->currentIndex();
  return index.isValid() ? index.row() : 0;
}

void FormReplaceTikimLakoh::makeCurrent(int row) {
  // Rows outside the list are ignored, so callers may pass -1 or a row remembered from before a
  // refill that shortened the list.
  if (row < 0 || row >= DataIndex->rowCount()) return;
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
  DBGridIndex->scrollTo(DataIndex->index(row, 0));
}

void FormReplaceTikimLakoh::FillIndex() {
  runReported([this] { DataIndex->setRecordset(LakohList(ctx().paths.MainMdbPath, sort())); });
  makeCurrent(0);
}

// Remembers the row, switches the mark in the database, refills the grid and steps down one row,
// so repeated F9 presses walk through the list. With 10 clients, row 4 leads to row 5, while row 9
// stays at min(10, 9) = 9. A failed write leaves the grid as it was.
void FormReplaceTikimLakoh::toggleCurrentMark() {
  const int row = currentRow();
  if (row < 0) return;
  const QString num = DataIndex->recordsetAt(row).text(u"NUM"_s);
  if (!runReported([&] { ToggleLakohMark(ctx().paths.MainMdbPath, num); })) return;
  FillIndex();
  makeCurrent(qMin(row + 1, DataIndex->rowCount() - 1));
}

void FormReplaceTikimLakoh::CmdChooseLakohClick() {
  // The old target is dropped before the row is looked at, so an empty list or a client with a
  // null NUM leaves "0", which CmdChangeClick refuses.
  LabelLakohNum->setText(u"0"_s);
  LabelLakohName->clear();
  const int row = currentRow();
  if (row < 0) return;
  const Recordset& client = DataIndex->recordsetAt(row);
  if (!client.isNull(u"NUM"_s)) LabelLakohNum->setText(client.text(u"NUM"_s));
  QString name = client.text(u"LNAME"_s);
  if (!client.isNull(u"FNAME"_s)) name += u" "_s + client.text(u"FNAME"_s);
  LabelLakohName->setText(name);
}

void FormReplaceTikimLakoh::CmdChangeClick() {
  // toLongLong gives 0 for text that is not a number too, so such a target is refused just like
  // "0".
  const QString target = LabelLakohNum->text();
  // Without a target the marked clients' files would take the client number "0".
  if (DataIndex->rowCount() > 0 && target.trimmed().toLongLong() == 0) {
    MsgRtl(u"לא נבחר לקוח יעד! יש לבחור לקוח יעד לפני ההחלפה."_s, u"החלפת קוד לקוח"_s, msg::Critical);
    return;
  }
  if (DataIndex->rowCount() > 0) {
    // The marks live in the shared table and outlast a run (and another workstation may have
    // set them): the office is told what the run moves and deletes, and asked, first.
    MergePreview preview;
    if (!runReported([&] { preview = PreviewMerge(ctx().paths.MainMdbPath, target); })) return;
    if (preview.clients == 0) {
      MsgRtl(u"לא סומנו לקוחות להחלפה (F9 בשורת הלקוח)."_s, u"החלפת קוד לקוח"_s, msg::Exclamation);
      return;
    }
    // The four values go in through one arg call, which fills all the places in a single pass; a
    // client name that itself contains "%1" is therefore not filled in again.
    QString question = u"%1 תיקים של %2 לקוחות מסומנים יועברו ללקוח %3 - %4."_s.arg(
        QString::number(preview.files), QString::number(preview.clients), target, LabelLakohName->text());
    if (CheckZoci->isChecked())
      question += u"\nהזוכה הראשי של כל תיק, כשהוא הלקוח הקודם, יוחלף בפרטי הלקוח %1; זוכה שהוא אדם אחר יישאר."_s
                      .arg(target);
    if (CheckDelLakoh->isChecked() && preview.clientsToDelete > 0)
      question += u"\n%1 הלקוחות המסומנים יימחקו."_s.arg(preview.clientsToDelete);
    question += u"\nהאם להמשיך ?"_s;
    // The second button, No, is the default, so pressing Enter by habit does not start the merge.
    if (MsgBox(question, msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"החלפת קוד לקוח"_s) !=
        MsgYes)
      return;
    // The range is one more than the listed clients: with 50 rows the maximum is 51, so a reported
    // step of 50 still leaves the bar short of full.
    ProgressBar1->setMaximum(DataIndex->rowCount() + 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    MergeResult result;
    const bool done = runReported([&] {
      result = MergeLakohs(ctx().paths.MainMdbPath, target, CheckZoci->isChecked(), CheckDelLakoh->isChecked(),
                           [this](int i) {
                             ProgressBar1->setValue(i);
                             // Lets the bar repaint while the merge holds the event loop. Clicks
                             // and keys are held back meanwhile, so the user can't start a second
                             // run, change a mark or alter the check boxes midway.
                             QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                           });
    });
    ProgressBar1->hide();
    // The result is told only after a merge that ended without an error; either way the code goes
    // on to reload the list.
    if (done) {
      QString told = u"הועברו %1 תיקים ללקוח %2."_s.arg(QString::number(result.filesMoved), target);
      if (CheckDelLakoh->isChecked()) told += u"\nנמחקו %1 לקוחות."_s.arg(result.clientsDeleted);
      // A main creditor who is not the old client (the client's own customer) keeps its row.
      if (!result.creditorsKept.isEmpty())
        told += u"\nבתיקים אלה הזוכה העיקרי אינו הלקוח הקודם, ולכן לא הוחלף בלקוח %1:\n"_s.arg(target) +
                FirstLines(result.creditorsKept, 20, u"ועוד %1 תיקים."_s);
      MsgRtl(told, u"החלפת קוד לקוח"_s, msg::Information);
    }
  }
  ProgressBar1->hide();
  // Marks and clients may have changed, so the list is read anew. FillIndex stands on row 0, and
  // that stays the current row if the target is not found below.
  FillIndex();
  for (int row = 0; row < DataIndex->rowCount(); ++row)
    if (DataIndex->recordsetAt(row).text(u"NUM"_s) == target) {
      makeCurrent(row);
      break;
    }
}

bool FormReplaceTikimLakoh::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the grid, so F9 works while the grid has the focus; returning true keeps
  // the key from the grid's own handling.
  if (watched == DBGridIndex && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    toggleCurrentMark();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
