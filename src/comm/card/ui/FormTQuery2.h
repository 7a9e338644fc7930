#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "comm/card/TikCard.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolBar;

namespace gvia {

class TikCardAccountTab;
class TikCardAlichTab;
class TikCardBakashaTab;
class TikCardGeneralTab;
class TikCardHodaotTab;
class TikCardJudgmentTab;
class TikCardKranotTab;
class TikCardMeidaTab;
class TikCardPartiesTab;
class TikCardPrinting;
class TikCardRemarksTab;
class TikCardRemindTab;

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

  // The request tab's summary and rich lines, as callers reach them through the card (see
  // TikCardBakashaTab).
  void ShowBakasha();
  static void FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont, double MyFontSize,
                           bool MyFontBold, bool MySelUnder, int MySelAlign);

  // The printing that callers reach through the card (see TikCardPrinting).
  void Choose_Alich();
  void PrintCardImage(QPaintDevice* device = nullptr);
  void PrintHiavim(QPaintDevice* device = nullptr);
  void PrintAlichim_old(QPaintDevice* device = nullptr);

  // The toolbar's buttons by tag: the party lists, the reminder and request forms of the
  // internal file, the end, and printing on the tab shown.
  void toolbarCommand(const QString& tag);
  // The path of the last page written (for the viewer and the tests).
  const QString& lastPage() const;

  QPointer<QWidget> PvsForm;
  QString CurTikHozlp;
  QString CurTikHozlpK;
  QString TikPnemeNum;
  QString TikPnemeSogTik = QStringLiteral("00");
  std::optional<TikCardData> data;
  // The order of the request's page: "ProtHah" (protocol first) or "HahProt".
  QString BakashaViewMode;
  // The last proceeding drawn on the printed proceedings sheet.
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
  TikCardHodaotTab* hodaot;
  TikCardMeidaTab* meida;
  TikCardRemarksTab* remarks;
  TikCardRemindTab* remind;
  TikCardPrinting* printing;
  // The tabs' widgets that callers reach through the card: the debtors' investigation frame,
  // the account sheet's choice of balance and the request's view and summary.
  QGroupBox* FrameHaky;
  QComboBox* ComboYetraShow;
  QTextEdit* RTB;
  QLineEdit* TextTamzit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The card opens at the top of the main window, centred across it.
  void showEvent(QShowEvent* event) override;

 private:
  // A remark, the free remark or a reminder holds typed text not yet saved.
  bool hasTypedEdit() const;
  void clearCard();
  void changeFile();
  void jumpToInternalFile();
  // Makes the internal file of this card the current one; a general file (type "00") has no
  // card of its own and opens in the files window, and then true is returned.
  bool openedAsGeneralFile();

  bool placed_ = false;
  // The file the card last loaded: it stays when the office keeps an edit over a new load.
  QString shownTikHozlp_;
  // The days without a rate told for it, so that a reload does not tell them again.
  QString toldWarnings_;
};

// Registers the card's opener for the events report, the diary lists and the internal file card.
void ConnectTikCard();

}  // namespace gvia
