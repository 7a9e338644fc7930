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

  QGridLayout* bank = addFrame(u"FrameBank"_s, u"פרטי חשבון בנק (זוכה)"_s);
  addMask(bank, 0, 4, u"קוד בנק :"_s, u"##"_s, u"00"_s);
  ToolbarBank = addToolButton(bank, 0, u"ToolbarBank"_s, {}, {});
  LabelSogBank = new QLabel;
  LabelSogBank->setObjectName(u"LabelSogBank"_s);
  bank->addWidget(LabelSogBank, 0, 3);
  addMask(bank, 1, 5, u"מס' סניף :"_s, u"###"_s, u"000"_s);
  addText(bank, 2, 9, u"מס' חשבון :"_s, 15, false);

  QGridLayout* remarks = addFrame(u"FrameRem"_s, {});
  addText(remarks, 0, 10, u"הערות :"_s, 30, true);
  addButtons();
  // The number within the file stands in the details frame; it comes last in tab order.
  MaskEdBox* number = addMask(details, 0, 0, {}, u"##"_s, u"00"_s);
  auto* numberLabel = details->itemAtPosition(0, 0)->widget();
  numberLabel->setObjectName(u"MyLabel(4)"_s);
  static_cast<QLabel*>(numberLabel)->setText(u"מס' זוכה בתיק :"_s);

  // Entering a box does not rewrite it; leaving it does.
  for (MaskEdBox* box : std::as_const(masks_)) box->setFormatOnFocus(false);
  finishBuilding({MyText(0), MyText(1),      ComboZehoi,     MyMaskEdBox(1), MyText(2),  MyText(3),
                  MyText(4), MyMaskEdBox(2), MyText(5),      MyMaskEdBox(3), MyText(6),  MyText(7),
                  MyText(8), MyMaskEdBox(4), MyMaskEdBox(5), MyText(9),      MyText(10), CmdOk,
                  CmdCancel, CmdDel,         number});
  connect(ToolbarZoci, &QToolButton::clicked, this, &PartyEntryForm::OpenPartyList);
}

QVariantMap FormZocim::SetFields() const {
  QVariantMap values = PartyEntryForm::SetFields();
  values.insert(u"TIKNUM"_s, ctx().file.CurTikNum);
  return values;
}

QLineEdit* FormZocim::idBox() const { return MyMaskEdBox(1); }

QString FormZocim::idFromRow(const QVariant& stored) const {
  return formatNumber(leadingValue(stored.toString()), u"000000000"_s);
}

void FormZocim::openPartyList(QLineEdit* box) { OpenZocimInTik(this, box); }

int FormZocim::mikudLeftTwips(int listWidthTwips) const {
  return 1500 + MyMaskEdBox(2)->width() * kTwipsPerPixel - listWidthTwips;
}

}  // namespace gvia
