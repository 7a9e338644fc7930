#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class QTimer;
class QToolBar;

namespace gvia {

class FormTQuery2;
class RecordsetModel;

// The remarks tab of the execution-office card: the office's dated remarks of the file, each to
// a debtor or a creditor, with their new, update, delete and save.
class TikCardRemarksTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardRemarksTab(FormTQuery2& card);

  // Empties the tab and ends an edit in progress: the card moves to another file or loads anew.
  void clear();
  // A new remark or an update under way with text typed that was not saved.
  bool hasTypedEdit() const;
  // Lists the remarks, the last one current.
  void load(const Recordset& remarks);
  // The current remark into the editing fields.
  void refreshRemarks2();
  // The toolbar's buttons by tag ("New", "Update", "Del", "Save"); any other tag browses.
  void remarks2Command(const QString& tag);

  RecordsetModel* model;
  QTableView* DBGridRemarks2;
  QPlainTextEdit* TextRemarks2;
  QComboBox* ComboPickRem;
  QLineEdit* TextH_Z_Num;
  QLabel* LabelAimdaName2;
  QToolBar* ToolbarRemarks2;
  QTimer* TimerRemarks2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRemark(const Recordset& r);
  // An update refused because the remark was changed or deleted at another workstation.
  void keepTypedRemark();

  FormTQuery2& card_;
  QString remarks2Mode_;
  // The remark being updated as read, and what the office typed over it.
  std::optional<Recordset> heldRemark_;
  TypedWork typedRemark_;
};

// The reminders tab of the execution-office card: the file's reminders with their new,
// update, delete, save and print; F9 marks the current one done.
class TikCardRemindTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardRemindTab(FormTQuery2& card);

  // Empties the tab and ends an edit in progress: the card moves to another file or loads anew.
  void clear();
  // A new reminder or an update under way with text typed that was not saved.
  bool hasTypedEdit() const;
  // Lists the reminders, the last one current.
  void load(const Recordset& reminders);
  // The current reminder into the editing fields.
  void refreshRemind();

  RecordsetModel* model;
  QTableView* DBGridRemind;
  QPlainTextEdit* TextRemind;
  QDateEdit* DTPickerRemindDate;
  QTimeEdit* DTPickerRemindTime;
  QLabel* LabelAimdaName;
  QLabel* LabelRemindAction;
  QPushButton* CmdRemindAdd;
  QPushButton* CmdRemindUp;
  QPushButton* CmdRemindDel;
  QPushButton* CmdRemindSave;
  QPushButton* CmdRemindCancel;
  QPushButton* CmdPrintReminds;
  QTimer* TimerRemind;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setRemindEditing(bool editing, bool adding);
  void saveRemind();
  void markDone();
  void showRemind(const Recordset& r);
  // A save refused because the reminder was changed or deleted at another workstation.
  void keepTypedRemind();

  FormTQuery2& card_;
  // The reminder being updated as read, and what the office typed over it.
  std::optional<Recordset> heldRemind_;
  TypedWork typedRemind_;
};

}  // namespace gvia
