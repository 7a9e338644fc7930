/*
 * Builds and runs the entry form for a person in the table named by the spec, either to add one or
 * to update one. openToAdd and openToUpdate clear the boxes and set the mode; GetFields fills the
 * boxes from a row, and PutFields gives the column values back. held_ keeps the row as it was
 * read, and a delete passes it along so that a change made elsewhere is noticed; keepTypedPerson
 * then shows the new row and keeps what was typed. Leaving the number or bank box starts a check,
 * which the bank box skips while a picker is open.
 */
#include "clients/ui/PersonEntryForm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/input/CodeLookup.h"
#include "core/input/KeyboardLayout.h"
#include "core/text/TextHelpers.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The mask limits what can be typed; the format is also the text that boxes 1 to 5 are reset to.
struct MaskedSpec {
  QString mask, format;
};
// Indexed like MyMaskEdBox and kMaskedFields, so the three must change together: entry 4 is two
// digits wide and belongs to BANK.
const MaskedSpec kMasked[6] = {{u"######"_s, u"000000"_s},   {u"#########"_s, u"000000000"_s},
                               {u"#######"_s, u"0000000"_s}, {u"#######"_s, u"0000000"_s},
                               {u"##"_s, u"00"_s},           {u"###"_s, u"000"_s}};
// The longest text by box, in the order of kTextFields: box 3, STNUM, takes 10 characters and box
// 10, REM, takes 30.
const int kTextLengths[12] = {15, 15, 15, 10, 15, 10, 11, 11, 11, 15, 30, 15};
// The fields of the text boxes, by box.
const QString kTextFields[12] = {u"LNAME"_s, u"FNAME"_s, u"STREET"_s, u"STNUM"_s,   u"CITY"_s, u"POB"_s,
                                 u"TEL1"_s,  u"TEL2"_s,  u"TEL3"_s,   u"HISHBON"_s, u"REM"_s,  u"YEPOIKOH"_s};
const QString kMaskedFields[6] = {u"NUM"_s, u"Id"_s, u"MIKUD"_s, u"POBZIP"_s, u"BANK"_s, u"SNIF"_s};

// Hands the action back through the pointer so that the caller can connect it; the bar owns the
// action.
QToolBar* oneButtonBar(QWidget* parent, const QString& name, const QString& tip, QAction** action) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  *action = MarkPickerButton(bar->addAction(u"..."_s), tip);
  return bar;
}

}  // namespace

// The power of attorney box, MyText[11], and the licence box are made only when the spec asks for
// them, so code that goes through the boxes has to test these two for null.
PersonEntryForm::PersonEntryForm(const PersonEntrySpec& spec, QWidget* parent)
    : PickerForm(parent), spec_(spec) {
  setObjectName(spec.objectName);
  setWindowTitle(spec.caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  // The frames stand in two columns, so that the form fits a small screen.
  auto* sides = new QHBoxLayout;
  QVBoxLayout* side[2] = {new QVBoxLayout, new QVBoxLayout};
  sides->addLayout(side[0]);
  sides->addLayout(side[1]);
  layout->addLayout(sides);

  // Both makers store the box under its index and return it, so that a row can be added in one
  // call. The order of these calls is the order of creation, which Enter follows.
  auto makeMasked = [this](int i, QWidget* parent) {
    MyMaskEdBox[i] = new MaskEdBox(parent);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(kMasked[i].mask);
    MyMaskEdBox[i]->setFormat(kMasked[i].format);
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    return MyMaskEdBox[i];
  };
  auto makeText = [this](int i, QWidget* parent) {
    MyText[i] = new QLineEdit(parent);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    MyText[i]->setMaxLength(kTextLengths[i]);
    // Phones and the account number read left to right.
    if (i >= 6 && i <= 9) MyText[i]->setLayoutDirection(Qt::LeftToRight);
    return MyText[i];
  };
  // The caption is also kept without its " :" ending, keyed by the box, so that keepTypedPerson
  // can name the field in a message.
  auto row = [this](QGridLayout* grid, const QString& caption, QWidget* box) {
    captions_.insert(box, QString(caption).remove(u" :"_s));
    const int r = grid->rowCount();
    grid->addWidget(new QLabel(caption), r, 0);
    grid->addWidget(box, r, 1);
  };

  // Created in the order Enter moves through them; the number box comes last.
  auto* details = new QGroupBox(u"פרטים"_s, this);
  auto* detailsGrid = new QGridLayout(details);
  auto* numRow = new QHBoxLayout;
  // The row for the number stands first on the form but stays empty here; its box is made near the
  // end, so that Enter reaches it last.
  detailsGrid->addLayout(numRow, 0, 1);
  detailsGrid->addWidget(new QLabel(spec.numCaption), 0, 0);
  row(detailsGrid, u"משפחה :"_s, makeText(0, details));
  row(detailsGrid, u"פרטי :"_s, makeText(1, details));
  row(detailsGrid, u"ת.ז. :"_s, makeMasked(1, details));
  if (spec.powerOfAttorney) row(detailsGrid, u"יפוי כח :"_s, makeText(11, details));
  if (spec.barLicence) {
    MaskEdBoxLisence = new MaskEdBox(details);
    MaskEdBoxLisence->setObjectName(u"MaskEdBoxLisence"_s);
    MaskEdBoxLisence->setMask(u"#####"_s);
    MaskEdBoxLisence->setFormat(u"00000"_s);
    // No licence is a blank box, never the licence 00000.
    MaskEdBoxLisence->setKeepsBlank(true);
    MaskEdBoxLisence->setLayoutDirection(Qt::LeftToRight);
    row(detailsGrid, u"מס' רשיון :"_s, MaskEdBoxLisence);
    LabelNoLisence = new QLabel(details);
    LabelNoLisence->setObjectName(u"LabelNoLisence"_s);
    LabelNoLisence->setWordWrap(true);
    LabelNoLisence->hide();
    detailsGrid->addWidget(LabelNoLisence, detailsGrid->rowCount(), 0, 1, 2);
  }
  side[0]->addWidget(details);

  auto* address = new QGroupBox(u"כתובת"_s, this);
  auto* addressGrid = new QGridLayout(address);
  row(addressGrid, u"שם רחוב :"_s, makeText(2, address));
  row(addressGrid, u"מס' רחוב :"_s, makeText(3, address));
  row(addressGrid, u"עיר/ישוב :"_s, makeText(4, address));
  row(addressGrid, u"מיקוד :"_s, makeMasked(2, address));
  row(addressGrid, u"ת.ד. :"_s, makeText(5, address));
  row(addressGrid, u"מיקוד (ת.ד.) :"_s, makeMasked(3, address));
  side[0]->addWidget(address);

  auto* phones = new QGroupBox(u"התקשרות"_s, this);
  auto* phonesGrid = new QGridLayout(phones);
  row(phonesGrid, u"טלפון (1) :"_s, makeText(6, phones));
  row(phonesGrid, u"טלפון (2)/פקס :"_s, makeText(7, phones));
  row(phonesGrid, u"טלפון נייד :"_s, makeText(8, phones));
  side[1]->addWidget(phones);

  auto* bank = new QGroupBox(spec.bankFrame, this);
  auto* bankGrid = new QGridLayout(bank);
  QAction* bankAction = nullptr;
  ToolbarBank = oneButtonBar(bank, u"ToolbarBank"_s, u"קודי בנקים"_s, &bankAction);
  LabelSogBank = new QLabel(bank);
  LabelSogBank->setObjectName(u"LabelSogBank"_s);
  row(bankGrid, spec.bankCaptions[0], makeMasked(4, bank));
  bankGrid->addWidget(ToolbarBank, 0, 2);
  bankGrid->addWidget(LabelSogBank, 0, 3);
  ReserveNameRoom(LabelSogBank, 30);
  row(bankGrid, spec.bankCaptions[1], makeMasked(5, bank));
  row(bankGrid, spec.bankCaptions[2], makeText(9, bank));
  side[1]->addWidget(bank);
  // The stretch takes up the spare height, so the frames of the shorter column stay at the top.
  for (QVBoxLayout* column : side) column->addStretch();

  auto* remarks = new QHBoxLayout;
  remarks->addWidget(new QLabel(u"הערות :"_s, this));
  captions_.insert(MyText[10], u"הערות"_s);
  remarks->addWidget(makeText(10, this));
  layout->addLayout(remarks);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s, this);
  CmdDel->setObjectName(u"CmdDel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) {
    // In a dialog Enter can press an auto-default button, while here Enter moves between the
    // fields.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  numRow->addWidget(makeMasked(0, details));
  captions_.insert(MyMaskEdBox[0], QString(spec.numCaption).remove(u" :"_s));
  ToolbarPerson = oneButtonBar(details, spec.indexToolbar, u"אינדקס"_s, &personIndexAction_);
  numRow->addWidget(ToolbarPerson);
  LabelStatus = new QLabel(u"חדש"_s, details);
  LabelStatus->setObjectName(u"LabelStatus"_s);
  numRow->addWidget(LabelStatus);
  LabelPerson = new QLabel(details);
  LabelPerson->setObjectName(spec.nameLabel);
  numRow->addWidget(LabelPerson);
  ReserveNameRoom(LabelPerson, 30);

  connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, [this] { CmdDelClick(); });
  // The mark is set before the index opens, so that checks on leaving a box can see that a pick is
  // under way.
  connect(personIndexAction_, &QAction::triggered, this, [this] {
    SetInPick(this);
    openPersonIndex(true);
  });
  connect(bankAction, &QAction::triggered, this, [this] { openBankPicker(); });

  FieldNavigation* navigation = FieldNavigation::Install(this);
  // Masked boxes, the three phones and the account number get the English layout; names, address
  // and remarks get the Hebrew one.
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    const bool english = qobject_cast<MaskEdBox*>(field) || field == MyText[6] || field == MyText[7] ||
                         field == MyText[8] || field == MyText[9];
    LoadKeyboardLayout(english ? kEnglishLayout : kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    // A disabled number box, as presetLookupAdd leaves it, holds a fixed number and is not
    // checked.
    if (field == MyMaskEdBox[0] && MyMaskEdBox[0]->isEnabled()) numberLeft();
    if (field == MyMaskEdBox[4]) bankLeft();
  });
  // Runs after the last child is made, because a box added later would not pass its Escape and F2
  // keys to eventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // Box 0 is left out, since the number is set by the method that opens the form.
  for (int i = 1; i < 6; ++i) MyMaskEdBox[i]->setBoxText(kMasked[i].format);
  PlaceAtTopCentre(this);
}

// Null columns are skipped and leave their boxes as they are, so ClearFields has to run first;
// otherwise a null phone would show the phone of the person shown before.
void PersonEntryForm::GetFields(const Recordset& row) {
  ForgetStored(MyMaskEdBox[1]);
  for (int i = 0; i < 12; ++i)
    if (MyText[i] && !row.isNull(kTextFields[i])) ShowStoredText(MyText[i], row.text(kTextFields[i]));
  for (int i = 0; i < 6; ++i) {
    const QString& field = kMaskedFields[i];
    if (row.isNull(field)) continue;
    // The identity number is written "000000000" only when it holds something.
    const QString stored = row.text(field);
    if (i == 1 && stored.isEmpty()) continue;
    if (i == 1)
      ShowStoredInMask(MyMaskEdBox[i], codeKey(stored, kMasked[i].format));
    else
      MyMaskEdBox[i]->setBoxText(i == 0 ? stored : codeKey(stored, kMasked[i].format));
  }
  // The column is looked up first because a row may come without it, and a blank licence leaves
  // the box blank.
  if (MaskEdBoxLisence && row.fieldIndex(u"Lisence"_s) >= 0 && !row.text(u"Lisence"_s).trimmed().isEmpty())
    MaskEdBoxLisence->setBoxText(row.text(u"Lisence"_s).trimmed());
  if (!row.isNull(u"BANK"_s))
    runReported([&] {
      // A failed lookup of the bank's name is reported here, and the rest of the person is still
      // shown.
      ShowCodeName({ctx().paths.MainMdbPath, u"SOGBANK"_s}, MyMaskEdBox[4]->displayText(), u"CODE"_s,
                   LabelSogBank);
    });
  // PutFields supplies only the column names; the values are taken raw from the row. The text of
  // the boxes would not do, because a code reformatted for its mask would look like a change made
  // elsewhere.
  held_.clear();
  // By the row's own names, as a row read again names them.
  for (const auto& [field, value] : PutFields())
    if (const int column = row.fieldIndex(field); column >= 0)
      held_.insert(row.fieldNames().at(column), row.value(column));
  typed_.shown(this);
}

// Called when a save or delete finds the row changed since it was read. It reads the row again,
// notes which columns differ, refills the form around the user's own typing, and tells both lists
// in one message. held_ then matches the new row, so the next try compares against that.
void PersonEntryForm::keepTypedPerson(const QString& title) {
  std::optional<Recordset> now;
  // If the row cannot be read, the boxes and held_ stay as they were.
  if (!runReported([&] { now = ReadPerson(ctx().paths.MainMdbPath, spec_.table, number()); })) return;
  if (!now) {
    // With the row gone there is nothing left to compare with, and heldNumber() turns empty.
    held_.clear();
    MsgRtl(GoneElsewhereText(addAnew()), title, msg::Exclamation);
    return;
  }
  // The box of a column, and how the office calls it.
  const auto boxOf = [this](const QString& column) -> QWidget* {
    for (int i = 0; i < 12; ++i)
      if (MyText[i] && kTextFields[i].compare(column, Qt::CaseInsensitive) == 0) return MyText[i];
    for (int i = 0; i < 6; ++i)
      if (kMaskedFields[i].compare(column, Qt::CaseInsensitive) == 0) return MyMaskEdBox[i];
    if (column.compare(u"Lisence"_s, Qt::CaseInsensitive) == 0) return MaskEdBoxLisence;
    return nullptr;
  };
  QStringList changed;
  // Must run before the refill below, because GetFields replaces held_ with the new row and the
  // differences would be gone.
  for (const QString& column : HeldRow{0, held_}.changedIn(now->currentAsRead()))
    changed << captions_.value(boxOf(column), u"שדות שאינם מוצגים"_s);
  // Columns without a captioned box share one text, which should be told once.
  changed.removeDuplicates();
  QStringList kept;
  // The refill runs inside takeIn, which returns the boxes whose typed text was kept.
  for (QWidget* box : typed_.takeIn([&] {
         ClearFields();
         GetFields(*now);
       }))
    kept << captions_.value(box);
  // The bank's name follows the bank code the box holds now.
  runReported([&] {
    ShowCodeName({ctx().paths.MainMdbPath, u"SOGBANK"_s}, MyMaskEdBox[4]->displayText(), u"CODE"_s,
                 LabelSogBank);
  });
  MsgRtl(ChangedElsewhereText(changed, kept), title, msg::Exclamation);
}

// Leaves the number box alone: openToAdd sets it itself, and GetFields sets it from NUM.
void PersonEntryForm::ClearFields() {
  held_.clear();
  for (QLineEdit* text : MyText)
    if (text) ShowStoredText(text, QString());
  for (int i = 1; i < 6; ++i) MyMaskEdBox[i]->setBoxText(kMasked[i].format);
  if (MaskEdBoxLisence) MaskEdBoxLisence->clear();
  ForgetStored(MyMaskEdBox[1]);
  LabelSogBank->clear();
}

// These names serve twice: as the values to write, and in GetFields as the list of columns to
// hold. A column added here is therefore also compared for changes, as long as the row has it.
PersonValues PersonEntryForm::PutFields() const {
  PersonValues values{{u"NUM"_s, number()},
                      {u"LNAME"_s, MyText[0]->text()},
                      {u"FNAME"_s, MyText[1]->text()},
                      {u"Id"_s, TextOrStored(MyMaskEdBox[1])}};
  // A blank power of attorney is written as a single space, so both an empty box and one holding
  // three spaces give " ".
  if (MyText[11])
    values.append({u"YEPOIKOH"_s, MyText[11]->text().trimmed().isEmpty() ? u" "_s : MyText[11]->text()});
  values.append({{u"STREET"_s, MyText[2]->text()},
                 {u"STNUM"_s, MyText[3]->text()},
                 {u"CITY"_s, MyText[4]->text()},
                 {u"MIKUD"_s, MyMaskEdBox[2]->displayText()},
                 {u"POB"_s, MyText[5]->text()},
                 {u"POBZIP"_s, MyMaskEdBox[3]->displayText()},
                 {u"TEL1"_s, MyText[6]->text()},
                 {u"TEL2"_s, MyText[7]->text()},
                 {u"TEL3"_s, MyText[8]->text()},
                 {u"BANK"_s, MyMaskEdBox[4]->displayText()},
                 {u"SNIF"_s, MyMaskEdBox[5]->displayText()},
                 {u"HISHBON"_s, MyText[9]->text()},
                 {u"REM"_s, MyText[10]->text()}});
  // Only the digits are written, so a blank licence box gives an empty value and not zeros.
  if (MaskEdBoxLisence) values.append({u"Lisence"_s, DigitsOnly(MaskEdBoxLisence->displayText())});
  return values;
}

QString PersonEntryForm::number() const { return personNum(MyMaskEdBox[0]->displayText()); }

// The number the row was read with, whatever the box says now. Names are compared without case
// because held_ uses the row's own spelling of them. Empty when no row is held, as after
// openToAdd.
QString PersonEntryForm::heldNumber() const {
  for (auto it = held_.cbegin(); it != held_.cend(); ++it)
    if (it.key().compare(u"NUM"_s, Qt::CaseInsensitive) == 0) return personNum(it.value().toString());
  return {};
}

void PersonEntryForm::openToAdd(const QString& number) {
  ClearFields();
  // The index button a lookup's add turned off is back for any other opening.
  personIndexAction_->setEnabled(true);
  MyMaskEdBox[0]->setBoxText(number);
  mode_ = u"Add"_s;
  LabelStatus->setText(u"חדש"_s);
  typed_.shown(this);
  personShown();
}

// The order matters: ClearFields empties the boxes that GetFields skips for null columns, and it
// also clears held_, which GetFields then fills.
void PersonEntryForm::openToUpdate(const Recordset& row) {
  ClearFields();
  GetFields(row);
  mode_ = u"Update"_s;
  LabelStatus->setText(u"קיים"_s);
  personShown();
}

// Opens an add with a number fixed by the lookup; a blank number is taken as 0 before it is put
// into the six-digit form.
void PersonEntryForm::presetLookupAdd(const QString& number) {
  openToAdd(codeKey(number.trimmed().isEmpty() ? u"0"_s : number, u"000000"_s));
  // Both are turned off after openToAdd, which turns the index button on. The disabled box also
  // skips the check on leaving and the F2 index.
  MyMaskEdBox[0]->setEnabled(false);
  personIndexAction_->setEnabled(false);
}

void PersonEntryForm::bankLeft() {
  // Focus that moves to a picker is not the end of typing, so the code is not checked yet.
  if (InPick(this)) return;
  runReported([&] {
    ShowCodeNameOrAdd(MyMaskEdBox[4], {ctx().paths.MainMdbPath, u"SOGBANK"_s}, u"CODE"_s, LabelSogBank,
                      u"קודי בנקים"_s, this);
  });
}

// Guards an update against a number typed over the one shown, such as 000015 over a person read as
// 000012. An add, or a form that holds no row, has nothing to compare and passes at once.
bool PersonEntryForm::numberNamesHeldPerson(const QString& noun) {
  if (mode_ != u"Update"_s || heldNumber().isEmpty()) return true;
  return NumberBoxNamesShownRow(
      MyMaskEdBox[0], heldNumber(), noun,
      [this](const QString& typed) { return PersonExists(ctx().paths.MainMdbPath, spec_.table, typed); },
      kMasked[0].format);
}

bool PersonEntryForm::bankHolds() {
  return CodeBoxHolds(MyMaskEdBox[4], {ctx().paths.MainMdbPath, u"SOGBANK"_s}, held_.value(u"BANK"_s).toString(),
                      u"קודי הבנקים"_s);
}

void PersonEntryForm::openBankPicker() {
  // The bank box skips its check while the picker is up, whether its button or F2 opened it.
  SetInPick(this);
  OpenPickerForm(this, formInstance<FormSogBank>(), MyMaskEdBox[4], LabelSogBank);
}

// Returns true only when the row was really deleted. The tests run from cheap to final: the person
// exists, has no files, the user says Yes, and only then is the row deleted. A person who does not
// exist ends it without a message.
bool PersonEntryForm::deleteAsked(const QString& question) {
  bool exists = false;
  if (!runReported([&] { exists = PersonExists(ctx().paths.MainMdbPath, spec_.table, number()); }) || !exists)
    return false;
  // A person whose files would be left pointing at nobody is not deleted.
  const auto refuseWithFiles = [&] {
    MsgRtl(spec_.hasFilesText, u"מחיקה"_s, msg::Critical);
    return false;
  };
  bool hasFiles = false;
  if (!runReported([&] { hasFiles = PersonHasFiles(ctx().paths.MainMdbPath, spec_.table, number()); }))
    return false;
  if (hasFiles) return refuseWithFiles();
  if (StageAndShowMsg(question, msg::YesNo | msg::Question | msg::Rtl, u"מחיקה"_s) != MsgYes) return false;
  // Starts as not found, so a run that stops before DeletePerson returns does not count as a
  // delete.
  PersonDelete deleted = PersonDelete::NotFound;
  const SaveRun run =
      runHeldSave([&] { deleted = DeletePerson(ctx().paths.MainMdbPath, spec_.table, number(), held_); });
  // The row differs from held_, so nothing is deleted; the user sees the new values and can ask
  // again.
  if (run == SaveRun::RecordChanged) keepTypedPerson(u"מחיקה"_s);
  // Files can be opened for the person while the question is on the screen, so the outcome of the
  // delete is tested for them again.
  if (run == SaveRun::Saved && deleted == PersonDelete::HasFiles) return refuseWithFiles();
  return run == SaveRun::Saved && deleted == PersonDelete::Deleted;
}

bool PersonEntryForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled. False lets the event go on to the box, and true keeps the box
  // from seeing the key.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  // F2 is ignored while a pick is under way, so a second picker does not open over the first.
  if (key->key() == Qt::Key_F2 && !InPick(this)) {
    if (watched == MyMaskEdBox[0] && MyMaskEdBox[0]->isEnabled()) {
      openPersonIndex(false);
      return true;
    }
    if (watched == MyMaskEdBox[4]) {
      openBankPicker();
      return true;
    }
  }
  return false;
}

// The filter sits on the children only, so Escape needs its own handling when the form itself gets
// the key.
void PersonEntryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

}  // namespace gvia
