#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "bank/arab/ArbPrepare.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolBar;

namespace gvia {

class ChosenFileLists;
class FileChoicePanel;
class HozlpNumberBoxes;
class MaskEdBox;
class RecordsetModel;

// "הכנת תיקים לבנק": the export of execution files to the Arab bank. The user gathers
// execution-office numbers into a list (typed, from the index of the register's files, or all
// of them); "התחל הכנה" prepares every selected entry into the export tables, one file at a
// time, and then says which files were prepared and which were refused and why; the prepared
// files stay in their grid until deleted there; "נעילה" writes every prepared file into the
// bank's file at a path chosen in a save dialog, replacing an existing file only after a
// question, says what it wrote or why it refused, and shows the file. The office's details that
// head the file are entered here too: the lock asks for them while there are none.
class FormBankReport : public QWidget {
  Q_OBJECT
 public:
  explicit FormBankReport(QWidget* parent = nullptr);

  // Asks where the bank's file goes, starting at `start`; an empty answer cancels the lock.
  using SaveDialog = std::function<QString(QWidget* parent, const QString& start)>;
  static SaveDialog& saveDialog();

  // Looks the typed number up among the register's files; a number no file has says
  // "תיק לא נמצא". It only warns: the number can still be added.
  void FindTik();

  void CmdAddTik_Click();
  void CmdAddFromList_Click();
  void CmdAddAll_Click();
  void CmdRemove_Click();
  void CmdRemoveAll_Click();
  void CmdBegin_Click();
  // "DelTik" deletes the current prepared file, "DelAll" every prepared file.
  void ToolbarTikim_ButtonClick(const QString& tag);
  void CmdLock_Click();
  // Opens the file named in TextFileBank with the desktop's program for it.
  void ShowFile();
  void CmdAdv_Click();
  // The office's details for the bank (the file's header and trailer), entered or changed.
  void CmdArbBank_Click();

  // What the last run did with each entry it prepared or refused, in list order.
  const QList<ArbPrepareOutcome>& lastRun() const { return run_; }

  MaskEdBox* MyMaskEdBox[8] = {};  // 4 office, 5 serial, 6 year, 7 check digit
  QPushButton* CmdAddTik = nullptr;
  QTableView* DBGridTikim = nullptr;
  RecordsetModel* DataBank = nullptr;
  QPushButton* CmdAddFromList = nullptr;
  QPushButton* CmdAddAll = nullptr;
  QPushButton* CmdRemove = nullptr;
  QPushButton* CmdRemoveAll = nullptr;
  QListWidget* ListTikim = nullptr;  // the chosen files as 00-00000-00-0
  QListWidget* ListTmp = nullptr;    // hidden: the same files as ten digits
  QPushButton* CmdBegin = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QLabel* LabelHandel = nullptr;
  QLabel* LabelTikNum = nullptr;
  QToolBar* ToolbarTikim = nullptr;
  QTableView* DBGridTikimToGo = nullptr;
  RecordsetModel* DataTikimToGo = nullptr;
  QLineEdit* TextFileBank = nullptr;
  QToolBar* ToolbarOpen = nullptr;
  QPushButton* CmdLock = nullptr;
  QPushButton* CmdAdv = nullptr;
  QPushButton* CmdArbBank = nullptr;
  QPushButton* CmdEnd = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void boxLeft(QWidget* box);
  void reloadPrepared();
  void showRunReport(int chosen);

  HozlpNumberBoxes* boxes_ = nullptr;
  FileChoicePanel* choice_ = nullptr;
  ChosenFileLists* chosen_ = nullptr;
  QList<ArbPrepareOutcome> run_;
  // The prepared files of the last run whose sums were not fully revalued: the formatted number
  // and the warnings, one line each.
  QStringList unrevalued_;
  bool placed_ = false;
};

}  // namespace gvia
