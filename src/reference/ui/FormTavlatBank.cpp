/*
 * Saves one bank table row on behalf of the FormSogim editor that PvsForm points to. CmdOkClick
 * asks the editor how the dialog was opened: "Update" saves over the held row, another action
 * saves a new one, and no action just closes. A refused save keeps the dialog open at the field
 * concerned, while a good one shows the row in the editor and closes. Closing releases the
 * editor's actions, whichever way it came about.
 */
#include "reference/ui/FormTavlatBank.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "reference/CodeTables.h"
#include "reference/RateTables.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormTavlatBank::FormTavlatBank(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormTavlatBank"_s);
  setWindowTitle(u"טבלת בנקים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 2);
  MaskEdBoxCode = new MaskEdBox(this);
  MaskEdBoxCode->setObjectName(u"MaskEdBoxCode"_s);
  MaskEdBoxCode->setMask(u"##"_s);
  MaskEdBoxCode->setFormat(u"00"_s);
  MaskEdBoxCode->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(new QLabel(u"קוד :"_s, this), 1, 0);
  grid->addWidget(MaskEdBoxCode, 1, 1);
  const int lengths[2] = {20, 10};
  const QString captions[2] = {u"תאור :"_s, u"קוד טבלה בהוצל\"פ :"_s};
  for (int i = 0; i < 2; ++i) {
    MyText[i] = new QLineEdit(this);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    MyText[i]->setMaxLength(lengths[i]);
    MyText[i]->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(captions[i], this), 2 + i, 0);
    grid->addWidget(MyText[i], 2 + i, 1);
  }
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 4, 0);
  grid->addWidget(CmdCancel, 4, 1);
  connect(CmdOk, &QPushButton::clicked, this, &FormTavlatBank::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  // The description and the Execution Office number are typed with the Hebrew keyboard; the code
  // box leaves the layout alone.
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field != MaskEdBoxCode) LoadKeyboardLayout(kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MaskEdBoxCode) leaveCode();
  });
  PlaceAtTopCentre(this);
}

void FormTavlatBank::leaveCode() {
  // A disabled code box is not looked up, since a code already on file would be reported as taken.
  if (!MaskEdBoxCode->isEnabled()) return;
  runReported([this] {
    // This is an early warning only: the focus is not held back, and the save makes its own check.
    if (BankTableName(ctx().paths.MainMdbPath, MaskEdBoxCode->displayText()))
      MsgRtl(kBankCodeExists, u"קוד קיים"_s, msg::Critical);
  });
}

void FormTavlatBank::CmdOkClick() {
  // The cast gives null when the caller is gone or is another kind of form. The empty Opening then
  // has no action and the dialog closes, so the lines below can use the editor without a further
  // test.
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  const FormSogim::Opening opening = editor ? editor->openingOf(this) : FormSogim::Opening{};
  const QString action = opening.action;
  if (action.isEmpty()) {
    close();
    return;
  }
  // Without a row the save adds a table; with one it changes that row.
  const std::optional<HeldRow> updateRow =
      action == u"Update"_s ? std::optional<HeldRow>(opening.row) : std::nullopt;
  TableSave saved;
  const SaveRun run = runHeldSave([&] {
    saved = SaveBankTable(ctx().paths.MainMdbPath, updateRow, MaskEdBoxCode->displayText(), MyText[0]->text(),
                          MyText[1]->text());
  });
  // The editor takes in the row as it now stands, and the dialog stays open with what was typed.
  if (run == SaveRun::RecordChanged) editor->takeInChangedRow(u"טבלאות בנק"_s);
  if (run != SaveRun::Saved) return;
  if (!saved.ok()) {
    // A repeated code is refused: the code is the table's key. A table needs its name.
    const bool nameMissing = saved.refusal == kCodeWithoutName;
    MsgRtl(saved.refusal, nameMissing ? u"קוד"_s : u"קוד קיים"_s, msg::Critical);
    FocusBackSelected(nameMissing ? MyText[0] : static_cast<QLineEdit*>(MaskEdBoxCode));
    return;
  }
  // The rowid is read only once a refusal is ruled out.
  editor->showSavedRow(*saved.rowid);
  close();
}

void FormTavlatBank::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormTavlatBank::closeEvent(QCloseEvent* event) {
  // Runs for OK, Cancel and Escape alike, as all of them end in close().
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) editor->releaseActions();
  event->accept();
}

}  // namespace gvia
