#pragma once

#include <QString>
#include <QWidget>

#include "comm/files/Transfare.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace gvia {

class FileChoicePanel;
class HozlpNumberBoxes;
class MaskEdBox;
class RecordsetModel;

// The transfer of execution-office files into the office's register (caption "העברת תיקים"):
// the user gathers files into a list, by number, from the grid of the communication files or
// all of them, and starts the transfer of the entries selected in the list. Each file is
// written whole or not at all; the closing message tells what was transferred and what was
// not, and why.
class FormTransfare : public QWidget {
  Q_OBJECT
 public:
  explicit FormTransfare(QWidget* parent = nullptr);

  // Shows the window (made if it is not loaded).
  static FormTransfare* ShowTransfare();

  // Looks the typed number up among the files in use: found, it becomes the current
  // execution-office file; otherwise "תיק לא נמצא". It only informs: the number can still be
  // added to the list.
  void FindTik();

  void CmdAddTik_Click();
  void CmdAddFromList_Click();
  void CmdAddAll_Click();
  void CmdRemove_Click();
  void CmdRemoveAll_Click();
  void CmdBegin_Click();

  // The outcome of the last transfer started here.
  const TransfareRun& lastRun() const { return run_; }

  MaskEdBox* MyMaskEdBox[8] = {};  // 4 office, 5 serial, 6 year, 7 check digit
  QPushButton* CmdAddTik = nullptr;
  QTableView* DBGridTikim = nullptr;
  QPushButton* CmdAddFromList = nullptr;
  QPushButton* CmdAddAll = nullptr;
  QPushButton* CmdRemove = nullptr;
  QPushButton* CmdRemoveAll = nullptr;
  QListWidget* ListTransfare = nullptr;  // the chosen files as 00-00000-00-0
  QListWidget* ListTmp = nullptr;        // hidden: the same files as ten digits
  QPushButton* CmdBegin = nullptr;
  QLabel* LabelTikNum = nullptr;
  QLabel* LabelHandel = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;

 private:
  void boxLeft(QWidget* box);

  HozlpNumberBoxes* boxes_ = nullptr;
  FileChoicePanel* choice_ = nullptr;
  RecordsetModel* model_ = nullptr;
  QString OfficeOdNum;
  TransfareRun run_;
};

}  // namespace gvia
