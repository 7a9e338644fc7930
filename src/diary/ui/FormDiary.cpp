#include "diary/ui/FormDiary.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "diary/Diary.h"
#include "diary/ui/DiaryWindows.h"
#include "files/ui/FormIndexFiles.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kDmy = u"dd/MM/yyyy"_s;

MaskEdBox* maskBox(const QString& name, const QString& mask, const QString& format, QWidget* parent) {
  auto* box = new MaskEdBox(parent);
  box->setObjectName(name);
  box->setMask(mask);
  box->setFormat(format);
  return box;
}

// The lawyer of a file's entries: the file's own, or the office's lawyer when it names none
// (never the current lawyer, that of whatever file the office chose last).
QString fileLawyer(const QString& mainPath, const QString& tikNum) {
  const QString own = GetDiaryFileLabels(mainPath, tikNum).advNum;
  return own.isEmpty() ? OfficeLawyerNumber(mainPath) : own;
}
}  // namespace

FormDiary::FormDiary(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormDiary"_s);
  setWindowTitle(u"קליטת/שינוי תזכורת"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();

  kind_ = new QComboBox(this);
  kind_->setObjectName(u"ComboKind"_s);
  status_ = new QComboBox(this);
  status_->setObjectName(u"ComboStatus"_s);
  aimda_ = new QComboBox(this);
  aimda_->setObjectName(u"ComboAimda"_s);
  TypedCodeCombo(aimda_);
  tarBox_ = maskBox(u"MyMaskEdBox(0)"_s, u"##/##/####"_s, kDmy, this);
  time_ = new QTimeEdit(QTime(8, 0), this);
  time_->setObjectName(u"DTPickerTime"_s);
  time_->setDisplayFormat(u"HH:mm"_s);
  remBox_ = maskBox(u"MaskEdBoxRemind"_s, u"##/##/####"_s, kDmy, this);
  remTime_ = new QTimeEdit(QTime(8, 0), this);
  remTime_->setObjectName(u"DTPickerRemind"_s);
  remTime_->setDisplayFormat(u"HH:mm"_s);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(u"TextMemo"_s);
  tikBox_ = maskBox(u"MyMaskEdBox(2)"_s, u"######"_s, u"000000"_s, this);
  courtBox_ = maskBox(u"MyMaskEdBox(1)"_s, u"##"_s, u"00"_s, this);
  courtName_ = new QLabel(this);
  courtName_->setObjectName(u"LabelSogMish"_s);
  judge_ = new QLineEdit(this);
  judge_->setObjectName(u"TextJudge"_s);
  lakoh_ = new QLabel(this);
  lakoh_->setObjectName(u"LabelLakoh"_s);
  adv_ = new QLabel(this);
  adv_->setObjectName(u"LabelAdv"_s);
  zoci_ = new QLabel(this);
  zoci_->setObjectName(u"LabelZoci"_s);
  hiav_ = new QLabel(this);
  hiav_->setObjectName(u"LabelHiav"_s);

  auto* tikRow = new QHBoxLayout;
  tikRow->addWidget(tikBox_);
  auto* tikPick = new QPushButton(u"..."_s, this);
  MarkPickerButton(tikPick, u"רשימת תיקים"_s);
  tikPick->setObjectName(u"ToolbarTik"_s);
  tikRow->addWidget(tikPick);
  auto* details = new QFormLayout;
  details->addRow(u"בחר סוג תזכורת :"_s, kind_);
  details->addRow(u"סטטוס:"_s, status_);
  details->addRow(u"עבור עמדה :"_s, aimda_);
  details->addRow(u"תאריך יעד תזכורת :"_s, tarBox_);
  details->addRow(u"שעה :"_s, time_);
  details->addRow(u"להתחיל להזכיר ביום :"_s, remBox_);
  details->addRow(u"בשעה :"_s, remTime_);
  details->addRow(u"תוכן  תזכורת"_s, memo_);
  details->addRow(u"מס' תיק :"_s, tikRow);
  details->addRow(u"לקוח :"_s, lakoh_);
  details->addRow(u"עו\"ד :"_s, adv_);
  details->addRow(u"זוכה (צד א') :"_s, zoci_);
  details->addRow(u"חייב (צד ב') :"_s, hiav_);
  auto* court = new QHBoxLayout;
  court->addWidget(courtBox_);
  auto* courtPick = new QPushButton(u"..."_s, this);
  MarkPickerButton(courtPick, u"בתי משפט"_s);
  courtPick->setObjectName(u"ToolbarMish"_s);
  court->addWidget(courtPick);
  court->addWidget(courtName_, 1);
  details->addRow(u"בית משפט :"_s, court);
  details->addRow(u"בפני שופט/ת :"_s, judge_);
  // The names found for the file and the court have their room from the start.
  for (QLabel* name : {lakoh_, adv_, zoci_, hiav_, courtName_}) ReserveNameRoom(name, 30);
  auto* ok = new QPushButton(u"אישור"_s, this);
  ok->setObjectName(u"CmdOk"_s);
  auto* cancel = new QPushButton(u"ביטול"_s, this);
  cancel->setObjectName(u"CmdCancel"_s);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(details);
  layout->addLayout(buttons);

  runReported([&] {
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY"_s, kind_);
    FillComboNames(c.paths.MainMdbPath, u"SOGDIARY_STATUS"_s, status_);
    FillComboAimda(aimda_);
  });
  aimda_->setCurrentText(c.login.AimdaNum2);
  courtBox_->setBoxText(u"00"_s);
  tikBox_->setBoxText(u"000000"_s);
  remBox_->setBoxText(c.login.WorkDate.toString(kDmy));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == tarBox_) tarOnFocus_ = QDate::fromString(tarBox_->boxText(), kDmy);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == tarBox_) CheckDateField(tarBox_);
    if (field == tikBox_) fileLeft();
    if (field == courtBox_) courtLeft();
  });
  // The labels under the file number follow every number the window is given (an entry read,
  // a file chosen in the file search), not only one typed and left.
  NameFollowsCode(tikBox_, [this] {
    const QString tik = codeKey(tikBox_->boxText(), u"000000"_s);
    if (tik.toInt() == 0) {
      for (QLabel* label : {lakoh_, adv_, zoci_, hiav_}) label->clear();
      return;
    }
    GetTikLabels(tik);
  });
  connect(tarBox_, &QLineEdit::textChanged, this, [this] { targetChanged(); });
  connect(ok, &QPushButton::clicked, this, [this] { cmdOk(); });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  connect(tikPick, &QPushButton::clicked, this, [this] {
    SetInPick(this);
    openPicker(tikBox_);
  });
  connect(courtPick, &QPushButton::clicked, this, [this] {
    SetInPick(this);
    openPicker(courtBox_);
  });
}

void FormDiary::openPicker(QLineEdit* box) {
  if (box == courtBox_) {
    OpenPickerForm(this, formInstance<FormSogMish>(), courtBox_, courtName_);
    return;
  }
  FormIndexFiles::OpenToPick(this, tikBox_, pickLabel());
}

void FormDiary::targetChanged() {
  const QDate d = QDate::fromString(tarBox_->boxText(), kDmy);
  if (d.isValid() && d != tarOnFocus_) remBox_->setBoxText(d.toString(kDmy));
}

void FormDiary::fileLeft() {
  const QString tik = codeKey(tikBox_->boxText(), u"000000"_s);
  // The labels name the file the box names, or none.
  for (QLabel* label : {lakoh_, adv_, zoci_, hiav_}) label->clear();
  if (tik.toInt() == 0) {
    tikBox_->setBoxText(u"000000"_s);
    return;
  }
  tikBox_->setBoxText(tik);
  runReported([&] {
    const DiaryFileLabels labels = GetDiaryFileLabels(ctx().paths.MainMdbPath, tik);
    if (!labels.found) {
      MsgBox(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical | msg::Rtl, u"לא חוקי"_s);
      tikBox_->setFocus();
      tikBox_->selectAll();
      return;
    }
    GetTikLabels(tik);
  });
}

void FormDiary::courtLeft() {
  const AppContext& c = ctx();
  if (InPick(this)) return;
  if (codeKey(courtBox_->boxText()).toInt() == 0) {
    courtBox_->setBoxText(u"00"_s);
    courtName_->clear();
    return;
  }
  ShowCodeNameOrAdd(courtBox_, PickTable{c.paths.MainMdbPath, u"SOGBITMISHPT"_s}, u"CODE"_s, courtName_,
                    u"סוגי בתי משפט"_s, this);
}

void FormDiary::GetTikLabels(const QString& tikNum) {
  runReported([&] {
    const DiaryFileLabels labels = GetDiaryFileLabels(ctx().paths.MainMdbPath, tikNum);
    lakoh_->setText(labels.lakoh);
    adv_->setText(labels.adv);
    zoci_->setText(labels.zoci);
    hiav_->setText(labels.hiav);
  });
}

void FormDiary::clearEntry() {
  const AppContext& c = ctx();
  heldEntry_.clear();
  memo_->clear();
  judge_->clear();
  tikBox_->setBoxText(u"000000"_s);
  for (QLabel* label : {lakoh_, adv_, zoci_, hiav_, courtName_}) label->clear();
  courtBox_->setBoxText(u"00"_s);
  if (kind_->count() > 0) kind_->setCurrentIndex(0);
  if (status_->count() > 0) status_->setCurrentIndex(0);
  aimda_->setCurrentText(c.login.AimdaNum2);
  tarBox_->setBoxText(c.login.WorkDate.toString(kDmy));
  remBox_->setBoxText(c.login.WorkDate.toString(kDmy));
  // The times the window starts with: an entry without its own, or a new one, never keeps the
  // times of the entry shown before.
  time_->setTime(QTime(8, 0));
  remTime_->setTime(QTime(8, 0));
}

void FormDiary::GetFields(int diaryNum) {
  clearEntry();
  mode_ = u"Update"_s;
  runReported([&] {
    if (const auto e = LoadDiaryEntry(ctx().paths.MainMdbPath, diaryNum)) {
      showEntry(*e);
      advNum_ = e->advNum;
      advFile_ = e->tikNum;
    }
  });
  entryNum_ = diaryNum;
  typed_.shown(this);
}

void FormDiary::showEntry(const DiaryEntry& e) {
  tarBox_->setBoxText(e.tar.toString(kDmy));
  if (e.time.isValid()) time_->setTime(e.time);
  remBox_->setBoxText(e.remTar.toString(kDmy));
  if (e.remTime.isValid()) remTime_->setTime(e.remTime);
  if (!e.tikNum.isEmpty()) tikBox_->setBoxText(e.tikNum);
  if (!e.memo.isEmpty()) memo_->setPlainText(e.memo);
  if (!e.judge.isEmpty()) judge_->setText(e.judge);
  if (!e.aimda.isEmpty()) aimda_->setCurrentText(e.aimda);
  if (!e.court.isEmpty()) {
    courtBox_->setBoxText(e.court);
    courtName_->setText(
        e.court == u"00"_s ? QString() : SeekCodeName(ctx().paths.MainMdbPath, u"SOGBITMISHPT"_s, e.court));
  }
  if (e.kind < kind_->count()) kind_->setCurrentIndex(e.kind);
  if (e.status < status_->count()) status_->setCurrentIndex(e.status);
  heldEntry_ = e.asRead;
}

QWidget* FormDiary::boxOf(const QString& column) const {
  const std::pair<const char*, QWidget*> boxes[] = {
      {"TikNum", tikBox_},  {"SOG", kind_},         {"Simon1", status_},       {"TAR", tarBox_},
      {"Time", time_},      {"Memo", memo_},        {"SOGBITMISH", courtBox_}, {"JUDGENAME", judge_},
      {"REM_TAR", remBox_}, {"REM_TIME", remTime_}, {"AIMDA", aimda_}};
  for (const auto& [name, box] : boxes)
    if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return box;
  return nullptr;
}

QString FormDiary::captionOf(const QWidget* box) const {
  const std::pair<const QWidget*, QString> captions[] = {{tikBox_, u"מס' תיק"_s},
                                                         {kind_, u"סוג תזכורת"_s},
                                                         {status_, u"סטטוס"_s},
                                                         {tarBox_, u"תאריך יעד תזכורת"_s},
                                                         {time_, u"שעה"_s},
                                                         {memo_, u"תוכן תזכורת"_s},
                                                         {courtBox_, u"בית משפט"_s},
                                                         {judge_, u"בפני שופט/ת"_s},
                                                         {remBox_, u"להתחיל להזכיר ביום"_s},
                                                         {remTime_, u"בשעה"_s},
                                                         {aimda_, u"עבור עמדה"_s}};
  for (const auto& [shown, caption] : captions)
    if (shown == box) return caption;
  return u"שדות שאינם מוצגים"_s;
}

void FormDiary::keepTypedEntry() {
  std::optional<DiaryEntry> now;
  if (!runReported([&] { now = LoadDiaryEntry(ctx().paths.MainMdbPath, entryNum_); })) return;
  if (!now) {
    heldEntry_.clear();
    mode_ = u"Add"_s;
    MsgRtl(GoneElsewhereText(u"אישור ישמור אותו כתזכורת חדשה."_s), u"תזכורת"_s, msg::Exclamation);
    return;
  }
  QStringList changed;
  for (const QString& column : HeldRow{0, heldEntry_}.changedIn(now->asRead))
    changed << captionOf(boxOf(column));
  changed.removeDuplicates();
  QStringList kept;
  for (QWidget* box : typed_.takeIn([&] {
         // What the stored entry leaves empty shows empty.
         memo_->clear();
         judge_->clear();
         tikBox_->setBoxText(u"000000"_s);
         for (QLabel* label : {lakoh_, adv_, zoci_, hiav_, courtName_}) label->clear();
         courtBox_->setBoxText(u"00"_s);
         showEntry(*now);
       }))
    kept << captionOf(box);
  MsgRtl(ChangedElsewhereText(changed, kept), u"תזכורת"_s, msg::Exclamation);
}

void FormDiary::openForAdd(const QString& tikNum, const QTime& targetTime) {
  const AppContext& c = ctx();
  clearEntry();
  mode_ = u"Add"_s;
  entryNum_ = 0;
  // The current lawyer's row, the office's lawyer when none is current (or the current number
  // is the office's licence, as the settings named him before).
  advNum_ = FileLawyerNumber(c.office.CurAodNum, c.paths.MainMdbPath);
  advFile_ = tikNum.isEmpty() ? u"000000"_s : tikNum;
  // An entry opened for a file is that file's lawyer's; one without a file is the current
  // lawyer's.
  if (advFile_ != u"000000"_s) runReported([&] { advNum_ = fileLawyer(c.paths.MainMdbPath, advFile_); });
  tikBox_->setBoxText(tikNum.isEmpty() ? u"000000"_s : tikNum);
  tarBox_->setBoxText(c.login.WorkDate.toString(kDmy));
  remBox_->setBoxText(c.login.WorkDate.toString(kDmy));
  if (targetTime.isValid()) time_->setTime(targetTime);
  show();
  tarBox_->setFocus();
  tarBox_->selectAll();
}

void FormDiary::cmdOk() {
  const QDate rem = QDate::fromString(remBox_->boxText(), kDmy);
  if (!rem.isValid()) {
    MsgBox(u"תאריך שגוי!"_s, msg::Critical | msg::Rtl, u"תאריך"_s);
    remBox_->setFocus();
    return;
  }
  // An entry is never stored without its own date.
  const QDate tar = QDate::fromString(tarBox_->boxText(), kDmy);
  if (!tar.isValid()) {
    MsgBox(u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s, msg::Critical | msg::Rtl, u"תאריך שגוי"_s);
    tarBox_->setFocus();
    tarBox_->selectAll();
    return;
  }
  const AppContext& c = ctx();
  // A court the list lacks, its box never left or left for the code window and that cancelled,
  // is refused as leaving the box refuses it; the court the entry holds is kept.
  if (!CodeBoxHolds(courtBox_, PickTable{c.paths.MainMdbPath, u"SOGBITMISHPT"_s},
                    mode_ == u"Update"_s ? heldEntry_.value(u"SOGBITMISH"_s).toString() : QString(),
                    u"בתי המשפט"_s))
    return;
  // A file number the register lacks, typed and never left, or left by the click on OK whose
  // refusal did not stop the save, is refused again here: an entry is never stored under no file.
  const QString tikNum = codeKey(tikBox_->boxText(), u"000000"_s);
  bool fileFound = true;
  if (tikNum.toInt() != 0 &&
      !runReported([&] { fileFound = GetDiaryFileLabels(c.paths.MainMdbPath, tikNum).found; }))
    return;
  if (!fileFound) {
    MsgBox(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical | msg::Rtl, u"לא חוקי"_s);
    tikBox_->setFocus();
    tikBox_->selectAll();
    return;
  }
  DiaryEntry e;
  e.num = entryNum_;
  e.tikNum = tikNum;
  e.kind = std::max(0, kind_->currentIndex());
  e.status = std::max(0, status_->currentIndex());
  e.tar = tar;
  e.time = QTime(time_->time().hour(), time_->time().minute());
  e.advNum = advNum_;
  // An entry moved to another file than it was opened with is that file's lawyer's, as the
  // window names him, not the lawyer of the file current before.
  if (e.tikNum != advFile_ && e.tikNum != u"000000"_s &&
      !runReported([&] { e.advNum = fileLawyer(c.paths.MainMdbPath, e.tikNum); }))
    return;
  e.memo = memo_->toPlainText();
  e.court = codeKey(courtBox_->boxText());
  e.judge = judge_->text();
  e.remTar = rem;
  e.remTime = QTime(remTime_->time().hour(), remTime_->time().minute());
  // A workstation typed into the list is stored as the list holds it ("1" is "01"): the due
  // reminders are matched to a workstation by its code as stored.
  std::optional<QString> aimda;
  if (!runReported([&] { aimda = WorkstationOfTyped(AimdaCodes(c.paths.MainMdbPath), aimda_->currentText()); }))
    return;
  if (!aimda) {
    MsgBox(u"עמדה \"%1\" אינה ברשימת העמדות. יש לבחור עמדה מהרשימה."_s.arg(aimda_->currentText().trimmed()),
           msg::Critical | msg::Rtl, u"עבור עמדה"_s);
    aimda_->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = aimda_->lineEdit()) edit->selectAll();
    return;
  }
  e.aimda = *aimda;
  if (mode_ == u"Add"_s) {
    if (runReported([&] { entryNum_ = AddDiaryEntry(c.paths.MainMdbPath, e); })) {
      MsgBox(u"התזכורת נקלטה בהצלחה !"_s, msg::Information | msg::Rtl, u"תזכורת"_s);
      close();
    }
  } else if (mode_ == u"Update"_s) {
    e.asRead = heldEntry_;
    bool found = false;
    const SaveRun run = runHeldSave([&] { found = UpdateDiaryEntry(c.paths.MainMdbPath, e); });
    if (run == SaveRun::RecordChanged) {
      keepTypedEntry();
      return;
    }
    if (run == SaveRun::Saved && found) {
      // The reminder as the due list showed it is gone: updated, it is raised again when due.
      if (FormDiaryList* due = loadedForm<FormDiaryList>()) due->TakeOff(e.num);
      close();
    }
  }
}

void FormDiary::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget* focus = focusWidget();
  if (event->key() == Qt::Key_F2 && (focus == tikBox_ || focus == courtBox_) && !InPick(this)) {
    // The box left for the picker skips its check while the picker is up (as with its button).
    SetInPick(this);
    openPicker(static_cast<QLineEdit*>(focus));
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormDiary::closeEvent(QCloseEvent* event) {
  // The opener refreshes what it shows of the diary (the index its selection, the list its details).
  if (PvsForm && PvsForm->metaObject()->indexOfMethod("diaryEntryClosed()") >= 0)
    QMetaObject::invokeMethod(PvsForm.data(), "diaryEntryClosed", Qt::DirectConnection);
  event->accept();
}

}  // namespace gvia
