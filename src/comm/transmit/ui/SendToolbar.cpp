/*
 * Runs the lock, prepare, send and close buttons for either of two windows, whose wording opening_
 * selects. The window supplies its own parts as callbacks: the check before a button, the lock
 * step and the sender number. They are read at click time, so they may be set after construction.
 * Prepare hands the sender's files to PrepareRequestFiles and reports the outcome, while send only
 * looks up the configured mail program and starts it. Neither takes anything from ComboFiles,
 * which is there for display.
 */
#include "comm/transmit/ui/SendToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "comm/transmit/RequestFiles.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/files/OutsidePrograms.h"
#include "core/files/Processes.h"
#include "core/results/FormFieldData.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

// The function-local static is made on the first call and handed out by reference, so assigning
// through it changes the starter for every toolbar until it is assigned again.
std::function<void(const QString&, const QStringList&)>& SendToolbar::startMailProgram() {
  static std::function<void(const QString&, const QStringList&)> start = [](const QString& p, const QStringList& a) {
    StartProgram(p, a);
  };
  return start;
}

SendToolbar::SendToolbar(QWidget* window, bool openingWindow) : QToolBar(window), window_(window), opening_(openingWindow) {
  setObjectName(u"ToolbarFinish"_s);
  setLayoutDirection(Qt::RightToLeft);
  Lock = addAction(u"נעילה "_s);
  Lock->setObjectName(u"Lock"_s);
  Prepare = addAction(u"הכנה למשלוח"_s);
  Prepare->setObjectName(u"Prepare"_s);
  auto* menu = new QMenu(this);
  Prepare1 = menu->addAction(u"הכנה למשלוח"_s);
  Prepare1->setObjectName(u"Prepare1"_s);
  Prepare2 = menu->addAction(u"הכנה למשלוח 2"_s);
  Prepare2->setObjectName(u"Prepare2"_s);
  Prepare->setMenu(menu);
  // With this mode a click on the button itself triggers Prepare, and only the arrow beside it
  // opens the menu.
  if (auto* b = qobject_cast<QToolButton*>(widgetForAction(Prepare))) b->setPopupMode(QToolButton::MenuButtonPopup);
  Send = addAction(u"שליחה"_s);
  Send->setObjectName(u"Send"_s);
  End = addAction(u"סיום"_s);
  End->setObjectName(u"End"_s);
  addSeparator();
  addWidget(new QLabel(u"קבצים לשליחה :"_s, this));
  ComboFiles = new QComboBox(this);
  ComboFiles->setObjectName(u"ComboFiles"_s);
  ComboFiles->setMinimumContentsLength(14);
  addWidget(ComboFiles);

  // Wraps a step so that beforeButton is asked first. The returned lambda holds its own copy of
  // the step, since it outlives this constructor, and an unset beforeButton lets the click
  // through.
  const auto guarded = [this](std::function<void()> step) {
    return [this, step] {
      if (beforeButton && !beforeButton()) return;
      step();
    };
  };
  connect(Lock, &QAction::triggered, this, guarded([this] {
            if (lock) lock();
          }));
  connect(Prepare, &QAction::triggered, this, guarded([this] { prepare(true, true); }));
  connect(Prepare1, &QAction::triggered, this, [this] { prepare(true, false); });
  connect(Prepare2, &QAction::triggered, this, [this] { prepare(false, false); });
  connect(Send, &QAction::triggered, this, guarded([this] { send(); }));
  // Closing goes through the check as well, so a false from beforeButton keeps the window open.
  connect(End, &QAction::triggered, this, guarded([this] { window_->close(); }));
}

// Each marker is inserted in front of its button. The object names run one behind the text: with
// first = 2 the labels read (2), (3), (4) and are named LabelSteps1 to LabelSteps3.
void SendToolbar::addStepMarkers(int first) {
  int step = first;
  for (QAction* button : {Lock, Prepare, Send}) {
    auto* marker = new QLabel(u"(%1)"_s.arg(step), this);
    marker->setObjectName(u"LabelSteps%1"_s.arg(step - 1));
    insertWidget(button, marker);
    ++step;
  }
}

void SendToolbar::FillFiles() {
  const QString s = sender ? sender() : QString();
  if (s.isEmpty()) return;
  QStringList names;
  // A missing sender or a failed lookup also leaves the combo's earlier entries in place, because
  // clearing comes only after names were found.
  if (!runReported([&] { names = waitingRequestFiles(s); })) return;
  if (names.isEmpty()) return;
  ComboFiles->clear();
  ComboFiles->addItems(names);
  ComboFiles->setCurrentIndex(0);
}

void SendToolbar::showIncomplete(const QList<IncompleteRequest>& incomplete) const {
  if (incomplete.isEmpty()) return;
  MsgBox(incompleteText(incomplete), msg::Exclamation | msg::Rtl, u"נעילה"_s);
}

QString SendToolbar::incompleteText(const QList<IncompleteRequest>& incomplete) const {
  if (incomplete.isEmpty()) return {};
  // A long staging may hold many: the first ones by name, the rest counted.
  constexpr int kShown = 20;
  QStringList lines;
  // first() needs a count no larger than the list, hence the min. With 23 requests, 20 are named
  // and the closing line counts the other 3.
  for (const IncompleteRequest& r : incomplete.first(std::min<qsizetype>(kShown, incomplete.size())))
    lines << (opening_ ? r.tikNum : FormatTikHozlp(r.tikNum) + u" חייב "_s + r.debtorNum) + u" - "_s + r.missing();
  if (incomplete.size() > kShown) lines << u"ועוד %1."_s.arg(incomplete.size() - kShown);
  const QString head =
      opening_ ? u"התיקים הבאים לא ננעלו כי חסרים בהם פרטים שלשכת ההוצאה לפועל דורשת, והם נשארו ברשימה:"_s
               : u"בקשות העיקול הבאות לא ננעלו כי חסרים בהן פרטים שלשכת ההוצאה לפועל דורשת, והן נשארו ממתינות:"_s;
  return head + u'\r' + lines.join(u'\r');
}

// keepCopies picks the packing mode and the success text; checked affects only the wording of the
// "no files" message in the opening window.
void SendToolbar::prepare(bool keepCopies, bool checked) {
  const QString title = opening_ ? u"פתיחת תיקים"_s : u"עיקול"_s;
  const QString s = sender ? sender() : QString();
  PrepareResult result;
  // The main window takes no input while the archiver runs; it is given back however the
  // prepare ends.
  QWidget* top = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
  // The destructor runs on every return, after the messages below have been shown. A window
  // without a parent leaves top null, and then nothing is disabled.
  struct Enable {
    QWidget* w;
    ~Enable() {
      if (w) w->setEnabled(true);
    }
  } enable{top};
  if (top) top->setEnabled(false);
  const bool ran = runReported([&] { result = PrepareRequestFiles(s, keepCopies ? PrepareMode::KeepCopies : PrepareMode::NoCopies); });
  // After a failure result is not used; the list is read again, as files may still be waiting.
  if (!ran) {
    FillFiles();
    return;
  }
  // This warning does not end the prepare: the "no files" or the success message still follows it.
  if (!result.unrecorded.isEmpty())
    MsgBox(u"הקבצים הבאים נמצאים בתיקיית הקבצים לשליחה אך מספרם לא נרשם, ולכן לא הוכנו למשלוח "
           "(נעילה שלא הסתיימה או איפוס לשכה). בדוק אותם והסר אותם מהתיקייה:\n"_s +
               result.unrecorded.join(u'\n'),
           msg::Exclamation | msg::Rtl, title);
  // Returns before the combo is cleared, so its entries stay.
  if (result.noFiles) {
    const QString none = opening_ ? (checked ? u"אין קבצים לפתיחה"_s : u"אין קבצים לפתיחת תיקים"_s) : u"אין קבצים לעיקול"_s;
    // Nothing locked yet: the order of the steps is said, not only that nothing was found.
    const QString first =
        opening_ ? u"יש לנעול תחילה את התיקים שברשימה בלחיצה על 'נעילה', ואז ללחוץ על 'הכנה למשלוח'."_s
                 : u"יש לנעול תחילה את בקשות העיקול בלחיצה על 'נעילה', ואז ללחוץ על 'הכנה למשלוח'."_s;
    MsgBox(none + u": לא נמצאו קבצים נעולים.\n"_s + first, msg::Exclamation | msg::Rtl, title);
    return;
  }
  ComboFiles->clear();
  MsgBox(keepCopies ? u"הכנת הקבצים התבצעה בהצלחה,והם מוכנים לשליחה"_s
                    : u"הכנת הקבצים התבצעה בהצלחה,והם מוכנים לשליחה. נא לחץ/י על 'שליחה' כדי להמשיך בתהליך."_s,
         msg::Information | msg::Rtl, u"הכנה"_s);
}

void SendToolbar::send() {
  QString setting;
  bool hasRow = false;
  // A failed query has already been reported here, so send ends without the "not configured"
  // message.
  if (!runReported([&] {
        const Recordset folders = OpenQuery(ctx().paths.LocalMdbPath, u"SELECT MAIL_PROG FROM FOLDERS LIMIT 1"_s);
        hasRow = folders.recordCount() > 0;
        if (hasRow) setting = folders.text(u"MAIL_PROG"_s);
      }))
    return;
  const ProgramCommand command = MailProgramCommand(setting);
  // A missing row is refused on its own account, whatever command an empty setting gives.
  if (!hasRow || command.program.isEmpty()) {
    MsgBox(u"תוכנת הדואר לא הוגדרה. יש להגדיר אותה בהגדרת הספריות."_s, msg::Critical | msg::Rtl,
           opening_ ? u"פתיחת תיקים"_s : u"עיקול"_s);
    return;
  }
  runReported([&] { startMailProgram()(command.program, command.arguments); });
}

}  // namespace gvia
