#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "comm/files/KontIndexes.h"
#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

namespace report {
struct ReportDecl;
}

// What the lists of execution-office files, creditors and debtors share: a sort-and-search key
// with its panels (the four boxes of a file number with its check digit, names, an ID, a
// town), a grid over the rows of the list query that a search positions and never filters,
// the details of the current row's file filled a moment after the grid moves, the choice that
// hands the file to the window that opened the list (by its name, PvsForm), the archive
// question, and the printing of a report over rows. Esc closes the list.
class KontIndexBase : public QWidget {
  Q_OBJECT
 public:
  explicit KontIndexBase(QWidget* parent = nullptr);

  // The window that opened the list; a choice routes by its name.
  QPointer<QWidget> PvsForm;

  // Loads the list of the current key.
  virtual void LoadTikim() = 0;
  // Positions the list by the search panel of the current key.
  virtual void FindTik() = 0;
  // Hands the current row's file on.
  virtual void Choose() = 0;

  // The row the grid stands on, or -1 for an empty list.
  int currentRow() const;
  int rowCount() const;
  const Recordset& list() const { return list_; }
  // The number typed in boxes 4 to 7, ten digits.
  QString typedTikNum() const;

  QLabel* LabelFind = nullptr;
  QComboBox* ComboFind = nullptr;
  QToolBar* ToolbarFind = nullptr;
  QToolBar* ToolbarIndex = nullptr;
  // Boxes 4 (office), 5 (serial), 6 (year), 7 (check digit); 9 the identity number where a
  // list has it.
  MaskEdBox* MyMaskEdBox[10] = {};
  QLabel* GridCaption = nullptr;
  QTableView* Grid = nullptr;
  QCheckBox* CheckSimonAll = nullptr;
  QTimer* TimerDetails = nullptr;

 protected:
  // The window's parts, built by the subclass in this order: the key row, the panels, the
  // grid, and what it adds after them.
  QVBoxLayout* mainLayout() const { return layout_; }
  void buildKeyRow(const QStringList& keys);
  // The panel with the four boxes of a file number (laid left to right as 00-00000-00-0).
  QGroupBox* numberPanel(const QString& objectName, const QString& title, const QString& caption);
  // A panel with a caption and one box (the identity number's masked box or a text box).
  QGroupBox* panel(const QString& objectName, const QString& title);
  void buildGrid(const QString& objectName, const QList<ListColumn>& columns, bool markAllBox);
  QAction* tool(QToolBar* bar, const QString& caption, const QString& tag);
  // A toolbar button with a menu of items; a click on the button itself runs buttonAction.
  QMenu* toolWithMenu(QToolBar* bar, const QString& caption, const QString& tag, QAction** buttonAction = nullptr);
  // After everything is built: field navigation, key filters, the boxes from CurTikHozlp, the
  // place on the screen.
  void finishBuild();

  // Shows the rows, standing on the row given (clamped to the list); the count and details
  // follow.
  void showList(Recordset rows, int row = 0);
  // Shows the rows of the query again, standing on the row after the key's row, or on the last
  // row when the key's row is the last (the move after a mark).
  void reloadAndStepPast(const QList<SearchCondition>& keyOfRow);
  // Stands the list on the first row that meets the conditions; nothing found, it stays.
  void positionAt(const QList<SearchCondition>& conditions);
  // The value of a field in the current row.
  QString currentText(const QString& field) const;
  // Caption of the grid after a load.
  virtual QString countCaption() const = 0;
  // Fills the details of the current row (after the grid moved).
  virtual void fillDetails() {}
  // A key on the grid that the list handles itself (F9 and the like); true when taken.
  virtual bool gridKey(QKeyEvent* key) { return false; }
  // The number boxes were left: box 6 writes the check digit, box 7 searches.
  virtual void boxLeft(QWidget* box);
  // Keys of the search panels: Enter in these searches.
  QList<QWidget*> searchOnEnter_;

  // The three-line archive question, of this file or of the marked files; true for Yes.
  bool askArchive(bool markedFiles = false) const;
  // Sets the current file (its kind "00") and, when asked, routes a choice from the main window
  // to the file picker. Returns the opener's name.
  QString chooseFile(const QString& tikNum, bool pickerFromMain = true);
  // Shows a report over the rows, with LabelDate of Section4 set to the working date and the
  // other captions of Section4 given.
  void showReport(const report::ReportDecl& decl, Recordset rows, const QList<std::pair<QString, QString>>& captions = {});
  // Runs the check-all box: marks or clears (the subclass's), then reloads.
  virtual void markAll(bool mark) {}

  bool eventFilter(QObject* watched, QEvent* event) override;

  ListQuery query_;
  Recordset list_;
  RecordsetModel* model_ = nullptr;

 private:
  QVBoxLayout* layout_ = nullptr;
  bool enterSearch_ = false;
};

// The lists of execution-office files (all files in use, the files of one mark): keys by number,
// by the main creditor's and the main debtor's name (the index of all files adds office and
// year), their three panels, the search and the choice.
class KontFileList : public KontIndexBase {
  Q_OBJECT
 public:
  void FindTik() override;
  void Choose() override;
  // Changes the key: reloads in its order and shows its panel.
  void setKey(int key);

  QGroupBox* FrameTikHozlp = nullptr;
  QGroupBox* FrameZoci = nullptr;
  QGroupBox* FrameHaiav = nullptr;
  QLineEdit* TextName[2] = {};

 protected:
  using KontIndexBase::KontIndexBase;
  // The key row and the three panels.
  void buildSearch(const QStringList& keys);
  int key_ = 0;
};

// The main window's name, by which a list knows it was opened from the menu.
inline constexpr char16_t kMainWindowName[] = u"MDIFormMain";

}  // namespace gvia
