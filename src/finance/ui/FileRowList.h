#pragma once

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"
#include "core/ui/Pickers.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// The rows of the current file in one of the finance tables as the picker of their entry
// window: the user sorts them, moves to a row and chooses it (OK, a double click or Enter); the
// entry window then shows that row. Nothing is written.
class FileRowList : public PickerForm {
  Q_OBJECT
  // The file the list shows: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  RecordsetModel* DataIndex = nullptr;
  QString shownTik() const { return listTik_; }
  QTableView* DBGridIndex = nullptr;
  QComboBox* ComboSort = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;
  void setGridCaption(const QString& caption) override;

  // Re-reads the rows of the file the list was opened on in the order of the sort entry.
  void SortBy(int item);
  void ChooseRow();
  void makeCurrent(int row);

 protected:
  struct Layout {
    QString name, caption, gridCaption;
    QList<ListColumn> columns;
    QStringList sortItems;
  };
  FileRowList(const Layout& layout, QWidget* parent);
  // The query of the file's rows in the order of a sort entry, the file number bound.
  virtual QString sortedSql(int item) const = 0;
  // Hands the chosen row to the entry window (PvsForm); false when there is none to take it.
  virtual bool hand(const Recordset& row) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(Recordset rows);
  QLabel* gridCaption_ = nullptr;
  // The file the list shows, the query's one value: a sort reads it again, whatever file
  // another window made current since.
  QString listTik_;
};

// "קרנות בתיק": the principal sums of the file, for the principal-sum window.
class FormKranotInTik : public FileRowList {
  Q_OBJECT
 public:
  explicit FormKranotInTik(QWidget* parent = nullptr);
  // The query in an order of the sort list, the file number its one bound value.
  static QString listSql(int sortItem);

 protected:
  QString sortedSql(int item) const override { return listSql(item); }
  bool hand(const Recordset& row) override;
};

// "צ'יקים בתיק": the bills and cheques of the file, for the bills-and-cheques window.
class FormChecksInTik : public FileRowList {
  Q_OBJECT
 public:
  explicit FormChecksInTik(QWidget* parent = nullptr);
  static QString listSql(int sortItem);

 protected:
  QString sortedSql(int item) const override { return listSql(item); }
  bool hand(const Recordset& row) override;
};

}  // namespace gvia
