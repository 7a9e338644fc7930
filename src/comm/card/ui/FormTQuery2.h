#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "comm/card/TikCard.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPaintDevice;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimeEdit;
class QTimer;
class QToolBar;

namespace gvia {

class RecordsetModel;
class TikCardAccountTab;
class TikCardAlichTab;
class TikCardBakashaTab;
class TikCardGeneralTab;
class TikCardJudgmentTab;
class TikCardKranotTab;
class TikCardPartiesTab;

// The execution-office file card (caption "תיק הוצל"פ : שאילתא 2"): one file of the
// communication database as the Execution Office reported it, on twelve tabs. One instance
// for the whole program; every opener goes through openFile, which loads the file and hands
// it to each tab. The card is the frame: the header, the toolbar, the tabs and the opening;
// each tab is a class of its own that fills itself from the loaded file.
class FormTQuery2 : public QWidget {
  Q_OBJECT
 public:
  explicit FormTQuery2(QWidget* parent = nullptr);

  // Loads the file CurTikHozlp into every tab. A number that is not in TIK says so and leaves
  // every tab empty: nothing of the file shown before stays.
  void GetTables();
  // Sets CurTikHozlp, loads it, shows the card on the tab (-1 keeps the tab) and remembers the
  // window to return to.
  void openFile(const QString& tikNum, int tab, QWidget* caller);

  // Loads the card again and shows it on the tab.
  void reloadOnTab(int tab);

  // The tabs' own refreshes of their current rows.
  void refreshMeida();
  // The current request's summary into TextTamzit.
  void ShowBakasha();
  // Inserts MyLine and a line break at MyRTB's insertion point, in the font, size, weight and
  // underline given, its paragraph aligned by MySelAlign (0 left, 1 right, 2 centre).
  static void FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont, double MyFontSize,
                    bool MyFontBold, bool MySelUnder, int MySelAlign);
  void refreshRemarks2();
  void refreshRemind();

  // HTML pages of the card, written into the workstation folder and shown.
  void PrintHiav();
  void PrintMeida(const QString& MeidaLines);
  void PrintAlich();
  void PrintAlichim();
  // The report sheet of the current proceeding.
  void Choose_Alich();
  void Choose_Bakasha(const QString& HahProtFirst);
  // Report sheets.
  void ShowChecksReport();
  void ShowKranotReport();
  void ShowHishbonReport(bool full);
  void ShowHodaotReport(const QString& hodaNum);
  // The card as it stands on screen, without its toolbar, on the printer (or the device given).
  void PrintCardImage(QPaintDevice* device = nullptr);
  // Sheets drawn on the printer (or the device given): the debtors list, the current
  // proceeding and all proceedings, each under the card's header. The debtors list is printed
  // in blue, PrintCopies times, each copy from a new page.
  void PrintHiavim(QPaintDevice* device = nullptr);
  void PrintAlich_old(QPaintDevice* device = nullptr);
  void PrintAlichim_old(QPaintDevice* device = nullptr);

  void toolbarCommand(const QString& tag);
  // The path of the last page written (for the viewer and the tests).
  const QString& lastPage() const { return lastPage_; }

  QPointer<QWidget> PvsForm;
  QString CurTikHozlp;
  QString CurTikHozlpK;
  QString TikPnemeNum;
  QString TikPnemeSogTik = QStringLiteral("00");
  std::optional<TikCardData> data;
  QString BakashaViewMode;
  int AlichPrintIndex = 0;
  // The copies the card's print dialog holds for the debtors list (the dialog is never shown).
  int PrintCopies = 1;

  // Header.
  QLabel* LabelTikHozlp;
  QLabel* LabelSogTik;
  QLabel* LabelStatus;
  QLabel* LabelMainZoci;
  QLabel* LabelMainHiav;
  QLabel* LabelMtikNum;
  QPushButton* CmdTikHozlp;
  QToolBar* Toolbar1;
  QTabWidget* SSTabTQuery2;

  // The tabs.
  TikCardGeneralTab* general;
  TikCardPartiesTab* zocim;
  TikCardPartiesTab* hiavim;
  TikCardJudgmentTab* judgment;
  TikCardKranotTab* kranot;
  TikCardAccountTab* account;
  TikCardAlichTab* alich;
  TikCardBakashaTab* bakasha;
  // The tabs' widgets that callers reach through the card: the debtors' investigation frame,
  // the account sheet's choice of balance and the request's view and summary.
  QGroupBox* FrameHaky;
  QComboBox* ComboYetraShow;
  QTextEdit* RTB;
  QLineEdit* TextTamzit;

  // Notices and information.
  QTableView* DBGridHodaot;
  QPlainTextEdit* TextHoda;
  QTableView* DBGridMeida;
  QLabel* LabelMeida[16];
  QLabel* LabelMedaHaiav;
  QPushButton* CmdPrintMeida;

  // Remarks and reminders.
  QTableView* DBGridRemarks2;
  QPlainTextEdit* TextRemarks2;
  QComboBox* ComboPickRem;
  QLineEdit* TextH_Z_Num;
  QLabel* LabelAimdaName2;
  QToolBar* ToolbarRemarks2;
  QTableView* DBGridRemind;
  QPlainTextEdit* TextRemind;
  QDateEdit* DTPickerRemindDate;
  QTimeEdit* DTPickerRemindTime;
  QLabel* LabelAimdaName;
  QLabel* LabelRemindAction;
  QPushButton* CmdRemindAdd;
  QPushButton* CmdRemindUp;
  QPushButton* CmdRemindDel;
  QPushButton* CmdRemindSave;
  QPushButton* CmdRemindCancel;
  QPushButton* CmdPrintReminds;

  QTimer* TimerMeida;
  QTimer* TimerRemarks2;
  QTimer* TimerRemind;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The card opens at the top of the main window, centred across it.
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildHodaotTab();
  QWidget* buildMeidaTab();
  QWidget* buildRemarks2Tab();
  QWidget* buildRemindTab();
  void clearCard();
  void changeFile();
  void jumpToInternalFile();
  void remarks2Command(const QString& tag);
  void setRemindEditing(bool editing, bool adding);
  void saveRemind();
  // Writes an HTML page into the workstation folder; returns its path.
  QString writePage(const QString& fileName, const QStringList& lines);
  void showPage(const QString& path, const QString& caption, bool orderButton = false);
  void TikKoteret(class TwipsPrinter& p, int page);
  void PrintLabelAsOnScreen(class TwipsPrinter& p, const QLabel* label, const QWidget* frame);
  void printAlichBlock(class TwipsPrinter& p, int height);
  double PrintY = 0;
  double PrintX = 0;

  RecordsetModel* hodaotModel_;
  RecordsetModel* meidaModel_;
  RecordsetModel* remarks2Model_;
  RecordsetModel* remindModel_;
  QString remarks2Mode_;
  QString lastPage_;
  bool placed_ = false;
};

// Registers the card's opener for the events report, the diary lists and the internal file card.
void ConnectTikCard();

}  // namespace gvia
