/*
 * Builds a window of report choices, turns them into a FilesByActionsChoice and shows the report
 * made from it. The constructor creates and wires the controls, then loads lists and defaults;
 * afterwards the radio buttons drive setMode(), and the add and clear buttons change the chosen
 * codes. Chosen codes are held twice, as a QStringList and as the text of a read-only box, and an
 * empty box means nothing is chosen even if the QStringList still has entries. The report button
 * runs makeReport(), which reads choice() and stops when the side in use has no action code.
 */
#include "reports/internal/ui/FormReportMPeula.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "core/context/AppContext.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/ui/ReportFilters.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kDate = u"dd/MM/yyyy"_s;
const QColor kSideColour(0xFF, 0xFF, 0xC0);  // the light yellow of the chosen side

QToolButton* clearButton(const QString& name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(u"נקה שדה"_s);
  return b;
}

// The index goes into the object name, so index 2 gives DTPickerAlichBakasha(2), the start date of
// the not-done side. The minimum equals the start date the constructor sets by default, so an
// untouched start date is the earliest one the control accepts.
QDateEdit* datePicker(int index, QWidget* parent) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(u"DTPickerAlichBakasha(%1)"_s.arg(index));
  d->setDisplayFormat(kDate);
  d->setCalendarPopup(true);
  d->setMinimumDate(QDate(1900, 1, 1));
  return d;
}

}  // namespace

// Order matters here: setMode() touches the controls of both sides, so a radio button may be
// checked only after both sides are built. The widgets have this window or one of its frames as
// parent, so Qt deletes them with it.
FormReportMPeula::FormReportMPeula(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormReportMPeula"_s);
  setWindowTitle(u"דו\"ח תיקים לפי פעולות בטווח תאריכים"_s);
  setLayoutDirection(Qt::RightToLeft);
  QFont f = font();
  f.setFamily(u"Tahoma"_s);
  setFont(f);
  auto* layout = new QVBoxLayout(this);

  ToolbarReport = ReportToolbar(this, ReportButton, EndButton);
  layout->addWidget(ToolbarReport);
  // CheckPerut is not created until further down; the lambda reads it when the action is
  // triggered, so its state at that moment picks the detailed or the summary report. The End
  // button needs no connection here, as ReportToolbar() makes it.
  connect(ReportButton, &QAction::triggered, this, [this] {
    if (CheckPerut->isChecked())
      MakeReport3();
    else
      MakeReport2();
  });

  // The two sides, each beside its option.
  auto makeSide = [this](bool notDone, QGroupBox*& frame, QComboBox*& combo, QPushButton*& add, QLineEdit*& text,
                         QToolButton*& clear, QDateEdit*& from, QDateEdit*& to) {
    const QString suffix = notDone ? u"Not"_s : QString();
    frame = new QGroupBox(AlichFrameCaption(notDone), this);
    frame->setObjectName(u"FrameAlichDo"_s + suffix);
    // Lets the Window colour that setMode() puts into the palette show as the frame's background.
    frame->setAutoFillBackground(true);
    auto* g = new QGridLayout(frame);
    combo = new QComboBox(frame);
    combo->setObjectName(u"ComboAlichDo"_s + suffix);
    add = new QPushButton(u"צרף"_s, frame);
    add->setObjectName(u"CmdAddAlichDo"_s + suffix);
    text = new QLineEdit(frame);
    text->setObjectName(u"TextAlichDo"_s + suffix);
    text->setReadOnly(true);
    clear = clearButton(notDone ? u"ToolbarCAlichNot"_s : u"ToolbarCAlich"_s, frame);
    // The four pickers share one array: 0 and 1 are the from and to dates of the done side, 2 and
    // 3 those of the not-done side. choice() computes the same base.
    const int base = notDone ? 2 : 0;
    from = datePicker(base, frame);
    to = datePicker(base + 1, frame);
    g->addWidget(new QLabel(u"בחר פעולות לצרף :"_s, frame), 0, 0);
    g->addWidget(combo, 0, 1);
    g->addWidget(add, 0, 2);
    g->addWidget(new QLabel(u"רשימת שדות נבחרים"_s, frame), 1, 0);
    g->addWidget(text, 1, 1);
    g->addWidget(clear, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(u" מ - תאריך :"_s, frame));
    dates->addWidget(from);
    dates->addWidget(new QLabel(u"עד תאריך :"_s, frame));
    dates->addWidget(to);
    dates->addStretch();
    g->addLayout(dates, 2, 0, 1, 3);
    // notDone is captured by value because the click comes after makeSide() has returned, when a
    // reference to its parameter would dangle.
    connect(add, &QPushButton::clicked, this, [this, notDone] { addAlich(notDone); });
    connect(clear, &QToolButton::clicked, this, [this, notDone] { clearAlich(notDone); });
  };
  for (int side = 0; side < 2; ++side) {
    auto* row = new QHBoxLayout;
    // Both buttons have this window as parent, which makes them one exclusive pair: checking one
    // unchecks the other.
    OptionPeola[side] = new QRadioButton(this);
    OptionPeola[side]->setObjectName(u"OptionPeola(%1)"_s.arg(side));
    OptionPeola[side]->setAutoFillBackground(true);
    row->addWidget(OptionPeola[side]);
    if (side == 0)
      makeSide(false, FrameAlichDo, ComboAlichDo, CmdAddAlichDo, TextAlichDo, ToolbarCAlich,
               DTPickerAlichBakasha[0], DTPickerAlichBakasha[1]);
    else
      makeSide(true, FrameAlichDoNot, ComboAlichDoNot, CmdAddAlichDoNot, TextAlichDoNot, ToolbarCAlichNot,
               DTPickerAlichBakasha[2], DTPickerAlichBakasha[3]);
    row->addWidget(side == 0 ? FrameAlichDo : FrameAlichDoNot, 1);
    layout->addLayout(row);
    // A change of side makes both buttons emit toggled, one going off and one going on. Acting on
    // the latter alone calls setMode() once, with the new side.
    connect(OptionPeola[side], &QRadioButton::toggled, this, [this, side](bool on) {
      if (on) setMode(side);
    });
  }

  // Ranges and client.
  auto* ranges = new QGridLayout;
  // Builds a range as two boxes, MaskEdBoxTik[first] and the one after it: first is 0 for internal
  // file numbers and 2 for execution-office numbers, which leaves box 4 for the client. The boxes
  // start disabled to match the unchecked check box, and toggling it changes their enabled state
  // but not their text.
  auto rangeFrame = [this](const QString& caption, QCheckBox*& check, const QString& checkName, int first,
                           const QString& mask) {
    auto* frame = new QGroupBox(caption, this);
    auto* row = new QHBoxLayout(frame);
    check = new QCheckBox(u"אפשר/בטל"_s, frame);
    check->setObjectName(checkName);
    row->addWidget(check);
    const QString labels[] = {u"מ :"_s, u"עד :"_s};
    for (int i = 0; i < 2; ++i) {
      MaskEdBoxTik[first + i] = new MaskEdBox(frame);
      MaskEdBoxTik[first + i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(first + i));
      MaskEdBoxTik[first + i]->setMask(mask);
      MaskEdBoxTik[first + i]->setEnabled(false);
      row->addWidget(new QLabel(labels[i], frame));
      row->addWidget(MaskEdBoxTik[first + i]);
    }
    connect(check, &QCheckBox::toggled, this, [this, first](bool on) {
      MaskEdBoxTik[first]->setEnabled(on);
      MaskEdBoxTik[first + 1]->setEnabled(on);
      if (on) {
        MaskEdBoxTik[first]->setFocus();
        MaskEdBoxTik[first]->selectAll();
      }
    });
    return frame;
  };
  ranges->addWidget(rangeFrame(u"בחר טווח מספרי תיקים פנימיים"_s, CheckTikNum, u"CheckTikNum"_s, 0, u"######"_s), 0, 0);
  ranges->addWidget(rangeFrame(u"בחר טווח מספרי תיקי הוצל\"פ"_s, CheckHozlp, u"CheckHozlp"_s, 2, u"##-#####-##-#"_s),
                    0, 1);
  for (int i = 2; i < 4; ++i)
    MaskEdBoxTik[i]->setMinimumWidth(MaskEdBoxTik[i]->fontMetrics().horizontalAdvance(u"99-99999-99-9  "_s) + 12);
  MaskEdBoxTik[0]->setFormat(u"000000"_s);
  MaskEdBoxTik[1]->setFormat(u"000000"_s);

  auto* lakohFrame = new QGroupBox(u"עבור לקוח "_s, this);
  auto* lakohRow = new QHBoxLayout(lakohFrame);
  CheckLakoh = new QCheckBox(lakohFrame);
  CheckLakoh->setObjectName(u"CheckLakoh"_s);
  MaskEdBoxTik[4] = new MaskEdBox(lakohFrame);
  MaskEdBoxTik[4]->setObjectName(u"MaskEdBoxTik(4)"_s);
  MaskEdBoxTik[4]->setMask(u"######"_s);
  MaskEdBoxTik[4]->setFormat(u"000000"_s);
  MaskEdBoxTik[4]->setEnabled(false);
  ToolbarLakoh = new QToolButton(lakohFrame);
  ToolbarLakoh->setObjectName(u"ToolbarLakoh"_s);
  ToolbarLakoh->setText(u"..."_s);
  ToolbarLakoh->setToolTip(u"אינדקס לקוחות"_s);
  ToolbarLakoh->setEnabled(false);
  LabelLakoh = new QLabel(lakohFrame);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  lakohRow->addWidget(CheckLakoh);
  lakohRow->addWidget(new QLabel(u"קוד :"_s, lakohFrame));
  lakohRow->addWidget(MaskEdBoxTik[4]);
  lakohRow->addWidget(ToolbarLakoh);
  lakohRow->addWidget(LabelLakoh, 1);
  ranges->addWidget(lakohFrame, 1, 0);
  connect(CheckLakoh, &QCheckBox::toggled, this, [this](bool on) {
    MaskEdBoxTik[4]->setEnabled(on);
    ToolbarLakoh->setEnabled(on);
    if (on) {
      MaskEdBoxTik[4]->setFocus();
      MaskEdBoxTik[4]->selectAll();
    }
  });
  // The pick mark is set before the index opens, since opening it can take the focus from the
  // client box and seekLakoh() must then skip its lookup.
  connect(ToolbarLakoh, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    OpenPersonIndex(this, formInstance<FormIndexLakoh>(), u"LAKOH"_s, MaskEdBoxTik[4], LabelLakoh,
                    u"אינדקס לקוחות"_s);
  });

  // Status.
  FrameStatus = new FilterPair(u"לפי סטטוס תיק"_s, u"OptionStatus"_s, u"כל המצבים"_s, u"מצב נבחר :"_s, this);
  ComboStatus = new QComboBox(FrameStatus);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  FillStatusCombo(ComboStatus);
  FrameStatus->addValue(ComboStatus, 1);
  ranges->addWidget(FrameStatus, 1, 1);
  layout->addLayout(ranges);

  // File types.
  FrameSogim = new FilterPair(u"בחר סוגי תיקים"_s, u"OptionSogim"_s, u"כל הסוגים"_s, u"סוגים נבחרים"_s, this);
  ComboSogim = new QComboBox(FrameSogim);
  ComboSogim->setObjectName(u"ComboSogim"_s);
  CmdAddSog = new QPushButton(u"צרף"_s, FrameSogim);
  CmdAddSog->setObjectName(u"CmdAddSog"_s);
  TextSogim = new QLineEdit(FrameSogim);
  TextSogim->setObjectName(u"TextSogim"_s);
  TextSogim->setReadOnly(true);
  ToolbarSogim = clearButton(u"ToolbarSogim"_s, FrameSogim);
  FrameSogim->addValue(ComboSogim);
  FrameSogim->addValue(CmdAddSog);
  FrameSogim->addValue(TextSogim, 1);
  FrameSogim->addValue(ToolbarSogim);
  layout->addWidget(FrameSogim);
  connect(CmdAddSog, &QPushButton::clicked, this, &FormReportMPeula::addSog);
  // Empties the list together with the text, unlike clearAlich(), which leaves its list to the
  // next addition.
  connect(ToolbarSogim, &QToolButton::clicked, this, [this] {
    TextSogim->clear();
    sogim_.clear();
  });

  auto* tail = new QHBoxLayout;
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  // choice() hands the item's index to the report as the sort order, so these entries cannot be
  // reordered alone: 0 is file and action date, 1 is action date.
  ComboSort->addItems({u"תיק + תאריך פעולה"_s, u"תאריך פעולה"_s});
  CheckPerut = new QCheckBox(u"עם פירוט פעולות"_s, this);
  CheckPerut->setObjectName(u"CheckPerut"_s);
  tail->addWidget(new QLabel(u"מיין לפי :"_s, this));
  tail->addWidget(ComboSort);
  tail->addWidget(CheckPerut);
  tail->addStretch();
  layout->addLayout(tail);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MaskEdBoxTik[4]) seekLakoh();
  });

  // Loading: the lists, the dates and the boxes' defaults, then the done side.
  PlaceAtTopCentre(this);
  ComboSort->setCurrentIndex(0);
  // The result of runReported() is not needed: the dates and box texts below do not depend on
  // these lists and are set whether or not the reading succeeds.
  runReported([this] {
    const QString main = ctx().paths.MainMdbPath;
    FillCodeCombo(ComboSogim, main, u"SOGTIK"_s, u" - "_s);
    FillActionCombos({ComboAlichDo, ComboAlichDoNot}, main);
  });
  DTPickerAlichBakasha[0]->setDate(QDate(1900, 1, 1));
  DTPickerAlichBakasha[2]->setDate(QDate(1900, 1, 1));
  DTPickerAlichBakasha[1]->setDate(ctx().login.WorkDate);
  DTPickerAlichBakasha[3]->setDate(ctx().login.WorkDate);
  // One text for each box in index order: lowest and highest file number, lowest and highest
  // execution-office number, then the client. A range switched on without editing therefore spans
  // the full width of its mask, 000000 to 999999 for files.
  const QString defaults[] = {u"000000"_s, u"999999"_s, u"00-00000-00-0"_s, u"99-99999-99-9"_s, u"000000"_s};
  for (int i = 0; i < 5; ++i) MaskEdBoxTik[i]->setBoxText(defaults[i]);
  OptionPeola[0]->setChecked(true);
  setMode(0);
}

// Enables the controls of one side (0 done, 1 not done), disables the other's and moves the
// highlight. The texts, dates and codes of the side being left are kept, so switching back finds
// them unchanged.
void FormReportMPeula::setMode(int side) {
  const QList<QWidget*> done{ComboAlichDo, CmdAddAlichDo, TextAlichDo, ToolbarCAlich, DTPickerAlichBakasha[0],
                             DTPickerAlichBakasha[1]};
  const QList<QWidget*> notDone{ComboAlichDoNot, CmdAddAlichDoNot, TextAlichDoNot, ToolbarCAlichNot,
                                DTPickerAlichBakasha[2], DTPickerAlichBakasha[3]};
  for (QWidget* w : done) w->setEnabled(side == 0);
  for (QWidget* w : notDone) w->setEnabled(side == 1);
  const QWidget* frames[] = {FrameAlichDo, FrameAlichDoNot};
  for (int i = 0; i < 2; ++i) {
    // The other side is given the window's Button colour explicitly, because the palette set by an
    // earlier call would otherwise keep it yellow.
    const QColor colour = i == side ? kSideColour : palette().color(QPalette::Button);
    for (QWidget* w : {const_cast<QWidget*>(frames[i]), static_cast<QWidget*>(OptionPeola[i])}) {
      QPalette p = w->palette();
      p.setColor(QPalette::Window, colour);
      w->setPalette(p);
    }
  }
}

// Adds the combo's current action to one side. The code is the first three characters of the
// entry, so "013 - name" gives 013; a change to the format made by FillActionCombos() must keep
// the code there. An empty combo adds nothing.
void FormReportMPeula::addAlich(bool notDone) {
  QComboBox* combo = notDone ? ComboAlichDoNot : ComboAlichDo;
  QLineEdit* text = notDone ? TextAlichDoNot : TextAlichDo;
  QStringList& codes = notDone ? codesDoNot_ : codesDo_;
  QString& teur = notDone ? TeurAlichDoNot : TeurAlichDo;
  CodeAlich = combo->currentText().left(3);
  if (CodeAlich.isEmpty()) return;
  // The list counts only while its box has text. After clearAlich() the old codes are still in it
  // and must not stop the user from choosing them again.
  if (!text->text().isEmpty() && codes.contains(CodeAlich)) {
    MsgBox(u"ערך זה כבר צורף - "_s + CodeAlich);
    return;
  }
  if (text->text().isEmpty()) codes.clear();  // a cleared side starts its choice afresh
  codes << CodeAlich;
  // The text and the title words are both rebuilt from the whole list, so they cannot drift from
  // it as codes are added.
  text->setText(AlichListText(codes));
  teur = AlichTitleText(codes, notDone);
}

// Only the text goes. After adding 013 and 020 and clearing, the list still holds two codes, but
// choice() sees the empty box and leaves c.codes empty, and the next addAlich() drops the old
// ones.
void FormReportMPeula::clearAlich(bool notDone) { (notDone ? TextAlichDoNot : TextAlichDo)->clear(); }

// Follows the steps of addAlich() with two-character codes, and extends the text instead of
// rebuilding it. The report gets its codes from sogim_; the text is for display and, by being
// empty or not, tells whether sogim_ counts.
void FormReportMPeula::addSog() {
  const QString code = ComboSogim->currentText().left(2);
  if (code.isEmpty()) return;
  if (!TextSogim->text().isEmpty() && sogim_.contains(code)) {
    MsgBox(u"ערך זה כבר צורף !"_s);
    return;
  }
  if (TextSogim->text().isEmpty()) sogim_.clear();
  sogim_ << code;
  bool ok = false;
  const int value = code.toInt(&ok);
  // A numeric code is written as stored and again without leading zeros: 07 gives '07','7' and 12
  // gives '12','12'. A code that is not a number is repeated as it is.
  const QString pair = u"'"_s + code + u"','"_s + (ok ? QString::number(value) : code) + u"'"_s;
  TextSogim->setText(TextSogim->text().isEmpty() ? pair : TextSogim->text() + u","_s + pair);
}

// Copies the controls into a value, so the report need not touch the window. Codes and dates come
// from the chosen side alone, whatever the other side still holds. A filter that is switched off
// leaves its field as FilesByActionsChoice initialises it.
FilesByActionsChoice FormReportMPeula::choice(bool detailed) const {
  FilesByActionsChoice c;
  c.notDone = OptionPeola[1]->isChecked();
  const int base = c.notDone ? 2 : 0;
  if (!(c.notDone ? TextAlichDoNot : TextAlichDo)->text().isEmpty()) c.codes = c.notDone ? codesDoNot_ : codesDo_;
  c.from = DTPickerAlichBakasha[base]->date();
  c.to = DTPickerAlichBakasha[base + 1]->date();
  if (CheckTikNum->isChecked()) c.tikRange = {MaskEdBoxTik[0]->text(), MaskEdBoxTik[1]->text()};
  if (CheckHozlp->isChecked()) c.hozlpRange = {MaskEdBoxTik[2]->text(), MaskEdBoxTik[3]->text()};
  if (CheckLakoh->isChecked()) {
    c.lakohNum = MaskEdBoxTik[4]->text().trimmed();
    c.lakohName = LabelLakoh->text();
  }
  if (FrameStatus->chosen()) c.status = ComboStatus->currentIndex();
  if (FrameSogim->chosen() && !TextSogim->text().isEmpty()) c.sogim = sogim_;
  c.sort = ComboSort->currentIndex();
  c.detailed = detailed;
  return c;
}

void FormReportMPeula::MakeReport2() { makeReport(false); }
void FormReportMPeula::MakeReport3() { makeReport(true); }

// An action code is the one choice the report cannot do without; without it the user is told and
// the focus moves to the empty box of the side in use.
void FormReportMPeula::makeReport(bool detailed) {
  const FilesByActionsChoice c = choice(detailed);
  if (c.codes.isEmpty()) {
    MsgBox(u"לא בחרת בשום פעולה!"_s);
    (c.notDone ? TextAlichDoNot : TextAlichDo)->setFocus();
    return;
  }
  runReported([&] { ShowReport(FilesByActionsReport(ctx().paths.MainMdbPath, c, ctx().login.WorkDate)); });
}

// Runs when the client box loses the focus. While the pick mark is set the index supplies the
// client, so nothing is looked up; otherwise the typed number is sought in LAKOH, with FormLakoh
// on hand for adding a client.
void FormReportMPeula::seekLakoh() {
  if (InPick(this)) return;
  SeekPersonOrAdd(MaskEdBoxTik[4], PickTable{ctx().paths.MainMdbPath, u"LAKOH"_s}, u"PrimaryKey"_s, LabelLakoh,
                  this, [] { return formInstance<FormLakoh>(); });
}

}  // namespace gvia
