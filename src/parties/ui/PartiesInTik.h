#pragma once

#include "core/data/Recordset.h"
#include "core/ui/Pickers.h"
#include "parties/PartyRecords.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// The parties of the current file as a small list that picks one of them: the user sorts it,
// moves to a row and chooses it (OK, a double click or Enter); the choice goes back to the
// window that opened the list (PvsForm) and the list closes, giving PickBox the focus back.
// Nothing is written to the database.
class PartiesInTik : public PickerForm {
  Q_OBJECT
  // The file the list shows: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  RecordsetModel* DataIndex = nullptr;
  QString shownTik() const { return listTik_; }
  QTableView* DBGridIndex = nullptr;
  QLabel* LabelFind = nullptr;
  QComboBox* ComboSort = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;
  void setGridCaption(const QString& caption) override;

  // Re-reads the parties of the file the list was opened on in the order of the sort item.
  void SortBy(int item);
  void ChooseRow();
  int currentRow() const;
  void makeCurrent(int row);

 protected:
  PartiesInTik(PartyKind kind, const QString& name, const QString& caption, const QString& firstSortItem,
               QWidget* parent);
  // Hands the chosen row to the window that opened the list and closes the list.
  virtual void hand(const Recordset& row) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(Recordset rows);
  PartyKind kind_;
  QLabel* gridCaption_ = nullptr;
  // The file the list shows, the query's one value: a sort reads it again, whatever file
  // another window made current since.
  QString listTik_;
};

// "חייבים בתיק": the debtor list of the debtor, action and execution-office forms.
class FormHiavimInTik : public PartiesInTik {
  Q_OBJECT
 public:
  explicit FormHiavimInTik(QWidget* parent = nullptr);

 protected:
  void hand(const Recordset& row) override;
};

// "זוכים בתיק": the creditor list of the creditor form.
class FormZocimInTik : public PartiesInTik {
  Q_OBJECT
 public:
  explicit FormZocimInTik(QWidget* parent = nullptr);

 protected:
  void hand(const Recordset& row) override;
};

// The per-file party lists on the parties of the current file (CurTikNum) in number order,
// for a field of the calling window: the debtors (the debtor, action and execution-office
// forms) and the creditors (the creditor form). A caller that names the file gets that file's
// parties.
void OpenHiavimInTik(QWidget* caller, QLineEdit* box, const QString& tikNum = {});
void OpenZocimInTik(QWidget* caller, QLineEdit* box, const QString& tikNum = {});

}  // namespace gvia
