/*
 * Carries out the clicks of the main window's menu. Most commands only ask WindowRegistry for a
 * window by its name, some adding a word that selects a mode. Compacting, the bulk deletions and
 * the filling in of bank details go through aloneInOffice(), the last two also through
 * withProgress(), and give their closing message only if the work ran to its end. runReported()
 * turns a failure into a false result on which the callers stop. Database paths are read from
 * ctx() at each click, but the constructor reads MainDirPath once to place the presence file, so
 * ctx() must be filled before the object is made.
 */
#include "shell/ui/MainCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/files/OutsidePrograms.h"
#include "core/files/Processes.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/text/TextHelpers.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "schema/builders/Indexes.h"
#include "shell/BankSetup.h"
#include "shell/KontCleanup.h"
#include "shell/OfficePresence.h"
#include "shell/Login.h"
#include "shell/OfficeDatabases.h"
#include "shell/OfficeSecrets.h"
#include "shell/ui/TryWait.h"

#include <QComboBox>
#include <QTimer>
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormBackup.h"
#include "shell/ui/FormCalander.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSysInfo.h"
#include "shell/ui/FormAimdot.h"
#include "shell/ui/FormPrinterSet.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Added to the questions of compact() and deleteDoubleRows(). It only asks the user; the refusal
// itself happens in aloneInOffice().
const QString kLeaveOtherStations = u"*** חשוב : יש לצאת מהתוכנה משאר העמדות לפני ביצוע הבדיקה!"_s;

// DefaultButton2 puts the default on No, so a stray Enter does not start a long or destructive
// command. Callers compare the result with MsgYes, so any other answer stops them.
int askYesNo(const QString& prompt, const QString& title) {
  return StageAndShowMsg(prompt, msg::Question | msg::YesNo | msg::DefaultButton2 | msg::Rtl, title);
}

// Runs a command that needs the office to itself; another workstation logged in is said in
// the command's own title and nothing is done. Returns true when the work ran to its end.
bool aloneInOffice(WorkstationPresence* own, const QString& title, const std::function<void()>& work) {
  // Stays false both when the office could not be had and when the work failed. In either case the
  // user has already been told, so callers return on false without a message of their own.
  bool done = false;
  try {
    // Lives until the end of the try block, so the whole of the work runs under it. It is given
    // this workstation's own presence as well, which may not be taken back afterwards; the
    // constructor's retry timer sees to that case.
    OfficeToItself alone(presenceFilePath(ctx().paths.MainDirPath), own);
    done = runReported(work);
  } catch (const OtherWorkstationsLoggedIn& e) {
    MsgRtl(e.description(), title, msg::Exclamation);
  } catch (const GviaError& e) {
    // The presence file itself cannot serve as a lock: nothing ran.
    MsgRtl(e.description(), title, msg::Critical);
  }
  return done;
}

}  // namespace

// The window becomes the QObject parent, so Qt deletes the commands together with it and no other
// owner may.
MainCommands::MainCommands(MDIFormMain* window) : QObject(window), window_(window) {
  // mainCommands() looks the object up by exactly this name, so the two strings must change
  // together.
  setObjectName(u"MainCommands"_s);
  // The commands call these members at click time, so a replacement assigned after construction
  // takes effect without further wiring.
  startProgram = [](const QString& program, const QStringList& arguments) {
    StartProgram(program, arguments);
  };
  findProgram = [](const QString& program) { return FindProgram(program); };
  askPassword = [this](const QString& prompt, const QString& title, bool* ok) {
    return QInputDialog::getText(window_, title, prompt, QLineEdit::Password, QString(), ok);
  };

  const QString mainDir = ctx().paths.MainDirPath;
  // The file path is built only when the main directory is set and exists; otherwise the presence
  // is made with an empty path. The object therefore exists in either case, and presence_.get()
  // can be passed on without a null check.
  presence_ = std::make_unique<WorkstationPresence>(
      !mainDir.isEmpty() && QDir(mainDir).exists() ? presenceFilePath(mainDir) : QString());
  // A presence that cannot be taken (another has the office to itself, or its file cannot serve
  // as a lock: the login said why) is taken again by the retries below.
  const auto takePresence = [this](int waitMs) {
    // The same lambda serves as the timer's slot, and Qt does not support exceptions thrown out of
    // a slot into its event loop, so a failed attempt has to end here.
    try {
      presence_->take(waitMs);
    } catch (const GviaError&) {
    }
  };
  // The first attempt allows a wait of 2000 ms. The retries pass 0 because they run on the
  // window's own thread, where a wait would freeze the interface every time.
  takePresence(2000);
  // A presence lost (not taken back after a command that had the office to itself, because
  // another workstation began one meanwhile) is taken again as soon as it can be.
  presenceRetry_ = new QTimer(this);
  // One attempt a minute. Nothing stops this timer, so take() is also called while the presence is
  // already held and has to tolerate that.
  presenceRetry_->setInterval(60000);
  // The lambda is copied into the connection because the local one ends with the constructor.
  // Naming this as the context object breaks the connection when the commands are destroyed, so
  // the captured pointer is not used after that.
  connect(presenceRetry_, &QTimer::timeout, this, [takePresence] { takePresence(0); });
  presenceRetry_->start();
}

// Defined here and not in the header because unique_ptr needs the complete WorkstationPresence to
// delete it, and the header only declares that class.
MainCommands::~MainCommands() = default;

// Searches the window's children by type and object name. The result is null when the window has
// no commands object, for instance before its menus are made.
MainCommands* mainCommands(const MDIFormMain* window) {
  return window->findChild<MainCommands*>(u"MainCommands"_s);
}

void MainCommands::showWindow(QWidget* form) { ShowWindow(form); }

// Allows one attempt per call: a wrong code ends the command, and the user has to click again. The
// code is loaded afresh each time, so a changed code applies from the next prompt on. A load
// failure or an unset code ends the call before anything is asked.
bool MainCommands::askAdminCode() {
  AdminCode code;
  if (!runReported([&] { code = LoadAdminCode(ctx().paths.MainMdbPath); })) return false;
  if (!code.isSet()) {
    MsgRtl(adminCodeNotSetText(), u"סיסמת מנהל"_s, msg::Exclamation);
    return false;
  }
  bool ok = false;
  const QString typed = askPassword(u"הכנס סיסמה"_s, u"סיסמת מנהל"_s, &ok);
  if (!ok || typed.isEmpty()) return false;
  // Comes after the typing but before the comparison, so while the wait is refused the user does
  // not learn whether the code was right, and the attempt is not counted.
  if (!passTryWait(window_, ctx().login.AimdaNum)) return false;
  if (!matchesAdminCode(typed, code, AdminCodeComparison::AsText)) {
    countTry(ctx().login.AimdaNum, false);
    MsgBox(u"סיסמה שגויה! נסה שוב."_s);
    return false;
  }
  // Success is recorded too, under the same user number as the failures, so that the count kept
  // for that user learns of both outcomes.
  countTry(ctx().login.AimdaNum, true);
  return true;
}

// Hands the work a callback taking position and total, and shows the bar only while the work runs.
// The failure is reported and swallowed here, so a caller nested in aloneInOffice() must turn a
// false result into an exception again.
bool MainCommands::withProgress(const std::function<void(const std::function<void(int, int)>&)>& work) {
  QProgressBar* bar = window_->progressBar();
  bar->setMinimum(0);
  bar->setValue(0);
  bar->setVisible(true);
  const bool done = runReported([&] {
    work([bar](int position, int total) {
      // The maximum is set before the value because QProgressBar ignores a value outside its
      // range: with an old maximum of 10, a report of 50 out of 200 would be lost. A total of 0
      // becomes 1, since a range of 0 to 0 would show the endless busy animation.
      bar->setMaximum(std::max(total, 1));
      bar->setValue(position);
      // Lets the bar repaint while the work holds the thread. User input stays queued, so no
      // second command can be clicked in the middle, but timers and other events do run.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
  bar->setVisible(false);
  return done;
}

// ---- Diary, programs and system menus -------------------------------------------------

void MainCommands::Calander_Click() {
  // The calendar is rebuilt and refilled on each click, also when it is already open, and the date
  // is set last. A day the user had moved to is thus replaced by the current working date.
  FormCalander* calendar = formInstance<FormCalander>();
  showWindow(calendar);
  calendar->BuildCal();
  calendar->FillCalander();
  calendar->setValue(ctx().login.WorkDate);
}

// Passes the two replaceable members and not the global functions, so a substitute put in their
// place is used here as well.
void MainCommands::Calculator_Click() { StartCalculator(u"מחשבון"_s, findProgram, startProgram); }

void MainCommands::Folders_Click() { showWindow(formInstance<FormSetFolders>()); }

// The form is made first and handed to the guard; there is no showWindow() here, so showing it is
// left to FormAdminPass. The other guarded commands work the same way.
void MainCommands::UserSetup_Click() { FormAdminPass::Guard(formInstance<FormUser>(), false, window_); }

void MainCommands::PrinetrSetup_Click() { showWindow(formInstance<FormPrinterSet>()); }

void MainCommands::TUserSetup_Click() { FormAdminPass::Guard(formInstance<FormTUserSetup>(), true, window_); }

void MainCommands::Aimdot_Click() { FormAdminPass::Guard(formInstance<FormAimdot>(), false, window_); }

// Windows opened through the registry are known here only by a string, which spares this code
// their headers. The compiler cannot notice a misspelled name, so a renamed window must be changed
// here by hand.
void MainCommands::Tables_Click() { WindowRegistry::open(u"FormSogim"_s, window_); }

void MainCommands::FixAllProg_Click() { WindowRegistry::open(u"FormFixProg"_s, window_); }

void MainCommands::Up_Tables_KontTv_Click() { WindowRegistry::open(u"FormUpTablesKontTV"_s, window_); }
void MainCommands::EnterTik_Click() { WindowRegistry::open(u"FormPickTik"_s, window_); }
void MainCommands::TransfareTik_Click() { WindowRegistry::open(u"FormTransfare"_s, window_); }
void MainCommands::IndexTFiles_Click() { WindowRegistry::open(u"FormIndexTFiles"_s, window_); }
void MainCommands::ArchiveTikim_Click() { WindowRegistry::open(u"FormIndexTFilesSimon"_s, window_, u"A"_s); }
void MainCommands::MZocimIndex_Click() { WindowRegistry::open(u"FormIndexTZocim"_s, window_); }
// Opens the same window as MZocimIndex_Click(), told apart only by the mode word.
void MainCommands::TikimToZoci_Click() { WindowRegistry::open(u"FormIndexTZocim"_s, window_, u"TikimToZoci"_s); }
void MainCommands::MHiavimIndex_Click() { WindowRegistry::open(u"FormIndexTHiavim"_s, window_); }
void MainCommands::TInform_Click() { WindowRegistry::open(u"FormTInform"_s, window_); }
void MainCommands::TikshoritCompareTikim_Click() { WindowRegistry::open(u"FormTCompareTikim"_s, window_); }
void MainCommands::TikshoritSet_Click() {
  // Uses instance() and not open(), because open() would bring the window up before the password
  // was asked.
  FormAdminPass::Guard(WindowRegistry::instance(u"FormAdminKont"_s), true, window_);
}
void MainCommands::MailRcv_Click() { WindowRegistry::open(u"FormMail"_s, window_); }
void MainCommands::Airoa_Click() { WindowRegistry::open(u"FormOldMail"_s, window_); }
void MainCommands::MFilesBuild_Click() { WindowRegistry::open(u"FormHakama"_s, window_); }
void MainCommands::LishkaZero_Click() { WindowRegistry::open(u"FormLishkaZeroMail"_s, window_); }

void MainCommands::PtihatTikim_Click() { WindowRegistry::open(u"FormShedorToHozlp"_s, window_); }

void MainCommands::TIkul3_Click() { WindowRegistry::open(u"FormAicol"_s, window_); }

void MainCommands::TIkul4_Click() { WindowRegistry::open(u"FormAicol"_s, window_, u"many"_s); }

void MainCommands::AicolSend_Click() { WindowRegistry::open(u"FormAicolSend"_s, window_); }

void MainCommands::LishkaZeroAicol_Click() { WindowRegistry::open(u"FormLishkaZeroAicol"_s, window_); }

void MainCommands::NewFile_Click() { WindowRegistry::open(u"FormFiles"_s, window_, u"new"_s); }

void MainCommands::FileExist_Click() { WindowRegistry::open(u"FormFiles"_s, window_); }

void MainCommands::IndexFiles_Click() { WindowRegistry::open(u"FormIndexFiles"_s, window_); }

void MainCommands::Client_Click() { WindowRegistry::open(u"FormLakohot"_s, window_); }

void MainCommands::PhoneBook_Click() { WindowRegistry::open(u"FormPhoneBook"_s, window_); }

// FormIndexLakoh serves nine commands, and this third argument alone tells it which one was
// clicked. The words are passed exactly as spelled, ReportTolLakoh included, so a change has to be
// made in the window as well.
void MainCommands::IndexLakoh_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"IndexForLakoh"_s); }

void MainCommands::ReportTikimToLakoh_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"ReportTolLakoh"_s); }

void MainCommands::LakohTshlom_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"TshlomLakoh"_s); }
void MainCommands::LakohTikTshlom_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"TshlomTikLakoh"_s); }
void MainCommands::LakohRecozSchar_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"RecozLakohTAS"_s); }
void MainCommands::LakohRecozPikadon_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"RecozLakohTAP"_s); }
void MainCommands::LakohRecozHosaot_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"RecozLakohTAH"_s); }
void MainCommands::ChecksToLakoh_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"ChecksToLakoh"_s); }
void MainCommands::ReportFiles_Click() { WindowRegistry::open(u"FormReportFiles"_s, window_); }
void MainCommands::MReportPeula_Click() { WindowRegistry::open(u"FormReportMPeula"_s, window_); }
void MainCommands::TikimPskdinLehayom_Click() { WindowRegistry::open(u"FormReportTikiPskdin"_s, window_); }

void MainCommands::CopyLakohFiles_Click() { WindowRegistry::open(u"FormIndexLakoh"_s, window_, u"CopyLakohFiles"_s); }

void MainCommands::Lawyers_Click() { WindowRegistry::open(u"FormAdv"_s, window_); }

// Both end in the letterhead editor for the lawyer chosen in the search.
void MainCommands::IndexAdv_Click() { WindowRegistry::open(u"FormIndexAdv"_s, window_); }

void MainCommands::SystemLogo_Click() { WindowRegistry::open(u"FormIndexAdv"_s, window_); }

void MainCommands::SwitchLakohToTik_Click() { WindowRegistry::open(u"FormReplaceTikimLakoh"_s, window_); }

void MainCommands::MoveTikimToLakoh_Click() { WindowRegistry::open(u"FormChangeData"_s, window_); }

void MainCommands::DelLakohFilesNotLakoh_Click() { WindowRegistry::open(u"FormDelTikimPnemi"_s, window_); }

void MainCommands::Sherokh_Click() { WindowRegistry::open(u"FormSherokh"_s, window_); }

// The chooser keeps the file its load found; only the debtor box is set.
void MainCommands::HozlpDocs_Click() { WindowRegistry::open(u"FormTfasim"_s, window_); }

void MainCommands::TfasimToMany_Click() { WindowRegistry::open(u"FormTfasimToMany"_s, window_); }

void MainCommands::FormsRTF_Click() { WindowRegistry::open(u"FormFormsRTF"_s, window_); }

void MainCommands::FormsEditWithRTF_Click() { WindowRegistry::open(u"FormRichTextMake"_s, window_); }

void MainCommands::IndexZocim_Click() { WindowRegistry::open(u"FormIndexZocim"_s, window_); }

void MainCommands::IndexHiavim_Click() { WindowRegistry::open(u"FormIndexHiavim"_s, window_); }

void MainCommands::Kvoiem_Click() { WindowRegistry::open(u"FormKvoiem"_s, window_); }

void MainCommands::SctShtr_Click() { WindowRegistry::open(u"FormSctShr"_s, window_); }

void MainCommands::SctPsk_Click() { WindowRegistry::open(u"FormSctPsk"_s, window_); }

void MainCommands::UpdateTables_Click() { WindowRegistry::open(u"FormTAB_DAT"_s, window_); }

void MainCommands::DataConvert_Click() { WindowRegistry::open(u"FormFixDb"_s, window_); }

void MainCommands::BankHapSendData_Click() { WindowRegistry::open(u"FormBankHapoalem"_s, window_); }
void MainCommands::SendToBank_Click() { WindowRegistry::open(u"FormAdvBankSend"_s, window_); }
void MainCommands::Adv_Details_Click() { WindowRegistry::open(u"FormAdvBnk"_s, window_); }
void MainCommands::SwitchToBank_Click() { WindowRegistry::open(u"FormSwitchToBank"_s, window_); }
void MainCommands::GetBankFiles_Click() { WindowRegistry::open(u"FormAdvBankRecv"_s, window_); }
void MainCommands::IndexBankFiles_Click() { WindowRegistry::open(u"FormBankTiks"_s, window_); }
void MainCommands::BankReport_Click() { WindowRegistry::open(u"FormBankReport"_s, window_); }
void MainCommands::ImportFromRashotShedor_Click() { WindowRegistry::open(u"FormImportRashotShedor"_s, window_); }

void MainCommands::CopyDataFromFile_Click() { WindowRegistry::open(u"FormCopyMdbData"_s, window_); }

void MainCommands::GetZimrakData_Click() { WindowRegistry::open(u"FormZimrak"_s, window_); }

void MainCommands::ZimrakBadPeolot_Click() { WindowRegistry::open(u"FormZimrakBadPeolot"_s, window_); }

void MainCommands::MTables_Click() { WindowRegistry::open(u"FormTables"_s, window_); }

// The card of the current (or last) file; a file of type "00" goes to the file form instead.
void MainCommands::Query2_Click() { WindowRegistry::open(u"FormQuery2"_s, window_, u"main"_s); }

void MainCommands::DiaryNew_Click() { WindowRegistry::open(u"FormDiary"_s, window_, u"new"_s); }

void MainCommands::DiaryIndex_Click() { WindowRegistry::open(u"FormIndexDiary"_s, window_); }

void MainCommands::DiaryList_Click() { WindowRegistry::open(u"FormRemind"_s, window_); }

void MainCommands::TremindReports_Click() { WindowRegistry::open(u"FormTReminds"_s, window_); }
void MainCommands::TReports_Click() { WindowRegistry::open(u"FormTReports"_s, window_); }
void MainCommands::TReportsAlich_Click() { WindowRegistry::open(u"FormTReportAlich"_s, window_); }
void MainCommands::MReportHodaot_Click() { WindowRegistry::open(u"FormHatakhDate"_s, window_); }
void MainCommands::MReportZecoi_Click() { WindowRegistry::open(u"FormHatakhDate"_s, window_, u"movements"_s); }
void MainCommands::TRemarks2Report_Click() {
  // Goes through the office password, unlike the windows behind Guard(), which makes it a separate
  // entry of FormAdminPass.
  FormAdminPass::GuardByOfficePassword(WindowRegistry::instance(u"FormReportRemarks2"_s), window_);
}

void MainCommands::CSystemDate_Click() { window_->ChangeWorkDate(); }

void MainCommands::Fixes_Click() {
  // Fixes_Click() and FixKont_Click() open the same window; the database path in the request
  // decides which database it is opened for.
  WindowRegistry::open(u"FormFixes"_s, WindowRequest{window_, {}, ctx().paths.MainMdbPath, nullptr});
}

void MainCommands::FixKont_Click() {
  WindowRegistry::open(u"FormFixes"_s, WindowRequest{window_, {}, ctx().paths.KontMdbPath, nullptr});
}

void MainCommands::BuildIndex_Click() {
  if (askYesNo(u"האם ברצונך בבנית קבצי האינדקס מחדש ?"_s, u"בנית קבצי אינדקס מחדש"_s) != MsgYes) return;
  // Collects the indexes that could not be built, from both databases. They do not count as a
  // failed run, which is why ran and failures are checked separately below.
  QList<IndexFailure> failures;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ran = runReported([&] {
    // Both rebuilds share one runReported() call, so an exception in the main database's rebuild
    // means the second one is not started.
    failures = BuildMainIndexes();
    failures += BuildKontIndexes();
  });
  // Override cursors form a stack, so each set needs its restore. It stands before the early
  // return and the messages, so that neither leaves the wait cursor behind.
  QApplication::restoreOverrideCursor();
  if (!ran) return;
  if (!failures.isEmpty()) {
    // The notice of success is only for a rebuild that made every index.
    QStringList lines{u"בניית האינדקס לא הושלמה. האינדקסים הבאים לא נבנו:"_s};
    for (const IndexFailure& f : failures)
      lines << u"%1.%2 - (%3) %4"_s.arg(f.table, f.index).arg(f.number).arg(f.description);
    MsgRtl(lines.join(u'\n'), u"בניית קבצי אינדקס"_s, msg::Critical);
    return;
  }
  MsgRtl(u"בניית האינדקס התבצעה בהצלחה."_s, u"בניית קבצי אינדקס"_s, msg::Information);
}

// With ask false the work starts at once, with no question and no wait cursor, and a refusal is
// shown under doneTitle. With ask true only a Yes goes on. After a failure doneText is not shown,
// because the reason has been given already.
void MainCommands::compact(const QString& path, bool ask, const QString& doneText, const QString& doneTitle) {
  const QString title = u"דחיסה ותיקון של קבצי הנתונים"_s;
  if (ask && askYesNo(u"האם ברצונך להתחיל תהליך דחיסה ותיקון של קבצי הנתונים כעת ?(התהליך ייקח הרבה זמן)"_s +
                          u"\n"_s + kLeaveOtherStations,
                      title) != MsgYes)
    return;
  if (ask) QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool done = aloneInOffice(presence_.get(), ask ? title : doneTitle, [&] { CompactMdb(path); });
  if (ask) QApplication::restoreOverrideCursor();
  if (done) MsgRtl(doneText, doneTitle, msg::Information);
}

void MainCommands::CompactAndRepairMain_Click() {
  compact(ctx().paths.MainMdbPath, true, u"תהליך הדחיסה והתיקון של קבצי הנתונים הסתיים בהצלחה!"_s,
          u"דחיסה ותיקון של קבצי הנתונים"_s);
}

void MainCommands::CompactAndRepairKont_Click() {
  compact(ctx().paths.KontMdbPath, true, u"תהליך הדחיסה והתיקון של קבצי הנתונים הסתיים בהצלחה!"_s,
          u"דחיסה ותיקון של קבצי הנתונים"_s);
}

void MainCommands::CompactKontMdb_Click() {
  compact(ctx().paths.KontMdbPath, false, u"הדחיסה הסתיימה בהצלחה!"_s, u"דחיסת קובץ נתונים Kont.db"_s);
}

void MainCommands::BackupAuto_Click() { ArjBackup(AutomaticBackupDatabases(ctx().paths)); }

void MainCommands::BackupManual_Click() { showWindow(formInstance<FormBackup>()); }

void MainCommands::BuildBankTables_Click() {
  // A new office first takes in the Execution Office's tables: said before anything is asked.
  if (const QString why = BankTablesMissingSource(ctx().paths.KontTvMdbPath); !why.isEmpty()) {
    MsgBox(why, msg::Exclamation | msg::Rtl, u"בניית טבלאות הבנק"_s);
    return;
  }
  if (!askAdminCode()) return;
  BankTablesBuilt built;
  // A failure ends the command here. Missing rate tables or uncopied codes are no failure: they
  // come back in built, are announced one by one, and then decide the closing message. With two
  // rate tables missing and 12 codes copied, two notices appear and the last message lists both
  // names on one line.
  if (!runReported([&] { built = BuildBankTables(ctx().paths.MainMdbPath, ctx().paths.KontTvMdbPath); }))
    return;
  for (const QString& name : built.missingRates)
    MsgBox(u"אין טבלה כזאת!"_s + u" טבלת הבנק \""_s + name + u"\" לא נבנתה מחדש ונשארה כפי שהייתה."_s);
  if (built.codesCopied == 0)
    MsgBox(u"בקובץ קודי הפעולות של הבנק (BANK_SOGPEOLA) אין קודים לתיקי בנק (סוג תיק 77), ולכן קודי הפעולות "
           u"של תיקי הבנק לא שונו."_s,
           msg::Exclamation | msg::Rtl, u"בניית טבלאות הבנק"_s);
  // What was left as it was is said again at the end, in place of a success.
  QStringList left;
  if (!built.missingRates.isEmpty()) left << u"טבלאות בנק שלא נבנו מחדש: "_s + built.missingRates.join(u", "_s);
  if (built.codesCopied == 0) left << u"קודי הפעולות של תיקי הבנק לא שונו"_s;
  if (left.isEmpty())
    MsgBox(u"הבנייה הסתיימה בהצלחה !!"_s);
  else
    MsgBox(u"הבנייה הסתיימה, אך לא הושלמה:\n"_s + left.join(u'\n'), msg::Exclamation | msg::Rtl,
           u"בניית טבלאות הבנק"_s);
}

void MainCommands::PutAdvBankToHiav01_Click() {
  if (!askAdminCode()) return;
  const AppContext& c = ctx();
  bool anyFile = false;
  if (!runReported([&] {
        // With no rows in TIK the command ends without a message, before the other workstations
        // matter. The count only reads, so it is done without having the office to itself.
        anyFile = Database::open(c.paths.KontMdbPath).scalar(u"SELECT count(*) FROM TIK"_s).toInt() > 0;
      }))
    return;
  if (!anyFile) return;
  int changed = 0;
  const bool done = aloneInOffice(presence_.get(), u"הזנת פרטי בנק"_s, [&] {
    if (!withProgress([&](const auto& progress) {
          changed = PutAdvBankToHiav01(c.paths.KontMdbPath, c.paths.MainMdbPath, progress);
        }))
      throw GviaError(err::Cancelled, {});
  });
  if (!done) return;
  // Said as it happened: how many main debtors took the bank details, or that none did.
  if (changed > 0)
    MsgBox(u"השינוי הסתיים בהצלחה!\nפרטי הבנק הוזנו ל-%1 חייבים עיקריים."_s.arg(changed));
  else
    MsgBox(u"לא הוזנו פרטי בנק: לאף תיק בתקשורת שיש לו פרטי בנק אין תיק פנימי באותו מספר הוצל\"פ "
           "עם חייב."_s,
           msg::Exclamation | msg::Rtl, u"הזנת פרטי בנק"_s);
}

// ---- Communication menu ---------------------------------------------------------------

void MainCommands::MailProg_Click() {
  // Copied out of the recordset so that the setting outlives it. hasRow keeps a missing FOLDERS
  // row, which ends the command silently, apart from a row with an empty setting, which leads to
  // the offer to choose a program.
  QString setting;
  bool hasRow = false;
  if (!runReported([&] {
        const Recordset folders =
            OpenQuery(ctx().paths.LocalMdbPath, u"SELECT MAIL_PROG FROM FOLDERS LIMIT 1"_s);
        hasRow = folders.recordCount() > 0;
        if (hasRow) setting = folders.text(u"MAIL_PROG"_s);
      }))
    return;
  if (!hasRow) return;
  const ProgramCommand command = MailProgramCommand(setting);
  if (command.program.isEmpty()) {
    if (MsgBox(u"עוד לא קבעת את תוכנת הדואר,האם ברצןנך לקבע אותה עכשיו?"_s, msg::YesNo, u"תוכנת דואר"_s) !=
        MsgYes)
      return;
    FormSetFolders* settings = formInstance<FormSetFolders>();
    showWindow(settings);
    // The lookup may yield null, in which case the settings window simply stays open. Otherwise
    // the whole text is selected, so that typing replaces it.
    if (QLineEdit* box = settings->TextDataFolder(9)) {
      box->setFocus();
      box->selectAll();
    }
    return;
  }
  // A failed start is reported here and does not escape from the click.
  runReported([&] { startProgram(command.program, command.arguments); });
}

// One flow for two cleanups: true removes duplicate proceedings, which takes both the Kont and the
// Alich database, false removes duplicate decisions and takes Kont alone. The flag also picks the
// wording of each message.
void MainCommands::deleteDoubleRows(bool proceedings) {
  const QString question =
      proceedings
          ? u"האם ברצונך להתחיל תהליך בדיקה ומחיקת הליכים כפולים בכל התיקים כעת ?(התהליך ייקח הרבה זמן)"_s
          : u"האם ברצונך להתחיל תהליך בדיקה ומחיקת החלטות כפולות בכל התיקים כעת ?(התהליך ייקח הרבה זמן)"_s;
  const QString title =
      proceedings ? u"מחיקת הליכים כפולים בכל התיקים"_s : u"מחיקת החלטות כפולות בכל התיקים"_s;
  if (askYesNo(question + u"\n"_s + kLeaveOtherStations, title) != MsgYes) return;
  const AppContext& c = ctx();
  DoubleRowsResult result;
  const bool done = aloneInOffice(presence_.get(), title, [&] {
    const bool ran = withProgress([&](const auto& progress) {
      result = proceedings ? AlichDelDoubleRecsAllTikim(c.paths.KontMdbPath, c.paths.AlichMdbPath, progress)
                           : HahlataDelDoubleRecsAllTikim(c.paths.KontMdbPath, progress);
    });
    // Same rule as in PutAdvBankToHiav01_Click(): without this, a broken run would leave result
    // unfilled and could be announced as having found no duplicates.
    if (!ran) throw GviaError(err::Cancelled, {});
  });
  if (!done) return;
  if (result.files == 0) {
    MsgRtl(proceedings ? u"אין הליכים כפולים בתיקים!"_s : u"אין החלטות כפולות בתיקים!"_s,
           proceedings ? u"הליכים כפולים בתיקים"_s : u"החלטות כפולות בתיקים"_s, msg::Information);
    return;
  }
  // Names the rows first and the files second: 12 rows in 3 files reads as 12 duplicate rows
  // deleted out of 3 files.
  MsgRtl(
      u"הבדיקה הסתיימה בהצלחה. נמחקו "_s + QString::number(result.rows) +
          (proceedings ? u" שורות כפולות בהליכים בתיקים מתוך "_s : u" שורות כפולות בהחלטות בתיקים מתוך "_s) +
          QString::number(result.files) + u" תיקים !"_s,
      proceedings ? u"בדיקת הליכים כפולים"_s : u"בדיקת החלטות כפולות"_s, msg::Exclamation);
}

void MainCommands::AlichDelDoubleRecsAllTikim_Click() { deleteDoubleRows(true); }

void MainCommands::HahlataDelDoubleRecsAllTikim_Click() { deleteDoubleRows(false); }

// Deletes by creditors when true, by debtors when false; the flag selects the table name ZOCI or
// HAIAV. Counting and deleting must be given the same one, or the question would announce other
// files than the run removes.
void MainCommands::deleteFilesByParty(bool creditors) {
  if (!askAdminCode()) return;
  const QString title =
      creditors ? u"מחיקת תיקים - לפי זוכים לא מסומנים"_s : u"מחיקת תיקים - לפי חייבים לא מסומנים"_s;
  const QString warning = creditors ? u"זהירות! כל התיקים שבהם הזוכה לא מסומן יימחקו."_s
                                    : u"זהירות! כל התיקים שבהם החייב לא מסומן יימחקו."_s;
  const AppContext& c = ctx();
  // The question says how many files go: with no mark set, every file of the office would.
  UnmarkedFilesCount toDelete;
  if (!runReported([&] {
        toDelete = CountFilesOfUnmarkedParties(c.paths.KontMdbPath, creditors ? u"ZOCI"_s : u"HAIAV"_s);
      }))
    return;
  if (toDelete.deleted == 0) {
    MsgRtl(u"אין תיקים למחיקה!"_s, u"מחיקת תיקים"_s, msg::Critical);
    return;
  }
  // The question names the mark the run goes by and the files it takes.
  const QString rule = creditors
                           ? u"נמחק כל תיק שאף זוכה שלו אינו מסומן (X) ב'אינדקס זוכים'."_s
                           : u"נמחק כל תיק שאף חייב שלו אינו נבחר (F9=X) ב'אינדקס חייבים'; מצב החייב (סגור, בארכיון) אינו בחירה."_s;
  // The two arg() calls bind to this one literal only, so percent signs in the file list are left
  // alone. With 3 of 40 files affected it says that 3 out of 40 will be deleted. The list is
  // limited to 20 entries, with a closing line for the rest, to keep the question on the screen.
  const QString counted = u"\n"_s + rule + u"\nיימחקו %1 מתוך %2 התיקים בתקשורת:\n"_s.arg(toDelete.deleted).arg(toDelete.all) +
                          FirstLines(toDelete.files, 20, u"ועוד %1 תיקים."_s) + u"\nהאם ברצונך להמשיך?"_s;
  if (askYesNo(warning + counted, title) != MsgYes) return;
  // Counted anew by the deletion itself. The office is taken only after the answer, so other
  // workstations may have changed marks or files since the question, and the number can differ
  // from the announced one or be 0.
  int count = 0;
  const bool done = aloneInOffice(presence_.get(), title, [&] {
    const bool ran = withProgress([&](const auto& progress) {
      count = DeleteFilesOfUnmarkedParties(c.paths.KontMdbPath, c.paths.AlichMdbPath,
                                           creditors ? u"ZOCI"_s : u"HAIAV"_s, progress);
    });
    if (!ran) throw GviaError(err::Cancelled, {});
  });
  if (!done) return;
  if (count > 0)
    MsgRtl(u"נמחקו : "_s + QString::number(count) + u" תיקים בהצלחה!"_s, u"מחיקת תיקים"_s, msg::Information);
  else
    MsgRtl(u"אין תיקים למחיקה!"_s, u"מחיקת תיקים"_s, msg::Critical);
}

void MainCommands::DelZocimNotSigned_Click() { deleteFilesByParty(true); }

void MainCommands::DelHiavimNotSigned_Click() { deleteFilesByParty(false); }

// ---- Help menu ------------------------------------------------------------------------

void MainCommands::SystemInfo_Click() { showWindow(formInstance<FormSysInfo>()); }

void MainCommands::About_Click() { showWindow(formInstance<FormAbout>()); }

void MainCommands::Update_Click() {
  const QString text =
      u"האם ברצונך לבדוק את העדכונים אם קיימים ?\n(צריך חיבור אינטרנט פעיל)\n"
      "* התוכנה תיסגר ברגע שמתחילים בבדיקה!"_s;
  if (MsgBox(text, msg::Exclamation | msg::YesNo | msg::DefaultButton2 | msg::Rtl,
             u"בדיקת עדכונים למערכת"_s) != MsgYes)
    return;
  // Without a browser the program stays open: it says so, and there is nothing to wait for.
  if (!OpenWebAddress(ctx().web.UpdatePageUrl, u"בדיקת עדכונים למערכת"_s)) return;
  EndProgram();
}

// The result is not needed here, because unlike Update_Click() nothing has to follow once the
// browser is open.
void MainCommands::RemoteControl_Click() { OpenWebAddress(ctx().web.RemoteSupportUrl, u"שליטה מרחוק"_s); }

void MainCommands::HomeSite_Click() { OpenWebAddress(ctx().web.HomePageUrl, u"אתר הבית"_s); }

void MainCommands::MyTool_Click() {
  QToolBar* toolbar = window_->findChild<QToolBar*>(u"ToolbarMain"_s);
  QAction* item = window_->menuAction(u"MyTool"_s);
  if (!toolbar || !item) return;
  // isHidden() reads the toolbar's own state, whereas a negated isVisible() would also be true
  // while the main window itself is not shown. The menu text then names the next action: after
  // showing the toolbar it offers to hide it.
  const bool show = toolbar->isHidden();
  toolbar->setVisible(show);
  item->setText(show ? u"העלם סרגל"_s : u"הצג סרגל"_s);
}

}  // namespace gvia
