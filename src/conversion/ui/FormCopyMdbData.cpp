/*
 * Form that copies actions from another office database into this one and then explains the
 * outcome. The browse button only fills the path box. The copy button hands path, office database
 * and start date to CopyPeolotFromDatabase, which reports progress through a callback while the
 * window keeps repainting. The result it returns is turned into a single message: a headline
 * chosen by what was copied and what was set aside, then a line for each kind of action left out,
 * removed or kept. A GviaError replaces that message with its own description.
 */
#include "conversion/ui/FormCopyMdbData.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "conversion/CopyPeolot.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormCopyMdbData::FormCopyMdbData(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormCopyMdbData"_s);
  setWindowTitle(u"העתקת פעולות מקובץ חיצוני"_s);
  TextMdbFile = new QLineEdit(this);
  TextMdbFile->setObjectName(u"TextMdbFile"_s);
  TextMdbFile->setLayoutDirection(Qt::LeftToRight);
  ToolbarBrowse = new QPushButton(u"עיון"_s, this);
  ToolbarBrowse->setObjectName(u"ToolbarBrowse"_s);
  // Starts from the login's work date; when that is not a valid date, today is used, so the box
  // opens on a real date.
  DTPicker1 = new QDateEdit(ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate(), this);
  DTPicker1->setObjectName(u"DTPicker1"_s);
  DTPicker1->setDisplayFormat(u"dd/MM/yyyy"_s);
  DTPicker1->setCalendarPopup(true);
  CmdCopy = new QPushButton(u"החלת העתקה"_s, this);
  CmdCopy->setObjectName(u"CmdCopy"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(TextMdbFile, 1);
  fileRow->addWidget(ToolbarBrowse);
  auto* form = new QFormLayout;
  form->addRow(u"קובץ הנתונים Main.mdb :"_s, fileRow);
  form->addRow(u"פעולות מתאריך :"_s, DTPicker1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(CmdCopy);
  layout->addWidget(ProgressBar1);
  connect(ToolbarBrowse, &QPushButton::clicked, this, &FormCopyMdbData::ToolbarBrowse_ButtonClick);
  connect(CmdCopy, &QPushButton::clicked, this, &FormCopyMdbData::CmdCopy_Click);
  resize(520, 180);
}

void FormCopyMdbData::ToolbarBrowse_ButtonClick() {
  // The dialog opens in the folder of the office's own database. Cancelling returns an empty path,
  // and the text already in the box then stays.
  const QString path = QFileDialog::getOpenFileName(this, windowTitle(),
                                                    QFileInfo(ctx().paths.MainMdbPath).absolutePath(),
                                                    u"Gvia / Access (*.db *.mdb)"_s);
  if (!path.isEmpty()) TextMdbFile->setText(path);
}

void FormCopyMdbData::CmdCopy_Click() {
  // Shown before the try block, so both ways out, the normal one and the catch, have to hide it
  // again.
  ProgressBar1->setVisible(true);
  try {
    const CopyPeolotResult r = CopyPeolotFromDatabase(TextMdbFile->text().trimmed(), ctx().paths.MainMdbPath,
                                                      DTPicker1->date(), [this](int done, int total) {
                                                        // The maximum goes first because QProgressBar
                                                        // ignores a value outside its range: with the
                                                        // initial maximum of 100, a value of 150 out of 300
                                                        // would not register.
                                                        ProgressBar1->setMaximum(total);
                                                        ProgressBar1->setValue(done);
                                                        // Lets the bar repaint during the copy. User input
                                                        // is held back, so a second click on CmdCopy cannot
                                                        // start another copy inside this one.
                                                        QApplication::processEvents(
                                                            QEventLoop::ExcludeUserInputEvents);
                                                      });
    ProgressBar1->setVisible(false);
    // Success only over a copy that brought actions and set none aside; a copy that brought
    // nothing (every action there already, none from the date on) says so.
    const bool aside = r.notHeld > 0 || !r.setAside.isEmpty();
    // The zero case is tested before `aside`: copied 0 with notHeld 4 reads "nothing copied", and
    // the 4 are explained below. Copied 12 with notHeld 4 drops the word for success; copied 12
    // with nothing aside keeps it.
    QString message = r.copied == 0 ? u"ההעתקה הסתיימה: לא הועתקה אף פעולה"_s
                      : aside       ? u"ההעתקה הסתיימה.\nהועתקו %1 פעולות"_s.arg(r.copied)
                                    : u"ההעתקה הסתיימה בהצלחה!\nהועתקו %1 פעולות"_s.arg(r.copied);
    if (r.notHeld > 0)
      message += u"\n%1 פעולות של תיקים שאינם רשומים במשרד לא הועתקו (תיקים: %2); יש לפתוח את התיקים ולהעתיק שוב"_s.arg(
          r.notHeld)
                     .arg(r.notHeldFiles.join(u", "_s));
    using W = CopySetAside::Why;
    // The order of the rows is the order of the lines in the message. A reason with no row here
    // would still cost the run its success headline through `aside`, yet get no line, so a new Why
    // value needs a row.
    const std::pair<W, QString> reasons[] = {
        {W::OtherFile, u"פעולות של תיקים שמספרם ניתן במשרד לתיק אחר (תאריך פתיחה, לקוח או חייב ראשון אחרים) "
                       u"לא הועתקו"_s},
        {W::CodeNotInList, u"פעולות בקודים שאינם בטבלת קודי הפעולות של סוג התיק לא הועתקו; יש להגדיר את הקודים "
                           u"ולהעתיק שוב"_s},
        {W::DebtorNotOfFile, u"פעולות של חייב שאינו בתיק לא הועתקו"_s},
        {W::ChangedAtOffice, u"פעולות שהמשרד מחזיק באותו מספר כשהן שונות (תוקנו במשרד מאז שנלקח העותק) לא "
                             u"הועתקו; יש לבדוק אותן ולהקליד בתיק פעולה חדשה אם נעשתה"_s},
        {W::DeletedAtOffice, u"פעולות שנמחקו במשרד מאז שנלקח העותק לא הועתקו"_s},
    };
    for (const auto& [why, text] : reasons) {
      QStringList actions;
      for (const CopySetAside& a : r.setAside)
        if (a.why == why) actions << u"%1/%2 (%3)"_s.arg(a.tikNum, a.numInTik, a.code);
      // The number counts the whole list, whatever SomeOf shows of it. It is filled in first, and
      // the two texts go in together in one arg call, so a percent sign and digit inside one of
      // them is not taken for a place marker.
      if (!actions.isEmpty()) message += u"\n%1 %2: %3"_s.arg(actions.size()).arg(text, SomeOf(actions));
    }
    // Skipped, removed and kept actions do not enter `aside`: copied 5 with skipped 40 still has
    // the success headline, followed by this line.
    if (r.skipped > 0)
      message += u"\n%1 פעולות שכבר נמצאות במשרד (הועתקו בעבר) לא הועתקו שוב"_s.arg(r.skipped);
    if (r.takenOut > 0)
      message += u"\n%1 פעולות שהעתקה קודמת שנקטעה השאירה הוסרו לפני ההעתקה"_s.arg(r.takenOut);
    if (r.kept > 0)
      message += u"\n%1 פעולות שהעתקה קודמת שנקטעה העתיקה ושונו מאז במשרד נשמרו (תיקים: %2)"_s.arg(r.kept).arg(
          r.keptFiles.join(u", "_s));
    MsgBox(message);
  } catch (const GviaError& e) {
    ProgressBar1->setVisible(false);
    MsgBox(e.description());
  }
}

}  // namespace gvia
