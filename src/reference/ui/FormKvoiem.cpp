/*
 * Shows the office's rule constants, nine numbers and a default execution office, and saves them
 * as one row. The constructor loads the row; showRow keeps its held copy in held_, and loadRow
 * then marks the boxes as untouched in typed_. CmdOkClick checks the boxes and saves against
 * held_, so constants saved meanwhile at another workstation are not overwritten unseen. In that
 * case keepTypedRules merges the stored values with the typed ones and the form stays open. The
 * office box has its own path: a picker, and a check when it is left.
 */
#include "reference/ui/FormKvoiem.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/TypedWork.h"
#include "reference/RuleTables.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kSheqel = u"₪"_s;

// One entry describes one box: its caption, its input mask, and whether the sign after it is a
// percent or the shekel.
struct BoxSpec {
  const char* caption;
  const char* mask;
  bool percent;
};
// The position in this table is the box index used throughout: 0 to 8 match KvoiemRow::values and
// 9 is the office. Moving an entry means moving its value and its field in kvoiemFields() too.
const BoxSpec kBoxSpecs[FormKvoiem::kBoxes] = {
    {"אחוז אגרת הוצל\"פ עבור שטר/שיק :", "###.##", true},
    {"אחוז אגרת הוצל\"פ עבור פסק דין :", "###.##", true},
    {"מינימום אגרת הוצל\"פ שטרות :", "######.##", false},
    {"מינימום אגרת הוצל\"פ פסק דין :", "###.##", false},
    {"מס ערך מוסף (מע\"מ) :", "##.##", true},
    {"הוצאות התראה קבועות :", "######.##", false},
    {"אחוז התראה קבוע :", "###.##", true},
    {"אחוז ריבית שנתית צמודה שטר :", "###.##", true},
    {"אחוז ריבית שנתית צמודה פסק דין :", "###.##", true},
    {"לישכת ברירת מחדל :", "##", false},
};

PickTable offices() { return {ctx().paths.MainMdbPath, u"SOGBITHZLP"_s}; }

}  // namespace

FormKvoiem::FormKvoiem(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormKvoiem"_s);
  setWindowTitle(u"קבועי כללים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  for (int p = 0; p < kBoxes; ++p) {
    auto* caption = new QLabel(QString::fromUtf8(kBoxSpecs[p].caption), this);
    caption->setObjectName(p < 9 ? u"MyLabel(%1)"_s.arg(p) : u"Label1"_s);
    MyMaskEdBox[p] = new MaskEdBox(this);
    MyMaskEdBox[p]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(p));
    MyMaskEdBox[p]->setMask(QString::fromLatin1(kBoxSpecs[p].mask));
    MyMaskEdBox[p]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(caption, p, 0);
    grid->addWidget(MyMaskEdBox[p], p, 1);
    // The office is a code and not a quantity, so it gets no unit; its third column holds the
    // picker button instead.
    if (p < 9) {
      auto* unit = new QLabel(kBoxSpecs[p].percent ? u"%"_s : kSheqel, this);
      unit->setObjectName(u"LabelPerc(%1)"_s.arg(p));
      grid->addWidget(unit, p, 2);
    }
  }
  MyMaskEdBox[9]->setFormat(u"00"_s);
  ToolbarHoz = new QToolBar(this);
  ToolbarHoz->setObjectName(u"ToolbarHoz"_s);
  ButtonHoz = MarkPickerButton(ToolbarHoz->addAction(u"..."_s), u"לשכות הוצל\"פ"_s);
  grid->addWidget(ToolbarHoz, 9, 2);
  LabelSogHozlp = new QLabel(this);
  LabelSogHozlp->setObjectName(u"LabelSogHozlp"_s);
  grid->addWidget(LabelSogHozlp, 9, 3);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, kBoxes, 0);
  grid->addWidget(CmdCancel, kBoxes, 1);

  connect(CmdOk, &QPushButton::clicked, this, &FormKvoiem::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonHoz, &QAction::triggered, this, [this] {
    SetInPick(this);
    openOfficePicker();
  });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[9]) leaveOffice();
  });
  MyMaskEdBox[9]->installEventFilter(this);
  PlaceAtTopCentre(this);
  // A failed load is reported here and does not leave the constructor; the boxes then stay empty.
  runReported([this] { loadRow(); });
}

void FormKvoiem::loadRow() {
  showRow(LoadKvoiem(ctx().paths.MainMdbPath));
  // Must follow showRow, so that the loaded values are the ones later typing is compared with.
  typed_.shown(QList<QWidget*>(MyMaskEdBox, MyMaskEdBox + kBoxes));
}

void FormKvoiem::showRow(const KvoiemRow& row) {
  held_ = row.held;
  // The width given is the length of the box's mask, for example 6 for ###.## and 9 for ######.##,
  // so the digits line up with the mask's places.
  for (int p = 0; p < 9; ++p)
    MyMaskEdBox[p]->setBoxText(
        RightAlignedNumberText(row.values[size_t(p)], int(MyMaskEdBox[p]->mask().size())));
  // Without a default office the name is cleared as well, or the label would go on naming the
  // office shown before.
  if (row.bitHozlp.isEmpty()) {
    MyMaskEdBox[9]->clear();
    LabelSogHozlp->clear();
    return;
  }
  MyMaskEdBox[9]->setBoxText(row.bitHozlp);
  ShowCodeName(offices(), row.bitHozlp, u"CODE"_s, LabelSogHozlp);
}

// OK was refused: another workstation saved the constants meanwhile, or deleted them. They are
// taken in as they stand now for every box not typed in, what was typed stays, and the next OK
// saves it; constants gone leave what was typed, that the next OK stores again.
void FormKvoiem::keepTypedRules() {
  KvoiemRow now;
  if (!runReported([&] { now = LoadKvoiem(ctx().paths.MainMdbPath); })) return;
  // A rowid of 0 counts as no row, just like a missing held copy. The empty HeldRow put in held_
  // lets the next OK store the constants again.
  if (!now.held || now.held->rowid == 0) {
    held_ = HeldRow{};
    MsgRtl(GoneElsewhereText(u"אישור ישמור אותם מחדש."_s), windowTitle(), msg::Exclamation);
    return;
  }
  // Turns a caption into a name for the message by cutting the colon and the blanks around it.
  const auto caption = [](int box) {
    QString text = QString::fromUtf8(kBoxSpecs[box].caption).trimmed();
    if (text.endsWith(u':')) text.chop(1);
    return text.trimmed();
  };
  QStringList changed, kept;
  // The old row is copied first because showRow, run inside takeIn below, replaces held_. A
  // changed column that kvoiemFields() does not list is named by the caption of box 9, the office.
  const HeldRow read = held_.value_or(HeldRow{});
  for (const QString& column : read.changedIn(now.held->asRead)) {
    const qsizetype box = kvoiemFields().indexOf(column);
    changed << caption(box >= 0 ? int(box) : 9);
  }
  for (QWidget* box : typed_.takeIn([&] { showRow(now); }))
    for (int p = 0; p < kBoxes; ++p)
      if (box == MyMaskEdBox[p]) kept << caption(p);
  // showRow has just set the label for the stored office; when the typed code was kept instead,
  // the name has to be looked up again for that code.
  if (typed_.typed(MyMaskEdBox[9]))
    runReported([this] { ShowCodeName(offices(), MyMaskEdBox[9]->displayText(), u"CODE"_s, LabelSogHozlp); });
  MsgRtl(ChangedElsewhereText(changed, kept), windowTitle(), msg::Exclamation);
}

void FormKvoiem::openOfficePicker() {
  OpenPickerForm(this, formInstance<FormSogHoz>(), MyMaskEdBox[9], LabelSogHozlp);
}

void FormKvoiem::leaveOffice() {
  // While the picker is up the box is not checked, since a half-typed code would bring up the
  // offer to add it.
  if (InPick(this)) return;
  runReported([this] {
    ShowCodeNameOrAdd(MyMaskEdBox[9], offices(), u"CODE"_s, LabelSogHozlp, u"סוגי בתי הוצל\"פ"_s, this);
  });
}

void FormKvoiem::CmdOkClick() {
  // Only the nine number boxes are checked here; the office is checked against its list further
  // down.
  if (!TypedBoxesHold(QList<QLineEdit*>(MyMaskEdBox, MyMaskEdBox + 9))) return;
  // An office the list lacks, left for the code window and that cancelled, is refused: every new
  // file would take it.
  QString officeRead;
  // The office as it was read goes to CodeBoxHolds beside the typed one. Column names are compared
  // without regard to case, and the text stays empty when no row is held.
  if (held_)
    for (auto it = held_->asRead.cbegin(); it != held_->asRead.cend(); ++it)
      if (it.key().compare(u"BITHOZLP"_s, Qt::CaseInsensitive) == 0) officeRead = it.value().toString();
  if (!CodeBoxHolds(MyMaskEdBox[9], offices(), officeRead, u"בתי ההוצל\"פ"_s)) return;
  KvoiemRow row;
  for (int p = 0; p < 9; ++p) row.values[size_t(p)] = typedValue(MyMaskEdBox[p]->displayText());
  row.bitHozlp = MyMaskEdBox[9]->displayText();
  row.held = held_;
  // The two interest rates kept in memory are replaced after SaveKvoiem returns, so an exception
  // from the save leaves them at their old values. Indexes 7 and 8 are the note and judgment rates
  // of kBoxSpecs.
  const SaveRun run = runHeldSave([&] {
    SaveKvoiem(ctx().paths.MainMdbPath, row);
    ctx().office.RibitShtrAhoz = row.values[7];
    ctx().office.RibitPskAhoz = row.values[8];
  });
  // keepTypedRules only prepares the next attempt, so the form stays open and the user has to
  // press OK again.
  if (run == SaveRun::RecordChanged) keepTypedRules();
  if (run != SaveRun::Saved) return;
  close();
}

void FormKvoiem::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool FormKvoiem::eventFilter(QObject* watched, QEvent* event) {
  // With the picker already up, F2 goes on to the base class and does not open it a second time.
  if (watched == MyMaskEdBox[9] && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && !InPick(this)) {
    // The box left for the picker skips its check while the picker is up (as with its button).
    SetInPick(this);
    openOfficePicker();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
