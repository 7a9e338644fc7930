#pragma once

#include <QString>
#include <QWidget>

#include <QHash>

#include "core/context/AppContext.h"
#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolBar;

namespace gvia {

class RecordsetModel;
struct EditorTable;

// The code-tables editor: one of its tables (the code tables, the price indices, the
// court-interest periods, the bank tables and their periods) chosen in a list, shown in its grid,
// with the actions add, update and delete, and the refresh of the bank tables' interest periods.
// The add and update open the table's own dialog, which saves and releases the action button.
class FormSogim : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTables = 13;

  explicit FormSogim(QWidget* parent = nullptr);

  QWidget* PvsForm = nullptr;
  HeldRow SogBookMark;  // the row an update dialog edits, as read
  QString LastMadadUp;     // month/year of the latest price index
  int CurTableIndex = 0;   // 0 to 12, the chosen table

  QComboBox* ComboTables;
  QTableView* DBGridTable[kTables];
  RecordsetModel* DataSog[kTables];
  QWidget* NavSog[kTables];
  QToolBar* ToolbarAction;
  QAction* ActionAdd;
  QAction* ActionUpdate;
  QAction* ActionDel;
  QPushButton* CmdUpAhozim;

  // Chooses a table by its index (0 to 12), as a choice in the list does.
  void ComboTablesClick(int index);
  // The toolbar's actions by name: "Add", "Update" or "Del".
  void ToolbarActionClick(const QString& actionName);
  void CmdUpAhozimClick();

  // "Add" or "Update" while that button is pressed, else empty.
  QString pressedAction() const;

  // What a dialog was opened for: "Add" or "Update", the row an update writes as it was read, and
  // the table a code dialog writes. Each dialog keeps its own, so that its save goes where it was
  // opened whatever the editor has chosen or pressed since (another table, another dialog).
  struct Opening {
    QString action;
    HeldRow row;
    PickTable pick;
  };
  Opening openingOf(const QObject* dialog) const;
  // Releases the three action buttons (the dialogs do it when they close).
  void releaseActions();
  // A dialog of the editor opened by another window (a lookup's add): the editor that had it
  // open lets go of it, its pressed button released; what the dialog shows and saves is the
  // other window's from now on. Called before the dialog takes its new opener.
  static void dialogTaken(QWidget* dialog, QWidget* previousOpener, const QWidget* opener);
  // Re-reads the chosen table and stands on the saved row.
  void showSavedRow(qint64 rowid);
  // Re-reads a table (0 to 12) when it is the chosen one.
  void refreshTable(int index);

  // The grid's current row of the chosen table, or -1.
  int currentRow() const;

  // An update dialog's save was refused because its row was changed or deleted meanwhile at
  // another workstation: the row is read again. Still there, the dialog takes it in as it
  // stands for what was not typed, keeps what was typed, and the next OK saves over the row
  // now held; the office is told which columns changed. Gone, the office is told, the typed
  // text stays in the dialog, and its next OK adds it as a new row.
  void takeInChangedRow(const QString& title);

 private:
  const EditorTable& chosen() const;
  Recordset& currentRecord();
  void openTable(int index);
  void addRow();
  void updateRow();
  // The update dialog's row was deleted elsewhere: the dialog now adds what it shows.
  void reopenDialogToAdd();
  // Fills the table's update dialog from the row and shows it; returns the dialog.
  QWidget* fillUpdateDialog(Recordset& row, const QString& sogName);
  // The update dialog's boxes as filled from the row held: what the office typed since.
  TypedWork dialogTyped_;
  QHash<const QObject*, Opening> openings_;
  void noteOpening(const QObject* dialog, const QString& action);
  void deleteRow();
  void addMadad();
  void updateMadad(Recordset& row);
  void addBankTable(const QString& sogName);
  void updateBankTable(Recordset& row, const QString& sogName);
  void addRatePeriod(const QString& sogName);
  void updateRatePeriod(Recordset& row, const QString& sogName);
  void addCourtPeriod(const QString& sogName);
  void updateCourtPeriod(Recordset& row, const QString& sogName);
  void addActionCode(const QString& sogName);
  void updateActionCode(Recordset& row, const QString& sogName);
  void placeDialog(QWidget* dialog, int twipsBelow);
};

// Shows the code-tables editor (the System menu's "טבלאות") with the calling window as its
// PvsForm.
FormSogim* ShowCodeTablesEditor(QWidget* caller);

}  // namespace gvia
