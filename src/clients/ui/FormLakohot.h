#pragma once

#include <QWidget>

#include "core/data/Recordset.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolBar;

namespace gvia {

class RecordsetModel;

// The client list ("אינדקס לקוחות", clients only) and, as its twin, the phone book ("ספר
// טלפונים", every row of LAKOH): a grid sorted by a chosen order, a find by one field, and
// add, update, delete (refused for a client with files) and print.
class LakohListForm : public QWidget {
  Q_OBJECT
 public:
  explicit LakohListForm(bool phoneBook, QWidget* parent = nullptr);

  QComboBox* ComboLakoh;
  QRadioButton* OptionFind[6];
  QLineEdit* TextFind;
  QPushButton* CmdFind;
  QToolBar* Toolbar1;
  QToolBar* Toolbar2;
  QLabel* GridCaption;
  QTableView* DBGridLakoh;
  RecordsetModel* DataLakoh;
  QTimer* TimerPos;

  // The list re-read in the sort order of the position.
  void ComboLakohClick();
  void CmdFindClick();
  void AddLakoh();
  // The grid's current row in the entry form for update.
  void UpLakoh();
  void DelLakoh();
  void PrintList();
  // After the entry form saved: the list re-read and standing on the number.
  void showSaved(const QString& num);
  int currentRow() const;
  QAction* button(const QString& tag) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void readList();
  void makeCurrent(int row);
  void optionClicked(int option);

  bool phoneBook_;
  QString sql_;
  int deletedRow_ = -1;
};

class FormLakohot : public LakohListForm {
  Q_OBJECT
 public:
  explicit FormLakohot(QWidget* parent = nullptr) : LakohListForm(false, parent) {}
  // The main window's item: the clients without a kind become clients, then the list shows.
  static FormLakohot* OpenFromMain();
};

class FormPhoneBook : public LakohListForm {
  Q_OBJECT
 public:
  explicit FormPhoneBook(QWidget* parent = nullptr) : LakohListForm(true, parent) {}
  static FormPhoneBook* OpenFromMain();
};

}  // namespace gvia
