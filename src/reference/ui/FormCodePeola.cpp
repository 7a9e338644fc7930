/*
 * Adds an action code to a file type's list or updates one, for the code-tables editor or for an
 * entry window. openToAdd and openToUpdate set the mode, the opener and the boxes; CmdOkClick
 * gathers the boxes into an ActionCodeRow and saves it through SaveActionCode. An update needs the
 * row as it was read, which comes from the editor's Opening or, without an editor, from held_.
 * When that row has changed elsewhere, keepTypedCode uses held_ and typed_ to merge the stored
 * values with what was typed, and the dialog stays open for another OK. closeEvent then refreshes
 * the editor or returns the focus to the pick box.
 */
#include "reference/ui/FormCodePeola.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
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
#include "reference/ActionCodes.h"
#include "reference/CodePickers.h"
#include "reference/CodeTables.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
constexpr int kActionCodesTable = 5;  // the action codes' place in the code-tables editor
const QString kTitle = u"קוד"_s;
}  // namespace

FormCodePeola::FormCodePeola(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormCodePeola"_s);
  setWindowTitle(u"הוספת קוד חדש"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 4);
  const char* masks[2] = {"##", "###"};
  const char* formats[2] = {"00", "000"};
  for (int i = 0; i < 2; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(QString::fromLatin1(masks[i]));
    MyMaskEdBox[i]->setFormat(QString::fromLatin1(formats[i]));
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    // Both boxes start locked. openToAdd unlocks them unless the code is fixed by the opener, and
    // openToUpdate locks them again.
    MyMaskEdBox[i]->setEnabled(false);
    // The filter lets eventFilter see F2 before the mask box handles the key itself.
    MyMaskEdBox[i]->installEventFilter(this);
  }
  grid->addWidget(new QLabel(u"סוג תיק :"_s, this), 1, 0);
  grid->addWidget(MyMaskEdBox[0], 1, 1);
  ToolbarSogTik = new QToolBar(this);
  ToolbarSogTik->setObjectName(u"ToolbarSogTik"_s);
  ButtonSogTik = MarkPickerButton(ToolbarSogTik->addAction(u"..."_s), u"סוגי תיק"_s);
  ButtonSogTik->setEnabled(false);
  grid->addWidget(ToolbarSogTik, 1, 2);
  LabelSogTik = new QLabel(this);
  LabelSogTik->setObjectName(u"LabelSogTik"_s);
  grid->addWidget(LabelSogTik, 1, 3);
  grid->addWidget(new QLabel(u"קוד :"_s, this), 2, 0);
  grid->addWidget(MyMaskEdBox[1], 2, 1);
  const QString captions[2] = {u"תיאור :"_s, u"סכום    אוטומטי :"_s};
  const int lengths[2] = {30, 6};
  for (int i = 0; i < 2; ++i) {
    MyText[i] = new QLineEdit(this);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    MyText[i]->setMaxLength(lengths[i]);
    grid->addWidget(new QLabel(captions[i], this), 3 + i, 0);
    grid->addWidget(MyText[i], 3 + i, 1, 1, i == 0 ? 3 : 1);
  }
  grid->addWidget(new QLabel(u"₪"_s, this), 4, 2);
  auto* marks = new QHBoxLayout;
  const QString markCaptions[2] = {u"זכות"_s, u"חובה"_s};
  for (int i = 0; i < 2; ++i) {
    CheckHovaZcot[i] = new QCheckBox(markCaptions[i], this);
    CheckHovaZcot[i]->setObjectName(u"CheckHovaZcot(%1)"_s.arg(i));
    marks->addWidget(CheckHovaZcot[i]);
    // The two marks exclude each other, but clicking a ticked one clears it and leaves neither.
    // The clicked signal comes from the user and not from setChecked, so showCode can set both
    // boxes without setting this off.
    connect(CheckHovaZcot[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
      if (ticked) CheckHovaZcot[1 - i]->setChecked(false);
    });
    CheckHovaZcot[i]->installEventFilter(this);
  }
  grid->addLayout(marks, 5, 1, 1, 3);
  ComboHatakh = new QComboBox(this);
  ComboHatakh->setObjectName(u"ComboHatakh"_s);
  TypedCodeCombo(ComboHatakh);
  ComboHatakh->addItems(hatakhPeola());
  // Starts with no class chosen; otherwise the first entry of the list would stand there as if it
  // had been picked.
  ComboHatakh->setCurrentIndex(-1);
  grid->addWidget(new QLabel(u"חתך :"_s, this), 6, 0);
  grid->addWidget(ComboHatakh, 6, 1);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 7, 0);
  grid->addWidget(CmdCancel, 7, 1);

  connect(CmdOk, &QPushButton::clicked, this, &FormCodePeola::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  // The mark has to be set before the picker opens: opening it takes the focus from the type box,
  // and leaveFileType would otherwise check a type that is still being picked.
  connect(ButtonSogTik, &QAction::triggered, this, [this] {
    SetInPick(this);
    openSogTikPicker();
  });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == MyText[0]) LoadKeyboardLayout(kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[0]) leaveFileType();
    if (field == MyMaskEdBox[1]) leaveCode();
  });
  MyMaskEdBox[0]->setBoxText(u"00"_s);
  PlaceAtTopCentre(this);
}

bool FormCodePeola::fromEditor() const { return qobject_cast<FormSogim*>(PvsForm.data()) != nullptr; }

void FormCodePeola::openSogTikPicker() {
  OpenPickerForm(this, formInstance<FormSogTik>(), MyMaskEdBox[0], LabelSogTik);
}

void FormCodePeola::leaveFileType() {
  // A locked type was given by the opener, so it is neither checked nor allowed to replace the
  // code box with a proposed number.
  if (InPick(this) || !MyMaskEdBox[0]->isEnabled()) return;
  // The type typed must exist; its codes go to the list its files read (types 01 to 07
  // share the list of 01), so the next code is proposed from that list.
  runReported([this] {
    const QString path = ctx().paths.MainMdbPath;
    const std::optional<QString> name = SogTikName(path, MyMaskEdBox[0]->displayText());
    if (!name) {
      MsgRtl(u"סוג לא קיים! נסה שוב."_s, kTitle, msg::Critical);
      FocusBackSelected(MyMaskEdBox[0]);
      return;
    }
    LabelSogTik->setText(*name);
    // The name is looked up under the type as typed, the next code under the list it reads. With
    // 03 typed, the label shows the name of 03 while the code proposed is the next one for 01. Any
    // code already in the box is replaced.
    MyMaskEdBox[1]->setBoxText(ProposeActionCode(path, ActionListType(MyMaskEdBox[0]->displayText())));
  });
}

void FormCodePeola::leaveCode() {
  // A locked code is either the opener's or that of the row being updated, where finding it stored
  // is no error.
  if (!MyMaskEdBox[1]->isEnabled()) return;
  runReported([this] {
    const QString type = MyMaskEdBox[0]->displayText();
    // While adding, the duplicate is sought in the list the code will go to, so code 012 under
    // type 05 is looked for under 01.
    if (ActionCodeExists(ctx().paths.MainMdbPath, ModePeolot == u"Add"_s ? ActionListType(type) : type,
                         MyMaskEdBox[1]->displayText())) {
      MsgRtl(u"סוג קיים! נסה שוב."_s, kTitle, msg::Critical);
      FocusBackSelected(MyMaskEdBox[1]);
    }
  });
}

void FormCodePeola::CmdOkClick() {
  const QString mode = ModePeolot;
  // Without one of the two modes set by an opener, OK does nothing and the dialog stays open.
  if (mode != u"Add"_s && mode != u"Update"_s) return;
  const QString hovaZcot = CheckHovaZcot[0]->isChecked()   ? u"ז"_s
                           : CheckHovaZcot[1]->isChecked() ? u"ח"_s
                                                           : QString();
  const ActionCodeRow row{MyMaskEdBox[0]->displayText(),
                          MyMaskEdBox[1]->displayText(),
                          MyText[0]->text(),
                          MyText[1]->text(),
                          hovaZcot,
                          ComboHatakh->currentText()};
  // An update writes only over the row shown, as it was read: the row the code-tables editor
  // holds, or the one this dialog holds (none for a code it was opened to add, so that a code
  // another workstation added meanwhile is not written over unseen).
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  // An update whose row was deleted elsewhere turns into an add through addAsNew_, while
  // ModePeolot still says Update.
  const bool adding = mode == u"Add"_s || addAsNew_;
  std::optional<HeldRow> held;
  // The editor's own row takes precedence over held_. With neither, an empty HeldRow goes in, so
  // that the save gets no stored row it may write over.
  if (!adding) held = editor ? editor->openingOf(this).row.ofTable(u"SOGPEOLA"_s) : held_.value_or(HeldRow{});
  ActionCodeSave saved;
  const SaveRun run = runHeldSave([&] { saved = SaveActionCode(ctx().paths.MainMdbPath, adding, row, held); });
  if (run == SaveRun::RecordChanged) {
    if (editor)
      editor->takeInChangedRow(kTitle);
    else
      keepTypedCode();
  }
  if (run != SaveRun::Saved) return;
  if (!saved.ok()) {
    MsgRtl(saved.refusal, kTitle, msg::Critical);
    // This refusal is handled apart because the class is a combo box: its text is selected through
    // its line edit, which is null when the combo is not editable.
    if (saved.refusal == kUnknownActionClass) {
      ComboHatakh->setFocus(Qt::OtherFocusReason);
      if (QLineEdit* edit = ComboHatakh->lineEdit()) edit->selectAll();
      return;
    }
    // An empty sum is allowed; only text that numericValue rejects counts as a refused sum. That
    // test comes first, then the missing name, and then the opening words of the refusal choose
    // between the type box and the code box.
    const bool sumRefused = !MyText[1]->text().trimmed().isEmpty() && !numericValue(MyText[1]->text());
    FocusBackSelected(
        sumRefused ? MyText[1]
        : saved.refusal == kCodeWithoutName
            ? MyText[0]
            : static_cast<QLineEdit*>(MyMaskEdBox[saved.refusal.startsWith(u"סוג לא"_s) ? 0 : 1]));
    return;
  }
  // The actions window takes the name, the default sum and the mark straight into its own widgets,
  // found by object name, so renaming them there breaks this hand-over without a compile error.
  if (PvsForm && PvsForm->objectName() == u"FormPeolot"_s) {
    if (QLabel* name = pickLabel(this)) name->setText(MyText[0]->text());
    OfferDefaultSum(PvsForm->findChild<QLineEdit*>(u"MyText(0)"_s), readBoxNumber(MyText[1]->text()).value);
    if (auto* mark = PvsForm->findChild<QLabel*>(u"LabelHovaZcot"_s))
      mark->setText(hovaZcot == u"ז"_s ? u"זכות"_s : hovaZcot == u"ח"_s ? u"חובה"_s : QString());
  }
  close();
}

// Call this after the boxes show the row's values: typed_ starts counting from what they hold now,
// and later typing is told apart from that.
void FormCodePeola::holdRow(const HeldRow& row) {
  // Shown again on the row it shows (the actions window asks anew for the code it was opened
  // for): what was typed since stays typed.
  if (isVisible() && held_ && held_->rowid == row.rowid && held_->asRead == row.asRead) return;
  held_ = row;
  addAsNew_ = false;
  typed_.shown(QList<QWidget*>{MyText[0], MyText[1], CheckHovaZcot[0], CheckHovaZcot[1], ComboHatakh});
}

void FormCodePeola::showCode(const QString& name, const QVariant& autoScom, const QString& hovaZcot,
                             const QString& hatakh) {
  MyText[0]->setText(name);
  // Null gives an empty box, while a stored 0 is still shown as a number, so the two stay distinct
  // on screen.
  MyText[1]->setText(autoScom.isNull() ? QString() : shortestNumberText(autoScom.toDouble()));
  // A value other than the two marks, empty included, leaves both boxes unticked.
  CheckHovaZcot[0]->setChecked(hovaZcot == u"ז"_s);
  CheckHovaZcot[1]->setChecked(hovaZcot == u"ח"_s);
  ComboHatakh->setCurrentIndex(int(hatakhPeola().indexOf(hatakh)));
  // A stored class that the list lacks has index -1; its text is put in the edit field so that the
  // next save does not lose it.
  if (ComboHatakh->currentIndex() < 0) ComboHatakh->setEditText(hatakh);
}

void FormCodePeola::showStoredCode(const Recordset& row) {
  // A NULL sum is passed on as an invalid QVariant, which showCode reads as null and shows as an
  // empty box.
  showCode(row.text(u"Name"_s), row.isNull(u"AutoScom"_s) ? QVariant() : row.value(u"AutoScom"_s),
           row.text(u"HOVA_ZCOT"_s), row.text(u"Hatakh"_s));
}

// The editor is told while PvsForm still names the old opener, because dialogTaken needs both the
// old and the new one.
void FormCodePeola::takeFrom(QWidget* opener) {
  FormSogim::dialogTaken(this, PvsForm, opener);
  PvsForm = opener;
}

void FormCodePeola::openToAdd(QWidget* opener, const QString& sogTik, const QString& code, bool fixedCode) {
  // Asked again for the code it is adding for the same window: what was typed since stays.
  if (isVisible() && PvsForm == opener && ModePeolot == u"Add"_s && !addAsNew_ &&
      MyMaskEdBox[0]->displayText() == sogTik && MyMaskEdBox[1]->displayText() == code)
    return;
  // From here on the dialog is started afresh: the boxes are filled first, and typed_ is set last
  // so that the empty values count as shown and not as typed.
  takeFrom(opener);
  ModePeolot = u"Add"_s;
  for (MaskEdBox* box : MyMaskEdBox) box->setEnabled(!fixedCode);
  ButtonSogTik->setEnabled(!fixedCode);
  MyMaskEdBox[0]->setBoxText(sogTik);
  MyMaskEdBox[1]->setBoxText(code);
  showCode({}, {}, {}, {});
  setWindowTitle(u"הוספת קוד חדש"_s);
  // An empty row is stored instead of resetting held_, so that keepTypedCode still has something
  // to compare a newly stored code with.
  held_ = HeldRow{};
  addAsNew_ = false;
  typed_.shown(QList<QWidget*>{MyText[0], MyText[1], CheckHovaZcot[0], CheckHovaZcot[1], ComboHatakh});
}

void FormCodePeola::openToUpdate(QWidget* opener, const QString& sogTik, const QString& sogTikName,
                                 const QString& code, const QString& name, const QVariant& autoScom,
                                 const QString& hovaZcot, const QString& hatakh) {
  // Neither held_ nor typed_ is set here. An opener other than the editor must call holdRow
  // afterwards, because CmdOkClick takes the row to write over from held_.
  takeFrom(opener);
  ModePeolot = u"Update"_s;
  // An update never changes the code's file type or number.
  for (MaskEdBox* box : MyMaskEdBox) box->setEnabled(false);
  ButtonSogTik->setEnabled(false);
  MyMaskEdBox[0]->setBoxText(sogTik);
  LabelSogTik->setText(sogTikName);
  MyMaskEdBox[1]->setBoxText(code);
  showCode(name, autoScom, hovaZcot, hatakh);
  setWindowTitle(u"עדכון קוד קיים"_s);
}

// The update was refused: the code shown was changed or deleted meanwhile at another
// workstation, or another workstation stored the code this dialog was opened to add. A code
// stored now is taken in as it stands for every box not typed in, what was typed stays, and the
// next OK saves it over that row; a code gone leaves what was typed for the next OK to add.
void FormCodePeola::keepTypedCode() {
  std::optional<Recordset> now;
  // A failed read must not be taken for a deleted code: it returns here with held_ and the boxes
  // as they were, whereas a read that finds no row leaves now empty and goes on below.
  if (!runReported([&] {
        now = StoredActionCode(ctx().paths.MainMdbPath, MyMaskEdBox[0]->displayText(), MyMaskEdBox[1]->displayText());
      }))
    return;
  if (!now) {
    // With no row left to write over, held_ is dropped and the next OK takes the adding branch.
    held_.reset();
    addAsNew_ = true;
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו כקוד חדש."_s), kTitle, msg::Exclamation);
    return;
  }
  const QHash<QString, QString> labels{{u"NAME"_s, u"תיאור"_s},
                                       {u"AUTOSCOM"_s, u"סכום אוטומטי"_s},
                                       {u"HOVA_ZCOT"_s, u"זכות/חובה"_s},
                                       {u"HATAKH"_s, u"חתך"_s}};
  // The changed columns are worked out against the old held_, so this has to come before takeIn,
  // whose callback replaces it.
  QStringList changed, kept;
  if (held_)
    for (const QString& column : held_->changedIn(now->currentAsRead()))
      changed << labels.value(column.toUpper(), u"שדות שאינם מוצגים"_s);
  // Columns the dialog does not show share one general label, so two of them changed at once would
  // name it twice.
  changed.removeDuplicates();
  // Both check boxes stand for the one HOVA_ZCOT column and share its label, which is why kept
  // also drops duplicates.
  const QHash<QWidget*, QString> boxes{{MyText[0], labels[u"NAME"_s]},
                                       {MyText[1], labels[u"AUTOSCOM"_s]},
                                       {CheckHovaZcot[0], labels[u"HOVA_ZCOT"_s]},
                                       {CheckHovaZcot[1], labels[u"HOVA_ZCOT"_s]},
                                       {ComboHatakh, labels[u"HATAKH"_s]}};
  // The callback refills every box from the stored row; takeIn returns the boxes whose typed
  // content was kept, and these are named in the message.
  for (QWidget* box : typed_.takeIn([&] {
         held_ = now->held();
         showStoredCode(*now);
       }))
    kept << boxes.value(box);
  kept.removeDuplicates();
  MsgRtl(ChangedElsewhereText(changed, kept), kTitle, msg::Exclamation);
}

void FormCodePeola::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

bool FormCodePeola::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return PickerForm::eventFilter(watched, event);
  const int keyCode = static_cast<QKeyEvent*>(event)->key();
  // F2 is consumed on both boxes, but only the file type has a picker; on the code box the key
  // does nothing.
  if (keyCode == Qt::Key_F2 && (watched == MyMaskEdBox[0] || watched == MyMaskEdBox[1])) {
    // The box left for the picker skips its check while the picker is up (as with its button).
    if (watched == MyMaskEdBox[0]) {
      SetInPick(this);
      openSogTikPicker();
    }
    return true;
  }
  // Enter on a check box moves to the next field, from the main keys and the keypad alike, and
  // leaves the tick as it was.
  if ((keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) &&
      (watched == CheckHovaZcot[0] || watched == CheckHovaZcot[1])) {
    NextFieldByKey(key::Enter);
    return true;
  }
  return PickerForm::eventFilter(watched, event);
}

void FormCodePeola::closeEvent(QCloseEvent* event) {
  // Cancel and Escape pass here too, so the editor gets its actions back and its table is shown
  // anew even when nothing was saved.
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) {
    editor->releaseActions();
    // The grid shows the new or changed code; an update stands on its row again.
    if (ModePeolot == u"Update"_s && editor->CurTableIndex == kActionCodesTable)
      editor->showSavedRow(editor->openingOf(this).row.rowid);
    else
      editor->refreshTable(kActionCodesTable);
  } else {
    FocusPickBox(this);
  }
  // This comes after the focus has been handed back, so that the text of the box now holding it is
  // selected and typing replaces it.
  if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) SelectAllText(field);
  event->accept();
}

}  // namespace gvia
