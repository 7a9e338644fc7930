#include "finance/ui/FormChecks.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
#include "files/ui/FileLinks.h"
#include "finance/Checks.h"
#include "finance/Kranot.h"
#include "finance/ui/FileRowList.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QLabel* named(QLabel* label, const QString& name) {
  label->setObjectName(name);
  return label;
}

PickTable bankTable() { return PickTable{ctx().paths.MainMdbPath, u"SOGBANK"_s}; }

}  // namespace

FormChecks::FormChecks(QWidget* parent)
    : NumberedEntryForm(checksRows(),
                        {u"קליטת שטר/שיק"_s, u"עדכון שטר/שיק"_s,
                         u"קליטת השטר/שיק התבצעה בהצלחה, האם ברצונך להוסיף שטר/שיק נוסף ?"_s,
                         u"עדכון השטר/שיק התבצעה בהצלחה!!"_s, u"שטר/שיק"_s},
                        parent) {
  setObjectName(u"FormChecks"_s);
  setWindowTitle(u"שטר/שיק"_s);
  auto* column = new QVBoxLayout(this);

  column->addLayout(buildHeader(u"קליטת/עדכון שטר"_s));

  auto mask = [this](int index, const QString& inputMask, const QString& format) {
    return addMask(u"MaskEdBoxChecks"_s, index, inputMask, format);
  };
  auto text = [this](int index, int maxLength, bool hebrew) {
    auto* box = new QLineEdit;
    box->setObjectName(u"MyText(%1)"_s.arg(index));
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setProperty("hebrew", hebrew);
    texts_.insert(index, box);
    return box;
  };
  auto toolButton = [](const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    MarkPickerButton(button);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  };

  auto* frame = new QGroupBox(u"פרטי שטר/שיק"_s);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(u"מספר שטר/שיק :"_s), 0, 0);
  // The number column takes ten digits, as the conversions fill it; a number is shown with nine
  // at least. A stored number is kept as stored ("12-345", "AB12345": Zimrak and the transfer
  // store it as their files give it) until the office types over it.
  grid->addWidget(mask(1, u"##########"_s, u"000000000"_s), 0, 1);
  grid->addWidget(new QLabel(u"קוד בנק :"_s), 1, 0);
  grid->addWidget(mask(2, u"##"_s, u"00"_s), 1, 1);
  ToolbarBank = toolButton(u"ToolbarBank"_s);
  grid->addWidget(ToolbarBank, 1, 2);
  LabelSogBank = named(new QLabel, u"LabelSogBank"_s);
  grid->addWidget(LabelSogBank, 1, 3);
  ReserveNameRoom(LabelSogBank, 30);
  grid->addWidget(new QLabel(u"מס' סניף :"_s), 2, 0);
  grid->addWidget(mask(3, u"###"_s, u"000"_s), 2, 1);
  grid->addWidget(new QLabel(u"מס' חשבון :"_s), 3, 0);
  QLineEdit* account = text(0, 15, false);
  account->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(account, 3, 1);
  grid->addWidget(new QLabel(u"כתובת בנק :"_s), 4, 0);
  grid->addWidget(text(1, 30, true), 4, 1, 1, 3);
  grid->addWidget(new QLabel(u"סכום :"_s), 5, 0);
  QLineEdit* sum = text(3, 0, true);
  sum->setText(u"0.00"_s);
  grid->addWidget(sum, 5, 1);
  grid->addWidget(new QLabel(u"₪"_s), 5, 2);
  grid->addWidget(new QLabel(u"תאריך פרעון :"_s), 6, 0);
  grid->addWidget(mask(5, u"##/##/####"_s, u"dd/MM/yyyy"_s), 6, 1);
  column->addWidget(frame);

  auto* remRow = new QHBoxLayout;
  remRow->addWidget(new QLabel(u"הערות :"_s));
  remRow->addWidget(text(2, 30, true));
  column->addLayout(remRow);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s);
  CmdDel->setObjectName(u"CmdDel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  auto* serialRow = new QHBoxLayout;
  serialRow->addWidget(new QLabel(u"מס\"ד בתיק :"_s));
  serialRow->addWidget(mask(0, u"##"_s, u"00"_s));
  ToolbarCheckNum = toolButton(u"ToolbarCheckNum"_s);
  serialRow->addWidget(ToolbarCheckNum);
  serialRow->addStretch();
  column->addLayout(serialRow);

  const QList<QWidget*> order{MaskEdBoxChecks(1),
                              MaskEdBoxChecks(2),
                              MaskEdBoxChecks(3),
                              MyText(0),
                              MyText(1),
                              MyText(3),
                              MaskEdBoxChecks(5),
                              MyText(2),
                              CmdOk,
                              CmdCancel,
                              CmdDel,
                              MaskEdBoxChecks(0)};
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    LoadKeyboardLayout(field->property("hebrew").toBool() ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(CmdOk, &QPushButton::clicked, this, &FormChecks::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, &FormChecks::CmdDel_Click);
  connect(ToolbarBank, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    OpenBankPicker();
  });
  connect(ToolbarCheckNum, &QToolButton::clicked, this, &FormChecks::OpenChecksList);

  for (int index : {1, 2, 3})
    MaskEdBoxChecks(index)->setBoxText(formatNumber(0, MaskEdBoxChecks(index)->format()));
  MaskEdBoxChecks(5)->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  PlaceAtTopCentre(this);
}

void FormChecks::ClearFields() {
  for (int index : {1, 2, 3})
    MaskEdBoxChecks(index)->setBoxText(formatNumber(0, MaskEdBoxChecks(index)->format()));
  ForgetStored(MaskEdBoxChecks(1));
  MaskEdBoxChecks(5)->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  for (QLineEdit* box : std::as_const(texts_)) box->clear();
  LabelSogBank->clear();
}

void FormChecks::GetFields(const Recordset& row) {
  if (row.recordCount() == 0 || row.eof()) return;
  ClearFields();
  if (!row.isNull(u"NUMINTIK"_s)) MaskEdBoxChecks(0)->setBoxText(row.text(u"NUMINTIK"_s));
  if (!row.isNull(u"SHTARNUM"_s)) ShowStoredInMask(MaskEdBoxChecks(1), row.text(u"SHTARNUM"_s));
  // An instrument without a due date shows none: the working date is for a new one.
  ShowStoredDate(MaskEdBoxChecks(5), row.value(u"TARSHTAR"_s));
  if (!row.isNull(u"SCHOM"_s)) MyText(3)->setText(formatNumber(row.value(u"SCHOM"_s).toDouble(), u"0.00"_s));
  // A bank or branch stored with fewer digits ("4", "12") is shown, and so saved, in the digits of
  // its code ("04", "012"), the form the bank list and the letters match it by; never with a blank
  // in front.
  if (!row.isNull(u"BANK"_s)) {
    const QString bank = codeKey(row.text(u"BANK"_s).trimmed(), MaskEdBoxChecks(2)->format());
    MaskEdBoxChecks(2)->setBoxText(bank);
    runReported([&] { ShowCodeName(bankTable(), bank, u"CODE"_s, LabelSogBank); });
  }
  if (!row.isNull(u"SNIF"_s))
    MaskEdBoxChecks(3)->setBoxText(codeKey(row.text(u"SNIF"_s).trimmed(), MaskEdBoxChecks(3)->format()));
  if (!row.isNull(u"HESHBON"_s)) MyText(0)->setText(row.text(u"HESHBON"_s));
  if (!row.isNull(u"BANKADDRESS"_s)) MyText(1)->setText(row.text(u"BANKADDRESS"_s));
  if (!row.isNull(u"REM"_s)) MyText(2)->setText(row.text(u"REM"_s));
}

MaskEdBox* FormChecks::numberBox() const { return MaskEdBoxChecks(0); }

QLineEdit* FormChecks::firstBoxOnNew() const { return MaskEdBoxChecks(1); }

QList<QLineEdit*> FormChecks::numberBoxes() const { return {MyText(3)}; }

// An instrument is a sum above 0: a new one is never stored without its sum, nor a stored one
// corrected to 0 or less.
// A bank the list lacks, its box never left or left for the code window and that cancelled, is
// refused as leaving the box refuses it; the bank a stored instrument holds is kept.
bool FormChecks::entryHolds() {
  return CheckSumAboveZero(MyText(3)) &&
         CodeBoxHolds(MaskEdBoxChecks(2), bankTable(), heldValue(u"BANK"_s).toString(), u"קודי הבנקים"_s);
}
QList<QLineEdit*> FormChecks::dateBoxes() const { return {MaskEdBoxChecks(5)}; }

QVariantMap FormChecks::columns() const {
  return CheckColumns({tik_, MaskEdBoxChecks(0)->displayText(), TextOrStored(MaskEdBoxChecks(1)).trimmed(),
                       MaskEdBoxChecks(5)->displayText(), MyText(3)->text(),
                       MaskEdBoxChecks(2)->displayText(), MaskEdBoxChecks(3)->displayText(),
                       MyText(0)->text(), MyText(1)->text(), MyText(2)->text()});
}

QList<ShownColumn> FormChecks::shownColumns() const {
  return {
      {u"SHTARNUM"_s, MaskEdBoxChecks(1), u"מספר שטר/שיק"_s}, {u"BANK"_s, MaskEdBoxChecks(2), u"קוד בנק"_s},
      {u"SNIF"_s, MaskEdBoxChecks(3), u"מס' סניף"_s},         {u"HESHBON"_s, MyText(0), u"מס' חשבון"_s},
      {u"BANKADDRESS"_s, MyText(1), u"כתובת בנק"_s},          {u"SCHOM"_s, MyText(3), u"סכום"_s},
      {u"TARSHTAR"_s, MaskEdBoxChecks(5), u"תאריך פרעון"_s},  {u"REM"_s, MyText(2), u"הערות"_s}};
}

// After an addition: the next instrument of a series, the bank, account, sum and remarks kept.
void FormChecks::prepareAnother() {
  proposeNextNumber();
  MaskEdBoxChecks(1)->setBoxText(NextChequeNumber(MaskEdBoxChecks(1)->displayText()));
  // A due date that is not a date has no next month: the box keeps it for the user to fix. A
  // date the office typed over the proposal begins a series on its day.
  const QString due = MaskEdBoxChecks(5)->displayText();
  if (due != proposedDue_) seriesDay_ = QDate::fromString(due.trimmed(), u"dd/MM/yyyy"_s).day();
  if (const std::optional<QString> next = NextDueDate(due, seriesDay_)) {
    MaskEdBoxChecks(5)->setBoxText(*next);
    proposedDue_ = MaskEdBoxChecks(5)->displayText();
  }
  LabelStatus->clear();
  focusNumberBox();
}

void FormChecks::OpenBankPicker() {
  OpenPickerForm(this, formInstance<FormSogBank>(), MaskEdBoxChecks(2), LabelSogBank);
}

void FormChecks::OpenChecksList() {
  OpenIndexOnQuery(ctx().paths.MainMdbPath, FormChecksInTik::listSql(0), {tik_},
                   formInstance<FormChecksInTik>(), this, MaskEdBoxChecks(0));
}

void FormChecks::fieldLeft(QWidget* field) {
  if (field == MaskEdBoxChecks(0)) {
    NumberLeft();
  } else if (field == MaskEdBoxChecks(2)) {
    if (InPick(this)) return;
    runReported([this] {
      ShowCodeNameOrAdd(MaskEdBoxChecks(2), bankTable(), u"CODE"_s, LabelSogBank, u"קודי בנקים"_s, this);
    });
  } else if (field == MaskEdBoxChecks(5)) {
    CheckDateField(MaskEdBoxChecks(5));
  } else if (field == MyText(3)) {
    ShowSumToAgora(MyText(3));
  }
}

bool FormChecks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  const int code = keyCodeOf(key->key(), key->modifiers());
  // The box left for a list skips its check while the list is up (as with its button).
  if (code == key::F2 && watched == MaskEdBoxChecks(0)) {
    SetInPick(this);
    OpenChecksList();
    return true;
  }
  if (code == key::F2 && watched == MaskEdBoxChecks(2)) {
    SetInPick(this);
    OpenBankPicker();
    return true;
  }
  return false;
}

}  // namespace gvia
