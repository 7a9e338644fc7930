#include "schema/ui/FormFixProg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/files/FileSystem.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/MainFixList.h"
#include "schema/repair/Repairs.h"
#include "schema/ui/FixNoticeBoxes.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The blank at the end of two captions, where the code boxes sit.
const QString kCodeBlank = QString(13, QLatin1Char(' '));

const QStringList& captions() {
  static const QStringList list{
      u"(1) סידור מס\"ד בפעולות ל- 5 ספרות"_s,
      u"(2) להפוך קוד פעולה 042 בתיקים למצב סגור בסטטוס"_s,
      u"(3) בנית שדות הנתונים"_s,
      u"(4)  בנית טבלת REMARKS2 בקובץ KONT , וגם שדה תאריך בקובץ AV"_s,
      u"(5) תיקון ת.ז. הזוכה בתיקים"_s,
      u"(6) בנית ספרית DOCUMENT למסמכים "_s,
      u"(7) לעדכן תאריך קוד פעולה 021 בתיקים לתאריך קבלת התיק"_s,
      u"(8) הסרת פעולות כפולות לכל התיקים"_s,
      u"(9) הוספת פעולה 28 (שכ\"ט 1) בתיקים שהומרו מ-מהדורת DOS ,סכום השכ\"ט מפעולה 21"_s,
      u"(10) הוספת סוג תיק 07 'תביעה על סכום קצוב'  - והפיכת קוד ישן ל 17 אם יש עם התיקים וסוגי הפעולות . "
      "(סוג תיק 07 הישן יהפוך ל-"_s +
          kCodeBlank + u"). "_s,
      u"(11) בנית טבלת קרנות לסוג תיק ' בתיעה על סכום קצוב ' ."_s,
      u"(12) תיקון מס' הליך בתקשורת אם ההליך הוא מספר אז יהפוך אותו"_s,
      u"(13) תיקון שערוך"_s,
      u"(14) בנית טבלת משכנתא/משכון"_s,
      u"(15) הוספת סוג תיק 08  'משכנתא/משכון '  - והפיכת קוד 08 ישן ל 18 אם יש עם התיקים וסוגי הפעולות . "
      "(סוג תיק 08 הישן יהפוך ל-"_s +
          kCodeBlank + u"). "_s,
      u"(16)  מחיקת פעולות (034,086,083) בתיקים שאין שלא נפתחו בהוצל\"פ"_s,
      u"(17)  בנית טבלאות מקומיות ב- LOCAL"_s,
  };
  return list;
}

// The box that has no procedure: ticking it changes nothing.
constexpr int kNoProcedure = 13;
// The box that rebuilds the calculator's tables, deleting the calculations it keeps.
constexpr int kSherokhBox = 12;
// The boxes whose caption holds a code box.
constexpr int kSogTik07Box = 9;
constexpr int kSogTik08Box = 14;

// The form's progress bar, shown while a long repair walks its rows.
class BarProgress : public RepairProgress {
 public:
  explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
  void begin(int maximum) override {
    bar_->setMaximum(qMax(1, maximum));
    bar_->setValue(0);
    bar_->setVisible(true);
  }
  void step(int value) override {
    bar_->setValue(value);
    if (value % 200 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void end() override { bar_->setVisible(false); }

 private:
  QProgressBar* bar_;
};

void showSogTikResult(const SogTikResult& result) {
  if (!result.message.isEmpty()) MsgBox(result.message);
}

}  // namespace

FormFixProg::FormFixProg(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormFixProg"_s);
  setWindowTitle(u"תיקון מערכת"_s);
  setLayoutDirection(Qt::RightToLeft);

  Label1 = new QLabel(u"בחר בעיות לתיקון"_s, this);
  Label1->setObjectName(u"Label1"_s);
  CheckAll = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckAll->setObjectName(u"CheckAll"_s);
  connect(CheckAll, &QCheckBox::clicked, this, &FormFixProg::CheckAll_Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(CheckAll);
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = new QCheckBox(captions().at(i), this);
    box->setObjectName(u"CheckFix%1"_s.arg(i));
    CheckFix << box;
    if (i != kSogTik07Box && i != kSogTik08Box) {
      layout->addWidget(box);
      continue;
    }
    auto* code = new QLineEdit(i == kSogTik07Box ? u"17"_s : u"18"_s, this);
    code->setObjectName(u"TextSogTik%1"_s.arg(TextSogTik.size()));
    code->setMaxLength(2);
    code->setFixedWidth(40);
    TextSogTik << code;
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(code);
    row->addStretch(1);
    layout->addLayout(row);
  }
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);
  layout->addWidget(ProgressBar1);

  CmdBegin = new QPushButton(u"התחל"_s, this);
  CmdBegin->setObjectName(u"CmdBegin"_s);
  CmdClose = new QPushButton(u"סגור"_s, this);
  CmdClose->setObjectName(u"CmdClose"_s);
  connect(CmdBegin, &QPushButton::clicked, this, &FormFixProg::CmdBegin_Click);
  connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
  CmdConvert = new QPushButton(u"בדיקת המרת טקסט עברי"_s, this);
  CmdConvert->setObjectName(u"CmdConvert"_s);
  CmdConvert->setVisible(bool(openTextWorkbench()));
  connect(CmdConvert, &QPushButton::clicked, this, [] {
    if (openTextWorkbench()) openTextWorkbench()();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdBegin);
  buttons->addWidget(CmdConvert);
  buttons->addWidget(CmdClose);
  layout->addLayout(buttons);
  FieldNavigation::Install(this);
}

std::function<void()>& FormFixProg::openTextWorkbench() {
  static std::function<void()> open;
  return open;
}

void FormFixProg::showEvent(QShowEvent* event) {
  // In the middle of the main window, at its top.
  PlaceAtTopCentre(this);
  QWidget::showEvent(event);
}

void FormFixProg::CheckAll_Click() {
  const Qt::CheckState state = CheckAll->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
  for (QCheckBox* box : CheckFix) box->setCheckState(state);
}

bool FormFixProg::checkCodeBox(int box, QLineEdit* code) {
  if (CheckFix.at(box)->checkState() != Qt::Checked || isSogTikCode(code->text())) return true;
  MsgRtl(u"קוד סוג תיק חייב להיות בן שתי ספרות."_s, u"תיקון מערכת"_s, msg::Critical);
  code->setFocus();
  code->selectAll();
  return false;
}

void FormFixProg::setCaptionColour(int index, bool red) {
  CheckFix.at(index)->setStyleSheet(red ? u"color: red;"_s : QString());
}

void FormFixProg::runBox(int index) {
  BarProgress progress(ProgressBar1);
  const Paths& paths = ctx().paths;
  switch (index) {
    case 0:
      FixPeolot();
      break;
    case 1:
      SetCloseStatus();
      break;
    case 2:
      BuildFields();
      break;
    case 3:
      CreateTableRemarks2(paths.KontMdbPath, u"REMARKS2"_s);
      AddDateToAv();
      break;
    case 4:
      FixZociID();
      break;
    case 5: {
      const QString folder = paths.MainDirPath + u"/Documents"_s;
      if (!MakeFolderPath(folder))
        throw GviaError(err::InvalidPath, u"לא ניתן ליצור את התיקיה: %1"_s.arg(folder));
      break;
    }
    case 6:
      SetOpenen_21_To_TarKab();
      break;
    case 7:
      DellDoublePeolot(progress);
      break;
    case 8:
      AddPeola28FromHamara(progress);
      break;
    case 9:
      showSogTikResult(AddSogTik07(TextSogTik.at(0)->text()));
      break;
    case 10:
      CreateTableKerenKatzov(paths.MainMdbPath, u"KRANOT_KATZOV"_s);
      CreateTableSogKerenKatzov(paths.MainMdbPath, u"SOGKERENKATZOV"_s);
      AddDefaultKerenKatzov();
      break;
    case 11:
      SwitchAlichNum(progress);
      break;
    case 12:
      CreateLocalSherokhTables();
      break;
    case 14:
      showSogTikResult(AddSogTik08AndChngOldTo18(TextSogTik.at(1)->text()));
      break;
    case 15:
      DelPeolot_34_83_86_WhenNoHozlp(progress);
      break;
    case 16:
      BuildLocalScratchTables();
      break;
    default:
      break;
  }
}

bool FormFixProg::sherokhMayGo() {
  if (CheckFix.at(kSherokhBox)->checkState() != Qt::Checked) return true;
  int kept = 0;
  if (!runReported([&] { kept = LocalSherokhCalculations(); })) return false;
  return kept == 0 ||
         MsgBox(u"בחישובון יש %1 חישובים שלא נשמרו. תיקון שערוך ימחק אותם. האם להמשיך ?"_s.arg(kept),
                msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"תיקון מערכת"_s) == MsgYes;
}

void FormFixProg::CmdBegin_Click() {
  if (!checkCodeBox(kSogTik07Box, TextSogTik.at(0)) || !checkCodeBox(kSogTik08Box, TextSogTik.at(1))) return;
  // The calculator's kept work goes only after a yes; a no starts nothing.
  if (!sherokhMayGo()) return;
  for (int i = 0; i < kBoxes; ++i) setCaptionColour(i, false);
  ShowFixStartNotice();
  FixNoticeBoxes notices;
  if (!runReported([&] { RunMainFixes(notices); })) return;
  for (int i = 0; i < kBoxes; ++i) {
    if (i == kNoProcedure || CheckFix.at(i)->checkState() != Qt::Checked) continue;
    // A failure ends the run here: the boxes done so far stay red and no success is told.
    if (!runReported([&] { runBox(i); })) return;
    setCaptionColour(i, true);
  }
  ShowFixEndNotice();
  for (int i = 0; i < kBoxes; ++i) setCaptionColour(i, false);
}

}  // namespace gvia
