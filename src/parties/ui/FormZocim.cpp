/*
 * Builds the creditor form on PartyEntryForm and overrides the points where creditors differ: the
 * file number among the saved values, the identity-number box and its format, the list of the
 * file's creditors, and where the postal-code list opens. The constructor creates the frames and
 * boxes first and ends with finishBuilding, since the boxes are then fetched by index.
 */
#include "parties/ui/FormZocim.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/Pickers.h"
#include "parties/ui/PartiesInTik.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormZocim::FormZocim(QWidget* parent)
    : PartyEntryForm(
          PartyKind::Zoci,
          {u"קליטת זוכה"_s, u"עדכון זוכה"_s, u"קליטת הזוכה התבצעה בהצלחה,האם ברצונך להוסיף עוד זוכה?"_s,
           u"עדכון הזוכה התבצעה בהצלחה!!"_s},
          parent) {
  setObjectName(u"FormZocim"_s);
  setWindowTitle(u"זוכים"_s);
  addHeader();
  LabelAction->setText(u"קליטת/עדכון זוכה"_s);

  QGridLayout* details = addFrame(u"FramePratim"_s, u"פרטים"_s);
  addText(details, 1, 0, u"משפחה :"_s, 15, true);
  addText(details, 2, 1, u"פרטי :"_s, 15, true);
  details->addWidget(new QLabel(u"קוד זיהוי :"_s), 3, 0);
  ComboZehoi = new QComboBox;
  ComboZehoi->setObjectName(u"ComboZehoi"_s);
  details->addWidget(ComboZehoi, 3, 1);
  addMask(details, 4, 1, u"מס' זיהוי :"_s, u"#########"_s, u"000000000"_s);
  ToolbarZoci = addToolButton(details, 0, u"ToolbarZoci"_s, {}, u"זוכים בתיק"_s);
  ToolbarLakoh = addToolButton(details, 1, u"ToolbarLakoh"_s, u"מ-לקוח"_s, {});

  addAddressContactAndBankFrames(u"פרטי חשבון בנק (זוכה)"_s, 15);

  QGridLayout* remarks = addFrame(u"FrameRem"_s, {});
  addText(remarks, 0, 10, u"הערות :"_s, 30, true);
  addButtons();
  // The number within the file stands in the details frame; it comes last in tab order.
  MaskEdBox* number = addMask(details, 0, 0, {}, u"##"_s, u"00"_s);
  // The box was added without a caption, so its label is fetched from the grid cell to be named
  // and filled. The cast relies on that cell holding a QLabel.
  auto* numberLabel = details->itemAtPosition(0, 0)->widget();
  numberLabel->setObjectName(u"MyLabel(4)"_s);
  static_cast<QLabel*>(numberLabel)->setText(u"מס' זוכה בתיק :"_s);

  // Entering a box does not rewrite it; leaving it does.
  for (MaskEdBox* box : std::as_const(masks_)) box->setFormatOnFocus(false);
  // The number box closes this list although it stands in the first row of its frame.
  finishBuilding({MyText(0), MyText(1),      ComboZehoi,     MyMaskEdBox(1), MyText(2),  MyText(3),
                  MyText(4), MyMaskEdBox(2), MyText(5),      MyMaskEdBox(3), MyText(6),  MyText(7),
                  MyText(8), MyMaskEdBox(4), MyMaskEdBox(5), MyText(9),      MyText(10), CmdOk,
                  CmdCancel, CmdDel,         number});
  connect(ToolbarZoci, &QToolButton::clicked, this, &PartyEntryForm::OpenPartyList);
}

// insert replaces a value already under TIKNUM, so the row carries this form's tik_ whatever the
// base put there.
QVariantMap FormZocim::SetFields() const {
  QVariantMap values = PartyEntryForm::SetFields();
  values.insert(u"TIKNUM"_s, tik_);
  return values;
}

QLineEdit* FormZocim::idBox() const { return MyMaskEdBox(1); }

// Reading the value as a number and formatting it to nine places restores leading zeros: 1234567
// becomes 001234567.
QString FormZocim::idFromRow(const QVariant& stored) const {
  return formatNumber(leadingValue(stored.toString()), u"000000000"_s);
}

// If shownTik is empty, OpenZocimInTik falls back to the current file.
void FormZocim::openPartyList(QLineEdit* box) { OpenZocimInTik(this, box, shownTik()); }

// Lines up the right edge of the list, not its left. With a box 2000 twips wide and a list of
// 3000, the left is 1500 + 2000 - 3000 = 500 and the list ends at 3500. A wider list can give a
// negative left.
int FormZocim::mikudLeftTwips(int listWidthTwips) const {
  return 1500 + MyMaskEdBox(2)->width() * kTwipsPerPixel - listWidthTwips;
}

}  // namespace gvia
