/*
 * Lets the user gather dump files and builds the office's files from them in one run. setFolder
 * lists the files whose names carry the stored licence number, the insert buttons copy their full
 * paths to a second list, and CmdBegin_Click passes the selected paths to BuildFromDumps and
 * reports the outcome. odNum_ and locked_ come from ReadKontInform: without a number no file is
 * listed, and a set lock stops the build. The lock is offered only after a run whose last dump did
 * not fail.
 */
#include "comm/mail/ui/FormHakama.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MailIntake.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/results/SettingsLoaders.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// A template, so that each widget comes back as its own type and can be assigned to its member
// without a cast.
template <class W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}
}  // namespace

FormHakama::FormHakama(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormHakama"_s);
  setWindowTitle(u"הקמת חומר עו\"ד"_s);
  setLayoutDirection(Qt::RightToLeft);

  LabelAdvNum = named(new QLabel(this), u"LabelAdvNum"_s);
  LabelAdvName = named(new QLabel(this), u"LabelAdvName"_s);
  Dir1 = named(new QLineEdit(this), u"Dir1"_s);
  Dir1->setReadOnly(true);
  Dir1->setLayoutDirection(Qt::LeftToRight);
  CmdDir = named(new QPushButton(u"..."_s, this), u"CmdDir"_s);
  File1 = named(new QListWidget(this), u"File1"_s);
  File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListComFiles = named(new QListWidget(this), u"ListComFiles"_s);
  // Here the selection means "build this one": a click switches a path on or off without touching
  // the others.
  ListComFiles->setSelectionMode(QAbstractItemView::MultiSelection);
  CmdInsert = named(new QPushButton(u"הוסף >"_s, this), u"CmdInsert"_s);
  CmdInsertAll = named(new QPushButton(u"הוסף הכל >>"_s, this), u"CmdInsertAll"_s);
  CmdDel = named(new QPushButton(u"< הוצא"_s, this), u"CmdDel"_s);
  CmdDellAll = named(new QPushButton(u"<< הוצא הכל"_s, this), u"CmdDellAll"_s);
  CmdBegin = named(new QPushButton(u"התחל"_s, this), u"CmdBegin"_s);
  CmdCancel = named(new QPushButton(u"סיום"_s, this), u"CmdCancel"_s);
  LabelFile = named(new QLabel(this), u"LabelFile"_s);
  ProgressBar1 = named(new QProgressBar(this), u"ProgressBar1"_s);
  LabelRem = named(new QLabel(u"* הערה חשובה :המערכת מוגדרת לעבודה בתקשורת לפי ת.ז. - לכן כל תיק לא שייך לטבלת זוכים מהרשימה לא ייקלט במערכת!"_s, this),
                    u"LabelRem"_s);
  LabelRem->setWordWrap(true);
  // Stays false when the settings cannot be read, and the notice is then hidden.
  bool keepOut = false;
  runReported([&] {
    LoadWorkModeSettings();
    keepOut = KeepOutApplies(Database::open(ctx().paths.KontMdbPath));
  });
  LabelRem->setVisible(keepOut);

  connect(CmdDir, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, u"קבצים"_s, Dir1->text());
    if (!folder.isEmpty()) setFolder(folder);
  });
  connect(File1, &QListWidget::itemDoubleClicked, this, &FormHakama::InsertFile);
  connect(CmdInsert, &QPushButton::clicked, this, &FormHakama::InsertFile);
  connect(CmdInsertAll, &QPushButton::clicked, this, &FormHakama::InsertAll);
  connect(CmdDel, &QPushButton::clicked, this, [this] {
    // takeItem removes the item from the list and hands over its ownership, so it must be deleted
    // here. The current row goes, whether or not it is selected.
    if (ListComFiles->currentRow() >= 0) delete ListComFiles->takeItem(ListComFiles->currentRow());
  });
  connect(CmdDellAll, &QPushButton::clicked, ListComFiles, &QListWidget::clear);
  connect(CmdBegin, &QPushButton::clicked, this, &FormHakama::CmdBegin_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  auto* head = new QGridLayout;
  head->addWidget(new QLabel(u"מספר רשיון :"_s, this), 0, 0);
  head->addWidget(LabelAdvNum, 0, 1);
  head->addWidget(new QLabel(u"שם עורך דין :"_s, this), 1, 0);
  head->addWidget(LabelAdvName, 1, 1);
  auto* folder = new QHBoxLayout;
  folder->addWidget(new QLabel(u"קבצים"_s, this));
  folder->addWidget(Dir1, 1);
  folder->addWidget(CmdDir);
  auto* moves = new QVBoxLayout;
  for (QPushButton* b : {CmdInsert, CmdInsertAll, CmdDel, CmdDellAll}) moves->addWidget(b);
  moves->addStretch();
  auto* lists = new QHBoxLayout;
  lists->addWidget(File1, 1);
  lists->addLayout(moves);
  auto* chosen = new QVBoxLayout;
  chosen->addWidget(new QLabel(u"קבצים מוכנים להקמה"_s, this));
  chosen->addWidget(ListComFiles, 1);
  lists->addLayout(chosen, 1);
  auto* progress = new QGridLayout;
  progress->addWidget(new QLabel(u"שם קובץ :"_s, this), 0, 0);
  progress->addWidget(LabelFile, 0, 1);
  progress->addWidget(new QLabel(u"התקדמות בקובץ"_s, this), 1, 0);
  progress->addWidget(ProgressBar1, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdBegin);
  buttons->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(folder);
  layout->addLayout(lists, 1);
  layout->addLayout(progress);
  layout->addWidget(LabelRem);
  layout->addLayout(buttons);
  resize(760, 480);

  // Has to run before setFolder below, which filters by odNum_. Without a settings row the number
  // stays empty and the file list with it.
  runReported([this] {
    const KontInform inform = ReadKontInform();
    if (!inform.exists) return;
    odNum_ = inform.odNum;
    // Padded for display only: "123" is shown as "00123", while setFolder uses the number as
    // stored.
    LabelAdvNum->setText(odNum_.rightJustified(5, u'0'));
    LabelAdvName->setText(inform.name);
    locked_ = inform.hakamaDone;
  });
  const QString hakama = ctx().paths.KontDirPath + u"/Hakama"_s;
  // Starts in the Hakama folder when there is one, otherwise in the data root.
  setFolder(QDir(hakama).exists() ? hakama : ctx().paths.DataRootPath);
}

void FormHakama::setFolder(const QString& folder) {
  Dir1->setText(folder);
  File1->clear();
  // The list is already cleared, so without a number it stays empty instead of offering files that
  // cannot be matched to the office.
  if (odNum_.isEmpty()) return;
  // The dot ends the number: for "123" the prefix is "COM123.H", so "com123.h01" is listed, as
  // case is ignored, and "COM1234.H01" is not.
  const QString prefix = u"COM"_s + odNum_ + u".H"_s;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    if (name.startsWith(prefix, Qt::CaseInsensitive)) File1->addItem(name);
}

// Adds a path unless the same text is already in the list; the comparison is exact, case included.
// The flag only chooses the message, which names the path when many are added at once.
void FormHakama::addPath(const QString& path, bool all) {
  for (int i = 0; i < ListComFiles->count(); ++i)
    if (ListComFiles->item(i)->text() == path) {
      if (all)
        MsgBox(u"הקובץ: "_s + path + u" קיים כבר ברשימה ."_s, msg::Exclamation, u"הקמה"_s);
      else
        MsgBox(u"קובץ כבר קיים!!"_s, msg::Exclamation, u"קליטה"_s);
      return;
    }
  ListComFiles->addItem(path);
  // Selected at once, because CmdBegin_Click builds only what is selected.
  ListComFiles->item(ListComFiles->count() - 1)->setSelected(true);
}

// Adds every selected file, so a double click also takes along other files that are selected at
// that moment.
void FormHakama::InsertFile() {
  for (int i = 0; i < File1->count(); ++i)
    if (File1->item(i)->isSelected()) addPath(QDir(Dir1->text()).filePath(File1->item(i)->text()), false);
}

// A path already listed brings up its own message, and the loop then goes on with the rest.
void FormHakama::InsertAll() {
  for (int i = 0; i < File1->count(); ++i) addPath(QDir(Dir1->text()).filePath(File1->item(i)->text()), true);
}

// Passes several gates before anything is built: the lock, an empty list, an empty selection and
// the question about mail already taken in. Each of them returns with the lists untouched, so the
// user can correct the choice and start again.
void FormHakama::CmdBegin_Click() {
  // Another workstation may have built and locked it since the window opened.
  if (!locked_) runReported([this] { locked_ = ReadKontInform().hakamaDone; });
  if (locked_) {
    MsgBox(u"הקמה התבצעה כבר!!"_s, msg::Critical, u"קליטה"_s);
    return;
  }
  if (ListComFiles->count() == 0) {
    MsgBox(u"לא בחרת באירזה קובץ !"_s, msg::Exclamation, u"קליטה"_s);
    return;
  }
  // Keeps the order of the list, which is the order handed to the build and the one the list of
  // unread dumps relies on further down.
  QStringList chosen;
  for (int i = 0; i < ListComFiles->count(); ++i)
    if (ListComFiles->item(i)->isSelected()) chosen << ListComFiles->item(i)->text();
  // With every dump deselected nothing is built, so there is nothing to close.
  if (chosen.isEmpty()) {
    MsgBox(u"לא נבחר אף קובץ להקמה."_s, msg::Exclamation, u"הקמה"_s);
    return;
  }
  // Daily mail taken in before the build is newer than the dumps may be: what a dump holds of a
  // file goes over what the mail brought. The office decides.
  bool mailTaken = false;
  QString lastMail;
  if (!runReported([&] {
        // When this cannot be read the build does not start, since nobody could then be asked
        // about overwriting newer data.
        mailTaken = AnyMailTakenIn();
        lastMail = ReadKontInform().lastMailDate.trimmed();
      }))
    return;
  // No is the default button, so a hasty Enter does not start the build. The date is put into the
  // question only when one is stored.
  if (mailTaken &&
      MsgBox(u"כבר נקלט דואר יומי%1. אם קבצי ההקמה ישנים מהדואר שנקלט, הנתונים שבהם יחליפו בתיקים נתונים חדשים "
             u"יותר שהגיעו בדואר. האם להמשיך בהקמה?"_s.arg(lastMail.isEmpty() ? QString()
                                                                          : u" (הדואר האחרון מתאריך %1)"_s.arg(lastMail)),
             msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"הקמה"_s) != MsgYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QList<DumpResult> results;
  // The dumps are built in one run, which keeps the other workstations from building meanwhile;
  // the window shows which one is being read.
  const bool ran = runReported([&] {
    results = BuildFromDumps(
        chosen,
        [&](int line, int lines) {
          // Set on every call, because the number of lines differs from dump to dump.
          ProgressBar1->setMaximum(lines);
          ProgressBar1->setValue(line);
          // Lets the window repaint during the long run. User input is held back, so no click can
          // start a second build or close the window in the middle of this one.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [&](int, int, const QString& path) {
          LabelFile->setText(path);
          // Starts the bar afresh for each dump, so the end of the previous one does not stay on
          // show.
          ProgressBar1->setValue(0);
        });
  });
  QApplication::restoreOverrideCursor();
  if (!ran) return;
  // The dumps built before were passed over unread, or stored only what keep-out left out of
  // them then: the office is told which.
  QStringList passedOver;
  for (const DumpResult& r : results)
    if (r.status == MailReadStatus::AlreadyTakenIn ||
        (r.status == MailReadStatus::TakenIn && !r.message.isEmpty()))
      passedOver << r.message;
  if (!passedOver.isEmpty()) MsgBox(passedOver.join(u'\n'), msg::Exclamation, u"הקמה"_s);
  // The lines kept out are merged over all the dumps, so the user gets one message and not one for
  // each file.
  QList<KeptOutLines> keptOut;
  for (const DumpResult& r : results) AddKeptOut(keptOut, r.keptOut);
  if (!keptOut.isEmpty()) MsgBox(KeptOutMessage(keptOut), msg::Exclamation | msg::Rtl, u"הקמה"_s);
  // Looking at the last result is enough, since the run ends at the first dump that fails. A dump
  // built before does not count as a failure.
  if (!results.isEmpty() && results.last().status != MailReadStatus::TakenIn &&
      results.last().status != MailReadStatus::AlreadyTakenIn) {
    // The run stops at that dump: the dumps chosen after it were not read, and are named (a run
    // refused whole, naming no dump, says so in its own words).
    QString told = results.last().message;
    // There is one result for each dump reached: with five chosen and the third failing, results
    // holds three, and mid(3) gives the last two.
    const QStringList unread = chosen.mid(results.size());
    if (!results.last().path.isEmpty() && !unread.isEmpty()) told += u"\nההקמה נעצרה, והקבצים הבאים לא נקלטו:\n"_s + unread.join(u'\n');
    MsgBox(told, msg::Critical, u"קליטה"_s);
    return;
  }
  // Answering No leaves the window open and unlocked, so more dumps can be built.
  if (MsgBox(u"הקמת התיקים התבצעה בהצלחה.האם ברצונך לנעול אותה?"_s, msg::YesNo | msg::Question, u"הקמה"_s) == MsgYes) {
    // If the lock cannot be stored, the window stays open and locked_ stays false, in step with
    // the database.
    if (!runReported([] { SetHakamaDone(); })) return;
    locked_ = true;
    close();
  }
}

}  // namespace gvia
