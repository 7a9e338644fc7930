/*
 * Lists the reminders of a chosen period, kind, status and workstation range, shows the current
 * one's details under the grid and lets the user open, complete, delete or snooze it. The filter
 * boxes become one query kept in MyTmpStr; refreshes and the printout run that kept query again,
 * so a box changed since has no effect until the filter is applied. Moving to another row starts a
 * very short timer, and its timeout fills the details and curDiaryNum_. Completing, deleting and
 * snoozing go through actOnShown, which compares the reminder with what the list showed before
 * acting.
 */
#include "diary/ui/DiaryWindows.h"

#include <QStyle>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"
#include "diary/ui/FormDiary.h"
#include "diary/ui/DiaryWidgets.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace diarywindows;

// ---- the index ----

FormIndexDiary::FormIndexDiary(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormIndexDiary"_s);
  setWindowTitle(u"תזכורות"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();
  auto* layout = new QVBoxLayout(this);
  auto* periods = new QHBoxLayout;
  // The captions stand in the order of DiaryPeriod's values: the button's index is cast straight
  // to the enum here and in filter(), so the two orders must change together.
  const QString captions[] = {u"עד היום"_s, u"לשבוע"_s, u"לחודש"_s, u"לתקופה מסוימת"_s};
  for (int i = 0; i < 4; ++i) {
    options_[i] = new QRadioButton(captions[i], this);
    options_[i]->setObjectName(u"OptionDiary(%1)"_s.arg(i));
    periods->addWidget(options_[i]);
    // clicked fires for the user's press but not for setChecked(), so choosePeriod can check a
    // button itself without being called again.
    connect(options_[i], &QRadioButton::clicked, this, [this, i] { choosePeriod(DiaryPeriod(i)); });
  }
  layout->addLayout(periods);
  frameDates_ = new QWidget(this);
  frameDates_->setObjectName(u"FrameDates"_s);
  auto* dates = new QFormLayout(frameDates_);
  from_ = new MaskEdBox(frameDates_);
  from_->setObjectName(u"MyMaskEdBox(0)"_s);
  to_ = new MaskEdBox(frameDates_);
  to_->setObjectName(u"MyMaskEdBox(1)"_s);
  // Both ends start on the working date, so a period of dates applied untouched covers that single
  // day.
  for (MaskEdBox* box : {from_, to_}) {
    box->setMask(u"##/##/####"_s);
    box->setFormat(kDmy);
    box->setBoxText(c.login.WorkDate.toString(kDmy));
  }
  dates->addRow(u"מתאריך :"_s, from_);
  dates->addRow(u"עד תאריך :"_s, to_);
  layout->addWidget(frameDates_);
  auto* filters = new QFormLayout;
  byKind_ = new QCheckBox(u"לפי סוג תזכורת :"_s, this);
  byKind_->setObjectName(u"CheckStatus"_s);
  kind_ = new QComboBox(this);
  kind_->setObjectName(u"ComboKind"_s);
  status_ = new QComboBox(this);
  status_->setObjectName(u"ComboStatus"_s);
  filters->addRow(byKind_, kind_);
  filters->addRow(u"לפי סטטוס :"_s, status_);
  for (int i = 0; i < 2; ++i) {
    aimda_[i] = new QLineEdit(this);
    aimda_[i]->setObjectName(u"TextAimda(%1)"_s.arg(i));
    aimda_[i]->setMaxLength(2);
  }
  // A login without a workstation covers the whole two-digit range, 00 to 99; any other login
  // starts with its own workstation at both ends.
  aimda_[0]->setText(c.login.AimdaNum.isEmpty() ? u"00"_s : c.login.AimdaNum);
  aimda_[1]->setText(c.login.AimdaNum.isEmpty() ? u"99"_s : c.login.AimdaNum);
  // Typing the lower workstation copies it to the upper one, so "05" alone means 05 to 05; the
  // upper can then be raised to "09" without touching the lower. textEdited ignores setText(), so
  // the starting values above are not echoed.
  connect(aimda_[0], &QLineEdit::textEdited, aimda_[1], &QLineEdit::setText);
  filters->addRow(u"מ-עמדה :"_s, aimda_[0]);
  filters->addRow(u"עד-עמדה :"_s, aimda_[1]);
  auto* show = new QPushButton(u"הצג"_s, this);
  show->setObjectName(u"CmdFilter"_s);
  filters->addRow(show);
  layout->addLayout(filters);
  caption_ = named(u"LabelGridCaption"_s, this);
  layout->addWidget(caption_);
  grid_ = new QTableView(this);
  grid_->setObjectName(u"DBGridDiary"_s);
  // Only these columns are shown, but the query's rows must also carry NUM, JUDGENAME, Memo and
  // SOGBITMISH, which FindLabels and actOnShown read from the recordset by name.
  model_ = new RecordsetModel({{u"StatusName"_s, u"סטטוס"_s, {}},
                               {u"DiarySog"_s, u"סוג תזכורת"_s, {}},
                               {u"TIME"_s, u"שעה"_s, u"hh:mm AP"_s},
                               {u"TAR"_s, u"תאריך"_s, kDmy},
                               {u"TIKNUM"_s, u"תיק פנימי"_s, {}},
                               {u"AIMDA"_s, u"עמדה"_s, {}}},
                              this);
  grid_->setModel(model_);
  SetUpReadOnlyGrid(grid_);
  layout->addWidget(grid_, 1);
  auto* details = new QFormLayout;
  judge_ = named(u"LabelJudge"_s, this);
  court_ = named(u"LabelCourt"_s, this);
  remDate_ = named(u"LabelRemDate"_s, this);
  remTime_ = named(u"LabelRemTime"_s, this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(u"TextMemo"_s);
  memo_->setReadOnly(true);  // the list shows the entry; changes go through "עדכון"
  details->addRow(u"אצל שופט :"_s, judge_);
  details->addRow(u"בבית משפט :"_s, court_);
  details->addRow(u"להזכיר בתאריך :"_s, remDate_);
  details->addRow(u"בשעה :"_s, remTime_);
  details->addRow(u"תזכורת"_s, memo_);
  layout->addLayout(details);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(actionsToolbar(
      this, [this](const QString& key) { action(key); }, [this](int k) { snooze(k); }));
  QPushButton* print = printButton(u"ToolbarPrint"_s, u"הדפס"_s, this);
  // The printout reads the kept query anew instead of copying the grid, so it holds the reminders
  // as they are stored at that moment.
  connect(print, &QPushButton::clicked, this, [this] {
    Recordset rows;
    runReported([&] { rows = RunDiaryQuery(ctx().paths.MainMdbPath, MyTmpStr); });
    printDiary(rows, caption_->text());
  });
  bottom->addWidget(print);
  auto* end = new QPushButton(u"סיום"_s, this);
  end->setObjectName(u"ToolbarEnd"_s);
  bottom->addWidget(end);
  layout->addLayout(bottom);

  // Starting a running timer restarts it, so a burst of row changes ends in one FindLabels call,
  // and one read of the entry, instead of one for each row passed.
  timer_ = new QTimer(this);
  timer_->setObjectName(u"Timer1"_s);
  timer_->setSingleShot(true);
  timer_->setInterval(1);
  connect(timer_, &QTimer::timeout, this, &FormIndexDiary::FindLabels);
  // The selection model exists only once setModel() has run, and another setModel() would replace
  // it and lose this connection. The overload without arguments drops the signal's indexes and
  // keeps the interval set above.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, timer_,
          qOverload<>(&QTimer::start));
  connect(show, &QPushButton::clicked, this, &FormIndexDiary::CmdFilter_Click);
  connect(end, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == from_ || field == to_) CheckDateField(static_cast<QLineEdit*>(field));
  });

  // The lists are filled before the first CmdFilter_Click, which reads their current positions; if
  // the reading fails, the empty boxes count as position 0 in filter().
  runReported([&] {
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY"_s, kind_);
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY_STATUS"_s, status_);
  });
  // setChecked() does not emit clicked, so choosePeriod does not run here and the date frame has
  // to be hidden by hand.
  options_[0]->setChecked(true);
  frameDates_->hide();
  CmdFilter_Click();
  timer_->start();
}

// Collects the boxes as they stand, without checking them; the dates go along as text whatever the
// period, and CmdFilter_Click checks them first when they matter. Kind and status are list
// positions, and the -1 of a box with no choice becomes 0.
DiaryIndexFilter FormIndexDiary::filter() const {
  DiaryIndexFilter f;
  for (int i = 0; i < 4; ++i)
    if (options_[i]->isChecked()) f.period = DiaryPeriod(i);
  f.fromText = from_->boxText();
  f.toText = to_->boxText();
  f.byKind = byKind_->isChecked();
  f.kind = std::max(0, kind_->currentIndex());
  f.status = std::max(0, status_->currentIndex());
  // Workstations are stored in two digits: "1" looks for "01", as the other diary lists read it.
  f.aimdaFrom = codeKey(aimda_[0]->text().trimmed());
  f.aimdaTo = codeKey(aimda_[1]->text().trimmed());
  return f;
}

void FormIndexDiary::CmdFilter_Click() {
  // A period of dates runs only on two dates, as the date boxes read them; one that holds none is
  // refused in words rather than leaving the list as it was.
  if (options_[int(DiaryPeriod::Range)]->isChecked())
    for (MaskEdBox* box : {from_, to_})
      if (!RequiredDate(box)) return;
  // The period is reckoned from the login's working date, not the computer's clock. A null query
  // returns before MyTmpStr is replaced, so later refreshes go on with the last good one.
  const DiaryQuery q = BuildDiaryIndexQuery(filter(), ctx().login.WorkDate);
  if (q.isNull()) return;
  MyTmpStr = q;
  caption_->setText(q.caption);
  rerun();
}

// Runs the kept query and goes back to the first row, so a caller that wants another row must move
// there afterwards. When the query fails, the model keeps its former rows. FindLabels is called
// directly so that the details and curDiaryNum_ are already right on return, without waiting for
// the timer.
void FormIndexDiary::rerun() {
  runReported([&] { model_->setRecordset(RunDiaryQuery(ctx().paths.MainMdbPath, MyTmpStr)); });
  if (model_->rowCount() > 0) goToRow(grid_, 0);
  FindLabels();
}

// Falls back to row 0 when the grid has no current row. It also sets curDiaryNum_, the number the
// update action opens, and an empty list resets it to 0.
void FormIndexDiary::FindLabels() {
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  // The details are the current reminder's alone: what it leaves empty shows empty, and an
  // empty list shows none.
  for (QLabel* label : {judge_, court_, remDate_, remTime_}) label->clear();
  memo_->clear();
  if (model_->rowCount() == 0) {
    curDiaryNum_ = 0;
    return;
  }
  const Recordset& rs = model_->recordsetAt(row);
  curDiaryNum_ = rs.toInt(u"NUM"_s);
  judge_->setText(rs.text(u"JUDGENAME"_s));
  memo_->setPlainText(rs.text(u"Memo"_s));
  // Court code "00" is shown as blank without a lookup; another non-empty code is turned into its
  // name.
  const QString court = rs.text(u"SOGBITMISH"_s);
  if (!court.isEmpty())
    court_->setText(court == u"00"_s ? QString()
                                     : SeekCodeName(ctx().paths.MainMdbPath, u"SOGBITMISHPT"_s, court));
  // The date and time to remind are read from the entry itself by its number, not from the list's
  // row; when no entry comes back, both labels stay cleared.
  const auto entry = LoadDiaryEntry(ctx().paths.MainMdbPath, curDiaryNum_);
  if (entry && entry->remTar.isValid()) remDate_->setText(entry->remTar.toString(kDmy));
  if (entry && entry->remTime.isValid()) remTime_->setText(entry->remTime.toString(u"HH:mm"_s));
}

// Only prepares the choice: the list stays as it is until CmdFilter_Click runs.
void FormIndexDiary::choosePeriod(DiaryPeriod period) {
  options_[int(period)]->setChecked(true);
  frameDates_->setVisible(period == DiaryPeriod::Range);
  if (period == DiaryPeriod::Range) {
    // The button must already be checked here, because filter() finds the period by asking the
    // buttons.
    caption_->setText(DiaryIndexCaption(filter()));
    from_->setFocus();
    from_->selectAll();
  }
}

// Shows one day by giving the range the same date at both ends. The period is chosen first so that
// CmdFilter_Click finds the range checked and reads these dates.
void FormIndexDiary::showDay(const QDate& day) {
  choosePeriod(DiaryPeriod::Range);
  from_->setBoxText(day.toString(kDmy));
  to_->setBoxText(day.toString(kDmy));
  CmdFilter_Click();
}

// Whatever was done, the list is read again at the end, except where actOnShown has already done
// so. "Delay" itself does nothing, since the chosen delay arrives through snooze().
void FormIndexDiary::action(const QString& key) {
  if (key == u"Delay"_s) return;
  const QString path = ctx().paths.MainMdbPath;
  if (key == u"Update"_s) {
    OpenDiaryForUpdate(curDiaryNum_, this);
  } else if (key == u"Done"_s) {
    // True means the list was reread and stands on the changed reminder; another rerun() would
    // send the user back to the first row.
    if (actOnShown([&](const HeldRow& row) { MarkReminderDone(path, row, true); }, u"לא סומנה כבוצעה"_s,
                   u"ביצעתי"_s))
      return;
  } else if (key == u"Del"_s) {
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    const int answer = MsgBox(u"האם אתה בטוח שברצונך למחוק תזכורת זו ?"_s,
                              msg::Question | msg::YesNo | msg::Rtl | msg::DefaultButton2, u"מחיקה תזכורת"_s);
    if (answer == MsgYes &&
        actOnShown([&](const HeldRow& row) { DeleteReminder(path, row); }, u"לא נמחקה"_s, u"מחיקה תזכורת"_s))
      return;
  }
  rerun();
}

// The delay is given the computer's present date and time, not the working date. The result of
// actOnShown is not needed, as no rerun() follows that would have to be skipped.
void FormIndexDiary::snooze(int choice) {
  actOnShown(
      [&](const HeldRow& row) {
        SnoozeReminder(ctx().paths.MainMdbPath, row, choice, QDateTime::currentDateTime());
      },
      u"לא נדחתה"_s, u"השהה ל"_s);
}

// Acts on the reminder of the current row as the list showed it. One changed meanwhile at
// another workstation is left as it is: the list is read again, the reminder shown as it now
// stands and the office told, and true is returned. One deleted there counts as done with.
bool FormIndexDiary::actOnShown(const std::function<void(const HeldRow&)>& act, const QString& notDone,
                                const QString& title) {
  if (model_->rowCount() == 0) return false;
  const QString path = ctx().paths.MainMdbPath;
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  // Holds the reminder as the list showed it, so that the action can tell whether the stored one
  // has changed since the user saw it.
  HeldRow shown;
  if (!runReported([&] { shown = HeldReminder(path, model_->recordsetAt(row)); })) return false;
  // A reminder acted on here, or deleted meanwhile, is no longer the one the due list shows.
  const int shownNum = shown.asRead.value(u"NUM"_s).toInt();
  // The number is captured by value before acting, so it does not depend on the rows, which may be
  // reread. When no due list is loaded there is nothing to take off.
  const auto takeOffDueList = [shownNum] {
    if (FormDiaryList* due = loadedForm<FormDiaryList>()) due->TakeOff(shownNum);
  };
  // Three outcomes: a saved action takes the reminder off the due list and returns false, so
  // action() refreshes the list; a changed record goes on below; any other result returns false
  // with the due list untouched.
  const SaveRun run = runHeldSave([&] { act(shown); });
  if (run == SaveRun::Saved) takeOffDueList();
  if (run != SaveRun::RecordChanged) return false;
  // An empty value after a successful read means the reminder was deleted, while a failed read
  // leaves through the return and changes nothing.
  std::optional<Recordset> now;
  if (!runReported([&] { now = ReminderNow(path, shown); })) return false;
  if (!now) {
    takeOffDueList();
    return false;
  }
  // rerun() ends on the first row and the change may have moved the reminder, so it is looked for
  // by its number rather than by its old row.
  rerun();
  const int num = now->toInt(u"NUM"_s);
  for (int i = 0; i < model_->rowCount(); ++i)
    if (model_->recordsetAt(i).toInt(u"NUM"_s) == num) {
      // The details are filled at once so that they already show the new state while the message
      // below is open.
      goToRow(grid_, i);
      FindLabels();
      break;
    }
  MsgRtl(u"התזכורת שונתה בינתיים בתחנה אחרת, ולכן %1. הרשימה מציגה אותה עכשיו כפי שהיא שמורה."_s.arg(notDone), title,
         msg::Exclamation);
  return true;
}

// Reads the list again so that it takes in what was saved in the entry window; the current row
// returns to the first.
void FormIndexDiary::diaryEntryClosed() { rerun(); }

}  // namespace gvia
