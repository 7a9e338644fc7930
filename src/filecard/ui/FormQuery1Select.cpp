/*
 * Lets the user name a file and tick the sections of its text sheet, then opens that sheet. Open
 * shows the chooser with the current file's number; leaving the box or pressing the confirm button
 * runs makeBoxFileCurrent, which looks the number up and writes the file's number and type to the
 * application context. The sheet reads that context and the tick boxes while it is built, so the
 * context is set first and the chooser is only hidden, not closed.
 */
#include "filecard/ui/FormQuery1Select.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "filecard/ui/FormQuery1.h"
#include "files/TikRecord.h"
#include "files/ui/FormIndexFiles.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormQuery1Select::FormQuery1Select(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormQuery1Select"_s);
  setWindowTitle(u"שאילתא - 1"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* caption = new QLabel(u"מס' תיק"_s, this);
  caption->setObjectName(u"MyLabel(11)"_s);
  top->addWidget(caption);
  MaskEdBoxTik = new MaskEdBox(this);
  MaskEdBoxTik->setObjectName(u"MaskEdBoxTik"_s);
  MaskEdBoxTik->setMask(u"######"_s);
  MaskEdBoxTik->setFormat(u"000000"_s);
  MaskEdBoxTik->setLayoutDirection(Qt::LeftToRight);
  top->addWidget(MaskEdBoxTik);
  ToolbarTik = new QToolBar(this);
  ToolbarTik->setObjectName(u"ToolbarTik"_s);
  MarkPickerButton(ToolbarTik->addAction(u"..."_s, this,
                                         [this] {
                                           // The mark is set before the index opens, because the
                                           // index takes the focus from the box and NumberLeft
                                           // would otherwise check a number that is about to be
                                           // replaced.
                                           SetInPick(this);
                                           openFileIndex();
                                         }),
                   u"רשימת תיקים"_s);
  top->addWidget(ToolbarTik);
  top->addStretch();
  layout->addLayout(top);

  auto* frame = new QGroupBox(u"סמן פריטים לתצוגה"_s, this);
  frame->setObjectName(u"Label1"_s);
  auto* checks = new QVBoxLayout(frame);
  const QStringList captions{u"תיק"_s,     u"לקוח"_s,         u"זוכים"_s,     u"חייבים"_s,
                             u"פרטי פס\"ד"_s, u"קרנות/שטרות"_s, u"דף חשבון"_s, u"פעולות"_s};
  // The order of the captions is the order of the sections: SetRich copies CheckSel[i] to
  // sections[i], so neither may be reordered alone.
  for (int i = 0; i < 8; ++i) {
    CheckSel[i] = new QCheckBox(captions[i], frame);
    CheckSel[i]->setObjectName(u"CheckSel(%1)"_s.arg(i));
    CheckSel[i]->setChecked(true);
    checks->addWidget(CheckSel[i]);
  }
  layout->addWidget(frame);

  auto* buttons = new QHBoxLayout;
  CmdView = new QPushButton(u"אישור"_s, this);
  CmdView->setObjectName(u"CmdView"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdView, CmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(CmdView, &QPushButton::clicked, this, &FormQuery1Select::CmdView_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MaskEdBoxTik) NumberLeft();
  });
  MaskEdBoxTik->installEventFilter(this);
  PlaceAtTopCentre(this);
}

void FormQuery1Select::Open(QWidget* caller) {
  FormQuery1Select* form = formInstance<FormQuery1Select>();
  if (FormQuery1* sheet = loadedForm<FormQuery1>()) sheet->PvsForm = caller;
  form->show();
  form->raise();
  form->activateWindow();
  const QString current = ctx().file.CurTikNum;
  // The number is written on each opening, replacing what was left in the box from the last time,
  // and then selected so that typing overwrites it.
  form->MaskEdBoxTik->setBoxText(current.isEmpty() ? u"000000"_s : current);
  form->MaskEdBoxTik->setFocus(Qt::OtherFocusReason);
  SelectAllText(form->MaskEdBoxTik);
}

void FormQuery1Select::openFileIndex() {
  FormIndexFiles* index = formInstance<FormIndexFiles>();
  index->PvsForm = this;
  index->show();
  index->raise();
  index->activateWindow();
}

bool FormQuery1Select::eventFilter(QObject* watched, QEvent* event) {
  // F2 opens the file index; it leaves the picking mark as it is.
  if (watched == MaskEdBoxTik && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    // Returning true keeps the key from the box itself; other keys go on to it as usual.
    openFileIndex();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void FormQuery1Select::NumberLeft() {
  // While a file is being picked from the index the box may hold an old or partial number, so no
  // check is made and no message shown.
  if (InPick(this)) return;
  makeBoxFileCurrent();
}

bool FormQuery1Select::makeBoxFileCurrent() {
  const QString typed = digitsText(MaskEdBoxTik->boxText(), 6);
  std::optional<TikRecord> file;
  // A failed read has already been reported by runReported, so it leaves here without the message
  // below, which is only for a number that was looked up and not found.
  if (!runReported([&] { file = ReadTik(ctx().paths.MainMdbPath, typed); })) return false;
  if (!file) {
    // The current file stays as it was.
    StageAndShowMsg(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical | msg::Rtl, u"לא חוקי"_s);
    // The number goes back into the box and is selected, so the user can correct it where it
    // stands.
    MaskEdBoxTik->setBoxText(typed);
    FocusBackSelected(MaskEdBoxTik);
    return false;
  }
  // Number and type are taken from the same record and set together, since the sheet is built from
  // both; changing only one would mix two files.
  ctx().file.CurTikNum = file->TikNum;
  ctx().file.CurSogTik = file->Sog_Tik;
  return true;
}

void FormQuery1Select::CmdView_Click() {
  // The sheet is of the file the box shows, whatever file another window made current since
  // the box was left; the ticks stay with the hidden chooser.
  if (!makeBoxFileCurrent()) return;
  // Closing in place of hiding could unload the chooser, and the sheet would then show all eight
  // sections whatever was ticked.
  hide();
  // A sheet already open is made again: it may show another file, or other sections.
  const bool wasOpen = loadedForm<FormQuery1>() != nullptr;
  FormQuery1* sheet = formInstance<FormQuery1>();
  if (wasOpen) sheet->Reload();
  sheet->show();
  sheet->raise();
  sheet->activateWindow();
  sheet->setFocus(Qt::OtherFocusReason);
}

}  // namespace gvia
