/*
 * Lays out the common part of the office reset windows from the texts it is given and keeps the
 * office number and its name in step. Leaving the office box pads the number and looks up its
 * name, while the picker button fills the same box and label. Starting is passed to the derived
 * window through CmdZero_Click, which can read the number through office() and the choices from
 * the public check boxes.
 */
#include "comm/mail/ui/OfficeResetForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Of the texts only allOfficesCode is kept, for showOfficeName; the rest is used up while
// building, so the caller's structure need not outlive this call.
OfficeResetForm::OfficeResetForm(const OfficeResetTexts& texts, QWidget* parent)
    : QWidget(parent), allOfficesCode_(texts.allOfficesCode) {
  setObjectName(texts.objectName);
  setWindowTitle(texts.title);
  setLayoutDirection(Qt::RightToLeft);

  MyMaskEdBox4 = new QLineEdit(u"00"_s, this);
  MyMaskEdBox4->setObjectName(u"MyMaskEdBox4"_s);
  MyMaskEdBox4->setInputMask(u"99"_s);
  MyMaskEdBox4->setLayoutDirection(Qt::LeftToRight);
  LabelSogHozlp = new QLabel(this);
  LabelSogHozlp->setObjectName(u"LabelSogHozlp"_s);
  // Entered, the office is selected; Enter and the arrows move on like in every form. Left,
  // the office is looked up, unless the focus goes to Cancel.
  auto* navigation = new FieldNavigation(this);
  navigation->add(MyMaskEdBox4);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox4) showOfficeName();
  });
  auto* ToolbarHoz = new QToolButton(this);
  ToolbarHoz->setObjectName(u"ToolbarHoz"_s);
  ToolbarHoz->setText(u"..."_s);
  ToolbarHoz->setToolTip(u"טבלת בתי הוצל\"פ"_s);
  connect(ToolbarHoz, &QToolButton::clicked, this,
          [this] { OpenPickerForm(this, formInstance<FormSogHoz>(), MyMaskEdBox4, LabelSogHozlp); });

  for (int i = 0; i < 2; ++i) {
    CheckMail[i] = new QCheckBox(texts.checks[i], this);
    CheckMail[i]->setObjectName(u"CheckMail"_s + QString::number(i));
    // These two checks and the three folder checks below start ticked, so an untouched form asks
    // for everything to be emptied.
    CheckMail[i]->setChecked(true);
  }

  auto* frame = new QGroupBox(texts.folderFrame, this);
  auto* grid = new QGridLayout(frame);
  // Check box i belongs to folder i: caption, path and grid row share the index.
  for (int i = 0; i < 3; ++i) {
    CheckDir[i] = new QCheckBox(texts.folderCaptions[i], frame);
    CheckDir[i]->setObjectName(u"CheckDir"_s + QString::number(i));
    CheckDir[i]->setChecked(true);
    TextMail[i] = new QLineEdit(texts.folders[i], frame);
    TextMail[i]->setObjectName(u"TextMail"_s + QString::number(i));
    TextMail[i]->setReadOnly(true);
    TextMail[i]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(CheckDir[i], i, 0);
    grid->addWidget(TextMail[i], i, 1);
  }

  CmdZero = new QPushButton(u"התחל איפוס"_s, this);
  CmdZero->setObjectName(u"CmdZero"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  // The call is virtual and made at the click, when the derived window is fully built, so
  // connecting it in the base constructor works.
  connect(CmdZero, &QPushButton::clicked, this, [this] { CmdZero_Click(); });
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  auto* officeRow = new QHBoxLayout;
  officeRow->addWidget(new QLabel(u"הכנס מס' לישכה שברצונך לאפס :"_s, this));
  officeRow->addWidget(MyMaskEdBox4);
  officeRow->addWidget(ToolbarHoz);
  officeRow->addWidget(LabelSogHozlp, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdZero);
  buttons->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(officeRow);
  layout->addWidget(CheckMail[0]);
  layout->addWidget(CheckMail[1]);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

// Pads on the left to two digits: "5" gives "05", and an empty box gives "00", the same as the
// starting text.
QString OfficeResetForm::office() const { return MyMaskEdBox4->text().trimmed().rightJustified(2, u'0'); }

void OfficeResetForm::showOfficeName() {
  const QString code = office();
  // The padded form is written back, so the box shows the very code that office() returns and the
  // lookup uses.
  MyMaskEdBox4->setText(code);
  // Neither 00 nor the number for every office is looked up in the table; the label is cleared so
  // that no earlier office's name stays beside them.
  if (code == u"00"_s || code == allOfficesCode_) {
    LabelSogHozlp->clear();
    return;
  }
  ShowCodeNameOrAdd(MyMaskEdBox4, PickTable{ctx().paths.MainMdbPath, u"SOGBITHZLP"_s}, u"CODE"_s, LabelSogHozlp,
                    u"סוגי בתי הוצל\"פ"_s, this);
}

}  // namespace gvia
