#pragma once

#include "core/ui/Pickers.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace gvia {

class RecordsetModel;

// The actions of the current file, "פעולות בתיק": the picker of the action window's number
// box. Sorts by date, number or debtor, shows an action's remarks and linked document, opens
// the document, and hands the chosen action to the action window for update.
class FormPeolotInTik : public PickerForm {
  Q_OBJECT
  // The file the list shows: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  explicit FormPeolotInTik(QWidget* parent = nullptr);
  QString shownTik() const { return listTik_; }

  RecordsetModel* DataIndex;
  QTableView* DBGridIndex;
  QComboBox* ComboSort;
  QLineEdit* MyText[3];  // 1 remarks, 2 linked document
  QToolButton* ToolbarOpen;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;
  void setGridCaption(const QString& caption) override;

  // Re-reads the actions of the file the list was opened on in the order of the sort entry.
  void SortBy(int entry);
  void OpenSelectedAction();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(Recordset rows, bool atLast);
  void showCurrent();
  int currentRow() const;
  class QLabel* gridCaption_;
  // The file the list shows, the query's first value: a sort reads it again, whatever file
  // another window made current since.
  QString listTik_;
};

}  // namespace gvia
