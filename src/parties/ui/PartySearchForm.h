#pragma once

#include <QPointer>
#include <QWidget>

#include "core/data/Recordset.h"
#include "parties/PartyRecords.h"

class QAction;
class QCheckBox;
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

// The search over the parties of every file: the whole party table in a grid, in the order of
// one of its indexes, moved to the first row at or after a name, a file number, an
// execution-office number, an identity number or a town. Beside the grid the main party of
// the other kind, the file's type and its execution-office number; in the grid the marks:
// Shift and a letter writes a state mark into SIMON1, F9 and the right mouse button toggle
// the selection "X" in SIMON2, "סמן/בטל הכל" marks or clears every row. Choosing a row opens
// its file in the internal file card.
class PartySearchForm : public QWidget {
  Q_OBJECT
 public:
  QPointer<QWidget> PvsForm;

  QLabel* LabelFind = nullptr;
  QComboBox* ComboFind = nullptr;
  QGroupBox* Frames[5] = {};
  QLineEdit* TextLName = nullptr;
  QLineEdit* TextFName = nullptr;
  MaskEdBox* MaskEdBoxNum = nullptr;
  MaskEdBox* MaskEdBoxID = nullptr;
  QComboBox* ComboCity = nullptr;
  QToolBar* ToolbarFind = nullptr;
  QTableView* DBGridIndex = nullptr;
  IndexPageModel* DataIndex = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* LabelParty = nullptr;  // LabelHiav in the creditor search, LabelZoci in the debtor search
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelHozlp = nullptr;
  QTimer* TimerParty = nullptr;  // TimerHiav / TimerZoci
  // Waits for a pause in the typing before the grid follows it.
  QTimer* TimerTyping = nullptr;
  QCheckBox* CheckSimonAll = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  MaskEdBox* MyMaskEdBox(int index) const { return hozlpBoxes_[index - 4]; }

  // Searches by the chosen key and puts the focus on the grid.
  void Find_Rec();
  // Opens the internal file card for the current row's file.
  void Choose();
  // The details of the current row: the file's main party of the other kind, its type and
  // its execution-office number.
  void FindParty();
  void FindHozlp();
  void ChooseKey(int item);
  void MarkAll(bool mark);
  // The search while typing (every key but the execution-office number, which is sought by
  // Enter): the grid follows quietly and the focus stays in the box.
  void FindAsTyped();

  int currentRow() const;
  bool pastEnd() const { return pastEnd_; }
  // The index the grid is in the order of.
  const QString& gridIndex() const { return gridIndex_; }

 protected:
  PartySearchForm(PartyKind kind, QWidget* parent);
  // Made by the subclass before the form is built: names and texts.
  struct Spec {
    QString objectName, caption, firstKeyItem, frameName, gridCaption, detailsCaption, partyCaption,
        partyLabelName, timerName, fileIndex;
  };
  void build(const Spec& spec);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  PartyKind kind_;

 private:
  void showTable(const QString& indexName);
  bool seekTo(const QString& indexName, const QVariantList& key);
  bool seekTyped(int key);
  bool markRow(int row, const QString& column, const QVariant& value);
  void makeCurrent(int row);
  void gridKey(QKeyEvent* key);
  // Toggles the selection mark of the current row; false when the mark was not written.
  bool toggleSelection(bool byF9);
  void moveNext();
  QString rowTikNum() const;

  MaskEdBox* hozlpBoxes_[4] = {};
  QString gridIndex_;
  QString fileIndex_;
  bool pastEnd_ = false;
};

// "חיפוש זוכה": the creditor search, with the printed creditor index.
class FormIndexZocim : public PartySearchForm {
  Q_OBJECT
 public:
  explicit FormIndexZocim(QWidget* parent = nullptr);

  QToolBar* ToolbarIndex = nullptr;
  QAction* ActionChoose = nullptr;
  QAction* ActionPrintAll = nullptr;
  QAction* ActionPrintMark = nullptr;
  QAction* ActionEnd = nullptr;

  // Prints the creditor index of every creditor or of the marked ones.
  void PrintIndex(bool markedOnly);
};

// "חיפוש חייב": the debtor search.
class FormIndexHiavim : public PartySearchForm {
  Q_OBJECT
 public:
  explicit FormIndexHiavim(QWidget* parent = nullptr);
};

}  // namespace gvia
