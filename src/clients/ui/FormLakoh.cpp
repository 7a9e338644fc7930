/*
 * Edits one client or contact on top of the shared person entry form, with mode_ deciding what OK
 * does and LakohKind travelling from the loaded row back into the saved values. OK checks the
 * boxes, saves, hands the person to the window in PvsForm and closes. A failed save, a record
 * changed meanwhile or a number already taken leaves the form open with what was typed. The
 * postal-code list is a side path, reached by its button or by F2, which fills two of the boxes.
 */
#include "clients/ui/FormLakoh.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QToolBar>

#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/PickMark.h"
#include "parties/ui/FormMikudList.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

PersonEntrySpec lakohSpec() {
  PersonEntrySpec spec;
  spec.objectName = u"FormLakoh"_s;
  spec.caption = u"קליטת/עדכון לקוח"_s;
  spec.table = kLakohTable;
  spec.numCaption = u"קוד לקוח :"_s;
  spec.nameLabel = u"LabelLakoh"_s;
  spec.indexToolbar = u"ToolbarLakoh"_s;
  spec.bankFrame = u"פרטי חשבון בנק (לקוח)"_s;
  spec.bankCaptions[0] = u"קוד בנק :"_s;
  spec.bankCaptions[1] = u"מס' סניף :"_s;
  spec.bankCaptions[2] = u"מס' חשבון :"_s;
  spec.powerOfAttorney = true;
  spec.hasFilesText = kLakohHasFiles;
  return spec;
}

// Window placements are given in twips; the screen has 15 of them to a pixel.
constexpr int kTwipsPerPixel = 15;

const QString kNumberTaken = u"מס' לקוח זה קיים כבר ! נא תן מספר שונה."_s;

}  // namespace

FormLakoh::FormLakoh(QWidget* parent) : PersonEntryForm(lakohSpec(), parent) {
  auto* mikud = new QToolBar(this);
  mikud->setObjectName(u"ToolbarMikud"_s);
  QAction* list = mikud->addAction(u"..."_s);
  MarkPickerButton(list, u"רשימת ערים + מיקוד"_s);
  connect(list, &QAction::triggered, this, &FormLakoh::openMikudList);
  // The button joins the layout that holds the postal-code box, so that parent needs a layout from
  // the base constructor.
  MyMaskEdBox[2]->parentWidget()->layout()->addWidget(mikud);
}

// The postal-code list fills the postal-code and city boxes. The form's own checks stay quiet
// while it is up; it opens below the form, its left edge by the postal-code box.
void FormLakoh::openMikudList() {
  // Marked before the list opens, since opening it takes the focus from the box; eventFilter also
  // reads the mark, so F2 cannot open the list again meanwhile.
  SetInPick(this);
  FormMikudList* list = formInstance<FormMikudList>();
  const QPoint origin = frameGeometry().topLeft();
  // Puts the list's right edge 100 pixels plus the box's width from the form's left edge. With a
  // box of 100 pixels and a list of 300 it is 1500 + 1500 - 4500 = -1500 twips, so the list starts
  // 100 pixels left of the form. The drop of 2800 twips is cut to 186 pixels by whole division.
  const int leftTwips =
      1500 + MyMaskEdBox[2]->width() * kTwipsPerPixel - list->frameGeometry().width() * kTwipsPerPixel;
  FormMikudList::Open(MyMaskEdBox[2], MyText[4],
                      {origin.x() + leftTwips / kTwipsPerPixel, origin.y() + 2800 / kTwipsPerPixel});
}

bool FormLakoh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MyMaskEdBox[2] && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && !InPick(this)) {
    openMikudList();
    return true;
  }
  return PersonEntryForm::eventFilter(watched, event);
}

FormLakoh* FormLakoh::OpenNewFromMain(QWidget* mainWindow) {
  FormLakoh* form = formInstance<FormLakoh>();
  QString next;
  // A new client is numbered as the client list numbers it: the number after the highest of
  // the whole table would be one in the phone book's range, which the next contact then needs.
  if (!runReported([&] { next = NextLakohNum(ctx().paths.MainMdbPath); })) return form;
  // The form may last have shown a contact; without the reset PutFields would save the new client
  // with kind 1.
  form->LakohKind = 0;
  form->openToAdd(next);
  // LakohListForm::UpLakoh disables this box for an update, so adding has to enable it again.
  form->MyMaskEdBox[0]->setEnabled(true);
  form->show();
  form->raise();
  form->PvsForm = mainWindow;
  return form;
}

void FormLakoh::GetFields(const Recordset& row) {
  // Keeps a contact a contact: PutFields later writes back the kind read here.
  LakohKind = LakohKindOf(row);
  PersonEntryForm::GetFields(row);
}

// Turns the form to adding under the number now in the box. The boxes are not touched, so what was
// typed stays, and the returned text tells the user what OK will do.
QString FormLakoh::addAnew() {
  mode_ = u"Add"_s;
  const bool contact = LakohKind == 1;
  setWindowTitle(contact ? u"הוספת איש קשר"_s : u"הוספת לקוח"_s);
  LabelStatus->setText(u"חדש"_s);
  return u"אישור ישמור אותו כ%1 חדש מס' %2."_s.arg(contact ? u"איש קשר"_s : u"לקוח"_s, number());
}

PersonValues FormLakoh::PutFields() const {
  PersonValues values = PersonEntryForm::PutFields();
  values.append({u"Simon2"_s, QString::number(LakohKind)});
  return values;
}

void FormLakoh::presetLookupAdd(const QString& number) {
  LakohKind = 0;
  PersonEntryForm::presetLookupAdd(number);
  // Set after the base call, so this title is the one that remains.
  setWindowTitle(u"הוספת לקוח"_s);
}

void FormLakoh::numberLeft() {
  // In an update the number is the row's own and would be found as existing, so only an add is
  // checked. A failed lookup passes without the message here; the save still reports a taken
  // number.
  if (mode_ != u"Add"_s) return;
  bool exists = false;
  if (!runReported([&] { exists = PersonExists(ctx().paths.MainMdbPath, kLakohTable, number()); }) || !exists)
    return;
  MsgBox(kNumberTaken);
  MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(MyMaskEdBox[0]);
}

void FormLakoh::openPersonIndex(bool fromToolbar) {
  OpenPersonIndex(this, formInstance<FormIndexLakoh>(), kLakohTable, MyMaskEdBox[0], LabelPerson,
                  fromToolbar ? u"אינדיקס לקוחות"_s : u"אינדקס לקוחות"_s);
}

void FormLakoh::CmdOkClick() {
  // With the mode empty, as after a finished save, OK only hands the person back and closes.
  if (mode_ == u"Add"_s || mode_ == u"Update"_s) {
    if (!bankHolds() || !numberNamesHeldPerson(u"לקוח"_s)) return;
    const bool add = mode_ == u"Add"_s;
    PersonSave saved = PersonSave::NotFound;
    // An add has no stored row to compare with, so it passes an empty map; an update passes the
    // held values.
    const SaveRun run = runHeldSave([&] {
      saved = SavePerson(ctx().paths.MainMdbPath, kLakohTable, add, number(), PutFields(),
                         add ? QVariantMap() : held_);
    });
    if (run == SaveRun::Failed) return;
    if (run == SaveRun::RecordChanged) {
      keepTypedPerson(u"עדכון"_s);
      return;
    }
    if (saved == PersonSave::NumberTaken) {
      // Another workstation saved this number first: the user gives another one.
      MsgRtl(kNumberTaken, u"קליטה"_s, msg::Critical);
      MyMaskEdBox[0]->setEnabled(true);
      MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
      SelectAllText(MyMaskEdBox[0]);
      return;
    }
    if (saved == PersonSave::Added)
      MsgRtl(u"קליטת הלקוח התבצעה בהצלח"_s, u"קליטה"_s, msg::OkOnly);
    else if (saved == PersonSave::Updated)
      MsgRtl(u"עדכון הלקוח התבצעה בהצלח"_s, u"עדכון"_s, msg::OkOnly);
    // Once cleared, a further OK skips this block and does not write the row a second time.
    if (saved != PersonSave::NotFound) mode_.clear();
  }
  handBack();
  close();
}

void FormLakoh::handBack() {
  if (!PvsForm) return;
  const QString opener = PvsForm->objectName();
  if (opener == u"FormFiles"_s) {
    if (auto* box = PvsForm->findChild<QLineEdit*>(u"MyMaskEdBox(2)"_s)) {
      // The box may be masked or plain, and a masked one has to be filled through its own setter.
      if (auto* masked = qobject_cast<MaskEdBox*>(box))
        masked->setBoxText(MyMaskEdBox[0]->displayText());
      else
        box->setText(MyMaskEdBox[0]->displayText());
      box->setFocus(Qt::OtherFocusReason);
    }
    if (auto* label = PvsForm->findChild<QLabel*>(u"LabelLakoh"_s))
      label->setText(MyText[0]->text() + u' ' + MyText[1]->text());
  } else if (auto* list = qobject_cast<LakohListForm*>(PvsForm.data())) {
    // Recognized by type rather than by name, as the client list and the phone book are one class
    // under two object names.
    list->showSaved(number());
  }
}

void FormLakoh::CmdDelClick() {
  // A person still being added has no stored row to delete.
  if (mode_ == u"Add"_s) return;
  if (deleteAsked(u"האם ברצונך למחוק לקוח זה ?"_s)) close();
}

}  // namespace gvia
