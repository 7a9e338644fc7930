#include "comm/mail/ui/FormLishkaZeroMail.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "comm/mail/MailIntake.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormLishkaZeroMail::FormLishkaZeroMail(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormLishkaZeroMail"_s);
  setWindowTitle(u"איפוס לישכה בדואר"_s);
  setLayoutDirection(Qt::RightToLeft);

  MyMaskEdBox4 = new QLineEdit(u"00"_s, this);
  MyMaskEdBox4->setObjectName(u"MyMaskEdBox4"_s);
  MyMaskEdBox4->setInputMask(u"99"_s);
  MyMaskEdBox4->setLayoutDirection(Qt::LeftToRight);
  LabelSogHozlp = new QLabel(this);
  LabelSogHozlp->setObjectName(u"LabelSogHozlp"_s);
  connect(MyMaskEdBox4, &QLineEdit::editingFinished, this, &FormLishkaZeroMail::showOfficeName);
  auto* ToolbarHoz = new QToolButton(this);
  ToolbarHoz->setObjectName(u"ToolbarHoz"_s);
  ToolbarHoz->setText(u"..."_s);
  ToolbarHoz->setToolTip(u"טבלת בתי הוצל\"פ"_s);
  connect(ToolbarHoz, &QToolButton::clicked, this,
          [this] { OpenPickerForm(this, formInstance<FormSogHoz>(), MyMaskEdBox4, LabelSogHozlp); });

  CheckMail0 = new QCheckBox(u"אפס את המספור של הדואר בלישכה זו (שיתחיל מ-001) :"_s, this);
  CheckMail0->setObjectName(u"CheckMail0"_s);
  CheckMail0->setChecked(true);
  CheckMail1 = new QCheckBox(u"מחק את כל השורות של דו\"ח הארועים השייך ללישכה זו :"_s, this);
  CheckMail1->setObjectName(u"CheckMail1"_s);
  CheckMail1->setChecked(true);

  // The folders are the office's own mail folders and cannot be typed: a typed path would
  // steer the deletion anywhere.
  const MailFolders f = mailFolders();
  const QString captions[3] = {u"דואר נכנס מהוצל\"פ :"_s, u"דואר מוכן לקליטה   :"_s, u"דואר ישן                  :"_s};
  const QString folders[3] = {f.mailIn, f.rcv, f.old};
  auto* frame = new QGroupBox(u"מחק קבצי דואר ישנים  (השייכים לאותה לשכה בלבד) מהמחיצות :"_s, this);
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < 3; ++i) {
    CheckDir[i] = new QCheckBox(captions[i], frame);
    CheckDir[i]->setObjectName(u"CheckDir"_s + QString::number(i));
    CheckDir[i]->setChecked(true);
    TextMail[i] = new QLineEdit(folders[i], frame);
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
  connect(CmdZero, &QPushButton::clicked, this, &FormLishkaZeroMail::CmdZero_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  auto* office = new QHBoxLayout;
  office->addWidget(new QLabel(u"הכנס מס' לישכה שברצונך לאפס :"_s, this));
  office->addWidget(MyMaskEdBox4);
  office->addWidget(ToolbarHoz);
  office->addWidget(LabelSogHozlp, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdZero);
  buttons->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(office);
  layout->addWidget(CheckMail0);
  layout->addWidget(CheckMail1);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void FormLishkaZeroMail::showOfficeName() {
  if (ctx().pick.InPick) return;
  const QString office = MyMaskEdBox4->text().trimmed().rightJustified(2, u'0');
  MyMaskEdBox4->setText(office);
  if (office == u"00"_s || office == QLatin1String(kWholeMailResetOffice)) {
    LabelSogHozlp->clear();
    return;
  }
  ShowCodeNameOrAdd(MyMaskEdBox4, PickTable{ctx().paths.MainMdbPath, u"SOGBITHZLP"_s}, u"CODE"_s, LabelSogHozlp,
                    u"סוגי בתי הוצל\"פ"_s, this);
}

void FormLishkaZeroMail::CmdZero_Click() {
  const QString office = MyMaskEdBox4->text().trimmed().rightJustified(2, u'0');
  if (office.toInt() <= 0) {
    MsgBox(u"לא בחרת בשום לשכה."_s);
    return;
  }
  if (office == QLatin1String(kWholeMailResetOffice)) {
    // Everything of the mail side goes: the user is asked first.
    if (MsgBox(u"האם את/ה בטוח/ה שברצונך למחוק את כל קבצי הדואר של כל הלשכות ?"_s,
               msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"מחיקת דואר"_s) != MsgYes)
      return;
    ResetResult result;
    if (!runReported([&] { result = ResetWholeMail(); })) return;
    if (!result.failures.isEmpty()) {
      MsgBox(u"האיפוס לא הושלם. קבצים שלא נמחקו:\n"_s + result.failures.join(u'\n'), msg::Critical);
      return;
    }
    MsgBox(u"איפוס המערכת הסתיים בהצלחה "_s);
    close();
    return;
  }
  if (MsgBox(u"האם את/ה בטוח/ה שברצונך לאפס לשכה זו ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"מחיקת דואר"_s) != MsgYes)
    return;
  ResetOptions options;
  options.numbering = CheckMail0->isChecked();
  options.events = CheckMail1->isChecked();
  options.mailIn = CheckDir[0]->isChecked();
  options.rcv = CheckDir[1]->isChecked();
  options.old = CheckDir[2]->isChecked();
  ResetResult result;
  if (!runReported([&] { result = ResetOfficeNumbering(ReadKontInform().odNum, office, options); })) return;
  if (!result.reached999) {
    MsgBox(u"בלשכה זו לא הגעת לקובץ מספר 999 "_s);
    return;
  }
  if (options.numbering && result.hakFRows == 0) MsgBox(u"אין קבצי דואר ללשכה זו."_s);
  if (options.events && result.avRows == 0) MsgBox(u"אין דוח ארועים ללשכה זו."_s);
  if (!result.failures.isEmpty()) {
    MsgBox(u"האיפוס לא הושלם. קבצים שלא נמחקו:\n"_s + result.failures.join(u'\n'), msg::Critical);
    return;
  }
  MsgBox(u"איפוס הלשכה הסתיים בהצלחה , והלשכה שבחרת מוכנה לקליטה מחודשת החל מקובץ 001"_s);
  close();
}

}  // namespace gvia
