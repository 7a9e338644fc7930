#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class FormTQuery2;
class RecordsetModel;
struct TikCardData;

// The account tab of the execution-office card: the account lines of the chosen range with
// the file's totals and balances, the sums up to a chosen line ("לשורה", Enter or a double
// click) and the removal of repeated lines (F7).
class TikCardAccountTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardAccountTab(FormTQuery2& card);

  void clear();
  void load(const TikCardData& d);
  // The range of the account lines listed.
  QDate from() const;
  QDate to() const;
  // "לשורה": the sums up to the chosen account line.
  void CmdSumToShora_Click();
  void clearSumsToLine();
  // F7 on the account list: removes repeated lines after asking.
  void removeRepeatedLines();

  QDateEdit* DTPickerTnhsh[2];
  QPushButton* CmdTnhshErekhDT;
  QComboBox* ComboYetraShow;
  QLabel* LabelPayed;
  RecordsetModel* model;
  QTableView* DBGridHishbon;
  QLabel* LabelHiov;
  QLabel* LabelZecoi;
  QLabel* LabelYetraHiovZecoi;
  QLabel* LabelYetraHiovZecoiLehayom;
  QLabel* LabelItra_Tik;
  QLabel* LabelItra_Tik_Dt;
  QLabel* LabelScum_TODAY;
  QPushButton* CmdSumToShora;
  QLabel* LabelHiovTnua;
  QLabel* LabelZecoiTnua;
  QLabel* LabelYetraTnua;
  QLabel* LabelYetraTnuaSherokh;
  QLabel* LabelItra_TikTnua;
  QLabel* LabelItra_Tik_DtTnua;
  QLabel* LabelScum_TODAYTnua;
  QTimer* TimerTnhsh;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FormTQuery2& card_;
};

}  // namespace gvia
