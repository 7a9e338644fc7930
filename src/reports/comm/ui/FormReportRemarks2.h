#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// "חתך דו"ח הערות בתיקים": the remarks written on execution-office files, cut by date, file
// number and workstation into HODAOT_TO_AIMDA, shown in a grid, printed, and the current
// remark's file opened in its card. The menu opens it behind the office password.
class FormReportRemarks2 : public QWidget {
  Q_OBJECT
 public:
  explicit FormReportRemarks2(QWidget* parent = nullptr);

  QDateEdit* DTPickerRemDate[2];
  MaskEdBox* MaskEdBoxTik[2];
  QLineEdit* TextAimda[2];
  QComboBox* ComboOrderBy;
  QPushButton* Command1;  // "הפק דו"ח"
  QPushButton* CmdPrint;  // "הדפסה"
  QPushButton* Command4;  // "כניסה לתיק"
  QPushButton* Command2;  // "ביטול"
  QTableView* DBGridRemarks2;
  RecordsetModel* DataRemarks2;

  QString TitleStr;
  QString OrderByStr;

  void Command1Click();
  void CmdPrintClick();
  void Command4Click();

 private:
  bool checkAimda(QLineEdit* box);
};

}  // namespace gvia
