#include "comm/transmit/ui/FormLishkaZeroAicol.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "comm/transmit/RequestFiles.h"
#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormLishkaZeroAicol::FormLishkaZeroAicol(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormLishkaZeroAicol"_s);
  setWindowTitle(u"איפוס לישכה בעיקולים"_s);
  setLayoutDirection(Qt::RightToLeft);

  MyMaskEdBox4 = new QLineEdit(u"00"_s, this);
  MyMaskEdBox4->setObjectName(u"MyMaskEdBox4"_s);
  MyMaskEdBox4->setInputMask(u"99"_s);
  MyMaskEdBox4->setLayoutDirection(Qt::LeftToRight);
  LabelSogHozlp = new QLabel(this);
  LabelSogHozlp->setObjectName(u"LabelSogHozlp"_s);
  connect(MyMaskEdBox4, &QLineEdit::editingFinished, this, &FormLishkaZeroAicol::showOfficeName);
  auto* ToolbarHoz = new QToolButton(this);
  ToolbarHoz->setObjectName(u"ToolbarHoz"_s);
  ToolbarHoz->setText(u"..."_s);
  ToolbarHoz->setToolTip(u"טבלת בתי הוצל\"פ"_s);
  connect(ToolbarHoz, &QToolButton::clicked, this,
          [this] { OpenPickerForm(this, formInstance<FormSogHoz>(), MyMaskEdBox4, LabelSogHozlp); });

  CheckMail[0] = new QCheckBox(u"אפס את המספור של קבצי העיקול בלשכה זו (טבלה YIZ_F) :"_s, this);
  CheckMail[1] = new QCheckBox(u"מחק את כל השורות של פרטי העיקולים בלשכה זו(טבלה AICOL) :"_s, this);
  for (int i = 0; i < 2; ++i) {
    CheckMail[i]->setObjectName(u"CheckMail"_s + QString::number(i));
    CheckMail[i]->setChecked(true);
  }

  // The folders are the office's own outgoing folders and cannot be typed: a typed path would
  // steer the deletion anywhere.
  const QStringList folders = resetFolders();
  const QString captions[3] = {u"דואר יוצא להוצל\"פ      :"_s, u"קבצים מוכנים לשליחה :"_s, u"קבצי עיקול ישנים        :"_s};
  auto* frame = new QGroupBox(u"מחק קבצי עעקול ישנים  (השייכים לאותה לשכה בלבד) מהמחיצות :"_s, this);
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < 3; ++i) {
    CheckDir[i] = new QCheckBox(captions[i], frame);
    CheckDir[i]->setObjectName(u"CheckDir"_s + QString::number(i));
    CheckDir[i]->setChecked(true);
    TextMail[i] = new QLineEdit(folders.value(i), frame);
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
  connect(CmdZero, &QPushButton::clicked, this, &FormLishkaZeroAicol::CmdZero_Click);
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
  layout->addWidget(CheckMail[0]);
  layout->addWidget(CheckMail[1]);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void FormLishkaZeroAicol::showOfficeName() {
  if (ctx().pick.InPick) return;
  const QString office = MyMaskEdBox4->text().trimmed().rightJustified(2, u'0');
  MyMaskEdBox4->setText(office);
  if (office == u"00"_s || office == QLatin1String(kAllOfficesReset)) {
    LabelSogHozlp->clear();
    return;
  }
  ShowCodeNameOrAdd(MyMaskEdBox4, PickTable{ctx().paths.MainMdbPath, u"SOGBITHZLP"_s}, u"CODE"_s, LabelSogHozlp,
                    u"סוגי בתי הוצל\"פ"_s, this);
}

void FormLishkaZeroAicol::CmdZero_Click() {
  const QString office = MyMaskEdBox4->text().trimmed().rightJustified(2, u'0');
  if (office.toInt() <= 0) {
    MsgBox(u"לא בחרת בשום לשכה."_s);
    return;
  }
  OutgoingResetOptions options;
  options.numbering = CheckMail[0]->isChecked();
  options.attachments = CheckMail[1]->isChecked();
  for (int i = 0; i < 3; ++i) options.folders[i] = CheckDir[i]->isChecked();
  const bool all = office == QLatin1String(kAllOfficesReset);

  OutgoingResetPlan plan;
  if (!runReported([&] { plan = PlanOutgoingReset(office, options); })) return;
  if (!plan.reached999) {
    MsgBox(u"בלשכה זו לא הגעת לקובץ עיקולים מספר 999 "_s);
    return;
  }
  // The question names everything the reset removes.
  QStringList what;
  if (!all) {
    if (options.numbering) what << u"מספור הקבצים היוצאים של הלשכה (%1 שורות)"_s.arg(plan.yizFRows);
    if (options.attachments) what << u"שורות העיקול שנשלחו בלשכה (%1 שורות; שורות הממתינות לשליחה נשארות)"_s.arg(plan.aicolRows);
  }
  what << (plan.files.isEmpty() ? u"אין קבצים למחיקה"_s : u"הקבצים:\n"_s + plan.files.join(u'\n'));
  const QString question = all ? u"האם את/ה בטוח/ה שברצונך למחוק את קבצי הבקשות היוצאים של כל הלשכות ?"_s
                               : u"האם את/ה בטוח/ה שברצונך לאפס לשכה זו ?"_s;
  if (MsgBox(question + u"\nיימחקו:\n"_s + what.join(u'\n'), msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl,
             u"מחיקת עיקול"_s) != MsgYes)
    return;
  OutgoingResetResult result;
  if (!runReported([&] { result = ResetOutgoingOffice(office, options); })) return;
  if (!result.reached999) {
    MsgBox(u"בלשכה זו לא הגעת לקובץ עיקולים מספר 999 "_s);
    return;
  }
  if (!all && options.numbering && result.yizFRows == 0) MsgBox(u"אין קבצי עיקול ללשכה זו."_s);
  if (!result.failures.isEmpty()) {
    MsgBox(u"האיפוס לא הושלם. קבצים שלא נמחקו:\n"_s + result.failures.join(u'\n'), msg::Critical | msg::Rtl);
    return;
  }
  MsgBox(all ? u"איפוס המערכת הסתיים בהצלחה "_s
             : u"איפוס הלשכה הסתיים בהצלחה , והלשכה שבחרת מוכנה לקליטה מחודשת החל מקובץ 001"_s);
  close();
}

}  // namespace gvia
