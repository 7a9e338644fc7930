/*
 * Collects a number, name, date and remark and saves the calculator's work tables under them as
 * one set. The number is checked when its box loses the focus and again when the save button is
 * clicked. SaveSherokhSet then decides the outcome: an empty calculator or a number already in use
 * leaves the window open with what was typed, while success refreshes a loaded calculator, tells
 * the user and closes.
 */
#include "revaluation/ui/FormSherokh_Save.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "revaluation/SherokhCalculator.h"
#include "revaluation/ui/FormSherokh.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

void centreOnScreen(QWidget* window) {
  if (const QScreen* screen = window->screen()) {
    const QRect area = screen->availableGeometry();
    window->move(area.center() - window->rect().center());
  }
}

}  // namespace

FormSherokh_Save::FormSherokh_Save(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSherokh_Save"_s);
  setWindowTitle(u"שמירת טבלת חישובים מהשערוך"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TextNum = new QLineEdit(this);
  TextNum->setObjectName(u"TextNum"_s);
  TextName = new QLineEdit(this);
  TextName->setObjectName(u"TextName"_s);
  TextName->setMaxLength(50);
  DTPickerSave = new QDateEdit(this);
  DTPickerSave->setObjectName(u"DTPickerSave"_s);
  DTPickerSave->setDisplayFormat(u"dd/MM/yyyy"_s);
  DTPickerSave->setCalendarPopup(true);
  // The save date is today by the computer's clock, not the working date.
  DTPickerSave->setDate(QDate::currentDate());
  TextRem = new QPlainTextEdit(this);
  TextRem->setObjectName(u"TextRem"_s);
  LabelStatus = new QLabel(u"חדש"_s, this);
  LabelStatus->setObjectName(u"LabelStatus"_s);
  form->addRow(u"מס' טבלה :"_s, TextNum);
  form->addRow(u"תאור :"_s, TextName);
  form->addRow(u"ת. שמירה :"_s, DTPickerSave);
  form->addRow(u"הערות :"_s, TextRem);
  form->addRow(u"סטטוס:"_s, LabelStatus);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"שמירה"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  // Leaving any field raises this signal, so the number box is picked out; the other fields have
  // no check here.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == TextNum) checkNumber();
  });
  connect(CmdOk, &QPushButton::clicked, this, &FormSherokh_Save::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  adjustSize();
  // Centring follows adjustSize because it works from the window's current size.
  centreOnScreen(this);
}

bool FormSherokh_Save::checkNumber() {
  if (SaveNumberFromText(TextNum->text())) return true;
  MsgBox(u"מס' טבלה שגוי! הכנס/י ערך מספר בלבד."_s);
  // The focus goes back only after the message box is closed, with the text selected so that
  // typing replaces it.
  FocusBackSelected(TextNum);
  return false;
}

void FormSherokh_Save::CmdOkClick() {
  if (!checkNumber()) return;
  // Reading the optional directly relies on checkNumber having just accepted the same text.
  const int number = *SaveNumberFromText(TextNum->text());
  SaveResult result = SaveResult::Duplicate;
  // The lambda fills result by reference. When the save fails, the error is reported and the
  // starting value of result is never looked at.
  if (!runReported([&] {
        result = SaveSherokhSet(number, TextName->text(), DTPickerSave->date(), TextRem->toPlainText());
      }))
    return;
  if (result == SaveResult::Empty) {
    MsgBox(u"לא הכנסת אף חישוב לשמירה!"_s);
    return;
  }
  if (result == SaveResult::Duplicate) {
    MsgBox(u"מספר טבלה זה קיים , נא הכנס/י מספר אחר!"_s);
    FocusBackSelected(TextNum);
    return;
  }
  // The save changes the work tables behind an open calculator, so its grids are read again and
  // its totals recomputed. With no calculator loaded there is nothing to update.
  if (FormSherokh* calculator = loadedForm<FormSherokh>()) {
    calculator->RefreshTables();
    runReported([calculator] { calculator->SumTotal(); });
  }
  MsgBox(u"הטבלה נשמרה בהצלחה!"_s);
  close();
}

}  // namespace gvia
