#pragma once

#include <QPointer>
#include <QWidget>

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/TypedWork.h"
#include "finance/Kranot.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// What the grid editors of a file's principal sums share: a grid of every row of a file (the
// current file, CurTikNum, as the editor is made; held from then on) with the details of one row beside it, and the add, update, delete, save,
// cancel and close commands. EditMode is "" in view mode, "New" while adding and "Up" while
// updating; the grid and its commands work in view mode, the details in the other two. A row is
// rewritten or deleted only while it still holds what the grid read: changed meanwhile at
// another workstation, it is taken in as it stands now with what was typed kept; deleted
// there, the typed details stay for an addition under the next free serial.
class GridEditorForm : public QWidget {
  Q_OBJECT
  // The file the window works on: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  QPointer<QWidget> PvsForm;
  QString EditMode;
  // The file the editor shows and saves to, and its type.
  QString shownTik() const { return tik_; }

  QTableView* grid = nullptr;
  RecordsetModel* gridData = nullptr;
  QLabel* gridCaption = nullptr;
  QLabel* LabelAction = nullptr;
  MaskEdBox* dateBox = nullptr;
  QPushButton* CmdNew = nullptr;
  QPushButton* CmdUp = nullptr;
  QPushButton* CmdDel = nullptr;
  QPushButton* CmdSave = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdClose = nullptr;
  QTimer* TimerAction = nullptr;
  QTimer* TimerGetFields = nullptr;

  // True: the view state (grid and its commands); false: the edit state (the details).
  void EnableFields(bool MyStatus);
  virtual void ClearFields() = 0;
  // Copies the grid's current row into the details; a Null column leaves its field as it is.
  virtual void GetFields() = 0;
  // Writes the details into the row being added or updated; false when nothing was written.
  bool PutFields();

  void CmdNew_Click();
  void CmdUp_Click();
  void CmdDel_Click();
  void CmdSave_Click();
  void CmdCancel_Click();

  // The grid's current row; the recordset stands on it (eof when the file has no rows).
  const Recordset& currentRow();
  int rowCount() const;
  // Re-reads the file's rows and moves to the row of the serial given (the first when absent).
  void refreshGrid(const QString& serial = {});

 protected:
  QString tik_;
  QString sogTik_;
  GridEditorForm(const NumberedRows& rows, QList<ListColumn> columns, QWidget* parent);
  // Builds the grid, the mode line and the buttons around the details panel.
  void buildFrame(const QString& gridFrameCaption, QWidget* details);

  // The query of the file's rows for the grid.
  virtual QString gridSql() const = 0;
  // Its bound values: the file number unless an editor binds more.
  virtual QVariantList gridParams() const;
  // The serial shown in the details, and the setter add uses.
  virtual QString serial() const = 0;
  virtual void setSerial(const QString& serial) = 0;
  // The type code refused by a save ("0", or "00" in the fixed-sum editor) and its message.
  virtual bool typeRefused() const = 0;
  virtual QString typeRefusedText() const = 0;
  virtual void focusTypeControl() = 0;
  // The details that the edit state enables.
  virtual QList<QWidget*> detailFields() const = 0;
  // The columns the details write (TIKNUM and NUMINTIK among them).
  virtual QVariantMap columns() const = 0;
  // The boxes whose typed numbers and dates columns() reads: a save goes on only when they hold
  // (TypedBoxesHold).
  virtual QList<QLineEdit*> numberBoxes() const { return {}; }
  // Whether the typed entry may be saved, after the typed boxes hold (a window says why not).
  virtual bool entryHolds() { return true; }
  // The details' date box unless an editor names others.
  virtual QList<QLineEdit*> dateBoxes() const;
  // After a save wrote the row.
  virtual void rowSaved() {}
  // Whether a detail box holds another value than the row being updated showed in it.
  bool typedOver(const QWidget* box) const { return typed_.typed(box); }
  // After the file's last row was deleted.
  virtual void lastRowDeleted() {}
  // The columns the details show, with their boxes and labels: what a save refused because the
  // row changed elsewhere names.
  virtual QList<ShownColumn> shownColumns() const { return {}; }

  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setCaption();
  void moveTo(int row);
  void keepTypedRow();
  const NumberedRows& rows_;
  // The row being updated as the details showed it, and what they showed.
  HeldRow held_;
  TypedWork typed_;
};

}  // namespace gvia
