#include "shell/ui/MainCommands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "conversion/ui/FormCopyMdbData.h"
#include "conversion/ui/FormFixDb.h"
#include "bank/arab/ui/FormBankReport.h"
#include "bank/hapoalim/ui/FormBankHapoalem.h"
#include "bank/leumi/ui/FormAdvBankSend.h"
#include "bank/leumi/ui/FormAdvBnk.h"
#include "bank/leumi/ui/FormSwitchToBank.h"
#include "bank/leumi/ui/FormAdvBankRecv.h"
#include "bank/leumi/ui/FormBankTiks.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "conversion/ui/FormZimrak.h"
#include "conversion/ui/FormZimrakBadPeolot.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/files/Processes.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "schema/builders/Indexes.h"
#include "schema/ui/FormFixes.h"
#include "shell/BankSetup.h"
#include "shell/KontCleanup.h"
#include "shell/OfficePresence.h"
#include "shell/Login.h"
#include "shell/OfficeSecrets.h"
#include "shell/ui/TryWait.h"
#include "shell/OutsidePrograms.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "comm/files/ui/FormIndexTFiles.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/files/ui/FormIndexTZocim.h"
#include "comm/files/ui/FormAdminKont.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormTCompareTikim.h"
#include "comm/files/ui/FormTInform.h"
#include "comm/files/ui/FormTransfare.h"
#include "comm/files/ui/FormUpTablesKontTV.h"
#include "comm/mail/ui/FormHakama.h"
#include "comm/mail/ui/FormLishkaZeroMail.h"
#include "comm/transmit/ui/FormAicol.h"
#include "comm/transmit/ui/FormAicolSend.h"
#include "comm/transmit/ui/FormLishkaZeroAicol.h"
#include "comm/transmit/ui/FormShedorToHozlp.h"
#include "comm/mail/ui/FormMail.h"
#include "comm/mail/ui/FormOldMail.h"
#include "diary/ui/DiaryWindows.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FormDelTikimPnemi.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "files/ui/FormReplaceTikimLakoh.h"
#include "forms/documents/ui/FormFormsRTF.h"
#include "forms/documents/ui/FormRichTextMake.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/FormTfasimToMany.h"
#include "parties/ui/PartySearchForm.h"
#include "revaluation/ui/FormSherokh.h"

#include <QComboBox>
#include <QTimer>
#include "reference/ui/FeeScaleForm.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTAB_DAT.h"
#include "reference/ui/FormTables.h"
#include "schema/ui/FormFixProg.h"
#include "shell/ui/FormAbout.h"
#include "reports/comm/ui/FormHatakhDate.h"
#include "reports/comm/ui/FormReportRemarks2.h"
#include "reports/comm/ui/FormTReportAlich.h"
#include "reports/comm/ui/FormTReports.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormBackup.h"
#include "shell/ui/FormCalander.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSysInfo.h"
#include "shell/ui/FormAimdot.h"
#include "reports/internal/ui/FormReportFiles.h"
#include "reports/internal/ui/FormReportMPeula.h"
#include "reports/internal/ui/FormReportTikiPskdin.h"
#include "shell/ui/FormPrinterSet.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kLeaveOtherStations = u"*** חשוב : יש לצאת מהתוכנה משאר העמדות לפני ביצוע הבדיקה!"_s;

int askYesNo(const QString& prompt, const QString& title) {
  return StageAndShowMsg(prompt, msg::Question | msg::YesNo | msg::DefaultButton2 | msg::Rtl, title);
}

// Runs a command that needs the office to itself; another workstation logged in is said in
// the command's own title and nothing is done. Returns true when the work ran to its end.
bool aloneInOffice(WorkstationPresence* own, const QString& title, const std::function<void()>& work) {
  bool done = false;
  try {
    OfficeToItself alone(presenceFilePath(ctx().paths.MainDirPath), own);
    done = runReported(work);
  } catch (const OtherWorkstationsLoggedIn& e) {
    MsgRtl(e.description(), title, msg::Exclamation);
  }
  return done;
}

}  // namespace

MainCommands::MainCommands(MDIFormMain* window) : QObject(window), window_(window) {
  setObjectName(u"MainCommands"_s);
  startProgram = [](const QString& program, const QStringList& arguments) {
    StartProgram(program, arguments);
  };
  findProgram = [](const QString& program) { return FindProgram(program); };
  askPassword = [this](const QString& prompt, const QString& title, bool* ok) {
    return QInputDialog::getText(window_, title, prompt, QLineEdit::Password, QString(), ok);
  };

  const QString mainDir = ctx().paths.MainDirPath;
  presence_ = std::make_unique<WorkstationPresence>(
      !mainDir.isEmpty() && QDir(mainDir).exists() ? presenceFilePath(mainDir) : QString());
  presence_->take();
  // A presence lost (not taken back after a command that had the office to itself, because
  // another workstation began one meanwhile) is taken again as soon as it can be.
  presenceRetry_ = new QTimer(this);
  presenceRetry_->setInterval(60000);
  connect(presenceRetry_, &QTimer::timeout, this, [this] { presence_->take(0); });
  presenceRetry_->start();
}

MainCommands::~MainCommands() = default;

MainCommands* mainCommands(const MDIFormMain* window) {
  return window->findChild<MainCommands*>(u"MainCommands"_s);
}

void MainCommands::showWindow(QWidget* form) {
  form->show();
  form->raise();
  form->activateWindow();
}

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
  if (!passTryWait(window_, ctx().login.AimdaNum)) return false;
  if (!matchesAdminCode(typed, code, AdminCodeComparison::AsText)) {
    countTry(ctx().login.AimdaNum, false);
    MsgBox(u"סיסמה שגויה! נסה שוב."_s);
    return false;
  }
  countTry(ctx().login.AimdaNum, true);
  return true;
}

bool MainCommands::withProgress(const std::function<void(const std::function<void(int, int)>&)>& work) {
  QProgressBar* bar = window_->progressBar();
  bar->setMinimum(0);
  bar->setValue(0);
  bar->setVisible(true);
  const bool done = runReported([&] {
    work([bar](int position, int total) {
      bar->setMaximum(std::max(total, 1));
      bar->setValue(position);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
  bar->setVisible(false);
  return done;
}

// ---- Diary, programs and system menus -------------------------------------------------

void MainCommands::Calander_Click() {
  FormCalander* calendar = formInstance<FormCalander>();
  showWindow(calendar);
  calendar->BuildCal();
  calendar->FillCalander();
  calendar->setValue(ctx().login.WorkDate);
}

void MainCommands::Calculator_Click() {
  // Whatever fails, nothing is said: a workstation without a calculator simply has none.
  for (const QString& name : CalculatorPrograms()) {
    const QString program = findProgram(name);
    if (program.isEmpty()) continue;
    try {
      startProgram(program, {});
    } catch (const GviaError&) {
    }
    return;
  }
}

void MainCommands::Folders_Click() { showWindow(formInstance<FormSetFolders>()); }

void MainCommands::UserSetup_Click() { FormAdminPass::Guard(formInstance<FormUser>(), false, window_); }

void MainCommands::PrinetrSetup_Click() { showWindow(formInstance<FormPrinterSet>()); }

void MainCommands::TUserSetup_Click() { FormAdminPass::Guard(formInstance<FormTUserSetup>(), true, window_); }

void MainCommands::Aimdot_Click() { FormAdminPass::Guard(formInstance<FormAimdot>(), false, window_); }

void MainCommands::Tables_Click() { ShowCodeTablesEditor(window_); }

void MainCommands::FixAllProg_Click() { showWindow(formInstance<FormFixProg>()); }

void MainCommands::Up_Tables_KontTv_Click() { showWindow(formInstance<FormUpTablesKontTV>()); }
void MainCommands::EnterTik_Click() { FormPickTik::ShowPicker(); }
void MainCommands::TransfareTik_Click() { FormTransfare::ShowTransfare(); }
void MainCommands::IndexTFiles_Click() { FormIndexTFiles::OpenFromMain(window_); }
void MainCommands::ArchiveTikim_Click() { FormIndexTFilesSimon::Open(u"A"_s, window_); }
void MainCommands::MZocimIndex_Click() { FormIndexTZocim::OpenFor(window_, ZociByName); }
void MainCommands::TikimToZoci_Click() { FormIndexTZocim::OpenTikimToZoci(window_); }
void MainCommands::MHiavimIndex_Click() { FormIndexTHiavim::OpenFor(window_, HaiavByName); }
void MainCommands::TInform_Click() { showWindow(formInstance<FormTInform>()); }
void MainCommands::TikshoritCompareTikim_Click() { showWindow(formInstance<FormTCompareTikim>()); }
void MainCommands::TikshoritSet_Click() { FormAdminPass::Guard(formInstance<FormAdminKont>(), true, window_); }
void MainCommands::MailRcv_Click() { showWindow(formInstance<FormMail>()); }
void MainCommands::Airoa_Click() { showWindow(formInstance<FormOldMail>()); }
void MainCommands::MFilesBuild_Click() { showWindow(formInstance<FormHakama>()); }
void MainCommands::LishkaZero_Click() { showWindow(formInstance<FormLishkaZeroMail>()); }

void MainCommands::PtihatTikim_Click() { showWindow(formInstance<FormShedorToHozlp>()); }

void MainCommands::TIkul3_Click() {
  FormAicol* form = formInstance<FormAicol>();
  form->AicolToMany = false;
  showWindow(form);
}

void MainCommands::TIkul4_Click() {
  FormAicol* form = formInstance<FormAicol>();
  form->SetManyMode();
  showWindow(form);
}

void MainCommands::AicolSend_Click() { showWindow(formInstance<FormAicolSend>()); }

void MainCommands::LishkaZeroAicol_Click() { showWindow(formInstance<FormLishkaZeroAicol>()); }

void MainCommands::NewFile_Click() { FormFiles::OpenNewFile(window_); }

void MainCommands::FileExist_Click() { FormFiles::OpenExistingFile(window_); }

void MainCommands::IndexFiles_Click() { FormIndexFiles::OpenFromMain(window_); }

void MainCommands::Client_Click() { FormLakohot::OpenFromMain(); }

void MainCommands::PhoneBook_Click() { FormPhoneBook::OpenFromMain(); }

void MainCommands::IndexLakoh_Click() { FormIndexLakoh::OpenFromMain(window_, u"IndexForLakoh"_s); }

void MainCommands::ReportTikimToLakoh_Click() { FormIndexLakoh::OpenFromMain(window_, u"ReportTolLakoh"_s); }

void MainCommands::LakohTshlom_Click() { FormIndexLakoh::OpenFromMain(window_, u"TshlomLakoh"_s); }
void MainCommands::LakohTikTshlom_Click() { FormIndexLakoh::OpenFromMain(window_, u"TshlomTikLakoh"_s); }
void MainCommands::LakohRecozSchar_Click() { FormIndexLakoh::OpenFromMain(window_, u"RecozLakohTAS"_s); }
void MainCommands::LakohRecozPikadon_Click() { FormIndexLakoh::OpenFromMain(window_, u"RecozLakohTAP"_s); }
void MainCommands::LakohRecozHosaot_Click() { FormIndexLakoh::OpenFromMain(window_, u"RecozLakohTAH"_s); }
void MainCommands::ChecksToLakoh_Click() { FormIndexLakoh::OpenFromMain(window_, u"ChecksToLakoh"_s); }
void MainCommands::ReportFiles_Click() { showWindow(formInstance<FormReportFiles>()); }
void MainCommands::MReportPeula_Click() { showWindow(formInstance<FormReportMPeula>()); }
void MainCommands::TikimPskdinLehayom_Click() { showWindow(formInstance<FormReportTikiPskdin>()); }

void MainCommands::CopyLakohFiles_Click() { FormIndexLakoh::OpenFromMain(window_, u"CopyLakohFiles"_s); }

void MainCommands::Lawyers_Click() { FormAdv::OpenNewFromMain(window_, true); }

// Both end in the letterhead editor for the lawyer chosen in the search.
void MainCommands::IndexAdv_Click() { FormIndexAdv::OpenFromMain(window_); }

void MainCommands::SystemLogo_Click() { FormIndexAdv::OpenFromMain(window_); }

void MainCommands::SwitchLakohToTik_Click() { showWindow(formInstance<FormReplaceTikimLakoh>()); }

void MainCommands::DelLakohFilesNotLakoh_Click() { showWindow(formInstance<FormDelTikimPnemi>()); }

void MainCommands::Sherokh_Click() {
  FormSherokh* calculator = formInstance<FormSherokh>();
  showWindow(calculator);
  calculator->ComboHeshov->setCurrentIndex(0);
  calculator->ComboHeshovClick(0);
  calculator->Timer1->start();
}

// The chooser keeps the file its load found; only the debtor box is set.
void MainCommands::HozlpDocs_Click() { formInstance<FormTfasim>()->OpenFor(window_, QString()); }

void MainCommands::TfasimToMany_Click() { showWindow(formInstance<FormTfasimToMany>()); }

void MainCommands::FormsRTF_Click() { showWindow(formInstance<FormFormsRTF>()); }

void MainCommands::FormsEditWithRTF_Click() { showWindow(formInstance<FormRichTextMake>()); }

void MainCommands::IndexZocim_Click() {
  FormIndexZocim* index = formInstance<FormIndexZocim>();
  showWindow(index);
  index->PvsForm = window_;
}

void MainCommands::IndexHiavim_Click() {
  FormIndexHiavim* index = formInstance<FormIndexHiavim>();
  showWindow(index);
  index->PvsForm = window_;
}

void MainCommands::Kvoiem_Click() {
  FormKvoiem* constants = formInstance<FormKvoiem>();
  showWindow(constants);
  constants->MyMaskEdBox[0]->setFocus();
  SelectAllText(constants->MyMaskEdBox[0]);
}

void MainCommands::SctShtr_Click() {
  FormSctShr* fees = formInstance<FormSctShr>();
  showWindow(fees);
  fees->MyMaskEdBox.first()->setFocus();
  SelectAllText(fees->MyMaskEdBox.first());
}

void MainCommands::SctPsk_Click() {
  FormSctPsk* fees = formInstance<FormSctPsk>();
  showWindow(fees);
  if (auto* focused = qobject_cast<QLineEdit*>(fees->focusWidget())) SelectAllText(focused);
}

void MainCommands::UpdateTables_Click() { showWindow(formInstance<FormTAB_DAT>()); }

void MainCommands::DataConvert_Click() { showWindow(formInstance<FormFixDb>()); }

void MainCommands::BankHapSendData_Click() { showWindow(formInstance<FormBankHapoalem>()); }
void MainCommands::SendToBank_Click() { showWindow(formInstance<FormAdvBankSend>()); }
void MainCommands::Adv_Details_Click() { showWindow(formInstance<FormAdvBnk>()); }
void MainCommands::SwitchToBank_Click() { showWindow(formInstance<FormSwitchToBank>()); }
void MainCommands::GetBankFiles_Click() { showWindow(formInstance<FormAdvBankRecv>()); }
void MainCommands::IndexBankFiles_Click() { showWindow(formInstance<FormBankTiks>()); }
void MainCommands::BankReport_Click() { showWindow(formInstance<FormBankReport>()); }
void MainCommands::ImportFromRashotShedor_Click() { showWindow(formInstance<FormImportRashotShedor>()); }

void MainCommands::CopyDataFromFile_Click() { showWindow(formInstance<FormCopyMdbData>()); }

void MainCommands::GetZimrakData_Click() { showWindow(formInstance<FormZimrak>()); }

void MainCommands::ZimrakBadPeolot_Click() { showWindow(formInstance<FormZimrakBadPeolot>()); }

void MainCommands::MTables_Click() { ShowExecutionCodeTables(); }

// The card of the current (or last) file; a file of type "00" goes to the file form instead.
void MainCommands::Query2_Click() {
  if (OpenFileCardFromMain(window_) == MainCardOpen::TypeZero) FileExist_Click();
}

void MainCommands::DiaryNew_Click() { OpenDiaryNew(window_); }

void MainCommands::DiaryIndex_Click() { OpenDiaryIndex(window_); }

void MainCommands::DiaryList_Click() { OpenDiaryList(); }

void MainCommands::TremindReports_Click() { OpenExecRemindersReport(); }
void MainCommands::TReports_Click() {
  FormTReports* form = formInstance<FormTReports>();
  form->PvsForm = window_;
  showWindow(form);
}
void MainCommands::TReportsAlich_Click() {
  FormTReportAlich* form = formInstance<FormTReportAlich>();
  form->PvsForm = window_;
  showWindow(form);
}
void MainCommands::MReportHodaot_Click() { formInstance<FormHatakhDate>()->ShowForNotices(); }
void MainCommands::MReportZecoi_Click() { formInstance<FormHatakhDate>()->ShowForMovements(); }
void MainCommands::TRemarks2Report_Click() {
  FormAdminPass::GuardByOfficePassword(formInstance<FormReportRemarks2>(), window_);
}

void MainCommands::CSystemDate_Click() { window_->ChangeWorkDate(); }

void MainCommands::Fixes_Click() {
  FormFixes* fixes = formInstance<FormFixes>();
  fixes->LoadTable(ctx().paths.MainMdbPath);
  showWindow(fixes);
}

void MainCommands::FixKont_Click() {
  FormFixes* fixes = formInstance<FormFixes>();
  fixes->LoadTable(ctx().paths.KontMdbPath);
  showWindow(fixes);
}

void MainCommands::BuildIndex_Click() {
  if (askYesNo(u"האם ברצונך בבנית קבצי האינדקס מחדש ?"_s, u"בנית קבצי אינדקס מחדש"_s) != MsgYes) return;
  QList<IndexFailure> failures;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ran = runReported([&] {
    failures = BuildMainIndexes();
    failures += BuildKontIndexes();
  });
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
  compact(ctx().paths.KontMdbPath, false, u"הדחיסה הסתיימה בהצלחה!"_s, u"דחיסת קובץ נתונים Kont.mdb"_s);
}

void MainCommands::BackupAuto_Click() {
  ArjBackup(ctx().paths.MainMdbPath);
  ArjBackup(ctx().paths.KontMdbPath);
}

void MainCommands::BackupManual_Click() { showWindow(formInstance<FormBackup>()); }

void MainCommands::BuildBankTables_Click() {
  if (!askAdminCode()) return;
  QStringList missing;
  if (!runReported([&] { missing = BuildBankTables(ctx().paths.MainMdbPath, ctx().paths.KontTvMdbPath); }))
    return;
  for (int i = 0; i < missing.size(); ++i) MsgBox(u"אין טבלה כזאת!"_s);
  MsgBox(u"הבנייה הסתיימה בהצלחה !!"_s);
}

void MainCommands::PutAdvBankToHiav01_Click() {
  if (!askAdminCode()) return;
  const AppContext& c = ctx();
  bool anyFile = false;
  if (!runReported([&] {
        anyFile = Database::open(c.paths.KontMdbPath).scalar(u"SELECT count(*) FROM TIK"_s).toInt() > 0;
      }))
    return;
  if (!anyFile) return;
  const bool done = aloneInOffice(presence_.get(), u"הזנת פרטי בנק"_s, [&] {
    if (!withProgress([&](const auto& progress) {
          PutAdvBankToHiav01(c.paths.KontMdbPath, c.paths.MainMdbPath, progress);
        }))
      throw GviaError(err::Cancelled, {});
  });
  if (done) MsgBox(u"השינוי הסתיים בהצלחה!"_s);
}

// ---- Communication menu ---------------------------------------------------------------

void MainCommands::MailProg_Click() {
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
    if (QLineEdit* box = settings->TextDataFolder(9)) {
      box->setFocus();
      box->selectAll();
    }
    return;
  }
  runReported([&] { startProgram(command.program, command.arguments); });
}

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
    if (!ran) throw GviaError(err::Cancelled, {});
  });
  if (!done) return;
  if (result.files == 0) {
    MsgRtl(proceedings ? u"אין הליכים כפולים בתיקים!"_s : u"אין החלטות כפולות בתיקים!"_s,
           proceedings ? u"הליכים כפולים בתיקים"_s : u"החלטות כפולות בתיקים"_s, msg::Information);
    return;
  }
  MsgRtl(
      u"הבדיקה הסתיימה בהצלחה. נמחקו "_s + QString::number(result.rows) +
          (proceedings ? u" שורות כפולות בהליכים בתיקים מתוך "_s : u" שורות כפולות בהחלטות בתיקים מתוך "_s) +
          QString::number(result.files) + u" תיקים !"_s,
      proceedings ? u"בדיקת הליכים כפולים"_s : u"בדיקת החלטות כפולות"_s, msg::Exclamation);
}

void MainCommands::AlichDelDoubleRecsAllTikim_Click() { deleteDoubleRows(true); }

void MainCommands::HahlataDelDoubleRecsAllTikim_Click() { deleteDoubleRows(false); }

void MainCommands::deleteFilesByParty(bool creditors) {
  if (!askAdminCode()) return;
  const QString title =
      creditors ? u"מחיקת תיקים - לפי זוכים לא מסומנים"_s : u"מחיקת תיקים - לפי חייבים לא מסומנים"_s;
  const QString warning = creditors ? u"זהירות! כל התיקים שבהם הזוכה לא מסומן יימחקו. האם ברצונך להמשיך?"_s
                                    : u"זהירות! כל התיקים שבהם החייב לא מסומן יימחקו. האם ברצונך להמשיך?"_s;
  if (askYesNo(warning, title) != MsgYes) return;
  const AppContext& c = ctx();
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
  QDesktopServices::openUrl(QUrl(ctx().web.UpdatePageUrl));
  EndProgram();
}

void MainCommands::RemoteControl_Click() { QDesktopServices::openUrl(QUrl(ctx().web.RemoteSupportUrl)); }

void MainCommands::HomeSite_Click() { QDesktopServices::openUrl(QUrl(ctx().web.HomePageUrl)); }

void MainCommands::MyTool_Click() {
  QToolBar* toolbar = window_->findChild<QToolBar*>(u"ToolbarMain"_s);
  QAction* item = window_->menuAction(u"MyTool"_s);
  if (!toolbar || !item) return;
  const bool show = toolbar->isHidden();
  toolbar->setVisible(show);
  item->setText(show ? u"העלם סרגל"_s : u"הצג סרגל"_s);
}

}  // namespace gvia
