/*
 * Turns one flat list of menu declarations into the main window's menu bar and adds a toolbar
 * whose buttons drop the same menus. The list is built once and then shared: BuildMainMenus walks
 * it in order to create menus and actions, and Tool_Menu walks it again to switch the top menus on
 * or off. Names tie the parts together, since an item finds its menu, and a button its drop-down,
 * by name. A click runs the item's command, if it has one, on the MainCommands object made during
 * the build.
 */
#include "shell/ui/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "shell/ui/MDIFormMain.h"
#include "shell/ui/MainCommands.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

using C = MainCommands;

// The braces fill MenuItemDecl by position, so the order here must follow the struct; swapping
// name and parent would still compile, both being strings. The defaults leave an item without
// command, window or gate, which is what menus and separators need.
MenuItemDecl decl(const QString& name, const QString& parent, const QString& caption, MenuKind kind,
                  MenuCommand command = {}, const QString& window = {}, bool gate = false) {
  return {name, parent, caption, kind, std::move(command), window, gate};
}
// The empty parent fits a menu that hangs on the bar itself. In the captions "&" makes the next
// letter the mnemonic, and the eleven menus use eleven different letters: Tekshoret marks its
// second letter because File already has the first one.
MenuItemDecl top(const QString& name, const QString& caption) {
  return decl(name, {}, caption, MenuKind::TopMenu);
}
// The parent must name a menu declared on an earlier line, since the build looks it up at once.
// Submenus nest: SpecialProg sits in System and itself holds BankArab.
MenuItemDecl sub(const QString& name, const QString& parent, const QString& caption) {
  return decl(name, parent, caption, MenuKind::Submenu);
}
// Without a name it cannot be looked up later, and addItem returns before it would read the
// caption.
MenuItemDecl sep(const QString& parent) { return decl({}, parent, u"-"_s, MenuKind::Separator); }
// Present and disabled from the start; nothing switches it on.
MenuItemDecl off(const QString& name, const QString& parent, const QString& caption,
                 const QString& window = {}) {
  // No command is passed, so the window name is all that tells what the item would open: Query1
  // records FormQuery1Select and has nothing to run.
  return decl(name, parent, caption, MenuKind::SwitchedOff, {}, window);
}
// A pointer to a MainCommands method fits as the command, because std::function calls it on the
// reference it is given. An empty command is allowed too; DiaryEnabled uses one and stays
// clickable without a handler from this list.
MenuItemDecl cmd(const QString& name, const QString& parent, const QString& caption, MenuCommand command,
                 const QString& window = {}) {
  // The last field is left out, so gated keeps the struct's default of false.
  return {name, parent, caption, MenuKind::Command, std::move(command), window};
}
// A window behind the password gate.
MenuItemDecl gated(const QString& name, const QString& parent, const QString& caption, MenuCommand command,
                   const QString& window) {
  // The final true records the gate in the declaration. addItem does not read it and wires the
  // item like a plain command, so the flag changes nothing in the build itself.
  return {name, parent, caption, MenuKind::Command, std::move(command), window, true};
}
// Looks the same in the menu as an item from off(), but records no window. A menu that holds
// nothing else ends up disabled itself, as Account does with Solmit alone.
MenuItemDecl inert(const QString& name, const QString& parent, const QString& caption) {
  return decl(name, parent, caption, MenuKind::Inert);
}

// Items with the same parent appear in the order of their lines, even when lines of another menu
// stand between them: CopyLakohFiles follows the SpecialChanges submenu inside ChangeData,
// although two items of SpecialChanges are declared in between. Names must be unique, because the
// parent lookup and the later searches go by them; window names may repeat, as FormIndexLakoh
// does.
QList<MenuItemDecl> declareMenus() {
  return {
      top(u"File"_s, u"&תיק"_s),
      cmd(u"NewFile"_s, u"File"_s, u"פתיחת תיק חדש"_s, &C::NewFile_Click, u"FormFiles"_s),
      cmd(u"FileExist"_s, u"File"_s, u"עדכון תיק קיים"_s, &C::FileExist_Click, u"FormFiles"_s),
      sep(u"File"_s),
      cmd(u"PtihatTikim"_s, u"File"_s, u"פתיחת תיקים בהוצל\"פ"_s, &C::PtihatTikim_Click, u"FormShedorToHozlp"_s),
      sep(u"File"_s),
      cmd(u"Client"_s, u"File"_s, u"אינדקס לקוחות"_s, &C::Client_Click, u"FormLakohot"_s),

      top(u"Query"_s, u"&שאילתא"_s),
      off(u"Query1"_s, u"Query"_s, u"שאילתא - 1"_s, u"FormQuery1Select"_s),
      cmd(u"Query2"_s, u"Query"_s, u"שאילתא גביה"_s, &C::Query2_Click, u"FormQuery2"_s),

      top(u"Indexes"_s, u"&אינדיקסים"_s),
      cmd(u"IndexFiles"_s, u"Indexes"_s, u"אינדקס תיקים"_s, &C::IndexFiles_Click, u"FormIndexFiles"_s),
      cmd(u"IndexLakoh"_s, u"Indexes"_s, u"אינדקס לקוחות"_s, &C::IndexLakoh_Click, u"FormIndexLakoh"_s),
      cmd(u"IndexZocim"_s, u"Indexes"_s, u"אינדקס זוכים"_s, &C::IndexZocim_Click, u"FormIndexZocim"_s),
      cmd(u"IndexHiavim"_s, u"Indexes"_s, u"אינדקס חייבים"_s, &C::IndexHiavim_Click, u"FormIndexHiavim"_s),
      cmd(u"IndexAdv"_s, u"Indexes"_s, u"אינדקס עורכי דין"_s, &C::IndexAdv_Click, u"FormIndexAdv"_s),

      top(u"Docs"_s, u"&טפסים"_s),
      cmd(u"HozlpDocs"_s, u"Docs"_s, u"טפסי הוצל\"פ"_s, &C::HozlpDocs_Click, u"FormTfasim"_s),
      cmd(u"FormsRTF"_s, u"Docs"_s, u"טפסים שונים"_s, &C::FormsRTF_Click, u"FormFormsRTF"_s),
      sep(u"Docs"_s),
      cmd(u"TfasimToMany"_s, u"Docs"_s, u"טפסי הוצל\"פ לרישמה"_s, &C::TfasimToMany_Click, u"FormTfasimToMany"_s),

      top(u"Reports"_s, u"&דוחות"_s),
      sub(u"ReportToLakoh"_s, u"Reports"_s, u"דוחות ללקוח"_s),
      cmd(u"ReportTikimToLakoh"_s, u"ReportToLakoh"_s, u"תיקים ללקוח"_s, &C::ReportTikimToLakoh_Click, u"FormIndexLakoh"_s),
      cmd(u"LakohTshlom"_s, u"ReportToLakoh"_s, u"תשלומים  (מ/ל) ללקוח"_s, &C::LakohTshlom_Click, u"FormIndexLakoh"_s),
      cmd(u"LakohTikTshlom"_s, u"ReportToLakoh"_s, u"תשלומים לתיק עבור לקוח"_s, &C::LakohTikTshlom_Click, u"FormIndexLakoh"_s),
      cmd(u"ChecksToLakoh"_s, u"ReportToLakoh"_s, u"צ'יק/שטר ללקוח"_s, &C::ChecksToLakoh_Click, u"FormIndexLakoh"_s),
      sep(u"ReportToLakoh"_s),
      cmd(u"LakohRecozSchar"_s, u"ReportToLakoh"_s, u"ריכוז גביה - שכ\"ט"_s, &C::LakohRecozSchar_Click, u"FormIndexLakoh"_s),
      cmd(u"LakohRecozPikadon"_s, u"ReportToLakoh"_s, u"ריכוז גביה - פקדון"_s, &C::LakohRecozPikadon_Click, u"FormIndexLakoh"_s),
      cmd(u"LakohRecozHosaot"_s, u"ReportToLakoh"_s, u"ריכוז גביה - הוצאות"_s, &C::LakohRecozHosaot_Click, u"FormIndexLakoh"_s),
      sep(u"Reports"_s),
      sub(u"TikReports"_s, u"Reports"_s, u"דוחות לתיקים "_s),
      cmd(u"ReportFiles"_s, u"TikReports"_s, u"דו\"ח תיקים כללי"_s, &C::ReportFiles_Click, u"FormReportFiles"_s),
      cmd(u"MReportPeula"_s, u"TikReports"_s, u"לפי פעולות (נעשו/לא נעשו) בתיקים"_s, &C::MReportPeula_Click,
          u"FormReportMPeula"_s),
      cmd(u"TikimPskdinLehayom"_s, u"TikReports"_s, u"תיקי פסקי דין עם יתרה להיום"_s, &C::TikimPskdinLehayom_Click,
          u"FormReportTikiPskdin"_s),
      off(u"Html"_s, u"Reports"_s, u"Html"_s),

      top(u"Diary"_s, u"&יומן"_s),
      cmd(u"DiaryNew"_s, u"Diary"_s, u"קליטת תזכורת חדשה"_s, &C::DiaryNew_Click, u"FormDiary"_s),
      sep(u"Diary"_s),
      cmd(u"Calander"_s, u"Diary"_s, u"לוח שנה"_s, &C::Calander_Click, u"FormCalander"_s),
      cmd(u"DiaryIndex"_s, u"Diary"_s, u"אינדקס תזכורות מותאם"_s, &C::DiaryIndex_Click, u"FormIndexDiary"_s),
      sep(u"Diary"_s),
      cmd(u"DiaryList"_s, u"Diary"_s, u"רשימת תזכורות בהמתנה"_s, &C::DiaryList_Click, u"FormDiaryList"_s),
      // Checkable: a click toggles its mark, which the periodic diary check reads.
      cmd(u"DiaryEnabled"_s, u"Diary"_s, u"אפשר/בטל תזכורות"_s, {}),

      top(u"Programs"_s, u"תוכניות עז&ר"_s),
      cmd(u"Sherokh"_s, u"Programs"_s, u"שערוך"_s, &C::Sherokh_Click, u"FormSherokh"_s),
      cmd(u"PhoneBook"_s, u"Programs"_s, u"ספר טלפון"_s, &C::PhoneBook_Click, u"FormPhoneBook"_s),
      cmd(u"Calculator"_s, u"Programs"_s, u"מחשבון"_s, &C::Calculator_Click),

      top(u"System"_s, u"&מערכת"_s),
      cmd(u"Folders"_s, u"System"_s, u"הגדרות מקומיות"_s, &C::Folders_Click, u"FormSetFolders"_s),
      cmd(u"PrinetrSetup"_s, u"System"_s, u"הגדרת מדפסת"_s, &C::PrinetrSetup_Click, u"FormPrinterSet"_s),
      sep(u"System"_s),
      gated(u"UserSetup"_s, u"System"_s, u"הגדרת משתמש"_s, &C::UserSetup_Click, u"FormUser"_s),
      cmd(u"Lawyers"_s, u"System"_s, u"עורכי דין"_s, &C::Lawyers_Click, u"FormAdv"_s),
      cmd(u"SystemLogo"_s, u"System"_s, u"שינוי לוגו"_s, &C::SystemLogo_Click, u"FormIndexAdv"_s),
      sep(u"System"_s),
      cmd(u"CSystemDate"_s, u"System"_s, u"שינוי תאריך"_s, &C::CSystemDate_Click),
      cmd(u"Tables"_s, u"System"_s, u"טבלאות"_s, &C::Tables_Click, u"FormSogim"_s),
      cmd(u"Kvoiem"_s, u"System"_s, u"שינוי קבועים כללים"_s, &C::Kvoiem_Click, u"FormKvoiem"_s),
      cmd(u"SctShtr"_s, u"System"_s, u"טבלת שכ\"ט (שטר)"_s, &C::SctShtr_Click, u"FormSctShr"_s),
      cmd(u"SctPsk"_s, u"System"_s, u"טבלת שכ\"ט (פסק דין)"_s, &C::SctPsk_Click, u"FormSctPsk"_s),
      sep(u"System"_s),
      cmd(u"FormsEditWithRTF"_s, u"System"_s, u"עריכת טפסים"_s, &C::FormsEditWithRTF_Click, u"FormRichTextMake"_s),
      sep(u"System"_s),
      cmd(u"UpdateTables"_s, u"System"_s, u"עדכון טבלאות מ - TAB.DAT"_s, &C::UpdateTables_Click, u"FormTAB_DAT"_s),
      sep(u"System"_s),
      cmd(u"DataConvert"_s, u"System"_s, u"המרת נתונים"_s, &C::DataConvert_Click, u"FormFixDb"_s),
      cmd(u"FixAllProg"_s, u"System"_s, u"תיקון בעיות"_s, &C::FixAllProg_Click, u"FormFixProg"_s),
      cmd(u"Fixes"_s, u"System"_s, u"תיקון מערכת"_s, &C::Fixes_Click, u"FormFixes"_s),
      cmd(u"BuildIndex"_s, u"System"_s, u"בניית קבצי אינדקס מחדש"_s, &C::BuildIndex_Click),
      cmd(u"CompactAndRepairKont"_s, u"System"_s, u"דחיסה ותיקון קובץ נתונים (Kont.db)"_s,
          &C::CompactAndRepairKont_Click),
      cmd(u"CompactAndRepairMain"_s, u"System"_s, u"דחיסה ותיקון קובץ נתונים (Main.db)"_s,
          &C::CompactAndRepairMain_Click),
      sep(u"System"_s),
      cmd(u"ImportFromRashotShedor"_s, u"System"_s, u"קליטת נתונים מ- רשות השידור"_s,
          &C::ImportFromRashotShedor_Click, u"FormImportRashotShedor"_s),
      sep(u"System"_s),
      sub(u"ChangeData"_s, u"System"_s, u"שינוי נתונים כללים"_s),
      cmd(u"SwitchLakohToTik"_s, u"ChangeData"_s, u"החלפת קוד לקוח בתיקים"_s, &C::SwitchLakohToTik_Click, u"FormReplaceTikimLakoh"_s),
      cmd(u"MoveTikimToLakoh"_s, u"ChangeData"_s, u"העברת תיקים נבחרים ללקוח אחר"_s, &C::MoveTikimToLakoh_Click,
          u"FormChangeData"_s),
      cmd(u"CopyDataFromFile"_s, u"ChangeData"_s, u"העתקת נתונים מקובץ חיצוני"_s, &C::CopyDataFromFile_Click,
          u"FormCopyMdbData"_s),
      sep(u"ChangeData"_s),
      sub(u"SpecialChanges"_s, u"ChangeData"_s, u"שינויים מיוחדים"_s),
      cmd(u"PutAdvBankToHiav01"_s, u"SpecialChanges"_s,
          u"הזנת פרטי בנק בפנימי לחייב-01 מפרטי עו\"ד בתקשורת"_s, &C::PutAdvBankToHiav01_Click),
      cmd(u"DelLakohFilesNotLakoh"_s, u"SpecialChanges"_s, u"מחיקת תיקים פנימיים הלא שייכים ללקוח"_s, &C::DelLakohFilesNotLakoh_Click, u"FormDelTikimPnemi"_s),
      cmd(u"CopyLakohFiles"_s, u"ChangeData"_s, u"העתקת תיקים לפי לקוח"_s, &C::CopyLakohFiles_Click, u"FormIndexLakoh"_s),
      cmd(u"GetZimrakData"_s, u"ChangeData"_s, u"המרת נתונים מ - זמרק"_s, &C::GetZimrakData_Click, u"FormZimrak"_s),
      cmd(u"ZimrakBadPeolot"_s, u"ChangeData"_s, u"דו\"ח פעולות שגויות בהעברה מזמרק"_s,
          &C::ZimrakBadPeolot_Click, u"FormZimrakBadPeolot"_s),
      sep(u"System"_s),
      sub(u"SpecialProg"_s, u"System"_s, u"שרותים מיוחדים"_s),
      sub(u"BankArab"_s, u"SpecialProg"_s, u"בנק לאומי/ערבי "_s),
      cmd(u"GetBankFiles"_s, u"BankArab"_s, u"הודעות מהבנק / קליטה"_s, &C::GetBankFiles_Click, u"FormAdvBankRecv"_s),
      cmd(u"SendToBank"_s, u"BankArab"_s, u"שידור נתוני התיקים לבנק"_s, &C::SendToBank_Click, u"FormAdvBankSend"_s),
      cmd(u"BankReport"_s, u"BankArab"_s, u"הכנת תיקים לבנק (ערבי)"_s, &C::BankReport_Click, u"FormBankReport"_s),
      sep(u"BankArab"_s),
      cmd(u"IndexBankFiles"_s, u"BankArab"_s, u"אינדקס תיקי הבנק"_s, &C::IndexBankFiles_Click, u"FormBankTiks"_s),
      sep(u"BankArab"_s),
      cmd(u"SwitchToBank"_s, u"BankArab"_s, u"המרת תיקים לסוג תיק בנק 77"_s, &C::SwitchToBank_Click,
          u"FormSwitchToBank"_s),
      sep(u"BankArab"_s),
      cmd(u"BuildBankTables"_s, u"BankArab"_s, u"בניית טבלאות הבנק"_s, &C::BuildBankTables_Click),
      cmd(u"Adv_Details"_s, u"BankArab"_s, u"הגדרת פרטי עו\"ד ותוכנה"_s, &C::Adv_Details_Click, u"FormAdvBnk"_s),
      sub(u"BankHapoalem"_s, u"SpecialProg"_s, u"בנק הפועלים "_s),
      cmd(u"BankHapSendData"_s, u"BankHapoalem"_s, u"שליחת נתוני התיקים לבנק"_s, &C::BankHapSendData_Click,
          u"FormBankHapoalem"_s),
      sep(u"System"_s),
      cmd(u"BackupAuto"_s, u"System"_s, u"גיבוי מקטמי אוטומטי"_s, &C::BackupAuto_Click),
      cmd(u"BackupManual"_s, u"System"_s, u"גיבוי נתונים ליעד חיצוני"_s, &C::BackupManual_Click,
          u"FormBackup"_s),

      top(u"Tekshoret"_s, u"ת&קשורת"_s),
      sub(u"Mail"_s, u"Tekshoret"_s, u"דואר"_s),
      cmd(u"MailProg"_s, u"Mail"_s, u"הורדת דואר"_s, &C::MailProg_Click),
      cmd(u"MailRcv"_s, u"Mail"_s, u"קליטת דואר"_s, &C::MailRcv_Click, u"FormMail"_s),
      sep(u"Mail"_s),
      cmd(u"Airoa"_s, u"Mail"_s, u"דו\"ח ארועים ישן"_s, &C::Airoa_Click, u"FormOldMail"_s),
      sep(u"Tekshoret"_s),
      cmd(u"EnterTik"_s, u"Tekshoret"_s, u"שאילתות - (לפי מספר)"_s, &C::EnterTik_Click, u"FormPickTik"_s),
      sep(u"Tekshoret"_s),
      sub(u"MIndexes"_s, u"Tekshoret"_s, u"אינדקסים"_s),
      cmd(u"IndexTFiles"_s, u"MIndexes"_s, u"אינדקס תיקים"_s, &C::IndexTFiles_Click, u"FormIndexTFiles"_s),
      cmd(u"MZocimIndex"_s, u"MIndexes"_s, u"אינדקס זוכים"_s, &C::MZocimIndex_Click, u"FormIndexTZocim"_s),
      cmd(u"MHiavimIndex"_s, u"MIndexes"_s, u"אינדקס חייבים"_s, &C::MHiavimIndex_Click, u"FormIndexTHiavim"_s),
      sep(u"MIndexes"_s),
      cmd(u"ArchiveTikim"_s, u"MIndexes"_s, u"תיקים בארכיב"_s, &C::ArchiveTikim_Click, u"FormIndexTFilesSimon"_s),
      sub(u"MailReport"_s, u"Tekshoret"_s, u"דוחות"_s),
      cmd(u"TikimToZoci"_s, u"MailReport"_s, u"תיקים לזוכה"_s, &C::TikimToZoci_Click, u"FormIndexTZocim"_s),
      cmd(u"TReports"_s, u"MailReport"_s, u"דוח תיקים (מותאם אישית)"_s, &C::TReports_Click, u"FormTReports"_s),
      cmd(u"TReportsAlich"_s, u"MailReport"_s, u"דו\"ח תיקים לפי פעולות"_s, &C::TReportsAlich_Click,
          u"FormTReportAlich"_s),
      cmd(u"MReportZecoi"_s, u"MailReport"_s, u"דו\"ח תיקים לפי תנועות בדף חשבון"_s, &C::MReportZecoi_Click,
          u"FormHatakhDate"_s),
      gated(u"TRemarks2Report"_s, u"MailReport"_s, u"דו\"ח הערות בתיקים"_s, &C::TRemarks2Report_Click,
            u"FormReportRemarks2"_s),
      cmd(u"TremindReports"_s, u"MailReport"_s, u"דו'ח תזכורות מותאם"_s, &C::TremindReports_Click, u"FormTReminds"_s),
      sep(u"MailReport"_s),
      cmd(u"MReportHodaot"_s, u"MailReport"_s, u"דו\"ח הודעות / מס\"בים (כסף שעבר לבנק)"_s, &C::MReportHodaot_Click,
          u"FormHatakhDate"_s),
      sep(u"Tekshoret"_s),
      sub(u"CourtActions"_s, u"Tekshoret"_s, u"פעולות הוצל\"פ "_s),
      cmd(u"TIkul3"_s, u"CourtActions"_s, u"עיקול צד ג'"_s, &C::TIkul3_Click, u"FormAicol"_s),
      sep(u"CourtActions"_s),
      cmd(u"TIkul4"_s, u"CourtActions"_s, u"עיקול צד ג' - לרשימת תיקים"_s, &C::TIkul4_Click, u"FormAicol"_s),
      sep(u"CourtActions"_s),
      cmd(u"AicolSend"_s, u"CourtActions"_s, u"עיקולים שנשלחו"_s, &C::AicolSend_Click, u"FormAicolSend"_s),
      sep(u"Tekshoret"_s),
      cmd(u"TInform"_s, u"Tekshoret"_s, u"מידע כללי"_s, &C::TInform_Click, u"FormTInform"_s),
      sep(u"Tekshoret"_s),
      cmd(u"MTables"_s, u"Tekshoret"_s, u"טבלאות"_s, &C::MTables_Click, u"FormTables"_s),
      sep(u"Tekshoret"_s),
      sub(u"MSystem"_s, u"Tekshoret"_s, u"מערכת"_s),
      gated(u"TUserSetup"_s, u"MSystem"_s, u"הגדרת משתמש"_s, &C::TUserSetup_Click, u"FormTUserSetup"_s),
      cmd(u"MFilesBuild"_s, u"MSystem"_s, u"הקמת תיקים מחדש"_s, &C::MFilesBuild_Click, u"FormHakama"_s),
      sep(u"MSystem"_s),
      cmd(u"Up_Tables_KontTv"_s, u"MSystem"_s, u"עדכון טבלת מ- KONT_TV.db"_s, &C::Up_Tables_KontTv_Click,
          u"FormUpTablesKontTV"_s),
      sep(u"MSystem"_s),
      cmd(u"LishkaZero"_s, u"MSystem"_s, u"איפוס לישכה בדואר"_s, &C::LishkaZero_Click, u"FormLishkaZeroMail"_s),
      cmd(u"LishkaZeroAicol"_s, u"MSystem"_s, u"איפוס לשכה בעיקול"_s, &C::LishkaZeroAicol_Click, u"FormLishkaZeroAicol"_s),
      sep(u"MSystem"_s),
      sub(u"FixKontMdb"_s, u"MSystem"_s, u"תיקון מערכת"_s),
      cmd(u"FixKont"_s, u"FixKontMdb"_s, u"הרצת תיקון מערכת בכניסה הבאה"_s, &C::FixKont_Click,
          u"FormFixes"_s),
      sep(u"FixKontMdb"_s),
      cmd(u"AlichDelDoubleRecsAllTikim"_s, u"FixKontMdb"_s, u"מחיקת הליכים כפולים בכל התיקים"_s,
          &C::AlichDelDoubleRecsAllTikim_Click),
      sep(u"FixKontMdb"_s),
      cmd(u"HahlataDelDoubleRecsAllTikim"_s, u"FixKontMdb"_s, u"מחיקת שורות כפולות בהחלטה בכל התיקים"_s,
          &C::HahlataDelDoubleRecsAllTikim_Click),
      sep(u"FixKontMdb"_s),
      cmd(u"CompactKontMdb"_s, u"FixKontMdb"_s, u"דחיסה ותיקון  Kont.db"_s, &C::CompactKontMdb_Click),
      sep(u"MSystem"_s),
      sub(u"Admin"_s, u"MSystem"_s, u"Admin"_s),
      gated(u"TikshoritSet"_s, u"Admin"_s, u"קביעת עבודה בתקשורת"_s, &C::TikshoritSet_Click, u"FormAdminKont"_s),
      cmd(u"DelZocimNotSigned"_s, u"Admin"_s, u"מחיקת תיקים שהזוכה לא מסומן"_s, &C::DelZocimNotSigned_Click),
      cmd(u"DelHiavimNotSigned"_s, u"Admin"_s, u"מחיקת תיקים שהחייב לא מסומן"_s, &C::DelHiavimNotSigned_Click),
      cmd(u"TikshoritCompareTikim"_s, u"Admin"_s, u"השוואת תיקים משותפית עם חומר אחר"_s,
          &C::TikshoritCompareTikim_Click, u"FormTCompareTikim"_s),
      sep(u"Tekshoret"_s),
      cmd(u"TransfareTik"_s, u"Tekshoret"_s, u"העברת תיקים"_s, &C::TransfareTik_Click, u"FormTransfare"_s),

      top(u"Account"_s, u"&הנה\"ח"_s),
      inert(u"Solmit"_s, u"Account"_s, u"סולמית"_s),

      top(u"Help"_s, u"&עזרה"_s),
      cmd(u"SystemInfo"_s, u"Help"_s, u"מידע מערכת"_s, &C::SystemInfo_Click, u"FormSysInfo"_s),
      gated(u"Aimdot"_s, u"Help"_s, u"עמדות משתמשים"_s, &C::Aimdot_Click, u"FormAimdot"_s),
      sep(u"Help"_s),
      inert(u"Use"_s, u"Help"_s, u"אופן שימוש"_s),
      sep(u"Help"_s),
      cmd(u"Update"_s, u"Help"_s, u"עדכון תוכנה/טבלאות"_s, &C::Update_Click),
      sep(u"Help"_s),
      cmd(u"RemoteControl"_s, u"Help"_s, u"שליטה מרחוק"_s, &C::RemoteControl_Click),
      sep(u"Help"_s),
      cmd(u"HomeSite"_s, u"Help"_s, u"אתר הבית"_s, &C::HomeSite_Click),
      sep(u"Help"_s),
      cmd(u"About"_s, u"Help"_s, u"אודות"_s, &C::About_Click, u"FormAbout"_s),

      decl(u"minus100"_s, {}, u"|"_s, MenuKind::BarItem),
      decl(u"MyTool"_s, {}, u"העלם סרגל"_s, MenuKind::BarItem, &C::MyTool_Click),
  };
}

// Adds one entry to a menu that already exists, so menu must not be null. The new action belongs
// to that menu. Menus and bar items do not come here; BuildMainMenus creates them itself.
QAction* addItem(QMenu* menu, const MenuItemDecl& item, MainCommands* commands) {
  // Comes first because a separator needs no object name, state or connection.
  if (item.kind == MenuKind::Separator) return menu->addSeparator();
  QAction* action = menu->addAction(item.caption);
  action->setObjectName(item.name);
  // The kind alone decides, whether or not a command is given. Query1 is SwitchedOff, so enabled
  // is false and nothing is connected; Query2 is a Command with a method, so it is enabled and
  // connected.
  const bool enabled = item.kind == MenuKind::Command;
  action->setEnabled(enabled);
  // The second test keeps an empty std::function from being connected, since calling one throws.
  // DiaryEnabled is that case: enabled, yet without a command.
  if (enabled && item.command) {
    MenuCommand command = item.command;
    // commands is also the context object of the connection, so Qt drops the connection when that
    // object is destroyed and the captured pointer is not used afterwards. The command is captured
    // by value and does not depend on the item reference.
    QObject::connect(action, &QAction::triggered, commands, [commands, command] { command(*commands); });
  }
  return action;
}

// A menu is enabled only while it holds an item that is: a menu whose items are all disabled
// would open on nothing to choose. Deepest menus first, so that a menu holding only such
// menus is disabled too.
bool updateMenuEnabled(QMenu* menu) {
  // Stays false for a menu that is empty or holds only separators, so such a menu is disabled as
  // well.
  bool any = false;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // A submenu counts by what it holds, not by the present state of its action, which may be left
    // from an earlier pass.
    if (QMenu* inner = action->menu()) {
      // The call must stand to the left of ||. The other way round it would be skipped once any is
      // true, leaving later submenus with an old state. In Tekshoret, Mail already makes any true,
      // yet MIndexes and the submenus after it are still visited.
      any = updateMenuEnabled(inner) || any;
      continue;
    }
    // In Query, Query1 gives false and Query2 then true, so the menu is enabled. In Account,
    // Solmit is the one item and gives false, so any remains false.
    any = any || action->isEnabled();
  }
  // The state goes on the action that stands for the menu in its parent or in the bar. The items
  // inside keep their own state, so the pass can be repeated at will.
  menu->menuAction()->setEnabled(any);
  return any;
}

void disableEmptyMenus(MDIFormMain* window) {
  // minus100 and MyTool have no menu behind them, fail the test below and keep the state the build
  // gave them.
  for (QAction* action : window->menuBar()->actions())
    if (QMenu* menu = action->menu()) updateMenuEnabled(menu);
}

}  // namespace

const QList<MenuItemDecl>& mainMenuItems() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference and to items in it.
  static const QList<MenuItemDecl> items = declareMenus();
  return items;
}

const QList<ToolbarButtonDecl>& mainToolbarButtons() {
  // Tag and menu name need not match: the tags Files and index drop the menus File and Indexes.
  // The order is tied to the picture table in BuildMainMenus, which is read by position.
  static const QList<ToolbarButtonDecl> buttons{
      {u"תיק"_s, u"Files"_s, u"File"_s},
      {u"שאילתא"_s, u"Query"_s, u"Query"_s},
      {u"אינדקס"_s, u"index"_s, u"Indexes"_s},
      {u"טפסים"_s, u"Docs"_s, u"Docs"_s},
      {u"דוחות"_s, u"Reports"_s, u"Reports"_s},
      {u"יומן"_s, u"Diary"_s, u"Diary"_s},
      {u"ת. עזר"_s, u"Programs"_s, u"Programs"_s},
      {u"מערכת"_s, u"System"_s, u"System"_s},
      {u"תקשורת"_s, u"Tekshoret"_s, u"Tekshoret"_s},
      {u"הנה\"ח"_s, u"Account"_s, u"Account"_s},
      {u"עזרה"_s, u"Help"_s, u"Help"_s},
      {u"יציאה"_s, u"Exit"_s, {}},
  };
  return buttons;
}

// Call it once per window: each call makes another commands object, appends to the same bar and
// adds another toolbar.
void BuildMainMenus(MDIFormMain* window) {
  auto* commands = new MainCommands(window);
  QMenuBar* bar = window->menuBar();
  // Holds the menus made so far, for the length of the build only. value() gives null for a name
  // not yet inserted, which is why a menu's line has to stand before the lines that name it as
  // parent.
  QHash<QString, QMenu*> menus;
  for (const MenuItemDecl& item : mainMenuItems()) {
    switch (item.kind) {
      case MenuKind::TopMenu:
      case MenuKind::Submenu: {
        QMenu* menu = item.kind == MenuKind::TopMenu ? bar->addMenu(item.caption)
                                                     : menus.value(item.parent)->addMenu(item.caption);
        // The menu and its action both get the name: the toolbar handler searches for a QMenu,
        // while switching a menu on or off goes through its action.
        menu->setObjectName(item.name);
        menu->menuAction()->setObjectName(item.name);
        menus.insert(item.name, menu);
        break;
      }
      case MenuKind::BarItem: {
        QAction* action = bar->addAction(item.caption);
        action->setObjectName(item.name);
        // A bar item is enabled exactly when it has a command: minus100 has none and stays a dead
        // divider, MyTool has one and can be clicked. Bar items do not pass through addItem, so
        // the connection is made here.
        action->setEnabled(bool(item.command));
        if (item.command) {
          MenuCommand command = item.command;
          QObject::connect(action, &QAction::triggered, commands,
                           [commands, command] { command(*commands); });
        }
        break;
      }
      // Takes the kinds that live inside a menu; addItem tells separators, enabled commands and
      // disabled entries apart.
      default:
        addItem(menus.value(item.parent), item, commands);
        break;
    }
  }
  // Possible only after the loop has created the action. The result is used without a null test,
  // so the list must keep an item of this name. Its mark starts out set at every build.
  QAction* diaryEnabled = window->menuAction(u"DiaryEnabled"_s);
  diaryEnabled->setCheckable(true);
  diaryEnabled->setChecked(true);
  // Has to wait for the whole list: a menu receives its items on later lines and would count as
  // empty at the moment it is created.
  disableEmptyMenus(window);

  // The toolbar: each button drops its top menu under itself; the last one closes the window.
  auto* toolbar = new QToolBar(window);
  toolbar->setObjectName(u"ToolbarMain"_s);
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  window->addToolBar(Qt::TopToolBarArea, toolbar);
  // Matched to the buttons by index, one picture for each of the twelve: i = 0 gives Files
  // SP_FileIcon and i = 11 gives Exit SP_DialogCloseButton. Adding or moving a button needs the
  // same change here, or the icons shift and the index can run past the array.
  const QStyle::StandardPixmap pictures[12] = {QStyle::SP_FileIcon,
                                               QStyle::SP_FileDialogContentsView,
                                               QStyle::SP_FileDialogDetailedView,
                                               QStyle::SP_FileDialogListView,
                                               QStyle::SP_FileDialogInfoView,
                                               QStyle::SP_FileDialogNewFolder,
                                               QStyle::SP_ComputerIcon,
                                               QStyle::SP_DriveHDIcon,
                                               QStyle::SP_DriveNetIcon,
                                               QStyle::SP_DirHomeIcon,
                                               QStyle::SP_MessageBoxQuestion,
                                               QStyle::SP_DialogCloseButton};
  const QList<ToolbarButtonDecl>& buttons = mainToolbarButtons();
  for (int i = 0; i < buttons.size(); ++i) {
    const ToolbarButtonDecl& b = buttons.at(i);
    QAction* action = toolbar->addAction(window->style()->standardIcon(pictures[i]), b.caption);
    action->setObjectName(u"ToolbarMain_"_s + b.tag);
    // The click handler reads the tag back from here to tell which button was pressed.
    action->setData(b.tag);
    QObject::connect(action, &QAction::triggered, window, [window, toolbar, action] {
      const QString tag = action->data().toString();
      // Exit names no menu, so it is dealt with before the search below. close() sends the window
      // a close event, which the window can still refuse.
      if (tag == u"Exit"_s) {
        window->close();
        return;
      }
      for (const ToolbarButtonDecl& d : mainToolbarButtons()) {
        if (d.tag != tag) continue;
        // Type and name are searched together, because the menu's action bears the same name. The
        // search also reaches nested menus, another reason for unique names.
        QMenu* menu = window->menuBar()->findChild<QMenu*>(d.menu);
        QWidget* button = toolbar->widgetForAction(action);
        if (!menu || !button) return;
        // Picks the lower corner on the side where reading starts, in the button's own
        // coordinates. For a button 60 wide and 50 high, left to right gives (0, 49) and right to
        // left gives (59, 49).
        const QPoint corner =
            button->isRightToLeft() ? button->rect().bottomRight() : button->rect().bottomLeft();
        // exec() waits in its own event loop until the menu closes. The chosen item runs through
        // its own triggered connection, so the returned action is not needed.
        menu->exec(button->mapToGlobal(corner));
        return;
      }
    });
  }
}

void Tool_Menu(MDIFormMain* window, bool enabled) {
  // Disabling the toolbar disables its buttons with it, the exit button included. If no toolbar
  // has been built, this step is passed over.
  if (QToolBar* toolbar = window->findChild<QToolBar*>(u"ToolbarMain"_s)) toolbar->setEnabled(enabled);
  // Touching the top menus is enough to shut the whole tree; entries further down keep their own
  // state for the time the menus are enabled again.
  for (const MenuItemDecl& item : mainMenuItems())
    if (item.kind == MenuKind::TopMenu)
      if (QAction* action = window->menuAction(item.name)) action->setEnabled(enabled);
  // The loop has just enabled every top menu, Account among them, whose single item is disabled;
  // this pass turns that one off again. It must not run when disabling, as it would switch menus
  // with enabled items back on.
  if (enabled) disableEmptyMenus(window);
}

}  // namespace gvia
