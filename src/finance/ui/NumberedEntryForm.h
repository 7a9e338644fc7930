#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "core/data/Recordset.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/TypedWork.h"
#include "finance/Kranot.h"

class QLabel;
class QLineEdit;
class QPushButton;

class QGridLayout;

namespace gvia {

class MaskEdBox;

// What the entry windows of a file's numbered finance rows share: one row of a file (the current
// file, CurTikNum, when the window is opened, held from then on) under the number in the number
// box. Leaving the number box switches between adding (a free number) and updating (a stored
// row); OK adds or rewrites the one row, "מחיקה" deletes it. The window keeps its own record
// mode: another window never changes where its OK goes. A stored row is
// written or deleted only while it still holds what the window read: changed meanwhile at
// another workstation, it is taken in as it stands now with what was typed kept, and deleted
// there, the typed text stays for an addition under the next free number.
class NumberedEntryForm : public QWidget {
  Q_OBJECT
 public:
  QPointer<QWidget> PvsForm;

  QLabel* LabelTikNum = nullptr;
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelAction = nullptr;
  QLabel* LabelStatus = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdDel = nullptr;

  // Loads the current row of a recordset of the table, every box cleared first: nothing of a
  // row shown before stays.
  virtual void GetFields(const Recordset& row) = 0;
  // The boxes as the window shows no row: zeros, the working date, empty texts.
  virtual void ClearFields() = 0;
  // The window's mode ("Add", "Update", or empty after a delete) and the file it shows.
  QString mode() const { return mode_; }
  QString shownTik() const { return tik_; }

  // The openers: a new row of the current file under its next number, or the row of a card's
  // current row for updating.
  void OpenForNew(QWidget* caller, const QString& sogTikText);
  void OpenForUpdate(QWidget* caller, const QString& sogTikText, const Recordset& row);

  // The steps the form's events run, public for the windows that drive it.
  void NumberLeft();
  void CmdOk_Click();
  void CmdDel_Click();

 protected:
  struct Texts {
    QString addAction, updateAction, addedAskAnother, updated;
    // What a row is called where a refusal names another one ("קרן").
    QString noun;
  };
  NumberedEntryForm(const NumberedRows& rows, Texts texts, QWidget* parent);

  virtual MaskEdBox* numberBox() const = 0;
  // The columns the window writes, from its boxes.
  virtual QVariantMap columns() const = 0;
  // The boxes whose typed numbers and dates columns() reads: a save goes on only when they hold
  // (TypedBoxesHold).
  virtual QList<QLineEdit*> numberBoxes() const { return {}; }
  virtual QList<QLineEdit*> dateBoxes() const { return {}; }
  // The window's own checks before a save, once the typed boxes hold: false (after the window
  // refused what it will not store) stops the save.
  virtual bool entryHolds() { return true; }
  // A free number was left in the number box.
  virtual void numberIsFree() {}
  // The window was opened for a new row, perhaps still showing a row of another file: the boxes
  // ClearFields keeps for a series of rows go back to what the window starts with.
  virtual void openedForNew() {}
  // The user asked to add another row after an addition.
  virtual void prepareAnother() = 0;
  // The box that takes the focus when the window opens for an addition.
  virtual QLineEdit* firstBoxOnNew() const;
  // The columns the window shows, with their boxes and labels: what a save refused because the
  // row changed elsewhere names.
  virtual QList<ShownColumn> shownColumns() const { return {}; }

  // The value of a column of the row the window updates, as it was read; none for a new row.
  QVariant heldValue(const QString& column) const;

  // Writes the next free number of the file into the number box; false (with the message)
  // when the file has used every number, the mode then empty.
  bool proposeNextNumber();
  void focusNumberBox();

  // The header every such window shows: the action and status labels, the file type and the
  // file number, laid out as a grid.
  QGridLayout* buildHeader(const QString& actionCaption);
  // A masked box of the window, named "<prefix>(<index>)" and kept in masks_.
  MaskEdBox* addMask(const QString& prefix, int index, const QString& inputMask, const QString& format);

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  QMap<int, MaskEdBox*> masks_;
  QMap<int, QLineEdit*> texts_;
  QString tik_;

 private:
  // The row was shown: it is held as read, and what the boxes show is remembered.
  void rowShown(const Recordset& row);
  void keepTypedRow();

  const NumberedRows& rows_;
  HeldRow held_;
  // The number of the row shown, as read.
  QString shownNumber_;
  TypedWork typed_;
  QString mode_;
  Texts texts_of_;
};

}  // namespace gvia
