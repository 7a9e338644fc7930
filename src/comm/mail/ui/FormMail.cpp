/*
 * Takes the lawyer's mail from downloaded archives to a report of new events. loadState reads the
 * lawyer number into odNum_, on which the later steps depend. CmdPrepare_Click opens the archives
 * into the waiting folder, OrderMail lists the waiting files in ListMail, and AutoMail passes that
 * list to the intake; CmdManual_Click takes a single typed file instead. MissingFiles works from
 * the rows of ListMail, so OrderMail has to fill it first. After an intake the lists are read
 * again and the events can be opened in FormAiroa.
 */
#include "comm/mail/ui/FormMail.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MissingUpload.h"
#include "comm/mail/ui/FormAiroa.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/NumberText.h"
#include "core/report/Report.h"
#include "core/secrets/SecretStore.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression with its own type kept.
template <class W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// Lets the window repaint in the middle of a long run. Clicks and keys stay queued until normal
// event handling resumes, so they cannot start a second intake inside the first; timers still
// fire.
void keepPainting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Events without a mark in SIMON. The rowid is asked for by name because * leaves it out, and
// AV_ROW ties each row of the result to its row in AV.
const QString kNewEventsSql =
    u"SELECT AV.*, AV.rowid AS AV_ROW FROM AV WHERE SIMON IS NULL ORDER BY TARAIROA,LISHKA,MIS,LINE"_s;

}  // namespace

// Builds the widgets first and reads the data last, because loadState writes into the labels,
// lists and buttons made here. CmdPrepare, CmdAuto and CommandView start disabled and are enabled
// only once there is something for them to work on.
FormMail::FormMail(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormMail"_s);
  setWindowTitle(u"קליטת דואר מהוצל\"פ"_s);
  setLayoutDirection(Qt::RightToLeft);

  LabelAdv = named(new QLabel(this), u"LabelAdv"_s);
  LabelNewMail = named(new QLabel(u"אין דואר חדש"_s, this), u"LabelNewMail"_s);
  LabelNewMail->setStyleSheet(u"color: blue"_s);
  LabelDateMail = named(new QLabel(this), u"LabelDateMail"_s);
  LabelFile = named(new QLabel(this), u"LabelFile"_s);
  CmdPrepare = named(new QPushButton(u"הכנה לקליטה"_s, this), u"CmdPrepare"_s);
  CmdPrepare->setEnabled(false);
  auto* state = new QGridLayout;
  state->addWidget(new QLabel(u"קליטת דואר עבור עו\"ד :"_s, this), 0, 0);
  state->addWidget(LabelAdv, 0, 1);
  state->addWidget(new QLabel(u"מצב דואר נוכחי :"_s, this), 1, 0);
  state->addWidget(LabelNewMail, 1, 1);
  state->addWidget(new QLabel(u"תאריך אחרון שנקלט דואר :"_s, this), 2, 0);
  state->addWidget(LabelDateMail, 2, 1);
  state->addWidget(CmdPrepare, 3, 0, 1, 2);

  auto* autoBox = new QGroupBox(u"קליטה אוטומטית"_s, this);
  ListMail = named(new QListWidget(autoBox), u"ListMail"_s);
  // Each click toggles one row and leaves the others alone. OrderMail selects all rows, so the
  // user only clicks the files to hold back.
  ListMail->setSelectionMode(QAbstractItemView::MultiSelection);
  LabelMailCount = named(new QLabel(u"0"_s, autoBox), u"LabelMailCount"_s);
  CmdAuto = named(new QPushButton(u"התחל קליטה"_s, autoBox), u"CmdAuto"_s);
  CmdAuto->setEnabled(false);
  ComboNiklat = named(new QComboBox(autoBox), u"ComboNiklat"_s);
  LabelNiklat = named(new QLabel(u"0"_s, autoBox), u"LabelNiklat"_s);
  CommandView = named(new QPushButton(u"הצג"_s, autoBox), u"CommandView"_s);
  CommandView->setEnabled(false);
  auto* autoLayout = new QGridLayout(autoBox);
  autoLayout->addWidget(new QLabel(u"קבצים חדשים שנתקבלו :"_s, autoBox), 0, 0);
  autoLayout->addWidget(LabelMailCount, 0, 1);
  autoLayout->addWidget(ListMail, 1, 0, 1, 2);
  autoLayout->addWidget(CmdAuto, 2, 0, 1, 2);
  autoLayout->addWidget(new QLabel(u"קבצים שנקלטו :"_s, autoBox), 3, 0);
  autoLayout->addWidget(LabelNiklat, 3, 1);
  autoLayout->addWidget(ComboNiklat, 4, 0);
  autoLayout->addWidget(CommandView, 4, 1);

  auto* manualBox = new QGroupBox(u"קליטה ידנית (לפי קובץ בודד)"_s, this);
  MaskEdBoxMail = named(new QLineEdit(manualBox), u"MaskEdBoxMail"_s);
  MaskEdBoxMail->setLayoutDirection(Qt::LeftToRight);
  CmdManual = named(new QPushButton(u"פזר ידני"_s, manualBox), u"CmdManual"_s);
  auto* manualLayout = new QHBoxLayout(manualBox);
  manualLayout->addWidget(new QLabel(u"מס' קובץ :"_s, manualBox));
  manualLayout->addWidget(MaskEdBoxMail, 1);
  manualLayout->addWidget(CmdManual);

  FrameFalses = named(new QGroupBox(u"שגיאות בדואר"_s, this), u"FrameFalses"_s);
  LabelMissing = named(new QLabel(u"0"_s, FrameFalses), u"LabelMissing"_s);
  ComboMissing = named(new QComboBox(FrameFalses), u"ComboMissing"_s);
  LabelBlinkMissing = named(new QLabel(u"ישנן קבצים חסרים !!!"_s, FrameFalses), u"LabelBlinkMissing"_s);
  LabelBlinkMissing->setStyleSheet(u"color: red"_s);
  LabelBlinkMissing->setVisible(false);
  CmdPrintMissing = named(new QPushButton(u"הדפס קבצים חסרים"_s, FrameFalses), u"CmdPrintMissing"_s);
  CmdSendMissing = named(new QPushButton(u"שדר רשימת קבצים חסרים לשרת גביה"_s, FrameFalses), u"CmdSendMissing"_s);
  // The upload of the list is off until the office has set its server (MissingFiles).
  CmdSendMissing->setEnabled(false);
  auto* falses = new QGridLayout(FrameFalses);
  falses->addWidget(new QLabel(u"קבצים חסרים :"_s, FrameFalses), 0, 0);
  falses->addWidget(LabelMissing, 0, 1);
  falses->addWidget(LabelBlinkMissing, 0, 2);
  falses->addWidget(ComboMissing, 1, 0, 1, 3);
  falses->addWidget(CmdPrintMissing, 2, 0);
  falses->addWidget(CmdSendMissing, 2, 1, 1, 2);
  FrameFalses->setVisible(false);

  auto* refusedBox = new QGroupBox(u"קבצים שלא נקלטו וממתינים לתיקון"_s, this);
  ListRefused = named(new QListWidget(refusedBox), u"ListRefused"_s);
  (new QVBoxLayout(refusedBox))->addWidget(ListRefused);

  auto* oldBox = new QGroupBox(u"קבצי דואר אחרונים שנקלטו"_s, this);
  ListOld = named(new QListWidget(oldBox), u"ListOld"_s);
  // The list would otherwise get the keys itself; the filter lets eventFilter pick out F11 and F12
  // first.
  ListOld->installEventFilter(this);
  auto* oldLayout = new QVBoxLayout(oldBox);
  auto* headings = new QHBoxLayout;
  headings->addWidget(new QLabel(u"מס' לישכה"_s, oldBox));
  headings->addWidget(new QLabel(u"מס' קובץ"_s, oldBox));
  oldLayout->addLayout(headings);
  oldLayout->addWidget(ListOld);

  ProgressBar1 = named(new QProgressBar(this), u"ProgressBar1"_s);
  ProgressBar2 = named(new QProgressBar(this), u"ProgressBar2"_s);
  ProgressBar3 = named(new QProgressBar(this), u"ProgressBar3"_s);
  for (QProgressBar* bar : {ProgressBar1, ProgressBar2, ProgressBar3}) bar->setVisible(false);

  auto* fileLine = new QHBoxLayout;
  fileLine->addWidget(new QLabel(u"שם קובץ נקלט :"_s, this));
  fileLine->addWidget(LabelFile, 1);

  auto* main = new QVBoxLayout;
  main->addLayout(state);
  main->addWidget(autoBox, 1);
  main->addWidget(manualBox);
  main->addWidget(FrameFalses);
  main->addWidget(refusedBox);
  main->addLayout(fileLine);
  main->addWidget(ProgressBar2);
  main->addWidget(ProgressBar1);
  main->addWidget(ProgressBar3);
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(main, 3);
  whole->addWidget(oldBox, 1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  // Half a second shown, half a second hidden. Stopping the timer can leave the label in its
  // hidden half, so the code that stops it must also set the visibility.
  connect(Timer1, &QTimer::timeout, this, [this] { LabelNewMail->setVisible(!LabelNewMail->isVisible()); });
  TimerBlinkMissing = new QTimer(this);
  TimerBlinkMissing->setInterval(500);
  connect(TimerBlinkMissing, &QTimer::timeout, this,
          [this] { LabelBlinkMissing->setVisible(!LabelBlinkMissing->isVisible()); });

  connect(CmdPrepare, &QPushButton::clicked, this, &FormMail::CmdPrepare_Click);
  connect(CmdAuto, &QPushButton::clicked, this, &FormMail::AutoMail);
  connect(CommandView, &QPushButton::clicked, this, &FormMail::CommandView_Click);
  connect(CmdManual, &QPushButton::clicked, this, &FormMail::CmdManual_Click);
  connect(CmdPrintMissing, &QPushButton::clicked, this, &FormMail::CmdPrintMissing_Click);
  connect(CmdSendMissing, &QPushButton::clicked, this, &FormMail::CmdSendMissing_Click);

  resize(880, 640);
  runReported([this] { loadState(); });
}

// One hook for the whole program: the reference lets other code assign the function that opens the
// setup window. It is empty until assigned, so loadState tests it before calling.
std::function<void()>& FormMail::openLawyerSetup() {
  static std::function<void()> open;
  return open;
}

// Fills the window from the stored lawyer details. A missing record or a number that is not
// positive ends it early with odNum_ still empty, and CmdPrepare_Click does nothing in that state.
void FormMail::loadState() {
  const KontInform inform = ReadKontInform();
  if (!inform.exists || leadingValue(inform.odNum) <= 0) {
    MsgBox(u"קליטת הדואר נעשית לפי מספר הרשיון של עורך הדין (מספר השולח בהוצל\"פ), והוא עוד לא מוגדר.\n"
           u"המספר נקבע בחלון \"הגדרת משתמש\" (תקשורת ← מערכת ← הגדרת משתמש), שייפתח כעת אחרי הקלדת קוד "
           u"המנהל של המשרד."_s,
           msg::Exclamation | msg::Rtl, u"קליטת דואר"_s);
    // Without the number the window can do nothing: it gives way to the window that sets it.
    QTimer::singleShot(0, this, [this] {
      // Runs when control is back in the event loop, since loadState is called from the
      // constructor, before the caller has a finished window to show. With this as the context
      // object, the call is dropped if the window is destroyed first.
      close();
      if (openLawyerSetup()) openLawyerSetup()();
    });
    return;
  }
  odNum_ = inform.odNum;
  name_ = inform.name;
  // In a QLineEdit mask 0 and 9 stand for a digit to be typed, so those in the lawyer number are
  // escaped to stay fixed, as is the h. For the number 1090 the mask becomes 1\0\9\0000.\h00: the
  // fixed 1090, three digits for the file, a fixed ".h" and two digits for the office.
  MaskEdBoxMail->setInputMask(QString(odNum_).replace(u'0', u"\\0"_s).replace(u'9', u"\\9"_s) + u"000.\\h00"_s);
  LabelAdv->setText(odNum_ + u" - "_s + name_);
  LabelDateMail->setText(inform.lastMailDate);
  showNewMailState();
  if (waitingMail().isEmpty()) {
    MaskEdBoxMail->setText(odNum_);
  } else {
    OrderMail();
    GetNonViewMail();
    CmdAuto->setEnabled(true);
  }
  GetLastMisFromLishka();
  // Comes after OrderMail above, because it reads the waiting files from ListMail; with nothing
  // waiting it works on an empty list.
  MissingFiles();
  showRefused();
}

// Sets the mail label and, when an archive brings something new, starts the blinking and opens
// CmdPrepare. CmdPrepare_Click undoes both after the preparation.
void FormMail::showNewMailState() {
  // Only archives that bring something new call for a preparation: one whose files wait here
  // already (for their turn, or for a correction) or were taken in has nothing to add.
  QStringList fresh;
  runReported([&] { fresh = archivesWithNewMail(odNum_); });
  if (fresh.isEmpty()) {
    LabelNewMail->setText(u"אין דואר חדש שהורד"_s);
    LabelNewMail->setStyleSheet(u"color: blue"_s);
    return;
  }
  LabelNewMail->setText(u"יש דואר חדש,לחץ על 'הכנה לקליטה'"_s);
  LabelNewMail->setStyleSheet(u"color: red"_s);
  Timer1->start();
  CmdPrepare->setEnabled(true);
}

// Asks the folder again on each call instead of keeping a list, so a call after PrepareMail also
// finds the files just opened.
QStringList FormMail::waitingMail() const { return lawyerMailFiles(mailFolders().rcv, odNum_); }

void FormMail::showRefused() {
  ListRefused->clear();
  for (const RefusedMailFile& file : RefusedMailFiles()) ListRefused->addItem(file.reason);
  // The parent is the group box, so its title disappears together with the empty list.
  ListRefused->parentWidget()->setVisible(ListRefused->count() > 0);
}

void FormMail::CmdPrepare_Click() {
  if (odNum_.isEmpty()) return;
  // The archiver runs while the window waits, painting but taking no clicks.
  setEnabled(false);
  MailPrepareResult result;
  const bool ran = runReported([&] { result = PrepareMail(odNum_); });
  // Enabled again before the outcome is looked at; returning first on a failed run would leave the
  // whole window dead to clicks.
  setEnabled(true);
  if (!ran) return;
  // An archive set aside or not opened leaves the preparation partial: no success is claimed.
  const bool partial = !result.damaged.isEmpty() || !result.failures.isEmpty();
  if (!result.damaged.isEmpty()) MsgBox(result.damaged.join(u'\n'), msg::Critical, u"קליטה"_s);
  // Damaged archives without other failures reach the second branch too, where partial holds back
  // the success message.
  if (!result.failures.isEmpty()) {
    MsgBox(u"הדואר לא נפתח כראוי:\n"_s + result.failures.join(u'\n'), msg::Critical, u"קליטה"_s);
  } else if (result.archives > 0 && !partial) {
    MsgBox(u"פתיחת הקבצים הסתיימה בהצלחה!"_s);
  }
  if (!result.keptWaiting.isEmpty())
    MsgBox(u"הקבצים הבאים ממתינים כבר בתיקיית הקליטה ונשמרו כפי שהם; העותק שבארכיון לא נפתח עליהם:\n"_s +
               result.keptWaiting.join(u'\n'),
           msg::Exclamation, u"קליטה"_s);
  showRefused();
  if (!result.refusedMembers.isEmpty())
    MsgBox(u"קבצים שאינם קבצי דואר של עורך הדין לא נפתחו:\n"_s + result.refusedMembers.join(u'\n'), msg::Exclamation,
           u"קליטה"_s);
  // After extraction.
  CmdPrepare->setEnabled(false);
  Timer1->stop();
  // The blinking may have stopped while the label was hidden.
  LabelNewMail->setVisible(true);
  LabelNewMail->setStyleSheet(u"color: blue"_s);
  LabelNewMail->setText(u"דואר מוכן לקליטה"_s);
  // What lies in the waiting folder decides, not the result of this preparation: files that waited
  // from before can be taken in even when an archive failed to open.
  if (!waitingMail().isEmpty()) {
    CmdAuto->setEnabled(true);
    OrderMail();
    if (partial)
      MsgBox(u"לא כל הארכיונים נפתחו (מספר הארכיונים שנפתחו: %1). קבצי הדואר שבתיקיית הקליטה מוכנים לקליטה."_s.arg(
                 result.archives),
             msg::Exclamation, u"קליטה"_s);
    else
      MsgBox(u"הכנת הקבצים התבצעה בהצלחה,והם מוכנים לקליטה"_s, msg::Information, u"קליטה"_s);
  }
}

// Rebuilds ListMail with the waiting files in intake order, all selected. The gvia:: prefix is
// needed because the member hides the free function of the same name. If the reading fails, the
// list stays empty or short and the count follows the rows actually there.
void FormMail::OrderMail() {
  ListMail->clear();
  runReported([this] {
    for (const QString& name : gvia::OrderMail(odNum_)) ListMail->addItem(name);
  });
  ListMail->selectAll();
  LabelMailCount->setText(QString::number(ListMail->count()));
}

// Compares the files waiting in ListMail with what was taken in and shows the gaps. It drives the
// whole error frame: its visibility, the count, the blinking and the upload button.
void FormMail::MissingFiles() {
  QStringList ordered;
  for (int i = 0; i < ListMail->count(); ++i) ordered << ListMail->item(i)->text();
  ComboMissing->clear();
  runReported([&] { ComboMissing->addItems(gvia::MissingFiles(odNum_, ordered)); });
  const bool any = ComboMissing->count() > 0;
  FrameFalses->setVisible(any);
  LabelMissing->setText(QString::number(ComboMissing->count()));
  bool serverSet = false;
  // Read apart from the missing list, so that a failure here leaves serverSet false and turns off
  // only the upload, while the list stays on screen.
  runReported([&] { serverSet = LoadMissingUploadSettings(ctx().paths.KontMdbPath).isSet(); });
  // Needs all three: something to send, a server that is set, and no failed upload since the
  // window was opened.
  CmdSendMissing->setEnabled(any && serverSet && !uploadFailed_);
  if (any) {
    ComboMissing->setCurrentIndex(0);
    TimerBlinkMissing->start();
  } else {
    TimerBlinkMissing->stop();
    // Hidden explicitly, since the timer may have stopped with the text showing.
    LabelBlinkMissing->setVisible(false);
  }
}

void FormMail::CmdSendMissing_Click() {
  if (ComboMissing->count() == 0) return;
  QStringList missing;
  for (int i = 0; i < ComboMissing->count(); ++i) missing << ComboMissing->itemText(i);
  // Off while the list is being sent. Only a successful upload turns it on again below; after a
  // failure uploadFailed_ also makes later calls of MissingFiles keep it off.
  CmdSendMissing->setEnabled(false);
  try {
    const QString list = WriteMissingList(odNum_, missing);
    // The list is written first and the upload gets what the writing returned. This runs in its
    // own try block, not in runReported, because a failure also has to set uploadFailed_.
    UploadMissingList(list, LoadMissingUploadSettings(ctx().paths.KontMdbPath), SecretStore::OfOffice());
  } catch (const GviaError& e) {
    // The button stays off until the window is opened again.
    uploadFailed_ = true;
    ShowErrObject(e.number(), e.description());
    return;
  }
  MsgRtl(u"הקבצים החסרים שודרו בהצלחה לשרת 'גביה' ! נא תתקשר לחברת 'גביה' על מנת לקבל קבצים אלה ."_s,
         u"קבצים חסרים"_s, msg::Information);
  CmdSendMissing->setEnabled(true);
}

void FormMail::GetLastMisFromLishka() {
  ListOld->clear();
  runReported([this] {
    // ListOld_KeyDown reads the office and the file number back out of this text, as the first two
    // and last three characters after trimming. A change of this layout must be made there as
    // well.
    for (const OfficeLast& last : gvia::GetLastMisFromLishka())
      ListOld->addItem(u"       "_s + last.office + u"       :       "_s + last.mis);
  });
}

// Lists the files taken in but not yet viewed, those with an empty SIMON in HAK_F. The name is put
// together from columns 0, 2 and 1: NAME 1234, MIS 005 and LISHKA 07 give 1234005.H07.
void FormMail::GetNonViewMail() {
  ComboNiklat->clear();
  runReported([this] {
    const Recordset rows = Database::open(ctx().paths.KontMdbPath)
                               .query(u"SELECT NAME, LISHKA, MIS FROM HAK_F WHERE SIMON IS NULL OR SIMON = '' ORDER BY NAME,LISHKA,MIS"_s);
    for (const QVariantList& row : rows.rows())
      ComboNiklat->addItem(row.value(0).toString() + row.value(2).toString() + u".H"_s + row.value(1).toString());
  });
  const bool any = ComboNiklat->count() > 0;
  CommandView->setEnabled(any);
  LabelNiklat->setText(QString::number(ComboNiklat->count()));
  if (any) ComboNiklat->setCurrentIndex(0);
}

// Tells whether an intake may go on: yes when the build is done or mail was already taken in,
// otherwise as the user answers. If the lookup fails the answer is no, so nothing is taken in on
// an unknown state.
bool FormMail::askHakama(KontInform& inform) {
  if (inform.hakamaDone) return true;
  // Mail taken in before the build leaves the build open: the office's older files, which the
  // daily mail does not touch, can still come from the dumps. So the question is asked until
  // mail has been taken in, and a Yes locks nothing.
  bool taken = false;
  if (!runReported([&] { taken = AnyMailTakenIn(); })) return false;
  if (taken) return true;
  return MsgBox(u"הקמת התיקים עדיין לא התבצעה,האם ברצונך לפתוח את הדואר בכל זאת?"_s, msg::YesNo | msg::Question,
                u"הקמה"_s) == MsgYes;
}

// Runs the intake over the rows of ListMail, tells the user about each kind of outcome, and only
// then reads the lists again. The events report opens last, and only when at least one file was
// taken in.
void FormMail::AutoMail() {
  KontInform inform;
  if (!runReported([&] { inform = ReadKontInform(); })) return;
  if (!inform.exists) {
    MsgBox(u"פרטי עורך דין לא מוגדר בתקשורת!"_s);
    return;
  }
  if (!askHakama(inform) || ListMail->count() == 0) return;

  QList<IntakeEntry> entries;
  // Deselected rows are passed on too, with their flag off, so the intake gets the full ordered
  // list and knows which files are held back.
  for (int i = 0; i < ListMail->count(); ++i)
    entries << IntakeEntry{ListMail->item(i)->text(), ListMail->item(i)->isSelected()};
  MissingFiles();
  // ProgressBar2 counts files and ProgressBar1 the lines of the current file, whose maximum is set
  // anew by the line callback.
  ProgressBar2->setMaximum(int(entries.size()));
  ProgressBar2->setVisible(true);
  ProgressBar1->setVisible(true);
  CmdAuto->setEnabled(false);
  IntakeRun run;
  // run is filled as soon as AutoMail returns, before the archives are cleaned up, so a failure in
  // the cleaning does not lose the messages below. If AutoMail itself fails, run stays empty,
  // those messages are skipped and the method ends at the takenIn test.
  runReported([&] {
    run = gvia::AutoMail(
        odNum_, entries,
        [&](int i, int, const QString& name) {
          LabelFile->setText(mailFolders().rcv + u'/' + name);
          ProgressBar2->setValue(i);
          keepPainting();
        },
        [&](int line, int lines) {
          ProgressBar1->setMaximum(lines);
          ProgressBar1->setValue(line);
          if (line % 200 == 0) keepPainting();
        });
    CleanUpArchives(odNum_);
  });
  for (const QString& office : run.atLimit)
    MsgBox(u"הגעת בלשכה :"_s + office + u"לקובץ מס' 999 ! נא תדאג לאפס לשכה זו "_s);
  if (!run.waitingReset.isEmpty())
    MsgBox(u"קבצים אלה אינם הקבצים שנקלטו במספריהם, אלא מהמספור החדש של הלשכה אחרי קובץ 999. הם ממתינים "
           u"בתיקיית הקליטה לקליטת קובץ 999 ולאיפוס הלשכה:\n"_s +
               run.waitingReset.join(u'\n'),
           msg::Exclamation, u"קליטה"_s);
  for (const MailReadResult& refused : run.refused) MsgBox(refused.message, msg::Critical, u"דואר"_s);
  if (!run.readAgain.isEmpty()) MsgBox(run.readAgain.join(u'\n'), msg::Information, u"קליטה"_s);
  if (!run.keptOut.isEmpty()) MsgBox(KeptOutMessage(run.keptOut), msg::Exclamation | msg::Rtl, u"קליטה"_s);
  if (!run.passedOver.isEmpty()) {
    QStringList lines;
    // Both values are put in by one arg call, so a percent sign inside the first name cannot be
    // taken for the second placeholder.
    for (const PassedOverFile& file : run.passedOver)
      lines << u"%1 ממתין לקובץ %2"_s.arg(file.name, file.waitsFor);
    MsgBox(u"הקבצים הבאים לא נקלטו, כי הקובץ שלפניהם בלשכה עוד לא נקלט. הם נשארו בתיקיית הקליטה:\n"_s +
               lines.join(u'\n'),
           msg::Exclamation | msg::Rtl, u"קליטה"_s);
  }
  ProgressBar1->setVisible(false);
  ProgressBar2->setVisible(false);
  // The files missing now: the run took files in, and those it passed over tell what they wait for.
  OrderMail();
  MissingFiles();
  if (ComboMissing->count() > 0)
    MsgBox(u"ישנן קבצים חסרים!(ראה רשימה), אנא תדאג/י להתקשר לאחראים על מנת לקבל אותם בהקדם."_s,
           msg::Exclamation | msg::RtlReading, u"יקבצים חסרים"_s);
  // Added to the unviewed files already in the box, not in place of them.
  for (const QString& name : run.takenIn) ComboNiklat->addItem(name);
  if (ComboNiklat->count() > 0) {
    ComboNiklat->setCurrentIndex(0);
    CommandView->setEnabled(true);
    LabelNiklat->setText(QString::number(ComboNiklat->count()));
  }
  LabelMailCount->setText(QString::number(ListMail->count()));
  GetLastMisFromLishka();
  showRefused();
  runReported([this] { LabelDateMail->setText(ReadKontInform().lastMailDate); });
  // Turned off before the run; it comes back only if files still wait, for example those passed
  // over or deselected.
  CmdAuto->setEnabled(ListMail->count() > 0);
  // With nothing taken in, the messages above have said why, and there is neither a success to
  // announce nor a new event to show.
  if (run.takenIn.isEmpty()) return;
  runReported([] { ApplyWorkMode(); });
  MsgBox(u"הקבצים נקלטו בהצלחה!"_s, msg::Information, u"דואר"_s);
  showEventsAfterRun();
}

// Shows the given rows in the events window and returns it, so that the caller can set AiroaSql to
// the query behind them.
FormAiroa* FormMail::openEventsReport(Recordset rows, const QString& caption) {
  FormAiroa* report = formInstance<FormAiroa>();
  report->setEvents(std::move(rows), caption);
  report->PvsForm = this;
  // The report can outlive this window. The QPointer turns null when the window is destroyed, and
  // closing the report then does nothing; otherwise the waiting and unviewed lists are read again.
  report->onClosed = [self = QPointer<FormMail>(this)] {
    if (!self) return;
    self->OrderMail();
    self->GetNonViewMail();
  };
  report->show();
  report->raise();
  return report;
}

FormAiroa* FormMail::eventsReport() const { return loadedForm<FormAiroa>(); }

// Copies the unmarked events into the local database and shows them from there. AiroaSql still
// gets the query the copy was made with, the one that carries AV_ROW.
void FormMail::showEventsAfterRun() {
  Recordset rows;
  const bool ok = runReported([&] {
    ProgressBar3->setVisible(true);
    CopyEventsToLocal(kNewEventsSql, {}, [this](int i, int n) {
      ProgressBar3->setMaximum(n);
      ProgressBar3->setValue(i);
    });
    // Must follow the copy, since it reads what was just written. The order is asked for again
    // because a table keeps none of its own.
    rows = Database::open(ctx().paths.LocalMdbPath).query(u"SELECT * FROM AV ORDER BY TARAIROA,LISHKA,MIS,LINE"_s);
  });
  // Hidden before the outcome is tested, so a failed copy does not leave the bar on screen.
  ProgressBar3->setVisible(false);
  if (!ok) return;
  FormAiroa* report = openEventsReport(rows, u"קבצי דואר חדשים שנקלטו"_s);
  report->AiroaSql = kNewEventsSql;
}

// Shows the unmarked events of all files, not just the one chosen in ComboNiklat. The SIMON
// columns are separate marks: in AV it must be empty for the event to appear, in AIROA a star lets
// the event code into the report, and in HAK_F a star means the file was viewed.
void FormMail::CommandView_Click() {
  static const QString sql =
      u"SELECT AV.*, AIROA.NAME AS NAME, AV.rowid AS AV_ROW FROM AV JOIN AIROA ON AV.CODE = AIROA.CODE "
      u"WHERE AV.SIMON IS NULL "
      u"AND AIROA.SIMON = '*' ORDER BY LISHKA,MIS,LINE"_s;
  Recordset rows;
  if (!runReported([&] { rows = Database::open(ctx().paths.KontMdbPath).query(sql); })) return;
  // Without rows nothing is shown and the files are not marked, so they stay in the unviewed list.
  if (rows.recordCount() == 0) return;
  FormAiroa* report = openEventsReport(rows, {});
  report->AiroaSql = sql;
  // Marks all unviewed files at once, matching the query above, which is not limited to one file.
  // It comes after the report is open, so a failed query leaves the marks as they were.
  runReported([] {
    Database::open(ctx().paths.KontMdbPath).exec(u"UPDATE HAK_F SET SIMON = '*' WHERE SIMON IS NULL OR SIMON = ''"_s);
  });
  GetNonViewMail();
}

// Takes in the one file typed by the user, behind the same checks for the lawyer and the build as
// AutoMail. ManualMail decides whether the file can be read at all; what follows the switch deals
// only with a file that was read.
void FormMail::CmdManual_Click() {
  KontInform inform;
  if (!runReported([&] { inform = ReadKontInform(); })) return;
  if (!inform.exists) {
    MsgBox(u"עורך דין לא מוגדר"_s);
    return;
  }
  if (!askHakama(inform)) return;
  const QString fileName = MaskEdBoxMail->text();
  // Selects the whole name again after a rejected file, so the user can type over it.
  const auto refocus = [this] {
    MaskEdBoxMail->setFocus();
    MaskEdBoxMail->selectAll();
  };
  ManualResult result;
  if (!runReported([&] { result = ManualMail(fileName, ctx().login.WorkDate); })) return;
  switch (result.outcome) {
    case ManualOutcome::NoLawyer:
      MsgBox(u"עורך דין לא מוגדר"_s);
      return;
    case ManualOutcome::AlreadyTakenIn:
      MsgBox(u"קובץ כבר נקלט"_s, msg::Critical, u"קליטה"_s);
      OrderMail();
      refocus();
      return;
    case ManualOutcome::NotFound:
      MsgBox(u"קובץ לא נמצא"_s, msg::Critical, u"קליטה"_s);
      refocus();
      return;
    case ManualOutcome::OutOfSequence:
      MsgBox(u"הקובץ: "_s + fileName + u" לא סדרתי !!, תדאג להוריד קבצים פחות קטנים מקובץ זה לאותה לשכה"_s,
             msg::Critical, u"קליטה"_s);
      refocus();
      return;
    case ManualOutcome::AtLimit:
      MsgBox(u"הקובץ אינו הקובץ שנקלט במספר זה, אלא מהמספור החדש של הלשכה אחרי קובץ 999: הוא ממתין לקליטת קובץ "
             u"999 ולאיפוס הלשכה."_s,
             msg::Critical, u"קליטה"_s);
      refocus();
      return;
    case ManualOutcome::Read:
      break;
  }
  // Its office and file number pick the events of this file in the query below.
  const std::optional<MailFileName> name = parseMailFileName(fileName);
  // The outcome Read only says that the file was gone through; the status tells whether it was
  // taken in. If not, the refused list is read again, because the file may now be on it.
  if (result.read.status != MailReadStatus::TakenIn) {
    MsgBox(result.read.message, msg::Critical, u"דואר"_s);
    showRefused();
    return;
  }
  if (result.read.readBefore) MsgBox(result.read.message, msg::Information, u"קליטה"_s);
  if (!result.read.keptOut.isEmpty())
    MsgBox(KeptOutMessage(result.read.keptOut), msg::Exclamation | msg::Rtl, u"קליטה"_s);
  ComboNiklat->addItem(fileName);
  if (name->mis == u"001"_s) {
    GetLastMisFromLishka();
    GetNonViewMail();
  }
  if (MsgBox(u"האם ברצונך להציג דו'ח הארועים החדשים?"_s, msg::YesNo | msg::Question, u"דו'ח ארועים"_s) == MsgYes) {
    // Limited to this file by the bound office and number. Unlike the query in CommandView_Click
    // it does not test AV.SIMON, so events already marked appear as well.
    static const QString sql =
        u"SELECT AV.*, AIROA.NAME AS NAME, AV.rowid AS AV_ROW FROM AV JOIN AIROA ON AV.CODE = AIROA.CODE "
        u"WHERE AIROA.SIMON = '*' "
        u"AND AV.LISHKA = ? AND AV.MIS = ? ORDER BY LINE"_s;
    Recordset rows;
    if (runReported([&] { rows = Database::open(ctx().paths.KontMdbPath).query(sql, {name->office, name->mis}); })) {
      FormAiroa* report = openEventsReport(rows, {});
      report->AiroaSql = sql;
    }
  }
  // The intake itself stands; only the move of the file to the archive failed, so this is told at
  // the end and the lists are still refreshed.
  if (!result.moved) MsgBox(u"שגיאה בהעברת קבצי הדואר לארכיב!"_s, msg::Critical, u"קליטה"_s);
  // The list is the files that still wait, as the automatic intake would take them.
  OrderMail();
  CmdAuto->setEnabled(ListMail->count() > 0);
  runReported([this] { LabelDateMail->setText(ReadKontInform().lastMailDate); });
  showRefused();
}

// Corrects the last number recorded for the chosen office: Shift+F11 takes the last file off the
// received list, Shift+F12 records the next one without reading it. The modifier is compared for
// equality, so Ctrl+Shift with the same key does nothing.
void FormMail::ListOld_KeyDown(int key, Qt::KeyboardModifiers shift) {
  if (ListOld->count() == 0 || shift != Qt::ShiftModifier || (key != Qt::Key_F11 && key != Qt::Key_F12)) return;
  const int position = ListOld->currentRow();
  if (position < 0) return;
  // Takes apart the text built in GetLastMisFromLishka: trimmed, a row of office 07 with last file
  // 037 gives "07" from the left and "037" from the right.
  const QString line = ListOld->item(position)->text().trimmed();
  const QString office = line.left(2);
  const QString mis = line.right(3);
  // Either step changes which files the intake takes as received, so the office is asked
  // first: a number written as received is never read if its file comes after all.
  const bool back = key == Qt::Key_F11;
  // Used only in the question; StepForwardOffice is given mis. From "037" it makes "038", padded
  // back to three digits.
  const QString next = QString::number(mis.toInt() + 1).rightJustified(3, u'0');
  const QString question =
      back ? u"למחוק את קובץ %1 של לשכה %2 מרשימת הקבצים שנקלטו?\nהקובץ ייחשב כלא נקלט, וייקלט שוב אם יוחזר "
             u"לתיקיית הדואר לקליטה."_s.arg(mis, office)
           : u"לרשום את קובץ %1 של לשכה %2 כנקלט בלי לקלוט אותו?\nאם הקובץ יגיע בהמשך, הוא לא ייקלט."_s.arg(next,
                                                                                                           office);
  if (MsgBox(question, msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"תיקון מספור"_s) != MsgYes)
    return;
  bool done = false;
  // Two separate answers: ran is false when the step hit an error, done is false when the step was
  // refused. The message below is only for a refusal.
  const bool ran =
      runReported([&] { done = back ? StepBackOffice(odNum_, office, mis) : StepForwardOffice(odNum_, office, mis); });
  if (ran && !done)
    MsgBox(back ? u"לא ניתן למחוק את קובץ %1 של לשכה %2: הוא אינו רשום כנקלט."_s.arg(mis, office)
                : u"לא ניתן לרשום קובץ אחרי קובץ %1 של לשכה %2."_s.arg(mis, office),
           msg::Exclamation | msg::Rtl, u"תיקון מספור"_s);
  GetLastMisFromLishka();
  // Rebuilding the list drops the current row. The same position is chosen again, so the key can
  // be pressed repeatedly, unless the list has become shorter than that.
  if (position < ListOld->count()) ListOld->setCurrentRow(position);
}

bool FormMail::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListOld && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Both keys are swallowed with or without Shift, so the list never handles them;
    // ListOld_KeyDown decides whether the modifier is right. Other keys go on to the base class.
    if (key->key() == Qt::Key_F11 || key->key() == Qt::Key_F12) {
      ListOld_KeyDown(key->key(), key->modifiers());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Prints what ComboMissing shows at this moment, without looking for gaps again. The names become
// one-cell rows of a recordset held in memory.
void FormMail::CmdPrintMissing_Click() {
  if (ComboMissing->count() == 0) return;
  QList<QVariantList> rows;
  for (int i = 0; i < ComboMissing->count(); ++i) rows << QVariantList{ComboMissing->itemText(i)};
  report::ReportDecl decl;
  decl.name = u"MissingMail"_s;
  decl.caption = u"קבצים חסרים"_s;
  decl.reportHeader = report::Band(
      u"Header"_s, {{report::Label({}, u"קבצים חסרים למספר רשיון : "_s + odNum_, 0, report::Align::Right, {10, true, true})}});
  // The field name has to match the one given to the Recordset below, which is how the column
  // finds its value.
  decl.columns = {{{}, {u"NAME"_s}, 3000}};
  decl.reportFooter = report::Band(
      u"Footer"_s,
      {{report::Label({}, u"סה'כ קבצים חסרים : "_s + QString::number(rows.size()), 0, report::Align::Right, {10, true})}});
  ShowReport(report::Report(decl, Recordset({u"NAME"_s}, rows)));
}

}  // namespace gvia
