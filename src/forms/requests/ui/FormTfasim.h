#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// "טפסי הוצל"פ": the chooser of the Execution Office's documents for one internal file and
// one of its debtors. It shows the file and debtor boxes with their pickers, the number of
// debtors, the execution-office status of the file and of the debtor, and the 25 documents
// in their groups; opening a document loads the header of the file and debtor and opens the
// document's window. A document whose window is not part of the program yet stands in the
// list disabled.
class FormTfasim : public QWidget {
  Q_OBJECT
  // The pickers write the chosen debtor here.
  Q_PROPERTY(QString HiavNum MEMBER HiavNum)

 public:
  explicit FormTfasim(QWidget* parent = nullptr);

  // The window that opened the chooser.
  QPointer<QWidget> PvsForm;
  // The document being opened, -1 when none is chosen.
  int TmpTofis = -1;
  // The chosen debtor's number ("01" after load).
  QString HiavNum = QStringLiteral("01");
  // The debt of the file of the document opened last, computed for that file when it opened.
  double ScomToday = 0.0;

  // Loads the header of the file and debtor in the boxes and opens the document.
  void ChooseDoc(int myDoc);
  // "הדפס טופס לרשמת תיקים": with the fixed-sum warning chosen, that letter of every active
  // fixed-sum file with a debtor of the debtor box's number, in file-number order, once the office
  // has said yes to their count; each printed on the current printer without a dialog. A file
  // whose letter cannot be made is passed over, a printer that fails stops the run, and every
  // file left without a letter is named at the end with its reason.
  void PrintTikim();
  // Refreshes the two status labels from the communication database.
  void GetStatus();

  // The opening protocol of the menu, the file window and the file card: the file box takes
  // the file (when one is given) with its text selected, and the debtor box "01".
  void OpenFor(QWidget* opener, const QString& tikNum);

  // The window of a document: what opens it, or nothing while its window is not built.
  using Opener = std::function<void(FormTfasim* chooser)>;
  struct Document {
    int index;
    QString caption;
    Opener open;
  };
  // The 25 documents, by group as the window lays them out.
  static const QList<Document>& documents();

  MaskEdBox* MaskEdBoxTik = nullptr;   // "MaskEdBoxTik(0)"
  QToolBar* ToolbarTik = nullptr;      // "ToolbarTik(0)"
  MaskEdBox* MaskEdBoxHiav = nullptr;  // "MaskEdBoxHiav(0)"
  QToolBar* ToolbarHiav = nullptr;     // "ToolbarHiav(0)"
  QLabel* LabelHiavim = nullptr;
  QLabel* LabelStatusTik = nullptr;
  QLabel* LabelStatusHaiav = nullptr;
  QRadioButton* OptionTofis[25] = {};
  QPushButton* CmdView = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdPrintTikim = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void tikLeft();
  // Looks the file up and shows its debtor count and state (a file the register lacks is said
  // so).
  void showTik(const QString& box);
  // The count of the file's debtors and the states of the file and of the debtor in the boxes,
  // or none for a number that names no file.
  void showFileLabels(const QString& box);
  void hiavLeft();
  void view();
  // Whether the debtor box names a debtor of the file the file box shows (or either box is
  // empty); says so and returns to the debtor box when it does not.
  bool debtorOfFile();
  void openFilePicker();
  void openHiavPicker();
  bool seekHiav(const QString& tik, const QString& hiav) const;
  // Whether a picker opened from this window's picker buttons is up, so that the leave checks
  // of its boxes wait.
  bool picking() const;
  // The file the file box shows: the debtor box and its list are of that file's debtors,
  // whatever file another window made current since.
  QString boxTik() const;
};

// The file window's forms step opens the chooser on its file.
void ConnectRequestFormWindows();

}  // namespace gvia
