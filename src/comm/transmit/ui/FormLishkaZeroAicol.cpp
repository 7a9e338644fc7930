/*
 * Resets an office's outgoing request files once its numbering has reached 999. resetTexts gives
 * the inherited form its captions and folders, and CmdZero_Click turns the ticked boxes into
 * options. PlanOutgoingReset first tells what would be removed, the user confirms that, and
 * ResetOutgoingOffice then does the work and reports its own result.
 */
#include "comm/transmit/ui/FormLishkaZeroAicol.h"

#include <QCheckBox>
#include <QLineEdit>

#include "comm/transmit/RequestFiles.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

OfficeResetTexts resetTexts() {
  // value(i) gives an empty string when a folder is absent. The folder captions, these paths and
  // CheckDir share one order, so they must be changed together.
  const QStringList f = resetFolders();
  return {u"FormLishkaZeroAicol"_s,
           u"איפוס לישכה בעיקולים"_s,
           {u"אפס את המספור של קבצי העיקול בלשכה זו (טבלה YIZ_F) :"_s,
            u"מחק את כל השורות של פרטי העיקולים בלשכה זו(טבלה AICOL) :"_s},
           u"מחק קבצי עעקול ישנים  (השייכים לאותה לשכה בלבד) מהמחיצות :"_s,
           {u"דואר יוצא להוצל\"פ      :"_s, u"קבצים מוכנים לשליחה :"_s, u"קבצי עיקול ישנים        :"_s},
           {f.value(0), f.value(1), f.value(2)},
           QString::fromLatin1(kAllOfficesReset)};
}

}  // namespace

FormLishkaZeroAicol::FormLishkaZeroAicol(QWidget* parent) : OfficeResetForm(resetTexts(), parent) {}

void FormLishkaZeroAicol::CmdZero_Click() {
  const QString office = this->office();
  // toInt gives 0 for empty or non-numeric text, so those end here too.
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
  // The reset of all offices removes files and no rows, so no row counts are named.
  if (!all) {
    if (options.numbering) what << u"מספור הקבצים היוצאים של הלשכה (%1 שורות)"_s.arg(plan.yizFRows);
    if (options.attachments) what << u"שורות העיקול שננעלו לקבצים בלשכה (%1 שורות; שורות שטרם ננעלו נשארות)"_s.arg(plan.aicolRows);
  }
  what << (plan.files.isEmpty() ? u"אין קבצים למחיקה"_s : u"הקבצים:\n"_s + plan.files.join(u'\n'));
  const QString question = all ? u"האם את/ה בטוח/ה שברצונך למחוק את קבצי הבקשות היוצאים של כל הלשכות ?"_s
                               : u"האם את/ה בטוח/ה שברצונך לאפס לשכה זו ?"_s;
  // No is the default button, and any answer but Yes leaves everything as it was.
  if (MsgBox(question + u"\nיימחקו:\n"_s + what.join(u'\n'), msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl,
             u"מחיקת עיקול"_s) != MsgYes)
    return;
  OutgoingResetResult result;
  if (!runReported([&] { result = ResetOutgoingOffice(office, options); })) return;
  // Asked again because the state may have changed while the question stood open.
  if (!result.reached999) {
    MsgBox(u"בלשכה זו לא הגעת לקובץ עיקולים מספר 999 "_s);
    return;
  }
  if (!all && options.numbering && result.yizFRows == 0) MsgBox(u"אין קבצי עיקול ללשכה זו."_s);
  // The window stays open with its choices, so the reset can be tried again.
  if (!result.failures.isEmpty()) {
    MsgBox(u"האיפוס לא הושלם. קבצים שלא נמחקו:\n"_s + result.failures.join(u'\n'), msg::Critical | msg::Rtl);
    return;
  }
  // The files sent to an office are numbered again from 001 only when its numbering was reset;
  // kept, its 999 stands and no request file can be made for it until that reset.
  MsgBox(all                 ? u"איפוס המערכת הסתיים בהצלחה "_s
         : options.numbering ? u"איפוס הלשכה הסתיים בהצלחה , והקובץ הבא שיישלח ללשכה שבחרת ימוספר 001"_s
                             : u"איפוס הלשכה הסתיים בהצלחה, אך מספור הקבצים היוצאים של הלשכה לא אופס: הקובץ האחרון "
                               u"שנשלח הוא 999, ולא ניתן להכין ללשכה קובץ חדש עד שיאופס המספור (סמן את איפוס "
                               u"המספור ואפס שוב)."_s);
  close();
}

}  // namespace gvia
