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

#include "comm/mail/MailEvents.h"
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
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"
#include "diary/ui/FormDiary.h"
#include "shell/ui/ShellWindows.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kDmy = u"dd/MM/yyyy"_s;

// Makes a grid row current (selectRow leaves no current row in a narrow right-to-left grid).
void goToRow(QTableView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }

QLabel* named(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

// The reminder actions' toolbar: "השהה ל" with its eleven choices, "מחק", "ביצעתי", "עדכון".
QWidget* actionsToolbar(QWidget* parent, const std::function<void(const QString&)>& onButton,
                        const std::function<void(int)>& onSnooze) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(u"ToolbarActions"_s);
  auto* row = new QHBoxLayout(bar);
  auto* delay = new QToolButton(bar);
  delay->setObjectName(u"Delay"_s);
  delay->setText(u"השהה ל"_s);
  delay->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(delay);
  for (int k = 1; k <= kSnoozeChoices; ++k)
    QObject::connect(menu->addAction(SnoozeCaption(k)), &QAction::triggered, bar,
                     [onSnooze, k] { onSnooze(k); });
  delay->setMenu(menu);
  QObject::connect(delay, &QToolButton::clicked, bar, [onButton] { onButton(u"Delay"_s); });
  row->addWidget(delay);
  for (const auto& [key, caption] : {std::pair{u"Del"_s, u"מחק"_s}, std::pair{u"Done"_s, u"ביצעתי"_s},
                                     std::pair{u"Update"_s, u"עדכון"_s}}) {
    auto* button = new QToolButton(bar);
    button->setObjectName(key);
    button->setText(caption);
    QObject::connect(button, &QToolButton::clicked, bar, [onButton, key] { onButton(key); });
    row->addWidget(button);
  }
  return bar;
}
void printDiary(const Recordset& rows, const QString& order) {
  runReported([&] {
    report::Report r(report::DataReportDiary(), rows);
    r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
    r.setCaption(u"Section2"_s, u"LabelOrder"_s, order);
    ShowReport(std::move(r));
  });
}

QPushButton* printButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}
}  // namespace

// ---- openers ----

void OpenDiaryForUpdate(int num, QWidget* caller) {
  if (!runReported([&] {
        if (!LoadDiaryEntry(ctx().paths.MainMdbPath, num)) num = 0;
      }) ||
      num == 0)
    return;
  ctx().modes.ModeDiary = u"Update"_s;
  FormDiary* form = formInstance<FormDiary>();
  form->GetFields(num);
  form->PvsForm = caller;
  form->show();
  form->raise();
}

void OpenDiaryNew(QWidget* caller) {
  FormDiary* form = formInstance<FormDiary>();
  form->PvsForm = caller;
  form->openForAdd(u"000000"_s, QTime::currentTime());
}

void OpenDiaryIndex(QWidget* caller) {
  const bool loaded = loadedForm<FormIndexDiary>() != nullptr;
  FormIndexDiary* form = formInstance<FormIndexDiary>();
  form->PvsForm = caller;
  form->show();
  form->raise();
  if (loaded) form->choosePeriod(DiaryPeriod::UntilToday);
}

void OpenDiaryList() { formInstance<FormRemind>()->CmdCheck_Click(); }

void OpenExecRemindersReport() {
  FormTReminds* form = formInstance<FormTReminds>();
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
                   form->openForAdd(ctx().file.CurTikNum, QTime::currentTime());
                   form->raise();
                   form->activateWindow();
                 });
  shellWindows().showDiaryReminders = [](int count) {
    FormRemind* notice = formInstance<FormRemind>();
    notice->setCount(count);
    // The notice comes to the front, over the main window.
    notice->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    notice->show();
    notice->raise();
    notice->activateWindow();
  };
  shellWindows().showExecReminders = [](const Recordset& rows) {
    FormTReminds* form = formInstance<FormTReminds>();
    form->setRows(rows, false);
    form->show();
    form->raise();
    form->activateWindow();
  };
  shellWindows().showDiaryIndexForDay = [](const QDate& day, QWidget* caller) {
    FormIndexDiary* form = formInstance<FormIndexDiary>();
    form->PvsForm = caller;
    form->show();
    form->raise();
    form->showDay(day);
  };
}

// ---- the index ----

FormIndexDiary::FormIndexDiary(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormIndexDiary"_s);
  setWindowTitle(u"תזכורות"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();
  auto* layout = new QVBoxLayout(this);
  auto* periods = new QHBoxLayout;
  const QString captions[] = {u"עד היום"_s, u"לשבוע"_s, u"לחודש"_s, u"לתקופה מסוימת"_s};
  for (int i = 0; i < 4; ++i) {
    options_[i] = new QRadioButton(captions[i], this);
    options_[i]->setObjectName(u"OptionDiary(%1)"_s.arg(i));
    periods->addWidget(options_[i]);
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
  aimda_[0]->setText(c.login.AimdaNum.isEmpty() ? u"00"_s : c.login.AimdaNum);
  aimda_[1]->setText(c.login.AimdaNum.isEmpty() ? u"99"_s : c.login.AimdaNum);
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
  model_ = new RecordsetModel({{u"StatusName"_s, u"סטטוס"_s, {}},
                               {u"DiarySog"_s, u"סוג תזכורת"_s, {}},
                               {u"TIME"_s, u"שעה"_s, u"hh:mm AP"_s},
                               {u"TAR"_s, u"תאריך"_s, kDmy},
                               {u"TIKNUM"_s, u"תיק פנימי"_s, {}},
                               {u"AIMDA"_s, u"עמדה"_s, {}}},
                              this);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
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

  timer_ = new QTimer(this);
  timer_->setObjectName(u"Timer1"_s);
  timer_->setSingleShot(true);
  timer_->setInterval(1);
  connect(timer_, &QTimer::timeout, this, &FormIndexDiary::FindLabels);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, timer_,
          qOverload<>(&QTimer::start));
  connect(show, &QPushButton::clicked, this, &FormIndexDiary::CmdFilter_Click);
  connect(end, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == from_ || field == to_) CheckDateField(static_cast<QLineEdit*>(field));
  });

  runReported([&] {
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY"_s, kind_);
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY_STATUS"_s, status_);
  });
  options_[0]->setChecked(true);
  frameDates_->hide();
  CmdFilter_Click();
  timer_->start();
}

DiaryIndexFilter FormIndexDiary::filter() const {
  DiaryIndexFilter f;
  for (int i = 0; i < 4; ++i)
    if (options_[i]->isChecked()) f.period = DiaryPeriod(i);
  f.fromText = from_->boxText();
  f.toText = to_->boxText();
  f.byKind = byKind_->isChecked();
  f.kind = std::max(0, kind_->currentIndex());
  f.status = std::max(0, status_->currentIndex());
  f.aimdaFrom = aimda_[0]->text();
  f.aimdaTo = aimda_[1]->text();
  return f;
}

void FormIndexDiary::CmdFilter_Click() {
  const DiaryQuery q = BuildDiaryIndexQuery(filter(), ctx().login.WorkDate);
  if (q.isNull()) return;
  MyTmpStr = q;
  caption_->setText(q.caption);
  rerun();
}

void FormIndexDiary::rerun() {
  runReported([&] { model_->setRecordset(RunDiaryQuery(ctx().paths.MainMdbPath, MyTmpStr)); });
  if (model_->rowCount() > 0) goToRow(grid_, 0);
  FindLabels();
}

void FormIndexDiary::FindLabels() {
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  if (model_->rowCount() == 0) {
    curDiaryNum_ = 0;
    return;
  }
  const Recordset& rs = model_->recordsetAt(row);
  curDiaryNum_ = rs.toInt(u"NUM"_s);
  judge_->setText(rs.text(u"JUDGENAME"_s));
  memo_->setPlainText(rs.text(u"Memo"_s));
  const QString court = rs.text(u"SOGBITMISH"_s);
  if (!court.isEmpty())
    court_->setText(court == u"00"_s ? QString()
                                     : SeekCodeName(ctx().paths.MainMdbPath, u"SOGBITMISHPT"_s, court));
  const auto entry = LoadDiaryEntry(ctx().paths.MainMdbPath, curDiaryNum_);
  if (entry && entry->remTar.isValid()) remDate_->setText(entry->remTar.toString(kDmy));
  if (entry && entry->remTime.isValid()) remTime_->setText(entry->remTime.toString(u"HH:mm"_s));
}

void FormIndexDiary::choosePeriod(DiaryPeriod period) {
  options_[int(period)]->setChecked(true);
  frameDates_->setVisible(period == DiaryPeriod::Range);
  if (period == DiaryPeriod::Range) {
    caption_->setText(DiaryIndexCaption(filter()));
    from_->setFocus();
    from_->selectAll();
  }
}

void FormIndexDiary::showDay(const QDate& day) {
  choosePeriod(DiaryPeriod::Range);
  from_->setBoxText(day.toString(kDmy));
  to_->setBoxText(day.toString(kDmy));
  CmdFilter_Click();
}

void FormIndexDiary::action(const QString& key) {
  if (key == u"Delay"_s) return;
  const QString path = ctx().paths.MainMdbPath;
  const int n = curDiaryNum_;
  if (key == u"Update"_s) {
    OpenDiaryForUpdate(n, this);
  } else if (key == u"Done"_s) {
    runReported([&] { MarkReminderDone(path, n, true); });
  } else if (key == u"Del"_s) {
    const int answer = MsgBox(u"האם אתה בטוח שברצונך למחוק תזכורת זו ?"_s,
                              msg::Question | msg::YesNo | msg::Rtl | msg::DefaultButton2, u"מחיקה תזכורת"_s);
    if (answer == MsgYes) runReported([&] { DeleteReminder(path, n); });
  }
  rerun();
}

void FormIndexDiary::snooze(int choice) {
  runReported(
      [&] { SnoozeReminder(ctx().paths.MainMdbPath, curDiaryNum_, choice, QDateTime::currentDateTime()); });
}

void FormIndexDiary::diaryEntryClosed() { rerun(); }

// ---- the list of due reminders ----

FormDiaryList::FormDiaryList(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormDiaryList"_s);
  setWindowTitle(u"תזכורות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(u"ListViewDiary"_s);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels(
      {u"סמן"_s, u"סוג"_s, u"שעה"_s, u"תאריך"_s, u"תיק הוצל\"פ"_s, u"תיק פנימי"_s, u"מס\"ד"_s});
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
  hozlp->setEnabled(bool(tikCardOpener()));
  connect(hozlp, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = list_->currentItem();
    const QString tik = item ? RemoveDashes(item->text(4)).trimmed() : QString();
    if (!tik.isEmpty() && tikCardOpener()) tikCardOpener()(tik, -1, this);
  });
  auto* pneme = new QPushButton(u"תיק פנימי"_s, this);
  pneme->setObjectName(u"CmdPneme"_s);
  pneme->setEnabled(bool(fileLinks().showFileCard));
  connect(pneme, &QPushButton::clicked, this, &FormDiaryList::openFileCard);
  bottom->addWidget(hozlp);
  bottom->addWidget(pneme);
  QPushButton* print = printButton(u"ToolbarPrint"_s, u"הדפס"_s, this);
  connect(print, &QPushButton::clicked, this, [] {
    const DiaryQuery q = DueListPrintQuery(ctx().login, ctx().diary);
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
  timer_->setInterval(1);
  connect(timer_, &QTimer::timeout, this, &FormDiaryList::ShowRem);
  connect(list_, &QTreeWidget::currentItemChanged, timer_, qOverload<>(&QTimer::start));
  connect(markAll_, &QCheckBox::toggled, this, [this](bool on) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
      list_->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  });
}

void FormDiaryList::appendRows(const QList<DueListRow>& rows) {
  for (const DueListRow& r : rows) {
    auto* item = new QTreeWidgetItem(
        list_, {QString(), r.kindText, r.time, r.tar, r.tikHozlp, r.tikNum, QString::number(r.num)});
    item->setCheckState(0, Qt::Unchecked);
  }
  if (!list_->currentItem() && list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  updateCount();
}

void FormDiaryList::openFileCard() {
  const QTreeWidgetItem* row = list_->currentItem();
  if (!row || !fileLinks().showFileCard) return;
  const QString tikNum = row->text(5).trimmed();
  if (tikNum.isEmpty()) return;
  std::optional<TikRecord> file;
  // A file deleted since the reminder was set has no card to show.
  if (!runReported([&] { file = ReadTik(ctx().paths.MainMdbPath, tikNum); }) || !file) return;
  ctx().file.CurTikNum = file->TikNum;
  ctx().file.CurSogTik = file->Sog_Tik;
  fileLinks().showFileCard(this);
}

void FormDiaryList::updateCount() { count_->setText(QString::number(list_->topLevelItemCount())); }

void FormDiaryList::ClearLabels() {
  tik_->setText(u"000000"_s);
  for (QLabel* label : {zoci_, hiav_, court_, judge_, remDate_, remTime_}) label->clear();
  memo_->clear();
}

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

QList<int> FormDiaryList::tickedNums() const {
  QList<int> nums;
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i)
    if (list_->topLevelItem(i)->checkState(0) == Qt::Checked) nums << list_->topLevelItem(i)->text(6).toInt();
  return nums;
}

void FormDiaryList::dropTicked() {
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i)
    if (list_->topLevelItem(i)->checkState(0) == Qt::Checked) delete list_->takeTopLevelItem(i);
  updateCount();
}

void FormDiaryList::action(const QString& key) {
  if (list_->topLevelItemCount() == 0) return;
  const QString path = ctx().paths.MainMdbPath;
  if (key == u"Update"_s) {
    if (QTreeWidgetItem* item = list_->currentItem()) OpenDiaryForUpdate(item->text(6).toInt(), this);
  } else if (key == u"Done"_s) {
    ClearLabels();
    runReported([&] {
      for (int n : tickedNums()) MarkReminderDone(path, n, false);
    });
  } else if (key == u"Del"_s) {
    const int answer = MsgBox(u"האם למחוק תזכורת זאת ?"_s, msg::Question | msg::YesNo | msg::Rtl, u"מחיקה"_s);
    if (answer != MsgYes) return;
    ClearLabels();
    runReported([&] {
      for (int n : tickedNums()) DeleteReminder(path, n);
    });
  }
  dropTicked();
  timer_->start();
}

void FormDiaryList::snooze(int choice) {
  if (list_->topLevelItemCount() == 0) return;
  ClearLabels();
  runReported([&] {
    for (int n : tickedNums())
      SnoozeReminder(ctx().paths.MainMdbPath, n, choice, QDateTime::currentDateTime());
  });
  dropTicked();
  timer_->start();
}

void FormDiaryList::closeEvent(QCloseEvent* event) {
  ForgetShownReminders(ctx().diary);
  event->accept();
}

// ---- the notice ----

FormRemind::FormRemind(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormRemind"_s);
  setWindowTitle(u"תזכורות חדשות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QFormLayout(this);
  diaryCount_ = named(u"LabelDiaryCount"_s, this);
  closeSec_ = named(u"LabelCloseSec"_s, this);
  blink_ = named(u"ImageBlink"_s, this);
  // A standard picture: a bell character is missing from the Hebrew fonts.
  blink_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  layout->addRow(u"ישנן תזכורות חדשות :"_s, diaryCount_);
  layout->addRow(u"שניות לסגירה :"_s, closeSec_);
  layout->addRow(blink_);
  auto* check = new QPushButton(u"בדוק"_s, this);
  check->setObjectName(u"CmdCheck"_s);
  auto* closeButton = new QPushButton(u"סגור"_s, this);
  closeButton->setObjectName(u"CmdClose"_s);
  layout->addRow(check, closeButton);
  timerClose_ = new QTimer(this);
  timerClose_->setObjectName(u"TimerClose"_s);
  timerClose_->setInterval(1000);
  connect(timerClose_, &QTimer::timeout, this, &FormRemind::tick);
  timerClose_->start();
  auto* blinkTimer = new QTimer(this);
  blinkTimer->setObjectName(u"TimerBlink"_s);
  connect(blinkTimer, &QTimer::timeout, this, [this] { blink_->setVisible(!blink_->isVisible()); });
  blinkTimer->start(300);
  connect(check, &QPushButton::clicked, this, &FormRemind::CmdCheck_Click);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void FormRemind::setCount(int count) {
  setWindowTitle(QString::number(count) + u" תזכורות"_s);
  diaryCount_->setText(QString::number(count));
}

void FormRemind::tick() {
  if (countdown_ <= 0) {
    timerClose_->stop();
    countdown_ = 30;
    close();
    return;
  }
  --countdown_;
  closeSec_->setText(QString::number(countdown_));
}

void FormRemind::CmdCheck_Click() {
  AppContext& c = ctx();
  QList<DueListRow> rows;
  runReported([&] {
    rows = CheckAndListDue(c.paths.MainMdbPath, c.login.WorkDate, QTime::currentTime(), c.login, c.diary);
  });
  FormDiaryList* list = formInstance<FormDiaryList>();
  list->appendRows(rows);
  list->show();
  list->raise();
  list->ShowRem();
  close();
}

// ---- reminders of execution-office files ----

FormTReminds::FormTReminds(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTReminds"_s);
  setWindowTitle(u"תזכורות בתיקי הוצל\"פ בתקשורת"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();
  auto* layout = new QVBoxLayout(this);
  frameFilter_ = new QWidget(this);
  frameFilter_->setObjectName(u"FrameFilter"_s);
  auto* form = new QFormLayout(frameFilter_);
  for (int i = 0; i < 2; ++i) {
    dates_[i] = new QLineEdit(c.login.WorkDate.toString(kDmy), frameFilter_);
    dates_[i]->setObjectName(u"DTPicker"_s + QString::number(i + 1));
    tik_[i] = new MaskEdBox(frameFilter_);
    tik_[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    tik_[i]->setMask(u"##-#####-##-#"_s);
    aimda_[i] = new QLineEdit(i == 0 ? u"00"_s : u"99"_s, frameFilter_);
    aimda_[i]->setObjectName(u"TextAimda(%1)"_s.arg(i));
  }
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
  status_->addItems({u"כל הסטטוסים"_s, u"תזוכורות שבוצעו"_s, u"תשכורות שלא בוצעו!"_s});
  form->addRow(u"סטטוס :"_s, status_);
  auto* filterButton = new QPushButton(u"סינון"_s, frameFilter_);
  filterButton->setObjectName(u"Command1"_s);
  form->addRow(filterButton);
  layout->addWidget(frameFilter_);
  grid_ = new QTableView(this);
  grid_->setObjectName(u"DBGridRemind"_s);
  model_ = new RecordsetModel({{u"SIMON"_s, u"בוצעה"_s, {}},
                               {u"REM"_s, u"טקסט להזכיר"_s, {}},
                               {u"TIME"_s, u"בשעה"_s, u"HH:mm"_s},
                               {u"TAR"_s, u"בתאריך"_s, kDmy},
                               {u"TIK_NUM"_s, u"מס. תיק"_s, {}},
                               {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                              this);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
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
  gotoTik->setEnabled(bool(tikCardOpener()));
  connect(gotoTik, &QPushButton::clicked, this, [this] {
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid() || !tikCardOpener()) return;
    tikCardOpener()(model_->recordsetAt(current.row()).text(u"TIK_NUM"_s), -1, this);
  });
  auto* cancel = new QPushButton(u"סגור"_s, this);
  cancel->setObjectName(u"CmdCancel"_s);
  QPushButton* print = printButton(u"CmdPrint"_s, u"הדפסה"_s, this);
  connect(print, &QPushButton::clicked, this, [this] {
    // Nothing selected yet (opened from the menu, no filter): nothing to print.
    if (model_->rowCount() == 0) return;
    runReported([&] {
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
  timer->setInterval(10);
  connect(timer, &QTimer::timeout, this, [this] {
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid()) return;
    const QString code = model_->recordsetAt(current.row()).text(u"AIMDA_NUM"_s);
    if (!code.isEmpty()) aimdaName_->setText(GetAimdaName(code));
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, timer,
          qOverload<>(&QTimer::start));
  connect(filterButton, &QPushButton::clicked, this, &FormTReminds::filter);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == aimda_[0] || field == aimda_[1]) CheckNumberField(static_cast<QLineEdit*>(field), u"00"_s);
  });
}

void FormTReminds::setRows(Recordset rows, bool showFilter) {
  frameFilter_->setVisible(showFilter);
  model_->setRecordset(std::move(rows));
  if (model_->rowCount() > 0) goToRow(grid_, 0);
}

void FormTReminds::filter() {
  ExecReminderFilter f;
  f.from = QDate::fromString(dates_[0]->text(), kDmy);
  f.to = QDate::fromString(dates_[1]->text(), kDmy);
  f.tikFrom = tik_[0]->boxText();
  f.tikTo = tik_[1]->boxText();
  f.aimdaFrom = aimda_[0]->text();
  f.aimdaTo = aimda_[1]->text();
  f.status = std::max(0, status_->currentIndex());
  runReported([&] { setRows(FilterExecReminders(ctx().paths.KontMdbPath, f), true); });
}

void FormTReminds::markDone() {
  const QModelIndex current = grid_->currentIndex();
  if (model_->rowCount() == 0 || !current.isValid()) return;
  const int row = current.row();
  runReported([&] {
    Recordset& rs = model_->recordsetAt(row);
    MarkExecReminderDone(rs);
  });
  model_->rowChanged(row);
  goToRow(grid_, row + 1 < model_->rowCount() ? row + 1 : 0);
}

bool FormTReminds::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    markDone();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
