/*
 * Edits one code and its name and saves them with SaveCodeRow, for two kinds of opener. When
 * PvsForm is the code-tables editor, the table, the action and the row come from the editor's
 * Opening at the moment OK is pressed. Otherwise the table is the one openForLookup stored, the
 * save is an add, and the code and name go back to the box and label set as the pick target.
 * closeEvent makes the same distinction to decide who gets control back.
 */
#include "reference/ui/FormCode.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/input/CodeLookup.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "reference/CodeTables.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormCode::FormCode(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormCode"_s);
  setWindowTitle(u"הוספת קוד חדש"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 2);
  MyMaskEdBox = new MaskEdBox(this);
  MyMaskEdBox->setObjectName(u"MyMaskEdBox"_s);
  // The mask takes two digits and the format pads with zeros, so a code 7 is formatted as 07.
  MyMaskEdBox->setMask(u"##"_s);
  MyMaskEdBox->setFormat(u"00"_s);
  MyMaskEdBox->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(new QLabel(u"קוד :"_s, this), 1, 0);
  grid->addWidget(MyMaskEdBox, 1, 1);
  MyText = new QLineEdit(this);
  MyText->setObjectName(u"MyText"_s);
  MyText->setMaxLength(20);
  grid->addWidget(new QLabel(u"תיאור :"_s, this), 2, 0);
  grid->addWidget(MyText, 2, 1);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 3, 0);
  grid->addWidget(CmdCancel, 3, 1);
  connect(CmdOk, &QPushButton::clicked, this, &FormCode::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == MyText) LoadKeyboardLayout(kHebrewLayout);
  });
  PlaceAtTopCentre(this);
}

// The code box is unlocked but not filled here, so setting the code to add is left to the caller.
void FormCode::openForLookup(const PickTable& table, QLineEdit* box, QLabel* label) {
  lookupTable_ = table;
  SetPickTarget(this, box, label);
  // A fresh add, also when the editor had this form open on one of its rows.
  MyMaskEdBox->setEnabled(true);
  MyText->clear();
  setWindowTitle(u"הוספת קוד חדש"_s);
}

bool FormCode::openedFromEditor() const { return PvsForm && PvsForm->objectName() == u"FormSogim"_s; }

void FormCode::CmdOkClick() {
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  std::optional<HeldRow> updateRow;
  // The lookup's table is the starting value and is replaced by the editor's when the editor
  // opened the form; updateRow left empty means an add.
  PickTable table = lookupTable_;
  if (openedFromEditor()) {
    if (!editor) return;
    const FormSogim::Opening opening = editor->openingOf(this);
    const QString action = opening.action;
    table = opening.pick;
    if (action == u"Update"_s)
      updateRow = opening.row;
    else if (action != u"Add"_s) {
      // An action that is neither Update nor Add gives nothing to save, so the form just closes.
      close();
      return;
    }
  }
  CodeSave saved;
  const SaveRun run = runHeldSave([&] {
    saved = SaveCodeRow(table, updateRow, MyMaskEdBox->displayText(), MyText->text());
  });
  // A lookup has no editor to take in a changed row; the form then stays open with what was typed.
  if (run == SaveRun::RecordChanged && editor) editor->takeInChangedRow(u"קוד"_s);
  if (run != SaveRun::Saved) return;
  if (!saved.ok()) {
    // The save was refused: say why and let the user correct the code.
    MsgRtl(saved.refusal, u"קוד"_s, msg::Critical);
    const bool nameMissing = saved.refusal == kCodeWithoutName;
    // A missing name sends the focus to the name. Other refusals concern the code, but an update
    // has its code box locked, and a disabled box cannot take the focus, so the name gets it there
    // too.
    FocusBackSelected(!nameMissing && MyMaskEdBox->isEnabled() ? static_cast<QLineEdit*>(MyMaskEdBox) : MyText);
    return;
  }
  // A lookup's box takes the code as stored, corrected here or not, and its name.
  if (editor)
    editor->showSavedRow(*saved.rowid);
  else
    WritePick(codeKey(MyMaskEdBox->displayText()), MyText->text(), this);
  // The result is handed over before closing, since closeEvent then returns the actions or the
  // focus to the opener.
  close();
}

void FormCode::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormCode::closeEvent(QCloseEvent* event) {
  // A lookup's box gets the focus back on Cancel and Escape as well as after a save.
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data()); editor && openedFromEditor())
    editor->releaseActions();
  else
    FocusPickBox(this);
  event->accept();
}

}  // namespace gvia
