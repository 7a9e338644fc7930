#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace gvia {

// "המרת תיקים לסוג תיק בנק": ordinary files (types 01 to 07) with a creditor and a debtor, checked
// one by one, all, or those with a keyword, and turned into bank files of type 77.
class FormSwitchToBank : public QWidget {
  Q_OBJECT
 public:
  explicit FormSwitchToBank(QWidget* parent = nullptr);

  QTreeWidget* ListViewTikim;
  QLabel* LabelTikimCount;
  QLabel* LabelMisomanin;
  QCheckBox* CheckIfMafteh;
  QCheckBox* CheckMarkAll;
  QPushButton* Command1;
  QPushButton* Command2;
  QProgressBar* ProgressBar1;

  void FillTikimList();
  void CheckMarkAll_Click();
  void CheckIfMafteh_Click();
  void Command1_Click();

 private:
  void showMarkedCount();
  void fitNumberColumns();
};

}  // namespace gvia
