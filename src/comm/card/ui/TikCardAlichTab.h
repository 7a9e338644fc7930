#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace gvia {

class FormTQuery2;
class RecordsetModel;

// The proceedings tab of the execution-office card: the file's proceedings in the filter and
// order chosen, the details of the current one, and the removal of repeated proceedings.
// Enter, a double click or "הצג הליך" shows the current proceeding's page.
class TikCardAlichTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardAlichTab(FormTQuery2& card);

  void clear();
  // Lists the proceedings of the card's file in the first order.
  void load();
  // Lists them again in the filter and order chosen, the last one current.
  void GetAlichim();
  // The details of the current proceeding.
  void refreshAlich();
  // The current row, the last when none is current.
  int currentAlichRow() const;

  QCheckBox* CheckIkolTsadG;
  QRadioButton* OptionFilterAlich[2];
  QComboBox* ComboSortAlich;
  RecordsetModel* model;
  QTableView* DBGridAlich;
  QPushButton* CmdDelAlichDouble;
  QPushButton* CmdPrintAlich;
  QGroupBox* FrameAlich;
  QLabel* LabelAlich[29];
  QLabel* LabelHiav;
  QPlainTextEdit* TextPerut;
  QTimer* TimerAlich;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FormTQuery2& card_;
};

}  // namespace gvia
