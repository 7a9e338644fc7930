#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// "FormZimrakBadPeolot": the expense actions whose text carries the payment mark "-*", which
// the user must correct; opens the file card on the chosen action.
class FormZimrakBadPeolot : public QWidget {
  Q_OBJECT
 public:
  explicit FormZimrakBadPeolot(QWidget* parent = nullptr);

  QTableView* DBGridPeolot;
  QLabel* LabelCaption;
  QPushButton* Command1;
  QLabel* Label1;

  void LoadBadPeolot();
  void GoTOTik();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RecordsetModel* DataPeolot;
};

}  // namespace gvia
