/*
 * Runs the program's main window: the window area, an eight-panel status bar, the menus, the timed
 * checks and the way out of the program. The constructor builds the panels and timers first, then
 * loadWindow fills the panels from the context and the database. One-shot timers lead to an early
 * check for diary reminders, index updates and execution-office reminders, and a repeating timer
 * brings the diary check back. The two reminder checks read the working date from the shared
 * context, where ChangeWorkDate replaces it. closeEvent asks before leaving and hands the exit to
 * EndProgram.
 */
#include "shell/ui/MDIFormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/files/FileSystem.h"
#include "core/results/SettingsLoaders.h"
#include "core/results/SharedLookups.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "shell/MainChecks.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"
#include "shell/WorkDate.h"
#include "shell/ui/FormBaloon.h"
#include "shell/ui/MainMenus.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {


MDIFormMain::MDIFormMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MDIFormMain"));
  setLayoutDirection(Qt::RightToLeft);
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(mdiArea_);

  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  const QString tips[8] = {QStringLiteral("תיקיית נתונים ראשית"), QString(), QStringLiteral("מחיצת תוכנת ההפעלה"),
                           QString(), QStringLiteral("תאריך נוכחי"), QString(), QStringLiteral("מס' רשיון עו\"ד"),
                           QString()};
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    label->setToolTip(tips[i]);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Only panels 1 and 3 stretch, since they hold the folder paths.
    bar->addWidget(label, i == 0 || i == 2 ? 1 : 0);
    panels_ << label;
  }
  panel(2)->setText(QStringLiteral("נתונים"));
  panel(4)->setText(QStringLiteral("תוכנה"));
  panel(5)->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  for (int number : {1, 3}) {
    // A click on the data or program folder opens it in the file manager.
    panel(number)->setTextFormat(Qt::RichText);
    connect(panel(number), &QLabel::linkActivated, this, [](const QString& link) { OpenFolderInExplorer(link); });
  }
  progressBarMDI_ = new QProgressBar(this);
  progressBarMDI_->setObjectName(QStringLiteral("ProgressBarMDI"));
  progressBarMDI_->setVisible(false);
  bar->addPermanentWidget(progressBarMDI_);

  BuildMainMenus(this);

  // The first diary check waits a second, so that it runs from the event loop after the
  // constructor is done.
  timer1Rem_ = new QTimer(this);
  timer1Rem_->setObjectName(QStringLiteral("Timer1Rem"));
  timer1Rem_->setSingleShot(true);
  timer1Rem_->setInterval(1000);
  connect(timer1Rem_, &QTimer::timeout, this, &MDIFormMain::CheckDiary);

  timerUpdates_ = new QTimer(this);
  timerUpdates_->setObjectName(QStringLiteral("TimerUpdates"));
  timerUpdates_->setSingleShot(true);
  timerUpdates_->setInterval(1000);
  connect(timerUpdates_, &QTimer::timeout, this, &MDIFormMain::CheckUpdates);

  timerTRemind_ = new QTimer(this);
  timerTRemind_->setObjectName(QStringLiteral("TimerTRemind"));
  timerTRemind_->setSingleShot(true);
  timerTRemind_->setInterval(3000);
  connect(timerTRemind_, &QTimer::timeout, this, &MDIFormMain::TRemind);

  timerRem_ = new QTimer(this);
  timerRem_->setObjectName(QStringLiteral("TimerRem"));
  timerRem_->setInterval(60000);
  connect(timerRem_, &QTimer::timeout, this, &MDIFormMain::onRemTick);

  // Has to come after the timers are made, because loadWindow starts two of them.
  loadWindow();
  timer1Rem_->start();
  timerRem_->start();
}

// Panels are numbered from 1 and the list from 0, so number has to be between 1 and 8.
QLabel* MDIFormMain::panel(int number) const { return panels_.at(number - 1); }

// Gives null when no action under the menu bar has that object name, so the caller has to check.
QAction* MDIFormMain::menuAction(const QString& name) const {
  return menuBar()->findChild<QAction*>(name);
}

void MDIFormMain::loadWindow() {
  const AppContext& c = ctx();
  const QString programFolder = QCoreApplication::applicationDirPath();
  // Paths read left to right inside the right-to-left status bar.
  auto folderLink = [](const QString& folder) {
    // The folder fills both the link target and the shown text. Escaping keeps a character such as
    // & from breaking the markup, and the marks 202A and 202C enclose the path in a left-to-right
    // run.
    return QStringLiteral("<a href=\"%1\">\u202A%1\u202C</a>").arg(folder.toHtmlEscaped());
  };
  panel(1)->setText(folderLink(c.paths.DataRootPath));
  panel(3)->setText(folderLink(programFolder));
  // The office's settings of both databases (and the proceedings database's path), for every
  // window opened from here. The VAT rate is read where each figure is made.
  runReported([] { LoadInformSettings(); });
  QString company;
  QString licence;
  QString aimdaName;
  // Both lookups share one run, so a failure in the first also skips the workstation's name; the
  // panels below then show their captions without the values.
  runReported([&] {
    const Recordset inform = OpenQuery(c.paths.MainMdbPath, QStringLiteral("SELECT * FROM INFORM LIMIT 1"));
    if (inform.recordCount() > 0) {
      company = inform.text(QStringLiteral("CompanyName"));
      licence = inform.text(QStringLiteral("Lisence"));
    }
    aimdaName = GetAimdaName(c.login.AimdaNum2);
  });
  panel(6)->setText(QStringLiteral("חברה: ") + company);
  panel(7)->setText(QStringLiteral("רשיון: ") + licence);
  // The workstation's number, and its name when it has one.
  panel(8)->setText(QStringLiteral("עמדה: ") + c.login.AimdaNum2 +
                    (aimdaName.isEmpty() ? QString() : QStringLiteral(" - ") + aimdaName));
  setWindowTitle(QStringLiteral("גביה - גירסה ") + c.login.VersionText);
  timerUpdates_->start();
  // The documents folder is made when the window opens; a data root without write access
  // is said at once rather than at the first archived document.
  if (!MakeFolderPath(c.paths.DocumentsPath))
    MsgBox(QStringLiteral("לא ניתן ליצור את תיקיית המסמכים: ") + c.paths.DocumentsPath,
           msg::Exclamation | msg::Rtl, QStringLiteral("תיקיית מסמכים"));
  // Started after the folder message, so the three seconds do not run while that message waits for
  // an answer.
  timerTRemind_->start();
}

// Called by timer1Rem_ after the start and later by onRemTick; stopping the timer does nothing on
// the later calls. The day comes from the working date but the hour from the clock.
void MDIFormMain::CheckDiary() {
  timer1Rem_->stop();
  const AppContext& c = ctx();
  runReported([&] {
    const Recordset due = DueDiaryReminders(c.paths.MainMdbPath, c.login.WorkDate, QTime::currentTime(),
                                            c.login.IsAdmin, c.login.AimdaNum, c.diary);
    if (due.recordCount() > 0 && WindowRegistry::has(QStringLiteral("FormRemind")))
      WindowRegistry::open(QStringLiteral("FormRemind"),
                           WindowRequest{nullptr, QStringLiteral("due"), {}, nullptr, due.recordCount()});
  });
}

void MDIFormMain::TRemind() {
  timerTRemind_->stop();
  // The list of execution-office reminders is the only place the answer leads to; until it
  // is part of the program the check does not ask.
  if (!WindowRegistry::has(QStringLiteral("FormTReminds"))) return;
  const AppContext& c = ctx();
  runReported([&] {
    const Recordset due =
        DueExecReminderRows(c.paths.KontMdbPath, c.login.WorkDate, c.login.IsAdmin, c.login.AimdaNum2);
    if (due.recordCount() == 0) return;
    const int answer = StageAndShowMsg(QStringLiteral("ישנן תזכורות בתיקי הוצל'פ בתקשורת ,האם ברצונך להציג אותם?"),
                                       msg::Question | msg::YesNo | msg::Rtl, QStringLiteral("תזכורות"));
    // The request carries a pointer to due, which lives only until this lambda ends, so the window
    // has to take its rows while open runs.
    if (answer == MsgYes)
      WindowRegistry::open(QStringLiteral("FormTReminds"), WindowRequest{nullptr, QStringLiteral("due"), {}, &due});
  });
}

void MDIFormMain::CheckUpdates() {
  timerUpdates_->stop();
  bool offer = false;
  std::optional<std::pair<int, int>> newest;
  const QDate today = QDate::currentDate();
  const bool ok = runReported([&] {
    newest = NewestStoredIndex(ctx().paths.MadadMdbPath);
    offer = ShouldOfferIndexUpdate(today, newest);
  });
  // A failed read shows no balloon. offer may be true only when newest holds a value, since
  // *newest is read below without a check.
  if (ok && offer) {
    // Takes a pair of year and month and prints the month first: {2024, 3} becomes 03/2024.
    const auto month = [](std::pair<int, int> m) {
      return QStringLiteral("%1/%2").arg(m.second, 2, 10, QLatin1Char('0')).arg(m.first);
    };
    auto* balloon = new FormBaloon(this, month(ExpectedIndexMonth(today)), month(*newest));
    balloon->show();
  }
}

void MDIFormMain::ChangeWorkDate() {
  bool accepted = false;
  const QString answer = QInputDialog::getText(
      this, QStringLiteral("שינוי תאריך"), QStringLiteral("הקלד תאריך חדש למערכת בתבנית : שנה/חודש/יום"),
      QLineEdit::Normal, ctx().login.WorkDate.toString(QStringLiteral("dd/MM/yyyy")), &accepted);
  // Cancel and Esc leave the working date as it was, without a word.
  if (!accepted) return;
  const QDate date = parseAnyWorkDate(answer);
  if (!date.isValid()) {
    MsgBox(QStringLiteral("התאריך שהכנסת שגוי!"));
    return;
  }
  // Only the shared context changes, not the database; reminder checks that run later take their
  // day from it.
  ctx().login.WorkDate = date;
}

void MDIFormMain::onRemTick() {
  // Five ticks are only counted, taking remTicks_ from 0 to 5, and the sixth gets to the check and
  // sets it back to 0. With a tick a minute, the diary comes up every six minutes.
  if (remTicks_ < 5) {
    ++remTicks_;
    return;
  }
  QAction* enabled = menuAction(QStringLiteral("DiaryEnabled"));
  if (enabled && enabled->isChecked()) CheckDiary();
  remTicks_ = 0;
}

void MDIFormMain::closeEvent(QCloseEvent* event) {
  if (programEnding()) {
    event->accept();
    return;
  }
  // Ignoring the event first means that a return below leaves the window open; the way out goes
  // through EndProgram.
  event->ignore();
  runReported([] { DeletePdfFiles(WorkingFilesFolder()); });
  // The second button is the default, so a hasty Enter keeps the program open.
  if (StageAndShowMsg(QStringLiteral("האם את/ה בטוח/ה שברצונך לצאת מהתוכנה ?"),
                      msg::Question | msg::YesNo | msg::DefaultButton2 | msg::Rtl, QStringLiteral("יציאה")) != MsgYes)
    return;
  const QString stars(49, QLatin1Char('*'));
  const QString backupQuestion = stars + QStringLiteral("\n\n") +
                                 QStringLiteral("****** האם ברצונך לבצע גיבוי אוטומטי לנתונים ?   *****") +
                                 QStringLiteral("\n\n") + stars;
  // The answer decides only about the backup, which is made before the program ends; No does not
  // cancel the exit.
  if (MsgBox(backupQuestion, msg::Question | msg::YesNo | msg::DefaultButton2 | msg::RightAlign,
             QStringLiteral("גיבוי")) == MsgYes) {
    ArjBackup(AutomaticBackupDatabases(ctx().paths));
  }
  EndProgram();
}

}  // namespace gvia
