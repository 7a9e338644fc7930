#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace gvia {

class MDIFormMain;
class WorkstationPresence;

// The main window's menu commands. One object per main window, made with its menus; it also
// holds this workstation's presence in the office for as long as the window is open, so the
// commands that need the databases to themselves can tell whether others are logged in.
class MainCommands : public QObject {
  Q_OBJECT

 public:
  explicit MainCommands(MDIFormMain* window);
  ~MainCommands() override;

  MDIFormMain* window() const { return window_; }
  WorkstationPresence* presence() const { return presence_.get(); }

  // The outside programs and the administrator prompt; tests put their own in place. Web
  // addresses go to the desktop's browser (QDesktopServices).
  std::function<void(const QString& program, const QStringList& arguments)> startProgram;
  std::function<QString(const QString& program)> findProgram;
  // The administrator prompt: the typed text, and whether it was confirmed.
  std::function<QString(const QString& prompt, const QString& title, bool* ok)> askPassword;

  // Shows a window modeless, or brings it to the front with its state kept.
  static void showWindow(QWidget* form);

  // Register, diary, programs and system menus.
  void Calander_Click();
  void Calculator_Click();
  void Folders_Click();
  void UserSetup_Click();
  void PrinetrSetup_Click();
  void TUserSetup_Click();
  void Aimdot_Click();
  void Tables_Click();
  void DiaryNew_Click();
  void DiaryIndex_Click();
  void DiaryList_Click();
  void TremindReports_Click();
  void TRemarks2Report_Click();
  void TReports_Click();
  void TReportsAlich_Click();
  void MReportHodaot_Click();
  void MReportZecoi_Click();
  void Query2_Click();
  void Kvoiem_Click();
  void SctShtr_Click();
  void SctPsk_Click();
  void UpdateTables_Click();
  void MTables_Click();
  void IndexZocim_Click();
  void IndexHiavim_Click();
  void NewFile_Click();
  void FileExist_Click();
  void Client_Click();
  void IndexFiles_Click();
  void IndexLakoh_Click();
  void IndexAdv_Click();
  void ReportTikimToLakoh_Click();
  void BankHapSendData_Click();
  void SendToBank_Click();
  void Adv_Details_Click();
  void SwitchToBank_Click();
  void GetBankFiles_Click();
  void IndexBankFiles_Click();
  void BankReport_Click();
  void ChecksToLakoh_Click();
  void ReportFiles_Click();
  void MReportPeula_Click();
  void TikimPskdinLehayom_Click();
  void LakohTshlom_Click();
  void LakohTikTshlom_Click();
  void LakohRecozSchar_Click();
  void LakohRecozPikadon_Click();
  void LakohRecozHosaot_Click();
  void Sherokh_Click();
  void HozlpDocs_Click();
  void TfasimToMany_Click();
  void FormsRTF_Click();
  void FormsEditWithRTF_Click();
  void PhoneBook_Click();
  void Lawyers_Click();
  void SystemLogo_Click();
  void SwitchLakohToTik_Click();
  void MoveTikimToLakoh_Click();
  void DelLakohFilesNotLakoh_Click();
  void CopyLakohFiles_Click();
  void FixAllProg_Click();
  void Up_Tables_KontTv_Click();
  void EnterTik_Click();
  void TransfareTik_Click();
  // The indexes of execution-office files, creditors and debtors, and the archive.
  void IndexTFiles_Click();
  void ArchiveTikim_Click();
  void MZocimIndex_Click();
  void TikimToZoci_Click();
  void MHiavimIndex_Click();
  void TInform_Click();
  void TikshoritSet_Click();
  void TikshoritCompareTikim_Click();
  // The Execution Office's mail: intake, old events, the build from full dumps, office reset.
  void MailRcv_Click();
  void Airoa_Click();
  void MFilesBuild_Click();
  void LishkaZero_Click();
  void PtihatTikim_Click();
  void TIkul3_Click();
  void TIkul4_Click();
  void AicolSend_Click();
  void LishkaZeroAicol_Click();
  void CSystemDate_Click();
  void Fixes_Click();
  void FixKont_Click();
  void BuildIndex_Click();
  void CompactAndRepairMain_Click();
  void CompactAndRepairKont_Click();
  void CompactKontMdb_Click();
  void BackupAuto_Click();
  void BackupManual_Click();
  void BuildBankTables_Click();
  void PutAdvBankToHiav01_Click();
  // Conversion and import of older data.
  void DataConvert_Click();
  void ImportFromRashotShedor_Click();
  void CopyDataFromFile_Click();
  void GetZimrakData_Click();
  void ZimrakBadPeolot_Click();
  // Communication menu.
  void MailProg_Click();
  void AlichDelDoubleRecsAllTikim_Click();
  void HahlataDelDoubleRecsAllTikim_Click();
  void DelZocimNotSigned_Click();
  void DelHiavimNotSigned_Click();
  // Help menu.
  void SystemInfo_Click();
  void Update_Click();
  void RemoteControl_Click();
  void HomeSite_Click();
  void About_Click();
  // The toolbar's own item of the menu bar.
  void MyTool_Click();

  // The administrator prompt: true when the administrator code was typed. An empty answer or
  // a cancel is silent; a wrong code says so.
  bool askAdminCode();

 private:
  void compact(const QString& path, bool ask, const QString& doneText, const QString& doneTitle);
  void deleteDoubleRows(bool proceedings);
  void deleteFilesByParty(bool creditors);
  // Runs a long command with the main window's progress bar; false when it failed (the
  // failure has been reported).
  bool withProgress(const std::function<void(const std::function<void(int, int)>&)>& work);

  MDIFormMain* window_;
  std::unique_ptr<WorkstationPresence> presence_;
  QTimer* presenceRetry_;
};

// The commands object of a main window.
MainCommands* mainCommands(const MDIFormMain* window);

}  // namespace gvia
