#include "clients/ui/FormAdv.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "clients/ui/FormIndexAdv.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "files/FileNumbers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

PersonEntrySpec advSpec() {
  PersonEntrySpec spec;
  spec.objectName = u"FormAdv"_s;
  spec.caption = u"עו\"ד"_s;
  spec.table = kAdvocateTable;
  spec.numCaption = u"קוד עו\"ד :"_s;
  spec.nameLabel = u"LabelAdv"_s;
  spec.indexToolbar = u"ToolbarAdv"_s;
  spec.bankFrame = u"פרטי חשבון בנק (פקדונות)"_s;
  spec.bankCaptions[0] = u" בנק :"_s;
  spec.bankCaptions[1] = u" סניף :"_s;
  spec.bankCaptions[2] = u" חשבון :"_s;
  spec.powerOfAttorney = false;
  spec.hasFilesText = kAdvHasFiles;
  spec.barLicence = true;
  return spec;
}

}  // namespace

FormAdv::FormAdv(QWidget* parent) : PersonEntryForm(advSpec(), parent) {
  LabelNoLisence->setText(
      u"לעו\"ד זה לא נרשם מס' רשיון: בקשות הנושאות את מס' רשיונו לא יופקו בשמו עד שיירשם."_s);
  connect(MaskEdBoxLisence, &QLineEdit::textChanged, this, [this] { showLicenceNote(); });
}

FormAdv* FormAdv::OpenNewFromMain(QWidget* mainWindow, bool withCaption) {
  FormAdv* form = formInstance<FormAdv>();
  QString next;
  if (!runReported([&] { next = NextAdvNum(ctx().paths.MainMdbPath); })) return form;
  form->openToAdd(next);
  form->MyMaskEdBox[0]->setEnabled(true);
  form->show();
  form->raise();
  form->PvsForm = mainWindow;
  if (withCaption) {
    form->LabelStatus->setText(u"חדש"_s);
    form->setWindowTitle(u"הוספת עו'ד"_s);
  }
  return form;
}

void FormAdv::showLicenceNote() {
  LabelNoLisence->setVisible(mode_ == u"Update"_s && DigitsOnly(MaskEdBoxLisence->displayText()).isEmpty());
}

bool FormAdv::licenceHolds() {
  // Read as leaving the box writes it, in its five digits.
  MaskEdBoxLisence->leaveFormat();
  const QString licence = MaskEdBoxLisence->boxText().trimmed();
  const auto backToBox = [this] {
    MaskEdBoxLisence->setFocus(Qt::OtherFocusReason);
    SelectAllText(MaskEdBoxLisence);
  };
  if (licence.isEmpty()) {
    // An office may correct a lawyer before it knows his licence; the question says what a
    // lawyer without one cannot sign.
    const QString name = (MyText[0]->text().trimmed() + u' ' + MyText[1]->text().trimmed()).trimmed();
    const QString question =
        u"לא נרשם מס' רשיון לעו\"ד %1.\nבלי מס' רשיון לא יופקו בשמו הבקשות לביצוע והבקשות הנושאות את מס' "
        u"רשיונו.\nהאם לשמור את העו\"ד בלי מס' רשיון ?"_s.arg(name.isEmpty() ? u"מס' "_s + number() : name);
    if (MsgBox(question, msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"מס' רשיון"_s) ==
        MsgYes)
      return true;
    backToBox();
    return false;
  }
  if (DigitsOnly(licence).size() != 5 || leadingValue(licence) == 0) {
    MsgRtl(u"מס' הרשיון של עו\"ד הוא בן חמש ספרות, ואינו אפסים בלבד."_s, u"מס' רשיון"_s, msg::Exclamation);
    backToBox();
    return false;
  }
  return true;
}

void FormAdv::personShown() {
  showLicenceNote();
  if (!DigitsOnly(MaskEdBoxLisence->displayText()).isEmpty()) return;
  // The office's lawyer whose row keeps no licence, and the office's first lawyer, are offered
  // the office's licence: the one his requests and forms print.
  runReported([&] {
    const Database db = Database::open(ctx().paths.MainMdbPath);
    const QString office = OfficeLawyerRow(db);
    const bool officeLawyer = mode_ == u"Update"_s && !office.isEmpty() && personNum(office) == heldNumber();
    const bool first = mode_ == u"Add"_s && db.scalar(u"SELECT count(*) FROM ADVOCATE"_s).toInt() == 0;
    if (!officeLawyer && !first) return;
    MaskEdBoxLisence->setBoxText(OfficeLicence(db));
    // Offered, not typed: leaving the form unsaved asks nothing.
    typed_.shown(this);
  });
}

void FormAdv::numberLeft() {
  // Leaving the number of the lawyer the form is updating loads nothing: the corrections stay.
  if (mode_ == u"Update"_s && heldNumber() == number()) return;
  // Nor does OK clicked over another number while the window holds a new lawyer, or the lawyer
  // shown with typed changes: OK adds him or refuses the number, the typing kept.
  if ((mode_ == u"Add"_s || mode_ == u"Update"_s) &&
      KeepsRowForOk(MyMaskEdBox[0], CmdOk, typed_, mode_ == u"Add"_s))
    return;
  std::optional<Recordset> row;
  if (!runReported([&] { row = ReadPerson(ctx().paths.MainMdbPath, kAdvocateTable, number()); })) return;
  setWindowTitle(row ? u"עדכון עו'ד"_s : u"הוספת עו'ד"_s);
  if (row) {
    openToUpdate(*row);
  } else if (mode_ == u"Add"_s) {
    // A number still free keeps the new lawyer typed so far under it.
    LabelStatus->setText(u"חדש"_s);
  } else {
    // Another number than the lawyer shown, and free: a new lawyer, none of the one shown.
    openToAdd(MyMaskEdBox[0]->displayText());
  }
}

void FormAdv::presetLookupAdd(const QString& number) {
  PersonEntryForm::presetLookupAdd(number);
  setWindowTitle(u"הוספת עו'ד"_s);
}

void FormAdv::openPersonIndex(bool /*fromToolbar*/) {
  OpenPersonIndex(this, formInstance<FormIndexAdv>(), kAdvocateTable, MyMaskEdBox[0], LabelPerson,
                  u"אינדיקס עו\"ד"_s);
}

void FormAdv::CmdOkClick() {
  if (mode_ != u"Add"_s && mode_ != u"Update"_s) return;
  if (!bankHolds() || !numberNamesHeldPerson(u"עו\"ד"_s) || !licenceHolds()) return;
  const bool add = mode_ == u"Add"_s;
  PersonSave saved = PersonSave::NotFound;
  const SaveRun run = runHeldSave([&] {
    saved = SavePerson(ctx().paths.MainMdbPath, kAdvocateTable, add, number(), PutFields(),
                       add ? QVariantMap() : held_);
  });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged) {
    keepTypedPerson(u"עדכון"_s);
    return;
  }
  switch (saved) {
    case PersonSave::NotFound:
      return;
    case PersonSave::NumberTaken:
      // Another workstation saved this number first.
      MsgRtl(u"מס' עו\"ד זה קיים כבר ! נא תן מספר שונה."_s, u"קליטה"_s, msg::Critical);
      return;
    case PersonSave::Added:
      MsgRtl(u"קליטת העו\"ד התבצעה בהצלחה!!"_s, u"קליטה"_s, msg::OkOnly);
      break;
    case PersonSave::Updated:
      MsgRtl(u"עדכון העו\"ד התבצעה בהצלחה!!"_s, u"עדכון"_s, msg::OkOnly);
      break;
  }
  mode_.clear();
  close();
}

QString FormAdv::addAnew() {
  mode_ = u"Add"_s;
  setWindowTitle(u"הוספת עו'ד"_s);
  LabelStatus->setText(u"חדש"_s);
  return u"אישור ישמור אותו כעו\"ד חדש מס' %1."_s.arg(number());
}

void FormAdv::CmdDelClick() {
  if (mode_ == u"Add"_s) return;
  if (deleteAsked(u"האם ברצונך למחוק עו'ד זה ?"_s)) close();
}

void FormAdv::closeEvent(QCloseEvent* event) {
  PickState& pick = ctx().pick;
  const QString opener = PvsForm ? PvsForm->objectName() : QString();
  if (opener == u"FormFiles"_s) {
    if (pick.AddFromLookup) {
      if (auto* box = PvsForm->findChild<QLineEdit*>(u"MyMaskEdBox(8)"_s)) {
        box->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
        SelectAllText(box);
      }
      // The file window names only a lawyer that was saved: a new one cancelled names none.
      if (QLabel* label = pickLabel(this))
        runReported([&] {
          label->setText(FindPersonName(ctx().paths.MainMdbPath, kAdvocateTable, u"PrimaryKey"_s, number())
                             .value_or(QString()));
        });
    }
  } else if (opener == u"FormDiary"_s) {
    if (auto* label = PvsForm->findChild<QLabel*>(u"LabelAdv"_s))
      runReported([&] {
        ShowPersonName({ctx().paths.MainMdbPath, kAdvocateTable}, number(), u"PrimaryKey"_s, label);
      });
    PvsForm->setEnabled(true);
    PvsForm->show();
    PvsForm->raise();
  }
  pick.AddFromLookup = false;
  event->accept();
}

}  // namespace gvia
