#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace gvia {

class MaskEdBox;
class RecordsetModel;
class SendToolbar;

// " עיקול צד ג'": garnishee attachment requests. In the one-file mode the user names an
// execution file and its debtor, ticks garnishees and makes one waiting row per garnishee
// after the file's checks; in the many-debtors mode rows are made at once for every debtor
// marked in the debtor index. The waiting rows are locked into the request files, packed and
// sent from the shared sending toolbar.
class FormAicol : public QWidget {
  Q_OBJECT
  // The debtor index hands a chosen file over through these.
  Q_PROPERTY(QString MyTikHozlp MEMBER MyTikHozlp)
 public:
  explicit FormAicol(QWidget* parent = nullptr);

  // The opener of the many-debtors mode: caption, instructions and hidden file frame.
  void SetManyMode();
  // The opener of the one-file mode: the window as it first opens, its file frame in view, also
  // where it stood open in the many-debtors mode.
  void SetOneFileMode();
  // The agreement to the warning, kept for the rest of the program run.
  static bool& AicolAgree();

  Q_INVOKABLE void FindTik();
  // The execution-office number the four boxes show, ten digits.
  QString typedTik() const;
  void MakeTikAicol(const QString& tikNum);
  void GetAicolFiles();
  void FillGormim();
  void CalcPayGorim();
  void Toolbar2_Click();  // "בצע עיקול"
  void Lock_Click();
  void SortGormim(int column);
  void CheckFreeGormim(bool free);  // the auto-sign combo
  void SaveGormim();
  void DeleteRows(const QString& tag);  // "DelRec", "DelTik", "DelAll"
  void FindGorem();

  bool AicolToMany = false;
  QString MyTikHozlp;
  QString SenderNum;
  int CountGorim = 0;
  double PayGorim = 0;
  int LastSortCol = 4;
  bool SortAscending = true;

  QLabel* LabelInstruct = nullptr;
  QLabel* LabelStep5 = nullptr;
  QLabel* LabelAicolMisomanim = nullptr;
  QLabel* LabelWorning = nullptr;
  QCheckBox* CheckWorningAgree = nullptr;
  QGroupBox* FrameOptions = nullptr;
  MaskEdBox* MyMaskEdBox[10] = {};  // 4 office, 5 serial, 6 year, 7 check digit, 9 sum
  QComboBox* ComboHaiav = nullptr;
  QComboBox* ComboNikhis = nullptr;
  QLineEdit* TextNikhisAher = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QTreeWidget* ListViewGormim = nullptr;
  QToolBar* ToolbarGormim = nullptr;
  QComboBox* ComboAutoSign = nullptr;
  QLineEdit* TextFindGorim = nullptr;
  QPushButton* CmdFindGorim = nullptr;
  QLabel* LabelGormim = nullptr;
  QLabel* LabelPay = nullptr;
  QLabel* LabelAlotTooHigh = nullptr;
  QToolBar* Toolbar2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* LabelGridCaption = nullptr;
  QTableView* DBGridAicol = nullptr;
  QToolBar* ToolbarAicol = nullptr;
  QLabel* LabelAlotGormim = nullptr;
  SendToolbar* ToolbarFinish = nullptr;
  QTimer* TimerBlinkWorning = nullptr;
  QTimer* TimerBlinkAlot = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fieldLeft(QWidget* field);
  void checkBalance();
  void itemChecked(QTreeWidgetItem* item);
  bool filling_ = false;
  bool toldNoGormim_ = false;
  RecordsetModel* rows_ = nullptr;
};

}  // namespace gvia
