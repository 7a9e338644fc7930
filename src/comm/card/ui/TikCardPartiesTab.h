#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QTableView;
class QTimer;

namespace gvia {

class FormTQuery2;
class Recordset;
class RecordsetModel;

// The creditors or the debtors tab of the execution-office card. The debtors tab shows the
// details of the current debtor below the list and, for a debtor under a means investigation,
// the investigation.
class TikCardPartiesTab : public QWidget {
  Q_OBJECT
 public:
  TikCardPartiesTab(FormTQuery2& card, bool debtors);

  void clear();
  // Lists the parties, the first one current.
  void load(const Recordset& parties);
  // The current debtor's details; its investigation frame when it has one.
  void refreshHiav();
  void Fill_Hiav_Flags();

  RecordsetModel* model;
  QTableView* DBGrid;
  // The debtors tab only.
  QGroupBox* FrameHiavim = nullptr;
  QLabel* LabelHiavim[14] = {};
  QGroupBox* FrameHaky = nullptr;
  QLabel* LabelHaky[6] = {};
  QTimer* TimerHaiav = nullptr;

 private:
  FormTQuery2& card_;
  bool debtors_;
};

}  // namespace gvia
