/*
 * Carries execution files from the user's choice to the Arab bank's text file. The choice panel
 * fills chosen_, CmdBegin_Click passes its selected entries to ArbPrepareFile, and CmdLock_Click
 * has WriteArbFile turn the prepared files into the file at the path kept in TextFileBank.
 * Preparing, the grid of prepared files and the lock meet in the database at ArbBnkMdbPath, so the
 * grid is reread from there after a change instead of being edited in place. A run leaves its
 * outcomes in run_ and the warnings of its prepared files in unrevalued_, and showRunReport builds
 * the closing message from both.
 */
#include "bank/arab/ui/FormBankReport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "bank/arab/ArbFile.h"
#include "bank/arab/ArbFileIndex.h"
#include "bank/arab/ui/FormArbBank.h"
#include "bank/leumi/ui/BankWindows.h"
#include "bank/leumi/ui/FormAdvBnk.h"
#include "comm/files/ui/ChosenFileLists.h"
#include "comm/files/ui/FileChoicePanel.h"
#include "comm/files/ui/HozlpNumberBoxes.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/SaveFileDialog.h"
#include "core/ui/WindowPlacement.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Ten digits grouped 2-5-2-1 for office, serial, year and check digit, so 0112345067 reads
// 01-12345-06-7. Both grids share it, which keeps a number looking the same before and after the
// preparation.
const QString kHozlpFormat = u"00-00000-00-0"_s;
// The refused files a run's report lists by name; beyond them it gives their number.
constexpr int kRefusedListed = 30;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = named(new QPushButton(caption, parent), name);
  b->setAutoDefault(false);
  return b;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
  return named(new QLabel(caption, parent), name);
}

// Why a file was not prepared, in the user's words.
QString refusalText(const ArbPrepareOutcome& outcome) {
  // A message wins over the status because it holds the particular reason, such as the exception
  // text that CmdBegin_Click stores. The texts chosen by status serve only when no message came.
  if (!outcome.message.isEmpty()) return outcome.message;
  switch (outcome.status) {
    case ArbPrepareStatus::AlreadyPrepared:
      return u"יש תיק כזה!"_s;
    case ArbPrepareStatus::NoSuchFile:
      return u"אין מספר תיק כזה."_s;
    default:
      // A Refused outcome ends here too when its message is empty, so that a refused file never
      // stands in the report without a reason.
      return u"התיק לא הוכן."_s;
  }
}

}  // namespace

// Hands out a reference to one function object shared by all instances of the window and built at
// the first call. Assigning to it therefore replaces the dialog for every later lock, not for one
// window only.
FormBankReport::SaveDialog& FormBankReport::saveDialog() {
  static SaveDialog dialog = [](QWidget* parent, const QString& start) {
    // The replace question is the window's own, asked after the choice.
    return AskSaveFileName(parent, u"שמירת קובץ לבנק"_s, start, u"קובץ טקסט (*.txt);;כל הקבצים (*)"_s, false);
  };
  return dialog;
}

// The order of building matters: DataBank must exist before the choice panel that receives it, and
// the panel before the pointers that are copied out of it. Reading the databases comes last, when
// both grids and their models are there to take the rows. Qt::Window keeps this a window of its
// own even when it has a parent.
FormBankReport::FormBankReport(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormBankReport"_s);
  setWindowTitle(u"הכנת תיקים לבנק"_s);
  setLayoutDirection(Qt::RightToLeft);

  // The choice of files: typed, from the register's index or all of them; only the selected
  // entries of the list are prepared.
  DataBank = named(new RecordsetModel({{u"HIAVIM_FNAME"_s, u"פרטי (חייב)"_s, {}},
                                       {u"HIAVIM_LNAME"_s, u"חייב"_s, {}},
                                       {u"ZOCIM_FNAME"_s, u"פרטי (זוכה)"_s, {}},
                                       {u"ZOCIM_LNAME"_s, u"זוכה"_s, {}},
                                       {u"TikHozlp"_s, u"תיק הוצל\"פ"_s, kHozlpFormat},
                                       {u"TikNum"_s, u"תיק פנימי"_s, {}}},
                                      this),
                   u"DataBank"_s);
  choice_ = new FileChoicePanel(DataBank, u"TikHozlp"_s, {u"תיק הוצל\"פ :"_s, u"ListTikim"_s, u"תיקי מוכנים"_s}, this);
  // Files not yet opened at the Execution Office share a number: an entry is an internal file.
  choice_->keyEntriesBy(u"TikNum"_s, [this](const QString& number) -> std::optional<QString> {
    // One file gives its internal number, and no file gives an empty string, which is what
    // value(0) returns for an empty list. Several files give nullopt after a message: for internal
    // files 17 and 42 it names both and sends the user to the index, since the typed number cannot
    // tell them apart. A failed lookup gives nullopt as well.
    QStringList files;
    if (!runReported([&] { files = ArbFilesOfNumber(ctx().paths.MainMdbPath, number); })) return std::nullopt;
    if (files.size() <= 1) return files.value(0);
    MsgBox(u"למספר תיק הוצל\"פ %1 יש %2 תיקים פנימיים (%3): יש לבחור את התיק מאינדקס התיקים."_s.arg(
               formatTikHozlp(number), QString::number(files.size()), files.join(u", "_s)),
           msg::OkOnly | msg::Exclamation | msg::Rtl, u"הוספת תיק"_s);
    return std::nullopt;
  });
  boxes_ = choice_->boxes();
  chosen_ = choice_->chosen();
  // Only indexes 4 to 7 are filled. Entries 0 to 3 stay null, so code that walks the whole array
  // has to check for that.
  for (int i = 4; i <= 7; ++i) MyMaskEdBox[i] = boxes_->box(i);
  CmdAddTik = choice_->CmdAddTik;
  DBGridTikim = choice_->DBGridTikim;
  CmdAddFromList = choice_->CmdAddFromList;
  CmdAddAll = choice_->CmdAddAll;
  CmdRemove = choice_->CmdRemove;
  CmdRemoveAll = choice_->CmdRemoveAll;
  ListTikim = chosen_->shown();
  ListTmp = chosen_->hidden();

  // The run.
  CmdBegin = button(u"CmdBegin"_s, u"התחל הכנה"_s, this);
  LabelTikNum = label(u"LabelTikNum"_s, {}, this);
  // Left to right inside a right-to-left window, as otherwise the groups around the dashes could
  // be shown in the wrong order.
  LabelTikNum->setLayoutDirection(Qt::LeftToRight);
  LabelHandel = label(u"LabelHandel"_s, {}, this);
  ProgressBar1 = named(new QProgressBar(this), u"ProgressBar1"_s);
  ProgressBar1->setValue(0);
  ProgressBar2 = named(new QProgressBar(this), u"ProgressBar2"_s);
  ProgressBar2->setValue(0);
  auto* state = new QGridLayout;
  state->addWidget(label(u"Label3"_s, u"מס' תיק :"_s, this), 0, 0);
  state->addWidget(LabelTikNum, 0, 1);
  state->addWidget(label(u"Label4"_s, u"טיפול ב-"_s, this), 0, 2);
  state->addWidget(LabelHandel, 0, 3);
  state->addWidget(ProgressBar1, 1, 0, 1, 4);
  state->addWidget(ProgressBar2, 2, 0, 1, 4);
  state->setColumnStretch(1, 1);
  state->setColumnStretch(3, 1);
  auto* runRow = new QHBoxLayout;
  runRow->addLayout(state, 1);
  runRow->addWidget(CmdBegin);

  // The prepared files.
  auto* preparedFrame = named(new QGroupBox(u"תיקים שכבר הוכנו"_s, this), u"FramePrepared"_s);
  auto* preparedLayout = new QVBoxLayout(preparedFrame);
  ToolbarTikim = named(new QToolBar(preparedFrame), u"ToolbarTikim"_s);
  QAction* delAll = ToolbarTikim->addAction(style()->standardIcon(QStyle::SP_TrashIcon), u"מחק הכל"_s);
  // The data is the tag that ToolbarTikim_ButtonClick compares, so the caption can be reworded
  // freely while this text must stay equal to the one tested there.
  delAll->setData(u"DelAll"_s);
  ToolbarTikim->addSeparator();
  QAction* delTik = ToolbarTikim->addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), u"מחק תיק"_s);
  delTik->setData(u"DelTik"_s);
  ToolbarTikim->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  preparedLayout->addWidget(ToolbarTikim);
  // The first name in each entry is a field of the recordset that ArbPreparedFiles returns.
  // TIKHZLP does not identify a row, since internal files can share it; NUMTIK is the key used for
  // deleting.
  QList<ListColumn> preparedColumns{{u"SUMPTIHA"_s, u"סכום פתיחה"_s, u"#,##0.00"_s},
                                    {u"SUMTV"_s, u"סכום תביעה"_s, u"#,##0.00"_s},
                                    {u"STAT"_s, u"סטטוס"_s, {}},
                                    {u"SOGTIK"_s, u"סוג תיק"_s, {}},
                                    {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                    {u"NMAOD"_s, u"שם עו\"ד"_s, {}},
                                    {u"BITHZLP"_s, u"הוצל\"פ"_s, {}},
                                    {u"NMHAV"_s, u"שם חייב"_s, {}},
                                    {u"TIKAZR"_s, u"ת. אזרחי"_s, {}},
                                    {u"TIKHZLP"_s, u"תיק הוצל\"פ"_s, kHozlpFormat},
                                    {u"NUMTIK"_s, u"תיק פנימי"_s, {}},
                                    {u"AODHAV"_s, u"עו\"ד החייב"_s, {}},
                                    {u"REM"_s, u"הערה"_s, {}},
                                    {u"FILLER"_s, u"מלל"_s, {}}};
  DataTikimToGo = named(new RecordsetModel(preparedColumns, this), u"DataTikimToGo"_s);
  DBGridTikimToGo = readOnlyGrid(u"DBGridTikimToGo"_s, DataTikimToGo, preparedFrame);
  preparedLayout->addWidget(DBGridTikimToGo, 1);

  // The bank's file.
  TextFileBank = named(new QLineEdit(ctx().paths.MainDirPath + u"/arb.txt"_s, this), u"TextFileBank"_s);
  // The path is only a first suggestion. CmdLock_Click starts the save dialog from it and puts the
  // chosen path back here, where ShowFile reads it.
  TextFileBank->setLayoutDirection(Qt::LeftToRight);
  ToolbarOpen = named(new QToolBar(this), u"ToolbarOpen"_s);
  QAction* open = ToolbarOpen->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), u"הצג קובץ"_s);
  open->setToolTip(u"הצג קובץ"_s);
  CmdLock = button(u"CmdLock"_s, u"נעילה"_s, this);
  CmdAdv = button(u"CmdAdv"_s, u"קליטת/שינוי פרטי עו\"ד"_s, this);
  CmdArbBank = button(u"CmdArbBank"_s, u"פרטי המשרד לבנק"_s, this);
  CmdEnd = button(u"CmdEnd"_s, u"סיום"_s, this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(label(u"Label5"_s, u"שם קובץ :"_s, this));
  fileRow->addWidget(TextFileBank, 1);
  fileRow->addWidget(ToolbarOpen);
  fileRow->addWidget(CmdLock);
  fileRow->addWidget(CmdAdv);
  fileRow->addWidget(CmdArbBank);
  fileRow->addWidget(CmdEnd);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(choice_, 1);
  layout->addLayout(runRow);
  layout->addWidget(preparedFrame, 1);
  layout->addLayout(fileRow);

  // The check digit is the last part of the number, so Tab leads from it straight to the adding
  // button. Leaving the box also runs FindTik through boxLeft.
  setTabOrder(MyMaskEdBox[7], CmdAddTik);

  connect(DBGridTikim, &QTableView::doubleClicked, this, &FormBankReport::CmdAddFromList_Click);
  connect(CmdBegin, &QPushButton::clicked, this, &FormBankReport::CmdBegin_Click);
  connect(ToolbarTikim, &QToolBar::actionTriggered, this,
          [this](QAction* action) { ToolbarTikim_ButtonClick(action->data().toString()); });
  connect(open, &QAction::triggered, this, &FormBankReport::ShowFile);
  connect(CmdLock, &QPushButton::clicked, this, &FormBankReport::CmdLock_Click);
  connect(CmdAdv, &QPushButton::clicked, this, &FormBankReport::CmdAdv_Click);
  connect(CmdArbBank, &QPushButton::clicked, this, &FormBankReport::CmdArbBank_Click);
  connect(CmdEnd, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, &FormBankReport::boxLeft);

  boxes_->fill({});
  // A failed read is reported and the window still opens, which is why the row count is checked
  // before the first row is made current.
  runReported([this] { DataBank->setRecordset(ArbFileIndex(ctx().paths.MainMdbPath)); });
  if (DataBank->rowCount() > 0) DBGridTikim->setCurrentIndex(DataBank->index(0, 0));
  reloadPrepared();
  resize(980, 640);
}

// Places the window at its first showing only. Later show events, such as those after hiding,
// leave it where the user has moved it.
void FormBankReport::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

// Rereads the prepared files and restores the current row by its position. The row number is taken
// before the new recordset replaces the old contents, and then limited to the rows left: after
// deleting row 4 of rows 0 to 4, min(4, 3) makes row 3 current. Without an earlier current row it
// is row 0, and an empty grid gets none.
void FormBankReport::reloadPrepared() {
  const QModelIndex current = DBGridTikimToGo->currentIndex();
  runReported([this] { DataTikimToGo->setRecordset(ArbPreparedFiles(ctx().paths.ArbBnkMdbPath)); });
  const int rows = DataTikimToGo->rowCount();
  if (rows > 0)
    DBGridTikimToGo->setCurrentIndex(DataTikimToGo->index(current.isValid() ? std::min(current.row(), rows - 1) : 0, 0));
}

// The number boxes handle the leaving first, so FindTik reads the typed number after they are done
// with it.
void FormBankReport::boxLeft(QWidget* box) {
  boxes_->boxLeft(box);
  // Leaving the check digit looks the number up, unless the user is closing the window.
  if (box == MyMaskEdBox[7] && QApplication::focusWidget() != CmdEnd) FindTik();
}

// A failed lookup returns before `found` is tested, so a database error is not also told to the
// user as a number that was not found.
void FormBankReport::FindTik() {
  const QString number = boxes_->typedNumber();
  bool found = true;
  if (!runReported([&] { found = ArbTikHozlpExists(ctx().paths.MainMdbPath, number); })) return;
  if (!found) StageAndShowMsg(u"תיק לא נמצא"_s, msg::OkOnly | msg::Critical | msg::Rtl, u"חיפוש"_s);
}

// Adding goes through the panel and removing straight to the chosen lists. The window keeps no
// copy of the choice, so CmdBegin_Click reads chosen_ as it stands at that moment.
void FormBankReport::CmdAddTik_Click() { choice_->addTyped(); }

void FormBankReport::CmdAddFromList_Click() { choice_->addFromIndex(); }

void FormBankReport::CmdAddAll_Click() { choice_->addAll(); }

void FormBankReport::CmdRemove_Click() { chosen_->removeCurrent(); }

void FormBankReport::CmdRemoveAll_Click() { chosen_->clear(); }

// Prepares the selected entries one after another on the window's own thread. Errors are caught
// inside the loop, so a file that fails costs only itself and the run goes on to the next one.
void FormBankReport::CmdBegin_Click() {
  const int count = chosen_->count();
  if (count == 0) {
    MsgBox(u"אין תיקים מוכנים להעברה!"_s);
    return;
  }
  // Counted ahead of the run for two uses: a list with nothing selected stops here, and the report
  // needs the total, so 5 entries with 2 selected are reported out of 2.
  int chosen = 0;
  for (int i = 0; i < count; ++i) chosen += chosen_->isChosen(i) ? 1 : 0;
  if (chosen == 0) {
    MsgBox(u"לא נבחרו תיקים ברשימה להכנה."_s);
    return;
  }

  // Cleared only after both checks have passed. A click that starts no run leaves lastRun()
  // telling of the previous one.
  run_.clear();
  unrevalued_.clear();
  CmdBegin->setEnabled(false);
  // The paths and the working date are copied once, so every file of the run is prepared with the
  // same values.
  const QString mainPath = ctx().paths.MainMdbPath;
  const QString arbPath = ctx().paths.ArbBnkMdbPath;
  const QDate workDate = ctx().login.WorkDate;
  // The labels and bars are painted at once; the user's input waits for the run's end.
  const ArbPrepareProgress progress = [this](const QString& part, const QString&, int step, int steps) {
    LabelHandel->setText(part);
    // A maximum of 0 would turn the bar into Qt's busy indicator, and setValue ignores a value
    // outside the range; hence the lower limit of 1 and the clamp. With steps 0 and step 3 the bar
    // gets maximum 1 and value 1.
    ProgressBar2->setMaximum(std::max(steps, 1));
    ProgressBar2->setValue(std::clamp(step, 0, ProgressBar2->maximum()));
    LabelHandel->repaint();
    ProgressBar2->repaint();
  };
  {
    BusyCursor busy;
    // The upper bar counts list entries, not selected ones. With 10 entries and 2 selected it
    // still moves to 10, because the step at the loop's end is taken for skipped entries too.
    ProgressBar1->setMaximum(count);
    ProgressBar1->setValue(0);
    for (int i = 0; i < count; ++i) {
      if (chosen_->isChosen(i)) {
        // Both values belong to the same entry: the execution-office number, and the key that says
        // which internal file is meant when several share that number.
        const QString tikHozlp = chosen_->tikAt(i);
        const QString tikNum = chosen_->keyAt(i);
        LabelTikNum->setText(formatTikHozlp(tikHozlp));
        LabelTikNum->repaint();
        ProgressBar2->setValue(0);
        ArbPrepareOutcome outcome;
        // Set before the call so that an outcome made by a catch block can still be named in the
        // report. A call that returns replaces the whole outcome, so the number is checked again
        // after the try.
        outcome.tikHozlp = tikHozlp;
        QStringList warnings;
        try {
          // A revaluation run of the file's own, so that each warning is told with its file.
          RevaluationRun revaluation;
          outcome = ArbPrepareFile(mainPath, arbPath, tikHozlp, workDate, progress, tikNum);
          // The texts are copied out because the revaluation run ends with the try block. When the
          // preparation throws, this line is skipped and the list stays empty.
          for (const RevaluationWarning& w : revaluation.warnings()) warnings << w.text();
        } catch (const GviaError& e) {
          outcome.status = ArbPrepareStatus::Refused;
          outcome.message = e.description();
        } catch (const std::exception& e) {
          // Reached by standard exceptions that are not GviaError. what() gives narrow characters,
          // which are read here in the system's local encoding.
          outcome.status = ArbPrepareStatus::Refused;
          outcome.message = QString::fromLocal8Bit(e.what());
        }
        if (outcome.tikHozlp.isEmpty()) outcome.tikHozlp = tikHozlp;
        run_ << outcome;
        // Warnings matter only for a prepared file, whose sums will go to the bank. For a refused
        // file the reason already stands in its outcome.
        if (outcome.status == ArbPrepareStatus::Prepared) {
          if (!warnings.isEmpty())
            unrevalued_ << formatTikHozlp(outcome.tikHozlp) + u" - "_s + warnings.join(u' ');
          reloadPrepared();
        }
      }
      ProgressBar1->setValue(i + 1);
      ProgressBar1->repaint();
    }
  }
  // The block around the loop has closed by now, and the busy cursor with it, so the report does
  // not wait for the user under a busy cursor.
  CmdBegin->setEnabled(true);
  showRunReport(chosen);
}

// One report for the run: success only when every chosen file was prepared with its sums fully
// revalued; otherwise how many were prepared, the refused files with their reasons, and the
// prepared files whose sums go to the bank without full linkage and interest.
void FormBankReport::showRunReport(int chosen) {
  QStringList refused;
  int prepared = 0;
  // Every status other than Prepared counts as refused. The loop added one outcome for each
  // selected entry, so the two numbers together make `chosen`: 12 chosen with 9 prepared leaves 3
  // refused.
  for (const ArbPrepareOutcome& outcome : run_) {
    if (outcome.status == ArbPrepareStatus::Prepared)
      ++prepared;
    else
      refused << formatTikHozlp(outcome.tikHozlp) + u" - "_s + refusalText(outcome);
  }
  // A prepared file can also stand in unrevalued_, so both lists must be empty. With 5 of 5
  // prepared and one of them warned about, the longer report is shown.
  if (refused.isEmpty() && unrevalued_.isEmpty()) {
    MsgBox(u"העברת התיקים הסתיימה בהצלחה!\nהוכנו %1 תיקים."_s.arg(prepared));
    return;
  }
  // The limit holds for each list by itself: 40 refused files and 35 not fully revalued ones show
  // 30 lines of each.
  const auto listed = [](const QStringList& lines) {
    return FirstLines(lines, kRefusedListed, u"ועוד %1 תיקים."_s);
  };
  QString text = u"הוכנו %1 תיקים מתוך %2."_s.arg(prepared).arg(chosen);
  if (!refused.isEmpty()) text += u"\nלא הוכנו %1 תיקים:\n"_s.arg(refused.size()) + listed(refused);
  if (!unrevalued_.isEmpty())
    text += u"\nסכומי %1 תיקים לא שוערכו במלואם (נשלחים בלי הצמדה וריבית מלאות):\n"_s.arg(unrevalued_.size()) +
            listed(unrevalued_);
  MsgBox(text, msg::OkOnly | msg::Exclamation | msg::Rtl, u"הכנת תיקים לבנק"_s);
}

// Both deletions end in a reload, even after a reported failure, so the grid shows what the
// database really holds. An unknown tag returns without touching anything.
void FormBankReport::ToolbarTikim_ButtonClick(const QString& tag) {
  const QString arbPath = ctx().paths.ArbBnkMdbPath;
  if (tag == u"DelTik"_s) {
    // The file deleted is the one the user sees as current; a grid that shows none deletes none.
    if (DataTikimToGo->rowCount() > 0) {
      const QModelIndex current = DBGridTikimToGo->currentIndex();
      // Without a current cell the first row is meant, the same one reloadPrepared makes current
      // by default. The key is read from the record itself, not from the text shown in a cell.
      const QString numTik = DataTikimToGo->recordsetAt(current.isValid() ? current.row() : 0).text(u"NUMTIK"_s);
      runReported([&] { ArbDeletePrepared(arbPath, numTik); });
    }
  } else if (tag == u"DelAll"_s) {
    // With no prepared file the button does nothing, whatever the other tables hold.
    bool any = false;
    // When this read fails `any` stays false, so nothing is deleted on the strength of a failed
    // check.
    runReported([&] { any = ArbPreparedFiles(arbPath).recordCount() > 0; });
    if (any) runReported([&] { ArbDeleteAllPrepared(arbPath); });
  } else {
    return;
  }
  reloadPrepared();
}

// Asks for everything before it writes: office details, path, and the replacing of an existing
// file. Leaving at one of these points means WriteArbFile has not been called, so the bank's file
// is untouched.
void FormBankReport::CmdLock_Click() {
  // The file's header and trailer carry the office's details for the bank: while there are none,
  // the lock asks for them first, and stops when they are not given.
  bool known = false;
  // A failed read stops the lock. It is not taken for missing details, which would open the entry
  // dialog because of a database error.
  if (!runReported([&] { known = ReadArbOffice(ctx().paths.ArbBnkMdbPath).has_value(); })) return;
  if (!known && !FormArbBank::EditOfficeDetails(this)) return;
  const QString path = saveDialog()(this, TextFileBank->text());
  if (path.isEmpty()) return;
  // Stored before the question below, so that after a refusal to replace the file the next lock
  // starts from the path just chosen.
  TextFileBank->setText(path);
  const QString title = u"נעילה"_s;
  // Only an explicit Yes goes on; another answer ends the lock. The default is the second button,
  // No, so a hasty Enter does not replace the file.
  if (QFileInfo::exists(path) &&
      MsgBox(u"הקובץ %1 קיים. להחליף אותו?"_s.arg(path), msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl,
             title) != MsgYes)
    return;
  ArbFileResult written;
  try {
    BusyCursor busy;
    written = WriteArbFile(ctx().paths.ArbBnkMdbPath, ctx().paths.MainMdbPath, ctx().login.WorkDate, path);
  } catch (const GviaError& e) {
    // A refusal names the file, table and field; the file at the path is left as it was.
    if (e.number() == err::General)
      MsgBox(e.description(), msg::OkOnly | msg::Critical | msg::Rtl, title);
    else
      ReportError(e);
    return;
  }
  // One report: a file written without some of the prepared files says so, naming them, and is
  // never reported as written whole.
  const QString report =
      u"הקובץ %1 נכתב: %2 תיקים, %3 שורות"_s.arg(path).arg(written.files).arg(written.lines);
  // Refused files do not undo the writing; they only change the report. Their list is cut at 20
  // here, not at the kRefusedListed of a preparation run.
  if (written.refused.isEmpty())
    MsgBox(report + u"."_s, msg::OkOnly | msg::Information | msg::Rtl, title);
  else
    MsgBox(
        report +
            u", ולא נכללו בו %1 תיקים שיש בהם ערכים שאינם נכנסים לשדותיהם:\n"_s.arg(written.refused.size()) +
            FirstLines(written.refused, 20, u"ועוד %1 תיקים."_s),
        msg::OkOnly | msg::Exclamation | msg::Rtl, title);
  // Reached only when a file was written, whole or with files left out. ShowFile takes the path
  // from TextFileBank, which was set to the chosen path above.
  ShowFile();
}

// Uses the path as it stands in the box, which the user may have edited since the last lock. A
// blank box opens nothing.
void FormBankReport::ShowFile() {
  const QString path = TextFileBank->text().trimmed();
  if (!path.isEmpty()) ShellOpenFile(path);
}

// The answer is dropped because nothing here depends on it; CmdLock_Click uses the same dialog's
// answer to decide whether to go on.
void FormBankReport::CmdArbBank_Click() { FormArbBank::EditOfficeDetails(this); }

void FormBankReport::CmdAdv_Click() {
  // show() does nothing for a window that is already visible, so raising and activating are needed
  // to bring it out from behind the others.
  FormAdvBnk* form = formInstance<FormAdvBnk>();
  form->show();
  form->raise();
  form->activateWindow();
}

}  // namespace gvia
