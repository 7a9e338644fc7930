/*
 * Resets the incoming mail of one office, or clears the mail files of all offices when the
 * reserved number is entered. resetTexts hands the texts and the three mail folders to the shared
 * OfficeResetForm, and CmdZero_Click does the work once the user has confirmed. The deletion goes
 * through runReported, and its ResetResult then decides which messages follow. The window closes
 * only at the end of a run with no failures; in the other cases it stays open for another try.
 */
#include "comm/mail/ui/FormLishkaZeroMail.h"

#include <QCheckBox>
#include <QLineEdit>

#include "comm/mail/MailIntake.h"
#include "core/data/Database.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The order matters: CmdZero_Click reads CheckMail[0] as numbering and CheckMail[1] as events, and
// CheckDir[0] to CheckDir[2] as mailIn, rcv and old, the same order as the texts and folders here.
OfficeResetTexts resetTexts() {
  const MailFolders f = mailFolders();
  return {u"FormLishkaZeroMail"_s,
           u"איפוס לישכה בדואר"_s,
           {u"אפס את המספור של הדואר בלישכה זו (שיתחיל מ-001) :"_s,
            u"מחק את כל השורות של דו\"ח הארועים השייך ללישכה זו :"_s},
           u"מחק קבצי דואר ישנים  (השייכים לאותה לשכה בלבד) מהמחיצות :"_s,
           {u"דואר נכנס מהוצל\"פ :"_s, u"דואר מוכן לקליטה   :"_s, u"דואר ישן                  :"_s},
           {f.mailIn, f.rcv, f.old},
           QString::fromLatin1(kWholeMailResetOffice)};
}

}  // namespace

FormLishkaZeroMail::FormLishkaZeroMail(QWidget* parent) : OfficeResetForm(resetTexts(), parent) {}

void FormLishkaZeroMail::CmdZero_Click() {
  const QString office = this->office();
  // toInt gives 0 for empty or non-numeric text, so both end here together with zero and negative
  // numbers.
  if (office.toInt() <= 0) {
    MsgBox(u"לא בחרת בשום לשכה."_s);
    return;
  }
  // Compared as text, not as a number. The check boxes play no part in this branch.
  if (office == QLatin1String(kWholeMailResetOffice)) {
    // Everything of the mail side goes: the user is asked first.
    if (MsgBox(u"האם את/ה בטוח/ה שברצונך למחוק את כל קבצי הדואר של כל הלשכות ?"_s,
               msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"מחיקת דואר"_s) != MsgYes)
      return;
    ResetResult result;
    if (!runReported([&] { result = ResetWholeMail(); })) return;
    if (!result.kept.isEmpty())
      MsgBox(u"קבצי דואר שעוד לא נקלטו לא נמחקו, והם ייקלטו בקליטה הבאה:\n"_s + result.kept.join(u'\n'),
             msg::Exclamation | msg::Rtl, u"מחיקת דואר"_s);
    // Kept files are only told about, but a failure ends the run as incomplete: no success
    // message, and the window stays open.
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
  options.numbering = CheckMail[0]->isChecked();
  options.events = CheckMail[1]->isChecked();
  options.mailIn = CheckDir[0]->isChecked();
  options.rcv = CheckDir[1]->isChecked();
  options.old = CheckDir[2]->isChecked();
  ResetResult result;
  // ReadKontInform is called inside the reported block, so an error while reading the lawyer
  // number stops the reset as well.
  if (!runReported([&] { result = ResetOfficeNumbering(ReadKontInform().odNum, office, options); })) return;
  if (!result.reached999) {
    MsgBox(u"בלשכה זו לא הגעת לקובץ מספר 999 "_s);
    return;
  }
  // These two only inform. A ticked option that matched no rows does not stop the rest of the
  // messages or the closing.
  if (options.numbering && result.hakFRows == 0) MsgBox(u"אין קבצי דואר ללשכה זו."_s);
  if (options.events && result.avRows == 0) MsgBox(u"אין דוח ארועים ללשכה זו."_s);
  if (!result.kept.isEmpty())
    MsgBox(u"קבצי דואר של הלשכה שעוד לא נקלטו לא נמחקו, והם ייקלטו בקליטה הבאה:\n"_s + result.kept.join(u'\n'),
           msg::Exclamation | msg::Rtl, u"מחיקת דואר"_s);
  if (!result.failures.isEmpty()) {
    MsgBox(u"האיפוס לא הושלם. קבצים שלא נמחקו:\n"_s + result.failures.join(u'\n'), msg::Critical);
    return;
  }
  // The office numbers again from 001 only when its numbering was reset; kept, its 999 stands
  // and its new files wait for that reset.
  MsgBox(options.numbering
             ? u"איפוס הלשכה הסתיים בהצלחה , והלשכה שבחרת מוכנה לקליטה מחודשת החל מקובץ 001"_s
             : u"איפוס הלשכה הסתיים בהצלחה, אך מספור קבצי הדואר של הלשכה לא אופס: הקובץ האחרון שנקלט הוא 999, "
               u"וקבצים חדשים של הלשכה ימתינו ולא ייקלטו עד שיאופס המספור (סמן את איפוס המספור ואפס שוב)."_s);
  close();
}

}  // namespace gvia
