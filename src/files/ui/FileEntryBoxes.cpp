/*
 * Reacts when a box of the file form is left or its picker is asked for. leaveBox works by the
 * box's position: it looks the entry up in the main database, then fills a name label, loads a
 * file, or shows a message and sends the user back to the box. The outcome depends on whether the
 * form is adding, updating or picking, and on a pick mark that pickerClicked sets and the lawyer
 * box consumes. Windows of other parts are reached through fileLinks(), whose functions may be
 * unset and are tested before use.
 */
#include "files/ui/FileEntryBoxes.h"

#include <QLabel>
#include <QLineEdit>

#include "core/data/LakohClients.h"
#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "files/HozlpCheckDigit.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

const QString FileEntryBoxes::kIllegal = u"לא חוקי"_s;
const QString FileEntryBoxes::kTikTaken = u"מספר תיק קיים,לא חוקי !!"_s;
const QString FileEntryBoxes::kTikMissing = u"מספר תיק לא קיים,לא חוקי !!"_s;

// The form is also the QObject parent, so Qt deletes this object together with the form that form_
// refers to.
FileEntryBoxes::FileEntryBoxes(FormFiles& form) : QObject(&form), form_(form) {}

// The path is read from the context at each call, so a table made later follows a changed main
// database.
PickTable FileEntryBoxes::mainTable(const QString& table) {
  return PickTable{ctx().paths.MainMdbPath, table};
}

// ---- Leaving the boxes.

void FileEntryBoxes::leaveBox(int index) {
  // The box is fetched before the switch, so index must be a valid position in MyMaskEdBox even
  // for boxes 5 and 7, which have no check and end in the default case.
  MaskEdBox* box = form_.MyMaskEdBox[index];
  const QString path = ctx().paths.MainMdbPath;
  runReported([&] {
    switch (index) {
      case 0: {
        if (form_.picking()) return;
        const QString number = digitsText(box->boxText(), 6);
        // The same lookup is judged in opposite ways: a new file needs a number that is still
        // free, an update needs one that exists.
        if (form_.adding()) {
          if (!TikExists(path, number)) return;
          StageAndShowMsg(FileEntryBoxes::kTikTaken, msg::Critical | msg::Rtl, FileEntryBoxes::kIllegal);
          box->setBoxText(number);
          FocusBackSelected(box);
        } else if (form_.updating()) {
          if (form_.keepsShownFile()) return;
          if (!TikExists(path, number)) {
            StageAndShowMsg(FileEntryBoxes::kTikMissing, msg::Critical | msg::Rtl, FileEntryBoxes::kIllegal);
            FocusBackSelected(box);
            return;
          }
          // The program's current file is moved first, so it already names this file while
          // GetFields loads it.
          ctx().file.CurTikNum = number;
          form_.GetFields(number);
        }
        return;
      }
      case 1:
        if (form_.picking()) return;
        ShowCodeNameOrAdd(box, mainTable(u"SOGTIK"_s), u"CODE"_s, form_.LabelSogTik, u"סוגי תיקים"_s, &form_);
        // Only a new file takes its type from this box. CurSogTik is set before the three form
        // calls that follow it; for an existing file the leave just shows the type's name.
        if (form_.adding()) {
          ctx().file.CurSogTik = form_.typeText();
          form_.IsBitMish();
          form_.TsdadName();
          form_.IsTvea();
        }
        return;
      case 2: {
        const QString number = digitsText(box->boxText(), 6);
        // Zero means that no client was entered: nothing is looked up and the label stays as it
        // is.
        if (number.toLongLong() == 0 || form_.picking()) return;
        // The client lookup comes first, so a number found only by the wider LAKOH lookup below
        // must belong to a contact.
        if (const std::optional<QString> name = FindClientName(path, number)) {
          form_.LabelLakoh->setText(*name);
          return;
        }
        form_.LabelLakoh->clear();
        // A phone-book contact keeps his number: a file is given to a client only.
        if (FindPersonName(path, u"LAKOH"_s, u"PrimaryKey"_s, number)) {
          StageAndShowMsg(u"מס' %1 הוא איש קשר בספר הטלפונים ולא לקוח: יש לבחור לקוח."_s.arg(number),
                          msg::Critical | msg::Rtl, u"לקוח"_s);
          FocusBackSelected(box);
          return;
        }
        // Adding the client needs the client entry form; until it is there the empty name
        // says that the client is missing.
        if (!fileLinks().addClient) return;
        // The label has been cleared by now. On yes, the entry form receives the box and the label
        // so that it can hand the new client back into them.
        if (StageAndShowMsg(u"לקוח זה לא קיים במערכת , האם ברצונך לקלוט אותו כלקוח חדש ?"_s,
                            msg::YesNo | msg::Question | msg::Rtl, u"לקוח"_s) == MsgYes)
          fileLinks().addClient(&form_, box, form_.LabelLakoh, number, false);
        else
          FocusBackSelected(box);
        return;
      }
      case 3:
        CheckDateField(box);
        return;
      case 4:
        if (form_.picking()) return;
        ShowCodeNameOrAdd(box, mainTable(u"SOGBITHZLP"_s), u"CODE"_s, form_.LabelSogHozlp,
                          u"סוגי בתי הוצל\"פ"_s, &form_);
        return;
      case 6:
        // Box 7 is derived, not checked: its digit is computed from boxes 4, 5 and 6 when box 6 is
        // left.
        form_.MyMaskEdBox[7]->setBoxText(QString::number(
            GetHozlpCheckDigit(form_.MyMaskEdBox[4]->boxText(), form_.MyMaskEdBox[5]->boxText(),
                               form_.MyMaskEdBox[6]->boxText())));
        return;
      case 8: {
        // The pick mark excuses one leave of this box: it is cleared here, so the next leave
        // checks the lawyer again.
        if (InPick(&form_)) {
          ClearInPick(&form_);
          return;
        }
        if (form_.picking()) return;
        const QString number = digitsText(box->boxText(), 6);
        // 000000 stands for no lawyer. The old name is removed, and nothing is looked up or
        // offered for adding.
        if (number == u"000000"_s) {
          form_.LabelAdv->clear();
          return;
        }
        if (const std::optional<QString> name =
                FindPersonName(path, u"ADVOCATE"_s, u"PrimaryKey"_s, number)) {
          form_.LabelAdv->setText(*name);
          return;
        }
        form_.LabelAdv->clear();
        // Declined once, the lawyer is not offered again: the OK refuses him by number.
        if (!fileLinks().addLawyer || AddDeclined(box, number)) return;
        if (StageAndShowMsg(u"רשומה לא קיימת, האם לקלוט אותה ?"_s, msg::YesNo | msg::Question | msg::Rtl,
                            u"רשומה"_s) == MsgYes) {
          // Set before the entry form opens, so the form starts with the flag already telling that
          // the number came from a lookup.
          ctx().pick.AddFromLookup = true;
          fileLinks().addLawyer(&form_, box, form_.LabelAdv, number);
        } else {
          ctx().pick.AddFromLookup = false;
          // Remembers the refusal for this box and number; the AddDeclined test above reads it and
          // ends the check without asking.
          MarkAddDeclined(box, number);
          FocusBackSelected(box);
        }
        return;
      }
      case 9: {
        const QString number = digitsText(box->boxText(), 6);
        // A linked file is optional, so zero passes. Any other number must exist, whether the form
        // is adding or updating.
        if (number.toLongLong() == 0 || form_.picking()) return;
        if (TikExists(path, number)) return;
        StageAndShowMsg(FileEntryBoxes::kTikMissing, msg::Critical | msg::Rtl, FileEntryBoxes::kIllegal);
        FocusBackSelected(box);
        return;
      }
      case 10:
        if (form_.picking()) return;
        ShowCodeNameOrAdd(box, mainTable(u"SOGBITMISHPT"_s), u"CODE"_s, form_.LabelSogMish,
                          u"סוגי בתי משפט"_s, &form_);
        return;
      default:
        return;
    }
  });
}

void FileEntryBoxes::leaveKishor() {
  const QString kishor = form_.MyText[0]->text();
  if (kishor.isEmpty()) return;
  QString owner;
  // When updating, the shown file is passed along so that its own link number is not reported as
  // used by another file. If the lookup fails, the check ends without a verdict.
  if (!runReported([&] {
        owner = KishorOwner(ctx().paths.MainMdbPath, digitsText(form_.MyMaskEdBox[2]->boxText(), 6), kishor,
                            form_.updating() ? form_.shownTik() : QString());
      }))
    return;
  if (owner.isEmpty()) return;
  StageAndShowMsg(u"מס' קישור זה קיים כבר ללקוח זה !, בתיק מס' : "_s + owner, msg::Exclamation | msg::Rtl,
                  u"מס' קישור"_s);
  FocusBackSelected(form_.MyMaskEdBox[4]);
}

// ---- Pickers.

void FileEntryBoxes::openPicker(int index) {
  MaskEdBox* box = form_.MyMaskEdBox[index];
  switch (index) {
    case 0:
    case 9: {
      // Boxes 0 and 9 both hold a file number and share one search window. Showing a window that
      // is already open does not bring it to the front, hence raise and activateWindow; the pick
      // target is then pointed at the box that asked.
      FormIndexFiles* search = formInstance<FormIndexFiles>();
      search->PvsForm = &form_;
      search->show();
      search->raise();
      search->activateWindow();
      SetPickTarget(search, box, pickLabel());
      return;
    }
    case 1:
      OpenPickerForm(&form_, formInstance<FormSogTik>(), box, form_.LabelSogTik);
      return;
    case 2:
      if (fileLinks().openClientIndex) fileLinks().openClientIndex(&form_, box, form_.LabelLakoh);
      return;
    case 4:
      OpenPickerForm(&form_, formInstance<FormSogHoz>(), box, form_.LabelSogHozlp);
      return;
    case 8:
      if (fileLinks().openLawyerIndex) fileLinks().openLawyerIndex(&form_, box, form_.LabelAdv);
      return;
    case 10:
      OpenPickerForm(&form_, formInstance<FormSogMish>(), box, form_.LabelSogMish);
      return;
    default:
      return;
  }
}

void FileEntryBoxes::pickerClicked(int index) {
  // The mark is set before the picker opens. A direct call of openPicker does not set it.
  SetInPick(&form_);
  openPicker(index);
}

}  // namespace gvia
