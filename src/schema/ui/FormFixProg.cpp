/*
 * Runs the system-repair form: the user ticks numbered boxes, and one button runs the main fixes
 * and then the ticked repairs in box order. A zero-based index ties a box to its caption, its
 * check box and its case in runBox, so these must stay in step. Input checks and the question
 * about kept calculations come before the first change; the other questions come inside runBox,
 * when their box is reached. Each repair gives back one line of text, and the lines are gathered
 * for the end notice. A repair that fails stops the run, while one declined by the user does not.
 */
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
#include <QSet>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/files/FileSystem.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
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

// The position in this list is the box index, and the printed number is one higher: index 0 reads
// "(1)". The constructor takes entry i for each i below kBoxes, so the list needs at least that
// many entries, and inserting one shifts all the later boxes.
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
// Printed as (15). runBox writes the two code-box indexes and the calculator's index as plain case
// numbers, so a change of these constants has to be made there too.
constexpr int kSogTik08Box = 14;

// The form's progress bar, shown while a long repair walks its rows.
class BarProgress : public RepairProgress {
 public:
  // The bar belongs to the form; this object only borrows the pointer and must not outlive it.
  explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
  void begin(int maximum) override {
    // Kept at 1 or more because a QProgressBar whose minimum and maximum are both 0 turns into a
    // busy indicator. A repair with no rows to walk therefore shows an empty bar.
    bar_->setMaximum(qMax(1, maximum));
    bar_->setValue(0);
    bar_->setVisible(true);
  }
  void step(int value) override {
    bar_->setValue(value);
    // The repair runs on the window's own thread, so the bar repaints only when events are let
    // through, here at steps 0, 200, 400 and so on. User input is held back meanwhile; otherwise a
    // click could start a second run or close the form in the middle of this one.
    if (value % 200 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void end() override { bar_->setVisible(false); }

 private:
  QProgressBar* bar_;
};

// The repair itself decides whether there is something to tell at once; an empty message shows no
// box, and the outcome still reaches the end notice through sogTikLine.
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
  // The clicked signal comes from the user only, so a state set by code does not spread to the
  // boxes.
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
    // The size is read before the append, so the fields are named TextSogTik0 for type 07 and
    // TextSogTik1 for type 08. runBox and CmdBegin_Click pick them by that same order.
    code->setObjectName(u"TextSogTik%1"_s.arg(TextSogTik.size()));
    code->setMaxLength(2);
    code->setFixedWidth(40);
    TextSogTik << code;
    // Made without a parent; adding it to the column below hands over its ownership. The box and
    // the field already belong to the form.
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(code);
    row->addStretch(1);
    layout->addLayout(row);
  }
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  // Stays hidden until a repair calls begin, so the short repairs never show it.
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
  // Decided once, while the form is being built: a workbench registered later does not bring the
  // button into view on this form. The click handler tests again before calling, since calling an
  // empty std::function throws.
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

// Returns a reference to the one shared function, so that assigning to the result registers the
// workbench for every form built afterwards.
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
  // Qt has changed the box's state before this runs, so the new state is read here. Anything but
  // unticked counts as ticked, which leaves the boxes below with just two states.
  const Qt::CheckState state = CheckAll->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
  for (QCheckBox* box : CheckFix) box->setCheckState(state);
}

// True means the run may go on. The code is looked at only when its box is ticked, so a half-typed
// code beside an unticked box blocks nothing. After a refusal the text is left selected, ready to
// be typed over.
bool FormFixProg::checkCodeBox(int box, QLineEdit* code) {
  if (CheckFix.at(box)->checkState() != Qt::Checked || isSogTikCode(code->text())) return true;
  MsgRtl(u"קוד סוג תיק חייב להיות בן שתי ספרות."_s, u"תיקון מערכת"_s, msg::Critical);
  code->setFocus();
  code->selectAll();
  return false;
}

// An empty style sheet drops the override, and the caption takes its normal colour again.
void FormFixProg::setCaptionColour(int index, bool red) {
  CheckFix.at(index)->setStyleSheet(red ? u"color: red;"_s : QString());
}

namespace {

QString money(double value) { return formatNumber(value, u"#,##0.00"_s); }

// The texts go in with one call, and each later arg fills the lowest marker still left. In the
// Moved line the four texts take %1 to %4, so the file count lands in %5 and the action codes in
// %6; swapping the last two calls would swap the numbers. CodeTaken names the new code, because
// that is the one in the way.
QString sogTikLine(const QString& box, const QString& code, const QString& newCode, const SogTikResult& r) {
  switch (r.outcome) {
    case SogTikResult::TableEmpty:
      return u"%1 אין סוגי תיק: לא בוצע דבר"_s.arg(box);
    case SogTikResult::Added:
      return u"%1 נוסף סוג תיק %2"_s.arg(box, code);
    case SogTikResult::AlreadyThere:
      return u"%1 סוג תיק %2 קיים כבר: לא שונה דבר"_s.arg(box, code);
    case SogTikResult::OwnType:
      return u"%1 סוג תיק %2 ('%3') הוא סוג התיקים של המשרד (%4 תיקים עם קרנות): לא הועבר"_s
          .arg(box, code, r.oldName)
          .arg(r.files);
    case SogTikResult::CodeTaken:
      return u"%1 קוד %2 תפוס: לא שונה דבר"_s.arg(box, newCode);
    case SogTikResult::Mixed:
      return u"%1 סוג תיק %2: %3 תיקים מסוג ישן בקוד לצד תיקי הסוג החדש: לא שונה דבר"_s.arg(box, code).arg(r.files);
    case SogTikResult::Moved:
      return u"%1 סוג תיק %2 ('%3') הועבר לקוד %4 עם %5 תיקים ו-%6 קודי פעולה"_s
          .arg(box, code, r.oldName, newCode)
          .arg(r.files)
          .arg(r.actionCodes);
  }
  return {};
}

}  // namespace

// True only for an explicit yes. The second button, No, is the default, so a hasty Enter declines
// a repair that deletes or overwrites rows.
bool FormFixProg::ask(const QString& question) {
  return MsgBox(question, msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"תיקון מערכת"_s) ==
         MsgYes;
}

// Does the work of one box and gives back its line for the end notice. Errors are not caught here:
// they pass to the runReported call in CmdBegin_Click, which ends the run. A declined question is
// an ordinary result, so the following boxes still run and this one also turns red.
QString FormFixProg::runBox(int index) {
  BarProgress progress(ProgressBar1);
  const Paths& paths = ctx().paths;
  const QString box = u"(%1)"_s.arg(index + 1);
  const QString declined = u"%1 לא בוצע: התשובה הייתה לא."_s.arg(box);
  switch (index) {
    case 0: {
      const ActionNumbersFixed fixed = FixPeolot();
      QString line = u"%1 מספרי פעולות שסודרו ל-5 ספרות: %2"_s.arg(box).arg(fixed.padded);
      if (!fixed.renumbered.isEmpty())
        line += u"; מספרן של %1 פעולות כבר היה תפוס בתיקן, והן קיבלו את המספר הפנוי הבא בתיק: %2"_s
                    .arg(fixed.renumbered.size())
                    .arg(SomeOf(fixed.renumbered));
      return line;
    }
    case 1: {
      // Counted first so that the question can name a number. With 0 there is no question and no
      // update, and the line reports 0. Otherwise the line reports what the update itself returns,
      // not this count.
      const int files = FilesToClose();
      if (files > 0 &&
          !ask(
              u"%1 תיקים שיש בהם פעולה 042 (סגירת תיק; בתיקי בנק גם 271) יסומנו בסטטוס סגור, במקום הסטטוס שיש להם עכשיו. האם להמשיך ?"_s
                  .arg(files)))
        return declined;
      return u"%1 תיקים שסומנו סגורים: %2"_s.arg(box).arg(files > 0 ? SetCloseStatus() : 0);
    }
    case 2:
      BuildFields();
      return u"%1 שדות הנתונים נבנו"_s.arg(box);
    case 3:
      CreateTableRemarks2(paths.KontMdbPath, u"REMARKS2"_s);
      AddDateToAv();
      return u"%1 טבלת REMARKS2 ושדה התאריך ב-AV נבנו"_s.arg(box);
    case 4:
      return u"%1 מספרי ת.ז. שתוקנו: %2"_s.arg(box).arg(FixZociID());
    case 5: {
      const QString folder = paths.MainDirPath + u"/Documents"_s;
      // Thrown rather than returned as a line, so that a missing folder stops the run instead of
      // being listed among the things done.
      if (!MakeFolderPath(folder))
        throw GviaError(err::InvalidPath, u"לא ניתן ליצור את התיקיה: %1"_s.arg(folder));
      return u"%1 ספריית המסמכים קיימת"_s.arg(box);
    }
    case 6: {
      // Works as box (2) does: count, ask only when something would change, then report the number
      // the update returns.
      const int files = ReceiptDatesToChange();
      if (files > 0 &&
          !ask(
              u"תאריך הקבלה של %1 תיקים יוחלף בתאריך פעולה 021 (פתיחת תיק בהוצל\"פ) שלהם. האם להמשיך ?"_s.arg(
                  files)))
        return declined;
      return u"%1 תאריכי קבלה שעודכנו: %2"_s.arg(box).arg(files > 0 ? SetOpenen_21_To_TarKab() : 0);
    }
    case 7: {
      // The list shown in the question is the same one handed to the deletion, so nothing found
      // after the answer is added to it.
      const QList<RepeatedAction> repeats = FindDoublePeolot(progress);
      if (repeats.isEmpty()) return u"%1 לא נמצאו פעולות כפולות"_s.arg(box);
      QStringList listed;
      QSet<QString> files;
      int rows = 0;
      for (const RepeatedAction& r : repeats) {
        files.insert(r.tikNum);
        // Counts the action's own row and the rows it brought: one repeated payment with two parts
        // is 1 action but 3 rows. The closing line reports rows too, so it is compared with this
        // number and not with the number of actions.
        rows += int(r.rowids.size());
        listed << u"תיק %1 פעולה %2 (קוד %3, %4)"_s.arg(r.tikNum, r.numInTik, r.code, money(r.scom));
      }
      if (!ask(u"נמצאו %1 פעולות כפולות ב-%2 תיקים (%3 שורות, עם החלקים שהביאו): %4.\nכל אחת שווה לפעולה "
               u"קודמת "
               u"באותו תיק בכל שדותיה ובחלקיה. האם למחוק אותן ?"_s.arg(repeats.size())
                   .arg(files.size())
                   .arg(rows)
                   .arg(SomeOf(listed))))
        return declined;
      return u"%1 פעולות כפולות שנמחקו: %2 שורות"_s.arg(box).arg(DellDoublePeolot(repeats));
    }
    case 8: {
      // The plan decides how far to go. An office never converted ends here, and so does an empty
      // list of files. Recorded files are moved without a question, because the record says which
      // they are; without a record the office's own files may be among them, so the user decides
      // from the examples and the sum.
      const OpeningFeePlan plan = PlanPeola28FromHamara();
      if (plan.source == OpeningFeePlan::Source::NotConverted)
        return u"%1 המשרד לא הומר מגרסת DOS: לא נוספה פעולה 028"_s.arg(box);
      if (plan.files.isEmpty()) return u"%1 פעולות 028 שנוספו: 0"_s.arg(box);
      if (plan.source == OpeningFeePlan::Source::Unrecorded &&
          !ask(
              u"המשרד הומר מגרסת DOS לפני שההמרה רשמה אילו תיקים הביאה, ולכן לא ניתן להבחין בין תיקים אלה "
              u"לתיקי "
              u"המשרד עצמו. ב-%1 תיקים יש לפעולה 021 סכום ואין פעולה 028: %2.\nסכום של %3 פעולות 021 (סך %4) "
              u"יעבור לפעולות 028 (שכ\"ט עו\"ד) ויתווסף לחוב התיקים. האם להמשיך ?"_s.arg(plan.files.size())
                  .arg(SomeOf(plan.files))
                  .arg(plan.openings)
                  .arg(money(plan.sum))))
        return declined;
      return u"%1 פעולות 028 שנוספו: %2"_s.arg(box).arg(AddPeola28FromHamara(plan.files, progress));
    }
    // Both boxes take the same path and differ only in the type code, the field that holds the new
    // code and the function called.
    case 9:
    case 14: {
      const bool seven = index == 9;
      const QString code = seven ? u"07"_s : u"08"_s;
      const QString newCode = TextSogTik.at(seven ? 0 : 1)->text();
      // One wrapper for both calls, so that the plan and the real run are sure to use the same
      // function and the same new code.
      const auto claim = [&](bool dryRun) {
        return seven ? AddSogTik07(newCode, dryRun) : AddSogTik08AndChngOldTo18(newCode, dryRun);
      };
      const SogTikResult plan = claim(true);
      // Asked only when an existing type would move and takes files or action codes with it. The
      // other outcomes, and a move that carries neither, go straight on to the real call.
      if (plan.outcome == SogTikResult::Moved && plan.files + plan.actionCodes > 0 &&
          !ask(u"סוג תיק %1 ('%2') יעבור לקוד %3 עם %4 תיקים ו-%5 קודי פעולה, וחוב התיקים ייקרא מטבלת הקרנות "
               u"של "
               u"קוד %3. האם להמשיך ?"_s.arg(code, plan.oldName, newCode)
                   .arg(plan.files)
                   .arg(plan.actionCodes)))
        return declined;
      // The message and the line come from this second result, not from the plan, so they tell
      // what the real call reported.
      const SogTikResult result = claim(false);
      showSogTikResult(result);
      return sogTikLine(box, code, newCode, result);
    }
    case 10:
      // The order matters: the default kind is a row of SOGKERENKATZOV, so that table has to exist
      // before AddDefaultKerenKatzov runs.
      CreateTableKerenKatzov(paths.MainMdbPath, u"KRANOT_KATZOV"_s);
      CreateTableSogKerenKatzov(paths.MainMdbPath, u"SOGKERENKATZOV"_s);
      AddDefaultKerenKatzov();
      return u"%1 טבלת הקרנות של סכום קצוב נבנתה"_s.arg(box);
    case 11: {
      const AlichSwitch done = SwitchAlichNum(progress);
      // A refusal is reported as this box's line and not as an error, so the run goes on to the
      // next box.
      if (!done.refused.isEmpty()) return u"%1 %2"_s.arg(box, done.refused);
      QString line = u"%1 הליכים שמספרם תוקן: %2, ועברו איתם %3 שורות פירוט ו-%4 שורות הודעה"_s.arg(box)
                         .arg(done.switched)
                         .arg(done.detailRows)
                         .arg(done.notices);
      if (done.taken > 0)
        line += u"; %1 לא תוקנו: בתיק כבר יש הליך במספר החדש (%2)"_s.arg(done.taken).arg(SomeOf(done.left));
      return line;
    }
    // No question here: sherokhMayGo has asked about the kept calculations before the run started.
    case 12:
      CreateLocalSherokhTables();
      return u"%1 טבלאות השערוך נבנו מחדש"_s.arg(box);
    case 15: {
      // The rows found are passed on to the deletion as they were counted. It may leave some of
      // them, so the closing number can be lower than the one in the question.
      const NoHozlpActions found = FindPeolot_34_83_86_WhenNoHozlp();
      if (found.rowids.isEmpty()) return u"%1 פעולות 034, 083, 086 שנמחקו: 0"_s.arg(box);
      if (!ask(
              u"בתיקים שלא נפתחו בהוצל\"פ נמצאו %1 פעולות 034, 083, 086 ב-%2 תיקים, בסך %3. האם למחוק אותן ?"_s
                  .arg(found.rowids.size())
                  .arg(found.files)
                  .arg(money(found.sum))))
        return declined;
      return u"%1 פעולות 034, 083, 086 שנמחקו: %2"_s.arg(box).arg(
          DelPeolot_34_83_86_WhenNoHozlp(found, progress));
    }
    case 16:
      BuildLocalScratchTables();
      return u"%1 הטבלאות המקומיות נבנו"_s.arg(box);
    // Index 13, the box without a procedure, would end here; CmdBegin_Click skips it before
    // calling.
    default:
      return {};
  }
}

// False stops the whole run, not just this box. That is the result when the user says no and also
// when the count fails, since it is then unknown how much work would be lost. With the box
// unticked nothing is counted, and with 0 kept calculations nothing is asked.
bool FormFixProg::sherokhMayGo() {
  if (CheckFix.at(kSherokhBox)->checkState() != Qt::Checked) return true;
  int kept = 0;
  if (!runReported([&] { kept = LocalSherokhCalculations(); })) return false;
  return kept == 0 ||
         ask(u"בחישובון יש %1 חישובים שלא נשמרו. תיקון שערוך ימחק אותם. האם להמשיך ?"_s.arg(kept));
}

void FormFixProg::CmdBegin_Click() {
  // Both codes are checked before anything runs, so a wrong code for box (15) cannot surface after
  // box (10) has already moved a type.
  if (!checkCodeBox(kSogTik07Box, TextSogTik.at(0)) || !checkCodeBox(kSogTik08Box, TextSogTik.at(1))) return;
  // The calculator's kept work goes only after a yes; a no starts nothing.
  if (!sherokhMayGo()) return;
  // Clears the red left by an earlier run that stopped on a failure, so that red captions speak of
  // this run only.
  for (int i = 0; i < kBoxes; ++i) setCaptionColour(i, false);
  ShowFixStartNotice();
  FixNoticeBoxes notices;
  // The main fixes run on every start, even with no box ticked, and before the repairs. If they
  // fail, no repair is tried and no end notice appears.
  if (!runReported([&] { RunMainFixes(notices); })) return;
  QStringList done;
  for (int i = 0; i < kBoxes; ++i) {
    if (i == kNoProcedure || CheckFix.at(i)->checkState() != Qt::Checked) continue;
    // A failure ends the run here: the boxes done so far stay red and no success is told.
    QString line;
    if (!runReported([&] { line = runBox(i); })) return;
    // Reached only after the box returned without an error, so the line and the red caption go
    // together.
    done << line;
    setCaptionColour(i, true);
  }
  // What each box did, under the notice.
  ShowFixEndNotice(done);
  // Cleared after the end notice, so the red captions remain beside it while the user reads what
  // was done.
  for (int i = 0; i < kBoxes; ++i) setCaptionColour(i, false);
}

}  // namespace gvia
