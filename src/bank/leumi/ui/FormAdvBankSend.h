#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// "שידור נתוני התיק לבנק": the bank files (type 77), marked with F9 or all at once, and the
// build of the bank status file from the marked ones.
class FormAdvBankSend : public QWidget {
  Q_OBJECT
 public:
  explicit FormAdvBankSend(QWidget* parent = nullptr);

  QTableView* DBGridFiles;
  RecordsetModel* DataIndex;
  QLabel* LabelMisomanim;
  QCheckBox* CheckMarkAll;
  QLineEdit* TextFileBank;
  QPushButton* CmdMakeFile;
  QProgressBar* ProgressBar1;

  int GetCountMisoman();
  void FillIndex();
  void MarkCurrent();  // F9
  void CheckMarkAll_Click();
  void CmdMakeFile_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int currentRow() const;
  void makeCurrent(int row);
};

}  // namespace gvia
