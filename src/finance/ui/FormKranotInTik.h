#pragma once

#include "core/data/Recordset.h"
#include "core/ui/Pickers.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// "קרנות בתיק": the principal sums of the current file as the picker of the principal-sum
// form. The user sorts them, moves to a row and chooses it (OK, a double click or Enter); the
// form then shows that principal for updating. Nothing is written.
class FormKranotInTik : public PickerForm {
  Q_OBJECT
 public:
  explicit FormKranotInTik(QWidget* parent = nullptr);

  RecordsetModel* DataIndex = nullptr;
  QTableView* DBGridIndex = nullptr;
  QComboBox* ComboSort = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;
  void setGridCaption(const QString& caption) override;

  // Re-reads the file's principal sums in the order of the sort entry.
  void SortBy(int item);
  void ChooseRow();
  void makeCurrent(int row);

  // The query of the file's principal sums in an order of the sort list, the file number its
  // one bound value.
  static QString listSql(int sortItem);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showRows(Recordset rows);
  QWidget* gridCaption_ = nullptr;
};

}  // namespace gvia
