/*
 * Adds or updates a fund kind, keyed by file type and code, with a description and a class. An
 * opener calls presetAdd or presetUpdate, and the mode set there decides whether the key boxes are
 * open, whether leaving them is checked, and what OK hands to the save. In an add, leaving the
 * file type looks up its name and proposes a code, and leaving the code refuses one already
 * stored. When the row changed at another workstation, the code-tables editor takes it in if it
 * opened the dialog; otherwise the dialog does so from its own held row.
 */
#include "reference/ui/FormSogKerenKlali.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "reference/CodeTables.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
constexpr int kRefusal = msg::Critical | msg::Rtl;
// The title of the dialog's refusals.
const QString kTitle = u"קוד קרן"_s;
}  // namespace

FormSogKerenKlali::FormSogKerenKlali(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormSogKerenKlali"_s);
  setWindowTitle(u"הוספת/עדכון סוג קרן"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 4);
  for (int i = 0; i < 2; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(u"##"_s);
    MyMaskEdBox[i]->setFormat(u"00"_s);
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    // The key boxes and the picker button start locked; presetAdd and reopenToAdd open them.
    MyMaskEdBox[i]->setEnabled(false);
  }
  grid->addWidget(new QLabel(u"סוג תיק :"_s, this), 1, 0);
  grid->addWidget(MyMaskEdBox[0], 1, 1);
  ToolbarSogTik = new QToolBar(this);
  ToolbarSogTik->setObjectName(u"ToolbarSogTik"_s);
  ButtonSogTik = MarkPickerButton(ToolbarSogTik->addAction(u"..."_s), u"סוגי תיק"_s);
  ButtonSogTik->setObjectName(u"ButtonSogTik"_s);
  ButtonSogTik->setEnabled(false);
  grid->addWidget(ToolbarSogTik, 1, 2);
  LabelSogTik = new QLabel(this);
  LabelSogTik->setObjectName(u"LabelSogTik"_s);
  grid->addWidget(LabelSogTik, 1, 3);
  grid->addWidget(new QLabel(u"קוד :"_s, this), 2, 0);
  grid->addWidget(MyMaskEdBox[1], 2, 1);
  MyText0 = new QLineEdit(this);
  MyText0->setObjectName(u"MyText(0)"_s);
  MyText0->setMaxLength(30);
  grid->addWidget(new QLabel(u"תיאור :"_s, this), 3, 0);
  grid->addWidget(MyText0, 3, 1, 1, 3);
  ComboHatakh = new QComboBox(this);
  ComboHatakh->setObjectName(u"ComboHatakh"_s);
  ComboHatakh->addItems({u"krn"_s, u"krs"_s, u"krh"_s});
  ComboHatakh->setCurrentIndex(-1);
  grid->addWidget(new QLabel(u"חתך :"_s, this), 4, 0);
  grid->addWidget(ComboHatakh, 4, 1);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 5, 0);
  grid->addWidget(CmdCancel, 5, 1);

  connect(CmdOk, &QPushButton::clicked, this, &FormSogKerenKlali::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  // The mark must be set before the picker opens: the file type box may lose the focus to it, and
  // leaveFileType would then check a type the user is still choosing.
  connect(ButtonSogTik, &QAction::triggered, this, [this] {
    SetInPick(this);
    openSogTikPicker();
  });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == MyText0) LoadKeyboardLayout(kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[0]) leaveFileType();
    if (field == MyMaskEdBox[1]) leaveCode();
  });
  // Both boxes pass through eventFilter, which is where F2 is caught before the box sees it.
  for (MaskEdBox* box : MyMaskEdBox) box->installEventFilter(this);
  MyMaskEdBox[0]->setBoxText(u"00"_s);
  PlaceAtTopCentre(this);
}

bool FormSogKerenKlali::updating() const { return mode_ == u"Update"_s; }

// Drops the key and held row of any earlier update, so that OK stores a new row. The code box is
// not filled here: leaving the file type box proposes the code.
void FormSogKerenKlali::presetAdd(const QString& sogName, const QString& caption, const QString& fileType,
                                  const QString& fileTypeName) {
  mode_ = u"Add"_s;
  updateKey_.reset();
  held_.reset();
  for (MaskEdBox* box : MyMaskEdBox) box->setEnabled(true);
  ButtonSogTik->setEnabled(true);
  MyMaskEdBox[0]->setBoxText(fileType);
  LabelSogTik->setText(fileTypeName);
  MyText0->clear();
  // A new kind starts without a class, whatever kind the dialog showed before.
  ComboHatakh->setCurrentIndex(-1);
  ComboHatakh->setEditText(QString());
  LabelSogName->setText(sogName);
  if (!caption.isEmpty()) setWindowTitle(caption);
}

// Keeps the row as the update key, separate from the boxes, so the save knows which stored row is
// meant. The optional held row matters when the opener is not the code-tables editor.
void FormSogKerenKlali::presetUpdate(const KerenKlaliRow& row, const QString& fileTypeName,
                                     const QString& sogName, const QString& caption,
                                     const std::optional<HeldRow>& held) {
  mode_ = u"Update"_s;
  updateKey_ = row;
  held_ = held;
  // An update never changes the fund kind's file type or code.
  for (MaskEdBox* box : MyMaskEdBox) box->setEnabled(false);
  ButtonSogTik->setEnabled(false);
  MyMaskEdBox[0]->setBoxText(row.sogTik);
  LabelSogTik->setText(fileTypeName);
  MyMaskEdBox[1]->setBoxText(row.code);
  MyText0->setText(row.name);
  // An empty class shows empty, not the class of the kind shown before.
  ComboHatakh->setCurrentIndex(ComboHatakh->findText(row.hatakh));
  if (ComboHatakh->currentIndex() < 0) ComboHatakh->setEditText(row.hatakh);
  LabelSogName->setText(sogName);
  if (!caption.isEmpty()) setWindowTitle(caption);
  // Must come after the fields are filled, since what they show now is the base for telling later
  // what the user typed.
  typed_.shown({MyText0, ComboHatakh});
}

// Changes the mode and the locks but no text, so what the user typed stays ready for the next OK.
// Without the key and the held row, that OK goes to the save as an add.
void FormSogKerenKlali::reopenToAdd() {
  mode_ = u"Add"_s;
  updateKey_.reset();
  held_.reset();
  for (MaskEdBox* box : MyMaskEdBox) box->setEnabled(true);
  ButtonSogTik->setEnabled(true);
}

void FormSogKerenKlali::openSogTikPicker() {
  OpenPickerForm(this, formInstance<FormSogTik>(), MyMaskEdBox[0], LabelSogTik);
}

// An unknown file type is refused and the focus put back on its box. A known one shows its name
// and puts a newly proposed code in the code box, replacing whatever code stood there, because
// codes run within a file type.
void FormSogKerenKlali::leaveFileType() {
  // Skipped while a picker is up, and in an update, whose file type and code stay.
  if (InPick(this) || updating()) return;
  runReported([this] {
    const QString path = ctx().paths.MainMdbPath;
    const std::optional<QString> name = FileTypeName(path, MyMaskEdBox[0]->displayText());
    if (!name) {
      MsgRtl(u"סוג לא קיים! נסה שוב."_s, kTitle, msg::Critical);
      FocusBackSelected(MyMaskEdBox[0]);
      return;
    }
    LabelSogTik->setText(*name);
    MyMaskEdBox[1]->setBoxText(ProposeKerenKlaliCode(path, MyMaskEdBox[0]->displayText()));
  });
}

// Checks the pair of file type and code, since the same code may stand under another file type. An
// update skips it: its own stored row would otherwise be reported as a duplicate.
void FormSogKerenKlali::leaveCode() {
  if (updating()) return;
  runReported([this] {
    if (KerenKlaliExists(ctx().paths.MainMdbPath, MyMaskEdBox[0]->displayText(),
                         MyMaskEdBox[1]->displayText())) {
      MsgRtl(u"סוג קרן קיים! הכנס קוד אחר."_s, kTitle, msg::Critical);
      FocusBackSelected(MyMaskEdBox[1]);
    }
  });
}

void FormSogKerenKlali::CmdOkClick() {
  const KerenKlaliRow row{MyMaskEdBox[0]->displayText(), MyMaskEdBox[1]->displayText(), MyText0->text(),
                          ComboHatakh->currentText()};
  // An update writes the row its opener read, as it read it: the code-tables editor holds it
  // itself, another opener gave it.
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  // Three cases: an add holds no row; an update opened by the editor uses the row the editor noted
  // for this dialog, narrowed to SOGKEREN_KLALI because the grid's row also carries SOGTIK
  // columns; another opener's update uses held_.
  const std::optional<HeldRow> held =
      !updating() ? std::nullopt
      : editor    ? std::optional<HeldRow>(editor->openingOf(this).row.ofTable(u"SOGKEREN_KLALI"_s))
                  : held_;
  KerenKlaliSave saved;
  const SaveRun run = runHeldSave([&] {
    saved = SaveKerenKlali(ctx().paths.MainMdbPath, updating() ? updateKey_ : std::nullopt, row, held);
  });
  // The editor refills the dialog through presetUpdate or turns it into an add. Without an editor
  // the dialog needs its own held row to read the kind again. Either way it stays open, and the
  // user presses OK again.
  if (run == SaveRun::RecordChanged && editor) editor->takeInChangedRow(kTitle);
  if (run == SaveRun::RecordChanged && !editor && held_) takeInChangedKind();
  if (run != SaveRun::Saved) return;
  if (saved.outcome == KerenKlaliSaveOutcome::Refused) {
    MsgRtl(saved.refusal, kTitle, msg::Critical);
    // The refusal's text picks the box to return to: a missing name goes to the description, a
    // text starting with the words for an unknown type goes to the file type, and the rest go to
    // the code.
    FocusBackSelected(saved.refusal == kCodeWithoutName       ? static_cast<QLineEdit*>(MyText0)
                      : saved.refusal.startsWith(u"סוג לא"_s) ? MyMaskEdBox[0]
                                                              : MyMaskEdBox[1]);
    return;
  }
  close();
}

// The kind is taken in as it stands now, what was typed kept over it, and the next OK saves it;
// a kind deleted meanwhile leaves the dialog adding the typed kind under its file type and code.
void FormSogKerenKlali::takeInChangedKind() {
  std::optional<Recordset> now;
  // A failed read ends here with the held row and the fields unchanged, so the user can press OK
  // again.
  if (!runReported([&] { now = KerenKlaliNow(ctx().paths.MainMdbPath, *held_); })) return;
  if (!now) {
    reopenToAdd();
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו כסוג קרן חדש."_s), kTitle, msg::Exclamation);
    return;
  }
  // The callback shows the stored values and replaces held_ with the row as it stands now. Keeping
  // the old held row would make the next OK find the same change again.
  const QString told = TakeInChangedRow(
      *held_, *now, typed_, {{u"NAME"_s, MyText0, u"תיאור"_s}, {u"HATAKH"_s, ComboHatakh, u"חתך"_s}}, [&] {
        MyText0->setText(now->text(u"NAME"_s));
        if (!now->isNull(u"HATAKH"_s)) ComboHatakh->setCurrentText(now->text(u"HATAKH"_s));
        held_ = now->held();
      });
  MsgRtl(told, kTitle, msg::Exclamation);
}

void FormSogKerenKlali::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

// F2 is swallowed on both boxes, but only the file type has a picker to open.
bool FormSogKerenKlali::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    // The box left for the picker skips its check while the picker is up (as with its button).
    if (watched == MyMaskEdBox[0]) {
      SetInPick(this);
      openSogTikPicker();
    }
    return true;
  }
  return PickerForm::eventFilter(watched, event);
}

// Runs for OK, Cancel and Escape alike, since each goes through close(). The editor rereads its
// grid only if table 10 is the one it shows.
void FormSogKerenKlali::closeEvent(QCloseEvent* event) {
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) {
    editor->releaseActions();
    editor->refreshTable(10);
  }
  // The principal sums of a general file refill their list of types when they are built.
  if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) SelectAllText(field);
  event->accept();
}

}  // namespace gvia
