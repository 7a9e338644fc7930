#pragma once

#include <QWidget>

#include "files/FileMoves.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// Moves chosen internal files from one client to another (caption "החלפת נתונים"): the file
// list filtered to a client's files, a transfer list built from it, and the run that gives
// each ticked file the new client number.
class FormChangeData : public QWidget {
  Q_OBJECT
 public:
  explicit FormChangeData(QWidget* parent = nullptr);

  void FillLabels();
  void CmdFilterClick();
  void CmdRefreshClick();
  void CmdAddFromListClick();
  void CmdAddAllClick();
  void CmdStartClick();
  int currentRow() const;

  QComboBox* ComboChange;
  QGroupBox* FrameLakoh;
  MaskEdBox* MaskEdBoxLakoh[2];
  QPushButton* CmdFilter;
  QPushButton* CmdRefresh;
  QLabel* LabelLakoh;
  QLabel* GridCaption;
  QTableView* DBGridFiles;
  RecordsetModel* DataIndex;
  QLabel* LabelLakohNum;
  QLabel* LabelLakohName;
  QLabel* LabelSogTik;
  QLabel* LabelAdv;
  QLabel* LabelZoci;
  QLabel* LabelHiav;
  QListWidget* ListChange;
  QPushButton* CmdAddFromList;
  QPushButton* CmdAddAll;
  QPushButton* CmdRemove;
  QPushButton* CmdRemoveAll;
  QLabel* LabelCountFiles;
  QCheckBox* CheckZoci;
  QPushButton* CmdStart;
  QPushButton* CmdEnd;
  QProgressBar* ProgressBar1;
  QTimer* TimerDetails;

 private:
  void showFiles(Recordset files);
  void countFiles();

  // The files that "add all" lists: the filtered client's, or every file.
  Recordset allTik_;
};

}  // namespace gvia
