#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// Merges clients (caption "החלפת קוד לקוח בתיקים לקוד אחר"): the files of every marked client
// move to one target client; optionally the moved files' main creditor takes the marked
// client's details and the marked clients are deleted.
class FormReplaceTikimLakoh : public QWidget {
  Q_OBJECT
 public:
  explicit FormReplaceTikimLakoh(QWidget* parent = nullptr);

  void FillIndex();
  void CmdChooseLakohClick();
  void CmdChangeClick();
  // F9 in the grid: marks or clears the current client and moves on.
  void toggleCurrentMark();
  int currentRow() const;
  void makeCurrent(int row);

  QRadioButton* OptionSort[3];
  QTableView* DBGridIndex;
  RecordsetModel* DataIndex;
  QCheckBox* CheckSimon;
  QPushButton* CmdChooseLakoh;
  QLabel* LabelLakohNum;
  QLabel* LabelLakohName;
  QCheckBox* CheckZoci;
  QCheckBox* CheckDelLakoh;
  QPushButton* CmdChange;
  QPushButton* CmdCancel;
  QProgressBar* ProgressBar1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int sort() const;
};

}  // namespace gvia
