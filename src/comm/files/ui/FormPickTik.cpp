/*
 * Takes a file number typed in four boxes, looks it up and opens the file in the view chosen by
 * the radio buttons. The lookup runs when focus leaves the last box, or on entry if no found file
 * is held yet. A success is kept in two forms: FoundTik marks it as valid, while foundTik_ and
 * foundKind_ hold the file apart from the shared current-file record. A list that already knows
 * its file comes in through ShowFile, which needs no lookup.
 */
#include "comm/files/ui/FormPickTik.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/HozlpNumberBoxes.h"
#include "comm/files/ui/FormYeshoiot.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormPickTik::FormPickTik(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormPickTik"_s);
  setWindowTitle(u"כניסה לתיק הוצל\"פ (על פי מספר)"_s);
  setLayoutDirection(Qt::RightToLeft);

  auto* layout = new QVBoxLayout(this);
  auto* numberRow = new QHBoxLayout;
  auto* label = new QLabel(u"מס' תיק :"_s, this);
  label->setObjectName(u"Label1"_s);
  numberRow->addWidget(label);
  // The four parts read left to right as 00-00000-00-0 and take Tab in that order.
  boxes_ = new HozlpNumberBoxes(this);
  // The array uses the same indexes as box(), so slots 0 to 3 stay null and must not be
  // dereferenced.
  for (int i = 4; i <= 7; ++i) MyMaskEdBox[i] = boxes_->box(i);
  // Any change the user makes forgets the file found before.
  connect(boxes_, &HozlpNumberBoxes::edited, this, [this] { FoundTik = false; });
  numberRow->addWidget(boxes_);
  numberRow->addStretch();
  layout->addLayout(numberRow);

  auto* frame = new QGroupBox(u"בחר אופן הצגת התיק"_s, this);
  frame->setObjectName(u"FrameQuery"_s);
  auto* frameLayout = new QHBoxLayout(frame);
  const QString captions[2] = {u"שאילתא - 1"_s, u"שאילתא - 2"_s};
  for (int i = 0; i < 2; ++i) {
    OptionQuery[i] = new QRadioButton(captions[i], frame);
    OptionQuery[i]->setObjectName(u"OptionQuery(%1)"_s.arg(i));
    frameLayout->addWidget(OptionQuery[i]);
  }
  OptionQuery[1]->setChecked(true);
  layout->addWidget(frame);

  auto* buttons = new QHBoxLayout;
  CmdEnter = new QPushButton(u"כניסה לתיק"_s, this);
  CmdEnter->setObjectName(u"CmdEnter"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  buttons->addWidget(CmdEnter);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);
  // Tab goes from the check digit straight to the option checked above, not to the first one.
  setTabOrder(MyMaskEdBox[7], OptionQuery[1]);
  setTabOrder(OptionQuery[1], CmdEnter);
  setTabOrder(CmdEnter, CmdCancel);

  connect(CmdEnter, &QPushButton::clicked, this, &FormPickTik::CmdEnter_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, &FormPickTik::boxLeft);

  fillBoxes(currentKontFile().CurTikHozlp);
  adjustSize();
  PlaceAtTopCentre(this);
}

FormPickTik* FormPickTik::ShowPicker() {
  FormPickTik* picker = formInstance<FormPickTik>();
  // holdFound must come before fillBoxes: it copies the current file into foundTik_, which the
  // boxes then show. A picker with nothing found keeps its boxes as they were.
  if (picker->FoundTik) {
    picker->holdFound();
    picker->fillBoxes(picker->foundTik_);
  }
  picker->show();
  picker->raise();
  picker->activateWindow();
  picker->MyMaskEdBox[4]->setFocus(Qt::OtherFocusReason);
  return picker;
}

FormPickTik* FormPickTik::ShowFile(const QString& tikNum, const QString& kind) {
  // The current file is set before the picker is obtained, because both a new picker's constructor
  // and holdFound in ShowPicker read it from there. FoundTik is raised afterwards, as a new
  // instance starts with it false.
  currentKontFile().CurTikHozlp = tikNum;
  currentKontFile().CurTikHozlpK = kind;
  FormPickTik* picker = formInstance<FormPickTik>();
  picker->FoundTik = true;
  return ShowPicker();
}

void FormPickTik::fillBoxes(const QString& tikNum) { boxes_->fill(tikNum); }

QString FormPickTik::typedNumber() const { return boxes_->typedNumber(); }

void FormPickTik::boxLeft(QWidget* box) {
  boxes_->boxLeft(box);
  if (box == MyMaskEdBox[7]) {
    // Leaving the number looks it up, unless the user is closing the window or entering,
    // which looks the number up itself.
    QWidget* next = QApplication::focusWidget();
    if (next != CmdCancel && next != CmdEnter) FindTik();
  }
}

void FormPickTik::FindTik() {
  // Cleared before the lookup, so that a number that is not found, or a lookup that fails, cannot
  // leave the previous file open to entry.
  FoundTik = false;
  const QString number = typedNumber();
  bool found = false;
  runReported([&] { found = SelectKontFileInUse(number); });
  if (!found) {
    notFound();
    return;
  }
  FoundTik = true;
  // Relies on SelectKontFileInUse having just made the file current; holdFound reads it back from
  // there.
  holdFound();
}

void FormPickTik::holdFound() {
  foundTik_ = currentKontFile().CurTikHozlp;
  foundKind_ = currentKontFile().CurTikHozlpK;
}

void FormPickTik::notFound() {
  MsgBox(u"תיק לא נמצא"_s, msg::OkOnly | msg::Critical | msg::Rtl, u"חיפוש"_s);
  // After the focus change under way (the lookup runs as a box is left) has ended.
  QTimer::singleShot(0, this, [this] {
    MyMaskEdBox[4]->setFocus(Qt::OtherFocusReason);
    SelectAllText(MyMaskEdBox[4]);
  });
}

void FormPickTik::CmdEnter_Click() {
  // A file already found is not looked up again. If the second test still sees none, FindTik has
  // told the user and the window stays open for a correction.
  if (!FoundTik) FindTik();
  if (!FoundTik) return;
  hide();
  currentKontFile().CurTikHozlp = foundTik_;
  currentKontFile().CurTikHozlpK = foundKind_;
  if (OptionQuery[0]->isChecked())
    FormYeshoiot::ShowFor(foundTik_, foundKind_);
  else if (WindowRegistry::has(u"FormTQuery2"_s))
    WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, foundTik_});
}

}  // namespace gvia
