#pragma once

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"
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

// What tells the client and lawyer searches apart.
struct PersonIndexSpec {
  QString objectName;
  QString caption;
  QString table;        // the LakohTableName the search serves
  QString framePrefix;  // FrameLakoh / FrameAdv
  QString keyCaptions[4];
  QString frameCaptions[4];
  QString numLabel;
  QString numHeading;
};

// The search of a person table: the rows in a read-only grid ordered by one of four keys (name,
// number, identity number, town), read a page at a time, each key with its own boxes; a search
// moves the grid to the first row at or after the key, and so does typing in the key's boxes,
// once the keys stop for a moment; a choice goes to the window that opened it (routeChoice).
class PersonIndexForm : public PickerForm {
  Q_OBJECT
 public:
  explicit PersonIndexForm(const PersonIndexSpec& spec, QWidget* parent = nullptr);

  QComboBox* ComboFind;
  QGroupBox* Frame[4];
  QLineEdit* TextLName;
  QLineEdit* TextFName;
  MaskEdBox* MaskEdBoxNum;
  MaskEdBox* MaskEdBoxID;
  QComboBox* ComboCity;
  QToolBar* ToolbarFind;
  QLabel* GridCaption;
  QTableView* DBGridIndex;
  IndexPageModel* DataIndex;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  // Waits for a pause in the typing before the grid follows it.
  QTimer* TimerTyping;

  // The search key changed: the grid in the key's order on its first row, the key's frame shown.
  void ComboFindClick();
  // Moves the grid to the first row at or after the typed key; the grid takes the focus.
  void Find();
  // The same while typing: the focus stays in the box.
  void FindAsTyped();
  // The grid's current row to the opener.
  void Choose();
  int currentRow() const;

  void focusSearchKey() override;
  void setGridCaption(const QString& caption) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // Hands the chosen row over by the opener; returns true when the search then closes.
  virtual bool routeChoice(Recordset& row) = 0;

  bool serving() const;
  void makeCurrent(int row);
  void seekTyped();
  QString indexName() const;

  PersonIndexSpec spec_;
};

}  // namespace gvia
