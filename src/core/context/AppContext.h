#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/data/Recordset.h"

namespace gvia {

struct OpenPdfDocument;
class FixNotices;

// Where the databases and folders of the office are. Every path is derived from the data
// root by SetDataPaths; LocalMdbPath names the workstation's own settings database.
struct Paths {
  QString DataRootPath;   // ends with '/'
  QString MainMdbPath;    // <root>Main/Main.db
  QString MainDirPath;    // <root>Main (no closing slash)
  QString ArbBnkMdbPath;  // <root>Main/ARBBNK.db
  QString AdvBankMdbPath;
  QString MadadMdbPath;
  QString Main2MdbPath;
  QString KontMdbPath;  // <root>Kont/Kont.db
  QString KontDirPath;
  QString KontTvMdbPath;  // <root>Kont/KONT_TV.db
  QString SolmitDirPath;
  QString DocumentsPath;  // <MainDirPath>/Documents
  QString MailInPath;
  QString MailOutPath;
  QString WorkstationFolder;  // this workstation's own folder; empty: the per-user default
  QString LocalMdbPath;       // <workstation folder>/LOCAL.db
  QString AlichMdbPath;       // the proceedings database; empty until the office settings load

  // Sets every path from DataRootPath to DocumentsPath from the given root, used unchanged.
  void SetDataPaths(const QString& root);
};

// The user's login at this workstation.
struct Login {
  QString VersionText;
  QDate WorkDate;     // the working date chosen at login; stands for "today"
  QString AimdaNum;   // workstation code, "01" when the office has no workstations
  QString AimdaNum2;  // always equal to AimdaNum
  QString AimdaName;  // workstation name
  bool IsAdmin = false;
  QString ProgPassword;  // the office password as stored (a hash)
};

// Diary reminders already shown in this run, so a reminder pops up once.
struct DiaryState {
  QList<int> ShownRemNums;  // every reminder listed in this run, once each
  int ShownRemCount = 0;    // entries of ShownRemNums
  QList<int> ShownRemList;  // the reminders the due check skips: the listed ones while the list is open
  // Each reminder of ShownRemList as the list read it (its DIARY row, by column): a number whose
  // row holds other values now is not the reminder listed (one deleted and its number given to a
  // new one), and the check does not skip it.
  QHash<int, QVariantMap> ShownRemRows;
};

// Office settings loaded from the office database when the main window opens.
struct OfficeSettings {
  QString CurAodNum;          // the current lawyer's number: the office's own (OfficeLawyerRow of the
                              // office database) until a chosen file or lawyer replaces it
  QString KontOdNum;          // the office's sender number at the Execution Office
  QString KontOfficeName;     // the name shown beside that number
  bool ByIdList = false;      // accept received files only for the creditor IDs of the ID list
  bool ByLishkaList = false;  // accept received files only of the listed offices
  QString ZociNameList;       // creditor names that mark a received file as the office's own
  bool DoDelTikim = false;    // delete received files that fail the lists
  QString KontPassAdmin;      // the communication side's administrator password as stored (a hash)
  double MaamAhoz = 0.0;
  bool MultiKont = false;      // the proceedings live in Kont/Kont_Alich.db
  bool KontTvUpdated = false;  // the code-table refresh has run in this fix pass
  bool KontTvFailed = false;   // ... and did not copy every table (read only when it has run)
  double RibitShtrAhoz = 0.0;  // annual linked interest percent for bills (KVOIEM.RIBITSHTR)
  double RibitPskAhoz = 0.0;   // ... and for judgments (KVOIEM.RIBITPSK)
};

// The internal file the user is working on.
struct CurrentFile {
  QString CurTikNum;
  QString CurSogTik;  // its file type, two digits
};

// The table on which a code dialog or an entry form adds the row that a lookup missed: the
// database and the table the calling form's lookup read.
struct PickTable {
  QString path;
  QString table;
  bool isSet() const { return !table.isEmpty(); }
};

// The hand-over between a picker and the form that opened it. A picker writes the chosen code
// into PickBox (a line edit of the calling form) and its name into PickLabel (a label beside
// it), then gives PickBox the focus back. There is one pair for the whole program: a choice goes
// to the target of the most recent opening.
struct PickState {
  QPointer<QObject> PickBox;
  QPointer<QObject> PickLabel;
  PickTable PickData;
  QString LakohTableName;  // "LAKOH" or "ADVOCATE": the table the person index shows
  bool AddFromLookup = false;
  QString PickedHovaZcot;  // debit or credit letter of the action code last picked
  QString PickedHatakh;    // account class of the action code or principal type last picked
};

// Results of the last input check that the entry forms test before they save.
struct InputState {
  bool BadSchom = false;  // the last sum checked was refused
};

// The parts of the next message box, set together just before it is shown.
struct MsgStaging {
  QVariant MsgPrompt;
  int MsgButtons = 0;
  QString MsgTitle;
};

// The numbered fixes' pass in progress: pending fixes met so far (plus one once the start
// notice has been shown).
struct FixRunState {
  int PendingFixCount = 0;
  // What the windows supply to the pass in progress (notices, messages, the refresh form);
  // null outside a pass.
  FixNotices* notices = nullptr;
};

// Addresses of the maker's web site, handed to the browser.
struct WebAddresses {
  QString HomePageUrl = QStringLiteral("https://www.gvia.co.il/");
  QString UpdatePageUrl = QStringLiteral("https://www.gvia.co.il/Files/");
  QString FtpSiteUrl = QStringLiteral("ftp://ftp.gvia.co.il/");
  QString RemoteSupportUrl = QStringLiteral("https://www.gvia.co.il/Files/TeamViewerQS.exe");
};

// Print mode, printer margins and the state the page drawing shares with the letters.
// Margins are whole twips, loaded from LOCAL.db by LoadPrintSettings.
struct PrintSettings {
  int PrintWay = 0;  // 0 printer, 1 PDF
  QString PrinterKind;
  int PortTextMargin = 0;
  int PortShapeMargin = 0;
  int LandTextMargin = 0;
  int LandShapeMargin = 0;
  int TopMargin = 0;
  int PortCheckTextDef = 0;
  int LandCheckTextDef = 0;
  int HatraaTable = 0;

  // Set by the warning letters: the height (twips) by which the controls below the sums
  // table move, and the rows of that table.
  double HatraaTableShift = 0.0;
  Recordset HatraaSchumRs;

  // Left by the PDF rendering of a page with a sums table: the height of the rows carried
  // beyond its first page (PDF units) and whether it went on to a new page.
  int GridOverflow = 0;
  bool GridNextPage = false;

  // Set by the callers of PrintAndArchiveForm around the pages of one document: the page
  // drawn next begins a new document; more pages of the same document follow.
  bool PdfFirstPage = true;
  bool PdfMorePages = false;
  // The archived PDF document open between its first and its last page.
  std::shared_ptr<OpenPdfDocument> PdfDocument;
  // The number and file name of the last document finished ("0001", "0001.pdf").
  QString PdfDocNum;
  QString PdfFileName;
};

// The revaluation engine's switches and its results of the last calculation. The switches are
// on at rest; a caller that turns one off for a calculation turns it on again after it.
struct RevaluationState {
  bool DoHatsmada = true;  // compute index linkage
  bool DoRibit = true;     // compute the interest of the court-interest method
  QString SherokhTikNum;   // the internal file a report is revaluing, named in the index warning
  // The calculation being recorded: its number and the caption of its method.
  int SherokhNum = 0;
  QString SherokhShitaName;
  // The month the last price-index lookup sought ("2014", "01").
  QString MadadYear;
  QString MadadMonth;
  // Total linkage and interest of the last court-interest or delayed-wage calculation.
  double SherokhHatsmadaTotal = 0.0;
  double SherokhRibitTotal = 0.0;
  // Shows the warning about a price index of 0; the windows install it. Without it the
  // calculation goes on silently.
  std::function<void(const QString& prompt)> ZeroIndexWarning;
};

// The header block (sticker) of the execution-office forms for one internal file and one of
// its debtors, loaded by BuildFormFieldData; a value that is missing stays empty.
struct Madbika {
  QString MadbikaTikNum;
  QString MadbikaHiavNum;
  QString MadbikaLakohNum;
  QString MadbikaSogTik;
  QString MadbikaTikHozlp;
  QString MadbikaLishka;
  QString MadbikaMainZoci;
  QString MadbikaZociId;
  QString MadbikaZociAddress;
  QString MadbikaHiavName;
  QString MadbikaHiavId;
  QString MadbikaHiavAddress;
  QString MadbikaHiavCity;
  QString MadbikaHiavMikud;
  QString MadbikaHiavFullAddress;
  QString MadbikaHiavTel;
  QString MadbikaHiavPel;
  QString MadbikaTarMsira;
  QString MadbikaAdvNum;
  QString MadbikaAdvName;
  QString MadbikaAdvAddress;
  QString MadbikaAdvTel;
};

// Production of a request form for every (file, debtor) pair of the list TOFIS_TO_MANY. The
// list window sets it when it shows the chosen form; the PDF road of that form, and of no
// other, then produces the list. It is cleared when the list ends or is stopped, when the
// form or the list window closes, and whenever the document chooser opens a document.
struct RequestListState {
  bool ToManyMode = false;
  int ToManySeconds = 0;  // the wait before each form of the list
  QString ToManyForm;     // the object name of the form the list was started for
};

// The application's shared state. The program owns one; a test makes a fresh one with
// ScopedContext so nothing leaks from one test to the next.
class AppContext {
 public:
  Paths paths;
  Login login;
  OfficeSettings office;
  CurrentFile file;
  MsgStaging msg;
  FixRunState fixes;
  InputState input;
  DiaryState diary;
  WebAddresses web;
  PrintSettings print;
  Madbika madbika;
  PickState pick;
  RevaluationState sherokh;
  RequestListState requests;

  static AppContext& current();
  static void setCurrent(AppContext* context);
};

// Installs a fresh context for the life of the scope and puts the previous one back.
class ScopedContext {
 public:
  ScopedContext();
  ~ScopedContext();
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;

  AppContext& operator*() { return context_; }
  AppContext* operator->() { return &context_; }

 private:
  AppContext context_;
  AppContext* previous_;
};

inline AppContext& ctx() { return AppContext::current(); }

}  // namespace gvia
