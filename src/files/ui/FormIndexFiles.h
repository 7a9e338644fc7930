#pragma once

#include <QString>

#include "core/ui/Pickers.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolBar;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// The file search (caption "חיפוש תיק"): the main window's file index and the file picker of
// every window that asks for a file. The grid shows every file in the order of the chosen
// key; a search stands it on the first file at or after the typed value; a choice hands the
// file to the opener, routed by the opener's name (PvsForm).
class FormIndexFiles : public PickerForm {
  Q_OBJECT
 public:
  explicit FormIndexFiles(QWidget* parent = nullptr);

  // Shows the search for the main window's file index.
  static FormIndexFiles* OpenFromMain(QWidget* mainWindow);

  void FindTik();
  void FindRec(int key, const QString& value);
  void FillLabels();
  void Choose();
  // Changes the key: its frame, its first box, the grid's order.
  void setKey(int key);
  int currentRow() const;

  QLabel* LabelFind;
  QComboBox* ComboFind;
  QGroupBox* FrameFiles[6];
  // Boxes 0 (file number), 3 (date), 4 to 7 (execution-office number) and 9 (linked file);
  // the other places are empty.
  MaskEdBox* MyMaskEdBox[10] = {};
  QLineEdit* MyText[2];
  QTableView* DBGridFiles;
  RecordsetModel* DataIndex;
  QGroupBox* Frame2;
  QLabel* LabelLakohNum;
  QLabel* LabelLakohName;
  QLabel* LabelSogTik;
  QLabel* LabelAdv;
  QLabel* LabelZoci;
  QLabel* LabelHiav;
  QLabel* LabelStatus;
  QComboBox* ComboStatus;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QToolBar* ToolbarFind;
  QTimer* TimerDetails;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(int key, int row);
  void route();
};

}  // namespace gvia
