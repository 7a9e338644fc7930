/*
 * Opens the diary's windows and implements two of them: the list of due reminders and the grid of
 * execution-office reminders. The free functions fetch a window through formInstance, fill or
 * point it, then show and raise it; where a caller is given, it goes into PvsForm so that the
 * entry window can tell it to refresh on closing. In the due list, rows arrive through appendRows,
 * held_ keeps each reminder as it was read, and the toolbar's actions write through runHeldSave
 * with that copy, so a reminder changed at another workstation is shown again instead of
 * overwritten. The execution-office grid applies the same rule to one row at a time, on F9. In
 * both windows a short single-shot timer fills the details after the current row changes.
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
#include "core/ui/RecordsetModel.h"
#include "core/ui/WindowRegistry.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWidgets.h"
#include "diary/ui/FormDiary.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace diarywindows;

// ---- openers ----

void OpenDiaryForUpdate(int num, QWidget* caller) {
  // The entry is read once before any window is touched: a failed read and a number no longer
  // stored both end here, so the entry window never opens on an entry that is not there.
  if (!runReported([&] {
        if (!LoadDiaryEntry(ctx().paths.MainMdbPath, num)) num = 0;
      }) ||
      num == 0)
    return;
  FormDiary* form = formInstance<FormDiary>();
  form->GetFields(num);
  // FormDiary::closeEvent calls diaryEntryClosed() on this widget if it has such a slot, which is
  // how the caller's details are refreshed after the update.
  form->PvsForm = caller;
  form->show();
  form->raise();
}

// An entry with no file: the number "000000" stands for none, and the target time starts at the
// present time.
void OpenDiaryNew(QWidget* caller) {
  FormDiary* form = formInstance<FormDiary>();
  form->PvsForm = caller;
  form->openForAdd(u"000000"_s, QTime::currentTime());
}

void OpenDiaryIndex(QWidget* caller) {
  // Has to be asked before formInstance, which would create the window and make the answer true
  // every time. Only a window that was already open is switched back to the period up to today.
  const bool loaded = loadedForm<FormIndexDiary>() != nullptr;
  FormIndexDiary* form = formInstance<FormIndexDiary>();
  form->PvsForm = caller;
  form->show();
  form->raise();
  if (loaded) form->choosePeriod(DiaryPeriod::UntilToday);
}

// Goes straight to the notice's check command without showing the notice or its countdown.
void OpenDiaryList() { formInstance<FormRemind>()->CmdCheck_Click(); }

void OpenExecRemindersReport() {
  FormTReminds* form = formInstance<FormTReminds>();
  // An empty recordset clears what an earlier use left in the grid; rows come only once the filter
  // button is pressed.
  form->setRows(Recordset(), true);
  form->show();
  form->raise();
}

void ConnectDiaryWindows() {
  // The file register's reminder step: a new entry for the new file.
  AddGuidedSteps([](const QString& tag) { return tag == u"tezcoret"_s; },
                 [](QWidget* caller, const QString&, const QString&, const QString&) {
                   FormDiary* form = formInstance<FormDiary>();
                   form->PvsForm = caller;
                   // The file number is read from the context when the step runs, not when it is
                   // registered, so the entry belongs to the file that is current at that moment.
                   form->openForAdd(ctx().file.CurTikNum, QTime::currentTime());
                   form->raise();
                   form->activateWindow();
                 });
}

void ShowDueDiaryNotice(int count) {
  FormRemind* notice = formInstance<FormRemind>();
  notice->setCount(count);
  // The notice comes to the front, over the main window.
  notice->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Changing a window flag hides a visible window in Qt, so show() must come after it, even when
  // the notice is already up.
  notice->show();
  notice->raise();
  notice->activateWindow();
}

void ShowDueExecReminders(const Recordset& rows) {
  FormTReminds* form = formInstance<FormTReminds>();
  // The rows come from the caller, so the filter frame is hidden; the menu's report opens the same
  // window with it visible.
  form->setRows(rows, false);
  form->show();
  form->raise();
  form->activateWindow();
}

void OpenDiaryIndexForDay(const QDate& day, QWidget* caller) {
  FormIndexDiary* form = formInstance<FormIndexDiary>();
  form->PvsForm = caller;
  form->show();
  form->raise();
  // Runs after show(), so the day given is the last choice applied to the index, whatever period
  // it held before.
  form->showDay(day);
}

// ---- the list of due reminders ----

FormDiaryList::FormDiaryList(QWidget* parent) : QWidget(parent, Qt::Window) {
  // Builds the list, the details under it and the buttons, then wires the timer that fills the
  // details.
  setObjectName(u"FormDiaryList"_s);
  setWindowTitle(u"תזכורות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(u"ListViewDiary"_s);
  list_->setRootIsDecorated(false);
  // The column order is relied on by number throughout the class: 0 is the tick, 1 the kind, 2 the
  // time, 3 the date, 4 the execution-office file, 5 the internal file and 6 the diary number.
  // Moving a column means changing each text(n) and the text lists in appendRows and actOnTicked.
  list_->setHeaderLabels(
      {u"סמן"_s, u"סוג"_s, u"שעה"_s, u"תאריך"_s, u"תיק הוצל\"פ"_s, u"תיק פנימי"_s, u"מס\"ד"_s});
  // With sorting on, a row's position says nothing about which reminder it is, so reminders are
  // found by the number in column 6 and held_ is keyed by that number.
  list_->setSortingEnabled(true);
  layout->addWidget(list_, 1);
  markAll_ = new QCheckBox(u"סמן/בטל הכל"_s, this);
  markAll_->setObjectName(u"CheckMarkAll"_s);
  layout->addWidget(markAll_);
  auto* details = new QFormLayout;
  count_ = named(u"LabelRemCount"_s, this);
  tik_ = named(u"LabelTik"_s, this);
  zoci_ = named(u"LabelZoci"_s, this);
  hiav_ = named(u"LabelHiav"_s, this);
  court_ = named(u"LabelCourt"_s, this);
  judge_ = named(u"LabelJudge"_s, this);
  remDate_ = named(u"LabelRemDate"_s, this);
  remTime_ = named(u"LabelRemTime"_s, this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(u"TextRemind"_s);
  memo_->setReadOnly(true);
  details->addRow(u"תזכורות חדשות :"_s, count_);
  details->addRow(u"מס' תיק:"_s, tik_);
  details->addRow(u"זוכה עיקרי :"_s, zoci_);
  details->addRow(u"חייב עיקרי :"_s, hiav_);
  details->addRow(u"בבית משפט :"_s, court_);
  details->addRow(u"אצל שופט :"_s, judge_);
  details->addRow(u"להזכיר ביום:"_s, remDate_);
  details->addRow(u"ב שעה:"_s, remTime_);
  details->addRow(memo_);
  layout->addLayout(details);
  auto* bottom = new QHBoxLayout;
  auto* hozlp = new QPushButton(u"תיק הוצל\"פ"_s, this);
  hozlp->setObjectName(u"CmdHozlp"_s);
  hozlp->setEnabled(WindowRegistry::has(u"FormTQuery2"_s));
  connect(hozlp, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = list_->currentItem();
    // The list shows this number with dashes and the target window is given it without them. A
    // reminder with no execution-office file gives an empty string and the click does nothing.
    const QString tik = item ? RemoveDashes(item->text(4)).trimmed() : QString();
    if (!tik.isEmpty() && WindowRegistry::has(u"FormTQuery2"_s)) WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, tik});
  });
  auto* pneme = new QPushButton(u"תיק פנימי"_s, this);
  pneme->setObjectName(u"CmdPneme"_s);
  pneme->setEnabled(bool(fileLinks().showFileCard));
  connect(pneme, &QPushButton::clicked, this, &FormDiaryList::openFileCard);
  bottom->addWidget(hozlp);
  bottom->addWidget(pneme);
  QPushButton* print = printButton(u"ToolbarPrint"_s, u"הדפס"_s, this);
  connect(print, &QPushButton::clicked, this, [] {
    // The printout runs its own query for the workstation's login and diary state, so it does not
    // depend on the ticks or on the order the list is sorted in.
    const DiaryQuery q = DueListPrintQuery(ctx().paths.MainMdbPath, ctx().login, ctx().diary);
    Recordset rows;
    runReported([&] { rows = RunDiaryQuery(ctx().paths.MainMdbPath, q); });
    printDiary(rows, q.caption);
  });
  bottom->addWidget(print);
  bottom->addWidget(actionsToolbar(
      this, [this](const QString& key) { action(key); }, [this](int k) { snooze(k); }));
  layout->addLayout(bottom);
  ClearLabels();

  timer_ = new QTimer(this);
  timer_->setObjectName(u"TimerShowRem"_s);
  timer_->setSingleShot(true);
  // Each change of the current row restarts this one-millisecond timer, so a burst of changes, as
  // when several rows are removed in a loop, leads to one read of the details, for the row that is
  // current at the end.
  timer_->setInterval(1);
  connect(timer_, &QTimer::timeout, this, &FormDiaryList::ShowRem);
  connect(list_, &QTreeWidget::currentItemChanged, timer_, qOverload<>(&QTimer::start));
  connect(markAll_, &QCheckBox::toggled, this, [this](bool on) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
      list_->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  });
}

// Adds the reminders a check has found, or refreshes those already listed, matching them by
// number. If 12 is listed and comes again, its row gets new texts in columns 1 to 6 and no second
// row appears.
void FormDiaryList::appendRows(const QList<DueListRow>& rows) {
  for (const DueListRow& r : rows) {
    const QStringList texts{
        QString(), r.kindText, r.time, r.tar, r.tikHozlp, r.tikNum, QString::number(r.num)};
    // A number listed already that the check raises again is another reminder now (the one
    // listed was deleted where the list does not see it, and a new one took its number) or the
    // one listed as changed since: its row shows it as it now stands, never twice.
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < list_->topLevelItemCount() && !item; ++i)
      if (list_->topLevelItem(i)->text(6) == texts.at(6)) item = list_->topLevelItem(i);
    if (item) {
      for (int column = 1; column < texts.size(); ++column) item->setText(column, texts.at(column));
      // Clears the mark ShowRem sets, since the details shown earlier belonged to the row's former
      // contents.
      item->setData(0, Qt::UserRole, QVariant());
    } else {
      item = new QTreeWidgetItem(list_, texts);
    }
    // Applies to refreshed rows too: a tick given to the old contents must not carry an action
    // over to the new ones. For a new row this call is also what makes the check box appear.
    item->setCheckState(0, Qt::Unchecked);
    // Replaces any older copy under the same number, so an action is checked against what the row
    // shows now.
    held_.insert(r.num, r.held);
  }
  // The first row is chosen only when none is current, so reminders arriving while the user reads
  // one do not move the selection.
  if (!list_->currentItem() && list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  updateCount();
}

// Opens the card of the current row's internal file. It returns quietly when there is no row, no
// card window or no file number.
void FormDiaryList::openFileCard() {
  const QTreeWidgetItem* row = list_->currentItem();
  if (!row || !fileLinks().showFileCard) return;
  const QString tikNum = row->text(5).trimmed();
  if (tikNum.isEmpty()) return;
  std::optional<TikRecord> file;
  // A file deleted since the reminder was set has no card to show.
  if (!runReported([&] { file = ReadTik(ctx().paths.MainMdbPath, tikNum); }) || !file) return;
  // The call below passes only this window, so the file reaches the card through the context; both
  // its number and its type are set first. They are set only after the file was found, so a failed
  // read leaves the current file as it was.
  ctx().file.CurTikNum = file->TikNum;
  ctx().file.CurSogTik = file->Sog_Tik;
  fileLinks().showFileCard(this);
}

void FormDiaryList::updateCount() { count_->setText(QString::number(list_->topLevelItemCount())); }

// Blanks the details before an action removes rows. The file label goes to "000000", the number
// for no file, not to empty text.
void FormDiaryList::ClearLabels() {
  tik_->setText(u"000000"_s);
  for (QLabel* label : {zoci_, hiav_, court_, judge_, remDate_, remTime_}) label->clear();
  memo_->clear();
}

// Fills the details from the database for the current row. It runs from the timer, after
// appendRows and the removals are finished, and again when an entry window opened from here
// closes. With no current row the labels are left as they are.
void FormDiaryList::ShowRem() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item) return;
  item->setData(0, Qt::UserRole, 2);  // its details were shown
  const QString tik = item->text(5);
  tik_->setText(tik);
  runReported([&] {
    const ReminderDetails d = GetReminderDetails(ctx().paths.MainMdbPath, tik, item->text(6).toInt());
    memo_->setPlainText(d.memo);
    remDate_->setText(d.remDate);
    remTime_->setText(d.remTime);
    judge_->setText(d.judge);
    court_->setText(d.court);
    zoci_->setText(d.zoci);
    hiav_->setText(d.hiav);
  });
}

// Acts on each ticked reminder as the list showed it, and drops it from the list (one deleted
// meanwhile at another workstation too). One changed there is left as it is: it stays listed as it
// now stands, no longer ticked, for the office to look at and act on again, and the office is told.
void FormDiaryList::actOnTicked(const std::function<void(const HeldRow&)>& act, const QString& notDone,
                                const QString& title) {
  // The caller supplies the write and the words for the message; this method decides, row by row,
  // what becomes of the list.
  const QString path = ctx().paths.MainMdbPath;
  QStringList changed;
  // Goes from the bottom up so that taking row i out does not shift the rows still to be visited.
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    const int num = item->text(6).toInt();
    // The reminder as it was listed, not as it is stored now: runHeldSave needs that copy to
    // report RecordChanged when another workstation has altered it.
    const HeldRow shown = held_.value(num);
    const SaveRun run = runHeldSave([&] { act(shown); });
    // A failed write ends the loop but not the method: rows handled before it stay removed, this
    // one and those above it keep their ticks, and the count and message below are still brought
    // up to date.
    if (run == SaveRun::Failed) break;
    if (run == SaveRun::RecordChanged) {
      std::optional<DueListRow> now;
      // Reads the reminder again. If it no longer exists, now stays empty and the row is dropped
      // below like one that was acted on; if the read itself fails, the row stays listed and
      // ticked.
      if (!runReported([&] {
            if (const std::optional<Recordset> stored = ReminderNow(path, shown)) now = DueListRowOf(path, *stored);
          }))
        break;
      if (now) {
        const QStringList texts{QString(), now->kindText, now->time, now->tar, now->tikHozlp, now->tikNum,
                                QString::number(now->num)};
        for (int column = 1; column < texts.size(); ++column) item->setText(column, texts.at(column));
        item->setCheckState(0, Qt::Unchecked);
        // The fresh copy has to replace the old one along with the texts, or ticking the row again
        // would be refused as changed once more.
        held_.insert(num, now->held);
        RelistShownReminder(ctx().diary, *now);
        // Prepending undoes the bottom-up order: with changed rows at positions 1 and 4, row 4 is
        // met first, yet the message names row 1 first.
        changed.prepend(QString::number(num));
        continue;
      }
    }
    held_.remove(num);
    ForgetShownReminder(ctx().diary, num);
    delete list_->takeTopLevelItem(i);
  }
  updateCount();
  // The callers cleared the labels, and the current row may be the same as before, in which case
  // no change signal comes; starting the timer here fills the details in either case.
  timer_->start();
  if (!changed.isEmpty())
    MsgRtl(u"תזכורות שסומנו שונו בינתיים בתחנה אחרת (מס' %1), ולכן %2. הרשימה מציגה אותן עכשיו כפי שהן "
           "שמורות, ואפשר לסמן אותן שוב."_s.arg(changed.join(u", "_s), notDone),
           title, msg::Exclamation);
}

// Handles the toolbar by key. "Update" opens the current row, whether ticked or not, while "Done"
// and "Del" act on the ticked rows; any other key only takes the ticked rows off the list.
void FormDiaryList::action(const QString& key) {
  if (list_->topLevelItemCount() == 0) return;
  const QString path = ctx().paths.MainMdbPath;
  if (key == u"Update"_s) {
    // The number is read from the current row before dropTicked, which may delete that very row.
    if (QTreeWidgetItem* item = list_->currentItem()) OpenDiaryForUpdate(item->text(6).toInt(), this);
    dropTicked();
  } else if (key == u"Done"_s) {
    ClearLabels();
    actOnTicked([&](const HeldRow& row) { MarkReminderDone(path, row, false); }, u"לא סומנו כבוצעו"_s,
                u"ביצעתי"_s);
  } else if (key == u"Del"_s) {
    // Asked once for all the ticked rows; anything but yes leaves the list and the labels
    // untouched.
    const int answer = MsgBox(u"האם למחוק תזכורת זאת ?"_s, msg::Question | msg::YesNo | msg::Rtl, u"מחיקה"_s);
    if (answer != MsgYes) return;
    ClearLabels();
    actOnTicked([&](const HeldRow& row) { DeleteReminder(path, row); }, u"לא נמחקו"_s, u"מחיקה"_s);
  } else {
    dropTicked();
  }
}

// Takes the ticked rows off the list without writing to the reminders themselves. A row leaves
// three places together: the tree, held_ and the shown reminders in ctx().diary.
void FormDiaryList::dropTicked() {
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i)
    if (list_->topLevelItem(i)->checkState(0) == Qt::Checked) {
      const int num = list_->topLevelItem(i)->text(6).toInt();
      held_.remove(num);
      ForgetShownReminder(ctx().diary, num);
      delete list_->takeTopLevelItem(i);
    }
  updateCount();
  timer_->start();
}

// Removes one reminder by number; the entry window calls it after a successful update. A number
// that is not listed removes no row, but its shown state is still forgotten.
void FormDiaryList::TakeOff(int num) {
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i)
    if (list_->topLevelItem(i)->text(6).toInt() == num) delete list_->takeTopLevelItem(i);
  held_.remove(num);
  ForgetShownReminder(ctx().diary, num);
  updateCount();
  timer_->start();
}

// Postpones the ticked reminders by the toolbar's choice. The present time is taken separately for
// each row, at the moment it is written.
void FormDiaryList::snooze(int choice) {
  if (list_->topLevelItemCount() == 0) return;
  ClearLabels();
  actOnTicked(
      [&](const HeldRow& row) {
        SnoozeReminder(ctx().paths.MainMdbPath, row, choice, QDateTime::currentDateTime());
      },
      u"לא נדחו"_s, u"השהה ל"_s);
}

void FormDiaryList::closeEvent(QCloseEvent* event) {
  // Forgets all the shown reminders at once, where the other ways of leaving the list forget them
  // one number at a time.
  ForgetShownReminders(ctx().diary);
  event->accept();
}

// ---- reminders of execution-office files ----

FormTReminds::FormTReminds(QWidget* parent) : QWidget(parent, Qt::Window) {
  // Builds the filter, the grid and the buttons. In each pair of filter boxes index 0 is the lower
  // bound and 1 the upper.
  setObjectName(u"FormTReminds"_s);
  setWindowTitle(u"תזכורות בתיקי הוצל\"פ בתקשורת"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();
  auto* layout = new QVBoxLayout(this);
  frameFilter_ = new QWidget(this);
  frameFilter_->setObjectName(u"FrameFilter"_s);
  auto* form = new QFormLayout(frameFilter_);
  // Made in the frame's order, the order Tab takes them in: both dates, both files, both
  // workstations.
  for (int i = 0; i < 2; ++i) {
    // Both dates start at the work date, so the filter covers that single day until one of them is
    // changed.
    dates_[i] = new QLineEdit(c.login.WorkDate.toString(kDmy), frameFilter_);
    dates_[i]->setObjectName(u"DTPicker"_s + QString::number(i + 1));
  }
  for (int i = 0; i < 2; ++i) {
    tik_[i] = new MaskEdBox(frameFilter_);
    tik_[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    tik_[i]->setMask(u"##-#####-##-#"_s);
  }
  for (int i = 0; i < 2; ++i) {
    aimda_[i] = new QLineEdit(i == 0 ? u"00"_s : u"99"_s, frameFilter_);
    aimda_[i]->setObjectName(u"TextAimda(%1)"_s.arg(i));
  }
  // The file numbers start at the lowest and highest the mask can hold, and the workstations at 00
  // and 99, so an untouched filter narrows by date alone.
  tik_[0]->setBoxText(u"00-00000-00-0"_s);
  tik_[1]->setBoxText(u"99-99999-99-9"_s);
  form->addRow(u"מ-תאריך :"_s, dates_[0]);
  form->addRow(u"עד-תאריך :"_s, dates_[1]);
  form->addRow(u"מ-תיק :"_s, tik_[0]);
  form->addRow(u"עד-תיק :"_s, tik_[1]);
  form->addRow(u"מ-עמדה :"_s, aimda_[0]);
  form->addRow(u"עד-עמדה :"_s, aimda_[1]);
  status_ = new QComboBox(frameFilter_);
  status_->setObjectName(u"ComboStatus"_s);
  // The position in this list is what filter() sends as the status: 0 for all, 1 for done, 2 for
  // not done. Reordering the texts would change what the filter selects.
  status_->addItems({u"כל הסטטוסים"_s, u"תזוכורות שבוצעו"_s, u"תשכורות שלא בוצעו!"_s});
  form->addRow(u"סטטוס :"_s, status_);
  auto* filterButton = new QPushButton(u"סינון"_s, frameFilter_);
  filterButton->setObjectName(u"Command1"_s);
  form->addRow(filterButton);
  layout->addWidget(frameFilter_);
  grid_ = new QTableView(this);
  grid_->setObjectName(u"DBGridRemind"_s);
  // The names are the recordset's own columns; TIK_NUM and AIMDA_NUM are also read by name below,
  // so a query that fills this grid has to return them.
  model_ = new RecordsetModel({{u"SIMON"_s, u"בוצעה"_s, {}},
                               {u"REM"_s, u"טקסט להזכיר"_s, {}},
                               {u"TIME"_s, u"בשעה"_s, u"HH:mm"_s},
                               {u"TAR"_s, u"בתאריך"_s, kDmy},
                               {u"TIK_NUM"_s, u"מס. תיק"_s, {}},
                               {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                              this);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // F9 is caught here before the grid handles the key itself; see eventFilter.
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(new QLabel(u"ללחוץ F9  כדי לציין שהתזכורת בוצעה ."_s, this));
  aimdaName_ = named(u"LabelAimdaName"_s, this);
  auto* name = new QFormLayout;
  name->addRow(u"שם עמדה :"_s, aimdaName_);
  layout->addLayout(name);
  auto* buttons = new QHBoxLayout;
  auto* gotoTik = new QPushButton(u"כניסה לתיק"_s, this);
  gotoTik->setObjectName(u"CmdGotoTik"_s);
  gotoTik->setEnabled(WindowRegistry::has(u"FormTQuery2"_s));
  connect(gotoTik, &QPushButton::clicked, this, [this] {
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid() || !WindowRegistry::has(u"FormTQuery2"_s)) return;
    WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, model_->recordsetAt(current.row()).text(u"TIK_NUM"_s)});
  });
  auto* cancel = new QPushButton(u"סגור"_s, this);
  cancel->setObjectName(u"CmdCancel"_s);
  QPushButton* print = printButton(u"CmdPrint"_s, u"הדפסה"_s, this);
  connect(print, &QPushButton::clicked, this, [this] {
    // Nothing selected yet (opened from the menu, no filter): nothing to print.
    if (model_->rowCount() == 0) return;
    runReported([&] {
      // Takes the rows from the model, so the report holds what the grid was last filled with,
      // without a new query.
      report::Report r(report::DataReportTRemind(), model_->recordset());
      r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
      ShowReport(std::move(r));
    });
  });
  buttons->addWidget(gotoTik);
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  auto* timer = new QTimer(this);
  timer->setObjectName(u"Timer1"_s);
  timer->setSingleShot(true);
  // Moving quickly through the rows restarts the timer, so the workstation's name is looked up
  // once the movement pauses for ten milliseconds, not for each row passed.
  timer->setInterval(10);
  connect(timer, &QTimer::timeout, this, [this] {
    // The current reminder's workstation alone: none when it names none.
    aimdaName_->clear();
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid()) return;
    const QString code = model_->recordsetAt(current.row()).text(u"AIMDA_NUM"_s);
    if (!code.isEmpty()) aimdaName_->setText(GetAimdaName(code));
  });
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would be to a different object or to none.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, timer,
          qOverload<>(&QTimer::start));
  connect(filterButton, &QPushButton::clicked, this, &FormTReminds::filter);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == aimda_[0] || field == aimda_[1]) CheckNumberField(static_cast<QLineEdit*>(field), u"00"_s);
    // A date typed is written back in full on leaving, or refused there.
    if (field == dates_[0] || field == dates_[1]) CheckDateField(static_cast<QLineEdit*>(field));
  });
}

// Replaces the rows and shows or hides the filter. The first row is made current because F9, the
// file button and the workstation's name all work from the current row.
void FormTReminds::setRows(Recordset rows, bool showFilter) {
  frameFilter_->setVisible(showFilter);
  model_->setRecordset(std::move(rows));
  if (model_->rowCount() > 0) goToRow(grid_, 0);
}

// Reads the filter boxes and refills the grid. The dates are checked one after the other, so a bad
// first date is reported alone and nothing is queried.
void FormTReminds::filter() {
  ExecReminderFilter f;
  // The dates as every date box takes them ("1/3/2024", "01/03/24", "1.3.2024"); a box without a
  // date is refused in words.
  const std::optional<QDate> from = RequiredDate(dates_[0]);
  if (!from) return;
  const std::optional<QDate> to = RequiredDate(dates_[1]);
  if (!to) return;
  f.from = *from;
  f.to = *to;
  f.tikFrom = tik_[0]->boxText();
  f.tikTo = tik_[1]->boxText();
  f.aimdaFrom = aimda_[0]->text();
  f.aimdaTo = aimda_[1]->text();
  // A combo box with nothing chosen has index -1, which is sent as 0, all statuses.
  f.status = std::max(0, status_->currentIndex());
  // The query finishes before setRows is entered, so a failing one leaves the rows already in the
  // grid.
  runReported([&] { setRows(FilterExecReminders(ctx().paths.KontMdbPath, f), true); });
}

// Marks the current reminder as done, using the row as the grid holds it to detect a change made
// elsewhere.
void FormTReminds::markDone() {
  const QModelIndex current = grid_->currentIndex();
  if (model_->rowCount() == 0 || !current.isValid()) return;
  const int row = current.row();
  // A reference into the model's own data: what the calls below change in it changes the grid's
  // row, but the view does not know of it until rowChanged is called.
  Recordset& rs = model_->recordsetAt(row);
  const SaveRun run = runHeldSave([&] { MarkExecReminderDone(rs); });
  if (run == SaveRun::RecordChanged) {
    // Changed or deleted meanwhile at another workstation: nothing is marked, the grid shows the
    // reminder as it stands now and stays on it, for the office to mark again.
    bool there = false;
    runReported([&] { there = rs.takeInCurrent({u"TIK_NUM"_s}); });
    model_->rowChanged(row);
    MsgRtl(there ? u"התזכורת שונתה בינתיים בתחנה אחרת, ולכן לא סומנה.\n"
                   "הטבלה מציגה אותה עכשיו כפי שהיא שמורה; אפשר לסמן אותה שוב."_s
                 : u"התזכורת נמחקה בינתיים בתחנה אחרת, ולכן לא סומנה."_s,
           u"תזכורות"_s, msg::Exclamation);
    return;
  }
  model_->rowChanged(row);
  // Moves on so that F9 can be pressed repeatedly, and wraps at the end: with five rows, row 2 is
  // followed by row 3 and row 4 by row 0.
  goToRow(grid_, row + 1 < model_->rowCount() ? row + 1 : 0);
}

bool FormTReminds::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    markDone();
    // Returning true keeps F9 from reaching the grid; every other event goes on to the base class.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
