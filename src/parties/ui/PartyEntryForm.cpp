#include "parties/ui/PartyEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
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
#include "core/ui/WindowRules.h"
#include "parties/ui/FormMikudList.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The text columns and the text boxes that hold them, the same in both forms.
const QList<std::pair<int, QString>> kTextColumns{
    {0, u"LNAME"_s}, {1, u"FNAME"_s}, {2, u"STREET"_s}, {3, u"STNUM"_s},   {4, u"CITY"_s}, {5, u"POB"_s},
    {6, u"TEL1"_s},  {7, u"TEL2"_s},  {8, u"TEL3"_s},   {9, u"HISHBON"_s}, {10, u"REM"_s}};
// The masked boxes of codes and their columns.
const QList<std::pair<int, QString>> kMaskColumns{
    {2, u"MIKUD"_s}, {3, u"POBZIP"_s}, {4, u"BANK"_s}, {5, u"SNIF"_s}};

PickTable mainTable(const QString& table) { return PickTable{ctx().paths.MainMdbPath, table}; }

// How the office is told of a column changed at another workstation: by its caption in the form.
QString columnCaption(const QString& column) {
  static const QHash<QString, QString> captions{
      {u"TIKNUM"_s, u"מס' תיק"_s},     {u"NUMINTIK"_s, u"מס\"ד בתיק"_s},
      {u"LNAME"_s, u"משפחה"_s},        {u"FNAME"_s, u"פרטי"_s},
      {u"ZEHOI"_s, u"סוג זיהוי"_s},    {u"ID"_s, u"מס' זיהוי"_s},
      {u"STREET"_s, u"שם רחוב"_s},     {u"STNUM"_s, u"מס' רחוב"_s},
      {u"CITY"_s, u"עיר/ישוב"_s},      {u"MIKUD"_s, u"מיקוד"_s},
      {u"POB"_s, u"ת.ד."_s},           {u"POBZIP"_s, u"מיקוד (ת.ד.)"_s},
      {u"TEL1"_s, u"טלפון (1)"_s},     {u"TEL2"_s, u"טלפון (2)/פקס"_s},
      {u"TEL3"_s, u"טלפון נייד"_s},    {u"BANK"_s, u"קוד בנק"_s},
      {u"SNIF"_s, u"מס' סניף"_s},      {u"HISHBON"_s, u"מס' חשבון"_s},
      {u"REM"_s, u"הערות"_s},          {u"LIDA"_s, u"ש. לידה"_s},
      {u"MEEN"_s, u"מין"_s},           {u"SHTAHIM"_s, u"תושב שטחים"_s},
      {u"HIAVAREV"_s, u"קוד חייב"_s},  {u"AHOZAREV"_s, u"אחוז ערב מהחוב"_s},
      {u"KSHEROT"_s, u"קוד כשירות"_s}, {u"AODHIAV"_s, u"עו\"ד מייצג"_s}};
  return captions.value(column.toUpper(), u"שדות שאינם מוצגים"_s);
}

}  // namespace

PartyEntryForm::PartyEntryForm(PartyKind kind, Texts texts, QWidget* parent)
    : QWidget(parent), kind_(kind), texts_of_(std::move(texts)) {
  setLayoutDirection(Qt::RightToLeft);
}


QLineEdit* PartyEntryForm::addText(QGridLayout* grid, int row, int index, const QString& caption,
                                   int maxLength, bool hebrew) {
  auto* label = new QLabel(caption);
  auto* box = new QLineEdit;
  box->setObjectName(u"MyText(%1)"_s.arg(index));
  box->setMaxLength(maxLength);
  box->setProperty("hebrew", hebrew);
  if (!hebrew) box->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(label, row, 0);
  grid->addWidget(box, row, 1);
  texts_.insert(index, box);
  return box;
}

MaskEdBox* PartyEntryForm::addMask(QGridLayout* grid, int row, int index, const QString& caption,
                                   const QString& mask, const QString& format) {
  auto* label = new QLabel(caption);
  auto* box = new MaskEdBox;
  box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(index));
  box->setMask(mask);
  box->setFormat(format);
  box->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(label, row, 0);
  grid->addWidget(box, row, 1);
  masks_.insert(index, box);
  return box;
}

QToolButton* PartyEntryForm::addToolButton(QGridLayout* grid, int row, const QString& name,
                                           const QString& text, const QString& tip) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  if (text.isEmpty())
    MarkPickerButton(button, tip);
  else {
    button->setText(text);
    button->setToolTip(tip);
  }
  button->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(button, row, 2);
  return button;
}

QGridLayout* PartyEntryForm::addFrame(const QString& name, const QString& caption, int column) {
  auto* frame = new QGroupBox(caption, this);
  frame->setObjectName(name);
  if (column == 0 || column == 1)
    columns_[column]->addWidget(frame);
  else if (name == u"FrameRem"_s)
    below_->addWidget(frame);
  else
    columns_[frames_++ < 2 ? 0 : 1]->addWidget(frame);
  return new QGridLayout(frame);
}

void PartyEntryForm::addHeader() {
  auto* column = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  LabelAction = new QLabel(this);
  LabelAction->setObjectName(u"LabelAction"_s);
  LabelStatus = new QLabel(u"חדש"_s, this);
  LabelStatus->setObjectName(u"LabelStatus"_s);
  LabelTikNum = new QLabel(this);
  LabelTikNum->setObjectName(u"LabelTikNum"_s);
  header->addWidget(LabelAction, 0, 0, 1, 2);
  header->addWidget(LabelStatus, 0, 2);
  header->addWidget(new QLabel(u"מס' תיק :"_s, this), 1, 0);
  header->addWidget(LabelTikNum, 1, 1);
  column->addLayout(header);
  auto* sides = new QHBoxLayout;
  for (QVBoxLayout*& side : columns_) {
    side = new QVBoxLayout;
    sides->addLayout(side);
  }
  column->addLayout(sides);
  below_ = new QVBoxLayout;
  column->addLayout(below_);
}

void PartyEntryForm::addAddressContactAndBankFrames(const QString& bankCaption, int accountLength) {
  QGridLayout* address = addFrame(u"FrameKtovet"_s, u"כתובת"_s);
  addText(address, 0, 2, u"שם רחוב :"_s, 15, true);
  addText(address, 1, 3, u"מס' רחוב :"_s, 10, true);
  addText(address, 2, 4, u"עיר/ישוב :"_s, 15, true);
  addMask(address, 3, 2, u"מיקוד :"_s, u"#######"_s, u"0000000"_s);
  ToolbarMikud = addToolButton(address, 3, u"ToolbarMikud"_s, {}, u"רשימת ערים + מיקוד"_s);
  addText(address, 4, 5, u"ת.ד. :"_s, 10, true);
  addMask(address, 5, 3, u"מיקוד (ת.ד.) :"_s, u"#######"_s, u"0000000"_s);

  QGridLayout* contact = addFrame(u"FrameHitkashrut"_s, u"התקשרות"_s);
  addText(contact, 0, 6, u"טלפון (1) :"_s, 11, false);
  addText(contact, 1, 7, u"טלפון (2)/פקס :"_s, 11, false);
  addText(contact, 2, 8, u"טלפון נייד :"_s, 11, false);

  QGridLayout* bank = addFrame(u"FrameBank"_s, bankCaption);
  addMask(bank, 0, 4, u"קוד בנק :"_s, u"##"_s, u"00"_s);
  ToolbarBank = addToolButton(bank, 0, u"ToolbarBank"_s, {}, {});
  LabelSogBank = new QLabel;
  LabelSogBank->setObjectName(u"LabelSogBank"_s);
  bank->addWidget(LabelSogBank, 0, 3);
  ReserveNameRoom(LabelSogBank, 30);
  addMask(bank, 1, 5, u"מס' סניף :"_s, u"###"_s, u"000"_s);
  addText(bank, 2, 9, u"מס' חשבון :"_s, accountLength, false);
}

void PartyEntryForm::addButtons() {
  auto* row = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s, this);
  CmdDel->setObjectName(u"CmdDel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) row->addWidget(b);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // The columns keep their frames at the top.
  for (QVBoxLayout* side : columns_) side->addStretch();
}

void PartyEntryForm::finishBuilding(const QList<QWidget*>& tabOrder) {
  for (int i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    // A masked box switches the keyboard to English by itself.
    if (qobject_cast<MaskEdBox*>(field)) return;
    LoadKeyboardLayout(field->property("hebrew").toBool() ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  // The form sees every key before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(CmdOk, &QPushButton::clicked, this, &PartyEntryForm::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, &PartyEntryForm::CmdDel_Click);
  connect(ToolbarLakoh, &QToolButton::clicked, this, &PartyEntryForm::CopyFromLakoh);
  connect(ToolbarMikud, &QToolButton::clicked, this, &PartyEntryForm::OpenMikudList);
  connect(ToolbarBank, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    OpenBankPicker();
  });
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) b->setAutoDefault(false);

  ComboZehoi->addItems(ZehoiItems());
  ComboZehoi->setCurrentIndex(0);
  PlaceAtTopCentre(this);
}

void PartyEntryForm::fieldLeft(QWidget* field) {
  if (field == MyMaskEdBox(0)) {
    NumberLeft();
  } else if (field == MyMaskEdBox(4)) {
    if (InPick(this)) return;
    runReported([this] {
      ShowCodeNameOrAdd(MyMaskEdBox(4), mainTable(u"SOGBANK"_s), u"CODE"_s, LabelSogBank, u"קודי בנקים"_s,
                        this);
    });
  }
}

bool PartyEntryForm::formKey(QObject*, int, Qt::KeyboardModifiers) { return false; }

bool PartyEntryForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int code = keyCodeOf(key->key(), key->modifiers());
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (formKey(watched, code, key->modifiers())) return true;
  if (code == key::F2) {
    // The box left for the list skips its check while the list is up (as with its button).
    if (watched == MyMaskEdBox(0)) {
      SetInPick(this);
      OpenPartyList();
      return true;
    }
    if (watched == MyMaskEdBox(2)) {
      SetInPick(this);
      OpenMikudList();
      return true;
    }
    if (watched == MyMaskEdBox(4)) {
      SetInPick(this);
      OpenBankPicker();
      return true;
    }
  }
  // The lists and options move on by Enter and the arrows like the boxes do.
  if ((qobject_cast<QComboBox*>(watched) || qobject_cast<QRadioButton*>(watched)) &&
      keyMoveFor(code) != KeyMove::None) {
    NextFieldByKey(code);
    return true;
  }
  return false;
}

void PartyEntryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PartyEntryForm::showBankName(const QVariant& bank) {
  ShowCodeName(mainTable(u"SOGBANK"_s), codeKey(bank.toString(), u"00"_s), u"CODE"_s, LabelSogBank);
}

void PartyEntryForm::showNamesOfBoxes() {
  runReported([&] { showBankName(MyMaskEdBox(4)->displayText()); });
}

void PartyEntryForm::GetFields(const Recordset& row) {
  if (row.recordCount() == 0 || row.eof()) return;
  ClearFields();
  if (!row.text(u"TIKNUM"_s).isEmpty()) tik_ = row.text(u"TIKNUM"_s);
  LabelTikNum->setText(tik_);
  MyMaskEdBox(0)->setBoxText(codeKey(row.text(u"NUMINTIK"_s), u"00"_s));
  // A stored value longer than its box (the transfer and the imports fill the whole column) is
  // shown and saved whole.
  for (const auto& [index, column] : kTextColumns)
    if (!row.isNull(column)) ShowStoredText(MyText(index), row.text(column));
  // A stored kind shows as the entry of its number; one the list does not hold shows as its own
  // code, an entry of this party only, so that an OK never stores another kind in its place.
  const QString zehoi = row.text(u"ZEHOI"_s).remove(u' ');
  if (!zehoi.isEmpty()) {
    int item = zehoiIndex(zehoi);
    if (item < 0) {
      ComboZehoi->addItem(zehoi);
      item = ComboZehoi->count() - 1;
    }
    ComboZehoi->setCurrentIndex(item);
    zehoiAsRead_ = zehoi;
    zehoiShown_ = item;
  }
  ForgetStored(idBox());
  if (!row.isNull(u"ID"_s)) {
    QLineEdit* box = idBox();
    const QString id = idFromRow(row.value(u"ID"_s));
    if (qobject_cast<MaskEdBox*>(box))
      ShowStoredInMask(box, id);
    else
      ShowStoredText(box, id);
  }
  for (const auto& [index, column] : kMaskColumns)
    if (!row.isNull(column))
      MyMaskEdBox(index)->setBoxText(codeKey(row.text(column), MyMaskEdBox(index)->format()));
  if (!row.isNull(u"BANK"_s)) runReported([&] { showBankName(row.value(u"BANK"_s)); });
}

void PartyEntryForm::ClearFields() {
  for (QLineEdit* box : std::as_const(texts_)) ShowStoredText(box, QString());
  ForgetStored(idBox());
  for (auto it = masks_.cbegin(); it != masks_.cend(); ++it)
    if (it.key() != 0 && !it.value()->format().isEmpty())
      it.value()->setBoxText(formatNumber(0, it.value()->format()));
  ComboZehoi->setCurrentIndex(0);
  while (ComboZehoi->count() > ZehoiItems().size()) ComboZehoi->removeItem(ComboZehoi->count() - 1);
  zehoiAsRead_.clear();
  zehoiShown_ = -1;
  LabelSogBank->clear();
}

QVariantMap PartyEntryForm::SetFields() const {
  QVariantMap values;
  // The number as the box shows it once left ("2" is "02"), left or not.
  values.insert(u"NUMINTIK"_s, codeKey(MyMaskEdBox(0)->displayText().trimmed(), u"00"_s));
  for (const auto& [index, column] : kTextColumns) values.insert(column, MyText(index)->text());
  values.insert(u"ID"_s, TextOrStored(idBox()));
  values.insert(u"ZEHOI"_s, zehoiShown_ >= 0 && ComboZehoi->currentIndex() == zehoiShown_
                               ? zehoiAsRead_
                               : zehoiCode(ComboZehoi->currentText()));
  for (const auto& [index, column] : kMaskColumns) values.insert(column, MyMaskEdBox(index)->displayText());
  return values;
}

QList<std::pair<QString, QWidget*>> PartyEntryForm::columnBoxes() const {
  QList<std::pair<QString, QWidget*>> boxes;
  for (const auto& [index, column] : kTextColumns) boxes.append({column, MyText(index)});
  for (const auto& [index, column] : kMaskColumns) boxes.append({column, MyMaskEdBox(index)});
  boxes.append({u"ID"_s, idBox()});
  boxes.append({u"ZEHOI"_s, ComboZehoi});
  return boxes;
}

void PartyEntryForm::focusNumberBox() { FocusBackSelected(MyMaskEdBox(0)); }

bool PartyEntryForm::proposeNextNumber() {
  std::optional<QString> next;
  if (!runReported([&] { next = NextPartyNumber(kind_, tik_); })) return false;
  if (!next) {
    // Numbers have two digits: past "99" only a free number between the stored ones is left.
    StageAndShowMsg(
        u"בתיק זה כבר קיים מספר 99, ולכן אין מספר פנוי להצעה. ניתן להקליד מספר פנוי שאינו בשימוש."_s,
        msg::OkOnly | msg::Exclamation | msg::Rtl, u"קליטה"_s);
    MyMaskEdBox(0)->setBoxText(u"00"_s);
    mode().clear();
    return false;
  }
  MyMaskEdBox(0)->setBoxText(*next);
  return true;
}

void PartyEntryForm::NumberLeft() {
  if (InPick(this)) return;
  // OK clicked over another number while the window holds a new party, or a party shown with typed
  // changes: the party stays for OK, which adds it or refuses the number, the typing kept.
  if ((mode() == u"Add"_s || (mode() == u"Update"_s && held_)) &&
      KeepsRowForOk(MyMaskEdBox(0), CmdOk, typed_, mode() == u"Add"_s))
    return;
  std::optional<IndexedTable> record;
  bool found = false;
  runReported([&] {
    found = CheckCodeExists(MyMaskEdBox(0), tik_, partyTable(kind_), partyNumberIndex(kind_),
                            &record);
  });
  if (found && record) {
    // The number of the party shown, left as it was: what was typed over it stays.
    if (mode() == u"Update"_s && held_ && held_->held().rowid != 0 &&
        held_->held().rowid == record->current().held().rowid)
      return;
    showParty(record->current(), true);
    LabelAction->setText(texts_of_.updateAction);
    LabelStatus->setText(u"קיים"_s);
    mode() = u"Update"_s;
    CmdDel->setEnabled(true);
    return;
  }
  LabelAction->setText(texts_of_.addAction);
  LabelStatus->setText(u"חדש"_s);
  // A number still free keeps the new party typed so far under it; after a party shown for
  // update the boxes are emptied for a new one.
  const bool wasAdding = mode() == u"Add"_s;
  mode() = u"Add"_s;
  held_.reset();
  if (!wasAdding) ClearFields();
  CmdDel->setEnabled(false);
}

void PartyEntryForm::CmdOk_Click() {
  const QString current = mode();
  const QString number = MyMaskEdBox(0)->displayText();
  QVariantMap asRead;
  if (current == u"Update"_s && held_) asRead = held_->held().asRead;
  if ((current == u"Add"_s || current == u"Update"_s) && (!typedEntryHolds() || !boxesHold(asRead))) return;
  // An update keeps the party's own number: one typed over it and not left names another party,
  // or a free number, never this party's row.
  if (current == u"Update"_s && held_ &&
      !NumberBoxNamesShownRow(MyMaskEdBox(0), held_->text(u"NUMINTIK"_s),
                              kind_ == PartyKind::Zoci ? u"זוכה"_s : u"חייב"_s,
                              [&](const QString& typed) { return FindParty(kind_, tik_, typed).has_value(); }))
    return;
  // A bank the list lacks, left for the code window and that cancelled, is refused as the box is.
  QString bankRead;
  for (auto it = asRead.cbegin(); it != asRead.cend(); ++it)
    if (it.key().compare(u"BANK"_s, Qt::CaseInsensitive) == 0) bankRead = it.value().toString();
  if ((current == u"Add"_s || current == u"Update"_s) &&
      !CodeBoxHolds(MyMaskEdBox(4), mainTable(u"SOGBANK"_s), bankRead, u"קודי הבנקים"_s))
    return;
  if (current == u"Add"_s) {
    bool added = false;
    if (!runReported([&] { added = AddParty(kind_, SetFields()); })) return;
    if (!added) {
      // Another workstation saved under the same proposed number meanwhile, or the number is a
      // deleted debtor's that the file's actions still name.
      StageAndShowMsg(
          u"המספר %1 כבר קיים בתיק (נקלט בינתיים, או שפעולות התיק עדיין רשומות על מי שנמחק במספר זה), "
          u"לא נשמר דבר. הוצע המספר הפנוי הבא, נא אשר שוב."_s.arg(number),
          msg::OkOnly | msg::Exclamation | msg::Rtl, u"קליטה"_s);
      proposeNextNumber();
      focusNumberBox();
      return;
    }
    if (StageAndShowMsg(texts_of_.addedAskAnother, msg::YesNo | msg::Question | msg::Rtl, u"קליטה"_s) ==
        MsgYes) {
      proposeNextNumber();
      LabelStatus->clear();
      focusNumberBox();
      ClearFields();
      return;
    }
    finishSave();
  } else if (current == u"Update"_s) {
    // A party the window could not read back (deleted before it opened) is not written at all.
    const SaveRun run =
        held_ ? runHeldSave([&] { UpdateParty(kind_, held_->held(), SetFields()); }) : SaveRun::RecordChanged;
    if (run == SaveRun::Failed) return;
    if (run == SaveRun::RecordChanged) {
      keepTypedParty(u"עדכון"_s);
      return;
    }
    StageAndShowMsg(texts_of_.updated, msg::OkOnly | msg::Rtl, u"עדכון"_s);
    LabelStatus->clear();
    focusNumberBox();
    finishSave();
  }
}

void PartyEntryForm::finishSave() {
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s) emit partiesChanged();
  close();
}

void PartyEntryForm::CmdDel_Click() {
  const QString number = MyMaskEdBox(0)->displayText();
  std::optional<Recordset> row;
  if (runReported([&] { row = FindParty(kind_, tik_, number); }) && row &&
      StageAndShowMsg(u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s, msg::YesNo | msg::Rtl, u"מחיקה"_s) ==
          MsgYes) {
    // The party is deleted only while it is the one the window shows.
    const QVariantMap asRead = held_ ? held_->currentAsRead() : QVariantMap();
    const SaveRun run = runHeldSave([&] { DeleteParty(kind_, tik_, number, asRead); });
    if (run == SaveRun::RecordChanged) {
      keepTypedParty(u"מחיקה"_s);
      return;
    }
    if (run == SaveRun::Saved) {
      // The party is gone: the window stands ready for a new one under the next free number,
      // and says so, so that the next OK adds a party the office knows it is adding.
      mode().clear();
      held_.reset();
      ClearFields();
      if (proposeNextNumber()) mode() = u"Add"_s;
      LabelAction->setText(texts_of_.addAction);
      LabelStatus->setText(u"חדש"_s);
      CmdDel->setEnabled(false);
    }
  }
  focusNumberBox();
}

void PartyEntryForm::showParty(const Recordset& row, bool held) {
  GetFields(row);
  if (held)
    held_ = row;
  else
    held_.reset();
  typed_.shown(this);
}

// The party is taken in as it stands now, what was typed kept over it, and the next OK saves it;
// a party deleted meanwhile leaves the window adding the typed party anew.
void PartyEntryForm::keepTypedParty(const QString& title) {
  std::optional<Recordset> now;
  // The window never changes a party's file or number: a row of that id with another is
  // another party, that took the id of the one read after it was deleted.
  if (held_ && !runReported([&] { now = held_->currentNow({u"TIKNUM"_s, u"NUMINTIK"_s}); })) return;
  if (!now) {
    held_.reset();
    const QString number = MyMaskEdBox(0)->displayText();
    bool taken = false;
    if (!runReported([&] { taken = FindParty(kind_, tik_, number).has_value(); })) return;
    if (taken && !proposeNextNumber()) {
      MsgRtl(GoneElsewhereText(QString()), title, msg::Exclamation);
      return;
    }
    mode() = u"Add"_s;
    LabelAction->setText(texts_of_.addAction);
    LabelStatus->setText(u"חדש"_s);
    CmdDel->setEnabled(false);
    const QString party = kind_ == PartyKind::Zoci ? u"זוכה"_s : u"חייב"_s;
    MsgRtl(GoneElsewhereText(u"אישור ישמור אותו כ%1 חדש מס' %2."_s.arg(party, MyMaskEdBox(0)->displayText())),
           title, msg::Exclamation);
    return;
  }
  QStringList changed;
  for (const QString& column : held_->held().changedIn(now->currentAsRead()))
    changed << columnCaption(column);
  changed.removeDuplicates();
  held_ = *now;
  const QList<std::pair<QString, QWidget*>> boxes = columnBoxes();
  QStringList kept;
  for (QWidget* box : typed_.takeIn([&] {
         ClearFields();
         GetFields(*now);
       })) {
    for (const auto& [column, shown] : boxes)
      if (shown == box) kept << columnCaption(column);
  }
  kept.removeDuplicates();
  // The names follow the codes the boxes hold now, typed or stored.
  showNamesOfBoxes();
  mode() = u"Update"_s;
  LabelAction->setText(texts_of_.updateAction);
  LabelStatus->setText(u"קיים"_s);
  CmdDel->setEnabled(true);
  MsgRtl(ChangedElsewhereText(changed, kept), title, msg::Exclamation);
}

void PartyEntryForm::CopyFromLakoh() {
  // The button takes no focus: the number box still holds it, and leaving it looks the number
  // up and clears the form for a new one. It is left first, so that the copy stays.
  MyText(0)->setFocus(Qt::OtherFocusReason);
  std::optional<Recordset> client;
  if (!runReported([&] { client = ClientOfFile(tik_); }) || !client) return;
  const Recordset& row = *client;
  for (const auto& [index, column] : kTextColumns)
    if (!row.isNull(column)) ShowStoredText(MyText(index), row.text(column));
  ComboZehoi->setCurrentIndex(0);
  const QString id = row.text(u"ID"_s);
  if (!row.isNull(u"ID"_s) && (kind_ == PartyKind::Hiav || !id.isEmpty())) {
    const QString written = codeKey(id.trimmed(), u"000000000"_s);
    if (qobject_cast<MaskEdBox*>(idBox()))
      ShowStoredInMask(idBox(), written);
    else
      ShowStoredText(idBox(), written);
  }
  for (const auto& [index, column] : kMaskColumns)
    if (!row.isNull(column))
      MyMaskEdBox(index)->setBoxText(codeKey(row.text(column), MyMaskEdBox(index)->format()));
  if (!row.isNull(u"BANK"_s)) runReported([&] { showBankName(row.value(u"BANK"_s)); });
  MyText(0)->setFocus(Qt::OtherFocusReason);
  SelectAllText(MyText(0));
}

void PartyEntryForm::OpenPartyList() {
  // The parties of the file this window shows; a list looked at never changes the office's
  // current file.
  openPartyList(MyMaskEdBox(0));
}

void PartyEntryForm::OpenMikudList() {
  SetInPick(this);
  FormMikudList* list = formInstance<FormMikudList>();
  const QPoint origin = frameGeometry().topLeft();
  const int listWidth = list->frameGeometry().width() * kTwipsPerPixel;
  const QPoint place(origin.x() + mikudLeftTwips(listWidth) / kTwipsPerPixel,
                     origin.y() + mikudTopTwips() / kTwipsPerPixel);
  FormMikudList::Open(MyMaskEdBox(2), MyText(4), place);
}

void PartyEntryForm::OpenBankPicker() {
  OpenPickerForm(this, formInstance<FormSogBank>(), MyMaskEdBox(4), LabelSogBank);
}

void PartyEntryForm::OpenForNewParty(QWidget* caller) {
  tik_ = ctx().file.CurTikNum;
  LabelTikNum->setText(tik_);
  mode().clear();
  held_.reset();
  ClearFields();
  const bool proposed = proposeNextNumber();
  PvsForm = caller;
  show();
  if (proposed) mode() = u"Add"_s;
  LabelAction->setText(texts_of_.addAction);
  LabelStatus->clear();
  focusNumberBox();
}

void PartyEntryForm::OpenForUpdate(QWidget* caller, const Recordset& row) {
  mode() = u"Update"_s;
  PvsForm = caller;
  tik_ = row.text(u"TIKNUM"_s).isEmpty() ? ctx().file.CurTikNum : row.text(u"TIKNUM"_s);
  // The party as it stands now, held with its row id, so that OK writes over that record only;
  // a list's row that is no longer there is shown as the list had it.
  std::optional<Recordset> party;
  runReported([&] { party = FindParty(kind_, row.text(u"TIKNUM"_s), row.text(u"NUMINTIK"_s)); });
  showParty(party ? *party : row, party.has_value());
  LabelAction->setText(texts_of_.updateAction);
  LabelStatus->setText(u"קיים"_s);
  show();
}

}  // namespace gvia
