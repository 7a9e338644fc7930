#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// "דו"ח תיקים מותאם אישית 2": the rows the custom report wrote into T_TIKIM_MOTAAM2, narrowed
// to a range of the balance to today, marked with F9, printed (the marked rows), exported to a
// workbook (the whole table) and opened in the file card.
class FormT_TikimMotam2 : public QWidget {
  Q_OBJECT
 public:
  explicit FormT_TikimMotam2(QWidget* parent = nullptr);

  QLabel* LabelTitle;
  QLineEdit* TextNum[2];
  QPushButton* CmdFilter;
  QTableView* DBGrid1;
  RecordsetModel* DataReport;
  QLabel* LabelLastAlich;
  QPushButton* Command1;    // "כניסה לתיק"
  QPushButton* CmdTOExcel;  // "ייצא ל- Excel"
  QPushButton* CmdPrint;    // "הדפסה"

  QString TnuaMotaamName;
  // The range last applied; printing uses it.
  double FilterLower = 0;
  double FilterUpper = 99999999.99;

  // Reads the table again in the range of the bound boxes; false (after a message) when a bound
  // is not a number.
  bool LoadReport();
  // Lets go of the rows, so that the custom report can replace the table.
  void ReleaseTable();
  void OpenTik();
  void MarkCurrent();  // F9
  void CmdPrintClick();
  void CmdTOExcelClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int currentRow() const;
  void showLastAlich();
};

}  // namespace gvia
