#pragma once

#include <QWidget>
#include <array>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// "שערוך": the revaluation calculator. Any sum between two dates by any of the five methods;
// each "חשב" records one numbered calculation in the workstation's work tables, which the
// screen lists with the details of the current one and four running totals, deletes, prints
// as an HTML page, saves as a set and loads back. The work tables stay as they are when the
// screen opens or closes.
class FormSherokh : public QWidget {
  Q_OBJECT

 public:
  explicit FormSherokh(QWidget* parent = nullptr);

  // Recomputes the four totals from the work tables into their labels.
  void SumTotal();
  // Refills the percentages of the bank table chosen in ComboTvlatBank.
  void FillAhoziRibit();
  // Writes Sherokh.html, hides this screen and shows the page in its viewer, which shows the
  // screen again when it closes.
  void PrintSherokh(bool WithDetails);

  // Reads the work tables again into both grids (after a save or a load elsewhere).
  void RefreshTables();

  // The method chosen: shows its options frame.
  void ComboHeshovClick(int position);
  void CmdCalcClick();
  void ToolbarSerokhClick(const QString& tag);
  // The one-shot tick: the sum box takes the focus and the details of the current calculation
  // are loaded.
  void Timer1Timer();

  QLineEdit* TextNum = nullptr;
  std::array<MaskEdBox*, 3> MyMaskEdBox{};
  std::array<QToolButton*, 3> ToolbarDate{};
  std::array<QCalendarWidget*, 3> MonthViewDiary{};
  QCheckBox* CheckIsPsk = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QGroupBox* FrameKlal3 = nullptr;
  QCheckBox* CheckHtsmda = nullptr;
  QCheckBox* CheckRibit = nullptr;
  QGroupBox* FrameTavlaBank = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QComboBox* ComboAhozRibit = nullptr;
  QGroupBox* FrameDeribit = nullptr;
  std::array<MaskEdBox*, 3> MEB_Deribit{};
  QPushButton* CmdCalc = nullptr;
  QTableView* DBGrid_TABLE = nullptr;
  QTableView* DBGridSherokh = nullptr;
  QLabel* DBGridSherokhCaption = nullptr;
  QPushButton* CmdClose = nullptr;
  QLabel* LabelAllScom = nullptr;
  QLabel* LabelAllHtsmada = nullptr;
  QLabel* LabelAllRibit = nullptr;
  QLabel* LabelAllTotal = nullptr;
  QLabel* LabelLastMadad = nullptr;
  QToolBar* ToolbarSerokh = nullptr;
  QToolBar* ToolbarClac = nullptr;
  QTimer* Timer1 = nullptr;
  RecordsetModel* DataSherokh_TABLE = nullptr;
  RecordsetModel* DataSherokh_DETAILS = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void closeCalendars();
  void toggleCalendar(int index);
  void chooseDate(int index, const QDate& date);
  void ComboTvlatBankClick();
  void CheckIsPskClick();
  void showDetailsGrid(bool visible);
  void startCalculator();
  // The NUM of the calculation current in the grid, or -1 when there is none.
  int currentNum() const;
  void setDetails(int num);
};

}  // namespace gvia
