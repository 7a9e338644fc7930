/*
 * Runs the entry window of a debtor, adding to PartyEntryForm the fields only debtors have: birth
 * year, sex, residence, guarantor and share, legal capacity and lawyer. GetFields takes a stored
 * row into the boxes and SetFields takes the boxes back into column values, so the two have to
 * agree on every code. Before that, typedEntryHolds completes the birth year and boxesHold checks
 * the lawyer. The lawyer box has its own path: F2 or the button opens the index, and leaving the
 * box looks the number up and may offer to add it. The in-pick mark keeps these two from meeting.
 */
#include "parties/ui/FormHiavim.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "files/ui/FileLinks.h"
#include "parties/ui/PartiesInTik.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// The six places of the mask ###.## with no digit typed: three blanks, the point, two blanks.
const QString kEmptyPercent = u"   .  "_s;
}

FormHiavim::FormHiavim(QWidget* parent)
    : PartyEntryForm(
          PartyKind::Hiav,
          {u"קליטת חייב"_s, u"עדכון חייב"_s, u"קליטת החייב התבצעה בהצלחה, האם ברצונך לקלוט חייב נוסף ?"_s,
           u"עדכון החייב התבצעה בהצלחה!!"_s},
          parent) {
  setObjectName(u"FormHiavim"_s);
  setWindowTitle(u"חייבים"_s);
  addHeader();
  LabelAction->setText(u"קליטת/עדכון חייב"_s);

  QGridLayout* details = addFrame(u"FramePratim"_s, u"פרטים אישיים"_s);
  // The third argument is the box number by which MyText and MyMaskEdBox find the box later, not a
  // column: this one is MyText(0). The numbers follow neither the building order nor the layout.
  addText(details, 1, 0, u"משפחה :"_s, 15, true);
  addText(details, 2, 1, u"פרטי :"_s, 15, true);
  details->addWidget(new QLabel(u"קוד זיהוי :"_s), 3, 0);
  ComboZehoi = new QComboBox;
  ComboZehoi->setObjectName(u"ComboZehoi"_s);
  details->addWidget(ComboZehoi, 3, 1);
  addText(details, 4, 12, u"מס' זיהוי :"_s, 9, true);
  ToolbarHiav = addToolButton(details, 0, u"ToolbarHiav"_s, {}, u"חייבים בתיק"_s);
  ToolbarLakoh = addToolButton(details, 1, u"ToolbarLakoh"_s, u"מ-לקוח"_s, {});

  addAddressContactAndBankFrames(u"פרטי חשבון בנק (חייב)"_s, 10);

  QGridLayout* own = addFrame(u"FrameHiav"_s, {});
  addMask(own, 0, 8, u"ש. לידה :"_s, u"####"_s, u"0000"_s);
  addText(own, 1, 11, u"מין(ז/נ) :"_s, 1, true);
  // The array is taken by reference so that the two buttons made here land in the member array
  // passed in, where position 0 is the first caption and position 1 the second.
  auto options = [&](int row, const QString& caption, const QString& name, QRadioButton*(&buttons)[2],
                     const QString& first, const QString& second) {
    // Each pair gets a frame of its own because radio buttons exclude the others under the same
    // parent: in one shared frame the two questions would allow only one answer between them.
    auto* frame = new QGroupBox(caption);
    auto* line = new QHBoxLayout(frame);
    own->addWidget(frame, row, 0, 1, 3);
    buttons[0] = new QRadioButton(first, frame);
    buttons[1] = new QRadioButton(second, frame);
    for (int i = 0; i < 2; ++i) {
      buttons[i]->setObjectName(u"%1(%2)"_s.arg(name).arg(i));
      line->addWidget(buttons[i]);
    }
  };
  options(2, u"תושב שטחים"_s, u"OptionShtah"_s, OptionShtah, u"0- לא"_s, u"1- כן"_s);
  options(3, u"קוד חייב"_s, u"OptionHiavArev"_s, OptionHiavArev, u"1- חייב"_s, u"2- ערב"_s);
  // Box 7, the guarantor's share of the debt; chooseHiavArev enables it for a guarantor only.
  MaskEdBox* percent = addMask(own, 4, 7, u"אחוז ערב מהחוב :"_s, u"###.##"_s, QString());
  own->addWidget(new QLabel(u"%"_s), 4, 2);
  percent->setFormatOnFocus(false);
  own->addWidget(new QLabel(u"קוד כשירות"_s), 5, 0);
  ComboKsherot = new QComboBox;
  ComboKsherot->setObjectName(u"ComboKsherot"_s);
  ComboKsherot->addItems(KsherotItems());
  own->addWidget(ComboKsherot, 5, 1);

  // The lawyer and the remarks stand under the address: the debtor's own frame makes the second
  // column the taller, and below both the window would be too tall for the room under the main
  // window's menus at 1280×800, its content scrolled and the lawyer's button cut at its edge.
  QGridLayout* lawyer = addFrame(u"FrameAdv"_s, u"עו\"ד מייצג"_s, 0);
  addMask(lawyer, 0, 6, {}, u"######"_s, u"000000"_s);
  // The lawyer index belongs to the lawyers' part: the button waits for it.
  ToolbarAdv = addToolButton(lawyer, 0, u"ToolbarAdv"_s, {}, {});
  ToolbarAdv->setEnabled(bool(fileLinks().openLawyerIndex));
  LabelAdv = new QLabel;
  LabelAdv->setObjectName(u"LabelAdv"_s);
  lawyer->addWidget(LabelAdv, 0, 3);
  ReserveNameRoom(LabelAdv, 30);

  QGridLayout* remarks = addFrame(u"FrameRem"_s, {}, 0);
  addButtons();
  addText(remarks, 0, 10, u"הערות :"_s, 30, true);
  MaskEdBox* number = addMask(details, 0, 0, u"מס\"ד בתיק :"_s, u"##"_s, u"00"_s);

  finishBuilding({MyText(0),         MyText(1),
                  ComboZehoi,        MyText(12),
                  MyText(2),         MyText(3),
                  MyText(4),         MyMaskEdBox(2),
                  MyText(5),         MyMaskEdBox(3),
                  MyText(6),         MyText(7),
                  MyText(8),         MyMaskEdBox(4),
                  MyMaskEdBox(5),    MyText(9),
                  MyMaskEdBox(8),    MyText(11),
                  OptionShtah[0],    OptionShtah[1],
                  OptionHiavArev[0], OptionHiavArev[1],
                  percent,           ComboKsherot,
                  MyMaskEdBox(6),    CmdOk,
                  CmdCancel,         CmdDel,
                  MyText(10),        number});
  connect(ToolbarHiav, &QToolButton::clicked, this, &PartyEntryForm::OpenPartyList);
  connect(ToolbarAdv, &QToolButton::clicked, this, [this] {
    // The mark is set before the index opens, so that when the focus leaves the lawyer box
    // lawyerLeft sees a pick under way and does not question the number in it.
    SetInPick(this);
    openLawyerIndex();
  });
  // The clicked signal comes from the user only, not from setChecked, so code that sets these
  // buttons has to call chooseHiavArev itself to keep the share box in step.
  connect(OptionHiavArev[0], &QRadioButton::clicked, this, [this] { chooseHiavArev(false); });
  connect(OptionHiavArev[1], &QRadioButton::clicked, this, [this] { chooseHiavArev(true); });
  ComboKsherot->setCurrentIndex(0);
  // Comes last because it writes to boxes built above; it also gives the share box its first
  // state, disabled.
  ClearFields();
}

// Position 0 is the debtor and 1 the guarantor. Only the choice and the enabling change here; the
// text of the share box is left to the callers.
void FormHiavim::chooseHiavArev(bool guarantor) {
  OptionHiavArev[guarantor ? 1 : 0]->setChecked(true);
  MyMaskEdBox(7)->setEnabled(guarantor);
}

void FormHiavim::ClearFields() {
  PartyEntryForm::ClearFields();
  MyMaskEdBox(7)->setBoxText(kEmptyPercent);
  OptionShtah[0]->setChecked(true);
  chooseHiavArev(false);
  ComboKsherot->setCurrentIndex(0);
  LabelAdv->clear();
}

// Pads a short all-digit number to nine places: "12345678" becomes "012345678". An empty one, one
// with a letter in it, or one of nine or more digits comes back as stored.
QString FormHiavim::idFromRow(const QVariant& stored) const {
  const QString id = stored.toString();
  const bool digitsOnly =
      !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c.isDigit(); });
  return digitsOnly && id.size() < 9 ? QString(9 - id.size(), u'0') + id : id;
}

void FormHiavim::GetFields(const Recordset& row) {
  // Without a row the boxes keep what they hold.
  if (row.recordCount() == 0 || row.eof()) return;
  PartyEntryForm::GetFields(row);
  // A Null column does not touch its box here; the same goes for the birth year and the lawyer
  // below.
  if (!row.isNull(u"MEEN"_s)) MyText(11)->setText(row.text(u"MEEN"_s));
  if (!row.isNull(u"LIDA"_s))
    MyMaskEdBox(8)->setBoxText(codeKey(StoredBirthYear(row.text(u"LIDA"_s), ctx().login.WorkDate), u"0000"_s));
  // An empty value shows the window's own default ("0- לא", "1- חייב"), so that OK stores that
  // and never another answer.
  const auto empty = [&](const QString& column) { return row.text(column).trimmed().isEmpty(); };
  // Any number other than 0 is shown as "1- כן".
  OptionShtah[empty(u"SHTAHIM"_s) || row.value(u"SHTAHIM"_s).toInt() == 0 ? 0 : 1]->setChecked(true);
  // 1 or an empty value means debtor; every other value, 2 among them, is shown as guarantor.
  if (empty(u"HIAVAREV"_s) || row.value(u"HIAVAREV"_s).toInt() == 1) {
    chooseHiavArev(false);
    MyMaskEdBox(7)->setBoxText(kEmptyPercent);
  } else {
    chooseHiavArev(true);
    // A guarantor without a share shows the empty box.
    const QVariant share = row.value(u"AHOZAREV"_s);
    // A share of 12.5 is written "012.50", which fills the six places of the mask.
    MyMaskEdBox(7)->setBoxText(share.isNull() ? kEmptyPercent : formatNumber(share.toDouble(), u"000.00"_s));
  }
  const QVariant ksherot = row.value(u"KSHEROT"_s);
  // The value is used as a list position, so it has to lie within the four items of KsherotItems;
  // anything else leaves the list where it stands.
  if (!ksherot.isNull() && ksherot.toInt() >= 0 && ksherot.toInt() <= 3)
    ComboKsherot->setCurrentIndex(ksherot.toInt());
  if (!row.isNull(u"AODHIAV"_s)) {
    const QString lawyer = codeKey(row.text(u"AODHIAV"_s), u"000000"_s);
    MyMaskEdBox(6)->setBoxText(lawyer);
    // Only the name depends on this lookup: the number is already in its box, and an error while
    // reading the name is reported on the spot.
    runReported([&] {
      ShowPersonName(PickTable{ctx().paths.MainMdbPath, u"ADVOCATE"_s}, lawyer, u"PrimaryKey"_s, LabelAdv);
    });
  }
}

QVariantMap FormHiavim::SetFields() const {
  QVariantMap values = PartyEntryForm::SetFields();
  // AddParty finds out whether the number is taken by the TIKNUM among its values, so the file
  // number has to travel with the boxes' values.
  values.insert(u"TIKNUM"_s, tik_);
  // The year as typed was made whole (or refused) as OK was pressed: typedEntryHolds.
  values.insert(u"LIDA"_s, BirthYearText(MyMaskEdBox(8)->displayText(), ctx().login.WorkDate).value_or(u"0000"_s));
  values.insert(u"MEEN"_s, MyText(11)->text());
  values.insert(u"SHTAHIM"_s, OptionShtah[0]->isChecked() ? 0 : 1);
  // The stored codes are 1 and 2, one above the button's position, while SHTAHIM stores the
  // position itself. GetFields reads both back by the same rule.
  values.insert(u"HIAVAREV"_s, OptionHiavArev[0]->isChecked() ? 1 : 2);
  values.insert(u"AHOZAREV"_s, typedValue(MyMaskEdBox(7)->displayText()));
  // A list with nothing chosen has index -1, which is no capacity code, so it is stored as 0.
  values.insert(u"KSHEROT"_s, qMax(0, ComboKsherot->currentIndex()));
  values.insert(u"AODHIAV"_s, MyMaskEdBox(6)->displayText());
  return values;
}

// Both buttons of a pair stand for one column, so SHTAHIM and HIAVAREV appear twice. The column
// names have to match those of SetFields.
QList<std::pair<QString, QWidget*>> FormHiavim::columnBoxes() const {
  QList<std::pair<QString, QWidget*>> boxes = PartyEntryForm::columnBoxes();
  boxes.append({{u"LIDA"_s, MyMaskEdBox(8)},
                {u"MEEN"_s, MyText(11)},
                {u"SHTAHIM"_s, OptionShtah[0]},
                {u"SHTAHIM"_s, OptionShtah[1]},
                {u"HIAVAREV"_s, OptionHiavArev[0]},
                {u"HIAVAREV"_s, OptionHiavArev[1]},
                {u"AHOZAREV"_s, MyMaskEdBox(7)},
                {u"KSHEROT"_s, ComboKsherot},
                {u"AODHIAV"_s, MyMaskEdBox(6)}});
  return boxes;
}

void FormHiavim::showNamesOfBoxes() {
  PartyEntryForm::showNamesOfBoxes();
  showLawyerName();
}

QLineEdit* FormHiavim::idBox() const { return MyText(12); }

void FormHiavim::openPartyList(QLineEdit* box) { OpenHiavimInTik(this, box, shownTik()); }

bool FormHiavim::formKey(QObject* watched, int keyCode, Qt::KeyboardModifiers) {
  // F2 is taken here even when a pick is already under way, but then no second index is opened.
  if (watched == MyMaskEdBox(6) && keyCode == key::F2) {
    if (!InPick(this)) {
      SetInPick(this);
      openLawyerIndex();
    }
    return true;
  }
  if (watched != MyMaskEdBox(7) || (keyCode != key::Period && keyCode != key::KeypadDecimal)) return false;
  // The whole part typed, right-aligned before the point, and the decimals selected for typing.
  MaskEdBox* percent = MyMaskEdBox(7);
  // Cutting off the decimals lets the point be pressed again: with 12.75 in the box, 12 is passed
  // on and the decimals start afresh.
  const double whole = std::trunc(leadingValue(percent->displayText()));
  if (const std::optional<AmountEdit> edit =
          AmountDecimalKey(keyCode, shortestNumberText(whole), u"000.00"_s, 6)) {
    percent->setBoxText(edit->text);
    percent->setSelection(edit->selectionStart, edit->selectionLength);
  }
  // The key is swallowed even when there is no edit to make, because the mask already holds its
  // own point.
  return true;
}

// The lawyer box is handled here alone; every other field goes on to the base class.
void FormHiavim::fieldLeft(QWidget* field) {
  if (field == MyMaskEdBox(6)) {
    lawyerLeft();
    return;
  }
  PartyEntryForm::fieldLeft(field);
}

// Has to run before SetFields, which turns a year it cannot read into "0000" without a message.
bool FormHiavim::typedEntryHolds() {
  MaskEdBox* box = MyMaskEdBox(8);
  const std::optional<QString> year = BirthYearText(box->displayText(), ctx().login.WorkDate);
  if (!year) {
    StageAndShowMsg(u"שנת הלידה שהוקלדה אינה שנה אפשרית. יש להקליד שנה מלאה (למשל 1985) או שתי ספרותיה "
                    u"האחרונות (85), שנה שאינה אחרי תאריך העבודה; 0000 - ללא שנת לידה."_s,
                    msg::OkOnly | msg::Exclamation | msg::Rtl, u"שנת לידה"_s);
    FocusBackSelected(box);
    return false;
  }
  // The completed year goes back into the box, so the user sees it and SetFields reads the full
  // form.
  box->setBoxText(*year);
  return true;
}

void FormHiavim::openLawyerIndex() {
  // The button is disabled when no index is linked, but F2 still arrives here, so the link is
  // tested again.
  if (fileLinks().openLawyerIndex) fileLinks().openLawyerIndex(this, MyMaskEdBox(6), LabelAdv);
}

// A lawyer the office does not have is offered for adding, as the file window's lawyer box
// offers him; declined, the box keeps the focus.
void FormHiavim::lawyerLeft() {
  // The focus left for the index, not because the entry was finished. The mark is used up here, so
  // the next time the box is left the number is looked up.
  if (InPick(this)) {
    ClearInPick(this);
    return;
  }
  const QString number = MyMaskEdBox(6)->displayText();
  if (number == u"000000"_s || number.trimmed().isEmpty()) {
    LabelAdv->clear();
    return;
  }
  std::optional<QString> name;
  // When the lookup itself fails, nothing is known about the number, so the question whether to
  // add the lawyer is not asked.
  if (!runReported([&] { name = lawyerName(number); })) return;
  if (name) {
    LabelAdv->setText(*name);
    return;
  }
  LabelAdv->clear();
  // Declined once, the lawyer is not offered again: the OK refuses him by number.
  if (!fileLinks().addLawyer || AddDeclined(MyMaskEdBox(6), number)) return;
  if (StageAndShowMsg(u"רשומה לא קיימת, האם לקלוט אותה ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"רשומה"_s) ==
      MsgYes) {
    ctx().pick.AddFromLookup = true;
    fileLinks().addLawyer(this, MyMaskEdBox(6), LabelAdv, codeKey(number, u"000000"_s));
  } else {
    ctx().pick.AddFromLookup = false;
    // The number is remembered before the focus returns. Otherwise leaving the box again with the
    // same number would bring the same question each time, and the user could not get past it.
    MarkAddDeclined(MyMaskEdBox(6), number);
    FocusBackSelected(MyMaskEdBox(6));
  }
}

// The number is padded to six digits first, so "123" is looked up as "000123".
std::optional<QString> FormHiavim::lawyerName(const QString& number) const {
  return FindPersonName(ctx().paths.MainMdbPath, u"ADVOCATE"_s, u"PrimaryKey"_s, codeKey(number, u"000000"_s));
}

// Only shows the name and asks nothing, unlike lawyerLeft, so it can run while the window is being
// filled.
void FormHiavim::showLawyerName() {
  const QString number = MyMaskEdBox(6)->displayText();
  if (number == u"000000"_s) {
    LabelAdv->clear();
    return;
  }
  // A lawyer the office does not have leaves the name empty.
  runReported([&] { LabelAdv->setText(lawyerName(number).value_or(QString())); });
}

// A debtor is not stored naming a lawyer the office does not have (a new lawyer's window
// cancelled leaves his number in the box); a debtor that already names that number keeps it.
bool FormHiavim::boxesHold(const QVariantMap& asRead) {
  const QString number = codeKey(MyMaskEdBox(6)->displayText(), u"000000"_s);
  // Zero means no lawyer and needs no lookup.
  if (number.toLongLong() == 0) return true;
  // Both numbers go through codeKey, so a stored "123" counts as the same lawyer as "000123" in
  // the box.
  if (asRead.contains(u"AODHIAV"_s) && codeKey(asRead.value(u"AODHIAV"_s).toString(), u"000000"_s) == number)
    return true;
  bool found = false;
  // A lookup that fails also stops the save, since the lawyer could not be confirmed.
  if (!runReported([&] { found = lawyerName(number).has_value(); })) return false;
  if (found) return true;
  StageAndShowMsg(
      u"עו\"ד מס' %1 אינו קיים במערכת. יש לבחור עו\"ד קיים או לקלוט אותו לפני שמירת החייב."_s.arg(number),
      msg::Critical | msg::Rtl, u"לא חוקי"_s);
  FocusBackSelected(MyMaskEdBox(6));
  return false;
}

}  // namespace gvia
