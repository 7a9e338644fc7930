#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class QTimer;

namespace gvia {

class FormTQuery2;
class Recordset;
class RecordsetModel;

// The principal sums tab of the execution-office card: the file's principal sums and the
// calculation rule of the current one.
class TikCardKranotTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardKranotTab(FormTQuery2& card);

  void clear();
  // Lists the principal sums, the first one current.
  void load(const Recordset& kranot);
  // The calculation rule of the current principal.
  void refreshKlal();

  RecordsetModel* model;
  QTableView* DBGridKranot;
  QLabel* LabelKlal[11];
  QTimer* TimerKlal;

 private:
  FormTQuery2& card_;
};

}  // namespace gvia
