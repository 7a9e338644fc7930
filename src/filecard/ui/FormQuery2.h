#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/data/Database.h"
#include "filecard/FileAccount.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QTreeWidget;
class QLineEdit;
class QPagedPaintDevice;

namespace gvia {

class FileCardDocuments;
class FileCardEditing;
class FileCardPrinting;
class FileCardRemarks;
class FileCardSums;
class MaskEdBox;
class RecordsetModel;
struct NumberedRows;

// The internal file card (caption "שאילתא גביה"): one file of the main database, CurTikNum,
// on twelve tabs. One instance for the whole program; openers set CurTikNum and CurSogTik,
// the card's PvsForm, call Fill_Query(false) and show it.
class FormQuery2 : public QWidget {
  Q_OBJECT
 public:
  explicit FormQuery2(QWidget* parent = nullptr);

  // Loads every tab for CurTikNum; a file number that is not in TIKIM loads nothing.
  void Fill_Query(bool IFSherokh);
  void Get_Zocim();
  void Get_Hiavim();
  void Get_Peolot();
  void Get_Diary();
  void FindCourt();
  // The judgment tab for CurTikNum, and TarPskDin.
  void Get_PskDin();
  // The account tabs of this load: their lists (AccountListsOf the loaded actions) and their
  // figures (the file account's from the principal and cheque totals of this load).
  void Get_Heshbon2(const FileAccountFigures& figures, Recordset actions);
  void Get_Heshbon_AL_2(const LawyerClientFigures& figures, Recordset actions);
  // Reloads the card with revaluation and fills the combined summary's cells.
  void TotalDafHesh();
  // Binds the remarks of the file; the last one becomes current.
  void GetRemarks(const QString& MyTik);
  void remarksButton(const QString& tag);
  // Refills the documents list of DocsCard and DocsTik.
  void FillDocsList();
  // Selects the first row whose name (without extension) is MyFile.
  void GotoFile(const QString& MyFile);
  void documentsButton(const QString& tag);
  // The editing toolbar on the current tab's selected record.
  void editButton(const QString& tag);
  // The combined account as a printed page (FormDafhishPrint) on the device, or on the default
  // printer when none is given.
  void printCombinedAccount(QPagedPaintDevice* device = nullptr);
  // Loads again the file the card shows (Fill_Query without revaluation), whatever file another
  // window made current since; that file stays the current one. A card that shows no file is
  // left as it is.
  void reloadShownFile();
  // The diary entry window opened from the card has closed: the diary tab is reloaded.
  Q_INVOKABLE void diaryEntryClosed();
  // Writes the account tab as the HTML account statement and shows it in the viewer.
  void PrintDafHeshPneme();
  // Fills the automatic division of payments (FormHalukaAuto, not shown) from the figures of
  // the last load and the combined summary's cells.
  void HalukaAuto();

  QPointer<QWidget> PvsForm;
  QString CardTikHozlp;
  qint64 DocsCard = 0;
  QString DocsTik;
  QString LastDafHeshTik = QStringLiteral("0");

  QLabel* Label1;
  MaskEdBox* MaskEdBoxTik;
  QToolBar* ToolbarTik;
  QToolBar* Toolbar1;
  QToolBar* ToolbarActions;
  QTabWidget* SSTabQuery;
  QFrame* FrameWait;
  QLabel* LabelWait;
  QTimer* TimerWait;

  // General tab.
  QLabel* LabelTik[15] = {};
  QList<QLabel*> MyLabel;
  QLabel* LabelStatus;
  QComboBox* ComboStatus;
  QPushButton* CmdDel;

  // Creditors and debtors.
  RecordsetModel* DataZocim;
  RecordsetModel* DataHiavim;
  QTableView* DBGridZocim;
  QTableView* DBGridHiavim;
  QLabel* LabelPhone[6] = {};
  QLabel* LabelBank[2] = {};
  QLabel* LabelSnif[2] = {};
  QLabel* LabelHishbon[2] = {};
  QLabel* LabelRem[4] = {};  // creditors, debtors, ordinary principal, bank/general principal

  // Actions.
  RecordsetModel* DataPeolot;
  QTableView* DBGridPeolot;
  QPlainTextEdit* TextSipor;
  QLabel* LabelChars;
  QLabel* TextDoc;
  QToolBar* ToolbarOpen;

  // Diary.
  RecordsetModel* DataDiary;
  QTableView* DBGridDiary;
  QPlainTextEdit* TextMemo;
  QLabel* LabelJudge;
  QLabel* LabelCourt;
  QTimer* TimerCourt;

  // Principal-sum frames of the sums tab and the account tab's switches.
  QGroupBox* FrameChecks;
  QGroupBox* FrameKranot;
  QGroupBox* FrameKranotKazov;
  QGroupBox* FrameKranotTvea;
  QLabel* LabelSumKranot;
  RecordsetModel* DataKranot;      // the principal rows of ordinary files (types 2 to 6)
  RecordsetModel* DataKranotTvea;  // the principal rows of bank and general files
  RecordsetModel* DataKranotKazov;
  RecordsetModel* DataChecks;
  QTableView* DBGridIndex;
  QTableView* DBGridKranotTvea;
  QTableView* DBGrid3;
  QTableView* DBGridChecks;
  QLabel* LabelSumKeren;
  QLabel* LabelShitatHesh;
  QComboBox* ComboHeshov;
  QLabel* LabelSumCheck;
  QCheckBox* CheckHtsmda;
  QCheckBox* CheckRibit;
  QPushButton* CmdSherokh;
  QLabel* LabelScomToday[2] = {};
  QLabel* LabelTshlom[2] = {};
  QLabel* LabelAgra[2] = {};
  QLabel* LabelSct1[2] = {};
  QLabel* LabelSct2[2] = {};
  QLabel* LabelHozaot[2] = {};
  QLabel* LabelYetra[2] = {};
  RecordsetModel* DataPeolotH;
  QTableView* DBGridPeolotH;
  QLabel* DBGridChecksH;
  QLabel* DBGridKranotH;

  // Lawyer-client account.
  RecordsetModel* DataHeshbon_AL;
  QTableView* DBGridHeshbon_AL;
  QPlainTextEdit* TextSipor2;
  QTimer* TimerSipor;
  QLabel* LabelSumPkdon;
  QLabel* LabelHitkabil;
  QLabel* LabelSumAllPikadon;
  QLabel* LabelHohzar;
  QLabel* LabelPikadonYetra;
  QLabel* LabelSumSct;
  QLabel* LabelSumHozaot;
  LawyerClientFigures LawyerClient;

  // Judgment.
  QGroupBox* FramePskDin;
  QLabel* LabelPsk[6] = {};  // court code, court-file type code, court file, year, link number, date
  QLabel* LabelPskMishName;
  QLabel* LabelSogTikBitMishName;
  QLabel* LabelSogPskCode;
  QLabel* LabelSogPskName;
  QLabel* LabelIkulZmani;

  // Remarks (the widgets of the remarks tab, FileCardRemarks).
  FileCardRemarks* remarks() const { return remarks_; }
  RecordsetModel* DataRem;
  QTableView* DBGridRem;
  QPlainTextEdit* TextRem;
  QToolBar* ToolbarRem;
  QTimer* TimerRem;

  // Combined summary.
  QLabel* LabelPerutDaf[40] = {};

  // Card values of the last load.
  CardTotal Checks;
  PrincipalTotals Kranot;
  FileAccountFigures Account;
  QDate TarPskDin;
  QLabel* LabelFilesFolder;
  QTreeWidget* ListViewDocuments;
  QLabel* LabelCountFiles;
  QLineEdit* TextFind;
  QPushButton* CmdFind;
  QCheckBox* CheckMarkAllFiles;
  QToolBar* ToolbarDocs;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A remark being written is not let go unasked.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool lastLoadOk_ = false;  // the last Fill_Query found the file and loaded every tab
  HeldRow heldTik_;          // the file's row as the last load read it (its delete goes only to that)
  QString shownTik_;         // the file the last load showed: what the card's buttons act on
  bool inDafHesh_ = false;   // the load is the combined summary's own
  QString deletedTik_;       // the file this card deleted, as it closes
  QString shownSogTik_;
  // The card's file made the program's current file again, for a window the card opens: another
  // window may have moved the current file since the card loaded. False when no file is shown.
  bool makeShownCurrent();
  // The file's labels emptied for a file that is not there, its number kept in the number box.
  void clearFileLabels(const QString& tikNum);
  // Offers or withholds everything that writes to the file shown (a file not there: nothing).
  void setWritable(bool on);
  // The file's labels from its TIKIM row (`rs`, on that row).
  void GetTik(const QString& tikNum, const Recordset& rs);
  void numberBoxLeft();
  // Whether the number box holds the file the card shows (or nothing). A number typed there and
  // not yet taken (the box not left) is taken now, and false is returned: a command clicked then
  // is not run on the file the box no longer names.
  bool numberBoxSettled();
  void openFilePicker();
  void openLinkedFile();
  void deleteFile();
  void toolbarClicked(const QString& tag);
  void showPartyRow(int which);
  void showActionRow();
  void showDiaryRow();
  void showMethodRow();
  // The principal and cheque lists of the sums tab, with their total labels.
  void loadSumsTab(bool IFSherokh);

  // The general editor in add mode, or in update mode on the row chosen in the card.
  void openKranotKlali(bool adding);
  // Deletes the chosen row of a bank or general file after asking, and reloads the tab.
  void deleteGridEditorRow(const NumberedRows& table);
  QWidget* buildGeneralTab();
  QWidget* buildPartyTab(int which);
  QWidget* buildActionsTab();
  QWidget* buildDiaryTab();
  QWidget* buildSumsTab();
  QWidget* buildAccountTab();
  QWidget* buildDocumentsTab();
  QWidget* buildLawyerClientTab();
  QWidget* buildSummaryTab();
  QWidget* buildJudgmentTab();
  QWidget* buildRemarksTab();
  // The card's parts: printing and the editing toolbar work on the card's tabs; the remarks and
  // documents tabs are classes of their own that load their own rows.
  friend class FileCardPrinting;
  friend class FileCardEditing;
  friend class FileCardSums;
  FileCardPrinting* printing_ = nullptr;
  FileCardEditing* editing_ = nullptr;
  FileCardSums* sums_ = nullptr;
  FileCardRemarks* remarks_ = nullptr;
  FileCardDocuments* documents_ = nullptr;
  void enableEditButtons();
  // Prints the current tab's list through its report layout.
  bool tabPrintable(int tab) const;
  void printTab();
  // The file type as the entry windows show it: code "-" name, from the general tab.
  QString typeText() const;
};

// Connects the file card to the windows that open it (the file register and the party
// searches). Call once at start-up.
void ConnectFileCard();
enum class MainCardOpen { Opened, NoFiles, TypeZero };
// The main menu's "Query2": the card for the current file, or the last file by number when
// CurTikNum is 0 (CurTikNum and CurSogTik are set from it). No files at all says "אין תיקים
// במערכת" and gives NoFiles; a file of type "00" gives TypeZero, and the caller opens the
// file update window instead.
MainCardOpen OpenFileCardFromMain(QWidget* mainWindow);

}  // namespace gvia
