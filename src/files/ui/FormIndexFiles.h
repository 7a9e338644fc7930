#pragma once

#include <QString>
#include <optional>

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
class IndexPageModel;

// The file search (caption "חיפוש תיק"): the main window's file index and the file picker of
// every window that asks for a file. The grid shows every file in the order of the chosen
// key, read a page at a time; a search stands it on the first file at or after the typed
// value, and so does typing, once the keys stop for a moment; a choice hands the file to the
// opener, routed by the opener's name (PvsForm).
class FormIndexFiles : public PickerForm {
  Q_OBJECT
 public:
  explicit FormIndexFiles(QWidget* parent = nullptr);

  // Shows the search for the main window's file index.
  static FormIndexFiles* OpenFromMain(QWidget* mainWindow);
  // Opens the search over `from` to pick a file into `box`, naming it in `label`.
  static FormIndexFiles* OpenToPick(QWidget* from, QLineEdit* box, QLabel* label);

  void FindTik();
  void FindRec(int key, const QString& value);
  // The search while typing: the grid follows the typed value without a word when nothing is
  // at or after it, and the focus stays in the box.
  void FindAsTyped();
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
  IndexPageModel* DataIndex;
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
  // Waits for a pause in the typing before the grid follows it.
  QTimer* TimerTyping;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(int key, std::optional<int> row);
  int gridKey_ = -1;  // the key whose order the grid shows
  // The typed value of the key, as the search seeks it; nullopt when it is not one yet.
  std::optional<QString> typedValue(int key) const;
  void route();
};

}  // namespace gvia
